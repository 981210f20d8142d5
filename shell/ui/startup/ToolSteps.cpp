/*
 * Makes the tool, navigation, clip, field, object, help and sending commands in the order they
 * need one another, and links them back into objects made earlier, such as the view, the window
 * shell and the command environment. Each object is made first and linked after, both through
 * FMade, so the reverse order clears a link before it frees the object behind it. A new link
 * belongs after the Make of its object and needs an undo of its own.
 */
#include "shell/ui/startup/ToolSteps.h"

#include <functional>
#include <string>
#include <utility>

#include "shell/CommandDispatcher.h"
#include "shell/desktop/IdleWork.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/ShellEditingHost.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/SpellingLink.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/HelpCommandHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/startup/ViewSteps.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Every open document window's view and step buttons take their hints afresh.
void UpdateButtonHints(TDocDispatcher& documents) {
  // Empty entries, entries without a document and documents without a window widget are passed
  // over.
  for (const auto& entry : documents.Docs())
    if (entry && entry->Doc)
      if (TDocFormWidget* window = DocFormWidgetOf(*entry->Doc)) window->UpdateButtonHints();
}

}  // namespace

// The objects passed in must outlive this one: the undo steps keep references to many of them and
// call them again while unwinding.
TToolSubsystem::TToolSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents, TCommandDispatcher& commands,
                               TToolbarSubsystem& toolbarSubsystem, TShellOptionsHost& optionsHost,
                               TOverusedWordsStore& wordUsage, TViewSubsystem& view, TSpellingLink& spelling,
                               TShellSymbolHost& symbols, TFindReplaceSubsystem& find, TGoToSubsystem& goTo,
                               TShellHelpCommandHost& helpHost, TIdleWork& idle, const TToolStepLinks& links)
    : FForm(mainWindow.Form()) {
  TMainForm& form = FForm;
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  TToolbarManager& toolbars = toolbarSubsystem.Manager();
  TMainFormToolbarHost& toolbarHost = toolbarSubsystem.Host();
  TOverusedWordsLink& overused = FMade.Make(FOverusedWords, wordUsage, documents, form, &toolbars);
  TShellOptionsEditorHost& optionsEditor =
      FMade.Make(FOptionsEditorHost, form, toolbars, optionsHost, commands, view.FullScreen(), documents);
  TShellToolCommandHost& toolHost =
      FMade.Make(FToolHost, form, documents, toolbars, spelling, overused, optionsEditor, symbols,
                 [&view, &form, &toolbars, &documents] {
                   // The refresh reaches the four places that show commands: menus, toolbars, the
                   // side panel if it is made, and the buttons of the document windows.
                   form.RebuildMenus();
                   toolbars.RefreshToolbars();
                   view.UpdateCommandHints();
                   UpdateButtonHints(documents);
                 });
  TAutocorrectPopupDialog& autocorrectPopup = spelling.AutocorrectPopup();
  // The opener is a private base, so the conversion has to be made inside the class. This is
  // recorded after FToolHost was made, so the pop-up loses its opener before the host that
  // ShowAutocorrectOptions uses is freed.
  FMade.Register([&autocorrectPopup](IAutocorrectOptionsOpener* provided) { autocorrectPopup.ProvideOptions(provided); },
                 static_cast<IAutocorrectOptionsOpener*>(this));
  TToolbarCustomizeHost& customize = FMade.Make(FToolbarCustomizeHost, toolbars, [&view, &documents] {
    view.UpdateCommandHints();
    UpdateButtonHints(documents);
  });
  // First and last command of the range are the same, so the host takes this one command. The undo
  // below finds it by its address and therefore has to run before the host is freed.
  commands.RegisterExecutor(6220, 6220, &customize);
  FMade.Then([&commands, &customize] { commands.UnregisterExecutor(&customize); });
  TToolCommandExecutor& tools = FMade.Make(FToolCommands, commands, toolHost);
  tools.Register();
  FMade.Register([&windowShell](const TToolCommandExecutor* provided) { windowShell.ProvideTools(provided); }, &tools);
  TShellCommandStateSource& states = links.States;
  FMade.Register([&states](const TToolCommandExecutor* provided) { states.ProvideTools(provided); }, &tools);
  // The brush is reached through the tools object, so this link and the environment's are made
  // after it and cleared before it goes.
  FMade.Register([&toolbarHost](TFormatBrush* provided) { toolbarHost.ProvideBrush(provided); }, &tools.FormatBrush());
  TShellCommandEnvironment& environment = links.Environment;
  FMade.Register([&environment](TFormatBrush* provided) { environment.ProvideFormatBrush(provided); },
                 &tools.FormatBrush());
  TShellEditingHost& editing = links.Editing;
  // Hands over a function, not a value, so the editing host gets the mouse tool of the moment at
  // each call; at teardown nullptr becomes an empty function.
  FMade.Register([&editing](std::function<int32_t()> tool) { editing.ProvideMouseTool(std::move(tool)); },
                 [&tools] { return tools.MouseTool(); });
  // The typed lambda parameter matters: Provide is called with three pointer types, and the
  // nullptr handed back at teardown must still clear the link of this type.
  FMade.Register([&view](const TToolCommandExecutor* provided) { view.Provide(provided); }, &tools);
  TBookmarkPanel& bookmarks = FMade.Make(FBookmarks, commands, view.BookmarkHost());
  bookmarks.Register();
  FMade.Register([&view](TBookmarkPanel* provided) { view.Provide(provided); }, &bookmarks);
  TShellNavigationCommandDialogs& navigationHost =
      FMade.Make(FNavigationHost, symbols, overused, find.Host(), goTo.Host(), bookmarks);
  FMade.Register([&view](TShellNavigationCommandDialogs* provided) { view.Provide(provided); }, &navigationHost);
  FMade.Make(FNavigationCommands, commands, navigationHost).Register();
  // The clip library page and the clip commands: the page's current clip is the chosen one.
  TClipLibraryBoardPage& clipPage = links.ClipPage;
  TShellClipLibraryHost& clipLibrary = links.ClipLibrary;
  // Not recorded in FMade: the value goes with the members, after Unwind has cleared the two
  // pointers to it registered below.
  FClipWindows.emplace(TClipLibraryWindows{documents, links.Editing, form, toolbarHost, toolbars});
  FMade.Register([&clipPage](const TClipLibraryWindows* provided) { clipPage.ProvideWindows(provided); }, &*FClipWindows);
  FMade.Register([&clipLibrary](const TClipLibraryWindows* provided) { clipLibrary.ProvideWindows(provided); },
                 &*FClipWindows);
  // Asks the clip library at each call, so the answer follows the current choice instead of the
  // state at start-up.
  environment.ProvideClipChoice([&clipLibrary] { return !clipLibrary.SelectedClip().empty(); });
  FMade.Then([&environment] { environment.ProvideClipChoice(nullptr); });
  FMade.Make(FClipCommands, commands, clipLibrary).Register();
  FMade.Make(FFieldLists, commands, links.Environment.Hyperlinks());
  FMade.Make(FFieldDialogs, commands, documents);
  TShellObjectCommandDialogs& objectHost = FMade.Make(FObjectHost, documents, view.SectionsPage(), toolbarHost);
  FMade.Make(FObjectCommands, commands, objectHost, tools.FormatBrush()).Register();
  THelpCommandExecutor& help = FMade.Make(FHelpCommands, commands, helpHost);
  help.Register();
  FMade.Register([&idle](THelpCommandExecutor* provided) { idle.SetHelpCommands(provided); }, &help);
  FMade.Make(FZipWriter, form);
  // The zip writer is dereferenced here, so it must be made first. The mail launcher and the send
  // host are plain members, which outlast the executor because Unwind frees it before any member
  // goes.
  FMade.Make(FSendCommands, commands, documents, FMail, *FZipWriter, FSendHost).Register();
}

// Unwinding in the body keeps the order independent of where FMade is declared. The second Unwind,
// from its own destructor, finds nothing left to do.
TToolSubsystem::~TToolSubsystem() { FMade.Unwind(); }

// The pop-up's options button: the run's progress message comes back after the options, whatever
// they showed.
void TToolSubsystem::ShowAutocorrectOptions(int32_t language, const AnsiString& word) {
  // Saved outside the try: if saving itself fails, nothing is restored.
  FForm.SaveStatus();
  try {
    FToolHost->ShowAutocorrectOptions(language, word);
  } catch (...) {
    // The failure path restores and rethrows, so the caller still sees the exception and the
    // status is restored once on either path.
    FForm.RestoreStatus();
    throw;
  }
  // Stands after the try block, so an exception from this call does not lead to a second restore.
  FForm.RestoreStatus();
}
