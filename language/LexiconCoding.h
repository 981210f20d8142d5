#pragma once
// The byte layout of the spellchecker's files: the compressed lexicon (".zlx") and the
// Zidad Uvud cache (".cache"). Header-only so that the lexicon generator, which runs on the
// build machine without the program's libraries, writes exactly what the reader expects.
#include <algorithm>
#include <cstdint>
#include <string>

// ".zlx": a 24-byte little-endian header, then one zlib stream to the end of the file.
inline constexpr uint32_t kLexiconSignature = 0xBFE54C02u;
inline constexpr int kLexiconHeaderSize = 24;
// ".cache": a 20-byte header, then one zlib stream.
inline constexpr uint32_t kZidadUvudCacheSignature = 0xBFE54B04u;
inline constexpr int kZidadUvudCacheHeaderSize = 20;

// Front coding of the decompressed lexicon stream.
inline constexpr uint8_t kWordEnd = 0x7F;        // ends every word
inline constexpr uint8_t kMaxSharedCount = 0x3F;  // a leading byte up to this is a shared count

struct TLexiconHeader {
  uint32_t Signature = kLexiconSignature;
  uint32_t WordCount = 0;
  uint32_t StreamSize = 0;    // bytes of the decompressed stream
  uint32_t WordAreaSize = 0;  // every word with its terminating zero byte
  uint32_t Language = 0;      // the locale that orders the words
  uint8_t TabFlag = 0;        // entries may carry corrections after a tab
};

inline void AppendLittleEndian(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline uint32_t ReadLittleEndian(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline std::string EncodeLexiconHeader(const TLexiconHeader& header) {
  std::string out;
  AppendLittleEndian(out, header.Signature);
  AppendLittleEndian(out, header.WordCount);
  AppendLittleEndian(out, header.StreamSize);
  AppendLittleEndian(out, header.WordAreaSize);
  AppendLittleEndian(out, header.Language);
  out.push_back(static_cast<char>(header.TabFlag));
  out.append(3, '\0');
  return out;
}

// Appends one word front-coded against the previous one (empty for the first word). Words
// hold no 0x00 and no 0x7F byte. The encoder never uses the case-inversion byte, which the
// reader also accepts: it only saves a byte where neighbours differ in the case of their
// first letter.
inline void AppendFrontCodedWord(std::string& stream, const std::string& previous, const std::string& word) {
  if (previous.empty() && stream.empty()) {
    stream += word;
    stream.push_back(static_cast<char>(kWordEnd));
    return;
  }
  size_t shared = 0;
  // At least one byte must remain after the shared ones.
  const size_t limit = std::min<size_t>({previous.size(), word.size() - 1, kMaxSharedCount});
  while (shared < limit && previous[shared] == word[shared]) ++shared;
  const uint8_t first = static_cast<uint8_t>(word[shared]);
  // Without a count byte the remaining bytes must begin above the count range.
  if (shared > 0 || first <= kMaxSharedCount) stream.push_back(static_cast<char>(shared));
  stream.append(word, shared, std::string::npos);
  stream.push_back(static_cast<char>(kWordEnd));
}
