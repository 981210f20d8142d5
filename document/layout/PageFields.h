#pragma once
// The fields whose result depends on the page they are shown on. Headers and footers are laid
// out for each page as it is painted, and their page fields are brought up to that page first.
#include <cstdint>

class TDoc;
struct TDocRange;

// Rewrites the result of every PAGE field in the range to the number of the page (the page
// index plus one, in decimal), marking the paragraphs whose text changed for formatting.
// Answers whether anything changed.
bool UpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex);
