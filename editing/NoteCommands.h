#pragma once
// Footnotes and endnotes: inserting a note (its reference mark in the text and its text in the
// note story) and converting notes between the two kinds. They record under the operation name
// "footnotes/endnotes".
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDoc;
class TField;

// What a new note is: its story (1 footnotes, 2 endnotes) and its mark (empty: numbered
// automatically), with the font of a custom mark (empty: the text's).
struct TNoteOptionsRecord {
  uint8_t Story = 1;
  WideString Mark;
  AnsiString FontName;
};

// Edit action 57: a note at the caret (over a selection, in its place); the caret goes into the
// note text after its mark and a space.
void InsertNote(TDoc& doc, const TNoteOptionsRecord& options);
// Edit action 58: the notes (their note texts or references) become notes of the other kind; the
// caret goes to the first one's text.
void ConvertNotes(TDoc& doc, const std::vector<TField*>& notes);

// The note texts of story 1 (footnotes) or 2 (endnotes) in text order.
std::vector<TField*> GetNotes(const TDoc& doc, int32_t story);

// Registers edit actions 57 and 58.
void RegisterNoteEditActions();
