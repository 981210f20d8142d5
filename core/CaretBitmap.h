#pragma once
// The monochrome picture from which the document window makes a shaped caret: 1 bit per pixel,
// rows padded to 32 bits, in DIB order (bottom row first). A new shape makes a new picture; the
// same shape keeps the one there is.
#include <cstdint>
#include <vector>

class TCaretBitmap {
public:
  // Sizes below 1 give an empty picture.
  void SetShape(int32_t width, int32_t height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t BytesPerRow() const { return (FWidth + 31) / 32 * 4; }
  std::vector<uint8_t>& Bits() { return FBits; }
  // Counts the pictures made, so a window can tell that it has to take the new one.
  uint32_t Generation() const { return FGeneration; }

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint8_t> FBits;
  uint32_t FGeneration = 0;
};

// The one caret bitmap; null outside CreateGlobalManagers ... FreeGlobalManagers.
extern TCaretBitmap* CaretBitmap;
