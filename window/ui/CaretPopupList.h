#pragma once
// The caret pop-up list: a frameless top-level list shown without activation (it never takes the
// focus from the document window), placed below the caret's line or above it near the bottom of
// the main screen's available area.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

class QListWidget;

class TCaretPopupList : public QWidget {
public:
  TCaretPopupList();
  // Shows or refreshes the completions for the caret (its bottom-left in screen pixels) in the
  // typed text's font; prefixWidth is the typed prefix's width before the caret.
  void ShowCompletions(std::vector<WideString> completions, QPoint caretBottomLeft, int caretHeight,
                       int prefixWidth, const QFont& font);
  // Hides the list and forgets the highlighted completion.
  void HideList();
  // A navigation key of the document window moves the highlight (Page Up/Down, Home, End, Up,
  // Down); the highlighted completion is remembered while the list is refreshed.
  void MoveHighlight(uint8_t key);
  // A double click on an item highlights it and chooses it (as Enter in the document window).
  std::function<void()> Chosen;
  QListWidget& List() const { return *FList; }
  const WideString& Remembered() const { return FRemembered; }

private:
  QListWidget* FList;
  WideString FRemembered;
  int32_t FVisibleItems = 1;
};
