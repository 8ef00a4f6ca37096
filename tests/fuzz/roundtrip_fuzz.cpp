// Builds a document from the input (templates, pages on them, layers or
// none, overlay pages with or without layers, every kind of object, page
// files, texts without characters, sizes that are not finite, groups as the
// receiver builds them, with members shared by two groups, lying in an
// overlay page or deleted, the pages' applications, texts, formula sources,
// page names and fonts of arbitrary bytes but NUL), writes it, reads the
// file back and writes it again: both files must be the same. Texts and
// formulas are measured on a private X server, so that the widths, heights
// and item places their layouts write are those of real fonts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/Application.h"
#include "document/PageObject.h"
#include "document/TagFile.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/Arrow.h"
#include "objects/FilledCirc.h"
#include "objects/FilledPoly.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "objects/ImageObj.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "document/DocumentRelease.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/XServer.h"
#include "text/Char.h"
#include "text/FontCache.h"
#include "text/FontMap.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// The directory of the documents and of the page files they name, ending in
// '/'.
std::string& Directory() {
  static std::string directory;
  return directory;
}

void WriteFile(const std::string& name, const char* text) {
  FILE* file = fopen((Directory() + name).c_str(), "w");
  if (!file) abort();
  fputs(text, file);
  fclose(file);
}

void RemovePageFiles() {
  for (const char* name : {"page-a.wb", "page-b.wb"}) unlink((Directory() + name).c_str());
  rmdir(Directory().c_str());
}

class Builder {
 public:
  explicit Builder(FuzzedDataProvider* in) : in_(*in) {}

  // Any bytes but NUL, which no file can carry (the reader reads it as a
  // blank).
  std::string Bytes(size_t most) {
    std::string s = in_.ConsumeRandomLengthString(most);
    for (char& c : s)
      if (c == '\0') c = ' ';
    return s;
  }
  int Int() { return in_.ConsumeIntegralInRange<int>(-3000, 3000); }
  int Colour() { return in_.ConsumeIntegralInRange<int>(0, 23); }
  int Style() { return in_.ConsumeIntegralInRange<int>(0, 5); }
  int Width() { return in_.ConsumeIntegralInRange<int>(0, 20); }
  float Size() {
    switch (in_.ConsumeIntegralInRange<int>(0, 15)) {
      case 0: return std::numeric_limits<float>::quiet_NaN();
      case 1: return std::numeric_limits<float>::infinity();
      case 2: return -std::numeric_limits<float>::infinity();
      default: return in_.ConsumeFloatingPointInRange<float>(1.0f, 200.0f);
    }
  }
  std::string Font() {
    static const char* const fonts[] = {"Times-Roman", "Helvetica", "Courier-Bold"};
    if (in_.ConsumeBool()) return fonts[in_.ConsumeIntegralInRange<int>(0, 2)];
    return Bytes(12);
  }

  XPoint* Points(int* count) {
    *count = in_.ConsumeIntegralInRange<int>(0, 6);
    XPoint* points = new XPoint[*count > 0 ? *count : 1];
    for (int i = 0; i < *count; i++)
      points[i] = {static_cast<short>(Int()), static_cast<short>(Int())};
    return points;
  }

  TextItem* Items(int x, int y) {
    TextItem* first = nullptr;
    TextItem* last = nullptr;
    const int n = in_.ConsumeIntegralInRange<int>(1, 3);
    for (int i = 0; i < n; i++) {
      // Some items have no characters yet, as a text unit leaves them.
      const bool none = in_.ConsumeIntegralInRange<int>(0, 3) == 0;
      std::string text = none ? "" : Bytes(40);
      std::string font = Font();
      TextItem* item = new TextItem(x, y, Int(), Int(), in_.ConsumeIntegralInRange<int>(0, 5),
                                    Colour(), none ? nullptr : text.c_str(),
                                    static_cast<int>(text.size()), Size(), font.c_str(), -1, -1,
                                    1.0f);
      item->prev = last;
      (last ? last->next : first) = item;
      last = item;
    }
    return first;
  }

