// Stand-in entries until the dispatcher is built: received blocks are
// dropped.
#include "receiver/Dispatch.h"

void DispatchMessage(const unsigned char*, size_t) {}
void HandlePointerDatagram(const unsigned char*, size_t) {}
