// Feeds arbitrary bytes to the font map reader and looks every entry up
// again, the way the font cache does.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "text/FontMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Format warnings go to the stdio stream stderr: point it away, but keep
  // descriptor 2 and the fuzzer's own stream for the reports.
  if (FILE* quiet = std::fopen("/dev/null", "w")) stderr = quiet;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontMap = ParseFontMap(reinterpret_cast<const char*>(data), size);
  for (const FontMapEntry& e : FontMap) {
    if (e.encoding.empty() || e.name.size() > kMaxMapField || e.family.size() > kMaxMapField)
      __builtin_trap();
    if (FindFontMapEntry(e.name.c_str()) < 0) __builtin_trap();
  }
  return 0;
}