  // One object that is not a group; null when the input has run out.
  DrawObject* Shape() {
    const int x = Int(), y = Int(), w = Int(), h = Int();
    int count;
    switch (in_.ConsumeIntegralInRange<int>(0, 14)) {
      case 0: return new FilledRect(x, y, w, h, Colour(), -1);
      case 1: return new OutLineRect(x, y, w, h, Colour(), Width(), Style(), -1);
      case 2: return new FilledCirc(x, y, w, h, Colour(), -1);
      case 3: return new OutLineCirc(x, y, w, h, Colour(), Width(), Style(), -1);
      case 4:
        return new Line(x, y, w, h, in_.ConsumeIntegralInRange<int>(0, 1), Colour(), Width(),
                        Style(), in_.ConsumeIntegralInRange<int>(0, 3),
                        in_.ConsumeIntegralInRange<int>(0, 1), -1, 0, 0);
      case 5:
        return new Arrow(x, y, w, h, in_.ConsumeIntegralInRange<int>(0, 1), Colour(), Width(), 0,
                         in_.ConsumeIntegralInRange<int>(0, 1), -1);
      case 6: {
        XPoint* points = Points(&count);
        short minX = count ? points[0].x : 0, minY = count ? points[0].y : 0;
        for (int i = 0; i < count; i++) {
          minX = std::min(minX, points[i].x);
          minY = std::min(minY, points[i].y);
        }
        // A stroke's corner is its smallest point, as the reader makes it.
        return new FreeHand(count ? minX : x, count ? minY : y, w, h, Colour(), Width(), points,
                            count, -1);
      }
      case 7: {
        XPoint* points = Points(&count);
        return new PolyLines(x, y, w, h, Colour(), Width(), Style(), points, count, -1);
      }
      case 8: {
        XPoint* points = Points(&count);
        return new FilledPoly(x, y, w, h, Colour(), points, count, -1);
      }
      case 9: {
        std::string name = "missing/" + Bytes(6) + ".gif";
        return new ImageObj(name.c_str(), x, y, -1, w, h, 1.0f);
      }
      case 10: return new Text(x, y, 0, 0, Items(x, y), 0, -1, 1.0f);
      case 13: {
        // As a text unit makes it, before its characters arrive.
        std::string font = Font();
        return new Text(x, y, 0, 0, Colour(), nullptr, 0, Size(), 0, font.c_str(), -1, 1.0f);
      }
      case 14: {
        // Files that hold objects, one that names another, one that is
        // not there, and names the syntax cannot carry as they stand.
        static const char* const names[] = {"page-a.wb", "page-b.wb", "missing.wb", "page a.wb",
                                            "p=q<r>.wb", ""};
        return new PageObject(Directory().c_str(), names[in_.ConsumeIntegralInRange<int>(0, 5)]);
      }
      case 11: {
        std::string font = Font();
        char c = static_cast<char>(in_.ConsumeIntegral<uint8_t>());
        return new Char(x, y, Colour(), c, Size(), 0, font.c_str(), -1, 0, 1.0f);
      }
      default: {
        std::string source = Bytes(60), font = Font();
        return new Formel(x, y, 0, 0, Colour(), source.c_str(), Size(), font.c_str(), -1);
      }
    }
  }

