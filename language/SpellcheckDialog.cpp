#include "language/SpellcheckDialog.h"

#include "document/Doc.h"
#include "document/Par.h"

namespace {

class TLeavingDialog final : public TSpellcheckDialog {
public:
  TSpellcheckAnswer Ask(const TSpellcheckQuestion&, AnsiString&) override { return TSpellcheckAnswer::Leave; }
};

class TDirectEdits final : public TSpellingEdits {
public:
  void Replace(TDoc& doc, const TDocRange& range, const AnsiString& text, bool) override {
    TPar* par = doc.ParAt(range.Start.Par);
    if (!par || range.End.Par != range.Start.Par || range.End.Char < range.Start.Char) return;
    const int32_t first = par->CharToOffset(range.Start.Char);
    const int32_t last = par->CharToOffset(range.End.Char);
    if (!par->DeleteStream(first, last - first)) return;
    par->InsertStream(first, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    par->Flags &= static_cast<uint8_t>(~pfSpellingValid);
    par->SpellGeneration = 0;
  }
};

TSpellcheckDialog* gDialog = nullptr;
TSpellingEdits* gEdits = nullptr;

}  // namespace

TSpellcheckDialog::~TSpellcheckDialog() = default;
TSpellingEdits::~TSpellingEdits() = default;

void RegisterSpellcheckDialog(TSpellcheckDialog* dialog) { gDialog = dialog; }
TSpellcheckDialog& SpellcheckDialog() {
  static TLeavingDialog builtIn;
  return gDialog ? *gDialog : builtIn;
}

void RegisterSpellingEdits(TSpellingEdits* edits) { gEdits = edits; }
TSpellingEdits& SpellingEdits() {
  static TDirectEdits builtIn;
  return gEdits ? *gEdits : builtIn;
}
