#pragma once
// TMemory: the growable byte buffer under paragraphs, fragments, writers and readers.
//
// Capacity grows to the next power of two, at least 128 bytes, and never shrinks while the
// buffer holds anything; only a size of 0 releases the block. Multi-byte values are stored
// little-endian without alignment. Offsets and counts are the caller's responsibility.
#include <cstdint>
#include <filesystem>
#include <new>

// Raised when a block cannot be allocated or a size would not fit in 32 bits.
class EOutOfMemory : public std::bad_alloc {
public:
  const char* what() const noexcept override { return "Out of memory"; }
};

class TMemory {
public:
  TMemory() = default;
  virtual ~TMemory();
  TMemory(const TMemory&) = delete;
  TMemory& operator=(const TMemory&) = delete;

  int32_t Capacity() const { return FCapacity; }
  int32_t Size() const { return FSize; }
  uint8_t* Data() { return FData; }
  const uint8_t* Data() const { return FData; }

  // The sizing rule; every other operation sizes the buffer through it.
  void SetSize(int32_t newSize);
  void Clear() { SetSize(0); }
  // Gives the bytes a block of exactly their size, for a buffer that is kept a long time as it
  // is (up to half of a grown block is unused); growing again follows the rule from there. A
  // buffer that cannot get the smaller block keeps its own.
  void ShrinkToFit();
  // Adopts a block from malloc of count bytes; the buffer frees it from now on.
  void Attach(uint8_t* block, int32_t count);

  void AppendByte(uint8_t value);
  void AppendWord(uint16_t value);
  void AppendInt(uint32_t value);
  void Append(const void* source, int32_t count);
  void AppendMemory(const TMemory& other) { Append(other.FData, other.FSize); }
  // Moves the bytes from offset on up by count and copies count bytes from source to offset.
  void Insert(const void* source, int32_t offset, int32_t count);
  // Removes count bytes at offset; deleting everything releases the block.
  void Delete(int32_t offset, int32_t count);

  virtual void Assign(const TMemory& other);
  void AssignBuffer(const void* source, int32_t count);
  void Read(void* destination, int32_t offset, int32_t count) const;

  // Raise EFileStreamError when the file cannot be opened, read or written.
  void LoadFromFile(const std::filesystem::path& fileName);
  void SaveToFile(const std::filesystem::path& fileName) const;

  // Grows a caller-owned malloc block by the same rule (through the process-wide scratch
  // buffer): block and capacity are updated in place.
  static void GrowBuffer(void*& block, int32_t& capacity, int32_t newSize);

protected:
  // Ordered to leave no padding: a buffer is 24 bytes with its table pointer, and every
  // paragraph holds one.
  uint8_t* FData = nullptr;
  int32_t FCapacity = 0;
  int32_t FSize = 0;

private:
  // Size of the buffer after growing by count, or EOutOfMemory when it does not fit.
  int32_t GrownSize(int64_t count) const;
};

// The process-wide scratch buffer behind TMemory::GrowBuffer: one of the line-layout buffers
// of the global objects (core/GlobalObjects.h), or a standby outside their life.
TMemory& ScratchMemory();
