/*
 * Writes the head and the tail of a PostScript file. The head holds the structuring comments and
 * one procedure per palette colour, then the ReEncode procedure and the QPLvec vector that text
 * uses with it. Writing the head also sets the paper globals from the document size, and
 * WritePostScriptFrame reads these, so the head must be written first. The trailer goes after the
 * pages, once their count is known.
 */
#include "document/PostScriptProlog.h"

#include <cmath>
#include <cstdio>
#include <string>
#include "base/Palette.h"
#include "base/PaperGlobals.h"

namespace {

// A palette colour's share in PostScript, to two decimals: "0", "0.5", "1".
std::string Share(int value) {
  char text[16];
  // 65535 gives "1", 32768 gives 0.50001 rounded to 0.5 and printed "0.5", and 0 gives "0"; %g
  // drops trailing zeros.
  std::snprintf(text, sizeof text, "%g", std::round(value / 65535.0 * 100.0) / 100.0);
  return text;
}

// Takes a base font name, a new name and an array of code and name pairs from the stack. It copies
// every entry of the font dictionary except FID, giving the copy its own Encoding array, stores
// each pair into that encoding, and defines the result under the new name.
const char kReEncode[] =
    "/reencdict 12 dict def\n"
    "/ReEncode {\n"
    "reencdict begin\n"
    "/newcodesandnames exch def\n"
    "/newfontname exch def\n"
    "/basefontname exch def\n"
    "/basefontdict basefontname findfont\n"
    "        def\n"
    "/newfont basefontdict maxlength dict\n"
    "        def\n"
    "basefontdict {\n"
    "exch dup /FID ne {\n"
    "dup /Encoding eq {\n"
    "exch dup length array copy newfont\n"
    "3 1 roll put\n"
    "}{\n"
    "exch newfont 3 1 roll put\n"
    "} ifelse\n"
    "}{ pop pop\n"
    "}ifelse\n"
    "}forall\n"
    "newfont /FontName newfontname put\n"
    "newcodesandnames aload pop\n"
    "newcodesandnames length 2 idiv {\n"
    "newfont /Encoding get 3 1 roll put\n"
    "} repeat\n"
    "newfontname newfont definefont pop\n"
    "end\n"
    "} def\n";

// The accented letters that text items print with codes 209 to 222.
const char kQPLvec[] =
    "/QPLvec [\n"
    "209 /Adieresis\n"
    "210 /Odieresis\n"
    "211 /Udieresis\n"
    "212 /agrave\n"
    "213 /acircumflex\n"
    "214 /adieresis\n"
    "215 /ccedilla\n"
    "216 /eacute\n"
    "217 /egrave\n"
    "218 /ecircumflex\n"
    "219 /ntilde\n"
    "220 /ocircumflex\n"
    "221 /odieresis\n"
    "222 /udieresis\n"
    "] def\n";

void SetPaperGlobals() {
  // Letter paper is chosen only for exactly 612 by 792 in either orientation; every other size
  // gets the 842-high sheet.
  bool letter = (DocumentWidth == 612 && DocumentHeight == 792) ||
                (DocumentWidth == 792 && DocumentHeight == 612);
  PaperHeight = letter ? 792 : 842;
  PaperWidth = letter ? 612 : 594;
  // The test is >=, so a square document counts as landscape here although its orientation comment
  // says Portrait.
  Landscape = DocumentWidth >= DocumentHeight ? 1 : 0;
}

}  // namespace

void WritePostScriptProlog(FILE* out) {
  std::fputs("%!PS-Adobe-2.0\n%%Creator: Zezuvo\n", out);
  std::fputs(DocumentWidth > DocumentHeight ? "%%Orientation: Landscape\n"
                                            : "%%Orientation: Portrait\n",
             out);
  // The page count is known only once the pages are written.
  std::fputs("%%Pages: (atend)\n%%EndComments\n%%BeginProlog\n", out);
  // Every palette colour prints as the screen shows it.
  for (int n = 0; n < kPaletteSize; n++) {
    // Palette entry 3, for example, becomes the procedure /c3.
    const PaletteColour& c = Palette[n];
    std::fprintf(out, "/c%d {%s %s %s setrgbcolor} def\n", n, Share(c.red).c_str(),
                 Share(c.green).c_str(), Share(c.blue).c_str());
  }
  std::fputs(kReEncode, out);
  std::fputs(kQPLvec, out);
  std::fputs("%%EndProlog\n", out);
  // Runs after the prologue is written, so the frame written next sees the paper size of this
  // document.
  SetPaperGlobals();
}

void WritePostScriptTrailer(FILE* out, int pages) {
  // Each %%%% in the format prints as %%.
  std::fprintf(out, "%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", pages);
}
