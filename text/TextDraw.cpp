#include "text/TextDraw.h"

#include <X11/Xproto.h>

#include <algorithm>

#include "objects/Targets.h"
#include "text/FontCache.h"
#include "text/TextBlock.h"

namespace {
constexpr long long kMin = -32768, kMax = 32767;
constexpr size_t kItemChars = 254;  // the most characters of one text item
}  // namespace

bool HasDrawTarget() { return DrawDisplay && (DrawWindow || DrawPixmap); }

// XDrawString never makes a big request: the request, with two bytes for
// every item of up to 254 characters, has to fit the plain maximum.
size_t TextPieceLength(Display* display) {
  const long long bytes = 4LL * XMaxRequestSize(display) - sz_xPolyText8Req;
  const long long items = bytes / static_cast<long long>(kItemChars + sz_xTextElt);
  return static_cast<size_t>(std::max(1LL, items)) * kItemChars;
}

void DrawTextLine(Font font, long long x, long long y, const char* chars, size_t length) {
  DrawTextPieces(font, x, y, chars, length, TextPieceLength(DrawDisplay));
}

void DrawTextPieces(Font font, long long x, long long y, const char* chars, size_t length,
                    size_t piece) {
  if (length == 0 || x < kMin || x > kMax || y < kMin || y > kMax) return;
  piece = std::max<size_t>(piece, 1);
  // Only a line of more than one piece needs the font's widths.
  FontInfo info(DrawDisplay, length > piece ? font : 0);
  // While no character moves the pen back, no piece after one that starts
  // past the range can come back into it.
  const bool forward = info.get() && info.get()->min_bounds.width >= 0;
  for (size_t done = 0; done < length; done += piece) {
    const size_t n = std::min(piece, length - done);
    if (x > kMax && forward) break;
    if (x >= kMin && x <= kMax) {
      ForEachTarget([&](Drawable target, GC gc) {
        XDrawString(DrawDisplay, target, gc, static_cast<int>(x), static_cast<int>(y),
                    chars + done, static_cast<int>(n));
      });
    }
    if (!info.get()) break;
    x += TextLineWidth(info.get(), chars + done, n);
  }
}
