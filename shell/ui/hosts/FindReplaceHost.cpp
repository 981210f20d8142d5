/*
 * Runs the Find / Replace window's commands and controls the program's input while a search is
 * under way. BeginSearch and EndSearch bracket a search: the outermost pair remembers the active
 * document, holds input back and later frees it. In between, PumpFindMessages lets pending events
 * run, and the event filter or the pump itself sets FCancelled, which FindCancelled reports.
 * Messages shown through this host lift the hold while they are open. Format commands edit the
 * model's find or replace format and then refresh the window.
 */
#include "shell/ui/hosts/FindReplaceHost.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "core/Messages.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/ChooseLangForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Section.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FontCommandExecutor.h"
#include "dialogs/ui/StyleNameForm.h"
#include "document/StyleList.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/CommandDialogs.h"

namespace {

std::string Utf8(const WideString& text) { return WideToQString(text).toStdString(); }

}  // namespace

TFindReplaceHost::TFindReplaceHost(TDocDispatcher& documents, TMainForm& mainForm)
    : FDocuments(documents), FMainForm(mainForm), FForm(std::make_unique<TFindReplaceForm>(&mainForm, *this)) {
  FForm->RunFormatCommand = [this](int32_t command) { RunFormatCommand(command); };
}

TFindReplaceHost::~TFindReplaceHost() {
  if (FInputHeld) qApp->removeEventFilter(this);
}

TDoc* TFindReplaceHost::ActiveDocument() { return FDocuments.ActiveDoc(); }

void TFindReplaceHost::ShowFindReplace(TDoc& doc, int32_t, int32_t command) {
  const bool wordAtCursor = Options().Edit.FindWordAtCursor;
  FForm->Model().HistoryKeep = Options().General.DocsToKeep;
  switch (command) {
    case 3640: FForm->ShowFindReplace(0, &doc, wordAtCursor); return;
    case 3641: FForm->ShowFindReplace(1, &doc, wordAtCursor); return;
    case 3645: FForm->RunFindCommand(0, &doc, wordAtCursor); return;
    case 3646: FForm->RunFindCommand(1, &doc, wordAtCursor); return;
    case 3647: FForm->RunFindCommand(2, &doc, wordAtCursor); return;
    case 3648: FForm->RunFindCommand(3, &doc, wordAtCursor); return;
    default: return;
  }
}

void TFindReplaceHost::BrowseFind(bool forward) {
  TDoc* doc = ActiveDocument();
  TFindReplaceModel& model = FForm->Model();
  // The boxes are read into the model first, so that newly typed text counts in the test below.
  FForm->ReadBoxes();
  // A format alone is enough to search for: empty text with FindFormatOn and a non-empty format
  // goes on to FindNext.
  if (!doc || (model.FindText.empty() && !(model.FindFormatOn && !model.FindFormat.IsEmpty()))) {
    FForm->ShowFindReplace(0, doc, Options().Edit.FindWordAtCursor);
    return;
  }
  // The direction holds for this one search: browsing backward sets foBackward and leaves the
  // other bits alone. The kept options go back before the window is refreshed, so the user's own
  // direction stays as it was.
  const uint8_t kept = model.Options;
  model.Options = static_cast<uint8_t>(forward ? kept & ~foBackward : kept | foBackward);
  model.FindNext();
  model.Options = kept;
  FForm->WriteBoxes();
  FForm->SyncToOptions();
}

