#include "language/WrongLanguageCheck.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/Par.h"
#include "language/SpellMarks.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"
#include "language/WordSpan.h"
#include "platform/Locale.h"

namespace {

constexpr int32_t kMinOwnMisspellings = 10;
constexpr uint32_t kIdleBeforeWork = 5000;  // ms of idleness before loading and before the verdict
constexpr uint32_t kCountingBudget = 10;    // ms of counting per step
constexpr int32_t kNoProofing = 1024;
constexpr int32_t kFirstSublanguage = 0x400;  // sublanguage 1 of a language id
constexpr uint8_t kMisspellings = 4, kWordsWithoutSpellchecker = 3;

// The last paragraph of the main text and the note stories.
int32_t LastStoryPar(const TDoc& doc) { return doc.StoryEnd(stEndnotes); }

}  // namespace

TWrongLanguageCheck::TWrongLanguageCheck(TWrongLanguageClock clock) : FClock(std::move(clock)) {}

int32_t TWrongLanguageCheck::OwnMisspellings(const TDoc& doc) {
  const TSpellcheckManager* manager = ExistingSpellcheckManager();
  if (!manager) return 0;
  int32_t count = 0;
  for (int32_t p = 0; p <= LastStoryPar(doc); ++p) {
    const TPar* par = doc.ParAt(p);
    const TSpellMarks* marks = par ? FindParSpellMarks(*par) : nullptr;
    // Marks of an earlier generation are stale.
    if (!marks || par->LanguageStateOrBlank().SpellGeneration != manager->Generation) continue;
    for (int32_t i = 0; i < marks->Count; ++i) count += marks->At(i).Colour == kMisspeltColour ? 1 : 0;
  }
  return count;
}

bool TWrongLanguageCheck::Start(TDoc& doc) {
  if (FStates.count(&doc) || doc.EditedHeaderFooter) return false;
  const size_t installed = SpellcheckManager().Spellcheckers.size();
  const bool enough = (doc.BackgroundSpelling == kWordsWithoutSpellchecker && installed >= 1) ||
                      (doc.BackgroundSpelling == kMisspellings && installed >= 2);
  if (!enough || OwnMisspellings(doc) < kMinOwnMisspellings) return false;
  // Once per document: a check that ran (or refused to) is not started again.
  FStates[&doc].Running = true;
  return true;
}

bool TWrongLanguageCheck::Running(const TDoc& doc) const {
  const auto found = FStates.find(&doc);
  return found != FStates.end() && found->second.Running;
}

int32_t TWrongLanguageCheck::CountParagraph(TDoc& doc, int32_t index, TSpellchecker& spellchecker) {
  TPar* par = doc.ParAt(index);
  if (!par) return 0;
  TSpellcheckManager& manager = SpellcheckManager();
  const std::string_view chars = ParagraphChars(*par);
  const int32_t end = std::max(0, par->CharCount() - 1);
  int32_t misspelt = 0;
  TDocPos pos{index, 0, 0, 0};
  while (pos.Char < end) {
    TWordSpan span;
    int32_t language = kNoProofing;
    manager.GetWordAt(doc, pos, span, language);
    if (span.Length <= 0) {
      ++pos.Char;
      continue;
    }
    // A word that began before the position was seen already.
    const bool seen = span.Start < pos.Char;
    pos.Char = std::max(pos.Char + 1, span.End());
    if (seen) continue;
    // Addresses and text marked as not to be checked are left out, as the spellcheck leaves them.
    if (span.Address || language == kNoProofing || span.Start < 0 ||
        static_cast<size_t>(span.End()) > chars.size())
      continue;
    const AnsiString word(chars.substr(static_cast<size_t>(span.Start), static_cast<size_t>(span.Length)));
    const AnsiString text = NormalizeQuotes(word, spellchecker.Language);
    if (spellchecker.CheckSpelling(text, nullptr, spellchecker.Language, nullptr, false) == crMisspelt) ++misspelt;
  }
  return misspelt;
}

bool TWrongLanguageCheck::Step(TDoc& doc, TWrongLanguageCounts& counts) {
  const auto found = FStates.find(&doc);
  if (found == FStates.end() || !found->second.Running) return false;
  TState& state = found->second;
  TSpellcheckManager& manager = SpellcheckManager();
  if (!state.Loaded) {
    if (!FClock.UserIdleFor(kIdleBeforeWork)) return false;
    // One spellchecker a step (one that cannot be loaded is not tried again).
    while (state.NextToLoad < manager.Spellcheckers.size()) {
      TSpellchecker& spellchecker = *manager.Spellcheckers[state.NextToLoad++];
      if (spellchecker.Initialized) continue;
      // Its settings first: they name its language; then its lexicons.
      if (!spellchecker.SettingsLoaded) spellchecker.LoadSettings();
      if (spellchecker.SettingsLoaded) manager.FindSpellchecker(spellchecker.Language, true);
      FClock.MarkUserAction();
      return false;
    }
    for (const auto& spellchecker : manager.Spellcheckers)
      if (spellchecker->Initialized) state.Checkers.push_back(spellchecker.get());
    if (state.Checkers.empty()) {
      state.Running = false;
      return false;
    }
    state.Counts.assign(state.Checkers.size(), 0);
    state.Cursor = LastStoryPar(doc);
    state.Loaded = true;
  }
  if (state.Cursor >= 0) {
    const uint32_t start = FClock.Now();
    do {
      for (size_t i = 0; i < state.Checkers.size(); ++i)
        state.Counts[i] += CountParagraph(doc, state.Cursor, *state.Checkers[i]);
      --state.Cursor;
    } while (state.Cursor >= 0 && FClock.Now() - start < kCountingBudget);
    FClock.MarkUserAction();
    return false;
  }
  if (!FClock.UserIdleFor(kIdleBeforeWork)) return false;
  state.Running = false;
  // Fewest misspellings; on a tie the spellchecker of the user's default language.
  const int32_t preferred = static_cast<int32_t>(UserDefaultLcid() & 0x3FF);
  size_t best = 0;
  for (size_t i = 1; i < state.Checkers.size(); ++i)
    if (state.Counts[i] < state.Counts[best] ||
        (state.Counts[i] == state.Counts[best] && state.Checkers[i]->PrimaryLanguage() == preferred &&
         state.Checkers[best]->PrimaryLanguage() != preferred))
      best = i;
  counts = TWrongLanguageCounts{};
  counts.Own = OwnMisspellings(doc);
  counts.Best = state.Counts[best];
  counts.Language = state.Checkers[best]->Language;
  // A spellchecker that serves every variant of a language names the language alone: the text
  // gets its main variant.
  if (counts.Language > 0 && counts.Language < kFirstSublanguage) counts.Language |= kFirstSublanguage;
  for (int32_t p = 0; p <= LastStoryPar(doc); ++p)
    if (const TPar* par = doc.ParAt(p)) counts.Characters += std::max(0, par->CharCount() - 1);
  state.Checkers.clear();
  return true;
}
