// Tagged text given as a string, parsed as the reader parses a file, and
// objects made from its root element.
#pragma once
#include <memory>
#include <string>

#include "document/TagFile.h"

class DrawObject;

std::unique_ptr<TagFile> ParseTags(const std::string& text);

// The object that the factory makes from the element of the text, read as
// the child of a layer (null when it makes none); the caller owns it.
std::unique_ptr<DrawObject> ObjectFromText(const std::string& text, int flip,
                                           const char* directory = nullptr);
