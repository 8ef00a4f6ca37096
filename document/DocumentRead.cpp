// Placeholders for reading the containers from their elements; the
// document file reader replaces them. Until then an element gives a
// container without content.
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"

void TavoPageList::ReadFrom(TagNode*, const char*) {}

void TavoPage::ReadFrom(TagNode*, TemplateList*, const char*) { SetCurrent(0); }

void TavoOverlay::ReadFrom(TagNode*, const char*) { SetCurrent(0); }

void TavoOverlayList::ReadFrom(TagNode*, const char*) {}

void Template::ReadItems(TagNode*, const char*) {}
