#pragma once
// The length of a paragraph by its index, for the commands that walk paragraphs.
#include <cstdint>

#include "document/Doc.h"
#include "document/Par.h"

// Characters of paragraph `par`; 0 for an index outside the document.
inline int32_t ParCharCount(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->CharCount() : 0;
}
