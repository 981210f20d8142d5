#include "shell/ui/SpellingLink.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/CharClasses.h"
#include "core/DataLocations.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "core/MessageServices.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "language/AutoSpell.h"
#include "language/AutocorrectDocument.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckDialog.h"
#include "language/SpellcheckFormModel.h"
#include "language/SpellcheckManager.h"
#include "core/Messages.h"
#include "language/SpellcheckLexicon.h"
#include "language/Spellchecker.h"
#include "language/ThesaurusCommand.h"
#include "language/ZidadUvudList.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "document/CharFormat.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "document/Line.h"
#include "document/layout/ViewGeometry.h"
#include "core/FontManager.h"
#include "platform/CodePage.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/sounds/SoundEvents.h"
#include "shell/sounds/SoundManager.h"
#include "window/CaretPopups.h"
#include "window/ClipChooser.h"
#include "window/DocFormServices.h"
#include "window/DocForm.h"
#include "window/ui/CaretPopupList.h"
#include "window/ui/ClipChooserForm.h"
#include "window/ui/ClipPagePicture.h"
#include "shell/ui/PreviewForms.h"
#include "window/ClipLibrary.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

constexpr int kStepInterval = 10;           // ms between two steps of the background pass
// Steps (about a second when the program is idle) that the pass waits at start-up for the first
// paint: counted in steps rather than in time, so that a start slowed down by a busy machine
// does not let the pass load the spellcheckers before the first page is shown.
constexpr int kFirstPaintWaits = 100;
constexpr int32_t kMisspellingSound = 2180;  // a word-end character typed after a misspelt word
constexpr int kIdleDelay = 10;              // ms of idleness before the next misspelling is looked for
constexpr int32_t kAutoCorrectSound = 2200;  // AutoCorrect changed the typed text
constexpr int kTypingCodePage = 1252;       // the code page of the characters the windows type
constexpr int32_t kCompletionListSound = 2190;  // the Zidad Uvud list opens

int ScreenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 768;
}

// The file name of a dictionary without folder and extension.
WideString DictionaryName(const std::string& fileName) {
  return QString::fromStdString(std::filesystem::path(fileName).stem().string()).toStdU16String();
}

// After an apostrophe or a word delimiter typed in a document window, with AutoCorrect as you
// type on and the character gone in before the caret: edit action 26 for it. True when it
// corrected something.
bool AutoCorrectTypedCharacter(TDoc& doc, uint8_t character) {
  if (!Options().Autocorrect.AsYouType || (character != '\'' && !IsDelimiterChar[character])) return false;
  const TEditAction* action = EditAction(TAutoCorrectAfterTypingArgs::Action);
  if (!action || !action->Routine) return false;
  if (doc.Edit.HasSelection() || doc.Edit.Caret.Char <= 0) return false;
  TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  if (!par || doc.Edit.Caret.Char > par->CharCount()) return false;
  const char byte = static_cast<char>(character);
  const WideString typed = CodePageToWide(kTypingCodePage, std::string_view(&byte, 1));
  par->BuildUnicodeText();
  if (typed.size() != 1 || !par->UnicodeChars() || par->UnicodeChars()[doc.Edit.Caret.Char - 1] != typed[0]) return false;
  TAutoCorrectAfterTypingArgs correct;
  correct.Delimiter = typed[0];
  const uint32_t before = GetLastOperationSerial(doc);
  ExecuteCommand(doc, correct);
  return GetLastOperationSerial(doc) != before;
}

// The byte spelling as you type and AutoCorrect take for a typed character: the character in the
// windows' code page; for one outside it (Greek, Cyrillic, CJK ...) a stand-in of its kind, a
// letter for a character of a word and a space for one that ends a word, which is all they read
// of it (the text itself they read from the document).
uint8_t TypedByteOf(char32_t typed) {
  const char16_t units[2] = {static_cast<char16_t>(typed), 0};
  if (typed <= 0xFFFF) {
    const std::string bytes = WideToCodePage(kTypingCodePage, std::u16string_view(units, 1), '\0');
    if (bytes.size() == 1 && bytes[0] != '\0') return static_cast<uint8_t>(bytes[0]);
  }
  const bool ofWord = QChar::isLetterOrNumber(typed) || QChar::isMark(typed);
  return ofWord ? 'a' : ' ';
}

// A chosen completion holding a word end: with AutoCorrect as you type on, edit action 26 runs for
// the first one as if that character had just been typed there (the words before it are
// corrected as typed words would be); the caret then goes back to the completion's end. True when
// it corrected something.
bool AutoCorrectCompletion(TDoc& doc, const TDocPos& start) {
  if (!Options().Autocorrect.AsYouType) return false;
  const TEditAction* action = EditAction(TAutoCorrectAfterTypingArgs::Action);
  if (!action || !action->Routine) return false;
  const TDocPos caret = doc.Edit.Caret;
  TPar* par = doc.ParAt(caret.Par);
  if (!par || start.Par != caret.Par || caret.Char > par->CharCount()) return false;
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  if (!chars) return false;
  for (int32_t k = std::max(0, start.Char); k < caret.Char; ++k) {
    if (!IsDelimiterChar[TypedByteOf(chars[k])]) continue;
    const int32_t length = par->CharCount();
    MoveCaret(doc, caret.Par, k + 1, cmDeselect, 0);
    TAutoCorrectAfterTypingArgs correct;
    correct.Delimiter = chars[k];
    const uint32_t serial = GetLastOperationSerial(doc);
    ExecuteCommand(doc, correct);
    const TPar* after = doc.ParAt(caret.Par);
    const int32_t back = caret.Char + (after ? after->CharCount() - length : 0);
    MoveCaret(doc, caret.Par, back, cmDeselect, 0);
    return GetLastOperationSerial(doc) != serial;
  }
  return false;
}

}  // namespace

TSpellingLink::TSpellingLink(TDocDispatcher& documents, std::function<QPixmap(int32_t id)> toolbarPicture)
    : FDocuments(documents), FToolbarPicture(std::move(toolbarPicture)) {
  if (!FToolbarPicture) throw std::invalid_argument("spelling as you type needs the toolbars' pictures");
  FTimer.setSingleShot(true);
  FTimer.setInterval(kStepInterval);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
  FNextMisspelling.setSingleShot(true);
  FNextMisspelling.setInterval(kIdleDelay);
  QObject::connect(&FNextMisspelling, &QTimer::timeout, [this] { ShowNextMisspelling(); });
  for (const auto& entry : FDocuments.Docs()) DocOpened(*entry->Doc);
  ActiveDocChanged();
  RegisterAutocorrectPopup(&FAutocorrectPopup);
}

TSpellingLink::~TSpellingLink() {
  RegisterAutocorrectPopup(nullptr);
  const std::vector<TDoc*> documents = SpellingDocuments();
  for (TDoc* doc : documents) RemoveSpellingDocument(doc);
}

void TSpellingLink::DocOpened(TDoc& doc) {
  AddSpellingDocument(&doc);
  RestartAutoSpellcheck(doc);
  FTimer.start();
}

void TSpellingLink::DocClosing(TDoc& doc) {
  if (FLanguageCheck) FLanguageCheck->Forget(doc);
  RemoveSpellingDocument(&doc);
}

void TSpellingLink::StartLanguageChecks(TWrongLanguageClock clock,
                                        std::function<void(TDoc&, const TWrongLanguageCounts&)> verdict) {
  FLanguageCheck = std::make_unique<TWrongLanguageCheck>(std::move(clock));
  FLanguageVerdict = std::move(verdict);
}

void TSpellingLink::ActiveDocChanged() {
  TDoc* active = FDocuments.ActiveDoc();
  SetActiveSpellingDocument(active);
  if (active && active->BackgroundSpelling == 5) FTimer.start();
}

void TSpellingLink::Restart(TDoc& doc) {
  RestartAutoSpellcheck(doc);
  if (doc.BackgroundSpelling == 5) FTimer.start();
}

bool TSpellingLink::TypingSoundsEnabled() const {
  const TSoundManager* sounds = SoundManager();
  return sounds && sounds->TypingSoundsEnabled();
}

