/*
 * Implements a byte buffer on malloc blocks, with the size kept apart from the capacity.
 * Operations that add bytes ask SetSize for room and then write through FData, which has to be
 * read after that call because the block may have moved. Growth is checked in GrownSize before
 * anything changes, so a request that is too large leaves the buffer as it was. GrowBuffer lends
 * the same rule to a block that the caller owns.
 */
#include "core/Memory.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/File.h"

namespace {

// The smallest power of two >= n and >= 128; a size beyond the largest power of two that an
// int32 holds gets exactly what it asks for.
int32_t CapacityFor(int32_t n) {
  // Counted in 64 bits so that doubling past 2^30 cannot overflow: 129 gives 256, while 1073741825
  // would need 2^31 and gets exactly its own size.
  int64_t c = 128;
  while (c < n) c *= 2;
  return c > INT32_MAX ? n : static_cast<int32_t>(c);
}

}  // namespace

TMemory::~TMemory() { std::free(FData); }

// Bytes gained by growing are not initialised; the caller fills them. A smaller size other than 0
// only moves FSize and keeps the block.
void TMemory::SetSize(int32_t newSize) {
  if (newSize == FSize) return;
  if (newSize < 0) throw EOutOfMemory();
  if (newSize == 0) {
    std::free(FData);
    FData = nullptr;
    FCapacity = 0;
    FSize = 0;
    return;
  }
  if (newSize > FCapacity) {
    const int32_t c = CapacityFor(newSize);
    // The size changes only once the block is there, so a caught allocation failure leaves
    // a consistent buffer behind.
    void* block = FCapacity == 0 ? std::malloc(c) : std::realloc(FData, c);
    // A failed realloc leaves the old block valid, and FData still points to it.
    if (!block) throw EOutOfMemory();
    FData = static_cast<uint8_t*>(block);
    FCapacity = c;
  }
  FSize = newSize;
}

void TMemory::ShrinkToFit() {
  if (FSize == 0 || FCapacity == FSize) return;
  // Allocates and copies before freeing, so a failure loses nothing. 300 bytes in a block of 512
  // end up in one of 300; one more byte takes the capacity back to 512.
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(FSize)));
  if (!block) return;
  std::memcpy(block, FData, static_cast<size_t>(FSize));
  std::free(FData);
  FData = block;
  FCapacity = FSize;
}

void TMemory::Attach(uint8_t* block, int32_t count) {
  std::free(FData);
  FData = block;
  FCapacity = count;
  FSize = count;
}

int32_t TMemory::GrownSize(int64_t count) const {
  const int64_t n = static_cast<int64_t>(FSize) + count;
  // The sum is formed in 64 bits, so a full buffer of 2147483647 bytes plus 1 is caught here
  // instead of turning negative.
  if (count < 0 || n > INT32_MAX) throw EOutOfMemory();
  return static_cast<int32_t>(n);
}

void TMemory::AppendByte(uint8_t value) {
  const int32_t old = FSize;
  SetSize(GrownSize(1));
  FData[old] = value;
}

void TMemory::AppendWord(uint16_t value) {
  const int32_t old = FSize;
  SetSize(GrownSize(2));
  FData[old] = static_cast<uint8_t>(value);
  FData[old + 1] = static_cast<uint8_t>(value >> 8);
}

void TMemory::AppendInt(uint32_t value) {
  const int32_t old = FSize;
  SetSize(GrownSize(4));
  for (int i = 0; i < 4; ++i) FData[old + i] = static_cast<uint8_t>(value >> (8 * i));
}

// source must not point into this buffer, since growing may move the block. A count of 0 or less
// does nothing.
void TMemory::Append(const void* source, int32_t count) {
  if (count <= 0) return;
  const int32_t old = FSize;
  SetSize(GrownSize(count));
  std::memcpy(FData + old, source, count);
}

void TMemory::Insert(const void* source, int32_t offset, int32_t count) {
  if (count <= 0) return;
  const int32_t old = FSize;
  SetSize(GrownSize(count));
  // offset must lie within 0 and the old size. Inserting 2 bytes at 1 into 5 moves bytes 1 to 4 up
  // to 3 to 6; the ranges overlap, hence memmove.
  std::memmove(FData + offset + count, FData + offset, old - offset);
  std::memcpy(FData + offset, source, count);
}

void TMemory::Delete(int32_t offset, int32_t count) {
  if (count <= 0) return;
  // The tail moves before the size drops, because SetSize(0) frees the block. offset + count must
  // not exceed FSize.
  std::memmove(FData + offset, FData + offset + count, FSize - offset - count);
  SetSize(FSize - count);
}

void TMemory::Assign(const TMemory& other) {
  if (&other == this) return;
  AssignBuffer(other.FData, other.FSize);
}

void TMemory::AssignBuffer(const void* source, int32_t count) {
  SetSize(count);
  // memmove lets source overlap this buffer, as long as count is not beyond the capacity and
  // SetSize keeps the block.
  if (count > 0) std::memmove(FData, source, count);
}

void TMemory::Read(void* destination, int32_t offset, int32_t count) const {
  if (count > 0) std::memcpy(destination, FData + offset, count);
}

void TMemory::LoadFromFile(const std::filesystem::path& fileName) {
  TPlatformFile file(fileName, TPlatformFile::ReadDenyWrite);
  const int64_t length = file.Length();
  if (length > INT32_MAX) throw EOutOfMemory();
  // The buffer is resized before reading, so a read that raises leaves it at the file's length and
  // not with its former contents.
  SetSize(static_cast<int32_t>(length));
  file.ReadExact(FData, FSize);
}

void TMemory::SaveToFile(const std::filesystem::path& fileName) const {
  TPlatformFile file(fileName, TPlatformFile::Create);
  file.WriteExact(FData, FSize);
}

// Puts the caller's block into the scratch buffer, runs SetSize on it and takes the result back.
// The scratch fields are borrowed meanwhile, so calls must not overlap.
void TMemory::GrowBuffer(void*& block, int32_t& capacity, int32_t newSize) {
  TMemory& scratch = ScratchMemory();
  const int32_t savedCapacity = scratch.FCapacity;
  uint8_t* const savedData = scratch.FData;
  const int32_t savedSize = scratch.FSize;

  scratch.FData = static_cast<uint8_t*>(block);
  scratch.FCapacity = capacity;
  scratch.FSize = capacity;
  try {
    scratch.SetSize(newSize);
  } catch (...) {
    // Without this the scratch buffer would keep the caller's block and free it later as its own.
    scratch.FCapacity = savedCapacity;
    scratch.FData = savedData;
    scratch.FSize = savedSize;
    throw;
  }
  block = scratch.FData;
  capacity = scratch.FCapacity;

  scratch.FCapacity = savedCapacity;
  scratch.FData = savedData;
  scratch.FSize = savedSize;
}
