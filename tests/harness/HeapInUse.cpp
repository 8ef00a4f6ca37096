#include "tests/harness/HeapInUse.h"

#include "base/AddressSanitizer.h"

#ifdef TAVO_ASAN
// The sanitizer's runtime has it; its header does not always come along.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif
