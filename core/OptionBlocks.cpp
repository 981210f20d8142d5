/*
 * Converts option values to and from the forms they are stored in: hexadecimal text for answers,
 * font sizes and colors, and zlib-compressed blocks for records. Integers are stored lowest byte
 * first in both. Names in the writing and ebook blocks are shortened against the name before them,
 * so those records can only be read from the start and in order. Unusable size or color text gives
 * defaults, while a block that inflates but ends in a broken record gives the records before it.
 */
#include "core/OptionBlocks.h"

#include <algorithm>
#include <zlib.h>

#include "core/HexDigits.h"
#include "platform/ByteOrder.h"

namespace {

const char kDigits[] = "0123456789abcdef";

// Whole pairs of hexadecimal digits up to the first pair that is not one.
std::vector<uint8_t> HexBytes(const AnsiString& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int a = HexDigitOf(text[i]), b = HexDigitOf(text[i + 1]);
    if (a < 0 || b < 0) break;
    out.push_back(static_cast<uint8_t>(a * 16 + b));
  }
  return out;
}

void AppendHex(AnsiString& out, uint8_t b) {
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

// Lowest byte first, the order ReadLE32 expects: 0x003399 is written as "99330000".
void AppendUint32Hex(AnsiString& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) AppendHex(out, static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint32_t> Uint32s(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    out.push_back(ReadLE32(bytes.data() + i));
  return out;
}

void PutUint32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A reader over a byte block that refuses to step past its end.
struct TReader {
  // Held by reference, so the block must outlive the reader.
  const std::vector<uint8_t>& Data;
  size_t Pos = 0;
  bool Byte(uint8_t& v) {
    if (Pos >= Data.size()) return false;
    v = Data[Pos++];
    return true;
  }
  bool Uint32(uint32_t& v) {
    if (Data.size() - Pos < 4 || Pos > Data.size()) return false;
    v = ReadLE32(Data.data() + Pos);
    Pos += 4;
    return true;
  }
  bool Bytes(size_t n, std::string& out) {
    // Compares n with the bytes left instead of adding it to Pos, so a huge stored length cannot
    // wrap around.
    if (Pos > Data.size() || Data.size() - Pos < n) return false;
    out.assign(reinterpret_cast<const char*>(Data.data() + Pos), n);
    Pos += n;
    return true;
  }
};

// Characters 15 to 31 mark a shortened name, so a plain name starting with one would be read back
// as a reference to its predecessor. Names with such a character anywhere are refused.
bool HasCodingBytes(const AnsiString& name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c >= 15 && c <= 31; });
}

// Front coding: when a name shares k = 2 to 18 leading characters with the previous one, the
// shared part becomes the single character k + 13.
AnsiString FrontCode(const AnsiString& name, const AnsiString& previous) {
  size_t k = 0;
  while (k < name.size() && k < previous.size() && k < 18 && name[k] == previous[k]) ++k;
  // Replacing a single shared character would save nothing, and 1 + 13 = 14 lies outside the
  // marker range. The upper bound of 18 gives 31, the last marker. After "report1", "report2"
  // shares six characters and becomes character 19 followed by "2".
  if (k < 2) return name;
  return static_cast<char>(k + 13) + name.substr(k);
}

bool FrontDecode(const std::string& coded, const AnsiString& previous, AnsiString& name) {
  if (!coded.empty() && coded[0] >= 15 && coded[0] <= 31) {
    const size_t k = static_cast<size_t>(coded[0] - 13);
    // A marker asking for more characters than the previous name has means damaged data.
    if (k > previous.size()) return false;
    name = previous.substr(0, k) + coded.substr(1);
  } else {
    name = coded;
  }
  return true;
}

// Writes a front-coded name with its length byte; false (nothing written) for a name that
// cannot be stored safely.
bool PutName(std::vector<uint8_t>& out, const AnsiString& name, AnsiString& previous) {
  if (name.empty() || HasCodingBytes(name)) return false;
  const AnsiString coded = FrontCode(name, previous);
  // The length has to fit its single byte. It is the shortened form that counts, so a name a
  // little over 255 characters may still fit after a similar one.
  if (coded.size() > 255) return false;
  out.push_back(static_cast<uint8_t>(coded.size()));
  out.insert(out.end(), coded.begin(), coded.end());
  // Moves on only when a name was written: the reader sees just those names and must rebuild each
  // from the same predecessor.
  previous = name;
  return true;
}

bool GetName(TReader& r, AnsiString& previous, AnsiString& name) {
  uint8_t length;
  std::string coded;
  if (!r.Byte(length) || !r.Bytes(length, coded) || !FrontDecode(coded, previous, name)) return false;
  previous = name;
  return true;
}

}  // namespace

// Yields at least 51 bytes, since the text is padded with zeros to 102 digits or more: "0102"
// gives 1, 2 and 49 zeros. From the first unreadable pair on, the bytes stay zero.
std::vector<uint8_t> DecodeOptMsgs(const AnsiString& text) {
  AnsiString padded = text;
  while (padded.size() <= 101) padded += "00";
  std::vector<uint8_t> out(padded.size() / 2, 0);
  const std::vector<uint8_t> decoded = HexBytes(padded);
  std::copy(decoded.begin(), decoded.end(), out.begin());
  return out;
}

AnsiString EncodeOptMsgs(const std::vector<uint8_t>& answers) {
  AnsiString out;
  for (const uint8_t b : answers) AppendHex(out, b);
  return out;
}

const std::vector<int32_t> kBuiltinFontSizes = {16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 72, 96, 144};

std::vector<int32_t> DecodeFontSizes(const AnsiString& text) {
  std::vector<int32_t> sizes;
  for (const uint32_t v : Uint32s(HexBytes(text))) {
    const auto size = static_cast<int32_t>(v);
    // The conversion to signed makes values with the top bit set negative, so the lower bound
    // drops them too.
    if (size >= 2 && size <= kMaxStoredFontSize) sizes.push_back(size);
  }
  // Sorting has to come first, because unique removes only neighboring duplicates.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes.empty() ? kBuiltinFontSizes : sizes;
}

AnsiString EncodeFontSizes(const std::vector<int32_t>& sizes) {
  // The built-in list is stored as an empty text, which DecodeFontSizes turns back into the same
  // list.
  if (sizes == kBuiltinFontSizes) return {};
  AnsiString out;
  for (const int32_t size : sizes) AppendUint32Hex(out, static_cast<uint32_t>(size));
  return out;
}

const std::array<uint32_t, 40> kBuiltinPalette = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333, 0x000080, 0x0066FF,
    0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080, 0x0000FF, 0x0099FF, 0x00CC99, 0x669933,
    0xCCCC33, 0xFF6633, 0x800080, 0x999999, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00,
    0x663399, 0xC0C0C0, 0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

// Entry 0 is always the automatic color, which is not stored. A one-character text means no
// further colors; an empty or malformed one brings the built-in palette.
std::vector<uint32_t> DecodeColorPalette(const AnsiString& text) {
  std::vector<uint32_t> palette{kAutoColor};
  if (text.size() == 1) return palette;
  const std::vector<uint8_t> bytes = HexBytes(text);
  // The whole text must be readable and hold eight digits per color, so a damaged palette is
  // replaced entirely, never used in part.
  if (!text.empty() && text.size() % 8 == 0 && bytes.size() * 2 == text.size()) {
    for (const uint32_t c : Uint32s(bytes)) palette.push_back(c);
  } else {
    palette.insert(palette.end(), kBuiltinPalette.begin(), kBuiltinPalette.end());
  }
  return palette;
}

AnsiString EncodeColorPalette(const std::vector<uint32_t>& palette) {
  // An empty result would read back as the built-in palette, so a palette with only the automatic
  // color needs this one-character mark.
  if (palette.size() <= 1) return "?";
  AnsiString out;
  for (size_t i = 1; i < palette.size(); ++i) AppendUint32Hex(out, palette[i]);
  return out;
}

std::array<uint32_t, 16> DecodeCustomColors(const AnsiString& text) {
  std::array<uint32_t, 16> colors;
  colors.fill(0xFFFFFFFFu);
  const std::vector<uint8_t> bytes = HexBytes(text);
  // Sixteen colors of eight digits make 128 characters; with any other length or an invalid digit,
  // all entries keep the fill value.
  if (text.size() == 128 && bytes.size() == 64) {
    const std::vector<uint32_t> values = Uint32s(bytes);
    std::copy(values.begin(), values.end(), colors.begin());
  }
  return colors;
}

AnsiString EncodeCustomColors(const std::array<uint32_t, 16>& colors) {
  AnsiString out;
  for (const uint32_t c : colors) AppendUint32Hex(out, c);
  return out;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data) {
  // The bound is the worst case for this input size; compress2 then replaces size with the length
  // actually used, to which the buffer is cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  out.resize(size);
  return out;
}

// Inflates in pieces because the block does not tell its unpacked size. It succeeds only if the
// stream reaches its end within maxOutput; on failure out is left empty.
bool ZlibDecompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, size_t maxOutput) {
  out.clear();
  if (data.empty()) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  uint8_t buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    // Checked after each piece, so the output exceeds the limit by no more than one buffer before
    // the loop stops.
    if (out.size() > maxOutput) {
      status = Z_MEM_ERROR;
      break;
    }
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // truncated stream
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) out.clear();
  return status == Z_STREAM_END;
}

