#include "core/OptionalMessageTable.h"

#include "core/Messages.h"

uint16_t OptionalMessageButtonSet(uint8_t index) {
  if (index >= kOptionalMessageCount) return mbOK;
  switch (index) {
    // Questions that can also be cancelled: a document edited elsewhere, sections to widen, the
    // clipboard's uncoded data, margins outside the printable area, printing options, pasting.
    case 3:
    case 7:
    case 12:
    case 23:
    case 24:
    case 25:
    case 33: return mbYesNoCancel;
    // Potential problems found: go on or not.
    case 8: return mbNo | mbIgnore;
    // Notices: hyphenation not installed, a word of caution, spellchecking complete.
    case 26:
    case 27:
    case 35:
    case 48: return mbOK;
    default: return mbYesNo;
  }
}
