#include "language/SpellcheckDialog.h"

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "platform/CodePage.h"

namespace {

class TLeavingDialog final : public TSpellcheckDialog {
public:
  TSpellcheckAnswer Ask(const TSpellcheckQuestion&, AnsiString&) override { return TSpellcheckAnswer::Leave; }
};

// Replacements of a spellcheck run: every change after the first of a run is linked to the one
// before, so one Undo takes the run back.
class TDispatchedEdits final : public TSpellingEdits {
public:
  void Replace(TDoc& doc, const TDocRange& range, const AnsiString& text, int codePage, bool joinPrevious) override {
    TypeOverRange(doc, range, text, codePage, okSpellcheck, joinPrevious);
  }
};

class TCancellingChooser final : public TLanguageChooser {
public:
  bool ChooseLanguage(const std::string&, int32_t, int32_t&) override { return false; }
};

TSpellcheckDialog* gDialog = nullptr;
TLanguageChooser* gChooser = nullptr;
TSpellingEdits* gEdits = nullptr;

}  // namespace

// The edit dispatcher's text input over the word, as a command types text: the language stays,
// fields around the word keep their marks and a hyperlink stays a hyperlink.
void TypeOverRange(TDoc& doc, const TDocRange& range, const AnsiString& text, int codePage, uint8_t kind,
                   bool joinPrevious) {
  if (range.End.Par != range.Start.Par || range.End.Char < range.Start.Char) return;
  SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
  TTypeTextArgs args;
  args.Text = CodePageToWide(codePage, text);
  TScopedFlag commandText(doc, dfCommandText), keepFields(doc, dfKeepSpanningFields),
      keepHyperlink(doc, dfKeepHyperlinkOnReplace);
  if (joinPrevious) {
    ExecuteLinkedCommand(doc, kind, args);
  } else {
    SetKindOverride(doc, kind);
    ExecuteCommand(doc, args);
  }
}

TSpellcheckDialog::~TSpellcheckDialog() = default;
TSpellingEdits::~TSpellingEdits() = default;
TLanguageChooser::~TLanguageChooser() = default;

void RegisterSpellcheckDialog(TSpellcheckDialog* dialog) { gDialog = dialog; }
TSpellcheckDialog& SpellcheckDialog() {
  static TLeavingDialog builtIn;
  return gDialog ? *gDialog : builtIn;
}

bool SpellcheckDialogRegistered() { return gDialog != nullptr; }

void RegisterSpellingEdits(TSpellingEdits* edits) { gEdits = edits; }
TSpellingEdits& SpellingEdits() {
  static TDispatchedEdits builtIn;
  return gEdits ? *gEdits : builtIn;
}

void RegisterLanguageChooser(TLanguageChooser* chooser) { gChooser = chooser; }
TLanguageChooser& LanguageChooser() {
  static TCancellingChooser builtIn;
  return gChooser ? *gChooser : builtIn;
}
