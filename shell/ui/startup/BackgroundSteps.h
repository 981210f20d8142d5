#pragma once
// Start-up steps of the work that runs beside the commands: the idle passes, the emergency close
// of a document whose sensitive operation failed, and the program's closing.
struct TShell;

// The emergency close, the idle work and its driver, word usage and the wrong-language check.
void MakeBackgroundWork(TShell& shell);
// How the program ends: the close questions, the session's end, SIGTERM.
void MakeProgramClosing(TShell& shell);
