/*
 * Draws documents and pictures for modal preview windows. A picture window works in one of two
 * modes fixed at construction: zoomed, where the window paints the picture scaled to itself, or
 * full size, where a label inside a scroll area shows it. The document window paginates once, then
 * lets its scroll bars drive everything: a changed value asks for a repaint, and the paint step
 * copies both values into the view before drawing the pages into an image and that onto the
 * screen. Sizes must reach the view's window before the pages are arranged, since the scroll
 * ranges come from the resulting extent.
 */
#include "shell/ui/PreviewForms.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "core/SuppressedMessages.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "document/view/ViewPainting.h"
#include "platform/ui/QtCanvas.h"
#include "shell/documents/FilePreview.h"

void PaintPreviewPages(TDocView& view, QImage& image, int32_t shiftLeft) {
  // A previewed file was not opened by anyone: what cannot be drawn is left out untold.
  const TSuppressedMessages quiet;
  TDoc& doc = view.Doc();
  TQtCanvas canvas(&image);
  // The context takes only a raw pointer to this host, so the host has to live until the painting
  // below is done.
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, view.Metrics);
  TPaintContext context;
  context.Canvas = &canvas;
  context.Host = host.get();
  context.Zoom = view.ZoomPercent;
  context.Metrics = view.Metrics;
  // The marks are switched off after this call, so that nothing it loads can switch them on again.
  context.LoadActiveColorsAndOptions();
  // No marks of the editing view: the preview shows the text as it prints.
  context.SpecialSymbols = false;
  context.MarginBorders = false;
  context.ScrollX = view.ScrollX;
  context.ScrollY = view.ScrollY;
  PaintDocumentView(view, context, {-shiftLeft, 0, image.width(), image.height()});
}

// ---------------------------------------------------------------------------- TImagePreviewForm

TImagePreviewForm::TImagePreviewForm(const QImage& picture, const std::string& fileName, bool zoomed, QWidget* parent)
    : QDialog(parent), FPicture(picture), FZoomed(zoomed) {
  setObjectName(QStringLiteral("ImagePreviewForm"));
  setWindowIcon(QFileIconProvider().icon(QFileInfo(QString::fromStdString(fileName))));
  if (zoomed) {
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(120);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen to ask, a room of 1024 by 768 is assumed.
    const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The picture may take the screen less the frame on both sides, 50 pixels of air and, in
    // height, the caption. With a frame of 2 and a caption of 24, a 1920 x 1080 work area leaves
    // 1866 x 1002.
    const TImagePreviewPlacement placement =
        ImagePreviewPlacement(picture.width(), picture.height(), room.width() - 2 * frame - 50,
                              room.height() - 2 * frame - 50 - caption);
    resize(placement.Width, placement.Height);
    if (placement.Maximized) setWindowState(Qt::WindowMaximized);
    // Returning after this leaves FScroll null, which is how the resize and key handlers know
    // there is nothing to scroll.
    ShowZoom();
    return;
  }
  // Full size: over the whole screen, scrolled when the picture is larger.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowState(Qt::WindowMaximized);
  FScroll = new QScrollArea(this);
  auto* label = new QLabel(FScroll);
  label->setPixmap(QPixmap::fromImage(picture));
  label->setAlignment(Qt::AlignCenter);
  // The label covers the dialog, so a click lands there and not in mousePressEvent; the filter
  // closes the window from it.
  label->installEventFilter(this);
  FScroll->setWidget(label);
  FScroll->setAlignment(Qt::AlignCenter);
  // The label grows to fill the view, which centres a small picture and lets a click beside it
  // close the window too. A larger picture keeps its size and is scrolled.
  FScroll->setWidgetResizable(true);
  FScroll->verticalScrollBar()->setSingleStep(FScroll->verticalScrollBar()->singleStep() * 2);
}

void TImagePreviewForm::ShowZoom() {
  // An empty picture has no zoom and would divide by zero below.
  if (FPicture.width() <= 0) return;
  // The zoom compares the window's width with the picture's, rounded down: 500 pixels for a
  // picture of 1500 gives 33 %. The product is taken in 64 bits so that it cannot overflow.
  setWindowTitle(QStringLiteral("Preview (zoom: %1%)").arg(static_cast<int>(static_cast<int64_t>(width()) * 100 / FPicture.width())));
}

void TImagePreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (FScroll) FScroll->setGeometry(rect());
  if (FZoomed) ShowZoom();
}

void TImagePreviewForm::paintEvent(QPaintEvent* event) {
  if (!FZoomed) return QDialog::paintEvent(event);
  // The picture follows the window's proportions, so a resize by hand can distort it.
  QPainter painter(this);
  // Stretched within a 3-pixel border.
  painter.drawImage(rect().adjusted(3, 3, -3, -3), FPicture);
}

