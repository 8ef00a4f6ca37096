// Placeholders for the page selector's thumbnails; the page selector
// replaces them.
#include "document/TavoOverlay.h"
#include "document/TavoPageList.h"

void TavoPageList::DrawSelector() {}
void TavoOverlayList::DrawSelector() {}
