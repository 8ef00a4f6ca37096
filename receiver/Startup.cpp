#include "receiver/Startup.h"

#include <cstdio>

int TavoMain(int argc, char** argv) {
  if (argc != 1 && argc != 4 && argc != 5) {
    std::printf("Usage: %s <addr> <port> <ttl> [krtport]\n", argv[0]);
    return 0;
  }
  return 0;
}
