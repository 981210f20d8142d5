/*
 * Decodes the rows of a TIFF strip for compressions 1 (plain copy), 2 to 4 (CCITT fax codes), 5
 * (LZW) and 32773 (packed byte runs), and holds two helpers for decoded rows. DecodeRow picks the
 * decoder, and the TTiffRowState carries the read position, the LZW decoder and the fax reference
 * row from one row to the next. Rows must therefore be decoded in file order with the same state.
 * Plain and packed data advance Position in bytes, LZW and fax data advance BitPosition in bits.
 * The fax decoders first list where the colour changes, and RenderRow turns that list into pixels.
 */
#include "pictures/TiffDecompression.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pictures/Bitmap.h"

// ---- LZW --------------------------------------------------------------------------------------

class TLzwDecoder {
public:
  TLzwDecoder() { Reset(); }

  // Appends bytes to row until it holds rowBytes, keeping what a code gave beyond it.
  void Fill(TTiffRowState& state, uint8_t* row, size_t rowBytes) {
    // LZW strings pay no heed to row ends, so bytes left over from the previous row come first.
    // When the loop below runs, the leftover is used up, and new surplus can be appended without
    // mixing the order.
    size_t filled = std::min(FPending.size(), rowBytes);
    if (filled > 0) {
      std::memcpy(row, FPending.data(), filled);
      FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(filled));
    }
    while (filled < rowBytes) {
      if (FEnded) AbortPicture("the LZW data ends before the last row");
      const size_t length = NextString(state);
      // A Clear or end code yields no bytes; after an end code the next turn aborts because the
      // row is still short.
      if (length == 0) continue;
      const size_t take = std::min(length, rowBytes - filled);
      std::memcpy(row + filled, FString.data(), take);
      filled += take;
      FPending.insert(FPending.end(), FString.begin() + static_cast<std::ptrdiff_t>(take),
                      FString.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }

private:
  // One table string, stored as the code of the string without its last byte, its full length, and
  // that last byte.
  struct TEntry {
    int32_t Prefix;
    uint16_t Length;
    uint8_t Suffix;
  };

  // Codes 0 to 255 stand for single bytes, 256 is Clear and 257 the end, so 258 is the first free
  // one. FPrevious = -1 marks that the next code has no string before it to extend.
  void Reset() {
    FNext = 258;
    FWidth = 9;
    FPrevious = -1;
  }

  int32_t ReadCode(TTiffRowState& state) {
    // Running out of bits counts as the end code, so a strip without one is treated the same way
    // as a strip with it.
    if (state.BitPosition + FWidth > static_cast<uint64_t>(state.Size) * 8) return 257;
    uint32_t code = 0;
    // Codes are packed from the highest bit of each byte down and may cross byte borders.
    for (int32_t k = 0; k < FWidth; ++k, ++state.BitPosition)
      code = code << 1 | ((state.Source[state.BitPosition >> 3] >> (7 - (state.BitPosition & 7))) & 1);
    return static_cast<int32_t>(code);
  }

  // Writes the string of a code into FString; answers its length.
  size_t Expand(int32_t code) {
    if (code < 256) {
      FString[0] = static_cast<uint8_t>(code);
      return 1;
    }
    const size_t length = FTable[static_cast<size_t>(code)].Length;
    // Follows the prefixes from the last byte back to the first. If code 258 has prefix 65 and
    // suffix 66, 66 goes to FString[1], then the prefix, being a plain byte, goes to FString[0]
    // and ends the walk.
    for (size_t k = length; k-- > 0;) {
      const TEntry& entry = FTable[static_cast<size_t>(code)];
      FString[k] = entry.Suffix;
      code = entry.Prefix;
      if (code < 256 && k > 0) {
        FString[--k] = static_cast<uint8_t>(code);
        break;
      }
    }
    return length;
  }

  void Add(int32_t prefix, uint8_t suffix) {
    // The last entry that can be added is 4094. After it the data must send Clear or end, as any
    // other code would add one more.
    if (FNext >= 4095) AbortPicture("the LZW table is full");
    const uint16_t prefixLength = prefix < 256 ? 1 : FTable[static_cast<size_t>(prefix)].Length;
    FTable[static_cast<size_t>(FNext)] = {prefix, static_cast<uint16_t>(prefixLength + 1), suffix};
    ++FNext;
    // The width grows one entry before the codes need it: 510 is the last entry added while codes
    // have 9 bits, although 511 would still fit. The TIFF form of LZW counts this way, and
    // widening later would misread the codes that follow.
    if (FNext == 511) FWidth = 10;
    else if (FNext == 1023) FWidth = 11;
    else if (FNext == 2047) FWidth = 12;
  }

  // Decodes one code into FString; answers the string's length (0 for a Clear code).
  size_t NextString(TTiffRowState& state) {
    const int32_t code = ReadCode(state);
    if (code == 257) {
      FEnded = true;
      return 0;
    }
    if (code == 256) {
      Reset();
      return 0;
    }
    // Right after a Clear, or at the start, just a plain byte can follow; it adds no entry because
    // there is no earlier string.
    if (FPrevious < 0) {
      if (code > 255) AbortPicture("an LZW code beyond the table");
      FPrevious = code;
      return Expand(code);
    }
    size_t length;
    // A known code: the new entry is the previous string plus the first byte of this one. Expand
    // must run first, since it supplies that byte.
    if (code < FNext) {
      length = Expand(code);
      Add(FPrevious, FString[0]);
    } else if (code == FNext) {
      // The code names the entry about to be made, so its string must be the previous one plus
      // that one's own first byte. With previous code 65 and FNext 258, code 258 gives 65, 65.
      length = Expand(FPrevious);
      FString[length] = FString[0];
      ++length;
      Add(FPrevious, FString[0]);
    } else {
      AbortPicture("an LZW code beyond the table");
    }
    FPrevious = code;
    return length;
  }

  // Indexed by code; the places below 258 stay unused, since plain bytes are handled without the
  // table.
  std::array<TEntry, 4096> FTable{};
  // Each entry is one byte longer than its prefix at most, so entry 4094 has no more than 3838
  // bytes, and one more byte still fits.
  std::array<uint8_t, 4097> FString{};
  // Decoded bytes that belong to rows not yet asked for.
  std::vector<uint8_t> FPending;
  int32_t FNext = 258;
  int32_t FWidth = 9;
  int32_t FPrevious = -1;
  bool FEnded = false;
};

// ---- CCITT ------------------------------------------------------------------------------------

namespace {

// Bits is the code written out as characters 0 and 1. Run is a run length in pixels, or a TMode
// value in the mode table.
struct TCode {
  const char* Bits;
  int32_t Run;
};

// Modified Huffman codes, ITU-T T.4 tables 2 and 3.
const TCode kWhiteCodes[] = {
    {"00110101", 0}, {"000111", 1}, {"0111", 2}, {"1000", 3}, {"1011", 4}, {"1100", 5}, {"1110", 6},
    {"1111", 7}, {"10011", 8}, {"10100", 9}, {"00111", 10}, {"01000", 11}, {"001000", 12}, {"000011", 13},
    {"110100", 14}, {"110101", 15}, {"101010", 16}, {"101011", 17}, {"0100111", 18}, {"0001100", 19},
    {"0001000", 20}, {"0010111", 21}, {"0000011", 22}, {"0000100", 23}, {"0101000", 24}, {"0101011", 25},
    {"0010011", 26}, {"0100100", 27}, {"0011000", 28}, {"00000010", 29}, {"00000011", 30}, {"00011010", 31},
    {"00011011", 32}, {"00010010", 33}, {"00010011", 34}, {"00010100", 35}, {"00010101", 36},
    {"00010110", 37}, {"00010111", 38}, {"00101000", 39}, {"00101001", 40}, {"00101010", 41},
    {"00101011", 42}, {"00101100", 43}, {"00101101", 44}, {"00000100", 45}, {"00000101", 46},
    {"00001010", 47}, {"00001011", 48}, {"01010010", 49}, {"01010011", 50}, {"01010100", 51},
    {"01010101", 52}, {"00100100", 53}, {"00100101", 54}, {"01011000", 55}, {"01011001", 56},
    {"01011010", 57}, {"01011011", 58}, {"01001010", 59}, {"01001011", 60}, {"00110010", 61},
    {"00110011", 62}, {"00110100", 63},
    {"11011", 64}, {"10010", 128}, {"010111", 192}, {"0110111", 256}, {"00110110", 320}, {"00110111", 384},
    {"01100100", 448}, {"01100101", 512}, {"01101000", 576}, {"01100111", 640}, {"011001100", 704},
    {"011001101", 768}, {"011010010", 832}, {"011010011", 896}, {"011010100", 960}, {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280},
    {"011011010", 1344}, {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536},
    {"010011010", 1600}, {"011000", 1664}, {"010011011", 1728},
};

const TCode kBlackCodes[] = {
    {"0000110111", 0}, {"010", 1}, {"11", 2}, {"10", 3}, {"011", 4}, {"0011", 5}, {"0010", 6}, {"00011", 7},
    {"000101", 8}, {"000100", 9}, {"0000100", 10}, {"0000101", 11}, {"0000111", 12}, {"00000100", 13},
    {"00000111", 14}, {"000011000", 15}, {"0000010111", 16}, {"0000011000", 17}, {"0000001000", 18},
    {"00001100111", 19}, {"00001101000", 20}, {"00001101100", 21}, {"00000110111", 22},
    {"00000101000", 23}, {"00000010111", 24}, {"00000011000", 25}, {"000011001010", 26},
    {"000011001011", 27}, {"000011001100", 28}, {"000011001101", 29}, {"000001101000", 30},
    {"000001101001", 31}, {"000001101010", 32}, {"000001101011", 33}, {"000011010010", 34},
    {"000011010011", 35}, {"000011010100", 36}, {"000011010101", 37}, {"000011010110", 38},
    {"000011010111", 39}, {"000001101100", 40}, {"000001101101", 41}, {"000011011010", 42},
    {"000011011011", 43}, {"000001010100", 44}, {"000001010101", 45}, {"000001010110", 46},
    {"000001010111", 47}, {"000001100100", 48}, {"000001100101", 49}, {"000001010010", 50},
    {"000001010011", 51}, {"000000100100", 52}, {"000000110111", 53}, {"000000111000", 54},
    {"000000100111", 55}, {"000000101000", 56}, {"000001011000", 57}, {"000001011001", 58},
    {"000000101011", 59}, {"000000101100", 60}, {"000001011010", 61}, {"000001100110", 62},
    {"000001100111", 63},
    {"0000001111", 64}, {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256},
    {"000000110011", 320}, {"000000110100", 384}, {"000000110101", 448}, {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728},
};

// The extended make-up codes, the same for both colours.
const TCode kExtendedCodes[] = {
    {"00000001000", 1792}, {"00000001100", 1856}, {"00000001101", 1920}, {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560},
};

// Both are negative, so a single test for Run < 0 catches them beside run lengths and modes. The
// modes from mV0 to mVL3 must keep their order, because Decode2D uses the distance from mV0 as an
// index.
enum : int32_t { kEol = -1, kInvalid = -2 };
enum TMode : int32_t { mPass = 100, mHorizontal, mV0, mVR1, mVR2, mVR3, mVL1, mVL2, mVL3, mExtension };

const TCode kModeCodes[] = {
    {"0001", mPass}, {"001", mHorizontal}, {"1", mV0}, {"011", mVR1}, {"000011", mVR2}, {"0000011", mVR3},
    {"010", mVL1}, {"000010", mVL2}, {"0000010", mVL3}, {"0000001", mExtension},
};

// The longest code in the tables, among the black make-up codes, has 13 bits, so one lookup
// settles any code.
constexpr int kLookupBits = 13;

struct TLookup {
  int16_t Run = kInvalid;
  uint8_t Length = 0;
};

// A table indexed by the next 13 bits: the code they start with.
struct TCodeTable {
  std::array<TLookup, 1 << kLookupBits> Entries{};

