#pragma once
// TLangHyphData: the hyphenation data of one language: the patterns and exception words of its
// block in the hyphenation module, and the user's own hyphenated words from the settings.
//
// A block inflates to: int32 P, P bytes of patterns (a line each), int32 E, E bytes of
// front-coded exception words (a line whose first byte is below "Z" starts with "0" + n and takes
// the first n characters of the line before), 4 reserved bytes, then a little-endian break mask
// per word (1 byte for words of 1-8 characters, 2 for 9-16, 3 for 17-24, else 4; bit k: a break
// after k characters). Everything read is checked against what the block holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"
#include "language/WordHyphenation.h"

class TSettingsStorage;

class TLangHyphData {
public:
  struct TExceptionWord {
    AnsiString Word;  // lower case
    uint32_t Mask = 0;
  };
  struct TUserWord {
    AnsiString Word;   // without hyphens
    int32_t Index = 0;  // place in the stored order
  };

  explicit TLangHyphData(int32_t language) : LangId(language & 0x3FF) {}

  // Decodes an inflated block; false (and nothing kept) when it is damaged.
  bool LoadBlock(const uint8_t* data, size_t size);
  // The stored value of the language's words ("||" between lines): keys without hyphens,
  // sorted, with their hyphenated lines in the same order.
  void LoadUserWords(const AnsiString& stored);
  AnsiString UserWordsText() const;
  // Under "Hyphenation\<language number>" of the settings root, as a long value.
  void ReadUserWords(TSettingsStorage& storage);
  void SaveUserWords(TSettingsStorage& storage) const;

  // Finds a user word (ignoring case); index into UserWords/UserPatterns.
  bool FindUserWord(const AnsiString& lowerWord, size_t& index) const;
  const TExceptionWord* FindException(const AnsiString& lowerWord) const;
  // The break points the module's data gives a lower-case word: its exception mask, else the
  // patterns. Kept per word, since the lines of a document meet the same words again and again;
  // loading a block forgets them, and so does reaching kModuleBreaksKept words.
  void ModuleBreaks(const AnsiString& lowerWord, std::vector<int32_t>& positions) const;
  size_t ModuleBreaksKept() const { return FModuleBreaks.size(); }
  static constexpr size_t kModuleBreaksKept = 8192;

  int32_t LangId;
  THyphPatterns Patterns;
  std::vector<TExceptionWord> ExceptionWords;  // sorted by word
  std::vector<TUserWord> UserWords;             // sorted, case ignored
  std::vector<AnsiString> UserPatterns;         // item i belongs to UserWords item i
  bool HasModuleData = false;
  bool UserWordsModified = false;

private:
  // Asked from the thread that lays out only, like the rest of the language's data.
  mutable std::unordered_map<AnsiString, std::vector<int32_t>> FModuleBreaks;
};

// The letters after which the word may be broken, ascending: the user's line for the word, else
// the module's exception mask, else the patterns; nothing for a language without module data
// whose user has not hyphenated the word.
void HyphenateWordPositions(const TLangHyphData& data, const AnsiString& word, std::vector<int32_t>& positions);

// The mask size of an exception word of that many characters.
inline size_t HyphMaskSize(size_t length) { return length <= 8 ? 1 : length <= 16 ? 2 : length <= 24 ? 3 : 4; }
