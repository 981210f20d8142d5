/*
 * Additions, replacements and deletions act on the live rule set at once, and the copies taken in
 * the constructor are the way back. Typing fills the two edits and moves the highlight; adding and
 * replacing read the edits, while deleting goes by the highlight alone. The edits hold UTF-16, but
 * left texts are looked up in the language's code page. The first Ok or Cancel ends the session.
 */
#include "language/AutocorrectOptionsEditor.h"

#include <algorithm>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/LangCase.h"
#include "core/OptionalMessageTable.h"
#include "core/RichMessage.h"
#include "core/TextRoutines.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "language/WordList.h"
#include "platform/CodePage.h"

namespace {

constexpr uint8_t kOptMsgCloseWithoutAdding = 42;
constexpr char16_t kNonbreakingSpaceSign = 0x00B0;  // how the list shows "^s^"

}  // namespace

TAutocorrectOptionsEditor::TAutocorrectOptionsEditor(TAutocorrectLangOptions& rules, TAutocorrectOptions& switches)
    : FRules(rules),
      FSwitches(switches),
      FRulesCopy(TAutocorrectLangOptions::CreateCopy(rules)),
      FSwitchesCopy(switches) {}

TAutocorrectOptionsEditor::~TAutocorrectOptionsEditor() = default;

// 0x400 adds the default sublanguage to the primary one, so 9 (English) becomes 0x409.
int TAutocorrectOptionsEditor::CodePage() const { return LanguageCodePage(static_cast<uint32_t>(FRules.Lang) | 0x400); }

AnsiString TAutocorrectOptionsEditor::ReplaceBytes() const { return WideToCodePage(CodePage(), FReplace); }

// The right text travels as hex of its wide characters, so those outside the code page survive;
// the left text is narrowed. CanReplace compares this whole line with the stored ones, so both
// must keep one format.
AnsiString TAutocorrectOptionsEditor::TypedLine() const {
  return ReplaceBytes() + '\t' + "^_#U" + WideStrToHex(FWith);
}

void TAutocorrectOptionsEditor::SetReplaceText(const WideString& text) {
  FReplace = text.substr(0, kMaxReplaceLength);
  HighlightFromReplace();
}

void TAutocorrectOptionsEditor::SetWithText(const WideString& text) {
  FWith = text;
  if (FReplace.empty()) HighlightFromWith();
}

// An exact prefix returns at once, while the first match ignoring case is only remembered. With
// "teh" at 0 and "Tel" at 1, typing "Te" remembers 0 but selects 1.
void TAutocorrectOptionsEditor::HighlightFromReplace() {
  FSelected = -1;
  if (FReplace.empty()) return;
  const WideString lowered = LangLowerCaseW(FReplace);
  int ignoringCase = -1;
  TReplaceTextPair pair;
  for (int i = 0; i < PairCount(); ++i) {
    FRules.GetPair(i, pair);
    const WideString left = CodePageToWide(CodePage(), pair.Left);
    if (left.starts_with(FReplace)) {
      FSelected = i;
      return;
    }
    if (ignoringCase < 0 && LangLowerCaseW(left).starts_with(lowered)) ignoringCase = i;
  }
  FSelected = ignoringCase;
}

void TAutocorrectOptionsEditor::HighlightFromWith() {
  FSelected = -1;
  if (FWith.empty()) return;
  const WideString typed = LangLowerCaseW(FWith);
  size_t best = 0;
  TReplaceTextPair pair;
  for (int i = 0; i < PairCount(); ++i) {
    FRules.GetPair(i, pair);
    const WideString right = LangLowerCaseW(pair.Right);
    // Only the shorter length is compared, so either text may begin the other. For "the" typed,
    // "th" scores 2 and a later "then" wins with 3; on a tie the earlier pair stays, and an empty
    // right text is never chosen.
    const size_t length = std::min(right.size(), typed.size());
    if (length > best && right.compare(0, length, typed, 0, length) == 0) {
      best = length;
      FSelected = i;
    }
  }
}

void TAutocorrectOptionsEditor::ClickPair(int index) {
  if (index < 0 || index >= PairCount()) {
    FSelected = -1;
    FReplace.clear();
    FWith.clear();
    return;
  }
  FSelected = index;
  TReplaceTextPair pair;
  FRules.GetPair(index, pair);
  // Set directly, since SetReplaceText would search again and could highlight another pair.
  FReplace = CodePageToWide(CodePage(), pair.Left);
  FWith = pair.Right;
}

