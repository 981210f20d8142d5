#pragma once
// Field update: the results of computed fields (document properties, dates, page and section
// numbers, counts, style and page references, note references) computed and written between
// their marks, either as one recorded command or, for headers and footers, for the page they are
// laid out on without recording anything.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/DocViewLink.h"
#include "document/Positions.h"
#include "editing/FieldRegistry.h"

class TCompoundFragment;
class TDoc;
class TField;
class TSection;

// The clock that date and time fields read; an empty function puts the system clock back.
void SetFieldClock(std::function<TDateTime()> clock);

// The kinds the update command computes, and those whose result depends on pagination.
TFieldKindSet ComputedFieldKinds();
TFieldKindSet PageDependentFieldKinds();

// The page a header or footer is laid out for; Page -1 outside page context. Outside page
// context an update of page-dependent fields paginates first; the views follow that pagination
// as View asks.
struct TFieldPageContext {
  int32_t Page = -1;
  TSection* Section = nullptr;
  TViewFollow View;
};

// A field's result (at most 256 characters; "(None)" when empty). attrs (optional) receives the
// character attributes the result takes, every slot unset where the current ones stay.
WideString ComputeFieldResult(TDoc& doc, TField& field, const TFieldPageContext& context, TCharFormat* attrs = nullptr);
// The page number of a page index by the section walk: from the section back over sections that
// continue their numbering to one that restarts; formatted in the format of the section given
// or, when format is null, of the section the walk stopped at.
WideString FormatPageNumber(TDoc& doc, const TField& field, int32_t pageIndex, TSection* section, bool walkFormat);

// Updates every field of those kinds meeting the fragment's ranges (or the range): the command
// records what it changes; in page context nothing is recorded. Answers the number of results
// written.
int32_t UpdateFields(TDoc& doc, const TCompoundFragment* fragment, const TDocRange& range, const TFieldKindSet& kinds,
                  const TFieldPageContext& context = {});
// Completes pagination, runs the update command over the range with every computed kind and
// completes pagination again.
void ExecuteUpdateFields(TDoc& doc, const TDocRange& range);
// Entering print preview: with the option "UpdFlds" the fields of the main text are updated
// (one recorded command), then the pagination fields refreshed.
void UpdateFieldsForPreview(TDoc& doc);
// Page context: the computed fields of a header or footer range brought up to the page, nothing
// recorded. Answers whether a result changed.
bool UpdatePageFieldsForPage(TDoc& doc, const TDocRange& range, int32_t pageIndex);

// Once pagination is complete: stores the page count, each section's page count and, when
// headers or footers show them, the main text's word and character counts for the header and
// footer fields; when headers or footers show any of these and they changed (or the fields were
// marked stale), lays out every page again. Clears the stale mark. Answers whether it laid out.
bool RefreshPaginationFields(TDoc& doc);

// The computed fields standing in the range with their current results (kept by an operation
// while a header or footer is edited), and those results put back where they differ, nothing
// recorded (its undo and redo).
std::vector<std::pair<WideString, TField*>> CollectFieldResults(TDoc& doc, const TDocRange& range);
void RestoreFieldResults(TDoc& doc, const std::vector<std::pair<WideString, TField*>>& results);

// Registers edit action 39 and the page-field update of layout and painting.
void RegisterFieldUpdate();
