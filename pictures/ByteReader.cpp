/*
 * Moves a cursor through a byte span; the fixed-size reads all go through Take, which checks the
 * remaining length before advancing, so a refused read leaves the position unchanged.
 */
#include "pictures/ByteReader.h"

#include "pictures/Bitmap.h"

void TByteReader::Seek(uint64_t position, const char* what) {
  if (position > FData.size()) AbortPicture(std::string(what) + " lies beyond the end of the file");
  FPosition = static_cast<size_t>(position);
}

void TByteReader::Skip(uint64_t count, const char* what) {
  // Comparing with what remains, not adding to the position first, keeps a huge 64-bit count from
  // wrapping round the test.
  if (count > Remaining()) AbortPicture(std::string(what) + " is cut short");
  FPosition += static_cast<size_t>(count);
}

const uint8_t* TByteReader::Take(uint64_t count, const char* what) {
  if (count > Remaining()) AbortPicture(std::string(what) + " is cut short");
  const uint8_t* p = FData.data() + FPosition;
  FPosition += static_cast<size_t>(count);
  return p;
}

uint16_t TByteReader::U16(const char* what) {
  const uint8_t* p = Take(2, what);
  return FBigEndian ? ReadU16BE(p) : ReadU16LE(p);
}

uint32_t TByteReader::U32(const char* what) {
  const uint8_t* p = Take(4, what);
  return FBigEndian ? ReadU32BE(p) : ReadU32LE(p);
}
