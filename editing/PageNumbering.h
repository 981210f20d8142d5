#pragma once
// The page-number format of sections (edit action 45): the number format and the number the
// section's pages start from.
#include <cstdint>

class TDoc;
struct TPageNumOptions;

// The Page Numbers dialog, shown by the page-number command. Built-in: cancelled (false), and
// nothing changes.
struct TPageNumbering;

class TPageNumberDialog {
public:
  virtual ~TPageNumberDialog();
  // Edits position, alignment and the first-page choice; true on OK.
  virtual bool EditPageNumbers(TDoc& doc, TPageNumOptions& options) = 0;
  // The "Page Numbering Format" dialog on a section's format; true on OK (numbering then holds
  // the choice).
  virtual bool EditPageNumberFormat(TDoc& doc, TPageNumbering& numbering) = 0;
};
void RegisterPageNumberDialog(TPageNumberDialog* dialog);

struct TPageNumbering {
  uint8_t Format = 0;    // TPageNumberFormat
  int32_t Start = -1;    // -1 continues from the previous section
};

// The sections of the header or footer being edited, else those of the selection, else the
// caret's section take the format.
void SetPageNumbering(TDoc& doc, const TPageNumbering& numbering);

// The page-numbering format command: the dialog on the format of the caret's section (while a
// header or footer is edited, of the edited page's section); a confirmed change is applied as
// edit action 45. True when the format changed.
bool EditPageNumbering(TDoc& doc);

// The page-number command: the dialog edits the options' page-number choices and, on OK, page
// numbers go in as InsertPageNumbersAs says. False when cancelled or refused.
bool InsertPageNumbers(TDoc& doc, TPageNumOptions& options);
// Puts a PAGE field into every odd and even header (position 0) or footer (position 1) of every
// section, and into the first-page ones when the first page shows a number, each aligned as
// chosen (0 left, 1 centre, 2 right, 3 inside, 4 outside); switches the header and footer mode
// on and sets different odd and even pages and a different first page for the document. Three
// linked operations at most, undone as one step. Refused with a message, changing nothing, when
// a target header or footer holds anything but page numbers.
bool InsertPageNumbersAs(TDoc& doc, const TPageNumOptions& options);

// Registers edit action 45.
void RegisterPageNumberingActions();
