// Whole documents named by data units: replacing the document (kind 1) and
// inserting the pages of a file after the current page (kind 2). A name
// that cannot be read is ignored.
#pragma once

class TavoPageList;

// The new document's pages are numbered 0, 1, ... and its first page drawn.
// The deleted objects of the old document are forgotten with it.
void LoadDocument(const char* name);
// Pages inserted after a page with a template ask whether they take that
// template. While the question is open, units that load or insert files
// wait until the insertion is done, so that it never loses its document.
void InsertDocumentPages(const char* name, int unused);
