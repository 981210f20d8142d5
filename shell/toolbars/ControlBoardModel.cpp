/*
 * Answers what each side panel page shows from constant tables indexed by page number, and keeps
 * the panel's state. The current page and the width live in the shared Options(), where SetPage
 * and SetWidth store them and Page and Width read them back within limits; the model itself holds
 * the host and the places per document. A page number outside the tables gives an empty name, 0 or
 * no commands instead of a read past their end.
 */
#include "shell/toolbars/ControlBoardModel.h"

#include <algorithm>
#include <array>

#include "core/Options.h"

namespace {

constexpr std::array<const char*, TControlBoardModel::kPageCount> kBoardPageNames = {
    "Headings", "Bookmarks", "Sections", "Styles", "Lists", "Format Palette", "Clip Library"};

constexpr std::array<int32_t, TControlBoardModel::kPageCount> kBoardButtonImages = {150230, 150231, 150235, 9300,
                                                                                9315,   150250, 150240};

// Seven rows of seven commands, a row ending at its first 0.
constexpr int32_t kBoardSeparator = TControlBoardModel::kSeparator;
// Rows follow the page numbers. The separator is not 0, so it does not end a row.
constexpr int32_t kBoardPageRows[TControlBoardModel::kPageCount][7] = {
    {6582, 6583, 6570, 6571, 6575, 6580, 6581},
    {4531, 4532, 4533, 4536, 4534, 4535, 4530},
    {15670, 15664, 15662, 15663, 15661, 0, 0},
    {9600, 9601, 9610, 9609, 9625, 9615, 9620},
    {9332, 9333, 9334, 9335, 9331, 9330, 0},
    {15800, 706, 15810, 15820, 15825, kBoardSeparator, 15830},
    {5200, 5210, 5212, 5205, 5213, 5250, 5215},
};

// The pages whose content is not built yet, and the piece of work that brings each; that work
// removes its row when it registers its page.
struct TNotBuiltBoardPage {
  int32_t Page;
  int32_t Issue;
};
// Every page is built now; a page whose content is not built yet is listed here.
constexpr std::array<TNotBuiltBoardPage, 0> kNotBuiltBoardPages{};

}  // namespace

const char* TControlBoardModel::PageName(int32_t page) {
  return page >= 0 && page < kPageCount ? kBoardPageNames[page] : "";
}

int32_t TControlBoardModel::ButtonImageCommand(int32_t page) {
  return page >= 0 && page < kPageCount ? kBoardButtonImages[page] : 0;
}

std::vector<int32_t> TControlBoardModel::PageCommands(int32_t page) {
  std::vector<int32_t> row;
  if (page < 0 || page >= kPageCount) return row;
  for (const int32_t command : kBoardPageRows[page]) {
    if (command == 0) break;
    row.push_back(command);
  }
  return row;
}

int32_t TControlBoardModel::PageIssue(int32_t page) {
  for (const TNotBuiltBoardPage& row : kNotBuiltBoardPages)
    if (row.Page == page) return row.Issue;
  return 0;
}

int32_t TControlBoardModel::ClampWidth(int32_t width, int32_t screenWidth) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires: half of a screen 300 wide is 150, so the bound becomes 172.
  return std::clamp(width, kMinWidth, std::max(kMinWidth, screenWidth / 2));
}

int32_t TControlBoardModel::TopIndexFor(int32_t item, int32_t top, int32_t visibleRows) {
  visibleRows = std::max(visibleRows, 1);
  if (item < 0) return top;
  if (item < top) return item;
  if (item >= top + visibleRows) return item - visibleRows + 1;
  return top;
}

int32_t TControlBoardModel::TopIndexInColumns(int32_t item, int32_t top, int32_t rows, int32_t columns) {
  rows = std::max(rows, 1);
  columns = std::max(columns, 1);
  if (item < 0) return top;
  const int32_t perView = rows * columns;
  if (item < top) return item - item % rows;
  if (item >= top + perView) {
    const int32_t first = item - perView + 1;
    // Rounded up to a whole column, as rounding down could leave the item out of view: with 5
    // rows, 2 columns and item 12, first is 3 and the top becomes 5, showing 5 to 14.
    return (first + rows - 1) / rows * rows;
  }
  return top;
}

TControlBoardModel::TControlBoardModel(IControlBoardHost& host) : FHost(host) {}

int32_t TControlBoardModel::Page() const { return std::clamp(Options().View.ControlBoardTab, 0, kPageCount - 1); }

int32_t TControlBoardModel::Width() const { return std::max(Options().View.ControlBoardWidth, kMinWidth); }

void TControlBoardModel::SetPage(int32_t page) {
  page = std::clamp(page, 0, kPageCount - 1);
  // Runs before the tab is stored, so Page() still answers the old page during the command.
  if (page != cbpFormatPalette && FHost.MouseTool() == kFormatPicker) FHost.ExecuteCommand(700);
  Options().View.ControlBoardTab = page;
}

int32_t TControlBoardModel::SetWidth(int32_t width, int32_t screenWidth) {
  Options().View.ControlBoardWidth = ClampWidth(width, screenWidth);
  return Options().View.ControlBoardWidth;
}

TControlBoardModel::TPlace& TControlBoardModel::PlaceOf(int32_t document, int32_t page) {
  // The first request creates the entry with the defaults. The reference holds until
  // ForgetDocument erases the entry.
  return FPlaces[{document, page}];
}

void TControlBoardModel::ForgetDocument(int32_t document) {
  for (auto it = FPlaces.begin(); it != FPlaces.end();)
    it = it->first.first == document ? FPlaces.erase(it) : std::next(it);
}
