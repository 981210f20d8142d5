#pragma once
// Little-endian values of Word binary structures, read from bytes the caller has checked.
#include <cstddef>
#include <cstdint>

inline uint16_t WordGet16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t WordGet32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// The CP at index of a PLC (signed 32-bit).
inline int32_t WordCpAt(const uint8_t* plc, size_t index) { return static_cast<int32_t>(WordGet32(plc + 4 * index)); }
