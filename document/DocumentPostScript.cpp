// Placeholders for the containers' PostScript; the PostScript writer
// replaces them.
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"

void TavoPageList::WritePostScript(FILE*) {}
void TavoPage::WritePostScript(FILE*) {}
void TavoDrawList::WritePostScript(FILE*) {}
void TavoOverlayList::WritePostScript(FILE*) {}
void TavoOverlay::WritePostScript(FILE*) {}
