#pragma once
// The large previews the file dialogs' "Preview" button opens: a picture in a window of its own
// (zoomed to fit the screen, or at full size over the whole screen) and a document's pages over
// the whole screen. Both are modal; a click or Esc closes them. The page drawing is shared with
// the preview panel.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class QScrollArea;
class QScrollBar;
class TDoc;
class TDocView;
class TFixedDocView;

// The dots per inch the previews measure their documents at, as the document windows do.
inline constexpr int32_t kPreviewResolution = 96;

// Draws the pages (or the draft column) of the view into the image at the view's scroll origin,
// shiftLeft pixels to the left; in page layout each page on the colour around pages with its
// frame and shadow.
void PaintPreviewPages(TDocView& view, QImage& image, int32_t shiftLeft);

class TImagePreviewForm : public QDialog {
  Q_OBJECT
public:
  TImagePreviewForm(const QImage& picture, const std::string& fileName, bool zoomed, QWidget* parent = nullptr);
  bool Zoomed() const { return FZoomed; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowZoom();
  QImage FPicture;
  bool FZoomed;
  QScrollArea* FScroll = nullptr;
};

class TDocPreviewForm : public QDialog {
  Q_OBJECT
public:
  // The document is laid out in page layout view at 100 %.
  explicit TDocPreviewForm(TDoc& doc, QWidget* parent = nullptr);
  ~TDocPreviewForm() override;
  TDocView& View() { return *FView; }
  QScrollBar* VerticalBar() const { return FVertical; }
  QScrollBar* HorizontalBar() const { return FHorizontal; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDoc& FDoc;
  std::unique_ptr<TFixedDocView> FWindow;
  std::unique_ptr<TDocView> FView;
  QWidget* FPaintArea = nullptr;
  QScrollBar* FVertical = nullptr;
  QScrollBar* FHorizontal = nullptr;
  QImage FImage;
};

// Modal: the picture window, zoomed or at full size.
void ShowImagePreview(const QImage& picture, const std::string& fileName, bool zoomed);
// Modal: the document's pages over the whole screen.
void ShowDocPreviewForm(TDoc& doc);
