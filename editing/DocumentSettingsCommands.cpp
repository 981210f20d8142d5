/*
 * Changes settings of the whole document through undoable records. Each command returns early when
 * nothing would change; otherwise it builds a record with the new values, calls Undo to apply
 * them, adds it to the open operation and keeps caret and selection.
 */
#include "editing/DocumentSettingsCommands.h"

#include <memory>

#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/PostActions.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/FormatOperations.h"
#include "editing/UndoHistory.h"

namespace {

}  // namespace

void ChangeHyphOptions(TDoc& doc, const int32_t values[3]) {
  // Packs both flags as values[0] does: with both at 1 the result is 1 + 256 = 257. Bits above the
  // low 16 are not compared.
  const int32_t flags = doc.AutoHyphenation | (doc.HyphenateCaps << 8);
  if ((values[0] & 0xFFFF) == flags && values[1] == doc.HyphenationZone && values[2] == doc.ConsecutiveHyphens)
    return;
  auto record = std::make_unique<TChangeHyphOptionsOperation>(doc, values[0], values[1], values[2]);
  record->Undo();
  AddSubOperation(doc, std::move(record));
  KeepCaretAndSelection(doc);
}

void SetDefaultLanguage(TDoc& doc, int32_t language) {
  if (language == doc.DefaultAttrs[csLanguage] || !UndoHistory(doc).Current) return;
  auto record = std::make_unique<TChangeDefLangOperation>(doc, language);
  record->Undo();
  AddSubOperation(doc, std::move(record));
  KeepCaretAndSelection(doc);
}

int32_t DocumentDefaultLanguage(const TDoc& doc) {
  const int32_t language = doc.DefaultAttrs[csLanguage];
  // Unset values and the program's own default both count as no choice.
  if (language <= 0 || language == kUndefined || language == DefaultCharAttrs[csLanguage]) return 0;
  return language;
}

void RegisterDocumentSettingsActions() {
  RegisterEditAction<TChangeHyphOptionsArgs>([](TDoc& doc, TChangeHyphOptionsArgs& a) { ChangeHyphOptions(doc, a.Values); });
  RegisterEditAction<TSetDefaultLanguageArgs>(
      [](TDoc& doc, TSetDefaultLanguageArgs& a) { SetDefaultLanguage(doc, a.Language); },
      {}, [](TDoc& doc, TSetDefaultLanguageArgs&) { EditingHost().RestartSpellChecking(doc); });
}
