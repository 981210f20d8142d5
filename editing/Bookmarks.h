#pragma once
// Bookmarks: names proposed for a range, bookmarks put over the selection and taken out by
// name, and the caret taken to a bookmark (by name, or the previous and next one).
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;
class TField;

// A name for a bookmark over the range: its text (or, empty, the sentence from the caret; or
// the list number of its paragraph) with delimiters and quotes made "_", "_" before a leading
// digit, trailing "_" removed, and "_1", "_2" ... appended while the name is in use; empty,
// "Bookmark_1", "Bookmark_2" ...
AnsiString UniqueBookmarkName(TDoc& doc, const TDocRange& range);
// A bookmark of the document or of the extra list has the name (compared without case).
bool IsBookmarkNameUsed(TDoc& doc, const AnsiString& name, const std::vector<TField*>* extra = nullptr);

// A bookmark over each range of the selection (or an empty one at the caret): the first takes
// the name, each further one the name with "_2", "_3" ... the first not in use.
void InsertBookmark(TDoc& doc, const AnsiString& name);
// Takes out the bookmark of that name; a name not in use does nothing.
void DeleteBookmark(TDoc& doc, const AnsiString& name);

// Takes the caret to the bookmark's start, selecting it when asked; from, when given, is the
// field the jump was made from (kept in the jump history). Answers whether the name was found.
bool GoToBookmark(TDoc& doc, const AnsiString& name, bool select, TField* from = nullptr);
// The last bookmark ending before the selection (or the caret), the next one starting after it;
// both wrap round. False when the document has no bookmarks.
bool PrevBookmark(TDoc& doc);
bool NextBookmark(TDoc& doc);
// The bookmark gone to last; nullptr when none or deleted meanwhile.
TField* LastVisitedBookmark(TDoc& doc);

// Registers edit actions 29 and 30.
void RegisterBookmarkCommands();
