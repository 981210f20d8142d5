#pragma once
// The scroll bar of the document window, the lists and the preview panels: a proportional thumb
// (PageSize), every thumb movement reported while dragging, and word when a drag or the window's
// attention is lost (deactivation, hiding), so that the owner can end what the drag started.
#include <QScrollBar>

#include <algorithm>
#include <functional>

class TScrollBar95 : public QScrollBar {
  Q_OBJECT
public:
  explicit TScrollBar95(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The thumb's size in position units.
  int32_t PageSize() const { return pageStep(); }
  void SetPageSize(int32_t size) { setPageStep(size); }
  // How far a click beside the thumb (or Page Up/Down on the bar) moves; 0 moves by the page size.
  int32_t LargeChange() const { return FLargeChange; }
  void SetLargeChange(int32_t change) { FLargeChange = std::max(0, change); }

  // Each thumb-tracking step, with the 32-bit track position.
  std::function<void(TScrollBar95* sender, int32_t trackPosition)> OnTrackBarDragEvent;
  std::function<void(TScrollBar95* sender)> OnCancelMode;

protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // Ends a drag in progress and tells the owner.
  void CancelMode();

  int32_t FLargeChange = 0;
};
