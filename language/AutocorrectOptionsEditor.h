#pragma once
// TAutocorrectOptionsEditor: the AutoCorrect options dialog without its window. It edits the live
// rule set of one language and the global switches at once, keeping copies of both (and of the
// file extensions) so that Cancel brings everything back, edits made in the list editors and the
// other dialogs opened from it included.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/Types.h"
#include "language/AutocorrectLangOptions.h"

// A pair as the list shows it: the left text, the right text with each "^s^" as ° and the part
// after a "^^" mark apart (drawn smaller and raised).
struct TAutocorrectPairView {
  WideString Left;
  WideString Right;
  WideString Superscript;
};

class TAutocorrectOptionsEditor {
public:
  // The replacement text takes at most this many characters.
  static constexpr size_t kMaxReplaceLength = 32;

  TAutocorrectOptionsEditor(TAutocorrectLangOptions& rules, TAutocorrectOptions& switches);
  ~TAutocorrectOptionsEditor();

  TAutocorrectLangOptions& Rules() { return FRules; }
  TAutocorrectOptions& Switches() { return FSwitches; }
  int32_t Language() const { return FRules.Lang; }
  int CodePage() const;

  // The two edits. Typing the replacement text highlights the first pair whose left text begins
  // with it (exactly, else ignoring case); typing the right text while the replacement text is
  // empty highlights the pair whose right text agrees with it longest.
  void SetReplaceText(const WideString& text);
  void SetWithText(const WideString& text);
  const WideString& ReplaceText() const { return FReplace; }
  const WideString& WithText() const { return FWith; }
  // A click on the list: the pair goes into the edits (-1 empties them).
  void ClickPair(int index);
  int Selected() const { return FSelected; }

  int PairCount() const { return FRules.PairCount(); }
  TAutocorrectPairView PairView(int index) const;

  bool CanAdd() const;
  bool CanReplace() const;
  bool CanDelete() const { return FSelected >= 0 && FSelected < PairCount(); }
  void Add();
  void Replace();
  void Delete();
  // The built-in pairs again (after the user confirmed), nothing selected.
  void RestoreDefaults();

  // Which controls the language has: the ordinals' editor (user ordinals only), the language
  // flags, the ordinal check box (there are ordinals).
  bool OrdinalButtonVisible() const { return FRules.OrdinalsStored; }
  bool MoreOptionsVisible() const { return FRules.FlagsRow >= 0; }
  bool OrdinalCheckEnabled() const { return !FRules.Ordinals.empty(); }

  // OK while the typed pair could still be added: the question to ask first ("" when none).
  std::string CloseQuestion() const;
  // OK: the copies go and the spellcheckers take the changed rules. Cancel: the rule set, the
  // switches and the file extensions as they were when the dialog opened.
  void Ok();
  void Cancel();

private:
  AnsiString ReplaceBytes() const;
  AnsiString TypedLine() const;
  void HighlightFromReplace();
  void HighlightFromWith();

  TAutocorrectLangOptions& FRules;
  TAutocorrectOptions& FSwitches;
  std::unique_ptr<TAutocorrectLangOptions> FRulesCopy;
  TAutocorrectOptions FSwitchesCopy;
  WideString FReplace, FWith;
  int FSelected = -1;
  bool FClosed = false;
};

// The entries the list editors accept: an abbreviation (at least two characters, ending in . ! or
// ?, no delimiter but "-" and "." before its last character); a file extension (not empty, not
// starting with ".").
bool ValidCapSentException(const AnsiString& entry);
bool ValidFileExtension(const AnsiString& entry);
