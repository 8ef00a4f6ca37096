// Data units carry page coordinates as fractions of the 1280 x 1024 page,
// computed in single precision.
#pragma once

constexpr int kPageWidth = 1280;
constexpr int kPageHeight = 1024;

inline float PageFractionX(long long px) { return static_cast<float>(px) / kPageWidth; }
inline float PageFractionY(long long py) { return static_cast<float>(py) / kPageHeight; }