bool TSpellingLink::EventHasSound(int32_t event) const {
  TSoundManager* sounds = SoundManager();
  if (!sounds || sounds->Settings.IsDisabled(event)) return false;
  // Key strokes of every kind are silent while the Keystroke event is off.
  if (event >= kSoundEventKeystroke && event <= kSoundEventLastKeystroke && !sounds->TypingSoundsEnabled()) return false;
  return !sounds->Settings.GetOverride(event).empty() || sounds->HasSoundFor(event);
}

void TSpellingLink::PlayEvent(int32_t event, bool keepPlaying) {
  if (TSoundManager* sounds = SoundManager(); sounds && keepPlaying) sounds->NoRestartEvent = event;
  MessageShell().PlayEventSound(event);
}

void TSpellingLink::CharacterTyping(TDoc& doc, char32_t typed) {
  FPendingBefore = BeforeTypedCharacter(doc, TypedByteOf(typed));
}

void TSpellingLink::CharacterTyped(TDoc& doc, char32_t typed) {
  const uint8_t character = TypedByteOf(typed);
  const bool pendingBefore = FPendingBefore;
  FPendingBefore = false;
  // AutoCorrect first: the word the delimiter ends is checked as it stands afterwards.
  if (AutoCorrectTypedCharacter(doc, character)) PlayEvent(kAutoCorrectSound, false);
  if (AfterTypedCharacter(doc, character, pendingBefore)) PlayEvent(kMisspellingSound, false);
  if (doc.BackgroundSpelling == 5) FTimer.start();
  if (FClipChooser && Options().ClipLib.ReplaceAsYouType) UpdateClipChooser(doc);
  if (!(FClipChooser && FClipChooser->Active())) UpdateCompletions(doc);
}

void TSpellingLink::UpdateCompletions(TDoc& doc) {
  TSpellcheckManager& manager = SpellcheckManager();
  manager.ComputeCompletions(doc, EditingHost().OverwriteMode());
  TDocFormWidget* window = DocFormWidgetOf(doc);
  const TSpellchecker* spellchecker = manager.CompletionSpellchecker;
  if (manager.Completions.empty() || !window || !spellchecker) {
    if (FCompletionList) FCompletionList->HideList();
    return;
  }
  if (!FCompletionList) {
    FCompletionList = std::make_unique<TCaretPopupList>();
    // A double click chooses as Enter in the active document's window does.
    FCompletionList->Chosen = [this] {
      if (TDoc* active = FDocuments.ActiveDoc()) AcceptPopupEntry(*active);
    };
  }
  std::vector<WideString> texts;
  for (const TCompletion& completion : manager.Completions) texts.push_back(spellchecker->LanguageToWide(completion.Text));
  // The list shows in the typed text's font (face, size at the view's zoom, bold, italic).
  TCharFormat attrs;
  GetCharAttrsAt(doc, doc.Edit.Caret, attrs);
  QFont font;
  if (FontManager && attrs[csFont] >= 0 && attrs[csFont] < FontManager->FontCount())
    font.setFamily(QString::fromStdString(FontManager->FontName(attrs[csFont])));
  const int32_t zoom = window->Form() ? window->Form()->View().ZoomPercent : 100;
  if (attrs[csSize] > 0) font.setPointSize(std::max(1, attrs[csSize] * zoom / 200));
  // A bold or slanted prefix is completed in the same face.
  font.setBold(attrs[csBold] > 0);
  font.setItalic(attrs[csItalic] > 0);
  const TCompletionSpan span = manager.CompletionSpan;
  const WideString prefix = GetRangeTextW(doc, TDocRange{{span.Par, span.Start, 0, 0}, doc.Edit.Caret}, true);
  int prefixWidth = QFontMetrics(font).horizontalAdvance(QString::fromStdU16String(prefix));
  // The list starts under the prefix as laid out on the caret line (its characters may differ in
  // size from the caret's), from the line's start when the prefix began on an earlier line.
  if (TDocForm* form = window->Form())
    if (TLine* line = form->View().CaretLine(); line && line->Par && line->Par->Index == span.Par) {
      const int32_t caretChar = doc.Edit.Caret.Char;
      const int32_t from = std::max(span.Start, line->FirstChar);
      if (caretChar >= from && caretChar <= line->FirstChar + line->CharCount)
        prefixWidth = LineCharViewX(*line, caretChar - line->FirstChar, zoom) -
                      LineCharViewX(*line, from - line->FirstChar, zoom);
    }
  const QRect caretRect = window->CaretRect();
  const QPoint below = window->Surface().mapToGlobal(caretRect.bottomLeft() + QPoint(0, 1));
  const bool wasShown = FCompletionList->isVisible();
  FCompletionList->ShowCompletions(std::move(texts), below, caretRect.height(), prefixWidth, font);
  if (!wasShown) PlayEvent(kCompletionListSound, false);
}

