#pragma once
// The scoped flags (document/DocFlags.h) that the typing, deleting and formatting primitives
// push for each other, and the editing states they keep as flags.
#include "document/DocFlags.h"

inline constexpr int dfClipboardText = 42;           // clipboard text is being inserted
inline constexpr int dfCommandText = 45;             // text inserted by a command keeps its language
inline constexpr int dfInsertionBracketed = 75;      // the caller saves and restores the field marks
inline constexpr int dfDeletionBracketed = 76;
inline constexpr int dfDropEmptyFieldAtStart = 77;
inline constexpr int dfReplaceBracketed = 78;
inline constexpr int dfKeepHyperlinkOnReplace = 79;
inline constexpr int dfKeepSpanningFields = 80;
inline constexpr int dfInsertNoteMarks = 81;         // insertion brackets note and header/footer marks
inline constexpr int dfInsertBookmarkMarks = 82;
inline constexpr int dfOnlyNoteMarks = 83;           // deletion brackets only note and header/footer marks
inline constexpr int dfAuthorFromUserName = 91;     // author fields show the user's name (a clip is inserted)
inline constexpr int dfPaginationFieldsHeld = 110;  // the refresh of pagination fields waits
inline constexpr int dfNotTypedInput = 115;
inline constexpr int dfFindCodes = 121;            // text turned into strings writes special characters as "^" codes
inline constexpr int dfFindReplacing = 125;
inline constexpr int dfInsertingNoteOrPageField = 126;
inline constexpr int dfFixingSpacing = 132;
inline constexpr int dfDeleteAction = 135;           // a block of table cells may be cleared
inline constexpr int dfDeleting = 136;
inline constexpr int dfTableProperties = 137;     // the table-properties command formats rows: the table is cleaned up
inline constexpr int dfTableWork = 140;
// Editing states kept as flags (set and cleared directly).
inline constexpr int dfCharCodeEntry = 143;          // the window inserts a character entered by its code
inline constexpr int dfInsertingSymbol = 144;        // a font change gives the new font its own charset
inline constexpr int dfResetAfterDelete = 145;       // the whole story is being deleted
inline constexpr int dfKeepTypingAttrs = 146;        // replacement keeps the typing attributes