std::vector<uint8_t> EncodeWritingData(const std::vector<TWritingRecord>& records) {
  // The block starts with the size of the fixed data after each name, as two bytes: three 32-bit
  // numbers make 12.
  std::vector<uint8_t> raw = {12, 0};
  AnsiString previous;
  size_t written = 0;
  for (const TWritingRecord& r : records) {
    if (!PutName(raw, r.FileName, previous)) continue;
    PutUint32(raw, r.Seconds);
    PutUint32(raw, r.Counter);
    PutUint32(raw, r.Day);
    ++written;
  }
  // The size header means raw is never empty, so the count decides whether there is anything to
  // store.
  return written ? ZlibCompress(raw) : std::vector<uint8_t>();
}

std::vector<TWritingRecord> DecodeWritingData(const std::vector<uint8_t>& block) {
  std::vector<TWritingRecord> records;
  std::vector<uint8_t> raw;
  if (!ZlibDecompress(block, raw) || raw.size() < 2) return records;
  // Records may be longer than the 12 bytes known here: with a size of 16, the last four of each
  // are read into rest and ignored.
  const size_t recordSize = raw[0] | (raw[1] << 8);
  if (recordSize < 12) return records;
  TReader r{raw, 2};
  AnsiString previous;
  while (r.Pos < raw.size()) {
    TWritingRecord rec;
    std::string rest;
    if (!GetName(r, previous, rec.FileName) || !r.Uint32(rec.Seconds) || !r.Uint32(rec.Counter) || !r.Uint32(rec.Day) ||
        !r.Bytes(recordSize - 12, rest))
      break;
    records.push_back(std::move(rec));
  }
  return records;
}

std::vector<uint8_t> EncodeEbookMeta(const std::vector<TEbookMetaRecord>& records) {
  std::vector<uint8_t> raw;
  AnsiString previous;
  for (const TEbookMetaRecord& r : records) {
    if (!PutName(raw, r.FileName, previous)) continue;
    // The length goes in front because the metadata may contain any byte, so no end mark would do.
    PutUint32(raw, static_cast<uint32_t>(r.Meta.size()));
    raw.insert(raw.end(), r.Meta.begin(), r.Meta.end());
  }
  return raw.empty() ? raw : ZlibCompress(raw);
}

std::vector<TEbookMetaRecord> DecodeEbookMeta(const std::vector<uint8_t>& block) {
  std::vector<TEbookMetaRecord> records;
  std::vector<uint8_t> raw;
  if (!ZlibDecompress(block, raw)) return records;
  TReader r{raw, 0};
  AnsiString previous;
  while (r.Pos < raw.size()) {
    TEbookMetaRecord rec;
    uint32_t length;
    if (!GetName(r, previous, rec.FileName) || !r.Uint32(length) || !r.Bytes(length, rec.Meta)) break;
    records.push_back(std::move(rec));
  }
  return records;
}

std::vector<uint8_t> EncodeLangCustomData(const std::vector<TLangCustomData>& languages) {
  std::vector<uint8_t> raw;
  for (const TLangCustomData& l : languages) {
    // A language is left out when lists 0, 1 and 3 are empty and list 2 equals its default. The
    // default itself is not stored.
    if (l.Lists[0].empty() && l.Lists[1].empty() && l.Lists[3].empty() && l.Lists[2] == l.DefaultList2) continue;
    PutUint32(raw, l.Lang);
    for (const AnsiString& list : l.Lists) {
      PutUint32(raw, static_cast<uint32_t>(list.size()));
      raw.insert(raw.end(), list.begin(), list.end());
    }
  }
  return raw.empty() ? raw : ZlibCompress(raw);
}

std::vector<TLangCustomData> DecodeLangCustomData(const std::vector<uint8_t>& block) {
  std::vector<TLangCustomData> languages;
  std::vector<uint8_t> raw;
  if (!ZlibDecompress(block, raw)) return languages;
  TReader r{raw, 0};
  while (r.Pos < raw.size()) {
    TLangCustomData l;
    bool ok = r.Uint32(l.Lang);
    for (AnsiString& list : l.Lists) {
      uint32_t length = 0;
      // After the first failed read, ok stays false and skips the remaining reads, so the
      // incomplete language is dropped below.
      ok = ok && r.Uint32(length) && r.Bytes(length, list);
    }
    if (!ok) break;
    languages.push_back(std::move(l));
  }
  return languages;
}
