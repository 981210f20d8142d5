#pragma once
// The browse list: a small pop-up list of strings chosen with the mouse, the arrow and page keys
// or by typing an item's beginning. This is its geometry and behaviour; shell/ui/BrowseStrListForm
// paints it and feeds it the mouse and keys. A long list gets a row of three scroll buttons above
// the items and another below. The list remembers where it stood for the next one.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "platform/Geometry.h"

// Where the last closed list stood: its top item and its selection, each with its text.
struct TBrowseListMemory {
  int32_t Top = -1;
  AnsiString TopText;
  int32_t Selected = -1;
  AnsiString SelectedText;
};
TBrowseListMemory& BrowseListMemory();

// The keys the list handles.
enum class TBrowseKey { Enter, Escape, PageUp, PageDown, Home, End, Up, Down };
// What an input asks of the window: nothing more, to report the selection and close, or to close.
enum class TBrowseAction { None, Choose, Close };

class TBrowseListModel {
public:
  // The scroll buttons: first page, page up, line up (above); line down, page down, last page
  // (below).
  enum : int { kFirstPage = 0, kPageUp, kLineUp, kLineDown, kPageDown, kLastPage, kNoButton };

  // itemHeight: the tallest text's height + 6; widestText: the widest text in pixels; monitor:
  // the screen area of the main window's monitor; at: the point the list opens at. The list
  // restores the remembered position when it fits.
  TBrowseListModel(std::vector<AnsiString> strings, int itemHeight, int widestText, const TRect& monitor, TPoint at);

  const std::vector<AnsiString>& Strings() const { return FStrings; }
  int Count() const { return static_cast<int>(FStrings.size()); }
  int ItemHeight() const { return FH; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The window's top-left corner on the screen.
  TPoint Position() const { return FPosition; }
  bool HasArrows() const { return FHasArrows; }
  int Visible() const { return FVisible; }
  int Top() const { return FTop; }
  int Selected() const { return FSelected; }
  const TRect& ItemArea() const { return FItemArea; }
  const TRect& Button(int button) const { return FButtons[static_cast<size_t>(button)]; }
  // A button can scroll its way: the upper ones when the top is not the first item, the lower
  // ones when items follow the last one shown.
  bool ButtonEnabled(int button) const;
  // The rectangle of a visible item in the window.
  TRect ItemRect(int index) const;
  int PressedButton() const { return FPressed; }

  // Selects the item and scrolls it into view; false when it was selected already.
  bool Select(int index);
  // Scrolls by a button; false when the top did not change.
  bool ScrollBy(int button);

  TBrowseAction Key(TBrowseKey key);
  // A typed character joins the typed beginning: the first item that begins with it (case
  // ignored) is selected. None: the typed text is cleared and the list beeps.
  void Type(char c);
  const AnsiString& Typed() const { return FTyped; }
  // The typed text that the caret stands after: cleared first when the selected item no longer
  // begins with it.
  const AnsiString& CaretPrefix();

  // The mouse in window pixels. A press selects the item under it or presses a scroll button
  // (true: the window captures the mouse); a move without a pressed button selects the item under
  // it; a release over the items chooses, over the pressed button scrolls once (the line buttons
  // only when they have not repeated already).
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  TBrowseAction MouseUp(int x, int y);
  // A tick of the repeat timer with the pointer at (x, y): a button held down scrolls from the
  // second tick on.
  void RepeatTick(int x, int y);

  // The window closes: its position is kept for the next list.
  void Remember() const;

private:
  int ItemAt(int x, int y) const;
  int ButtonAt(int x, int y) const;
  bool Matches(const AnsiString& item, const AnsiString& prefix) const;

  std::vector<AnsiString> FStrings;
  int FH;
  int FWidth = 0, FHeight = 0;
  TPoint FPosition;
  bool FHasArrows = false;
  int FVisible = 0, FTop = 0, FSelected = 0;
  TRect FButtons[6];
  TRect FItemArea;
  AnsiString FTyped;
  int FPressed = kNoButton;
  int FRepeats = 0;
  bool FMouseDown = false;
};
