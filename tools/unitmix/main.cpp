// unitmix SEED COUNT: writes the soak stream of that seed to standard
// output as the daemon hands it to the receiver, each unit a data
// indication, so that a soak run can be replayed through a fed daemon.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/unitmix/IndicationBytes.h"
#include "tools/unitmix/SoakFiles.h"
#include "tools/unitmix/UnitMix.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unitmix SEED COUNT\n");
    return 2;
  }
  UnitMix mix(std::strtoull(argv[1], nullptr, 0), SoakFileNames());
  long count = std::atol(argv[2]);
  for (long i = 0; i < count; ++i) {
    std::string bytes = IndicationBytes(mix.Next(), static_cast<uint32_t>(i + 1));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 1;
  }
  return 0;
}
