// Data units carry page coordinates as fractions of the 1280 x 1024 page,
// computed in single precision.
#pragma once

inline float PageFractionX(long long px) { return static_cast<float>(px) / 1280.0f; }
inline float PageFractionY(long long py) { return static_cast<float>(py) / 1024.0f; }
