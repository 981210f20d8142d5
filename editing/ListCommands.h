#pragma once
// The list commands: putting paragraphs into lists and taking them out, changing a list's
// definition, its numbers' size and the levels of list paragraphs, turning numbers into text,
// and deciding whether new list paragraphs continue a list nearby. They record under the
// operation name "Lists"; the numbers themselves are ListNumbering's.
#include <cstdint>
#include <vector>

#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Positions.h"

class TDoc;
class TAutoList;
class TCompoundFragment;

// Which paragraphs of a list ListParagraphs answers.
enum TListScope : uint8_t {
  lsBeforeHeadersFooters = 0,  // the stories before the header/footer story
  lsHeadersFooters = 3,        // the header/footer story
  lsWholeDocument = 255,
};

// Edit action 49: the list for the selection's paragraphs (typed markers at their starts go).
void ApplyListToSelection(TDoc& doc, TAutoList& list);
// Edit action 50: the selection's paragraphs leave their lists; their indents become those of
// a neighbour of the same style outside any list, else the style's.
void RemoveListFormat(TDoc& doc);
// Edit action 51: styles and paragraphs lose the list; with keepIndents (numbers turned into
// text) the paragraphs keep their indents.
void DeleteListDefinition(TDoc& doc, TAutoList& list, bool keepIndents = false);
// Edit action 52: a copy of the list, with the formats its paragraphs have in common, for the
// selection.
void ApplyListCopy(TDoc& doc, TAutoList& list);
// Edit action 53: the list's labels become text at the starts of its paragraphs; the list goes.
void ConvertListToText(TDoc& doc, TAutoList& list);
// Edit action 55 (with apply) and its command state (without): grows or shrinks the number size
// of the levels the selection's paragraphs use; true when a size would change.
bool ChangeListNumberSize(TDoc& doc, bool grow, bool apply);
// Edit action 56: the list takes the new definition; its paragraphs follow.
void FormatAutoList(TDoc& doc, TAutoList& list, const TAutoList& definition);
// Edit action 8, modes 6 (a level up, towards level 1) and 7 (a level down): the level of the
// paragraphs of multi-level lists changes by one.
void ChangeListLevel(TDoc& doc, const TCompoundFragment& fragment, int32_t mode);

// False when the caret's paragraph style carries a list: direct list formatting cannot override
// it; the person is asked whether to change the style's list format instead (and may do so).
bool CanFormatListDirectly(TDoc& doc);
// The list-format dialog for a style; on OK the style's list and level change (edit action 10)
// and the paragraphs of the style follow.
void EditStyleListFormat(TDoc& doc, int32_t style);

// The paragraphs of a list in the scope, in document order.
std::vector<int32_t> ListParagraphs(TDoc& doc, const TAutoList& list, TListScope scope);
// Per level, the paragraph format and number attributes that the list's paragraphs of that level
// share (unset slots where they differ; all unset for a level without paragraphs).
void GetListLevelFormats(TDoc& doc, const TAutoList& list, TParFormat formats[], TCharFormat attrs[]);
// The list near the fragment's paragraphs that paragraphs of list would continue: one equal to
// it level by level that no style carries and that lies near enough, not one of the excluded
// (handles); nullptr when none.
TAutoList* FindContinuedList(TDoc& doc, const TAutoList& list, const TCompoundFragment& fragment,
                             const std::vector<uint32_t>* excluded = nullptr);
// The paragraphs of the lists the last paste made (EditingState's PastedLists), those in the
// range or all, join the lists they continue; the pasted lists are forgotten. Selection and
// post-edit selection stay.
void JoinPastedLists(TDoc& doc, const TDocRange* range);

// A style carries the list.
bool IsListUsedByStyle(const TDoc& doc, const TAutoList& list);
// Both paragraphs belong to one list.
bool ParsInSameList(const TDoc& doc, int32_t a, int32_t b);
// The list a paragraph's list may resume: the handle of the nearest list before the paragraph, in
// its story, that equals the paragraph's list but is another one; 0 when there is none or the
// paragraph is in no list.
int32_t PreviousEqualList(const TDoc& doc, int32_t par);
// Every paragraph of the list at the level (kAnyListLevel: any) lies in the selection, and there
// is one at least.
inline constexpr int32_t kAnyListLevel = static_cast<int32_t>(0x80000000);
bool IsWholeListSelected(TDoc& doc, const TAutoList& list, int32_t level);

// Registers edit actions 49 to 53, 55 and 56.
void RegisterListEditActions();
