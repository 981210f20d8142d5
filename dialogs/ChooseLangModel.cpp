/*
 * Builds the lines of a language list and tracks the chosen one. The lines are read once, at
 * construction, so the history update in Accept does not reorder them.
 */
#include "dialogs/ChooseLangModel.h"

#include <algorithm>

#include "core/LangManager.h"
#include "core/Types.h"

namespace {

constexpr uint32_t kNoLanguage = 1024;

}  // namespace

std::vector<TLanguageLine> LanguageLines(bool offerNoLanguage) {
  std::vector<TLanguageLine> lines;
  TLangManager& languages = LangManager();
  const size_t recent = std::min<size_t>(languages.History.size(), TLangManager::kHistoryMax);
  // With three recent languages, the third carries the separator.
  for (size_t i = 0; i < recent; ++i) lines.push_back({languages.History[i], i + 1 == recent});
  if (offerNoLanguage) lines.push_back({kNoLanguage, false});
  // The language number is stored in the object pointer itself, which is never followed here.
  for (int i = 0; i < languages.Names.Count(); ++i)
    lines.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(languages.Names.Object(i))), false});
  return lines;
}

TChooseLangModel::TChooseLangModel(int32_t initial, uint8_t flags)
    : FLines(LanguageLines(flags & clOfferNoLanguage)), FInitial(initial), FFlags(flags) {
  // A recent language can appear again in the full list; the search stops at its first line.
  for (size_t i = 0; i < FLines.size() && FSelected < 0; ++i)
    if (FLines[i].Language == static_cast<uint32_t>(initial)) FSelected = static_cast<int>(i);
  if (FSelected < 0 && initial != kUndefined) {
    FLines.push_back({static_cast<uint32_t>(initial), false});
    FSelected = static_cast<int>(FLines.size()) - 1;
  }
}

void TChooseLangModel::Select(int line) { FSelected = line >= 0 && line < static_cast<int>(FLines.size()) ? line : -1; }

int32_t TChooseLangModel::Chosen() const {
  return FSelected >= 0 ? static_cast<int32_t>(FLines[static_cast<size_t>(FSelected)].Language) : kUndefined;
}

bool TChooseLangModel::Accept(int32_t& language) const {
  const int32_t chosen = Chosen();
  if (chosen == kUndefined) return false;
  // Recorded before the comparison, so confirming the initial language still moves it up in the
  // history although the answer may be false.
  LangManager().AddToHistory(static_cast<uint32_t>(chosen));
  if (chosen == FInitial && !(FFlags & clReportSame)) return false;
  language = chosen;
  return true;
}
