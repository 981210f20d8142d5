#pragma once
// The program's composition root: Startup runs the start-up steps (shell/ui/startup/) in their
// order, which make the process-wide objects, build the main window and show it; Shutdown saves
// the options and undoes every step in the reverse order, from what the steps recorded as they
// ran. A new service is a step (or a line in one) and, when it answers a seam, a host in
// shell/ui/hosts/. Tests make and free a fresh set the same way. The QApplication is made before
// Startup and outlives Shutdown.
#include <string>
#include <vector>

class TCommandDispatcher;
class TDocBarLink;
class TFloatingToolbars;
class TMainForm;
class TFormatPalManager;
class TProgramClosing;
class TToolbarManager;

// False when this run ends here (its documents went to a running instance); Shutdown is still
// called.
bool Startup(const std::vector<std::string>& args);
// The message loop until the main window closes; the exit code.
int RunMessageLoop();
void Shutdown();
// At the very end of every run, however it ended: the program queued during the session starts,
// then the temporary files go.
void RunExitActions();

// Valid between Startup and Shutdown.
TMainForm& MainForm();
TCommandDispatcher& CommandDispatcher();
// How the program ends: the close questions, the session's end, SIGTERM.
TProgramClosing& ProgramClosing();
TDocBarLink& DocBarLink();
TToolbarManager& Toolbars();
TFloatingToolbars& FloatingToolbars();
// The documents of the command line that no running instance took.
const std::vector<std::string>& StartupDocuments();
// The Format Palette page on the program's palette, made on first use; the object commands
// 15800 .. 15830 reach it once it is made.
TFormatPalManager& FormatPalettePageWidget();
