// Releasing a whole document: its destructor leaves pages, layers, overlay
// pages, templates and most objects alone (they may still be reached from
// elsewhere); a receiver replacing its document, or a fuzzer, takes them
// all once nothing reaches them any more.
#pragma once
#include <vector>

class DrawObject;
class TavoPageList;

// Destroys the document with its pages, layers, overlay pages, templates
// and every object in them, and the further objects that no layer holds
// any more (deleted ones), each once.
void ReleaseDocument(TavoPageList* document, std::vector<DrawObject*> more = {});
