#pragma once
// What the document map's commands do to the document, each on the entries they act on
// (TDocMapItems::DraggedEntries): new heading levels, headings made body text, headings deleted
// or selected, with or without the body text below them.
#include <cstdint>

class TDoc;
class TDocMapItems;

// One undoable paragraph-format operation giving each acted-on entry's paragraph its NewLevel
// (ShiftLevels set them), or body text when toBodyText (from the last to the first); caret and
// selection stay. False when nothing changed (the empty operation is dropped).
bool ApplyDocMapLevels(TDoc& doc, const TDocMapItems& map, bool toBodyText);
// Deletes the acted-on headings (with their body text) in one undoable step.
void DeleteDocMapEntries(TDoc& doc, const TDocMapItems& map, bool withBody, int32_t levelFilter);
// The document's selection becomes the acted-on headings (with their body text), the caret at
// its start.
void SelectDocMapEntries(TDoc& doc, const TDocMapItems& map, bool withBody, int32_t levelFilter);
