#pragma once
// A stream of a Word file being written: bytes in memory with a position, so that a block can
// be written first and its header or its table entry patched afterwards (the FIB is written
// last over the stream's first 1536 bytes). Values are little-endian.
#include <cstdint>
#include <vector>

class TWordStream {
public:
  explicit TWordStream(std::vector<uint8_t>& bytes) : FBytes(bytes) {}

  uint32_t Position() const { return FPosition; }
  uint32_t Size() const { return static_cast<uint32_t>(FBytes.size()); }
  // A position past the end fills the gap with zeros when something is written there.
  void Seek(uint32_t position) { FPosition = position; }
  void SeekToEnd() { FPosition = Size(); }
  // Zeros up to the next multiple of n (from the current position).
  void PadTo(uint32_t n);

  void Write(const void* data, size_t count);
  void Write(const std::vector<uint8_t>& data) { Write(data.data(), data.size()); }
  void PutByte(uint8_t value) { Write(&value, 1); }
  void PutWord(uint16_t value);
  void PutLong(uint32_t value);
  // Overwrites bytes already written (or zero-extends) without moving the position.
  void PatchWord(uint32_t at, uint16_t value);
  void PatchLong(uint32_t at, uint32_t value);

  const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
  std::vector<uint8_t>& FBytes;
  uint32_t FPosition = 0;
};

// Little-endian appends to a byte list (grpprls, table blocks).
void AppendByte(std::vector<uint8_t>& out, uint8_t value);
void AppendWord(std::vector<uint8_t>& out, uint16_t value);
void AppendLong(std::vector<uint8_t>& out, uint32_t value);
