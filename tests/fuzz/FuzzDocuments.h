// Releasing what a fuzz input built: the document model keeps its objects
// for the life of the program, a fuzzer must not.
#pragma once
#include <vector>

class DrawObject;
class TavoPageList;

// Destroys the objects, each once, every group before its members.
void DestroyObjects(std::vector<DrawObject*> objects);

// Destroys the document with its pages, layers, overlay pages, templates
// and every object in them.
void ReleaseDocument(TavoPageList* document);
