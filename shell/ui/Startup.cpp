#include "shell/ui/Startup.h"

#include <QApplication>

#include <memory>
#include <stdexcept>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/FormatSlots.h"
#include "document/CharFormat.h"
#include "platform/ui/ServiceBitmapCanvas.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/desktop/ProgramRestart.h"
#include "shell/ui/startup/BackgroundSteps.h"
#include "shell/ui/startup/CommandSteps.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/startup/DocumentSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/startup/ServiceSteps.h"
#include "shell/ui/startup/Shell.h"

namespace {

std::unique_ptr<TShell> gShell;
// The process-wide option store keeps the host it first met, so the host lives as long.
TShellOptionsHost gOptionsHost;

TShell& Shell() {
  if (!gShell) throw std::logic_error("the shell is not started");
  return *gShell;
}

}  // namespace

// What the program makes, in its order. A step that makes or wires something records in the
// shell's teardown how it is undone, so Shutdown needs no list of its own.
bool Startup(const std::vector<std::string>& args) {
  if (gShell) throw std::logic_error("the shell is started already");
  // The off-screen bitmap is made for the largest screen and painted through Qt.
  RegisterServiceBitmapCanvas();
  gShell = std::make_unique<TShell>(args, gOptionsHost);
  TShell& shell = *gShell;
  TTeardown& made = shell.Teardown;
  TDesktopSubsystem& desktop = made.Make(shell.Desktop, CommandLine().Files());
  // Runs that only register the file types or remove the program's traces end here, and so does
  // a start that only names documents for the running instance.
  if (desktop.RunTaskOnly()) return false;
  ApplyPendingUpdates();
  if (desktop.HandOffToRunningInstance()) return false;
  const TOptionSubsystem& options = made.Make(shell.OptionServices, shell.OptionsHost);
  made.Make(shell.Sound, desktop, options);
  made.Make(shell.DocumentServices);
  made.Make(shell.Language, options);
  TClipboardSubsystem& clipboards = made.Make(shell.Clipboard);
  TClipboardManager& clipboard = clipboards.Clipboard();
  made.Make(shell.DocumentWindows, clipboard);
  TCommandSubsystem& commands = made.Make(shell.Commands, clipboard, clipboards.PasteState());
  TCommandDispatcher& dispatcher = commands.Dispatcher();
  TShellCommandEnvironment& environment = commands.Environment();
  TMainWindowSubsystem& mainWindow = made.Make(shell.MainWindow, dispatcher, environment, clipboard);
  TMainForm& form = mainWindow.Form();
  TClipLibrarySubsystem& clips = made.Make(shell.ClipLibrary, dispatcher);
  TToolbarSubsystem& toolbars = made.Make(shell.Toolbars, form, dispatcher, commands.Help(), clipboard,
                                          clips.Library(), environment, commands.States(), shell.OptionsHost);
  TDocumentSubsystem& documents =
      made.Make(shell.Documents, mainWindow, dispatcher, environment, clipboard, commands.States(),
                toolbars);
  TFindReplaceSubsystem& find = made.Make(shell.Find, documents.Dispatcher(), form);
  made.Make(shell.GoTo, documents.Dispatcher(), dispatcher, form, environment);
  made.Make(shell.FloatingBars, mainWindow, dispatcher, toolbars, documents.Dispatcher(), *shell.GoTo);
  TFileCommandSubsystem& files =
      made.Make(shell.Files, documents.Dispatcher(), dispatcher, commands, mainWindow, documents.Area(), toolbars,
                clipboard, environment.Hyperlinks(), clips.Library(), documents.Host(), shell.OptionsHost);
  TEditCommandSubsystem& edits =
      made.Make(shell.Edit, documents.Dispatcher(), dispatcher, files, clipboard, toolbars.Manager(), find);
  made.Make(shell.Editing, documents, form, dispatcher, toolbars, clipboard, clips.View());
  made.Make(shell.LoadedOptions, shell.OptionsHost, form, *shell.Find);
  made.Make(shell.DocBar, mainWindow, documents, dispatcher, *shell.Toolbars, shell.Editing->Spelling(),
            *shell.GoTo);
  TViewSubsystem& view = made.Make(shell.View, mainWindow, documents.Dispatcher(), dispatcher, *shell.Toolbars,
                                   shell.DocBar->Bar(), documents.Area(), clips.Page(),
                                   TViewStepLinks{environment, commands.States(), edits.ParagraphDialogs(),
                                                  files.Symbols(), files.Dialogs()});
  TBackgroundWorkSubsystem& background =
      made.Make(shell.Background, form, commands, documents, *shell.Editing, files.Commands(), clipboard,
                shell.DocBar->Bar(), view.FullScreen(), view.WindowCommands(), shell.OptionsHost);
  TToolSubsystem& tools =
      made.Make(shell.Tools, mainWindow, documents.Dispatcher(), dispatcher, *shell.Toolbars, shell.OptionsHost,
                background.WordUsage(), view, shell.Editing->Spelling(), files.Symbols(), *shell.Find, *shell.GoTo,
                commands.HelpHost(), background.Idle(),
                TToolStepLinks{environment, commands.States(), documents.EditingHost(), clips.Library(),
                               clips.Page()});
  made.Make(shell.DocumentlessWindows, documents, *shell.Find, *shell.GoTo, tools.OverusedWords());
  made.Make(shell.MainWindowLinks, form, documents.Dispatcher(), environment, shell.Toolbars->Manager(), tools.HelpCommands(),
            desktop);
  made.Make(shell.Closing, form, documents.Dispatcher(), documents.Host(), clipboard, background.Idle());
  made.Make(shell.StartupDocuments, form, documents.Dispatcher(), dispatcher, desktop);
  made.Make(shell.Instances, desktop, form);
  return true;
}

