#include "document/PostScriptFrame.h"

#include <algorithm>

#include "base/PageFraction.h"
#include "base/PaperGlobals.h"

void WritePostScriptFrame(FILE* out) {
  // Along and across: the sheet's sides that take the page's width and
  // height; a landscape page lies along the sheet's height.
  const double along = Landscape ? PaperHeight : PaperWidth;
  const double across = Landscape ? PaperWidth : PaperHeight;
  const double scale = std::min((along - 2 * kSheetMargin) / kPageWidth,
                                (across - 2 * kSheetMargin) / kPageHeight);
  // Printed to five decimals, rounded down: a scale rounded up could push
  // the page's far edge into the margin.
  const double printed = static_cast<long long>(scale * 100000) / 100000.0;
  if (Landscape) std::fprintf(out, "%d 0 translate\n90 rotate\n", PaperWidth);
  std::fprintf(out, "%.2f %.2f translate\n", (along - printed * kPageWidth) / 2,
               (across - printed * kPageHeight) / 2);
  std::fprintf(out, "%.5f %.5f scale\n", printed, printed);
  // Fragments print y as PaperHeight - y: this brings the page's top edge
  // to kPageHeight.
  std::fprintf(out, "0 %d translate\n", kPageHeight - PaperHeight);
}
