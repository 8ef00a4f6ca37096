// PostScript output: the prologue as readers and the interpreter take it
// and the paper globals it sets, the framing of a page for each paper,
// which objects a page prints in which order (template, display list,
// overlays, groups, hidden objects), and texts whose control bytes cannot
// break the file's structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "document/PostScriptProlog.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/FilledRect.h"
#include "objects/GroupObject.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Ghostscript.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// An object that prints its number, so that the order of printing shows.
class Probe : public DrawObject {
 public:
  explicit Probe(int number) : DrawObject(0, 0, 10, 10, number) {}
  TavoObject* Clone() override { return nullptr; }
  int GetType() override { return TYPE_FILLED_RECT; }
  void Write(FILE*) override {}
  void WritePostScript(FILE* out) override { std::fprintf(out, "probe %d\n", number); }
  MessageRecord* Encode(int, int*) override { return nullptr; }
  void Draw(float, int, int) override {}
  void DrawShape(int, int, float) override {}
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void WriteTemplate(FILE*) override {}
};

// The framing of every page of the 594 x 842 document: the 1280 x 1024
// page at 554 / 1280 points a pixel fills the sheet's width less two
// margins of 20 and is centred in its height, (842 - 443.2) / 2 = 199.4;
// fragments print y as 842 - y, so the page's top comes to 1024.
const char kPortraitFrame[] = "20.00 199.40 translate\n0.43281 0.43281 scale\n0 182 translate\n";

// Each test starts from the document size that the system uses.
class PostScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSize(594, 842); }
  void TearDown() override { SetSize(594, 842); }
  static void SetSize(int width, int height) {
    DocumentWidth = static_cast<uint16_t>(width);
    DocumentHeight = static_cast<uint16_t>(height);
    WrittenText(WritePostScriptProlog);
  }
};

// What Ghostscript prints running the file, without a device, the code
// `before` run first.
std::string GhostscriptSays(const std::string& path, const std::string& before = "") {
  const std::string command = "gs -dSAFER -dBATCH -dNOPAUSE -dNODISPLAY -q" +
                              (before.empty() ? std::string() : " -c '" + before + "' -f") + " " +
                              path + " 2>&1";
  std::string out;
  FILE* gs = popen(command.c_str(), "r");
  if (!gs) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, gs)) > 0;) out.append(buffer, n);
  pclose(gs);
  return out;
}

// What the interpreter makes of the strings that a file shows: the codes of
// each string shown, one string a line.
std::string ShownCodes(const std::string& path) {
  return GhostscriptSays(path, "/show { { =only ( ) print } forall (\\n) print } bind def");
}

// The prologue as a reader takes it: the structuring comments around it,
// one colour procedure for each palette colour, as the screen shows it to
// two decimals, and a re-encoding that gives a font the accented letters
// that text items print.
TEST_F(PostScriptTest, PrologueTextAndPaperOfTheDocumentSize) {
  PaperHeight = PaperWidth = 0;
  const std::string prolog = WrittenText(WritePostScriptProlog);
  EXPECT_EQ(PaperHeight, 842);
  EXPECT_EQ(PaperWidth, 594);
  EXPECT_EQ(Landscape, 0);

  std::vector<std::string> lines;
  std::istringstream in(prolog);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> header = {"%!PS-Adobe-2.0",   "%%Creator: Zezuvo",
                                           "%%Orientation: Portrait", "%%Pages: (atend)",
                                           "%%EndComments",    "%%BeginProlog"};
  ASSERT_GT(lines.size(), header.size() + kPaletteSize);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + header.size()), header);
  EXPECT_EQ(lines.back(), "%%EndProlog");
  EXPECT_EQ(prolog.back(), '\n');
  for (int n = 0; n < kPaletteSize; ++n) {
    SCOPED_TRACE("colour " + std::to_string(n));
    const std::string& line = lines[header.size() + static_cast<size_t>(n)];
    float rgb[3] = {-1, -1, -1};
    char rest[32] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), ("/c" + std::to_string(n) + " {%f %f %f %31[^\n]").c_str(),
                          &rgb[0], &rgb[1], &rgb[2], rest),
              4)
        << line;
    EXPECT_STREQ(rest, "setrgbcolor} def");
    const int screen[3] = {Palette[n].red, Palette[n].green, Palette[n].blue};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rgb[k], screen[k] / 65535.0, 0.0051) << line;
  }

  // The re-encoded font keeps the standard encoding and puts the vector's
  // letters at 209 to 222; the three that text items print at their
  // standard places stay there.
  const std::string dir = MakeTempDir("prolog");
  WriteFile(dir + "/prolog.ps",
            prolog + "/Times-Roman /QPLTimes-Roman QPLvec ReEncode\n"
                     "/QPLTimes-Roman findfont /Encoding get\n"
                     "[65 209 210 211 212 213 214 215 216 217 218 219 220 221 222 251 233 249]\n"
                     "{ 1 index exch get =only ( ) print } forall pop\n");
  EXPECT_EQ(GhostscriptSays(dir + "/prolog.ps"),
            "A Adieresis Odieresis Udieresis agrave acircumflex adieresis ccedilla eacute egrave "
            "ecircumflex ntilde ocircumflex odieresis udieresis germandbls Oslash oslash ");
}

