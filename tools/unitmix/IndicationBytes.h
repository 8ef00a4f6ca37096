// A data unit as the daemon hands it to its client: the 24-byte data
// command with the unit's size, then the unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string IndicationBytes(const std::vector<uint8_t>& unit, uint32_t id);
