/*
 * Renders PostScript with gs through the shell into numbered PPM files, collects gs's output, then
 * loads the sheets in order until one is missing, deleting each after loading. PaperImage accepts
 * only 8-bit binary P6 and reads it row-major, three bytes a pixel. Rgb gives tolerant comparisons
 * and turns palette entries into 8-bit values.
 */
#include "tests/harness/Ghostscript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Palette.h"

bool Rgb::Near(const Rgb& o, int tolerance) const {
  return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
         std::abs(b - o.b) <= tolerance;
}

std::string Describe(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

Rgb PaletteRgb(int index) {
  // X colour channels are 16 bits, and the shift keeps the high byte: 0xffff gives 255.
  return {Palette[index].red >> 8, Palette[index].green >> 8, Palette[index].blue >> 8};
}

bool PaperImage::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The header's words, past any comment lines gs puts in.
  auto word = [&in]() {
    std::string w;
    while (in >> w && w[0] == '#') std::getline(in, w);
    return w;
  };
  std::string magic = word();
  width = std::atoi(word().c_str());
  height = std::atoi(word().c_str());
  int maxval = std::atoi(word().c_str());
  // A single whitespace byte separates maxval from the raster.
  in.get();
  // Any other format is rejected, for example maxval 65535, whose samples take two bytes.
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return false;
  data.resize(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A raster that is cut short makes the load fail.
  return static_cast<size_t>(in.gcount()) == data.size();
}

Rgb PaperImage::At(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return {};
  // Pixel (2, 1) of a sheet 10 wide starts at byte (1*10+2)*3 = 36.
  const unsigned char* p = &data[(static_cast<size_t>(row) * width + column) * 3];
  return {p[0], p[1], p[2]};
}

Rendering RenderPostScript(const std::string& path, int dpi, int sheetWidth, int sheetHeight) {
  const std::string sheets = path + "-sheet", log = path + ".log";
  const std::string command =
      "gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=ppmraw -r" + std::to_string(dpi) +
      " -dDEVICEWIDTHPOINTS=" + std::to_string(sheetWidth) +
      " -dDEVICEHEIGHTPOINTS=" + std::to_string(sheetHeight) + " -dFIXEDMEDIA -sOutputFile=" +
      sheets + "%d " + path + " >" + log + " 2>&1";
  // Sheets of an earlier rendering must not count as this one's.
  for (int n = 1; std::remove((sheets + std::to_string(n)).c_str()) == 0; n++) {
  }
  Rendering rendering;
  // status is the raw return value of system(), not a decoded exit code.
  rendering.status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  rendering.said = said.str();
  // Read, the rasters leave the disk: at print resolutions they are large.
  for (int n = 1;; n++) {
    PaperImage sheet;
    const std::string name = sheets + std::to_string(n);
    // Loading stops at the first number with no loadable sheet.
    if (!sheet.Load(name)) break;
    std::remove(name.c_str());
    rendering.sheets.push_back(std::move(sheet));
  }
  return rendering;
}
