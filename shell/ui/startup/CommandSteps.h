#pragma once
// Start-up steps of the numbered commands: the dispatcher every command runs through, the keys
// that start them and the families of executors behind them.
struct TShell;

// Commands run through the dispatcher; keys through the hot-key manager, with the key tables
// stored with the options.
void MakeCommands(TShell& shell);
// The file commands and their family: saving, opening, printing, sending.
void MakeFileCommands(TShell& shell);
// The edit, paragraph and font commands.
void MakeEditCommands(TShell& shell);
