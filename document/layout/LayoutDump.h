#pragma once
// A text picture of a document's pages for developers: every box of every page with its kind,
// place and size (twips, relative to its parent), and every line of a flow box with its top,
// its height and its first characters. Used by the layout dump tool and its checked-in
// expectation.
#include <string>

class TDoc;

// The dump of the pages built so far; lines show at most maxChars characters.
std::string DumpLayout(const TDoc& doc, int maxChars = 24);
