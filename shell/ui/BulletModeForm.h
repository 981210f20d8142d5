#pragma once
// The bullets-and-numbering floating toolbar of bullet mode: the document window shows it while
// list paragraphs are picked by their labels, beside the caret paragraph's label. Hiding it (any
// key, its close button, a command that takes a picked paragraph out of its list) ends bullet
// mode in the active document.
#include <functional>

#include "core/Types.h"
#include "shell/ui/FloatingToolbar.h"

class TDocFormWidget;

// Where the bar goes (screen coordinates of its top left): its right edge 10 pixels left of the
// label, not left of the view's edge; keepTop moves it only further left and keeps its top; a
// bar that would start left of the screen's 0 goes above the line at the label instead.
TPoint BulletToolbarPosition(TPoint label, int32_t viewLeft, int32_t width, int32_t height, bool keepTop,
                             TPoint current);

class TBulletModeForm final : public TFloatingToolbar {
  Q_OBJECT
public:
  TBulletModeForm(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images, QWidget* parent);

  // Beside the label of the caret paragraph of the active document window.
  void PlaceAtCaret(bool keepTop);
  // Runs the command; the list level commands place the bar again, and a picked paragraph that
  // is no longer in a list closes it.
  void MenuItemClick(int32_t command) override;

  // The active document window, nullptr when there is none.
  std::function<TDocFormWidget*()> ActiveWindow;

protected:
  void hideEvent(QHideEvent* event) override;

private:
  bool FRunning = false;  // one of the bar's commands runs
};

// The document window asks for the bar: shown (and placed at the caret when it was hidden or
// when place is set) with its buttons brought up to date; or closed.
void ShowBulletModeToolbar(TFloatingToolbars& bars, bool place);
void CloseBulletModeToolbar(TFloatingToolbars& bars);
