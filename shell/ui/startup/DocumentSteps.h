#pragma once
// Start-up steps of the documents: the dispatcher that opens and closes them in the main window's
// area, the hosts editing calls, the options that name what to reopen and the document bar.
struct TShell;

// The document dispatcher, with the main window's document area.
void MakeDocuments(TShell& shell);
// The hosts documents and editing call, spelling as you type and the status bar's values.
void MakeEditing(TShell& shell);
// All options; the main window takes its place from them.
void LoadOptions(TShell& shell);
// The tabs of the open documents.
void MakeDocumentBar(TShell& shell);