bool TSpellingLink::CompletionListShown() const { return FCompletionList && FCompletionList->isVisible(); }

void TSpellingLink::AcceptCompletion(TDoc& doc) {
  QListWidgetItem* item = FCompletionList->List().currentItem();
  TSpellcheckManager& manager = SpellcheckManager();
  const TCompletionSpan span = manager.CompletionSpan;
  const TDocPos caret = doc.Edit.Caret;
  FCompletionList->HideList();
  if (!item || !manager.CompletionSpellchecker || caret.Par != span.Par || caret.Char < span.Start) return;
  const WideString chosen = item->text().toStdU16String();
  const TDocRange typedRange{{span.Par, span.Start, 0, 0}, caret};
  const AnsiString typed = manager.CompletionSpellchecker->WideToLanguage(GetRangeTextW(doc, typedRange, true));
  TReplaceTextArgs replace;
  replace.Start = typedRange.Start;
  replace.End = caret;
  replace.Text = chosen;
  const uint32_t before = GetLastOperationSerial(doc);
  ExecuteCommand(doc, replace);
  if (GetLastOperationSerial(doc) == before) return;
  doc.CountEditingTime();
  // What the completion adds beyond its longest shorter phrase counts as typed.
  size_t known = 0;
  for (size_t k = 1; k < chosen.size(); ++k)
    if (chosen[k] == u' ' && chosen[k - 1] != u' ') known = k;
  doc.TypedChars += static_cast<int32_t>(chosen.size() - known);
  const TDocRange inserted{typedRange.Start, {span.Par, span.Start + static_cast<int32_t>(chosen.size()), 0, 0}};
  manager.CompletionAccepted(doc, inserted, typed);
  AutoCorrectCompletion(doc, typedRange.Start);
  PlayEvent(kAutoCorrectSound, true);
}

void TSpellingLink::SetClipLibrary(IClipLibrarySearch* library) {
  if (FClipChooserForm) FClipChooserForm->hide();
  FClipChooser = library ? std::make_unique<TClipChooser>(*library) : nullptr;
  if (FClipChooser && !FClipChooserForm) {
    FClipChooserForm = std::make_unique<TClipChooserForm>();
    // A double click chooses as Enter in the active document's window does.
    QObject::connect(&FClipChooserForm->List(), &QListWidget::itemDoubleClicked, &FClipChooserForm->List(),
                     [this](QListWidgetItem* item) {
                       TDoc* active = FDocuments.ActiveDoc();
                       if (!item || !active || !FClipChooser || !FClipChooser->Active()) return;
                       FClipChooser->Highlight(FClipChooserForm->List().row(item));
                       FClipChooserForm->List().setCurrentItem(item);
                       AcceptPopupEntry(*active);
                     });
  }
  if (FClipChooserForm) {
    FClipChooserForm->ToolbarPicture = FToolbarPicture;
    FClipChooserForm->Preview = [this](const std::string& clip) { PreviewClip(clip); };
  }
}

void TSpellingLink::PreviewClip(const std::string& clip) {
  // The preview window takes the focus from the document window, which would close the pop-up.
  FPreviewing = true;
  struct TEnd {
    bool& Flag;
    ~TEnd() { Flag = false; }
  } end{FPreviewing};
  const std::string name = std::filesystem::path(clip).filename().string();
  if (IsPictureClip(clip)) {
    const QImage picture = ClipPictureImage(clip);
    if (!picture.isNull()) ShowImagePreview(picture, name, false);
    return;
  }
  const QImage page = RenderClipFirstPage(clip, true);
  if (!page.isNull()) ShowImagePreview(page, name, true);
}

