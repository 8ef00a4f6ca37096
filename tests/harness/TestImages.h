// Small image files written by the tests themselves.
#pragma once
#include <string>
#include <vector>

// RGB triples, row by row from the top.
using RgbPixels = std::vector<unsigned char>;

// A binary PPM written by hand.
void WritePpm(const std::string& path, int width, int height, const RgbPixels& rgb);
// A file of the given ImageMagick format ("PNG", "GIF") made through MagickCore;
// false when it could not be encoded.
bool WriteImageAs(const std::string& path, const char* format, int width, int height,
                  const RgbPixels& rgb);
// A greyscale PNG of `depth` bits a pixel (1 to 16) that claims width x
// height pixels, all black, whose first `rows` rows are in its compressed
// data (rows past the height are not written): a small file that decodes
// to a huge picture, or one whose data ends early.
std::string ZeroPng(int width, int height, int rows, int depth = 1);
