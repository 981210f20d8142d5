#include "shell/ui/SpellingLink.h"

#include <QApplication>

#include <vector>

#include "core/MessageServices.h"
#include "document/Doc.h"
#include "language/AutoSpell.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "shell/DocDispatcher.h"

namespace {

constexpr int kStepInterval = 10;           // ms between two steps of the background pass
constexpr int32_t kMisspellingSound = 2180;  // a word-end character typed after a misspelt word

}  // namespace

TSpellingLink::TSpellingLink(TDocDispatcher& documents) : FDocuments(documents) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(kStepInterval);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
  for (const auto& entry : FDocuments.Docs()) DocOpened(*entry->Doc);
  ActiveDocChanged();
}

TSpellingLink::~TSpellingLink() {
  const std::vector<TDoc*> documents = SpellingDocuments();
  for (TDoc* doc : documents) RemoveSpellingDocument(doc);
}

void TSpellingLink::DocOpened(TDoc& doc) {
  AddSpellingDocument(&doc);
  RestartAutoSpellcheck(doc);
  FTimer.start();
}

void TSpellingLink::DocClosing(TDoc& doc) { RemoveSpellingDocument(&doc); }

void TSpellingLink::ActiveDocChanged() {
  TDoc* active = FDocuments.ActiveDoc();
  SetActiveSpellingDocument(active);
  if (active && active->BackgroundSpelling == 5) FTimer.start();
}

void TSpellingLink::Restart(TDoc& doc) {
  RestartAutoSpellcheck(doc);
  if (doc.BackgroundSpelling == 5) FTimer.start();
}

void TSpellingLink::PlayEvent(int32_t event, bool) { MessageShell().PlayEventSound(event); }

void TSpellingLink::CharacterTyping(TDoc& doc, uint8_t character) {
  FPendingBefore = BeforeTypedCharacter(doc, character);
}

void TSpellingLink::CharacterTyped(TDoc& doc, uint8_t character) {
  const bool pendingBefore = FPendingBefore;
  FPendingBefore = false;
  if (AfterTypedCharacter(doc, character, pendingBefore)) PlayEvent(kMisspellingSound, false);
  if (doc.BackgroundSpelling == 5) FTimer.start();
}

void TSpellingLink::Step() {
  TDoc* doc = FDocuments.ActiveDoc();
  if (!doc || !(SpellFlags() & sfAsYouType)) return;
  // Nothing while a modal dialog keeps the main window disabled.
  if (QApplication::activeModalWidget()) {
    FTimer.start();
    return;
  }
  BackgroundSpellStep(*doc, SpellTickCount());
  if (doc->SpellMarksRepaintPending) RepaintSpellMarks(*doc);
  // The timer runs again while the pass has work; an edit or a new document starts it again.
  if (doc->BackgroundSpelling == 5) FTimer.start();
}
