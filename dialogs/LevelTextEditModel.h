#pragma once
// The one-line editor of a numbered list level's text, in which each level-number placeholder
// (codes 0 to 8 for levels 1 to 9) is one item shown as the number it stands for: the editor
// edits a sequence of items, so a placeholder is moved over, deleted or inserted as one unit.
// This is its Qt-free state: the items, the caret, the first item shown and the key, paste and
// mouse rules; the widget paints it and passes the events in.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

inline constexpr int32_t kMaxLevelTextItems = 255;

class TLevelTextEditModel {
public:
  // The display width of an item in pixels (a placeholder's is that of the text it stands for).
  using TItemWidth = std::function<int32_t(char16_t item)>;

  explicit TLevelTextEditModel(TItemWidth itemWidth) : FItemWidth(std::move(itemWidth)) {}

  const std::vector<char16_t>& Items() const { return FItems; }
  WideString Text() const { return WideString(FItems.begin(), FItems.end()); }
  // Loads a text with the caret before position caret.
  void SetText(const WideString& text, int32_t caret);
  int32_t CaretIndex() const { return FCaret; }
  void SetCaretIndex(int32_t index);
  int32_t FirstVisible() const { return FFirstVisible; }
  int32_t ItemWidth(int32_t index) const { return FWidths[static_cast<size_t>(index)]; }

  // The control's width in pixels (the items stand between 3 pixels on either side).
  void SetClientWidth(int32_t width);
  // Remeasures every item, then keeps FirstVisible near index and the caret in view.
  void SetFirstVisible(int32_t index);
  // The items from FirstVisible that fit into the width less 6 pixels: at least 1 with items.
  int32_t VisibleCount() const;
  // The item a click at x puts the caret before: from FirstVisible, with x starting at 3, the
  // first item whose midpoint lies right of x; past the visible items, the one after them.
  int32_t IndexAtX(int32_t x) const;
  // The caret's x position.
  int32_t CaretX() const;

  // Editing; false (and nothing changes) where the editor beeps.
  bool Backspace();
  bool Delete();
  // Typed text (one key's characters): at the caret while there is room for all of it.
  bool Type(const WideString& text);
  // Pasted text up to the first character below 32 or the item limit; a surrogate pair goes in
  // whole or not at all. False when nothing could be inserted.
  bool Paste(const WideString& text);
  void Home();
  void End();
  void Left();
  void Right();

private:
  void Relayout();

  TItemWidth FItemWidth;
  std::vector<char16_t> FItems;
  std::vector<int32_t> FWidths;
  int32_t FCaret = 0;
  int32_t FFirstVisible = 0;
  int32_t FClientWidth = 150;
};
