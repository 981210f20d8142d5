/*
 * Keeps a floating toolbar beside the label of a list paragraph and ties its visibility to the
 * document's bullet mode. The position is computed by a plain function in screen coordinates,
 * while the form finds the anchor through the active window. After each command the form checks
 * the picked paragraphs and closes itself if one has left its list; hiding it ends bullet mode.
 */
#include "shell/ui/BulletModeForm.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

constexpr int kLabelGap = 10;  // pixels between the bar and the label
constexpr int32_t kListLevelCommands[] = {9340, 9341};

}  // namespace

// With the label at (100, 200), the view's edge at 40 and a bar 60 by 30, left is 90 - 60 = 30 and
// top is 200. A bar 120 wide would start at -30, so it goes to left 90 and top 200 - 40 = 160.
TPoint BulletToolbarPosition(TPoint label, int32_t viewLeft, int32_t width, int32_t height, bool keepTop,
                             TPoint current) {
  int32_t left = std::max(viewLeft, label.X - kLabelGap) - width;
  if (keepTop) left = std::min(current.X, left);
  int32_t top = keepTop ? current.Y : label.Y;
  if (left < 0) {
    left = label.X - kLabelGap;
    top = label.Y - (height + kLabelGap);
  }
  return {left, top};
}

TBulletModeForm::TBulletModeForm(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images, QWidget* parent)
    : TFloatingToolbar(ftkBullets, dispatcher, images, parent) {}

void TBulletModeForm::PlaceAtCaret(bool keepTop) {
  TDocFormWidget* window = ActiveWindow ? ActiveWindow() : nullptr;
  if (!window || !window->Form()) return;
  TPoint label;
  int32_t viewLeft = 0;
  // The anchor comes in the surface's coordinates, so both the label and the view's edge are
  // mapped to the screen before use.
  if (!window->Form()->BulletLabelAnchor(label, viewLeft)) return;
  QWidget& surface = window->Surface();
  const QPoint at = surface.mapToGlobal(QPoint(label.X, label.Y));
  const int32_t left = surface.mapToGlobal(QPoint(viewLeft, 0)).x();
  const TPoint place =
      BulletToolbarPosition({at.x(), at.y()}, left, frameGeometry().width(), frameGeometry().height(), keepTop,
                            {pos().x(), pos().y()});
  move(place.X, place.Y);
}

void TBulletModeForm::MenuItemClick(int32_t command) {
  FRunning = true;
  TFloatingToolbar::MenuItemClick(command);
  // The window is asked for after the command has run, so the checks below see the window that is
  // active now.
  TDocFormWidget* window = ActiveWindow ? ActiveWindow() : nullptr;
  if (window) window->update();
  FRunning = false;
  if (std::find(std::begin(kListLevelCommands), std::end(kListLevelCommands), command) != std::end(kListLevelCommands))
    PlaceAtCaret(true);
  if (!window || !window->Form() || !window->Form()->Document()) return;
  const TDoc& doc = *window->Form()->Document();
  for (int32_t par : window->Form()->PickedParagraphs()) {
    const TPar* p = doc.ParAt(par);
    // A paragraph without a list or with an undefined one counts as out of its list. One such
    // paragraph is enough, and hideEvent then ends bullet mode.
    if (!p || p->Format[psList] == 0 || p->Format[psList] == kUndefined) {
      close();
      return;
    }
  }
}

void TBulletModeForm::hideEvent(QHideEvent* event) {
  TFloatingToolbar::hideEvent(event);
  if (TDocFormWidget* window = ActiveWindow ? ActiveWindow() : nullptr; window && window->Form())
    window->Form()->EndBulletMode();
}

void ShowBulletModeToolbar(TFloatingToolbars& bars, bool place) {
  auto* bar = dynamic_cast<TBulletModeForm*>(&bars.Bar(ftkBullets));
  if (!bar) throw std::logic_error("the bullets toolbar is not the bullet mode's own");
  if (!bar->isVisible() || place) {
    // The bar is shown before it is placed, because PlaceAtCaret measures the frame, whose size is
    // dependable only once the window is on screen.
    bar->show();
    bar->PlaceAtCaret(false);
  }
  bar->UpdateButtons();
}

void CloseBulletModeToolbar(TFloatingToolbars& bars) {
  if (TFloatingToolbar* bar = bars.Existing(ftkBullets); bar && bar->isVisible()) bar->close();
}
