/*
 * Writes values into a byte vector owned by the caller, growing it with zeros where needed.
 * Sequential output passes through Write, which moves the position on, while the patch functions
 * store at a given offset and leave the position alone. The append functions serve plain vectors
 * that have no position.
 */
#include "formats/doc/WordStream.h"

#include <cstring>

#include "platform/ByteOrder.h"

void TWordStream::PadTo(uint32_t n) {
  // n must not be 0. At position 10 with n 4 the rest is 2, so two zeros follow.
  const uint32_t rest = FPosition % n;
  if (rest == 0) return;
  const std::vector<uint8_t> zeros(n - rest, 0);
  Write(zeros.data(), zeros.size());
}

void TWordStream::Write(const void* data, size_t count) {
  const size_t end = static_cast<size_t>(FPosition) + count;
  // The vector only grows here, so writing inside the stream keeps the bytes behind.
  if (end > FBytes.size()) FBytes.resize(end, 0);
  if (count > 0) std::memcpy(FBytes.data() + FPosition, data, count);
  FPosition = static_cast<uint32_t>(end);
}

void TWordStream::PutWord(uint16_t value) {
  uint8_t bytes[2];
  WriteLE16(bytes, value);
  Write(bytes, 2);
}

void TWordStream::PutLong(uint32_t value) {
  uint8_t bytes[4];
  WriteLE32(bytes, value);
  Write(bytes, 4);
}

void TWordStream::PatchWord(uint32_t at, uint16_t value) {
  if (static_cast<size_t>(at) + 2 > FBytes.size()) FBytes.resize(static_cast<size_t>(at) + 2, 0);
  WriteLE16(FBytes.data() + at, value);
}

void TWordStream::PatchLong(uint32_t at, uint32_t value) {
  if (static_cast<size_t>(at) + 4 > FBytes.size()) FBytes.resize(static_cast<size_t>(at) + 4, 0);
  WriteLE32(FBytes.data() + at, value);
}

void AppendByte(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendLong(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