void TSpellingLink::UpdateClipChooser(TDoc& doc) {
  // The caret paragraph's text up to the caret, at most the span a key is looked for in.
  const TDocPos caret = doc.Edit.Caret;
  const TDocPos start{caret.Par, std::max(0, caret.Char - kClipKeySpan), 0, 0};
  FClipChooser->ShowForTypedKey(GetRangeTextW(doc, TDocRange{start, caret}, true), start, caret);
  TDocFormWidget* window = DocFormWidgetOf(doc);
  if (!window) return;
  // Just below the caret's line.
  const QRect caretRect = window->CaretRect();
  const QPoint below = window->Surface().mapToGlobal(caretRect.bottomLeft() + QPoint(0, 1));
  FClipChooserForm->ShowChooser(*FClipChooser, below, caretRect.height(), Options().ClipLib.Thumbnails);
}

bool TSpellingLink::ClosePopups(TDoc&) {
  if (CompletionListShown()) {
    FCompletionList->HideList();
    return true;
  }
  if (!FClipChooser || !FClipChooser->Active() || FPreviewing) return false;
  FClipChooser->Hide();
  FClipChooserForm->hide();
  return true;
}

void TSpellingLink::PopupListKey(TDoc&, uint8_t key) {
  if (CompletionListShown()) {
    FCompletionList->MoveHighlight(key);
    return;
  }
  if (!FClipChooser || !FClipChooser->Active() || !FClipChooserForm) return;
  QListWidget& list = FClipChooserForm->List();
  const bool thumbnails = Options().ClipLib.Thumbnails;
  const int32_t pageItems = FClipChooser->ListHeight(ScreenHeight(), thumbnails) / FClipChooser->ItemHeight(thumbnails);
  const int32_t row = MovedPopupHighlight(list.currentRow(), list.count(), pageItems, key);
  if (row < 0) return;
  FClipChooser->Highlight(row);
  list.setCurrentRow(row);
  list.scrollToItem(list.item(row));
}

void TSpellingLink::AcceptPopupEntry(TDoc& doc) {
  if (CompletionListShown()) {
    AcceptCompletion(doc);
    return;
  }
  if (!FClipChooser || !FClipChooser->Active()) return;
  const std::vector<std::string>& entries = FClipChooser->Entries();
  const int32_t highlighted = FClipChooserForm ? FClipChooserForm->List().currentRow() : FClipChooser->Highlighted();
  if (highlighted < 0 || highlighted >= static_cast<int32_t>(entries.size())) return;
  const std::string entry = entries[static_cast<size_t>(highlighted)];
  if (FClipChooser->ListsFolders()) {
    FClipChooser->ShowFolder(entry);
    if (TDocFormWidget* window = DocFormWidgetOf(doc)) {
      const QRect caretRect = window->CaretRect();
      const QPoint below = window->Surface().mapToGlobal(caretRect.bottomLeft() + QPoint(0, 1));
      FClipChooserForm->ShowChooser(*FClipChooser, below, caretRect.height(), Options().ClipLib.Thumbnails);
    }
    return;
  }
  const TDocRange key = FClipChooser->Key();
  ClosePopups(doc);
  if (!(key.Start.Par == key.End.Par && key.Start.Char == key.End.Char)) {
    TCompoundFragment range;
    range.SetRange(key.Start.Par, key.Start.Char, key.End.Par, key.End.Char);
    TDeleteRangeArgs remove;
    remove.Fragment = &range;
    ExecuteCommand(doc, remove);
  }
  const uint32_t keyRemoved = GetLastOperationSerial(doc);
  // The chosen clip is the current clip for the insertion; the one before comes back.
  const std::string savedClip = Options().ClipLib.RecentClip;
  const bool wise = Options().Edit.WiseCutPaste;
  Options().ClipLib.RecentClip = ShortenStoredPath(entry);
  Options().Edit.WiseCutPaste = false;
  struct TRestore {
    std::string Clip;
    bool Wise;
    ~TRestore() {
      Options().ClipLib.RecentClip = Clip;
      Options().Edit.WiseCutPaste = Wise;
    }
  } restore{savedClip, wise};
  WindowShell().ExecuteCommand(5200);
  if (GetLastOperationSerial(doc) == keyRemoved) return;
  // The key's removal and the insertion are undone as one step of the insertion's kind.
  TUndoHistory& history = UndoHistory(doc);
  const int32_t index = doc.Edit.LastDoneIndex;
  if (index < 1 || index >= static_cast<int32_t>(history.Operations.size())) return;
  TOperation& inserted = *history.Operations[static_cast<size_t>(index)];
  TOperation& removed = *history.Operations[static_cast<size_t>(index - 1)];
  if (removed.Serial != keyRemoved) return;
  inserted.LinkedToPrevious = 1;
  removed.Kind = inserted.Kind;
}

