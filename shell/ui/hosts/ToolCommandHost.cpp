/*
 * Carries out the tool commands by opening their dialogs and then bringing the main form, document
 * windows and toolbars up to date. ShowDialog picks the dialog by command number, and the smaller
 * methods hand their work to the objects given to the constructor, which are held by reference and
 * must outlive this one. Commands that need a document take it from the command manager, whereas
 * the spelling restart goes through the dispatcher's whole list and the cursor refresh uses its
 * active document.
 */
#include "shell/ui/hosts/ToolCommandHost.h"

#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>

#include <stdexcept>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/SystemRoutines.h"
#include "dialogs/ui/CustomizeStatusBarForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "editing/Typing.h"
#include "language/ui/AutocorrectOptionsForm.h"
#include "platform/Locale.h"
#include "dialogs/ui/ManageAddrBookForm.h"
#include "language/ZidadUvudList.h"
#include "language/ui/SpellcheckEditForm.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/AssociateForm.h"
#include "shell/ui/CustomizeMenuForm.h"
#include "shell/ui/DocFmtAssocForm.h"
#include "shell/ui/FactSettingsForm.h"
#include "shell/ui/HotKeysForm.h"
#include "shell/ui/InstallToForm.h"
#include "shell/ui/OptionsEditorForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/sounds/SoundManager.h"
#include "shell/ui/SoundSettingsForm.h"
#include "shell/ui/SpellingLink.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

TShellToolCommandHost::TShellToolCommandHost(TMainForm& form, TDocDispatcher& documents, TToolbarManager& toolbars,
                                             TSpellingLink& spelling, TOverusedWordsLink& overusedWords,
                                             IOptionsEditorHost& optionsEditor, IInsertSymbolHost& symbols,
                                             std::function<void()> keysChanged)
    : FForm(form), FDocuments(documents), FToolbars(toolbars), FSpelling(spelling), FOverusedWords(overusedWords),
      FOptionsEditor(optionsEditor), FSymbols(symbols), FKeysChanged(std::move(keysChanged)) {
  // Refused at construction, because the callback is otherwise first needed when the hot keys
  // dialog is opened.
  if (!FKeysChanged) throw std::invalid_argument("the tools' host needs what shows the hot keys after they change");
}

bool TShellToolCommandHost::CloseMainWindow() { return FForm.close(); }

void TShellToolCommandHost::UpdateDocWindows() {
  FDocuments.UpdateDocWindows();
}

void TShellToolCommandHost::RepaintToolbars() {
  FToolbars.UpdateStates();
}

bool TShellToolCommandHost::PortableMode() { return ProgramLocation().PortableMode; }

