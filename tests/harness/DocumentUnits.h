// Documents through the receiver's own units: a document unit for a file
// written for it, and the document as the library writes it.
#pragma once
#include <string>

// A document unit for a file of these contents, in a directory of its own
// named after the tag; the working directory is left as it was.
void LoadDocumentText(const std::string& contents, const std::string& tag);
// TheDocument as its Write gives it.
std::string WrittenDocument();
