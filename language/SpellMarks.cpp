/*
 * Keeps a paragraph's spelling results in its language state and drops them once the manager's
 * generation has changed. The functions that extend the checked range or add marks call
 * ResetSpellMarks first, so new results never mix with stale ones. ParSpellMarks and
 * FindParSpellMarks do not reset, so what they return can be stale.
 */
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
  TParLanguageState& state = par.LanguageState();
  if (!state.SpellMarks) state.SpellMarks = std::make_unique<TSpellMarks>();
  // The cast is unchecked, so SpellMarks must not hold any other kind of TLangMarks.
  return static_cast<TSpellMarks&>(*state.SpellMarks);
}

const TSpellMarks* FindParSpellMarks(const TPar& par) {
  const TParLanguageState* state = par.FindLanguageState();
  return state ? static_cast<const TSpellMarks*>(state->SpellMarks.get()) : nullptr;
}

void ResetSpellMarks(TPar& par) {
  const uint32_t generation = SpellcheckManager().Generation;
  if (par.LanguageStateOrBlank().SpellGeneration == generation) return;
  TParLanguageState& state = par.LanguageState();
  state.SpellGeneration = generation;
  state.SpellCheckedFrom = 0;
  state.SpellCheckedTo = 0;
  // Without a marks object there is nothing to empty, and none is made here.
  if (!state.SpellMarks) return;
  TSpellMarks& marks = ParSpellMarks(par);
  marks.Records.Clear();
  marks.Count = 0;
  marks.HasMisspellingMark = false;
  marks.HasUncheckedLanguageMark = false;
  const size_t spellcheckers = SpellcheckManager().Spellcheckers.size();
  // Counters not yet set up stay empty; the others are resized to the present number of
  // spellcheckers, all at zero.
  if (!marks.LangMarkCounts.empty()) marks.LangMarkCounts.assign(spellcheckers, 0);
  if (!marks.LangCheckedTo.empty()) marks.LangCheckedTo.assign(spellcheckers, 0);
}

void ExtendSpellChecked(TPar& par, int32_t from, int32_t to) {
  ResetSpellMarks(par);
  int32_t& checkedFrom = par.LanguageState().SpellCheckedFrom;
  int32_t& checkedTo = par.LanguageState().SpellCheckedTo;
  const bool touches = (to >= checkedFrom && to <= checkedTo) || (from >= checkedFrom && from <= checkedTo) ||
                       (from <= checkedFrom && to >= checkedTo);
  // 0 and 0 stand for nothing checked yet. With 10 to 20 checked, 20 to 35 widens it to 10 to 35,
  // while 30 to 40 is dropped, as the gap would otherwise count as checked.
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
  // Only the flag is set; no record is added, so Count stays as it is.
  ParSpellMarks(par).HasUncheckedLanguageMark = true;
}
