#pragma once
// The spelling cache of a paragraph: the generation it was filled in, the one checked
// character range and the marks (12-byte records of start, end and colour) that the line
// painter draws. A cache whose generation is not the manager's is empty.
#include <cstdint>
#include <vector>

#include "core/Memory.h"
#include "document/Services.h"

class TPar;

inline constexpr int32_t kMisspeltColour = 0x0000FF;         // drawn as a red wavy line
inline constexpr int32_t kUncheckedLanguageColour = 0x800000;  // never drawn

struct TSpellMarkRecord {
  int32_t Start = 0;
  int32_t End = 0;  // exclusive
  int32_t Colour = 0;
};

class TSpellMarks final : public TLangMarks {
public:
  TMemory Records;  // 12 bytes each
  int32_t Count = 0;
  bool HasMisspellingMark = false;
  bool HasUncheckedLanguageMark = false;
  std::vector<int32_t> LangMarkCounts;
  std::vector<int32_t> LangCheckedTo;

  TSpellMarkRecord At(int32_t index) const;
};

// The paragraph's marks, made on first use.
TSpellMarks& ParSpellMarks(TPar& par);
const TSpellMarks* FindParSpellMarks(const TPar& par);

// Empties a stale cache and adopts the manager's generation.
void ResetSpellMarks(TPar& par);
void ExtendSpellChecked(TPar& par, int32_t from, int32_t to);
void AddSpellMark(TPar& par, int32_t start, int32_t end, int32_t colour);
// Resets the cache and marks the paragraph as holding text without a language.
void MarkUncheckedLanguage(TPar& par);
