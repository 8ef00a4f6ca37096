// The dispatcher's entries: one received data unit, and one telepointer
// datagram. Both take a block that the caller owns and frees after the call.
#pragma once
#include <cstddef>

#include "base/UnitLayouts.h"

void DispatchMessage(const unsigned char* data, size_t length);
void HandlePointerDatagram(const unsigned char* data, size_t length);

// The fields of a telepointer datagram end here.
constexpr size_t kPointerDatagramLength = PointerFields::kLength;
