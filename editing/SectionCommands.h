#pragma once
// The section commands: section formats and breaks, merging two sections, the header/footer
// containers of a section ("Same as Previous"), and entering and leaving header/footer editing.
// Each records its sub-operations in the operation that is open.
#include <cstdint>

#include "document/CharFormat.h"
#include "document/Positions.h"
#include "document/Section.h"

class TDoc;
class TField;

// Edit action 28: the format for every section of the range.
void SetSectionFormat(TDoc& doc, const TDocRange& sections, const TSectFormat& format);
// The six header/footer slots of a section.
void ChangeSectionHeaders(TDoc& doc, TSection& section, TField* const slots[kHeaderFooterSlots]);
// The note options of the sections of the range, and the note-mark attributes of both kinds:
// changed attributes go on every reference mark of that kind and every mark in its note story;
// the options are recorded only when something changed.
void FormatNotes(TDoc& doc, const TDocRange& sections, const TNoteOptions& footnotes, const TNoteOptions& endnotes,
                 const TCharFormat marks[2]);

// What ApplyToSections applies: page parameters (fields kUndefined stay), a section format, or
// note options.
enum TSectionChangeMode : int32_t { scPageParams = 0, scSectionFormat = 1, scNoteOptions = 2 };
struct TSectionChange {
  TSectionChangeMode Mode = scPageParams;
  TPageParams Page;
  TSectFormat Format;
  TNoteOptions Footnotes = kDefaultFootnoteOptions;
  TNoteOptions Endnotes = kDefaultEndnoteOptions;
  TCharFormat NoteMarks[2]{};
};
// Applies the change to the sections the choice names (a given range instead, when there is
// one), inserting section breaks where the choice starts or ends within a section, as one
// "format sections" operation. True when something changed.
bool ApplyToSections(TDoc& doc, int32_t choice, const TDocRange* range, const TSectionChange& change);  // choice: TApplyTo

// Edit action 41: the break kind of the paragraph's section; nothing when it has that kind.
void ChangeSectionBreak(TDoc& doc, int32_t par, int32_t breakKind);
// Edit action 43: the first section takes the second's properties and the two become one.
void MergeSections(TDoc& doc, TSection& first, TSection& second);
// Edit action 42, while a header or footer is edited: on, the edited page's section loses its
// own header or footer and shows the previous section's; off, the section gets a copy of it.
void ToggleSameAsPrevious(TDoc& doc);
// "Same as Previous" is on for the edited header or footer: the edited page's section has no
// container of its own in that slot.
bool IsSameAsPrevious(const TDoc& doc);

// The Sections page's header and footer actions, each one "format sections" operation that
// leaves caret and selection where they were. Create: a new container in the section's empty
// slot, empty, or (copyShown) a copy of the text the section shows there from an earlier
// section; the first section then gets an empty container in each slot it lacks. Answers the
// new container (nullptr: the slot was not empty or nothing could be made).
TField* CreateSectionHeaderFooter(TDoc& doc, TSection& section, int slot, bool copyShown);
// Delete: the slot's container and its text go; false when the slot is empty.
bool DeleteSectionHeaderFooter(TDoc& doc, TSection& section, int slot);

// Leaves header/footer editing when a header or footer is edited; else creates the missing
// containers of the caret's section in one "Header and Footer" operation and starts editing the
// page's header (or the given container) on the page (-1: the caret's page).
void ToggleHeaderFooter(TDoc& doc, int32_t page, TField* container);
// Starts editing a container on a page (nullptr: the page's header).
void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page);
// After pagination: editing ends when the edited page or its container is gone; else the caret
// stays inside the container.
void RelayoutHeaderFooterAfterPagination(TDoc& doc);

// The document properties dialog; on OK the pagination fields are stale, the saved state is no
// longer in the history and the document is modified (whether or not a property changed). No
// undo is recorded. True after OK.
bool EditProperties(TDoc& doc);

// Registers edit actions 28, 41, 42 and 43.
void RegisterSectionEditActions();
