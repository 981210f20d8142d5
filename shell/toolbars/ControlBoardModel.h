#pragma once
// The rules of the Diruvid Ozovi, the side panel of seven pages at the left of the main window:
// its pages, their buttons' images and command rows, which pages are not built yet, the width
// the user may drag it to, the page switch (which ends the format picker except on the Format
// Palette page) and the place each list page keeps per document, so that switching documents
// brings each page back to where it was.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class IControlBoardHost {
public:
  virtual ~IControlBoardHost() = default;
  // The main window's mouse tool (6: the format picker of command 706).
  virtual int32_t MouseTool() = 0;
  virtual void ExecuteCommand(int32_t command) = 0;
};

enum TControlBoardPage : int32_t {
  cbpHeadings = 0,
  cbpBookmarks = 1,
  cbpSections = 2,
  cbpStyles = 3,
  cbpLists = 4,
  cbpFormatPalette = 5,
  cbpClipLibrary = 6,
};

class TControlBoardModel {
public:
  static constexpr int32_t kPageCount = 7;
  static constexpr int32_t kMinWidth = 172;
  static constexpr int32_t kSeparator = 0x7FFFFFFF;
  static constexpr int32_t kFormatPicker = 6;  // the mouse tool command 706 starts

  // The page's name (its button's hint).
  static const char* PageName(int32_t page);
  // The command whose toolbar image the page's button shows.
  static int32_t ButtonImageCommand(int32_t page);
  // The page's toolbar, in order (kSeparator between groups).
  static std::vector<int32_t> PageCommands(int32_t page);
  // Besides the toolbar manager's drop-down commands, these two get its drop-down menu.
  static bool HasOwnDropDown(int32_t command) { return command == 15670 || command == 15810; }
  // The piece of work that brings a page not built yet (0: built) and what it waits for.
  static int32_t PageIssue(int32_t page);

  // The width the board may have: 172 pixels up to half the screen (never below 172).
  static int32_t ClampWidth(int32_t width, int32_t screenWidth);
  // The top row that shows the item: the item itself when it lies above the top, the row that
  // makes it the last visible one when it lies at or below the last visible row, else the top.
  static int32_t TopIndexFor(int32_t item, int32_t top, int32_t visibleRows);
  // The same for a list of several columns, moved in whole columns of rows.
  static int32_t TopIndexInColumns(int32_t item, int32_t top, int32_t rows, int32_t columns);

  explicit TControlBoardModel(IControlBoardHost& host);

  // The current page ("ControlBoardTab") and the stored width ("ControlBoardWidth").
  int32_t Page() const;
  int32_t Width() const;
  // Another page: the format picker ends first unless the page is the Format Palette's.
  void SetPage(int32_t page);
  // The user dragged the edge: the width kept (clamped) and answered.
  int32_t SetWidth(int32_t width, int32_t screenWidth);

  // What a list page remembers of a document: the item the user highlighted last (-1: none)
  // and the list's top row.
  struct TPlace {
    int32_t Highlighted = -1;
    int32_t Top = 0;
  };
  // Documents are told apart by their serial numbers.
  TPlace& PlaceOf(int32_t document, int32_t page);
  void ForgetDocument(int32_t document);

private:
  IControlBoardHost& FHost;
  std::map<std::pair<int32_t, int32_t>, TPlace> FPlaces;
};
