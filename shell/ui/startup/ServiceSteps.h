#pragma once
// Start-up steps that make the process-wide services below the windows: the option store's host,
// the document and language services and what document windows are made with.
struct TShell;

// The option store's host, the colour scheme and the rules that tell addresses in the text.
void MakeOptionServices(TShell& shell);
// The sound device and the sound manager with the user's sound settings.
void MakeSounds(TShell& shell);
// Reading, writing and laying out documents in the user's locale.
void MakeDocumentServices(TShell& shell);
// Spelling, autocorrection, the thesaurus and the language dialogs.
void MakeLanguageServices(TShell& shell);
// The document windows' factory and shell, the clipboard, dragging and the dialogs editing opens.
void MakeDocumentWindows(TShell& shell);
