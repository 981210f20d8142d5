/*
 * Computes the size, place and scroll buttons of a pop-up string list and tracks its selection,
 * scrolling and typed prefix, without drawing anything. The constructor fixes the geometry and
 * then takes over the position kept in the shared BrowseListMemory, if the same texts still stand
 * there. After that the window feeds in keys, characters and mouse events, and acts on the
 * TBrowseAction that Key and MouseUp return. Selection changes go through Select, which also
 * scrolls, while ScrollBy moves the view and leaves the selection alone. Remember writes the
 * position back for the next list.
 */
#include "shell/BrowseList.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Messages.h"

TBrowseListMemory& BrowseListMemory() {
  static TBrowseListMemory memory;
  return memory;
}

TBrowseListModel::TBrowseListModel(std::vector<AnsiString> strings, int itemHeight, int widestText, const TRect& monitor,
                                   TPoint at)
    : FStrings(std::move(strings)), FH(std::max(1, itemHeight)) {
  const int count = Count();
  // The text width is capped at two thirds of the monitor before the 40 pixels are added: on a
  // monitor 1200 wide the window is at most 840.
  FWidth = std::min(monitor.Width() * 2 / 3, widestText) + 40;
  const int room = monitor.Height() * 3 / 4;
  // The list may take three quarters of the monitor's height; the 6 is a border of 3 pixels above
  // and below.
  FHasArrows = room < count * FH + 6;
  if (FHasArrows) {
    // Two rows of buttons and at least one item.
    const int rows = std::max(3, (room - 6) / FH);
    // With items 20 high, a monitor 600 high and 30 strings, room is 450 and the needed 606 does
    // not fit. Then rows is 444 / 20 = 22, so 20 items show in a window 446 high.
    FVisible = rows - 2;
    FHeight = rows * FH + 6;
    const int h = FH;
    FButtons[kFirstPage] = {3, 3, 3 + h, 3 + h};
    FButtons[kPageUp] = {3 + h, 3, 3 + 2 * h, 3 + h};
    FButtons[kLineUp] = {3 + 2 * h, 3, FWidth - 3, 3 + h};
    const int bottom = FHeight - h - 3;
    FButtons[kLineDown] = {3, bottom, FWidth - 2 * h - 3, bottom + h};
    FButtons[kPageDown] = {FWidth - 2 * h - 3, bottom, FWidth - h - 3, bottom + h};
    FButtons[kLastPage] = {FWidth - h - 3, bottom, FWidth - 3, bottom + h};
    FItemArea = {3, h + 3, FWidth - 3, h + 3 + h * FVisible};
  } else {
    FVisible = count;
    FHeight = count * FH + 6;
    FItemArea = {3, 3, FWidth - 3, 3 + FH * count};
  }

  // Where the last list stood, when this one holds the same items there.
  const TBrowseListMemory& memory = BrowseListMemory();
  if (memory.Top >= 0 && count >= memory.Top + FVisible && FStrings[static_cast<size_t>(memory.Top)] == memory.TopText)
    FTop = memory.Top;
  if (memory.Selected >= 0 && memory.Selected < count && FStrings[static_cast<size_t>(memory.Selected)] == memory.SelectedText) {
    FSelected = memory.Selected;
    // A remembered selection outside the view is brought in as the last visible row: item 30 with
    // 10 visible gives top 21.
    if (FSelected < FTop || FSelected >= FTop + FVisible) FTop = std::clamp(FSelected - FVisible + 1, 0, std::max(0, count - FVisible));
  } else {
    FSelected = FTop;
  }

  // Inside the monitor: moved left from its right edge, above the point when there is no room
  // below it.
  int x = at.X, y = at.Y;
  if (x + FWidth > monitor.Right) x = monitor.Right - FWidth;
  x = std::max(x, monitor.Left);
  // Opens upwards when the space above the point exceeds the height, otherwise rests on the
  // monitor's bottom edge. The top edge is clamped last, so it wins when both cannot be met.
  if (y + FHeight > monitor.Bottom) y = at.Y - monitor.Top > FHeight ? at.Y - FHeight : monitor.Bottom - FHeight;
  y = std::max(y, monitor.Top);
  FPosition = {x, y};
}

bool TBrowseListModel::ButtonEnabled(int button) const {
  if (!FHasArrows) return false;
  // Relies on the order of the enum: the three upward buttons come first, up to kLineUp.
  return button <= kLineUp ? FTop > 0 : FTop + FVisible < Count();
}

TRect TBrowseListModel::ItemRect(int index) const {
  // The upper button row takes one item height, hence the extra 1. With height 20, top 5 and
  // arrows, item 7 starts at 20 * 3 + 3 = 63.
  const int top = FH * (index - FTop + (FHasArrows ? 1 : 0)) + 3;
  return {3, top, FWidth - 3, top + FH};
}

bool TBrowseListModel::Select(int index) {
  // An index out of range is refused as well, so End on an empty list, which passes -1, changes
  // nothing.
  if (index < 0 || index >= Count() || index == FSelected) return false;
  FSelected = index;
  if (index < FTop)
    FTop = index;
  else if (index >= FTop + FVisible)
    FTop = index - FVisible + 1;
  return true;
}