TEST_F(PostScriptTest, PaperGlobalsAndOrientationForEachDocumentSize) {
  struct Case {
    int width, height;
    int paperHeight, paperWidth, landscape;
    const char* orientation;
  } cases[] = {
      {612, 792, 792, 612, 0, "Portrait"},   {792, 612, 792, 612, 1, "Landscape"},
      {600, 800, 842, 594, 0, "Portrait"},   {842, 594, 842, 594, 1, "Landscape"},
      {700, 700, 842, 594, 1, "Portrait"},  // square: flagged landscape, says Portrait
  };
  for (const Case& c : cases) {
    DocumentWidth = static_cast<uint16_t>(c.width);
    DocumentHeight = static_cast<uint16_t>(c.height);
    std::string text = WrittenText(WritePostScriptProlog);
    EXPECT_NE(text.find(std::string("\n%%Orientation: ") + c.orientation + "\n"), std::string::npos)
        << c.width << "x" << c.height;
    EXPECT_EQ(PaperHeight, c.paperHeight) << c.width << "x" << c.height;
    EXPECT_EQ(PaperWidth, c.paperWidth) << c.width << "x" << c.height;
    EXPECT_EQ(Landscape, c.landscape) << c.width << "x" << c.height;
  }
}

TEST_F(PostScriptTest, PageFramingForPortraitAndLandscape) {
  TavoPage page;
  EXPECT_EQ(WrittenText([&](FILE* f) { page.WritePostScript(f); }),
            std::string("%%Page: 1 1\n") + kPortraitFrame + "showpage\n");

  // Landscape: the page along the sheet's height, turned a quarter to the
  // left; its height, 554 / 1024 points a pixel, is what limits it.
  SetSize(842, 594);
  EXPECT_EQ(WrittenText([&](FILE* f) { page.WritePostScript(f); }),
            "%%Page: 1 1\n594 0 translate\n90 rotate\n74.75 20.00 translate\n"
            "0.54101 0.54101 scale\n0 182 translate\nshowpage\n");

  // US Letter, portrait: 572 / 1280 = 0.446875, printed rounded down.
  SetSize(612, 792);
  EXPECT_EQ(WrittenText([&](FILE* f) { page.WritePostScript(f); }),
            "%%Page: 1 1\n20.00 167.20 translate\n0.44687 0.44687 scale\n0 232 translate\n"
            "showpage\n");
}

// Viewers page through the file by the label and the ordinal, counted from 1
// over the pages that print; the current layer has no say.
TEST_F(PostScriptTest, PageCommentsCarryALabelAndTheOrdinalFromOne) {
  TavoPageList document;
  document.Page(0)->Append(new TavoDrawList);
  document.Page(0)->SetCurrent(1);
  TavoPage* layerless = new TavoPage;
  layerless->Delete(0);
  document.Append(layerless);
  document.Append(new TavoPage);
  document.Append(new TavoPage);
  std::string text = WrittenText([&](FILE* f) { document.WritePostScript(f); });
  std::string comments;
  for (size_t at = text.find("%%Page:"); at != std::string::npos; at = text.find("%%Page:", at + 1))
    comments += text.substr(at, text.find('\n', at) - at + 1);
  EXPECT_EQ(comments, "%%Page: 1 1\n%%Page: 2 2\n%%Page: 3 3\n");
  EXPECT_EQ(text.rfind("%%Page: 1 1\n", 0), 0u) << text;
}

