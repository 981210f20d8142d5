/*
 * Renders the pictures of the current language into rows, each tied to a format index, and records
 * edits in a working copy of the settings. Changes go through Info(), which follows FLanguage, so
 * they land under the language chosen at that moment. Case shows in the rows only after Refresh().
 * The caller's store is written in Accept() alone, so dropping the model discards the edits.
 */
#include "dialogs/DateTimeDialogModel.h"

#include <algorithm>

#include "core/DateTimeText.h"
#include "core/LangCase.h"
#include "platform/DateFormat.h"

namespace {

// Letters and digits make words; so do the characters above ASCII (accented letters).
bool IsWordChar(char c) {
  // The cast matters because std::isalnum is undefined for negative char values. 0xA0, the
  // no-break space in Latin-1, separates words although it lies above ASCII.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 ? u != 0xA0 : std::isalnum(u) != 0;
}

}  // namespace

AnsiString ApplyDateTimeCase(const AnsiString& text, int32_t caseFormat) {
  switch (caseFormat) {
    case 1: return LangUpperCase(text);
    case 2: return LangLowerCase(text);
    case 3: {
      AnsiString out = text;
      if (!out.empty()) out[0] = LangUpperChar(out[0]);
      return out;
    }
    // A digit also starts a word: "3RD MAY" becomes "3rd May", since the 3 uses up the word start
    // and the r stays lower case.
    case 4: {
      AnsiString out = LangLowerCase(text);
      bool wordStart = true;
      for (char& c : out) {
        const bool word = IsWordChar(c);
        if (word && wordStart) c = LangUpperChar(c);
        wordStart = !word;
      }
      return out;
    }
    default: return text;
  }
}

TDateTimeDialogModel::TDateTimeDialogModel(const TDateTimeFormatInfo& settings, uint32_t language, TDateTime moment)
    : Settings(settings), FLanguage(language), FMoment(moment) {
  // Case must be set before the first Refresh(), which renders with it, and the rows must exist
  // before SelectFormat() can search them.
  Case = Settings.LastUsedCaseFormat;
  Field = Settings.UpdDtTm;
  Refresh();
  SelectFormat(Info().LastUsed);
  Refresh();
}

void TDateTimeDialogModel::SetLanguage(uint32_t language) {
  if (language == FLanguage) return;
  FLanguage = language;
  FSelected = -1;
  Refresh();
}

void TDateTimeDialogModel::Refresh() {
  const TLangDateTimeFormatInfo& info = Info();
  FEntries.clear();
  for (const auto& [picture, index] : info.GetFormatList(3, false, TDateTimeFields{}))
    FEntries.push_back({ApplyDateTimeCase(FormatDateTimeLocale(picture, FLanguage, FMoment), Case), index});
  // The selection is kept by row number; one past the end of a shorter list falls to row 0, or to
  // -1 when the list is empty.
  if (FSelected >= static_cast<int>(FEntries.size())) FSelected = -1;
  if (FSelected < 0 && !FEntries.empty()) FSelected = 0;
}

void TDateTimeDialogModel::Select(int row) {
  if (row >= 0 && row < static_cast<int>(FEntries.size())) FSelected = row;
}

// Without a match FSelected keeps its value, so the constructor stays on row 0 when the last used
// picture is not listed.
void TDateTimeDialogModel::SelectFormat(int32_t index) {
  for (size_t row = 0; row < FEntries.size(); ++row)
    if (FEntries[row].Index == index) FSelected = static_cast<int>(row);
}

// The format index decides, not the row: with 5 date pictures, index 5 is the first time picture.
bool TDateTimeDialogModel::IsTime(int row) const {
  return row >= 0 && row < static_cast<int>(FEntries.size()) && FEntries[row].Index >= Info().DatePictureCount();
}

bool TDateTimeDialogModel::IsDefaultDate(int row) const {
  return row >= 0 && row < static_cast<int>(FEntries.size()) && FEntries[row].Index == Info().DefaultDate;
}

bool TDateTimeDialogModel::IsDefaultTime(int row) const {
  return row >= 0 && row < static_cast<int>(FEntries.size()) && FEntries[row].Index == Info().DefaultTime;
}

bool TDateTimeDialogModel::CanRestore() const {
  const auto& overrides = Info().Overrides;
  return std::any_of(overrides.begin(), overrides.end(), [](const AnsiString& o) { return !o.empty(); });
}

void TDateTimeDialogModel::SetDefaultDate() {
  if (!CanSetDefaultDate()) return;
  Info().DefaultDate = FEntries[FSelected].Index;
  Info().Modified = true;
}

void TDateTimeDialogModel::SetDefaultTime() {
  if (!CanSetDefaultTime()) return;
  Info().DefaultTime = FEntries[FSelected].Index;
  Info().Modified = true;
}

AnsiString TDateTimeDialogModel::SelectedPicture() const {
  return FSelected >= 0 ? Info().Picture(FEntries[FSelected].Index) : AnsiString();
}

bool TDateTimeDialogModel::ChangePicture(const AnsiString& picture) {
  if (!CanEdit() || picture == SelectedPicture()) return false;
  TLangDateTimeFormatInfo& info = Info();
  const int32_t index = FEntries[FSelected].Index;
  // Overrides is addressed by format index, so an index beyond it cannot be stored.
  if (index < 0 || index >= static_cast<int32_t>(info.Overrides.size())) return false;
  info.Overrides[index] = picture;
  info.Modified = true;
  Refresh();
  return true;
}

void TDateTimeDialogModel::Restore() {
  for (AnsiString& picture : Info().Overrides) picture.clear();
  Info().Modified = true;
  Refresh();
}

void TDateTimeDialogModel::Accept(TDateTimeFormatInfo& store, int32_t& caseSetting, bool& field) {
  if (FSelected >= 0) {
    // The last used picture has to be in Settings before the copy to store below.
    Info().LastUsed = FEntries[FSelected].Index;
    Info().Modified = true;
  }
  Settings.LastUsedCaseFormat = Case;
  Settings.UpdDtTm = Field;
  store = Settings;
  caseSetting = Case;
  field = Field;
}
