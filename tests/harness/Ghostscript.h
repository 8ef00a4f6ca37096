// What reaches paper: PostScript files rendered by Ghostscript into raster
// images that tests read pixel by pixel.
#pragma once
#include <string>
#include <vector>

struct Rgb {
  int r = 255, g = 255, b = 255;
  bool Near(const Rgb& o, int tolerance) const;
  bool White() const { return r > 250 && g > 250 && b > 250; }
};
std::string Describe(const Rgb& c);
// A palette colour as the screen shows it, 8 bits a channel.
Rgb PaletteRgb(int index);

// One rendered sheet: a binary PPM as gs writes it.
struct PaperImage {
  int width = 0, height = 0;
  std::vector<unsigned char> data;
  bool Load(const std::string& path);
  // White outside the sheet.
  Rgb At(int column, int row) const;
};

struct Rendering {
  int status = -1;          // of gs; 0 when it ended well
  std::string said;         // everything gs wrote on its outputs
  std::vector<PaperImage> sheets;  // one per page shown
};

// Renders a PostScript file on sheets of the given size in points, at a
// resolution in dots per inch, into files beside it.
Rendering RenderPostScript(const std::string& path, int dpi, int sheetWidth, int sheetHeight);
