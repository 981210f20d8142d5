#pragma once
// The section commands: section formats and breaks, merging two sections, the header/footer
// containers of a section ("Same as Previous"), and entering and leaving header/footer editing.
// Each records its sub-operations in the operation that is open.
#include <cstdint>

#include "document/Positions.h"
#include "document/Section.h"

class TDoc;
class TField;

// Edit action 28: the format for every section of the range.
void SetSectionFormat(TDoc& doc, const TDocRange& sections, const TSectFormat& format);
// The six header/footer slots of a section.
void ChangeSectionHeaders(TDoc& doc, TSection& section, TField* const slots[kHeaderFooterSlots]);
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

// Leaves header/footer editing when a header or footer is edited; else creates the missing
// containers of the caret's section in one "Header and Footer" operation and starts editing the
// page's header (or the given container) on the page (-1: the caret's page).
void ToggleHeaderFooter(TDoc& doc, int32_t page, TField* container);
// Starts editing a container on a page (nullptr: the page's header).
void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page);
// After pagination: editing ends when the edited page or its container is gone; else the caret
// stays inside the container.
void RelayoutHeaderFooterAfterPagination(TDoc& doc);

// Registers edit actions 28, 41, 42 and 43.
void RegisterSectionEditActions();