// Spoolers and viewers find the pages through the structuring comments:
// the header closed before the first line of code, the page count (left to
// the trailer, where it must match the pages written), a comment for each
// page and the end of the file.
TEST_F(PostScriptTest, WholeFileCarriesTheStructuringComments) {
  struct Case {
    int pages, layerless;
  } cases[] = {{0, 0}, {1, 0}, {3, 1}};
  for (const Case& c : cases) {
    TavoPageList document;
    if (c.pages == 0) document.Page(0)->Delete(0);
    for (int n = 1; n < c.pages; n++) {
      document.Append(new TavoPage);
      if (n <= c.layerless) {  // between printing pages, printing nothing
        TavoPage* layerless = new TavoPage;
        layerless->Delete(0);
        document.Append(layerless);
      }
    }
    std::string text = WrittenText([&](FILE* f) {
      WritePostScriptProlog(f);
      document.WritePostScript(f);
    });
    SCOPED_TRACE(std::to_string(c.pages) + " pages, " + std::to_string(c.layerless) + " layerless");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("%!PS-Adobe-", 0), 0u);
    size_t end = 0;
    while (end < lines.size() && lines[end].rfind("%%EndComments", 0) != 0) {
      EXPECT_EQ(lines[end].rfind("%", 0), 0u) << "code before the end of the header: " << lines[end];
      end++;
    }
    ASSERT_LT(end, lines.size()) << "no %%EndComments";
    const std::vector<std::string> header(lines.begin(), lines.begin() + end);
    EXPECT_EQ(std::count(header.begin(), header.end(), "%%Pages: (atend)"), 1);
    std::vector<std::string> pageComments, expected;
    for (const std::string& line : lines)
      if (line.rfind("%%Page:", 0) == 0) pageComments.push_back(line);
    for (int n = 1; n <= c.pages; n++)
      expected.push_back("%%Page: " + std::to_string(n) + " " + std::to_string(n));
    EXPECT_EQ(pageComments, expected);
    // The trailer right after the last page, or after the prologue.
    const std::string trailer = std::string(c.pages ? "showpage\n" : "%%EndProlog\n") +
                                "%%Trailer\n%%Pages: " + std::to_string(c.pages) + "\n%%EOF\n";
    ASSERT_GE(text.size(), trailer.size());
    EXPECT_EQ(text.substr(text.size() - trailer.size()), trailer);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "%%EOF"), 1);
  }
}

// The lines of a file as a reader that pages by the structuring comments
// splits it: at CR, at LF and at CR LF.
std::vector<std::string> CommentReaderLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// A text that holds a CR, and every other control byte, cannot end its
// line in the file: no comment of its own can start a page or end the file
// for a reader that splits at CR, LF or CR LF, and the interpreter shows
// the same codes as the text holds.
TEST_F(PostScriptTest, ControlBytesInTextStayInsideTheirString) {
  std::string hostile = "a\r%%EOF\r%%Page: 9 9\r\n%%Trailer\r\nb";
  std::string controls;
  for (int c = 1; c < 32; ++c)
    if (c != '\n') controls += static_cast<char>(c);
  controls += '\x7f';
  const std::string chars = hostile + "\n" + controls;
  TavoPageList document;
  TavoPage* first = document.Page(0);
  first->AddObject(first->CurrentLayer(),
                   new Text(10, 100, 0, 0, 0, chars.c_str(), static_cast<int>(chars.size()), 20.0f,
                            0, "Times-Roman", -1, 1.0f));
  document.Append(new TavoPage);
  const std::string text = WrittenText([&](FILE* f) {
    WritePostScriptProlog(f);
    document.WritePostScript(f);
  });

  std::vector<std::string> comments;
  for (const std::string& line : CommentReaderLines(text))
    if (line.rfind("%%Page:", 0) == 0 || line.rfind("%%EOF", 0) == 0 ||
        line.rfind("%%Trailer", 0) == 0)
      comments.push_back(line);
  EXPECT_EQ(comments,
            (std::vector<std::string>{"%%Page: 1 1", "%%Page: 2 2", "%%Trailer", "%%EOF"}));

  const std::string dir = MakeTempDir("control-bytes");
  const std::string path = dir + "/text.ps";
  WriteFile(path, text);
  std::string expected;  // one string for each line of the text
  for (unsigned char c : chars) expected += c == '\n' ? std::string("\n") : std::to_string(c) + " ";
  expected += "\n";
  EXPECT_EQ(ShownCodes(path), expected);
  Rendering rendering = RenderPostScript(path, 36, 594, 842);
  EXPECT_EQ(rendering.status, 0) << rendering.said;
  EXPECT_EQ(rendering.sheets.size(), 2u);
}