int RunMessageLoop() { return QApplication::exec(); }

// Everything Startup made, freed in the reverse order: the options are saved first, while all of
// it still stands.
void Shutdown() {
  if (!gShell) return;
  if (gShell->Toolbars) gShell->Toolbars->FreePalettePage();
  gShell->Teardown.Unwind();
  gShell.reset();
  // The formats the user copied belong to this run: a program started again in the same process
  // (the tests do) starts with nothing to paste.
  CopiedParaFormat = TParFormatClipboard{};
  CopiedCharFormat() = TCopiedCharFormat{};
  ClearCharFormat(CopiedCharFormat().Attrs);
  // The data folders are looked up afresh by a program started again in this process (the tests
  // start one in each home they make): a folder of a home that is gone would fail every write.
  const TProgramLocation location = ProgramLocation();
  SetProgramLocation(location);
  // Windows freed with their documents (the Vavuro Ruze's among them) go at the event loop's next
  // pass, and none follows the shut-down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunExitActions() {
  // A restart queued during the session starts once everything is saved and freed.
  RunProgramAtExit();
  CleanUpTempFiles();
}

TMainForm& MainForm() {
  if (!Shell().MainWindow) throw std::logic_error("the main window is not made");
  return Shell().MainWindow->Form();
}

TCommandDispatcher& CommandDispatcher() {
  if (!Shell().Commands) throw std::logic_error("the commands are not made");
  return Shell().Commands->Dispatcher();
}

TProgramClosing& ProgramClosing() {
  if (!Shell().Closing) throw std::logic_error("the program's closing is not made");
  return Shell().Closing->Closing();
}

TToolbarManager& Toolbars() {
  if (!Shell().Toolbars) throw std::logic_error("the toolbars are not made");
  return Shell().Toolbars->Manager();
}

TFloatingToolbars& FloatingToolbars() {
  if (!Shell().FloatingBars) throw std::logic_error("the floating toolbars are not made");
  return Shell().FloatingBars->Bars();
}

TDocBarLink& DocBarLink() {
  if (!Shell().DocBar) throw std::logic_error("the document bar is not made");
  return Shell().DocBar->Bar();
}

const std::vector<std::string>& StartupDocuments() {
  if (!Shell().Desktop) throw std::logic_error("the desktop services are not made");
  return Shell().Desktop->Documents();
}

TFormatPalManager& FormatPalettePageWidget() {
  TShell& shell = Shell();
  if (!shell.Toolbars) throw std::logic_error("the toolbars are not made");
  return shell.Toolbars->PalettePage();
}