  // Objects of one layer as the receiver makes them: each object goes into
  // the layer and the display list, and a group of some of the layer's
  // objects (groups among them) joins them there. A group may also take
  // objects that another group holds already; a group member may be
  // deleted afterwards, as the receiver deletes (hidden, out of its layer).
  void FillLayer(TavoPage* page, TavoDrawList* layer, bool hidden) {
    std::vector<DrawObject*> loose;
    const int n = in_.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < n && in_.remaining_bytes(); i++) {
      if (loose.size() >= 2 && in_.ConsumeIntegralInRange<int>(0, 3) == 0) {
        const size_t take = in_.ConsumeIntegralInRange<size_t>(1, loose.size());
        std::vector<DrawObject*> members(loose.end() - static_cast<long>(take), loose.end());
        loose.resize(loose.size() - take);
        if (!grouped_.empty() && in_.ConsumeBool()) members.push_back(Pick(grouped_));
        loose.push_back(Group(page, layer, members, hidden));
        continue;
      }
      DrawObject* object = Shape();
      Add(page, layer, object, hidden);
      loose.push_back(object);
    }
    if (!grouped_.empty() && in_.ConsumeIntegralInRange<int>(0, 3) == 0) {
      DrawObject* deleted = Pick(grouped_);
      deleted->Hide();
      while (layer->Find(deleted) != -1) layer->Remove(deleted);
    }
    // Restacking: the display order need not be the order of the layer.
    for (int moves = in_.ConsumeIntegralInRange<int>(0, 3); moves > 0 && !loose.empty(); moves--) {
      DrawObject* moved = loose[in_.ConsumeIntegralInRange<size_t>(0, loose.size() - 1)];
      if (in_.ConsumeBool()) page->ToTop(moved);
      else page->ToBottom(moved);
    }
  }

  GroupObject* Group(TavoPage* page, TavoDrawList* layer, const std::vector<DrawObject*>& members,
                     bool hidden) {
    GroupObject* group = new GroupObject(members.data(), static_cast<int>(members.size()), -1);
    Add(page, layer, group, hidden);
    grouped_.insert(grouped_.end(), members.begin(), members.end());
    return group;
  }

  DrawObject* Pick(const std::vector<DrawObject*>& from) {
    return from[in_.ConsumeIntegralInRange<size_t>(0, from.size() - 1)];
  }

  void Add(TavoPage* page, TavoDrawList* layer, DrawObject* object, bool hidden) {
    page->AddObject(layer, object);
    if (hidden) object->Hide();
  }

  Template* MakeTemplate() {
    Template* t = new Template;
    const int n = in_.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < n && in_.remaining_bytes(); i++) {
      DrawObject* object = Shape();
      object->position = Int();  // template items keep what they hold
      if (in_.ConsumeBool()) {
        DrawObject* second = Shape();
        second->position = Int();
        DrawObject* members[] = {object, second};
        object = new GroupObject(members, 2, -1);
      }
      t->AddItem(object);
    }
    return t;
  }

  TavoPageList* Document() {
    TavoPageList* document = new TavoPageList;
    delete static_cast<TavoPage*>(document->Delete(0));
    const int templates = in_.ConsumeIntegralInRange<int>(0, 2);
    for (int i = 0; i < templates; i++) document->templates->Add(MakeTemplate());
    const int pages = in_.ConsumeIntegralInRange<int>(1, 3);
    for (int p = 0; p < pages; p++) {
      std::string name = Bytes(20);
      TavoPage* page = new TavoPage(name.c_str(), Colour());
      if (int which = in_.ConsumeIntegralInRange<int>(0, templates))
        page->pageTemplate = TemplateAt(document, which - 1);
      // A page may have no layer at all, or two.
      switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: delete static_cast<TavoDrawList*>(page->Delete(0)); break;
        case 1: page->Append(new TavoDrawList); break;
        default: break;
      }
      for (int l = 0; l < page->Count(); l++) FillLayer(page, page->Layer(l), false);
      std::vector<DrawObject*> overlaid;
      if (in_.ConsumeBool()) {
        page->overlays = new TavoOverlayList;
        for (int o = in_.ConsumeIntegralInRange<int>(1, 2); o > 0; o--) {
          TavoOverlay* overlay = new TavoOverlay(in_.ConsumeBool() ? 1 : 0);
          page->overlays->Append(overlay);
          if (in_.ConsumeIntegralInRange<int>(0, 3) == 0) {
            delete static_cast<TavoDrawList*>(overlay->Delete(0));
            continue;
          }
          FillLayer(page, overlay->Layer(0), true);
          overlaid.clear();
          overlay->Layer(0)->ForEach(
              [&overlaid](void* o) { overlaid.push_back(static_cast<DrawObject*>(o)); });
        }
        // A group of the page that holds objects of an overlay page's layer,
        // as a group unit finds them.
        if (!overlaid.empty() && page->Count() > 0 && in_.ConsumeBool())
          Group(page, page->Layer(0), {Pick(overlaid), Pick(overlaid)}, false);
      }
      grouped_.clear();
      for (int a = in_.ConsumeIntegralInRange<int>(0, 2); a > 0; a--) {
        std::string program = Bytes(16);
        const int begin = Int();
        page->applications.emplace_back(
            new Application(begin, Int(), Directory().c_str(), program.c_str(), -1));
      }
      document->Append(page);
    }
    return document;
  }

 private:
  static Template* TemplateAt(TavoPageList* document, int n) {
    Template* t = document->templates->first;
    while (t && n-- > 0) t = t->next;
    return t;
  }

  FuzzedDataProvider& in_;
  std::vector<DrawObject*> grouped_;  // the members of the page's groups so far
};

std::string Written(TavoPageList* document) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (!out) abort();
  document->Write(out);
  fclose(out);
  std::string written(text, size);
  free(text);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's diagnostics go to standard output; standard error stays for
  // the fuzzer's own reports.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  char directory[] = "/tmp/roundtrip-fuzz-XXXXXX";
  if (!mkdtemp(directory)) abort();
  Directory() = std::string(directory) + "/";
  WriteFile("page-a.wb",
            "<DOC>\n<FILLEDRECT x=10 y=10 width=40 height=30 fcolor=2></FILLEDRECT>\n"
            "<TEXT x=100 y=100 font=Helvetica size=12>\npage a\n</TEXT>\n</DOC>\n");
  WriteFile("page-b.wb", "<DOC>\n<TAVOPAGE fname=page-a.wb></TAVOPAGE>\n</DOC>\n");
  atexit(RemovePageFiles);
  // The fonts of the built-in map, measured on the server's page pixmap.
  Display* display = OpenTestDisplay();
  if (!display) abort();
  OpenPagePixmap(display);
  FontMap = ParseFontMap(BuiltinFontMap, strlen(BuiltinFontMap));
  ResetFontCache();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Builder builder(&in);
  TavoPageList* document = builder.Document();
  const std::string first = Written(document);

  TagFile file("roundtrip", first.data(), first.size());
  TavoPageList* read = new TavoPageList;
  if (file.root) read->ReadFrom(file.root, Directory().c_str());
  const std::string second = Written(read);
  if (first != second) {
    fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", first.c_str(), second.c_str());
    abort();
  }
  ReleaseDocument(read);
  ReleaseDocument(document);
  return 0;
}
