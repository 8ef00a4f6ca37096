// Tagged text given as a string, parsed as the reader parses a file, and
// objects made from its root element.
#pragma once
#include <memory>
#include <string>

#include "document/TagFile.h"

class DrawObject;
class TavoObject;
class TavoPageList;

std::unique_ptr<TagFile> ParseTags(const std::string& text);

// The object that the factory makes from the element of the text, read as
// the child of a layer (null when it makes none); the caller owns it.
std::unique_ptr<DrawObject> ObjectFromText(const std::string& text, int flip,
                                           const char* directory = nullptr);

// The text that the object's Write produces.
std::string WrittenTags(TavoObject* object);

// A document read from the text of its root element, its files named
// relative to the directory (ending in '/').
std::unique_ptr<TavoPageList> DocumentFromText(const std::string& text,
                                               const char* directory = "./");
