#pragma once
// The word index of a paragraph: every word and phrase occurrence with its counted key, for the
// overused-words tool. Built on demand and kept until the paragraph's text changes (the model
// clears pfSpellingValid then).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "core/Types.h"
#include "document/Services.h"
#include "language/WordList.h"

class TDoc;
class TPar;

struct TWordRecord {
  int32_t Par = 0;
  int32_t Start = 0;
  int32_t End = 0;  // exclusive
  uint8_t Numeral = 0;
  uint8_t Phrase = 0;
  uint8_t Unwanted = 0;
  uint8_t Reserved = 0;
};
static_assert(sizeof(TWordRecord) == 16);

// The keys of a paragraph's entries, one after the other in one buffer: a paragraph's many
// phrases cost no allocation each. Read as a list of strings.
class TWordIndexKeys {
public:
  // One key, read and replaced as a string.
  class TKey {
  public:
    TKey(TWordIndexKeys& keys, size_t index) : FKeys(keys), FIndex(index) {}
    std::string_view View() const { return static_cast<const TWordIndexKeys&>(FKeys)[FIndex]; }
    operator AnsiString() const { return AnsiString(View()); }
    TKey& operator=(std::string_view text) {
      FKeys.Replace(FIndex, text);
      return *this;
    }
    const char* begin() const { return View().data(); }
    const char* end() const { return View().data() + View().size(); }
    size_t size() const { return View().size(); }
    friend bool operator==(const TKey& key, std::string_view text) { return key.View() == text; }
    friend AnsiString operator+(const TKey& key, std::string_view text) { return AnsiString(key.View()).append(text); }
    friend std::ostream& operator<<(std::ostream& out, const TKey& key) { return out << key.View(); }

  private:
    TWordIndexKeys& FKeys;
    size_t FIndex;
  };

  size_t size() const { return FStarts.size() - 1; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t k) const {
    return std::string_view(*FBuffer).substr(FStarts[k], FStarts[k + 1] - FStarts[k]);
  }
  TKey operator[](size_t k) { return TKey(*this, k); }
  void push_back(std::string_view text) {
    Owned().append(text);
    FStarts.push_back(static_cast<uint32_t>(FBuffer->size()));
  }
  void clear() {
    if (FBuffer.use_count() > 1) FBuffer = std::make_shared<std::string>();
    FBuffer->clear();
    FStarts.assign(1, 0);
  }
  void reserve(size_t keys, size_t bytes) {
    Owned().reserve(bytes);
    FStarts.reserve(keys + 1);
  }
  void Replace(size_t k, std::string_view text);
  // All the keys' bytes, and where each key starts (one more at the end). A reader may share the
  // bytes: the keys change a copy of them then.
  const std::string& Buffer() const { return *FBuffer; }
  std::shared_ptr<const std::string> SharedBuffer() const { return FBuffer; }
  const std::vector<uint32_t>& Starts() const { return FStarts; }

private:
  std::string& Owned() {
    if (FBuffer.use_count() > 1) FBuffer = std::make_shared<std::string>(*FBuffer);
    return *FBuffer;
  }

  std::shared_ptr<std::string> FBuffer = std::make_shared<std::string>();
  std::vector<uint32_t> FStarts{0};
};

class TWordIndex final : public TLangMarks {
public:
  TWordIndexKeys Entries;             // in sentence order, then by start
  std::vector<int32_t> Sentences;     // the sentence of each entry
  TMemory Records;                    // one TWordRecord per entry

  int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
  TWordRecord Record(int32_t index) const;
  // The entries in byte order, value: the entry's position; sorted when first asked for after
  // the index was built (the count itself never needs it).
  const TWordList& EntriesSorted();
  void SortedStale() { FSortedValid = false; }

private:
  TWordList FSorted{TWordCompare::Bytes, 0};
  bool FSortedValid = false;
};

// Makes the paragraph's index valid and gives every record the paragraph's current index.
TWordIndex& BuildWordIndex(TDoc& doc, TPar& par, int32_t parIndex);
// The key counted for a word: its preferred form from the language's spellchecker, the word
// itself when no spellchecker serves the language; empty for an empty word.
AnsiString GetPreferredFormForLang(TDoc& doc, const AnsiString& word, int32_t language);
