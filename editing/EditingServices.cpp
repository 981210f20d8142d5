#include "editing/EditingServices.h"

#include <stdexcept>

#include "editing/ImportDocument.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"

TAutoCorrectRules::~TAutoCorrectRules() = default;

namespace {

class TBuiltinAutoCorrectRules : public TAutoCorrectRules {
public:
  // The language is ignored: each one gets the same default rule set, returned by reference to a
  // member that nothing changes.
  const TAutoCorrectRuleSet& RulesFor(int32_t) const override { return FRules; }

private:
  TAutoCorrectRuleSet FRules;
};

const TAutoCorrectRules* RegisteredRules = nullptr;

}  // namespace

void RegisterAutoCorrectRules(const TAutoCorrectRules* rules) { RegisteredRules = rules; }

const TAutoCorrectRules& AutoCorrectRules() {
  static const TBuiltinAutoCorrectRules builtin;
  return RegisteredRules ? *RegisteredRules : builtin;
}

TRichTextMemory::~TRichTextMemory() = default;
TPasteService::~TPasteService() = default;
TScratchCopy::~TScratchCopy() = default;
TTableEditing::~TTableEditing() = default;
TEditingDialogs::~TEditingDialogs() = default;

// The clip goes in as edit action 14 does it, inside the operation already open.
void TPasteService::PasteRichText(TDoc& doc, const TMemory& text, int32_t pasteMode) {
  // No operation is opened here, so the caller must already be inside one for the paste to be
  // undone with it.
  TPasteData data;
  data.SourceKind = psRichTextBuffer;
  // Bit 1 is always set, and bit 2 is added unless pasteMode is 1: mode 1 gives 1, mode 3 gives 1
  // | 2 = 3, as does any other value.
  data.PasteOptions = static_cast<uint8_t>(1 | (pasteMode == 1 ? 0 : 2));
  // Only the address is stored, so the caller's text must stay alive until Paste returns.
  data.Buffer = &text;
  Paste(doc, data);
}

void TPasteService::PasteSymbol(TDoc& doc, const AnsiString& fontName, const WideString& text, int32_t) {
  InsertSymbolText(doc, fontName, text);
}

// The output memory is left untouched, so a caller must check the result before using it.
bool TScratchCopy::WriteSelection(TDoc&, uint32_t, TMemory&) { return false; }
void TTableEditing::NormalizeTable(TDoc&, int32_t) {}
void TTableEditing::DeleteCells(TDoc&, int32_t) {}
bool TEditingDialogs::EditDocProperties(TDoc&) { return false; }
bool TEditingDialogs::EditListFormat(TDoc&, TListFormatRequest&) { return false; }

namespace {
// These start as null by constant initialization, before any constructor of a global object runs,
// so a provider that registers that early is not overwritten.
TRichTextMemory* RegisteredRichText = nullptr;
TPasteService* RegisteredPaste = nullptr;
TScratchCopy* RegisteredScratch = nullptr;
TTableEditing* RegisteredTables = nullptr;
TEditingDialogs* RegisteredDialogs = nullptr;
}  // namespace

void RegisterRichTextMemory(TRichTextMemory* service) { RegisteredRichText = service; }
void RegisterPasteService(TPasteService* service) { RegisteredPaste = service; }
void RegisterScratchCopy(TScratchCopy* service) { RegisteredScratch = service; }
void RegisterTableEditing(TTableEditing* service) { RegisteredTables = service; }
void RegisterEditingDialogs(TEditingDialogs* service) { RegisteredDialogs = service; }

TRichTextMemory& RichTextMemory() {
  if (!RegisteredRichText)
    throw std::runtime_error("No rich-text reader and writer is registered for editing (the files subsystem provides it)");
  return *RegisteredRichText;
}
TPasteService& PasteService() {
  static TPasteService builtin;
  return RegisteredPaste ? *RegisteredPaste : builtin;
}
TScratchCopy& ScratchCopy() {
  static TScratchCopy builtin;
  return RegisteredScratch ? *RegisteredScratch : builtin;
}
TTableEditing& TableEditing() {
  static TTableEditing builtin;
  return RegisteredTables ? *RegisteredTables : builtin;
}
TEditingDialogs& EditingDialogs() {
  static TEditingDialogs builtin;
  return RegisteredDialogs ? *RegisteredDialogs : builtin;
}
