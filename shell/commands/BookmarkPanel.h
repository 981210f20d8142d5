#pragma once
// The bookmark list of the side panel's Bookmarks page, without its widget: it mirrors the
// active document's bookmarks (in the order "BkmkSort" asks for), highlights the bookmark the
// user chose last in that document or else the one nearest before the caret, searches by typed
// prefix, and carries out the page's commands: go to (4530), rename (4532), delete (4533) and
// make the selection a hyperlink to the highlighted bookmark (4536).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/Types.h"
#include "shell/CommandDispatcher.h"

class TDoc;

// What the list needs of its widget and of the program.
class IBookmarkPanelHost {
public:
  virtual ~IBookmarkPanelHost() = default;
  // The rows the list shows whole (list height / item height).
  virtual int32_t VisibleRows() = 0;
  // The one-line string dialog with a check that keeps it open while it refuses; false when
  // cancelled.
  virtual bool AskString(const char* caption, AnsiString& text, int maxLength,
                         const std::function<bool(const AnsiString&)>& validate) = 0;
  // The keyboard focus goes to the side panel, or to the active document window.
  virtual void FocusBoard() = 0;
  virtual void FocusDocument() = 0;
};

// The text the list shows when the document has no bookmark.
inline constexpr const char* kNoBookmarkText = "<No bookmark in document>";

class TBookmarkPanel final : public ICommandRangeExecutor {
public:
  struct TItem {
    AnsiString Name;
    uint32_t Bookmark = 0;  // the bookmark field's handle
    bool operator==(const TItem&) const = default;
  };

  TBookmarkPanel(TCommandDispatcher& commands, IBookmarkPanelHost& host);
  ~TBookmarkPanel() override;
  // Takes commands 4530, 4532, 4533 and 4536.
  void Register();
  void ExecuteCommand(int32_t command) override;

  // Follows the document (nullptr: none). True when the items, the highlighted one or the top
  // row changed, so that the list is drawn again.
  bool Refresh(TDoc* doc);
  // Counts the refreshes that changed what the list shows, so that a widget knows whether it
  // shows the latest.
  uint32_t Generation() const { return FGeneration; }

  // What the list shows: the items (empty: kNoBookmarkText, greyed and disabled), the highlighted
  // one (-1: none) and the top row.
  const std::vector<TItem>& Items() const { return FItems; }
  int32_t ItemIndex() const { return FItemIndex; }
  int32_t Top() const { return FTop; }
  bool Enabled() const { return FEnabled; }
  // The incremental search and how many leading characters of an item it matches (0: none), the
  // part drawn in red.
  const AnsiString& SearchText() const { return FSearch; }
  int32_t PrefixLength(int32_t item) const;

  // The user highlighted an item (a click or a navigation key) or scrolled the list; the document
  // remembers both. The search ends.
  void Highlight(int32_t item);
  // The document's list highlights this bookmark (its field handle), scrolled into view, from
  // the next refresh on.
  void ShowBookmark(TDoc& doc, uint32_t bookmark);
  void SetTop(int32_t top);
  // A typed character (above code 32): appended to the search, or the search starts over with it
  // when no name begins with the longer text; the first name matching becomes the highlighted
  // item unless the highlighted one matches already. True when the list must be drawn again.
  bool TypeChar(char typed);
  // Navigation keys, clicks and the loss of focus end the search; true when it was not empty.
  bool ClearSearch();
  // The Delete key: the focus stays on the side panel when the list empties.
  void DeleteKey();
  // A double click goes to the bookmark, except while the list is being refreshed.
  void DoubleClick();

  // The rename dialog's check: an empty, reserved or digit-led name, or one (with the characters
  // a bookmark name cannot hold made "_") that another item has already, is refused with its
  // information.
  bool ValidateName(const AnsiString& name);

  void GoToSelected(TDoc& doc);
  void RenameSelected(TDoc& doc);
  void DeleteSelected(TDoc& doc);
  void HyperlinkToSelected(TDoc& doc);

private:
  // What a document remembers of the list: its highlighted bookmark and top row, and whether the
  // next refresh scrolls the highlighted bookmark into view.
  struct TPlace {
    uint32_t Highlighted = 0;
    int32_t Top = 0;
    bool ScrollIntoView = true;
  };
  TPlace& PlaceOf(TDoc& doc);
  int32_t FirstWithPrefix(const AnsiString& text) const;
  bool BeginsWith(const AnsiString& name, const AnsiString& text) const;
  const TItem* Selected() const;

  TCommandDispatcher& FCommands;
  IBookmarkPanelHost& FHost;
  TDoc* FDoc = nullptr;
  std::map<int32_t, TPlace> FPlaces;  // by document serial number
  std::vector<TItem> FItems;
  int32_t FItemIndex = -1;
  int32_t FTop = 0;
  bool FEnabled = false;
  AnsiString FSearch;
  bool FReady = true;     // clear while the list refreshes
  bool FDeleting = false;  // the Delete key ran the deletion
  int32_t FSort = -1;      // the "BkmkSort" of the last refresh
  uint32_t FGeneration = 0;
};
