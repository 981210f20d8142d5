#pragma once
// TSpellcheckLexicon: one word list of a spellchecker. A compressed lexicon (".zlx") is decoded
// into one block of zero-terminated words with an offset table and first-letter ranges; a text
// lexicon (user dictionaries, the spellchecker's in-memory lists) is a sorted word list.
// Lexicons are shared between spellcheckers by file path and counted.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"
#include "language/WordList.h"

enum TLexiconKind : uint8_t {
  lkCompressed = 0,  // also the empty placeholder that stands for a hunspell ".dic"
  lkText = 1,
};

inline constexpr int32_t kNoWordIndex = static_cast<int32_t>(0x80000000u);

// Limits a compressed lexicon's header must keep before anything is allocated for it.
inline constexpr uint32_t kMaxLexiconStreamSize = 64u << 20;
inline constexpr uint32_t kMaxLexiconWordArea = 128u << 20;

class TSpellcheckLexicon {
public:
  TSpellcheckLexicon(TLexiconKind kind, uint32_t language);
  virtual ~TSpellcheckLexicon();
  TSpellcheckLexicon(const TSpellcheckLexicon&) = delete;
  TSpellcheckLexicon& operator=(const TSpellcheckLexicon&) = delete;

  // Decodes a whole ".zlx" file. False, with the lexicon left empty, when the signature, a
  // header size, the inflated length, a shared-prefix count, the word area or the word count
  // does not hold.
  bool LoadCompressed(const uint8_t* bytes, size_t size);

  // Compressed entries.
  const char* Word(int32_t index) const { return WordArea.data() + WordPointers[index]; }
  // The bytes from the word to the next one, less its terminator.
  int32_t StoredLength(int32_t index) const {
    return static_cast<int32_t>(WordPointers[index + 1] - WordPointers[index]) - 1;
  }
  bool HasCorrections(int32_t index) const;
  // The corrections after the word's terminator (an entry "word<tab>" has one empty correction).
  std::vector<AnsiString> Corrections(int32_t index) const;
  // The one entry the halving of the word's first-letter range meets that equals it ignoring
  // case, or -1.
  int32_t FindEntry(std::string_view word) const;
  // The first entry spelt byte for byte as the word, or -1: one hash probe, no collation.
  int32_t FindExact(std::string_view word) const;
  // A word's sort key under one locale's collation, made by the first FindEqual that needs it
  // and used again by the next lexicons of that locale.
  struct TWordKey {
    uint32_t Locale = 0;
    bool Made = false;
    bool Usable = false;
    std::string Bytes;
  };
  // An entry among the word's first-letter range (as FindEntry) that equals it ignoring case
  // under the lexicon's collation, or -1: a probe by the word's sort key, the halving of
  // FindEntry where no key can be made.
  int32_t FindEqual(std::string_view word, TWordKey* key = nullptr) const;

  // Text lexicons.
  void AddWord(std::string_view word);
  // Reads the file's lines in the language's code page, drops empty and comment lines (which
  // marks the lexicon modified) and sorts them. False when the file cannot be read.
  bool LoadText(const std::string& fileName);
  // The entries, sorted, one per line.
  AnsiString Text() const;
  // Largest number of blanks in any entry.
  int32_t MaxEntryBlanks() const;
  // Some entry is a phrase (holds a blank).
  bool HoldsPhrases() const;

  std::string FileName;
  uint8_t Kind;
  int32_t WordCount = 0;
  std::vector<uint32_t> WordPointers;  // WordCount + 1 offsets into WordArea
  std::vector<char> WordArea;
  int32_t WordAreaSize = 0;
  std::array<int32_t, 256> FirstIndex;
  std::array<int32_t, 256> LastIndex;
  uint32_t Locale;
  std::vector<char> Alphabet;  // every byte 32..255 of the word area, sorted under Locale
  TWordList Words;
  std::vector<AnsiString> Replacements;  // the replacement of each ChangeAllList word (Value)
  bool Modified = false;
  int32_t RefCount = 0;

private:
  void Reset();
  bool DecodeStream(const uint8_t* stream, uint32_t size, uint8_t tabFlag);

  // FindEntry's answers: a loaded word area never changes, and a text asks about the same words
  // again and again. Looked up by the asked view itself, without a copy.
  struct TWordHash {
    using is_transparent = void;
    size_t operator()(std::string_view word) const noexcept { return std::hash<std::string_view>{}(word); }
  };
  mutable std::unordered_map<std::string, int32_t, TWordHash, std::equal_to<>> FFoundEntries;
  mutable uint32_t FFoundLcid = 0;
  bool FPhrases = false;  // a compressed lexicon's word area holds a blank
  // FindExact's table: open addressing over a power-of-two number of slots, each an entry's
  // index plus one (0 is a free slot), built once when the lexicon is decoded.
  void BuildExactIndex();
  std::vector<int32_t> FExactSlots;
  // FindEqual's table for one collation (FKeyLcid), made when the lexicon is decoded and again
  // when the collation changes: the hash of each entry's sort key, and the entry's index plus one
  // (0 is a free slot). Empty when the collation gives no keys.
  struct TKeySlot {
    uint32_t Hash = 0;
    int32_t Entry = 0;
  };
  void BuildKeyIndex(uint32_t lcid) const;
  mutable std::vector<TKeySlot> FKeySlots;
  mutable uint32_t FKeyLcid = 0;
  mutable bool FKeysBuilt = false;
};
