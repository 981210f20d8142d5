#pragma once
// The field registry: where every range object of a document (fields, bookmarks, notes, header
// and footer containers) stands. Positions are brought up to date lazily from the marks in the
// content streams, only over the paragraphs that changed unless paragraphs moved; the field
// list is kept in order of start position so that the fields at a position are found by binary
// search. Every reader of field positions goes through GetFieldRange or FindFieldsAround.
#include <bitset>
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class TCompoundFragment;
class TDoc;
class TField;

// A set of field kinds 0 to 95.
using TFieldKindSet = std::bitset<96>;

// Type and kind arguments meaning "any".
inline constexpr int kAnyFieldType = 255;
inline constexpr int kAnyFieldKind = 255;

// The streams of paragraphs first..last changed: their marks are read again at the next refresh.
void MarkFieldIndexDirty(TDoc& doc, int32_t first, int32_t last);

// Brings positions (and, on a scan of the whole document, nesting flags and bookmark names) up
// to date. Answers the number of paragraphs scanned.
int32_t RefreshFieldIndex(TDoc& doc);

// The field's start and end positions, the index refreshed first.
TDocRange GetFieldRange(TDoc& doc, const TField& field);

// The first and last index of the sorted field list (SortedFieldAt) that may hold fields
// meeting the range; (-1, -1) when the document has no fields. The list is sorted first when a
// scan left it unsorted.
void FindFieldsAround(TDoc& doc, const TDocRange& range, int32_t& first, int32_t& last);
// An entry of the field list in order of start position.
TField* SortedFieldAt(TDoc& doc, int32_t index);

// The innermost field holding the position (start included, end excluded) of that type (255:
// any of fields, note references and note labels) and kind (255: any) whose kind is not
// excluded; nullptr when none. range (optional) receives its range.
TField* FindFieldAt(TDoc& doc, const TDocPos& pos, TDocRange* range, const TFieldKindSet* excluded = nullptr,
                    int kind = kAnyFieldKind, int type = kAnyFieldType);
// FindFieldAt for fields at the caret, or at the selection start when there is a selection
// and the caret does not lie inside it.
TField* FindFieldAtCaret(TDoc& doc, TDocRange* range, int kind = kAnyFieldKind);

// Appends to list, once each, every field of that type and kind (-1: any) meeting a range of
// the fragment.
void GetFieldsInFragment(TDoc& doc, const TCompoundFragment& fragment, int type, std::vector<TField*>& list,
                         int kind = -1);
// A note reference of that kind (0 footnote, 1 endnote, 255 any) starts in the range.
bool HasNotesInRange(TDoc& doc, const TDocRange& range, int noteKind = 255);
// An ordinary field of one of the kinds lies wholly inside the header/footer story.
bool HeaderFooterHasFieldOfKinds(TDoc& doc, const TFieldKindSet& kinds);

// The field of a handle while it stands in the document's text; nullptr once it was deleted.
TField* FieldInText(TDoc& doc, uint32_t handle);

// The bookmarks by name: sorted by name, or in document order when the option "BkmkSort" asks
// for it.
const std::vector<std::pair<AnsiString, uint32_t>>& BookmarkNames(TDoc& doc);
// The bookmarks in document order.
std::vector<TField*> BookmarksInDocumentOrder(TDoc& doc);
// The bookmark of that name in the bookmark-name list (compared without case in the text
// language); nullptr when none.
TField* FindBookmarkByName(TDoc& doc, const AnsiString& name);

// Puts the registry in place of the document layer's built-in field index.
void RegisterFieldRegistry();
