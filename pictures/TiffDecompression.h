#pragma once
// The compression schemes of TIFF strips and tiles: none, CCITT modified Huffman, T.4 and T.6,
// LZW and PackBits, decoded one row at a time; then small samples unpacked to a byte each and
// the horizontal predictor undone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TLzwDecoder;

// The row decoding state of one strip or tile.
struct TTiffRowState {
  TTiffRowState(const uint8_t* source, size_t size, int32_t fillOrder, uint32_t t4Options);
  ~TTiffRowState();
  TTiffRowState(const TTiffRowState&) = delete;
  TTiffRowState& operator=(const TTiffRowState&) = delete;

  // The strip's bytes with four zero bytes behind, so that a 32-bit look-ahead at the last byte
  // stays inside the buffer.
  std::vector<uint8_t> Source;
  size_t Size;             // the strip's own length, without the four bytes
  size_t Position = 0;     // bytes, for the byte-oriented schemes
  uint64_t BitPosition = 0;  // bits, for the CCITT schemes
  bool LeastBitFirst;      // FillOrder other than 1
  uint32_t T4Options;
  std::vector<int32_t> Reference;  // the changing elements of the reference row (CCITT 2-D)
  bool ReferenceSet = false;
  std::unique_ptr<TLzwDecoder> Lzw;
};

// Fills row (rowBytes bytes) with the next row of the strip. CCITT rows come out as packed bits,
// 1 for white. Raises EPictureAbort for damaged LZW data and for data that ends before the row.
void DecodeRow(uint32_t compression, TTiffRowState& state, uint8_t* row, size_t rowBytes, int32_t width);

// Unpacks samples of 2 to 7 bits (most significant bits first) into one byte each; 4-bit
// samples into two bytes per byte, the high nibble first. count is the number of samples.
void UnpackSamples(const uint8_t* packed, uint8_t* samples, size_t count, int32_t bits);
// Undoes horizontal differencing on a row of samples: 8-bit with 1, 3 or 4 samples per pixel
// and 16-bit with 3 (in the file's byte order); other layouts stay as they are.
void UndoPredictor(uint8_t* row, int32_t width, int32_t samplesPerPixel, int32_t bits, bool bigEndian);
