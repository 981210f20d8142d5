/*
 * Builds a hyphenation module in memory. EncodeHyphBlock packs one language's patterns, exception
 * words and break masks; WriteHyphModule compresses the blocks one after another, notes where each
 * landed and appends that directory with its size. The layout has to stay in step with what
 * THyphManager::Open and TLangHyphData::LoadBlock read.
 */
#include "language/HyphModuleWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

void PutHyphInt32(std::vector<uint8_t>& out, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

// Has to agree with HyphMaskSize, by which the reader steps through the masks: 8 characters take
// one byte, 9 take two.
size_t MaskBytes(size_t length) { return length <= 8 ? 1 : length <= 16 ? 2 : length <= 24 ? 3 : 4; }

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  // compressBound gives the worst case; compress2 then sets size to the bytes really used.
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
    throw std::runtime_error("a hyphenation block could not be compressed");
  out.resize(size);
  return out;
}

}  // namespace

// Words must not be empty, as each line needs a character of its own.
std::vector<uint8_t> EncodeHyphBlock(const std::string& patterns, std::vector<THyphModuleWord> words) {
  std::sort(words.begin(), words.end(), [](const THyphModuleWord& a, const THyphModuleWord& b) { return a.Word < b.Word; });
  std::string exceptions;
  std::string previous;
  for (const THyphModuleWord& word : words) {
    size_t shared = 0;
    // After "abend", "abends" shares 5 characters and becomes "5s". The limit 41 gives 'Y', the
    // last character the reader takes as a count.
    while (shared < previous.size() && shared < word.Word.size() && shared < 41 && previous[shared] == word.Word[shared])
      ++shared;
    if (shared == word.Word.size()) --shared;  // a line keeps at least one character of its own
    // A word starting below 'Z' gets a count even when it shares nothing; its first character
    // would otherwise be read as one.
    if (shared > 0 || static_cast<unsigned char>(word.Word[0]) < 'Z')
      exceptions += static_cast<char>('0' + shared) + word.Word.substr(shared);
    else
      exceptions += word.Word;
    exceptions += '\n';
    previous = word.Word;
  }
  std::vector<uint8_t> block;
  block.reserve(12 + patterns.size() + exceptions.size() + 4 * words.size());
  PutHyphInt32(block, static_cast<uint32_t>(patterns.size()));
  block.insert(block.end(), patterns.begin(), patterns.end());
  PutHyphInt32(block, static_cast<uint32_t>(exceptions.size()));
  block.insert(block.end(), exceptions.begin(), exceptions.end());
  PutHyphInt32(block, 0);  // reserved
  // Masks follow the sorted order of the lines, low byte first, since the reader pairs them by
  // position alone.
  for (const THyphModuleWord& word : words) {
    for (size_t k = 0; k < MaskBytes(word.Word.size()); ++k) block.push_back(static_cast<uint8_t>(word.Mask >> (8 * k)));
  }
  return block;
}

std::vector<uint8_t> WriteHyphModule(const std::vector<THyphModuleLanguage>& languages) {
  std::vector<uint8_t> file;
  PutHyphInt32(file, 0xAA07C3D2u);
  std::vector<uint8_t> directory;
  for (const THyphModuleLanguage& language : languages) {
    PutHyphInt32(directory, static_cast<uint32_t>(language.Language));
    if (language.Block.empty()) {
      PutHyphInt32(directory, 0);
      PutHyphInt32(directory, 0);
      continue;
    }
    const std::vector<uint8_t> compressed = Deflate(language.Block);
    // Taken before the block is appended, so it is the block's offset; the first is 4, just after
    // the signature.
    PutHyphInt32(directory, static_cast<uint32_t>(file.size()));
    PutHyphInt32(directory, static_cast<uint32_t>(compressed.size()));
    file.insert(file.end(), compressed.begin(), compressed.end());
  }
  file.insert(file.end(), directory.begin(), directory.end());
  PutHyphInt32(file, static_cast<uint32_t>(directory.size()));
  return file;
}
