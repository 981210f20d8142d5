#pragma once
// The page-number format of sections (edit action 45): the number format and the number the
// section's pages start from.
#include <cstdint>

class TDoc;

struct TPageNumbering {
  uint8_t Format = 0;    // TPageNumberFormat
  int32_t Start = -1;    // -1 continues from the previous section
};

// The sections of the header or footer being edited, else those of the selection, else the
// caret's section take the format.
void SetPageNumbering(TDoc& doc, const TPageNumbering& numbering);

// Registers edit action 45.
void RegisterPageNumberingActions();
