// DispatchMessage and HandlePointerDatagram on a run of units cut from the
// input, each after a two-byte big-endian length, with no drawing target:
// the document changes, nothing is drawn. Each unit lies in a block of its
// own exact size, so that a read past it is caught.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "receiver/DeletedList.h"
#include "receiver/Dispatch.h"
#include "receiver/DispatchHandlers.h"
#include "receiver/Globals.h"

namespace {

// Files and programs that units name are not this target's business: a
// unit must never start a program found in the working directory.
void KeepToTheDocument() {
  TheDispatchHandlers.LoadDocument = nullptr;
  TheDispatchHandlers.InsertDocumentPages = nullptr;
  TheDispatchHandlers.StartApplication = nullptr;
  TheDispatchHandlers.RemoveApplication = nullptr;
  TheDispatchHandlers.CreateImage = nullptr;
}

// The document's destructor leaves its pages, their layers and the deleted
// objects to the receiver; a fuzz run of millions of inputs frees them.
void DropDocument() {
  if (!TheDocument) return;
  std::unordered_set<DrawObject*> deleted;
  for (DeletedEntry* e = TheDeletedList.head; e; e = e->next) deleted.insert(e->object);
  TheDeletedList.Clear();
  std::vector<TavoPage*> pages;
  TheDocument->ForEach([&pages](void* page) { pages.push_back(static_cast<TavoPage*>(page)); });
  delete TheDocument;
  TheDocument = nullptr;
  for (TavoPage* page : pages) {
    page->ForEach([](void* layer) { delete static_cast<TavoDrawList*>(layer); });
    delete page;
  }
  for (DrawObject* object : deleted) delete object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeepToTheDocument();
  // A fresh document for every input, so that each input replays alone.
  DropDocument();
  TheDocument = new TavoPageList;
  while (size >= 2) {
    size_t length = std::min<size_t>(size_t{data[0]} << 8 | data[1], size - 2);
    data += 2;
    size -= 2;
    std::unique_ptr<uint8_t[]> unit(new uint8_t[length ? length : 1]);
    std::memcpy(unit.get(), data, length);
    DispatchMessage(unit.get(), length);
    HandlePointerDatagram(unit.get(), length);
    data += length;
    size -= length;
  }
  return 0;
}
