#pragma once
// The widget of a document window: a child window of the document area whose client is the
// surface (one persistent image that the document paints into and that paintEvent blits, with
// the emulated caret drawn over it), the two rulers, the two scroll bars and the button panels,
// placed by hand as the window's controller arranges them. Qt events become the controller's
// messages: keys through the virtual-key translator, input-method text, focus, size, timers.
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegion>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window/DocForm.h"

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TScrollBar95;
class TDocSurface;
struct TSpellingMenuItem;

class TDocFormWidget : public QMdiSubWindow, public IDocFormHost {
public:
  explicit TDocFormWidget(QWidget* parent = nullptr);
  ~TDocFormWidget() override;

  void SetForm(TDocForm* form) { FForm = form; }
  TDocForm* Form() const { return FForm; }
  QWidget& Surface();
  const QImage& SurfaceImage() const { return FSurface; }
  // The caret blinks at half the platform's flash time; tests keep it steady.
  static void SetCaretBlinking(bool on);
  // The caret's place and whether it shows now, in client coordinates.
  QRect CaretRect() const;
  bool CaretVisibleNow() const;
  // Paints what the document marked, at once.
  void FlushPaint();
  // The context menus of the rulers and bars ("RULER", "VERRULER", "HSCRLBAR", "VSCRLBAR"),
  // built once by the main window and shared by every document window.
  static void SetPopupMenuSource(std::function<QMenu*(const char* name)> source);
  // The hint of a button's command as the program words it (with its hot key when the toolbar
  // options show keys in hints); without a source the buttons have no hints.
  static void SetButtonHintSource(std::function<QString(int32_t command)> source);
  // The three view-mode buttons and the two step buttons take their hints afresh (after the hot
  // keys or the toolbar options changed); the browse-object button keeps its plain hint.
  void UpdateButtonHints();
  // The user asked to close the window (the close question and closing belong to the document
  // dispatcher). Without a handler the window stays.
  std::function<void(TDocForm& form)> OnCloseRequested;

  // The dots per inch a window measures its document at, whatever screen it is on (the pixel
  // size documents assume).
  static constexpr int32_t kResolution = 96;

  // ---- IDocFormHost
  TRect ClientRect() const override;
  int32_t ScreenResolution() const override;
  int32_t PixelRatio() const override;
  bool HasFocus() const override;
  void PlaceBars(const TBarLayout& layout) override;
  void SetScrollRanges(int32_t maxX, int32_t maxY, int32_t pageX, int32_t pageY, int32_t largeX,
                       int32_t largeY) override;
  void SetScrollPositions(int32_t x, int32_t y) override;
  void RefreshRulers() override;
  void CancelRulerDrags() override;
  void CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect) override;
  void ScrollSurface(const TRect& area, int32_t dx, int32_t dy) override;
  void Invalidate(const TRect& rect) override;
  void UpdateNow() override;
  void InvertSurface(const TRect& rect) override;
  void DrawCursorImage(int32_t cursor, TPoint topLeft) override;
  void CreateCaret(const TCaretShape& shape) override;
  void DestroyCaret() override;
  void PlaceCaret(int32_t x, int32_t y) override;
  void ShowCaret(bool visible) override;
  void QueueShowCaret() override;
  void StartTimer(int32_t id, int32_t milliseconds) override;
  void StopTimer(int32_t id) override;
  bool HasCapture() const override;
  void ReleaseCapture() override;
  void SetCapture() override;
  int32_t DoubleClickTime() const override;
  int32_t WheelScrollLines() const override;
  void SetCursor(int32_t cursor) override;
  void ShowCommandPopup(const std::vector<std::string>& parts, TPoint point, const TRect& exclusion) override;
  void ShowSpellingPopup(const TSpellingMenu& menu, TPoint point, const TRect& exclusion) override;
  // The menu the last context menu showed (tests look at its items); nullptr before the first.
  QMenu* LastPopup() const { return FLastPopup; }
  // Context menus are shown without waiting for a choice (tests).
  static void SetPopupsModal(bool modal);
  void ShowPageHint(const WideString& text, const TRect& textArea) override;
  int32_t HintTextWidth(const WideString& text) const override;
  int32_t ScreenWidth() const override;
  void Activate() override;
  void FormDestroyed() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  friend class TDocSurface;
  void SurfaceResized();
  void PaintSurface(QPainter& painter, const QRect& rect);
  void UpdateCaretArea();
  void BlinkCaret();
  // The items of the main window's menus of those names ("-": a separator).
  void AppendMenuParts(QMenu& menu, const std::vector<std::string>& parts);
  void AppendSpellingItems(QMenu& menu, const std::vector<TSpellingMenuItem>& items);
  // Opens the menu at a client point, kept clear of the exclusion rectangle within the screen.
  void PopupMenuAt(QMenu& menu, TPoint point, const TRect& exclusion);

  TDocForm* FForm = nullptr;
  TDocSurface* FSurfaceWidget = nullptr;
  QImage FSurface;
  QRegion FDirty;
  QWidget* FRuler = nullptr;
  QWidget* FVerRuler = nullptr;
  TScrollBar95* FHorBar = nullptr;
  TScrollBar95* FVerBar = nullptr;
  QWidget* FViewPanel = nullptr;
  QWidget* FNavPanel = nullptr;
  std::array<QToolButton*, 3> FViewButtons{};
  std::array<QToolButton*, 3> FNavButtons{};
  QTimer* FAutoScrollTimer = nullptr;
  QTimer* FBlinkTimer = nullptr;
  QLabel* FPageHint = nullptr;
  // The emulated caret.
  TCaretShape FCaretShape;
  bool FCaretExists = false;
  bool FCaretVisible = false;
  bool FCaretBlinkOn = true;
  QPoint FCaretPos;
  bool FCaptured = false;
  QMenu* FLastPopup = nullptr;
};
