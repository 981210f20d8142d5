#pragma once
// The Go To window without its widgets: the kinds of target (page, section, paragraph, line,
// bookmark, footnote, endnote), where the caret stands among the targets of the chosen kind,
// what the number box's text asks for ("" next, "+n", "-n", n) and the caret's move there.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;

enum TGoToKind : int32_t {
  gkPage = 0,
  gkSection = 1,
  gkParagraph = 2,
  gkLine = 3,
  gkBookmark = 4,
  gkFootnote = 5,
  gkEndnote = 6,
};

struct TGoToTarget {
  int32_t Kind;
  const char* Line;        // the line of the kind list
  const char* NumCaption;  // the number label's caption
};
extern const TGoToTarget kGoToTargets[7];

// The outcome of Go / Next and Previous.
enum class TGoToResult { Moved, NothingToDo, Refused };

class TGoToModel {
public:
  // The kinds the list offers for the document's view: the draft views have no pages.
  static std::vector<int32_t> ListedKinds(const TDoc* doc);

  int32_t Kind() const { return FKind; }
  // A kind chosen in the list (or by a browse command): the number box is emptied.
  void SelectKind(int32_t kind);
  // The number box's text as typed.
  const std::string& NumberText() const { return FNumberText; }
  void SetNumberText(const std::string& text) { FNumberText = text; }

  // Computes where the caret stands for the kind and how many targets there are (pagination is
  // completed for pages and lines); a kind the view does not list falls back to the first one
  // listed. Without a document nothing can be gone to.
  void Refresh(TDoc* doc);

  // The caret's 0-based place among the targets (-1 before the first note); the targets counted.
  int32_t Current() const { return FCurrent; }
  int32_t Maximum() const { return FMaximum; }
  // The bookmark names in the order "BkmkSort" asks for, and the one chosen.
  const std::vector<AnsiString>& BookmarkNames() const { return FBookmarks; }
  int32_t BookmarkIndex() const { return FBookmarkIndex; }
  void SetBookmarkIndex(int32_t index) { FBookmarkIndex = index; }

  const char* NumCaption() const;
  // Bookmarks are chosen by name in a list; the other kinds by number.
  bool ChoosesByName() const { return FKind == gkBookmark; }
  bool PreviousEnabled() const;
  // "&Go" for a number or a bookmark, "&Next" for an empty box.
  const char* GoCaption() const;
  bool GoEnabled() const;

  // Go / Next: the caret goes to the target the box names (the sign stays in the box). A number
  // outside 1 .. maximum moves nothing: Refused, with the range message in Message.
  TGoToResult Go(TDoc& doc);
  TGoToResult Previous(TDoc& doc);
  const std::string& Message() const { return FMessage; }

private:
  bool NumberMode() const { return FKind != gkBookmark; }
  // The target index the box asks for, or -1 with FMessage set.
  int32_t TargetIndex();
  bool TargetPosition(TDoc& doc, int32_t index, TDocPos& pos) const;
  bool PreviousPosition(TDoc& doc, TDocPos& pos) const;
  void MoveTo(TDoc& doc, const TDocPos& pos);

  int32_t FKind = gkPage;
  bool FHasDoc = false;
  bool FNoNotes = false;
  std::string FNumberText;
  int32_t FCurrent = -1;
  int32_t FMaximum = 0;
  std::vector<AnsiString> FBookmarks;
  int32_t FBookmarkIndex = -1;
  std::string FMessage;
};

// ---- counting, shared with the status bar's panels

// The paragraphs the Go To window counts: those of the main text and note stories (or of the
// header or footer being edited) holding more than their paragraph mark.
bool IsCountedParagraph(const TDoc& doc, int32_t par);
// The first and last paragraph of the range that is counted.
void CountedRange(const TDoc& doc, int32_t& first, int32_t& last);
