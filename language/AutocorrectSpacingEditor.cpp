/*
 * Converts between the rule set's two spacing tables and two lines of signs a user can edit. The
 * lines show what a table lacks, so reading and Apply both invert: a sign in the text means a zero
 * in the table. The tables are indexed by Windows-1252 code except for the dashes, so lookups go
 * through the index helpers.
 */
#include "language/AutocorrectSpacingEditor.h"

#include "core/CharClasses.h"
#include "language/AutocorrectLangOptions.h"
#include "platform/CodePage.h"

namespace {

constexpr int kEmDashIndex = 14, kEnDashIndex = 15;
constexpr uint8_t kEmDash = 151, kEnDash = 150;

// The set's index of a Windows-1252 character (the dashes stand at 14 and 15).
int IndexOfCode(uint8_t code) { return code == kEmDash ? kEmDashIndex : code == kEnDash ? kEnDashIndex : code; }

// The displayed character of an index; 0 when it has none.
uint8_t DisplayCode(int index) {
  if (index == kEmDashIndex) return kEmDash;
  if (index == kEnDashIndex) return kEnDash;
  return index > 32 ? static_cast<uint8_t>(index) : 0;
}

char16_t Wide(uint8_t code) { return CodePageToWide(1252, AnsiString(1, static_cast<char>(code)))[0]; }

bool Holds(const WideString& text, uint8_t code) { return text.find(Wide(code)) != WideString::npos; }

}  // namespace

TAutocorrectSpacingEditor::TAutocorrectSpacingEditor(TAutocorrectLangOptions& rules) : FRules(rules) {}

WideString TAutocorrectSpacingEditor::SignsNotIn(const uint8_t* set) const {
  WideString text;
  for (int index = 0; index < 256; ++index) {
    const uint8_t code = DisplayCode(index);
    if (!code || !IsDelimiterChar[index] || set[index]) continue;
    if (!text.empty()) text += u' ';
    text += Wide(code);
  }
  return text;
}

WideString TAutocorrectSpacingEditor::SpaceBeforeText() const { return SignsNotIn(FRules.SepR.data()); }

WideString TAutocorrectSpacingEditor::SpaceAfterText() const { return SignsNotIn(FRules.SepL.data()); }

// The round trip rejects characters that the code page lacks or replaces with a lookalike. An em
// dash becomes 151 and returns unchanged, then is looked up at index 14.
bool TAutocorrectSpacingEditor::OfferedSign(char16_t sign) {
  const AnsiString code = WideToCodePage(1252, WideString(1, sign));
  if (code.size() != 1 || Wide(static_cast<uint8_t>(code[0])) != sign) return false;
  const uint8_t c = static_cast<uint8_t>(code[0]);
  return c >= 33 && IsDelimiterChar[IndexOfCode(c)];
}

WideString TAutocorrectSpacingEditor::WithSign(const WideString& text, char16_t sign) {
  if (!OfferedSign(sign) || text.find(sign) != WideString::npos) return text;
  return text.empty() ? WideString(1, sign) : text + u' ' + sign;
}

void TAutocorrectSpacingEditor::Apply(const WideString& spaceBefore, const WideString& spaceAfter, bool twoSpaces,
                                      bool nonbreaking) {
  // Both entries of each delimiter sign are rewritten, so both texts must be complete. With ": ;"
  // as the first text, SepR gets 0 at 58 and 59 and 1 at the other signs. Order, repeats and the
  // spaces between signs do not matter, and characters that are no delimiter signs are ignored.
  for (int code = 33; code < 256; ++code) {
    const int index = IndexOfCode(static_cast<uint8_t>(code));
    if (!IsDelimiterChar[index]) continue;
    FRules.SepR[static_cast<size_t>(index)] = !Holds(spaceBefore, static_cast<uint8_t>(code));
    FRules.SepL[static_cast<size_t>(index)] = !Holds(spaceAfter, static_cast<uint8_t>(code));
  }
  FRules.TwoSentSpcs = twoSpaces;
  FRules.NonbrSpcs = nonbreaking;
}