TEST_F(PostScriptTest, DocumentPrintsTemplateThenVisibleDisplayListWithoutGroupsOrLayerlessPages) {
  TavoPageList document;
  TavoPage* first = document.Page(0);

  Template background;
  Probe* hiddenItem = new Probe(1);
  hiddenItem->Hide();
  background.AddItem(hiddenItem);  // template items print whatever their flag
  // A template holds a group alone; it draws its members, so they print,
  // nested ones included, in member order.
  DrawObject* inner[] = {new Probe(21), new Probe(22)};
  GroupObject* innerGroup = new GroupObject(inner, 2, 20);
  DrawObject* outer[] = {new Probe(11), innerGroup, new Probe(12)};
  GroupObject* templateGroup = new GroupObject(outer, 3, 10);
  background.AddItem(templateGroup);
  background.AddItem(new Probe(2));
  first->pageTemplate = &background;

  TavoDrawList* layer = first->CurrentLayer();
  first->AddObject(layer, new Probe(3));
  Probe* hidden = new Probe(4);
  hidden->Hide();
  first->AddObject(layer, hidden);
  // A group prints nothing; its member stands in the display list itself.
  DrawObject* member = new Probe(5);
  GroupObject* group = new GroupObject(&member, 1, 10);
  first->AddObject(layer, group);
  first->AddGroupMembers(layer, group);
  first->AddObject(layer, new Probe(6));
  first->ToBottom(static_cast<DrawObject*>(layer->Object(3)));  // display order, not layer order

  TavoPage* layerless = new TavoPage;
  layerless->Delete(0);
  document.Append(layerless);
  document.Append(new TavoPage);  // an empty layer: framing only

  EXPECT_EQ(WrittenText([&](FILE* f) { document.WritePostScript(f); }),
            std::string("%%Page: 1 1\n") + kPortraitFrame +
                "probe 1\nprobe 11\nprobe 21\nprobe 22\nprobe 12\nprobe 2\n"
                "probe 6\nprobe 3\nprobe 5\nshowpage\n"
                "%%Page: 2 2\n" + kPortraitFrame + "showpage\n"
                "%%Trailer\n%%Pages: 2\n%%EOF\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { layerless->WritePostScript(f); }), "");
  first->pageTemplate = nullptr;
  delete templateGroup;
  delete innerGroup;
  for (DrawObject* o : {outer[0], outer[2], inner[0], inner[1]}) delete o;
}

// Only what the page shows prints: an overlay page that is not shown prints
// nothing, a shown one prints in its place in the display list, and no
// object's flag changes.
TEST_F(PostScriptTest, OnlyShownOverlayPagesPrint) {
  TavoPage page;
  page.overlays = new TavoOverlayList;
  Probe* inactiveObject = new Probe(7);
  Probe* activeObject = new Probe(8);
  TavoOverlay* inactive = new TavoOverlay(1);
  TavoOverlay* active = new TavoOverlay(1);
  inactive->Layer(0)->Add(inactiveObject);
  active->Layer(0)->Add(activeObject);
  page.overlays->Append(inactive);
  page.overlays->Append(active);
  inactiveObject->Hide();
  page.displayList->InsertOverlays(page.overlays);
  active->active = 1;  // shown: its objects are visible
  page.AddObject(page.CurrentLayer(), new Probe(9));

  EXPECT_EQ(WrittenText([&](FILE* f) { page.WritePostScript(f); }),
            std::string("%%Page: 1 1\n") + kPortraitFrame + "probe 8\nprobe 9\nshowpage\n");
  EXPECT_EQ(inactiveObject->visible, 0);
  EXPECT_EQ(activeObject->visible, 1);
}

TEST_F(PostScriptTest, LayerAndOverlayListsPrintEveryElementVisibleOrNot) {
  TavoOverlayList overlays;
  TavoOverlay* overlay = new TavoOverlay(1);
  overlay->Layer(0)->Add(new Probe(1));
  Probe* hidden = new Probe(2);
  hidden->Hide();
  overlay->Layer(0)->Add(hidden);
  overlay->Append(new TavoDrawList);
  overlay->Layer(1)->Add(new Probe(3));
  overlays.Append(overlay);
  TavoOverlay* second = new TavoOverlay(1);
  second->Layer(0)->Add(new Probe(4));
  overlays.Append(second);

  EXPECT_EQ(WrittenText([&](FILE* f) { overlay->Layer(0)->WritePostScript(f); }),
            "probe 1\nprobe 2\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { overlays.WritePostScript(f); }),
            "probe 1\nprobe 2\nprobe 3\nprobe 4\n");
}

TEST_F(PostScriptTest, WholeFileOfARectangleDocument) {
  TavoPageList document;
  TavoPage* page = document.Page(0);
  page->AddObject(page->CurrentLayer(), new FilledRect(10, 20, 30, 40, 3, -1));
  std::string text = WrittenText([&](FILE* f) {
    WritePostScriptProlog(f);
    document.WritePostScript(f);
  });
  EXPECT_EQ(text, WrittenText(WritePostScriptProlog) + "%%Page: 1 1\n" + kPortraitFrame +
                      "[] 0 setdash\n"
                      "newpath 10 822 moveto c3 0 -40 rlineto 30 0 rlineto 0 40 rlineto "
                      "closepath fill\n"
                      "showpage\n"
                      "%%Trailer\n%%Pages: 1\n%%EOF\n");
}

}  // namespace
