#pragma once
// The table of contents: one line per heading from the insertion point down, each a hyperlink
// to a bookmark on its heading with, optionally, its page number kept current by a PAGEREF
// field; the whole table a TOC field under a bookmark of its own. Built again from inside, the
// old table goes and the heading bookmarks are reused.
#include <cstdint>

#include "core/Options.h"

class TDoc;

// What the table-of-contents dialog hands over: the options it keeps between runs (levels,
// page numbers and their right tab's leader, 255 or -1 keeping each line's own; the title; the
// template whose TOC styles replace the document's), the document whose whole style sheet comes
// with the table, and whether a table at the caret is rebuilt with its own instruction and
// formatting.
struct TTocRequest {
  TGenerateTOC_Options Options;
  TDoc* StyleSourceDoc = nullptr;
  bool UpdateExisting = false;
};

// Builds the table at the selection start (or the caret); answers the number of entries, 0 when
// no heading was found (nothing is inserted then, but an old table at the caret is removed).
int32_t InsertTableOfContents(TDoc& doc, const TTocRequest& request);

// The width the page numbers' right tab stands at: the first column of a section with several
// columns, else the section's text width.
int32_t TocTabPosition(TDoc& doc, int32_t par);

// Registers edit action 36 with its follow-up (page numbers updated, or the message that no
// heading was found).
void RegisterTableOfContents();