bool TSpellingLink::PopupShown(TDoc&) const { return CompletionListShown() || (FClipChooser && FClipChooser->Active()); }

bool TSpellingLink::ClipChooserKey(TDoc&, TDocRange& key) const {
  if (!FClipChooser || !FClipChooser->Active()) return false;
  key = FClipChooser->Key();
  return true;
}

void TSpellingLink::Step() {
  TDoc* doc = FDocuments.ActiveDoc();
  if (!doc || !(SpellFlags() & sfAsYouType)) return;
  // Nothing while a modal dialog keeps the main window disabled, or while a search that pumps
  // messages holds the document (its deferred-painting flag set).
  if (QApplication::activeModalWidget() || doc->Flag(dfPaintingDeferred)) {
    FTimer.start();
    return;
  }
  // At start-up the first page is shown before the pass loads the spellcheckers: a document not
  // yet painted waits for its paint, about a second at most.
  if (doc->Window() && !doc->Flag(dfPainted) && FFirstPaintWaits < kFirstPaintWaits) {
    ++FFirstPaintWaits;
    FTimer.start();
    return;
  }
  const bool checking = doc->BackgroundSpelling == 5;
  if (checking) {
    BackgroundSpellStep(*doc, SpellTickCount());
    if (doc->SpellMarksRepaintPending) RepaintSpellMarks(*doc);
    // The pass ended: a document with many misspellings may hold text of another language.
    if (doc->BackgroundSpelling != 5 && FLanguageCheck) FLanguageCheck->Start(*doc);
  } else if (FLanguageCheck && FLanguageCheck->Running(*doc)) {
    TWrongLanguageCounts counts;
    if (FLanguageCheck->Step(*doc, counts) && FLanguageVerdict) FLanguageVerdict(*doc, counts);
  }
  // The timer runs again while the pass or the check has work; an edit or a new document starts
  // it again.
  if (doc->BackgroundSpelling == 5 || (FLanguageCheck && FLanguageCheck->Running(*doc))) FTimer.start();
}

bool TSpellingLink::MisspelledAtCaret(TDoc& doc, TSpellingFinding& finding) {
  finding = {};
  CheckTypedWord(doc, true);
  SetActiveSpellingDocument(&doc);
  TSpellcheckManager& manager = SpellcheckManager();
  manager.CheckWordAtCaret();
  const TMisspeltWordAtCaretPos& word = manager.MisspeltWordAtCaret;
  if (word.Span.Length <= 0) return false;
  finding.Problem = word.Doubled ? spDoubled : word.NoSpellchecker ? spNoSpellchecker : word.Misspelt ? spMisspelt : spNone;
  if (finding.Problem == spNone) return false;
  const int32_t start = word.Doubled ? word.RangeEndChar - static_cast<int32_t>(word.PairText.size()) : word.RangeStartChar;
  finding.Word = {TDocPos{word.RangeStartPar, start, 0, 0}, TDocPos{word.RangeEndPar, word.RangeEndChar, 0, 0}};
  finding.Language = word.Language;
  if (const TSpellchecker* spellchecker = word.Spellchecker) {
    for (const AnsiString& suggestion : word.Suggestions)
      finding.Suggestions.push_back(spellchecker->LanguageToWide(suggestion));
    for (const TSpellchecker::TLexiconItem& item : spellchecker->EditableLexicons)
      finding.Dictionaries.push_back(DictionaryName(item.FileName));
  }
  return true;
}

