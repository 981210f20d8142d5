#pragma once
// The post-edit work beside the undo history (UndoHistory.h declares MarkRepaginateFrom and
// RunPostActions): the header or footer being edited is laid out again by the editing itself
// after repagination, which leaves it alone while it is edited.
class TDoc;

// Clamps the edited page to the pages there are, keeps the caret inside the container and lays
// the edited header or footer out again on its page.
void RelayoutEditedHeaderFooter(TDoc& doc);
