/*
 * Prefixes the unit with a KRT_DATA command carrying id and the unit's length, then appends the
 * unit.
 */
#include "tools/unitmix/IndicationBytes.h"

#include "krt/Records.h"
#include "tools/krt/Daemon.h"

std::string IndicationBytes(const std::vector<uint8_t>& unit, uint32_t id) {
  std::string bytes = CommandBytes(KRT_DATA, id, static_cast<int>(unit.size()), 0x0100007f);
  bytes.append(unit.begin(), unit.end());
  return bytes;
}