  // Enters the code at each index that begins with it. The white code 0111 has 4 bits, leaving 9
  // free, so it fills the 512 entries from 3584 to 4095. This works because no code is the start
  // of another.
  void Add(const char* bits, int32_t run) {
    const int length = static_cast<int>(std::strlen(bits));
    uint32_t code = 0;
    for (int k = 0; k < length; ++k) code = code << 1 | (bits[k] == '1');
    const uint32_t first = code << (kLookupBits - length), count = 1u << (kLookupBits - length);
    for (uint32_t k = 0; k < count; ++k) Entries[first + k] = {static_cast<int16_t>(run), static_cast<uint8_t>(length)};
  }
};

TCodeTable BuildTable(std::initializer_list<std::pair<const TCode*, size_t>> lists) {
  TCodeTable table;
  for (const auto& [codes, count] : lists)
    for (size_t k = 0; k < count; ++k) table.Add(codes[k].Bits, codes[k].Run);
  // End-of-line goes into each table, since it can turn up where a run or a mode is expected.
  table.Add("000000000001", kEol);
  return table;
}

const TCodeTable& WhiteTable() {
  // Built on the first call and shared afterwards, as are the black and mode tables.
  static const TCodeTable table = BuildTable({{kWhiteCodes, std::size(kWhiteCodes)}, {kExtendedCodes, std::size(kExtendedCodes)}});
  return table;
}
const TCodeTable& BlackTable() {
  static const TCodeTable table = BuildTable({{kBlackCodes, std::size(kBlackCodes)}, {kExtendedCodes, std::size(kExtendedCodes)}});
  return table;
}
const TCodeTable& ModeTable() {
  static const TCodeTable table = BuildTable({{kModeCodes, std::size(kModeCodes)}});
  return table;
}

// Turns the bit order of a byte round by swapping halves, then pairs, then neighbours: 0x01 goes
// through 0x10 and 0x40 to 0x80.
uint8_t Reverse(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Works directly on the row state and has no position of its own, so wherever a row decoder stops
// is where the next row goes on.
class TBitInput {
public:
  explicit TBitInput(TTiffRowState& state) : S(state) {}
  bool AtEnd() const { return S.BitPosition >= static_cast<uint64_t>(S.Size) * 8; }
  // The next 32 bits, most significant first; zeros past the end.
  uint32_t Peek() const {
    const size_t index = static_cast<size_t>(std::min<uint64_t>(S.BitPosition >> 3, S.Size));
    uint64_t word = 0;
    // Five bytes are needed, because 32 bits that start inside a byte can touch five. The shift
    // drops the surplus at the low end and the cast drops the bits already consumed at the high
    // end.
    for (size_t k = 0; k < 5; ++k) {
      uint8_t b = index + k < S.Size ? S.Source[index + k] : 0;
      if (S.LeastBitFirst) b = Reverse(b);
      word = word << 8 | b;
    }
    return static_cast<uint32_t>(word >> (8 - (S.BitPosition & 7)));
  }
  void Skip(uint32_t bits) { S.BitPosition += bits; }
  uint32_t Bit() {
    const uint32_t bit = Peek() >> 31;
    Skip(1);
    return bit;
  }
  TTiffRowState& S;
};

// The next code of a table; zero runs of 9 to 11 bits before a 1 are skipped, 12 or more before
// a 1 are an end-of-line (T.4 fill bits).
TLookup NextCode(TBitInput& in, const TCodeTable& table) {
  for (;;) {
    // The end of the data is reported as an end-of-line of length 0; callers tell the two apart
    // with AtEnd.
    if (in.AtEnd()) return {kEol, 0};
    const uint32_t bits = in.Peek();
    const TLookup found = table.Entries[bits >> (32 - kLookupBits)];
    if (found.Run != kInvalid) return found;
    // The result of __builtin_clz is undefined for 0, hence the separate case. 32 zeros count as
    // invalid, not as fill.
    const int zeros = bits == 0 ? 32 : __builtin_clz(bits);
    // The length takes in all the fill zeros and the closing 1, so a caller that skips it lands
    // just after the end-of-line.
    if (zeros >= 11 && zeros < 32) return {kEol, static_cast<uint8_t>(zeros + 1)};
    if (zeros >= 9 && zeros < 11) {
      in.Skip(static_cast<uint32_t>(zeros + 1));
      continue;
    }
    return {kInvalid, 0};
  }
}

// One run of a colour: make-up codes and a terminating code; -1 when none could be read.
int32_t ReadRun(TBitInput& in, bool white) {
  int32_t run = 0;
  for (;;) {
    const TLookup code = NextCode(in, white ? WhiteTable() : BlackTable());
    // Make-up codes read before this point stay consumed, and their length is lost.
    if (code.Run < 0) return -1;
    in.Skip(code.Length);
    run += code.Run;
    // Run lengths below 64 end the run; larger ones are multiples of 64 and add up. A white run of
    // 200 comes as 010111 for 192 and 10011 for 8.
    if (code.Run < 64) return run;
  }
}

void AddChange(std::vector<int32_t>& changes, int32_t at, int32_t width) {
  // Changes at the right edge are left out; RenderRow and Decode2D take a missing change as lying
  // at width.
  if (at < width) changes.push_back(at);
}

// One-dimensional row: alternating runs from white.
void Decode1D(TBitInput& in, int32_t width, std::vector<int32_t>& changes) {
  // In the change list even places start black and odd places start white. White 3, black 2, white
  // 3 at width 8 gives 3, 5. A row that starts black begins with a white run of 0, which records a
  // change at 0 and keeps that order.
  int32_t position = 0;
  bool white = true;
  bool start = true;
  while (position < width) {
    // Looks without consuming; ReadRun reads the same code again.
    const TLookup peek = NextCode(in, white ? WhiteTable() : BlackTable());
    if (peek.Run == kEol) {
      if (start && !in.AtEnd()) {
        in.Skip(peek.Length);  // an end-of-line before the row
        continue;
      }
      return;  // the rest takes the current colour
    }
    if (peek.Run == kInvalid) {
      // Moves on by one bit so that the next row does not meet the same unreadable code at the
      // same place.
      in.Skip(1);
      return;
    }
    start = false;
    const int32_t run = ReadRun(in, white);
    if (run < 0) return;
    position = std::min(width, position + run);
    AddChange(changes, position, width);
    white = !white;
  }
}

// Two-dimensional row against the reference row's changing elements.
void Decode2D(TBitInput& in, int32_t width, const std::vector<int32_t>& reference, std::vector<int32_t>& changes,
              bool mayBeOneDimensional) {
  // One left of the first pixel, so that a change at position 0 of the reference row still counts
  // as right of a0.
  int32_t a0 = -1;
  bool white = true;
  size_t search = 0;
  while (a0 < width) {
    const TLookup mode = NextCode(in, ModeTable());
    if (mode.Run == kEol) {
      if (a0 < 0 && changes.empty() && !in.AtEnd()) {
        in.Skip(mode.Length);
        // In compression 3 the bit after an end-of-line tells how the row is coded: 1 for
        // one-dimensional, 0 for two-dimensional.
        if (mayBeOneDimensional && in.Bit() == 1) {
          Decode1D(in, width, changes);
          return;
        }
        continue;
      }
      return;
    }
    if (mode.Run == kInvalid) {
      in.Skip(1);
      return;
    }
    in.Skip(mode.Length);
    // b1: the first changing element right of a0 whose colour is the opposite of a0's.
    while (search > 0 && reference[search - 1] > a0) --search;
    // Even places in the reference turn black, so while the current colour is white just even
    // places qualify, and odd ones while it is black. Starting from the last find saves a scan
    // from the left; stepping back first is needed because a0 can lie before changes already
    // passed.
    size_t i = search;
    while (i < reference.size() && (reference[i] <= a0 || ((i % 2 == 0) != white))) ++i;
    search = i;
    const int32_t b1 = i < reference.size() ? reference[i] : width;
    const int32_t b2 = i + 1 < reference.size() ? reference[i + 1] : width;
    // Run lengths at the start of a row count from pixel 0, not from -1.
    const int32_t start = std::max(a0, 0);
    switch (mode.Run) {
      // Passes over a run of the reference row: no change is recorded and the colour stays, so the
      // current run goes on beyond b2.
      case mPass: a0 = std::max(b2, start); break;
      case mHorizontal: {
        // Two runs, the current colour first, so the colour afterwards is the same as before.
        const int32_t first = ReadRun(in, white);
        const int32_t second = first < 0 ? -1 : ReadRun(in, !white);
        if (second < 0) return;
        const int32_t a1 = std::min(width, start + first);
        const int32_t a2 = std::min(width, a1 + second);
        AddChange(changes, a1, width);
        AddChange(changes, a2, width);
        a0 = a2;
        break;
      }
      case mExtension: {
        // Uncompressed mode: 1 to 5 zeros and a 1 give white pixels and one black, six zeros five
        // white pixels; 7 to 11 zeros end the mode, the bit after them gives the colour.
        in.Skip(3);
        int32_t at = start;
        bool pixelWhite = true;
        auto put = [&](bool w) {
          if (at >= width) return;
          if (w != pixelWhite) {
            AddChange(changes, at, width);
            pixelWhite = w;
          }
          ++at;
        };
        if (!white) AddChange(changes, at, width), pixelWhite = true;
        for (;;) {
          if (in.AtEnd()) return;
          const uint32_t bits = in.Peek();
          const int zeros = bits == 0 ? 32 : __builtin_clz(bits);
          if (zeros < 6) {
            in.Skip(static_cast<uint32_t>(zeros + 1));
            for (int k = 0; k < zeros; ++k) put(true);
            put(false);
          } else if (zeros == 6) {
            in.Skip(6);
            for (int k = 0; k < 5; ++k) put(true);
          } else if (zeros <= 11) {
            in.Skip(static_cast<uint32_t>(zeros + 1));
            for (int k = 0; k < zeros - 7; ++k) put(true);
            const bool nextWhite = in.Bit() == 0;
            if (pixelWhite != nextWhite) AddChange(changes, at, width);
            white = nextWhite;
            break;
          } else {
            return;
          }
        }
        a0 = at;
        break;
      }
      default: {
        static const int32_t offsets[] = {0, 1, 2, 3, -1, -2, -3};
        // Vertical modes place the change up to 3 pixels either side of b1. With reference 3, 5 at
        // width 8, mV0 records 3, then mVR1 records 5 + 1 = 6, and a last mV0 reaches the edge and
        // ends the row. The clamp keeps a change from going back before a0 or past the row.
        const int32_t a1 = std::clamp(b1 + offsets[mode.Run - mV0], start, width);
        AddChange(changes, a1, width);
        a0 = a1;
        white = !white;
      }
    }
  }
}

// Packed bits, 1 for white, from a row's changing elements.
void RenderRow(const std::vector<int32_t>& changes, uint8_t* row, size_t rowBytes, int32_t width) {
  // Starts all white and clears the bits of each black stretch. Changes 3, 5 clear bits 3 and 4
  // and give 0xE7. An odd number of changes leaves the last stretch black up to width, and
  // rowBytes bounds the writing.
  std::memset(row, 0xFF, rowBytes);
  for (size_t k = 0; k < changes.size(); k += 2) {
    const int32_t from = changes[k];
    const int32_t to = k + 1 < changes.size() ? changes[k + 1] : width;
    for (int32_t x = from; x < to && static_cast<size_t>(x >> 3) < rowBytes; ++x)
      row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
  }
}

void DecodeCcittRow(uint32_t compression, TTiffRowState& state, uint8_t* row, size_t rowBytes, int32_t width) {
  TBitInput in(state);
  std::vector<int32_t> changes;
  if (compression == 2 || (compression == 3 && !(state.T4Options & 1))) {
    Decode1D(in, width, changes);
    // Each row of compression 2 starts on a byte border, so bit position 13 moves on to 16.
    if (compression == 2) state.BitPosition = (state.BitPosition + 7) & ~uint64_t{7};
  } else {
    // The first row is coded against an imaginary white row, which is an empty change list.
    if (!state.ReferenceSet) state.Reference.clear();
    Decode2D(in, width, state.Reference, changes, compression == 3);
  }
  // Changes must rise: a damaged stream can give one that does not.
  for (size_t k = 1; k < changes.size(); ++k) changes[k] = std::max(changes[k], changes[k - 1]);
  RenderRow(changes, row, rowBytes, width);
  // Done after rendering, as the move empties changes. One-dimensional rows are kept too, because
  // a two-dimensional row may follow and refer to them.
  state.Reference = std::move(changes);
  state.ReferenceSet = true;
}

}  // namespace

// ---- rows -------------------------------------------------------------------------------------

TTiffRowState::TTiffRowState(const uint8_t* source, size_t size, int32_t fillOrder, uint32_t t4Options)
    : Source(source, source + size), Size(size), LeastBitFirst(fillOrder != 1), T4Options(t4Options) {
  // Appends 4 zero bytes, while Size keeps the real length, so the end checks do not count the
  // padding as data.
  Source.resize(size + 4, 0);
}

// Defined here because TLzwDecoder is a complete type just in this file, and destroying the Lzw
// member needs that.
TTiffRowState::~TTiffRowState() = default;

void DecodeRow(uint32_t compression, TTiffRowState& state, uint8_t* row, size_t rowBytes, int32_t width) {
  switch (compression) {
    case 1:
      // Comparing with what is left, rather than adding to Position, cannot overflow; Position
      // does not pass Size.
      if (rowBytes > state.Size - state.Position) AbortPicture("a TIFF strip is cut short");
      std::memcpy(row, state.Source.data() + state.Position, rowBytes);
      state.Position += rowBytes;
      return;
    case 2:
    case 3:
    case 4: DecodeCcittRow(compression, state, row, rowBytes, width); return;
    case 5:
      // Made for the first row and kept in the state, since code table and surplus bytes must last
      // across rows.
      if (!state.Lzw) state.Lzw = std::make_unique<TLzwDecoder>();
      state.Lzw->Fill(state, row, rowBytes);
      return;
    case 32773: {
      size_t filled = 0;
      while (filled < rowBytes) {
        if (state.Position >= state.Size) AbortPicture("a TIFF strip is cut short");
        // The signed count byte selects the packet: 2 copies the next 3 bytes, -3 repeats the next
        // byte 4 times, and -128 does nothing.
        const int8_t n = static_cast<int8_t>(state.Source[state.Position++]);
        if (n >= 0) {
          const size_t count = static_cast<size_t>(n) + 1;
          if (count > state.Size - state.Position) AbortPicture("a TIFF strip is cut short");
          const size_t take = std::min(count, rowBytes - filled);
          std::memcpy(row + filled, state.Source.data() + state.Position, take);
          filled += take;
          // Moves past the whole packet even if the row took just part of it; the rest is dropped,
          // and the next row starts with a new packet.
          state.Position += count;
        } else if (n != -128) {
          if (state.Position >= state.Size) AbortPicture("a TIFF strip is cut short");
          const size_t count = std::min(static_cast<size_t>(1 - n), rowBytes - filled);
          std::memset(row + filled, state.Source[state.Position++], count);
          filled += count;
        }
      }
      return;
    }
    default: AbortPicture("unsupported TIFF compression");
  }
}

// Spreads samples of up to 8 bits into one byte each, without scaling them to the full range.
void UnpackSamples(const uint8_t* packed, uint8_t* samples, size_t count, int32_t bits) {
  const uint32_t mask = (1u << bits) - 1;
  for (size_t k = 0; k < count; ++k) {
    const uint64_t bit = k * static_cast<uint64_t>(bits);
    // The second byte is fetched just when the sample crosses into it, so nothing past the last
    // packed byte is read. With 6 bits, sample 1 starts at bit 6, needs both bytes, and is shifted
    // down by 16 - 6 - 6 = 4.
    const uint32_t word = static_cast<uint32_t>(packed[bit >> 3]) << 8 |
                          (((bit & 7) + static_cast<uint64_t>(bits) > 8) ? packed[(bit >> 3) + 1] : 0);
    samples[k] = static_cast<uint8_t>((word >> (16 - bits - (bit & 7))) & mask);
  }
}

// Rows coded with the predictor hold differences to the same component one pixel to the left.
// Adding from left to right restores them in place: 10, 5, 253 becomes 10, 15, 12 for one sample
// per pixel. Combinations of depth and sample count not listed here leave the row unchanged.
void UndoPredictor(uint8_t* row, int32_t width, int32_t samplesPerPixel, int32_t bits, bool bigEndian) {
  if (bits == 8 && (samplesPerPixel == 1 || samplesPerPixel == 3 || samplesPerPixel == 4)) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(samplesPerPixel);
    for (size_t k = static_cast<size_t>(samplesPerPixel); k < count; ++k)
      row[k] = static_cast<uint8_t>(row[k] + row[k - static_cast<size_t>(samplesPerPixel)]);
  } else if (bits == 16 && samplesPerPixel == 3) {
    const size_t count = static_cast<size_t>(width) * 3;
    // 16-bit samples must be added as whole numbers in the file's byte order, or the carry between
    // their bytes would be lost; the result is written back in that same order.
    auto get = [&](size_t k) {
      return bigEndian ? static_cast<uint16_t>(row[k * 2] << 8 | row[k * 2 + 1])
                       : static_cast<uint16_t>(row[k * 2] | row[k * 2 + 1] << 8);
    };
    for (size_t k = 3; k < count; ++k) {
      const uint16_t v = static_cast<uint16_t>(get(k) + get(k - 3));
      row[k * 2] = static_cast<uint8_t>(bigEndian ? v >> 8 : v);
      row[k * 2 + 1] = static_cast<uint8_t>(bigEndian ? v : v >> 8);
    }
  }
}
