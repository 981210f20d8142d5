#pragma once
// The forms a spellchecker counts words under: one entry per word as the language's collation
// compares words (case ignored), found again by the exact bytes of every word already looked up,
// so that a text's many repeated words cost one hash lookup each and a new word a logarithmic
// insertion.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "core/Types.h"

class TPreferredForms {
public:
  struct TForm {
    AnsiString Text;
    int32_t Value = 0;  // 0: the lexicons' form; 1: a form as typed
  };

  explicit TPreferredForms(uint32_t language = 0) : FByCollation(TLess{language}) {}
  TPreferredForms(TPreferredForms&&) = default;
  TPreferredForms& operator=(TPreferredForms&&) = default;
  TPreferredForms(const TPreferredForms&) = delete;  // the byte index points into the map
  TPreferredForms& operator=(const TPreferredForms&) = delete;

  // The entry of a word equal to this one; nullptr when there is none.
  TForm* Find(const AnsiString& word);
  // Adds an entry unless one equal to the text is there.
  void Add(const AnsiString& text, int32_t value);
  void Clear();
  size_t Count() const { return FByCollation.size(); }

private:
  struct TLess {
    uint32_t Language = 0;
    bool operator()(const AnsiString& a, const AnsiString& b) const;
  };
  std::map<AnsiString, TForm, TLess> FByCollation;
  std::unordered_map<AnsiString, TForm*> FByBytes;  // nodes of the map never move
};