void TFindReplaceHost::RunFormatCommand(int32_t command) {
  TFindReplaceModel& model = FForm->Model();
  const bool find = command == 12001 || command == 12441 || command == 9001 || command == 9301;
  TFindFormat& format = find ? model.FindFormat : model.ReplaceFormat;
  switch (command) {
    case 12001:
    case 12002: {
      TCharFormat chars = format.Char;
      // The dialog works on a copy, so a cancel changes nothing. The language is put back after an
      // accepted edit because it has its own commands, 12441 and 12442.
      const int32_t language = chars[csLanguage];
      if (::EditFontFormat(chars, static_cast<uint8_t>(find ? ffPatterns | ffAnyHighlight : ffPatterns),
                           CopiedCharFormat())) {
        chars[csLanguage] = language;
        format.Char = chars;
      }
      break;
    }
    case 12441:
    case 12442: {
      // The dialog gets 0 in place of kUndefined; the format is written only on acceptance, so
      // cancelling keeps it undefined.
      int32_t language = format.Char[csLanguage] == kUndefined ? 0 : format.Char[csLanguage];
      constexpr int32_t kLanguageHelp = 16000;
      if (ChooseLanguage(language, clOfferNoLanguage | clReportSame, "Language", kLanguageHelp))
        format.Char[csLanguage] = language;
      break;
    }
    case 9001:
    case 9002: {
      TParFormat par = format.Par;
      TDoc* doc = ActiveDocument();
      const TSection* section = doc ? doc->PageSectionOfPar(doc->Edit.Caret.Par) : nullptr;
      const TPageParams page = section ? section->Page : TPageParams();
      if (::EditParaFormat(par, pfPatterns, page.TextWidth, page.Height)) format.Par = par;
      break;
    }
    case 9301:
    case 9302: {
      // A style of the active document, or none.
      TDoc* doc = ActiveDocument();
      const TStyleList none;
      AnsiString name = format.StyleName;
      if (ChooseStyleName(doc ? doc->Styles() : none, name)) format.StyleName = name;
      break;
    }
    default:
      break;
  }
  FForm->UpdateControls(false);
  FForm->SyncToOptions();
}

// A message shown in the middle of a search (the wrap-around question) takes the user's clicks and
// keys: input is let through, the cursor is the normal one and Esc answers the message instead
// of cancelling; the search's hold on input comes back once the message is answered.
class TFindReplaceHost::TInputLetThrough {
public:
  // FHeld records whether input was held on entry, so a message outside a search does not leave a
  // hold behind.
  explicit TInputLetThrough(TFindReplaceHost& host) : FHost(host), FHeld(host.FInputHeld) {
    if (FHeld) FHost.HoldInput(false);
  }
  ~TInputLetThrough() {
    if (FHeld) FHost.HoldInput(true);
  }
  TInputLetThrough(const TInputLetThrough&) = delete;
  TInputLetThrough& operator=(const TInputLetThrough&) = delete;

private:
  TFindReplaceHost& FHost;
  bool FHeld;
};

void TFindReplaceHost::ShowInformation(const WideString& text) {
  TInputLetThrough answerable(*this);
  ShowInfoMsg(Utf8(text));
}

bool TFindReplaceHost::AskOptional(int32_t index, const WideString& text) {
  TInputLetThrough answerable(*this);
  return ShowOptionalMessage(Utf8(text), mtConfirmation, static_cast<uint8_t>(index)) == mrYes;
}

void TFindReplaceHost::HoldInput(bool held) {
  // Repeated calls with the same value stop here. Qt stacks override cursors, so each one set
  // needs its own restore; a doubled hold would leave the wait cursor on.
  if (held == FInputHeld) return;
  FInputHeld = held;
  if (held) {
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HotKeyManager().RegisterEscHotKey();
  } else {
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    HotKeyManager().UnregisterEscHotKey();
  }
}

void TFindReplaceHost::BeginSearch() {
  // Only the outermost begin sets up. With one nested search the depth goes to 2, and the first
  // EndSearch brings it back to 1 and keeps the hold.
  if (FSearchDepth++ > 0) return;
  FCancelled = false;
  FSearched = ActiveDocument();
  FSearchedClosed = false;
  HoldInput(true);
  // The first pump, as every later one, notices a close of the document.
  PumpFindMessages();
}

