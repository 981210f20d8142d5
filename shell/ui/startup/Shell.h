#pragma once
// Everything the program makes at start-up, as one object: the objects whose life is the whole run
// are made with it; the rest are made by the start-up steps (StartupSteps.h) in their order and
// freed by its teardown in the reverse order, before the members themselves go.
#include <memory>
#include <string>
#include <vector>


#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/startup/BackgroundSteps.h"
#include "shell/ui/startup/ClipLibrarySteps.h"
#include "shell/ui/startup/CommandSteps.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/startup/DocumentSteps.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/startup/ServiceSteps.h"
#include "shell/ui/startup/Teardown.h"
#include "shell/ui/startup/ToolSteps.h"
#include "shell/ui/startup/ViewSteps.h"

struct TShell {
  TShell(const std::vector<std::string>& args, TShellOptionsHost& optionsHost);
  // The process-wide option store's host, which outlives every shell.
  TShellOptionsHost& OptionsHost;
  // The subsystems, each made by its step and freed by the teardown at its place in the order.
  std::unique_ptr<TDesktopSubsystem> Desktop;
  std::unique_ptr<TOptionSubsystem> OptionServices;
  std::unique_ptr<TSoundSubsystem> Sound;
  std::unique_ptr<TDocumentServiceSubsystem> DocumentServices;
  std::unique_ptr<TLanguageSubsystem> Language;
  std::unique_ptr<TClipboardSubsystem> Clipboard;
  std::unique_ptr<TDocumentWindowSubsystem> DocumentWindows;
  std::unique_ptr<TCommandSubsystem> Commands;
  std::unique_ptr<TMainWindowSubsystem> MainWindow;
  std::unique_ptr<TClipLibrarySubsystem> ClipLibrary;
  std::unique_ptr<TToolbarSubsystem> Toolbars;
  std::unique_ptr<TFloatingToolbarSubsystem> FloatingBars;
  std::unique_ptr<TDocumentSubsystem> Documents;
  std::unique_ptr<TEditingSubsystem> Editing;
  std::unique_ptr<TFileCommandSubsystem> Files;
  // The edit, paragraph and font commands.
  std::unique_ptr<TEditCommandSubsystem> Edit;
  std::unique_ptr<TDocumentBarSubsystem> DocBar;
  std::unique_ptr<TViewSubsystem> View;
  std::unique_ptr<TBackgroundWorkSubsystem> Background;
  std::unique_ptr<TClosingSubsystem> Closing;
  std::unique_ptr<TFindReplaceSubsystem> Find;
  std::unique_ptr<TGoToSubsystem> GoTo;
  std::unique_ptr<TToolSubsystem> Tools;
  std::unique_ptr<TDocumentlessWindows> DocumentlessWindows;
  std::unique_ptr<TLoadedOptions> LoadedOptions;
  std::unique_ptr<TMainWindowConnection> MainWindowLinks;
  std::unique_ptr<TStartupDocuments> StartupDocuments;
  std::unique_ptr<TInstanceSubsystem> Instances;
  // What the start-up steps made and wired; undone first, the last step first.
  TTeardown Teardown;
};