// Each branch opens one dialog and returns, so at most one runs per call; a number that matches
// none does nothing. What is refreshed afterwards differs by branch, according to what its dialog
// can change.
void TShellToolCommandHost::ShowDialog(int32_t command) {
  constexpr int32_t kOptionsCommand = 640, kSpellcheckOptionsCommand = 831, kSoundsCommand = 641, kHotKeysCommand = 642,
                    kFormatsCommand = 643, kStatusBarCommand = 644, kFileAssociationsCommand = 650, kMenusCommand = 635,
                    kAutocorrectOptionsCommand = 860, kZidadUvudCommand = 863, kOverusedWordsCommand = 890,
                    kInstallCopyCommand = 660;
  if (command == kOptionsCommand || command == kSpellcheckOptionsCommand) {
    // Both commands open the same dialog: the general one at the page remembered from before, the
    // spelling one at its own page.
    EditOptions(command == kOptionsCommand ? OptionsEditorMemory().Page : opSpellcheck, FOptionsEditor,
                [](TOptionsEditorForm& form) {
                  // The formats dialog edits the Options dialog's copy, which its OK keeps.
                  form.OnFormatsAndTemplates = [](TOptionsEditorForm& options) {
                    EditDocFormatTemplates(options.Model().Copy.General.Templates);
                  };
                  form.OnAddressBooks = [](TOptionsEditorForm&) { ShowManageAddrBookForm(); };
                  form.OnSpellcheckers = [](TOptionsEditorForm&) { EditSpellcheckers(); };
                });
    return;
  }
  if (command == kAutocorrectOptionsCommand) {
    TDoc* doc = CommandManager().CommandDoc();
    // Without a document there is no caret to take a language from, so the user's default locale
    // supplies it.
    ShowAutocorrectOptions(doc ? GetCaretLanguage(*doc) : static_cast<int32_t>(UserDefaultLcid()), AnsiString());
    return;
  }
  if (command == kZidadUvudCommand) {
    if (TDoc* doc = CommandManager().CommandDoc()) EditZidadUvudList(*doc, [this] {
      // Spelling as you type was switched on from the list's options.
      InvalidateSpellingResults();
      UpdateDocWindows();
      FForm.UpdateCommandStates();
    });
    return;
  }
  if (command == kFormatsCommand) {
    // Here the stored options themselves are edited, not a dialog's copy, so an accepted change
    // calls for a refresh at once.
    if (EditDocFormatTemplates(Options().General.Templates)) FForm.UpdateCommandStates();
    return;
  }
  if (command == kHotKeysCommand) {
    CustomizeHotKeys(FKeysChanged, &FToolbars.GetButtonImages());
    return;
  }
  if (command == kSoundsCommand) {
    TSoundManager* sounds = SoundManager();
    if (!sounds) throw std::logic_error("the sound manager is not made");
    ShowSoundSettings(*sounds);
    return;
  }
  if (command == kMenusCommand) {
    // A cancelled dialog leaves the present menu standing and saves the rebuild.
    if (!CustomizeMenus(&FToolbars.GetButtonImages())) return;
    // The main menu from the stored menu (or the default one), the lists behind it stale.
    FForm.SetShowHotKeys(Options().Internal.ShowHotKeys);
    FForm.BuildMainMenu(Options().Internal.MainMenu);
    // Adds three bits at once, among them 0x20, with which FavoritesChanged marks the favourites
    // menu stale. They have to be set before the refresh that follows.
    CommandManager().Flags |= 0xE0;
    FForm.UpdateCommandStates();
    return;
  }
  if (command == kOverusedWordsCommand) {
    FOverusedWords.Show();
    return;
  }
  if (command == kFileAssociationsCommand) {
    ShowAssociateForm();
    return;
  }
  if (command == kInstallCopyCommand) {
    ShowInstallToForm();
    return;
  }
  if (command != kStatusBarCommand) return;
  // A reference to the option itself, so the callback stores the new panel mask in the options and
  // shows it in the window in one go.
  int32_t& panels = Options().View.SBarPanels;
  CustomizeStatusBar(panels, [this, &panels](int32_t shown) {
    panels = shown;
    FForm.SetStatusPanels(static_cast<uint32_t>(shown));
  });
}

void TShellToolCommandHost::ShowAutocorrectOptions(int32_t language, const AnsiString& word) {
  IInsertSymbolHost& symbols = FSymbols;
  ::ShowAutocorrectOptions(language, word, [&symbols](AnsiString& font, const std::vector<char16_t>* offered) {
    // The last argument tells the chooser whether a list of characters came along: 2 with one, 1
    // without.
    return ChooseSymbol(MainFormWidget(), symbols, font, 0, offered, offered ? 2 : 1);
  });
  // Both refreshes run however the dialog was closed, as it gives no result to go by here.
  FForm.UpdateCommandStates();
  UpdateDocWindows();
}

void TShellToolCommandHost::RunSpellingCommand(int32_t command) {
  // The document may be null here; it is passed on as it is.
  FSpelling.RunCommand(CommandManager().CommandDoc(), command);
}

// Any answer but Yes counts as a refusal.
bool TShellToolCommandHost::ConfirmFactorySettings() { return ShowFactSettingsForm() == mrYes; }

void TShellToolCommandHost::InvalidateSpellingResults() {
  // Goes through all listed documents, not just the active one, and skips entries that hold no
  // document.
  for (const auto& entry : FDocuments.Docs())
    if (entry && entry->Doc) FSpelling.Restart(*entry->Doc);
}

// Has the cursor shape worked out afresh without the user moving the mouse, by sending the
// document surface a made-up move at the pointer's present place. Nothing is sent when there is no
// active window, the surface is hidden or the pointer lies outside it.
void TShellToolCommandHost::RefreshMouseCursor() {
  TDoc* doc = FDocuments.ActiveDoc();
  TDocFormWidget* window = doc ? DocFormWidgetOf(*doc) : nullptr;
  if (!window || !window->Form()) return;
  QWidget& surface = window->Surface();
  const QPoint at = surface.mapFromGlobal(QCursor::pos());
  if (!surface.isVisible() || !surface.rect().contains(at)) return;
  // The window answers a move on the spot as it answers the user's.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(QCursor::pos()), Qt::NoButton, Qt::NoButton,
                   QGuiApplication::keyboardModifiers());
  // sendEvent delivers before it returns, so the event may live on the stack; a posted event would
  // have to be allocated.
  QCoreApplication::sendEvent(&surface, &move);
}
