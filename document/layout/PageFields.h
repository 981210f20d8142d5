#pragma once
// The fields whose result depends on the page they are shown on. Headers and footers are laid
// out for each page as it is painted, and their page fields are brought up to that page first.
#include <cstdint>

class TDoc;
struct TDocRange;

// Brings the page fields of a header or footer range up to the page; answers whether anything
// changed. The editing subsystem registers the update of every computed field; the built-in
// rewrites the result of every PAGE field in the range to the number of the page (the page index
// plus one, in decimal), marking the paragraphs whose text changed for formatting.
bool UpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex);

class TPageFieldUpdater {
public:
  virtual ~TPageFieldUpdater();
  virtual bool UpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex) const = 0;
};
// Not owned; nullptr puts the built-in back.
void RegisterPageFieldUpdater(const TPageFieldUpdater* updater);
