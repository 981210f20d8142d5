/*
 * Holds the edited text as UTF-16 and converts at the edges; the constructor also goes through
 * SetText, so the length limit covers the starting text too.
 */
#include "dialogs/StrEditModel.h"

#include <utility>

#include "core/CodePages.h"

TStrEditModel::TStrEditModel(const AnsiString& text, int maxLength, std::function<bool(const AnsiString&)> validate)
    : FMaxLength(maxLength > 0 ? maxLength : 0), FValidate(std::move(validate)) {
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  SetText(wide);
}

void TStrEditModel::SetText(const WideString& text) {
  FText = text;
  if (FMaxLength <= 0 || FText.size() <= static_cast<size_t>(FMaxLength)) return;
  // The limit counts UTF-16 units, so cutting through a pair leaves one unit less than the limit.
  FText.resize(static_cast<size_t>(FMaxLength));
  // Half a surrogate pair is no character.
  if (FText.back() >= 0xD800 && FText.back() <= 0xDBFF) FText.pop_back();
}

AnsiString TStrEditModel::AnsiText() const {
  AnsiString out;
  WideToAnsiCP(FText, 0, out);
  return out;
}

bool TStrEditModel::Accept() const { return !FValidate || FValidate(AnsiText()); }
