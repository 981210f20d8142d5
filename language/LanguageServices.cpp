/*
 * Answers the document model's questions about spelling and hyphenation from the two language
 * managers. Two file-level objects do the answering and hold no state of their own;
 * TLanguageServices registers them when it is built and takes them away when it goes. The state
 * shared between the hooks is cfMessageOpen in the manager's CheckFlags: the message listener sets
 * it while a dialog is open, and spelling checks are held back until it is cleared.
 */
#include "language/LanguageServices.h"

#include "core/MessageServices.h"
#include "document/Doc.h"
#include "document/paint/PaintContext.h"
#include "document/Par.h"
#include "document/Services.h"
#include "language/AutocorrectTyping.h"
#include "language/HyphManager.h"
#include "language/SpellMarks.h"
#include "language/SpellcheckManager.h"
#include "language/SpellingText.h"

namespace {

class TSpellingTools final : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return SpellcheckManager().Generation; }
  bool IsApostrophe(uint8_t ch, int32_t language) const override { return IsSpellingApostrophe(ch, language); }
  bool MarkingState() const override { return (SpellcheckManager().CheckFlags & cfMessageOpen) != 0; }
  void CheckSpelling(TDoc& doc, TPar& par, int32_t first, int32_t last) const override {
    TSpellcheckManager& manager = SpellcheckManager();
    // With a message dialog open no check is started, and the paragraph's marks stay as they are.
    if (manager.CheckFlags & cfMessageOpen) return;
    const int32_t index = par.Index;
    TDocRange range{};
    range.Start = TDocPos{index, first, 0, 0};
    range.End = TDocPos{index, last, 0, 0};
    manager.RunSpellcheck(doc, 2, &range);
  }
  void Misspellings(const TPar& par, std::vector<TSpellMark>& marks) const override {
    marks.clear();
    const TSpellMarks* spell = FindParSpellMarks(par);
    // Marks made under another generation no longer fit the manager's state, so the caller gets an
    // empty list rather than outdated positions.
    if (!spell || par.LanguageStateOrBlank().SpellGeneration != SpellcheckManager().Generation) return;
    for (int32_t i = 0; i < spell->Count; ++i) {
      const TSpellMarkRecord record = spell->At(i);
      if (record.Colour == kUncheckedLanguageColour) continue;
      marks.push_back(TSpellMark{record.Start, record.End, static_cast<TColor>(record.Colour)});
    }
  }
};

TSpellingTools gTools;

// The break points of the hyphenation manager: the module's data and the user's words.
class TManagedHyphenation final : public THyphenation {
public:
  bool HasHyphenationData(int32_t language) const override {
    // A language without module data still counts as hyphenated once the user has stored a word
    // for it.
    const TLangHyphData& data = HyphManager().GetLangHyphData(language);
    return data.HasModuleData || !data.UserWords.empty();
  }
  void HyphenateWordPositions(int32_t language, const AnsiString& word, std::vector<int32_t>& positions) const override {
    ::HyphenateWordPositions(HyphManager().GetLangHyphData(language), word, positions);
  }
};

TManagedHyphenation gHyphenation;

void NoteMessageDialog(bool open) {
  TSpellcheckManager& manager = SpellcheckManager();
  if (open) manager.CheckFlags |= cfMessageOpen;
  else manager.CheckFlags &= static_cast<uint8_t>(~cfMessageOpen);
}

}  // namespace

const THyphenation& ManagedHyphenation() { return gHyphenation; }

TLanguageServices::TLanguageServices() {
  RegisterLanguageTools(&gTools);
  RegisterHyphenation(&gHyphenation);
  SetMessageDialogListener(&NoteMessageDialog);
  RegisterAutocorrectTyping(true);
}

// The hooks are taken away before the managers are freed, because gTools and gHyphenation reach
// into those managers when they are called.
TLanguageServices::~TLanguageServices() {
  RegisterAutocorrectTyping(false);
  SetMessageDialogListener(nullptr);
  RegisterHyphenation(nullptr);
  RegisterLanguageTools(nullptr);
  FreeSpellcheckGlobals();
  FreeHyphManager();
}
