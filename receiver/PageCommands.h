// Page commands (kind 12): going to a page, its background, overlay pages.
// A page that no page has the number of is made, empty, at the end.
#pragma once

class TavoPageList;

// Makes page n current and shows it.
void GoToPage(TavoPageList* doc, int n);
// Sets page p's background colour index and redraws it, current or not.
void SetPageBackground(TavoPageList* doc, int p, int colour);
// Shows (show 1) or hides (anything else) overlay o of page p and redraws
// the page; a page without overlay pages is left alone.
void ShowOverlay(TavoPageList* doc, int p, int o, int show);
// Takes the first page numbered n out of the document (it is not
// destroyed), lowers the current position when it is now past the end, and
// redraws the page at the current position: a white page area when no page
// stands there.
void DeletePage(TavoPageList* doc, int n);
