#include "tools/unitmix/IndicationBytes.h"

#include "krt/Records.h"

std::string IndicationBytes(const std::vector<uint8_t>& unit, uint32_t id) {
  Command command = {};
  command.opcode = KRT_DATA;
  command.id = id;
  command.size = static_cast<int32_t>(unit.size());
  command.senderIPAddr = 0x0100007f;
  std::string bytes(reinterpret_cast<const char*>(&command), sizeof command);
  bytes.append(unit.begin(), unit.end());
  return bytes;
}