void TFindReplaceHost::EndSearch() {
  // An end without a begin is ignored, so the depth cannot go below 0. FSearchedClosed is left
  // standing, so SearchedDocumentClosed still answers after the search, until the next outermost
  // begin.
  if (FSearchDepth == 0 || --FSearchDepth > 0) return;
  HoldInput(false);
  FCancelled = false;
  FSearched = nullptr;
}

bool TFindReplaceHost::eventFilter(QObject* watched, QEvent* event) {
  // A modal window that came up during the search (a message from elsewhere) is answerable.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Events for the modal window and the widgets inside it pass; other windows stay held back.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == modal) return QObject::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) FCancelled = true;
      // Returning true keeps the key from its widget; Esc only sets the flag, which the search
      // finds when it next asks FindCancelled.
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Close:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

void TFindReplaceHost::PumpFindMessages() {
  TDoc* doc = FSearched;
  if (doc) doc->PushFlagOn(dfPaintingDeferred);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A document closed meanwhile (by a way the filter does not hold back) ends the search before
  // it is read again.
  bool open = false;
  // The search compares addresses without reading through doc, which may have been destroyed
  // during the event processing.
  for (const auto& entry : FDocuments.Docs())
    if (entry->Doc.get() == doc) open = true;
  if (doc && !open) {
    FSearchedClosed = true;
    FCancelled = true;
    // Leaves without PopFlag, because the document that carried the flag is gone.
    return;
  }
  if (doc) doc->PopFlag();
}

bool TFindReplaceHost::FindCancelled() { return FCancelled; }

void TFindReplaceHost::SetFindProgress(int32_t value) {
  if (FProgressShown) FMainForm.SetProgress(value);
}

void TFindReplaceHost::StartProgress(int32_t steps, const WideString& text) {
  // A count above 0 starts a progress, 0 or less ends it. FProgressShown limits the ending to a
  // progress started here, so one from another operation stays.
  if (steps > 0)
    FMainForm.StartProgress(steps, Utf8(text));
  else if (FProgressShown)
    FMainForm.EndProgress(false);
  FProgressShown = steps > 0;
}

void TFindReplaceHost::PlayFoundSound() { MessageShell().PlayEventSound(2500); }

void TFindReplaceHost::PasteClipboardAt(TDoc& doc) {
  doc.Edit.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
  TPasteData data;
  // Smart spacing would space the pasted words from the found text after the caret, which the
  // replacement deletes next, leaving two spaces: the clipboard goes in as it stands.
  struct TKeepWiseCutPaste {
    // Kept is read before the option is cleared below, and the destructor puts it back on every
    // way out, also when Paste throws.
    bool Kept = Options().Edit.WiseCutPaste;
    ~TKeepWiseCutPaste() { Options().Edit.WiseCutPaste = Kept; }
  } keep;
  Options().Edit.WiseCutPaste = false;
  Paste(doc, data);
}

bool TFindReplaceHost::WindowVisible() { return FForm->isVisible(); }

void TFindReplaceHost::SetWindowVisible(bool visible) {
  if (visible)
    FForm->ShowFloating();
  else
    FForm->hide();
}

void TFindReplaceHost::FocusPatternBox(bool findBox) {
  FForm->UpdateControls(false);
  if (!FForm->isVisible()) FForm->ShowFloating();
  QComboBox* box = findBox ? FForm->FindCmbBx : FForm->ReplaceCmbBx;
  box->setFocus();
  box->lineEdit()->selectAll();
}

void TFindReplaceHost::ScopeChanged() {
  // The form's constructor receives this host, so a call made from there would arrive while FForm
  // is still null.
  if (FForm) FForm->UpdateControls(false);
}

void TFindReplaceHost::WindowClosed() {
  for (const auto& entry : FDocuments.Docs()) entry->Doc->Edit.ResetSearchStart();
}

void TShellEditCommandDialogs::ShowFindReplace(TDoc& doc, int32_t page, int32_t command) {
  FFindReplace.ShowFindReplace(doc, page, command);
}

void TShellNavigationCommandDialogs::BrowseFind(bool forward) {
  FFindReplace.BrowseFind(forward);
}