TAutocorrectPairView TAutocorrectOptionsEditor::PairView(int index) const {
  TAutocorrectPairView view;
  TReplaceTextPair pair;
  FRules.GetPair(index, pair);
  view.Left = CodePageToWide(CodePage(), pair.Left);
  WideString right = pair.Right;
  // This must precede the search for "^^": "a^s^^^b" becomes "a°^^b" and splits into "a°" and "b".
  // Searched first, "^^" would match at the closing caret of "^s^".
  for (size_t at; (at = right.find(u"^s^")) != WideString::npos;) right.replace(at, 3, 1, kNonbreakingSpaceSign);
  const size_t mark = right.find(u"^^");
  if (mark != WideString::npos) {
    view.Superscript = right.substr(mark + 2);
    right.resize(mark);
  }
  view.Right = right;
  return view;
}

bool TAutocorrectOptionsEditor::CanAdd() const { return !FReplace.empty() && FRules.IndexOfLeft(ReplaceBytes()) < 0; }

bool TAutocorrectOptionsEditor::CanReplace() const {
  if (FReplace.empty() || FRules.IndexOfLeft(ReplaceBytes()) < 0) return false;
  const AnsiString line = TypedLine();
  return std::find(FRules.RplcTxt.begin(), FRules.RplcTxt.end(), line) == FRules.RplcTxt.end();
}

void TAutocorrectOptionsEditor::Add() {
  if (!CanAdd()) return;
  FSelected = FRules.AddPairLine(TypedLine());
}

void TAutocorrectOptionsEditor::Replace() {
  if (!CanReplace()) return;
  const AnsiString left = ReplaceBytes();
  int index = FRules.IndexOfLeft(left);
  // The pair with exactly this left text, else the one equal to it ignoring case.
  FRules.DeletePair(index);
  FSelected = FRules.AddPairLine(TypedLine());
}

void TAutocorrectOptionsEditor::Delete() {
  if (!CanDelete()) return;
  FRules.DeletePair(FSelected);
  // If four pairs remain after index 4 went, the highlight falls back to 3; an emptied list gives
  // -1.
  if (FSelected >= PairCount()) FSelected = PairCount() - 1;
}

void TAutocorrectOptionsEditor::RestoreDefaults() {
  FRules.RestoreDefaultPairs();
  FSelected = -1;
}

std::string TAutocorrectOptionsEditor::CloseQuestion() const {
  if (!CanAdd()) return {};
  AnsiString typed;
  WideToUtf8(FReplace, typed);
  return FillInValues(OptionalMessageText(kOptMsgCloseWithoutAdding), {typed});
}

void TAutocorrectOptionsEditor::Ok() {
  // Either ending leaves FRulesCopy null, so the flag keeps a later Cancel from dereferencing it.
  if (FClosed) return;
  FClosed = true;
  FRulesCopy.reset();
  FRules.OrdinalsChanged();
  if (HasAutocorrectManager()) AutocorrectManager().RulesChanged(FRules.Lang);
  if (TSpellcheckManager* spelling = ExistingSpellcheckManager()) spelling->ResetAll();
}

void TAutocorrectOptionsEditor::Cancel() {
  if (FClosed) return;
  FClosed = true;
  // The contents go back into the same object, which lives outside the editor, and must do so
  // before the copy is released.
  FRules.Assign(*FRulesCopy);
  FSwitches = FSwitchesCopy;
  FRulesCopy.reset();
}

bool ValidCapSentException(const AnsiString& entry) {
  if (entry.size() < 2) return false;
  const char last = entry.back();
  if (last != '.' && last != '!' && last != '?') return false;
  for (size_t i = 0; i + 1 < entry.size(); ++i) {
    const char c = entry[i];
    // The cast keeps codes above 127 from becoming negative indexes where char is signed.
    if (c != '-' && c != '.' && IsDelimiterChar[static_cast<uint8_t>(c)]) return false;
  }
  return true;
}

bool ValidFileExtension(const AnsiString& entry) { return !entry.empty() && entry[0] != '.'; }
