#pragma once
// Writes hyphenation modules in the layout THyphManager reads: the module builder of tools/ and
// the tests that make modules of their own use it.
#include <cstdint>
#include <string>
#include <vector>

struct THyphModuleWord {
  std::string Word;   // lower case, in the language's code page
  uint32_t Mask = 0;  // bit k: a break after k characters
};

// The inflated block: the patterns text, the front-coded exception words (sorted here), the
// reserved bytes and the masks.
std::vector<uint8_t> EncodeHyphBlock(const std::string& patterns, std::vector<THyphModuleWord> words);

struct THyphModuleLanguage {
  int32_t Language = 0;        // primary language number
  std::vector<uint8_t> Block;  // inflated; empty: a directory entry without data
};
// The whole module file.
std::vector<uint8_t> WriteHyphModule(const std::vector<THyphModuleLanguage>& languages);
