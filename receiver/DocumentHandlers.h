// Whole documents named by data units: replacing the document (kind 1) and
// inserting the pages of a file after the current page (kind 2); and the
// loading of an overlay page from a file. A name that cannot be read, or a
// file too large to read as a document, is ignored and changes nothing.
#pragma once

class TavoPageList;

// The new document's pages are numbered 0, 1, ... and its first page drawn;
// the Zoom field shows the new document's 100%. The deleted objects of the
// old document are forgotten with it.
void LoadDocument(const char* name);
// Pages inserted after a page with a template ask whether they take that
// template. While the question is open, every data unit that arrives is
// held and dispatched in arrival order once the insertion is done. A file
// without pages inserts none but still adds its templates.
void InsertDocumentPages(const char* name, int unused);
// A new overlay page read from the file, numbered o, becomes the current
// overlay of the current page; its objects are hidden and it is inactive
// until shown. Nothing is drawn.
void LoadOverlayFile(const char* name, int o);