void TImagePreviewForm::keyPressEvent(QKeyEvent* event) {
  if (FScroll) {
    QScrollBar* vertical = FScroll->verticalScrollBar();
    QScrollBar* horizontal = FScroll->horizontalScrollBar();
    switch (event->key()) {
      // Page Up and Page Down go right to the ends here, unlike in the document preview, where
      // they move by one page step.
      case Qt::Key_PageUp:
      case Qt::Key_Home: vertical->setValue(vertical->minimum()); return;
      case Qt::Key_PageDown:
      case Qt::Key_End: vertical->setValue(vertical->maximum()); return;
      case Qt::Key_Up: vertical->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
      case Qt::Key_Down: vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
      case Qt::Key_Left: horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
      case Qt::Key_Right: horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
      default: break;
    }
  }
  QDialog::keyPressEvent(event);  // Esc rejects
}

void TImagePreviewForm::mousePressEvent(QMouseEvent*) { reject(); }

bool TImagePreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    reject();
    // True stops the press here, so the label does not handle it as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowImagePreview(const QImage& picture, const std::string& fileName, bool zoomed) {
  TImagePreviewForm form(picture, fileName, zoomed, QApplication::activeWindow());
  form.exec();
}

// ---------------------------------------------------------------------------- TDocPreviewForm

TDocPreviewForm::TDocPreviewForm(TDoc& doc, QWidget* parent) : QDialog(parent), FDoc(doc) {
  setObjectName(QStringLiteral("DocPreviewForm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  doc.StoreViewMode(vmPageLayout);
  FView = std::make_unique<TDocView>(doc, kPreviewResolution);
  // The 1 x 1 size is a placeholder; resizeEvent puts in the real one before the pages are
  // arranged.
  FWindow = std::make_unique<TFixedDocView>(1, 1, kPreviewResolution);
  FView->SetWindow(FWindow.get());
  FView->ZoomMode = zmFixed;
  FView->SetZoom(100);
  // The whole document is paginated once here; a resize only arranges the finished pages anew.
  doc.Paginate(0, TDoc::kPaginateAll);
  FPaintArea = new QWidget(this);
  // The paint area is a plain widget without a class of its own: its painting and clicks are
  // handled in eventFilter.
  FPaintArea->installEventFilter(this);
  FVertical = new QScrollBar(Qt::Vertical, this);
  FHorizontal = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {FVertical, FHorizontal}) {
    // The bars never take the focus, so the keys reach keyPressEvent of the form.
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, FPaintArea, qOverload<>(&QWidget::update));
  }
  // The work area of the monitor.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) setGeometry(screen->availableGeometry());
}

TDocPreviewForm::~TDocPreviewForm() {
  // The view was given a raw pointer to the window object, so the view has to go first.
  FView.reset();
  FWindow.reset();
}

void TDocPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int bar = FVertical->sizeHint().width();
  const int barHeight = FHorizontal->sizeHint().height();
  FVertical->setGeometry(width() - bar, 0, bar, height() - barHeight);
  FHorizontal->setGeometry(0, height() - barHeight, width() - bar, barHeight);
  // At least one pixel each way, so that the image made for this area is never empty.
  FPaintArea->setGeometry(0, 0, std::max(1, width() - bar), std::max(1, height() - barHeight));
  FWindow->Width = FPaintArea->width();
  FWindow->Height = FPaintArea->height();
  FView->ArrangePages();
  const int pageHeight = FPaintArea->height(), pageWidth = FPaintArea->width();
  // The last scroll position shows the end of the pages at the lower edge: an extent of 5000 in an
  // area of 1000 gives a range of 0 to 4000. Pages that fit give an empty range.
  FVertical->setRange(0, std::max(0, FView->Extent.Height - pageHeight));
  FVertical->setPageStep(pageHeight);
  // An arrow key moves by 5 % of the visible height, 50 pixels of 1000. Below 20 pixels the
  // division gives 0, hence the minimum of 1.
  FVertical->setSingleStep(std::max(1, pageHeight * 5 / 100));
  FHorizontal->setRange(0, std::max(0, FView->Extent.Width - pageWidth));
  FHorizontal->setPageStep(pageWidth);
  FHorizontal->setSingleStep(std::max(1, pageWidth * 5 / 100));
}

bool TDocPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPaintArea && event->type() == QEvent::Paint) {
    const QSize size(FPaintArea->width(), FPaintArea->height());
    // The image is kept between paints and made anew only when the area's size has changed.
    if (FImage.size() != size) FImage = QImage(size, QImage::Format_RGB32);
    // The bars hold the scroll position; the view must have it before PaintPreviewPages reads it.
    FView->ScrollX = FHorizontal->value();
    FView->ScrollY = FVertical->value();
    PaintPreviewPages(*FView, FImage, 0);
    QPainter(FPaintArea).drawImage(0, 0, FImage);
    return true;
  }
  if (watched == FPaintArea && event->type() == QEvent::MouseButtonPress) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TDocPreviewForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: FVertical->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_PageDown: FVertical->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_Home: FVertical->setValue(FVertical->minimum()); return;
    case Qt::Key_End: FVertical->setValue(FVertical->maximum()); return;
    case Qt::Key_Up: FVertical->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Down: FVertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_Left: FHorizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Right: FHorizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    default: QDialog::keyPressEvent(event);  // Esc rejects
  }
}

void ShowDocPreviewForm(TDoc& doc) {
  TDocPreviewForm form(doc, QApplication::activeWindow());
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
}
