#pragma once
// The Lists page of the side panel, without its widgets: which lists of the active document it
// shows (by the "Show" filter, the lists of paragraphs first, then those only styles carry), when
// that answer changed, how the page lays its tiles out in rows and whole columns, the list it
// highlights, each tile's title and style names, and the selection of a list's paragraphs.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "platform/Geometry.h"

class TAutoList;
class TDoc;
class TGenerateListPreviewOptions;

inline constexpr const char* kNoListInDocument = "<No list in document>";
inline constexpr const char* kNoListParagraphs =
    "Sorry but this list actually includes no paragraphs, or such paragraphs are part of currently unavailable "
    "portions of this document.";

// The "Show" box: one list kind, or every kind.
enum TListManagerFilter : int32_t { lmfBulleted = 0, lmfNumbered = 1, lmfOutline = 2, lmfAllKinds = 3 };
inline constexpr const char* const kListManagerFilterNames[] = {"simple bulleted lists", "simple numbered lists",
                                                                "outline lists", "lists of all types"};

// Where the page puts its controls for a size.
struct TListManagerLayout {
  TRect Label;
  TRect Filter;
  TRect ListBox;
  int32_t Columns = 1;
  int32_t Rows = 1;
  int32_t ItemHeight = 0;
  int32_t ColumnWidth = 0;
};

// A shown list and the marks it was found with: bit 1 a paragraph of its own formatting uses
// it, bit 2 a paragraph takes it from its style; Style the first such style (-1: none).
struct TShownList {
  TAutoList* List = nullptr;
  uint8_t Usage = 0;
  int32_t Style = -1;
};

class TListManagerModel {
public:
  static constexpr int32_t kRowHeight = 150;
  static constexpr int32_t kColumnWidth = 140;
  static constexpr int32_t kOneColumnBelow = 280;

  TListManagerModel();
  ~TListManagerModel();

  // The layout of a page of width x height: the label's width, the filter box's height and the
  // horizontal scroll bar's height as the widgets measure them.
  static TListManagerLayout Arrange(int32_t width, int32_t height, int32_t labelWidth, int32_t filterHeight,
                                    int32_t scrollBarHeight);

  // The lists of doc the filter accepts: those of the paragraphs in document order, then those
  // only styles carry.
  static std::vector<TShownList> CollectLists(TDoc& doc, int32_t filter);
  // Follows the document (nullptr: none) under the filter; true when the shown lists changed
  // (other lists, another order, a list changed in any level or mark), and then the copies it
  // compares with next time are renewed.
  bool Follow(TDoc* doc, int32_t filter);
  TDoc* Doc() const { return FDoc; }
  int32_t Filter() const { return FFilter; }
  const std::vector<TShownList>& Shown() const { return FShown; }
  int32_t Count() const { return static_cast<int32_t>(FShown.size()); }
  TAutoList* ListAt(int32_t item) const;
  int32_t ItemOf(uint32_t handle) const;

  // The item the page highlights: the list the user highlighted last in the document when it is
  // still shown, else the list of the caret's paragraph format; -1 none.
  int32_t HighlightFor(TDoc& doc, uint32_t rememberedHandle) const;

  // "List n", with the kind in brackets when every kind is shown.
  AnsiString TileTitle(int32_t item) const;
  static const char* KindName(int32_t kind);
  // The names of the document's styles bound to list, each under its level.
  static void CollectStyleNames(TDoc& doc, const TAutoList& list, TGenerateListPreviewOptions& options);

  // Every paragraph of the list in the part being edited (a header or footer, else the main text
  // and the notes) selected, one range each, a cell or row end left out; the information message
  // and the selection kept when there is none.
  static bool SelectListParagraphs(TDoc& doc, const TAutoList& list);

private:
  TDoc* FDoc = nullptr;
  int32_t FFilter = lmfAllKinds;
  std::vector<TShownList> FShown;
  std::vector<std::unique_ptr<TAutoList>> FCopies;
};

// Lends a list the indents its paragraphs share at each level for as long as it lives (a tile
// shows the list as the document shows it), then gives the list its own back.
class TSharedIndentsLoan {
public:
  TSharedIndentsLoan(TDoc& doc, TAutoList& list);
  ~TSharedIndentsLoan();
  TSharedIndentsLoan(const TSharedIndentsLoan&) = delete;
  TSharedIndentsLoan& operator=(const TSharedIndentsLoan&) = delete;

private:
  TAutoList& FList;
  std::unique_ptr<TAutoList> FSaved;
};
