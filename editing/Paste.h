#pragma once
// Edit action 14: every way outside content enters a document (the paste commands, a chosen
// clipboard format, Insert File, dropped files, a moved or copied selection, a symbol). The
// source is loaded into a temporary document, the paste mode chosen, and the content inserted
// inside the operation the dispatcher opened: one undo step.
#include <cstdint>

class TDoc;
struct TPasteData;
struct TPasteState;

void Paste(TDoc& doc, TPasteData& data);
void RegisterPasteActions();

// The temporary document's content in at the selection or the caret: as plain text with the
// formatting there, or formatted; the smart spacing of a whole-word clip when it applies.
void PasteOrdinary(TPasteState& state);
