#include "language/SpellMarks.h"

#include <cstring>

#include "document/Par.h"
#include "language/SpellcheckManager.h"

TSpellMarkRecord TSpellMarks::At(int32_t index) const {
  TSpellMarkRecord record;
  const uint8_t* p = Records.Data() + 12 * index;
  std::memcpy(&record.Start, p, 4);
  std::memcpy(&record.End, p + 4, 4);
  std::memcpy(&record.Colour, p + 8, 4);
  return record;
}

TSpellMarks& ParSpellMarks(TPar& par) {
  if (!par.SpellMarks) par.SpellMarks = std::make_unique<TSpellMarks>();
  return static_cast<TSpellMarks&>(*par.SpellMarks);
}

const TSpellMarks* FindParSpellMarks(const TPar& par) { return static_cast<const TSpellMarks*>(par.SpellMarks.get()); }

void ResetSpellMarks(TPar& par) {
  const uint32_t generation = SpellcheckManager().Generation;
  if (par.SpellGeneration == generation) return;
  par.SpellGeneration = generation;
  par.SpellCheckedFrom = 0;
  par.SpellCheckedTo = 0;
  if (!par.SpellMarks) return;
  TSpellMarks& marks = ParSpellMarks(par);
  marks.Records.Clear();
  marks.Count = 0;
  marks.HasMisspellingMark = false;
  marks.HasUncheckedLanguageMark = false;
  const size_t spellcheckers = SpellcheckManager().Spellcheckers.size();
  if (!marks.LangMarkCounts.empty()) marks.LangMarkCounts.assign(spellcheckers, 0);
  if (!marks.LangCheckedTo.empty()) marks.LangCheckedTo.assign(spellcheckers, 0);
}

void ExtendSpellChecked(TPar& par, int32_t from, int32_t to) {
  ResetSpellMarks(par);
  int32_t& checkedFrom = par.SpellCheckedFrom;
  int32_t& checkedTo = par.SpellCheckedTo;
  const bool touches = (to >= checkedFrom && to <= checkedTo) || (from >= checkedFrom && from <= checkedTo) ||
                       (from <= checkedFrom && to >= checkedTo);
  if (checkedFrom == 0 && checkedTo == 0) {
    checkedFrom = from;
    checkedTo = to;
  } else if (touches) {
    checkedFrom = std::min(checkedFrom, from);
    checkedTo = std::max(checkedTo, to);
  }
}

void AddSpellMark(TPar& par, int32_t start, int32_t end, int32_t colour) {
  ResetSpellMarks(par);
  TSpellMarks& marks = ParSpellMarks(par);
  for (int32_t i = 0; i < marks.Count; ++i) {
    const TSpellMarkRecord record = marks.At(i);
    if (record.Start == start && record.End == end) return;  // the first colour stays
  }
  const int32_t values[3] = {start, end, colour};
  marks.Records.Append(values, 12);
  ++marks.Count;
  if (colour == kUncheckedLanguageColour) marks.HasUncheckedLanguageMark = true;
  else marks.HasMisspellingMark = true;
}

void MarkUncheckedLanguage(TPar& par) {
  ResetSpellMarks(par);
  ParSpellMarks(par).HasUncheckedLanguageMark = true;
}