bool TBrowseListModel::ScrollBy(int button) {
  const int last = std::max(0, Count() - FVisible);
  int top = FTop;
  switch (button) {
    case kFirstPage: top = 0; break;
    // A page is one item less than the view, so one item stays in sight: from top 20 with 10
    // visible the new top is 11, and 20 is now the last row.
    case kPageUp: top = std::max(0, FTop - FVisible + 1); break;
    case kLineUp: top = std::max(0, FTop - 1); break;
    case kLineDown: top = std::min(last, FTop + 1); break;
    case kPageDown: top = std::min(last, FTop + FVisible - 1); break;
    case kLastPage: top = last; break;
    default: return false;
  }
  if (top == FTop) return false;
  FTop = top;
  return true;
}

TBrowseAction TBrowseListModel::Key(TBrowseKey key) {
  const int last = Count() - 1;
  switch (key) {
    case TBrowseKey::Enter: return TBrowseAction::Choose;
    case TBrowseKey::Escape: return TBrowseAction::Close;
    // Page keys move the selection by the same view less one; Select then scrolls just far enough
    // to show it.
    case TBrowseKey::PageUp: Select(std::max(0, FSelected - FVisible + 1)); break;
    case TBrowseKey::PageDown: Select(std::min(last, FSelected + FVisible - 1)); break;
    case TBrowseKey::Home: Select(0); break;
    case TBrowseKey::End: Select(last); break;
    case TBrowseKey::Up: Select(std::max(0, FSelected - 1)); break;
    case TBrowseKey::Down: Select(std::min(last, FSelected + 1)); break;
  }
  return TBrowseAction::None;
}

bool TBrowseListModel::Matches(const AnsiString& item, const AnsiString& prefix) const {
  return !prefix.empty() && item.size() >= prefix.size() &&
         LangStrLIComp(item.c_str(), prefix.c_str(), static_cast<int>(prefix.size())) == 0;
}

void TBrowseListModel::Type(char c) {
  // Control characters are ignored; the unsigned cast lets bytes above 127 through as text.
  if (static_cast<unsigned char>(c) < 32) return;
  FTyped += c;
  int found = -1;
  for (int i = 0; i < Count() && found < 0; ++i)
    if (Matches(FStrings[static_cast<size_t>(i)], FTyped)) found = i;
  if (found < 0) {
    FTyped.clear();
    PlayMessageBeep(-1);
    return;
  }
  // The selection stays while it still matches the longer prefix, so typing on does not jump back
  // to an earlier match. A match was found above, so the list is not empty here.
  if (!Matches(FStrings[static_cast<size_t>(FSelected)], FTyped)) Select(found);
}

const AnsiString& TBrowseListModel::CaretPrefix() {
  // Changes state although it reads like a getter: a prefix left behind by a move with keys or
  // mouse is dropped, so the next character starts afresh.
  if (!FTyped.empty() && (FSelected < 0 || FSelected >= Count() || !Matches(FStrings[static_cast<size_t>(FSelected)], FTyped)))
    FTyped.clear();
  return FTyped;
}

int TBrowseListModel::ItemAt(int x, int y) const {
  if (!FItemArea.Contains(x, y)) return -1;
  const int index = (y - FItemArea.Top) / FH + FTop;
  return index < Count() ? index : -1;
}

int TBrowseListModel::ButtonAt(int x, int y) const {
  if (!FHasArrows) return -1;
  for (int b = 0; b < 6; ++b)
    if (FButtons[b].Contains(x, y)) return b;
  return -1;
}

bool TBrowseListModel::MouseDown(int x, int y) {
  // Set for a press anywhere, since MouseUp ignores a release that had no press before it.
  FMouseDown = true;
  if (const int item = ItemAt(x, y); item >= 0) {
    Select(item);
    return false;
  }
  if (const int button = ButtonAt(x, y); button >= 0) {
    FPressed = button;
    FRepeats = 0;
    return true;
  }
  return false;
}

void TBrowseListModel::MouseMove(int x, int y) {
  // While a scroll button is held, dragging across the items must not change the selection.
  if (FPressed != kNoButton) return;
  if (const int item = ItemAt(x, y); item >= 0) Select(item);
}

TBrowseAction TBrowseListModel::MouseUp(int x, int y) {
  if (!FMouseDown) return TBrowseAction::None;
  FMouseDown = false;
  if (FPressed == kNoButton) return FItemArea.Contains(x, y) && ItemAt(x, y) >= 0 ? TBrowseAction::Choose : TBrowseAction::None;
  if (FButtons[FPressed].Contains(x, y)) {
    // The line buttons scrolled already when they repeated.
    const bool lineButton = FPressed == kLineUp || FPressed == kLineDown;
    // FRepeats below 2 means no tick has scrolled yet, so a short click still moves a line. Page
    // and end buttons scroll on release in either case.
    if (!lineButton || FRepeats < 2) ScrollBy(FPressed);
  }
  FPressed = kNoButton;
  FRepeats = 0;
  return TBrowseAction::None;
}

void TBrowseListModel::RepeatTick(int x, int y) {
  if (FPressed == kNoButton || !FButtons[FPressed].Contains(x, y)) return;
  // The first tick only counts, which gives a short delay before a held button starts to repeat.
  if (++FRepeats >= 2) ScrollBy(FPressed);
}

void TBrowseListModel::Remember() const {
  TBrowseListMemory& memory = BrowseListMemory();
  // An empty list has no texts to store, so the earlier memory is left as it was.
  if (Count() == 0) return;
  memory.Top = FTop;
  memory.TopText = FStrings[static_cast<size_t>(FTop)];
  memory.Selected = FSelected;
  memory.SelectedText = FStrings[static_cast<size_t>(FSelected)];
}
