// Placeholders for writing the containers as tagged text; the document
// file writer replaces them.
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"

void TavoPageList::Write(FILE*) {}
void TavoPage::Write(FILE*) {}
void TavoDrawList::Write(FILE*) {}
void TavoOverlayList::Write(FILE*) {}
void TavoOverlay::Write(FILE*) {}
void Template::Write(FILE*) {}
void Template::WriteItems(FILE*) {}
