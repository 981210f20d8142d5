#pragma once
// The back and forward history of followed links: the fields (hyperlinks, page and note
// references, bookmarks) jumps were made from. Entries are handles, so a field deleted
// meanwhile is stepped over, never followed.
class TDoc;
class TField;
class THyperlinkServices;

// Records a jump from the field: after the current entry, dropping those beyond it; nothing
// while Back or Forward runs or when the field is the current entry.
void PushJumpHistory(TDoc& doc, TField& field);
// Whether Back or Forward has an entry to go to: a field at or before the current entry
// (Back), or after it (Forward), that still stands in the text.
bool CanJumpBack(TDoc& doc);
bool CanJumpForward(TDoc& doc);
// Back: the caret to the start of the current entry's field; false when there is none.
bool JumpBack(TDoc& doc);
// Forward: follows the next entry again (a page or note reference with the hyperlink switch to
// its target, anything else as a hyperlink); false when there is none.
bool JumpForward(TDoc& doc, THyperlinkServices& services);