void TSpellingLink::SpellingChoice(TDoc& doc, const TSpellingFinding& finding, const TSpellingChoice& choice) {
  TSpellcheckManager& manager = SpellcheckManager();
  const TMisspeltWordAtCaretPos& word = manager.MisspeltWordAtCaret;
  switch (choice.Kind) {
    case sckReplace:
    case sckAutoCorrect:
      if (choice.Value >= 0 && static_cast<size_t>(choice.Value) < word.Suggestions.size() &&
          static_cast<size_t>(choice.Value) < finding.Suggestions.size()) {
        const AnsiString suggestion = word.Suggestions[static_cast<size_t>(choice.Value)];
        // The rule corrects the word from now on when it is typed again.
        if (choice.Kind == sckAutoCorrect) AutocorrectManager().AddReplacement(word.Language, word.Word, suggestion);
        manager.RunSpellcheck(doc, 5, suggestion);
      }
      break;
    case sckAddToDictionary:
      if (word.Spellchecker)
        word.Spellchecker->AddWordToDictionary(word.Doubled ? word.PairText : word.Word, choice.Value);
      break;
    case sckEditDictionary:
      if (word.Spellchecker)
        word.Spellchecker->EditDictionary(choice.Value, word.Doubled ? word.PairText : word.Word);
      break;
    default:
      break;
  }
  RepaintSpellMarks(doc);
}

void TSpellingLink::RunCommand(TDoc* doc, int32_t command) {
  TSpellcheckManager& manager = SpellcheckManager();
  const TMisspeltWordAtCaretPos& word = manager.MisspeltWordAtCaret;
  switch (command) {
    case 800:
      // Without the window that asks about each word the check would leave every misspelling
      // and report success.
      if (!doc || !SpellcheckDialogRegistered()) return;
      CheckTypedWord(*doc, true);
      manager.RunSpellcheck(*doc, 0, nullptr);
      break;
    case 813:
      if (word.Spellchecker) word.Spellchecker->IgnoreWord(word.Doubled ? word.PairText : word.Word);
      break;
    case 814:
      manager.ClearIgnoredWords();
      break;
    case 816:
    case 817: {
      if (!word.Spellchecker) return;
      if (!EnsureUserDictionary(*word.Spellchecker, word.Language)) return;
      const int index = 0;
      const AnsiString& text = word.Doubled ? word.PairText : word.Word;
      if (command == 816) word.Spellchecker->AddWordToDictionary(text, index);
      else word.Spellchecker->EditDictionary(index, text);
      break;
    }
    case 840: {
      if (!doc || !word.Doubled) return;
      // The second of the two words goes.
      SetSelection(*doc, word.RangeStartPar, word.RangeStartChar, 0, word.RangeEndChar, word.RangeEndPar);
      TDeleteRangeArgs args;
      args.Start = TDocPos{word.RangeStartPar, word.RangeStartChar, 0, 0};
      args.End = TDocPos{word.RangeEndPar, word.RangeEndChar, 0, 0};
      ExecuteCommand(*doc, args);
      break;
    }
    case 850:
      if (doc) AutoCorrectDocument(*doc);
      break;
    case 864:
      if (doc) AddSelectionToZidadUvud(*doc);
      break;
    case 880:
      if (doc) LookUpInThesaurus(*doc);
      break;
    case 845:
      if (FNextMisspelling.isActive()) return;  // already looking
      // An open pop-up menu goes first, as an Alt press and release would close it.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      FNextMisspelling.start();
      // The same key goes on to the next misspelling from any window.
      HotKeyManager().RegisterGlobalHotKeys({845});
      break;
    default:
      break;
  }
}

void TSpellingLink::ShowNextMisspelling() {
  TDoc* doc = FDocuments.ActiveDoc();
  if (!doc) return;
  // Not while a modal dialog or a menu is up, or while a search holds the document.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || doc->Flag(dfPaintingDeferred)) {
    FNextMisspelling.start();
    return;
  }
  SetActiveSpellingDocument(doc);
  // Nothing opens over another program: while none of the program's windows is active the
  // search answers no.
  if (!QApplication::activeWindow()) {
    if (doc->BackgroundSpelling == 5) FNextMisspelling.start();
    return;
  }
  if (!SpellcheckManager().IdleCheck()) {
    if (doc->BackgroundSpelling == 5) FNextMisspelling.start();
    return;
  }
  auto* form = dynamic_cast<TDocForm*>(doc->Window());
  // The search selected the word it found: its menu opens there.
  if (form && form->CheckSpellingAtCaret(true)) form->ShowSpellingMenu(doc->Edit.Caret);
}
