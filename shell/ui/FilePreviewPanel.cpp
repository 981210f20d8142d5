/*
 * Shows a preview of the file selected in a file dialog, either a decoded picture scaled to the
 * panel or a document loaded without a window. ShowFile is the centre: it drops the old content,
 * loads the new, sets the controls with ShowState, lays them out and then draws. Document pages go
 * through a hidden view and are drawn again on each paint at the scroll bar's position, while
 * pictures and property rows are painted from a ready image. FLoaded and FName tell whether the
 * content on show still fits the request, so a mode change clears FLoaded to force a new load. The
 * view refers to both its window and the document and must be freed before them.
 */
#include "shell/ui/FilePreviewPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/SuppressedMessages.h"
#include "core/ui/WideControls.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/PictureServices.h"
#include "document/view/DocView.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/EncryptionManager.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormats.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/PreviewForms.h"

namespace fs = std::filesystem;

namespace {

// The position in this list is stored as the mode and used again as the combo's index, so the
// order must match the pm constants.
constexpr const char* kModeNames[] = {"No preview", "Readable preview", "Page layout preview", "Document properties"};

QString FromAnsi(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  // The length is passed along, so the text need not end in a zero and may contain one.
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The loader's view of the program while a preview loads: no progress on the status bar, but
// the password of an encrypted document is asked as usual.
class TQuietLoadUi final : public TLoadUi {
public:
  explicit TQuietLoadUi(TLoadUi* real) : FReal(real) {}
  bool AskPasswordForOpening(std::string& password) override {
    // Without a real user interface the question counts as refused, which is the case when no
    // document dispatcher exists.
    return FReal != nullptr && FReal->AskPasswordForOpening(password);
  }
  std::string ShortenPath(const fs::path& path) override { return path.string(); }
  void StartProgress(int64_t, const std::string&) override {}
  void SetProgress(int64_t) override {}
  void EndProgress(bool) override {}
  // Nothing is shown on the status bar, so there is no mode to give back; SetStatusMode ignores
  // whatever the loader restores.
  int StatusMode() const override { return 0; }
  void SetStatusMode(int) override {}
  void SetStatusText(const std::string&) override {}

private:
  TLoadUi* FReal;
};

QImage ImageOf(const TDecodedPicture& picture) {
  // This image only borrows the decoder's pixels, at 4 bytes each, so a 100 pixel wide picture has
  // rows of 400 bytes. The copy returned has its own memory and outlives the decoded picture.
  QImage view(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * 4, QImage::Format_RGB32);
  return view.copy();
}

}  // namespace

TFilePreviewPanel::TFilePreviewPanel(QWidget* parent, int32_t& mode, bool pictures)
    : QWidget(parent), FMode(mode), FPictures(pictures) {
  setObjectName(QStringLiteral("FilePreviewPanel"));
  ModeCmbBx = new QComboBox(this);
  for (const char* name : kModeNames) ModeCmbBx->addItem(QString::fromUtf8(name));
  // A stored mode out of range selects the nearest end of the list; only the combo's index is
  // limited, not the setting itself.
  ModeCmbBx->setCurrentIndex(std::clamp<int>(FMode, pmNone, pmProperties));
  ModeCmbBx->setVisible(!pictures);
  InfoLbl = new QLabel(this);
  InfoLbl->setTextFormat(Qt::PlainText);
  PreviewBtn = new QToolButton(this);
  PreviewBtn->setToolTip(QStringLiteral("Preview"));
  PreviewBtn->setText(QStringLiteral("Preview"));
  PreviewBtn->hide();
  InnerPnl = new QFrame(this);
  InnerPnl->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  InnerPnl->setAutoFillBackground(true);
  PaintBox = new QWidget(InnerPnl);
  // The box is a plain QWidget without a class of its own, so its paint and double-click events
  // are caught in eventFilter.
  PaintBox->installEventFilter(this);
  ScrollBar = new QScrollBar(Qt::Vertical, InnerPnl);
  ScrollBar->installEventFilter(this);
  // Scrolling only asks for a repaint; PaintPreview then reads the scroll bar's value itself.
  connect(ScrollBar, &QScrollBar::valueChanged, PaintBox, qOverload<>(&QWidget::update));
  NoneLbl = new QLabel(QStringLiteral("(None)"), InnerPnl);
  NoneLbl->setAlignment(Qt::AlignCenter);
  // The activated signal comes from the user's choice only, so setting the index in code, as
  // above, starts no load.
  connect(ModeCmbBx, qOverload<int>(&QComboBox::activated), this, [this](int index) { ModeChange(index); });
  connect(PreviewBtn, &QToolButton::clicked, this, [this] { OpenLargePreview(); });
  setMinimumWidth(160);
  ShowState();
}

TFilePreviewPanel::~TFilePreviewPanel() = default;

QSize TFilePreviewPanel::Area() const {
  // The inner panel's client area less 2 pixels on every side.
  const QRect client = InnerPnl->contentsRect();
  return QSize(std::max(0, client.width() - 4), std::max(0, client.height() - 4));
}

void TFilePreviewPanel::resizeEvent(QResizeEvent*) {
  const int top = 6;
  ModeCmbBx->setGeometry(6, top, 130, 23);
  InfoLbl->setGeometry(FPictures ? 6 : 140, top, std::max(0, width() - (FPictures ? 40 : 174)), 23);
  // The button starts 68 pixels before the right edge and is 62 wide, which leaves the same margin
  // of 6 as on the left.
  PreviewBtn->setGeometry(width() - 6 - 22 - 40, top, 62, 23);
  // With top at 6 the frame starts at 35 and its height is the panel's less 41, so 6 pixels stay
  // free below it.
  InnerPnl->setGeometry(6, top + 29, std::max(0, width() - 12), std::max(0, height() - top - 35));
  const QRect client = InnerPnl->contentsRect();
  const int bar = ScrollBar->sizeHint().width();
  // QRect::right() is the last pixel inside, hence the 1 added to bring the bar flush with the
  // edge.
  ScrollBar->setGeometry(client.right() + 1 - bar, client.top(), bar, client.height());
  // The width depends on whether the scroll bar is visible now, so ShowState has to run before
  // this when the content changes.
  PaintBox->setGeometry(client.left(), client.top(), client.width() - (ScrollBar->isVisible() ? bar : 0),
                        client.height());
  NoneLbl->setGeometry(client);
  // A loaded picture is scaled again for the new area.
  if (FLoaded && FPictures && !FPicture.isNull()) {
    const QSize area = Area();
    const TPreviewSize size = ScaledPreviewSize(FPicture.width(), FPicture.height(), area.width(), area.height());
    // A picture that already has the wanted size is shared and not resampled. Scaling starts from
    // FPicture each time, so repeated resizing does not blur it further.
    FImage = size.Width == FPicture.width() && size.Height == FPicture.height()
                 ? FPicture
                 : FPicture.scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
}

void TFilePreviewPanel::ShowFile(const std::string& fileName) {
  // A load can put up the password question, and events handled meanwhile may call this again.
  // Such a nested call is dropped, not queued.
  if (FBusy) return;
  FBusy = true;
  std::error_code ec;
  if (fileName.empty()) {
    // Only the flag is cleared; ShowState then hides the box and shows "(None)".
    FLoaded = false;
  } else if (!FPictures && FMode == pmNone) {
    // Nothing is loaded without a preview.
  } else if (!(fileName == FName && FLoaded && fs::exists(fileName, ec))) {
    DropDocument();
    FPicture = QImage();
    FImage = QImage();
    FRows.clear();
    FLoaded = FPictures ? LoadPicture(fileName) : LoadDocument(fileName);
  }
  // Stored even when nothing was loaded, so that ModeChange can load this file later. ShowState
  // needs it too, for the size of the picture file.
  FName = fileName;
  // The controls first (the scroll bar narrows the paint box), then what the box shows.
  ShowState();
  resizeEvent(nullptr);
  if (FLoaded && !FPictures) {
    DrawDocument();
    // Needed a second time, because the scroll range follows from what has just been drawn and
    // from the final height of the box.
    ShowState();
  }
  FBusy = false;
  PaintBox->update();
}

bool TFilePreviewPanel::LoadPicture(const std::string& fileName) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return false;
  std::ifstream in(fileName, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int32_t kind = DetectPictureFileKind(bytes, fileName);
  // Only PNG and JPEG are decoded here; every other kind falls to pkMetafile and is turned away on
  // the next line.
  const TPictureKind decoded = kind == pfkPng ? pkPng : kind == pfkJpeg ? pkJpeg : pkMetafile;
  if (decoded == pkMetafile) return false;
  const std::unique_ptr<TDecodedPicture> picture = PictureServices().Decode(decoded, bytes.data(), bytes.size());
  if (!picture || picture->Width <= 0 || picture->Height <= 0) return false;
  FPicture = ImageOf(*picture);
  return true;
}

std::unique_ptr<TDoc> TFilePreviewPanel::LoadQuietly(const std::string& fileName, bool propertiesOnly) {
  std::error_code ec;
  const fs::path path(fileName);
  // Folders, missing files and names of other types end here, before a document is created.
  if (!fs::is_regular_file(path, ec) || !IsPreviewableName(path.filename().string())) return nullptr;
  // Nobody opened the file: a picture that does not decode or a damaged part is not told about.
  const TSuppressedMessages quiet;
  TDocDispatcher* dispatcher = DocDispatcherInstance();
  auto doc = std::make_unique<TDoc>(true);
  TDocLoadTarget target(*doc);
  // The base flags load for a preview without a window; the text is left out as well when only the
  // properties are wanted.
  uint32_t states = dlsPreview | dlsPreviewNoCaret | dlsWindowless;
  if (propertiesOnly) states |= dlsPreviewNoText;
  target.SetState(static_cast<TDocLoadState>(states), true);
  TDocOpeningOptions options;
  options.FileName = path;
  options.Format = LoadFormat ? LoadFormat() : kFormatDetect;
  TLoadServices services;
  if (dispatcher != nullptr) services = dispatcher->LoadServices();
  // The wrapper replaces the user interface in this local set of services alone. It lives on the
  // stack, which is enough as the load ends within this method.
  TQuietLoadUi ui(services.Ui);
  services.Ui = &ui;
  if (!::LoadDocument(target, options, services)) return nullptr;
  doc->CloseFile();
  // Opening it right after does not ask for the password again.
  if (dispatcher != nullptr && !target.ScrambledPassword().empty()) {
    dispatcher->LastEncryptedFile = path;
    dispatcher->LastEncryptedPassword = target.ScrambledPassword();
  }
  return doc;
}

bool TFilePreviewPanel::LoadDocument(const std::string& fileName) {
  FDoc = LoadQuietly(fileName, FMode == pmProperties);
  if (!FDoc) return false;
  // The properties mode gets no view, and PaintPreview uses that to tell the two ways of drawing
  // apart.
  if (FMode == pmReadable || FMode == pmPageLayout) PrepareView();
  return true;
}

void TFilePreviewPanel::OpenLargePreview() {
  // The properties have no large form; ShowState hides the button for them, but a double click
  // still arrives here.
  if (!FLoaded || (!FPictures && FMode == pmProperties)) return;
  if (FPictures) {
    ShowImagePreview(FPicture, FName, true);
    return;
  }
  // The large view's document is loaded once per file.
  if (!FLargeDoc || FLargeName != FName) {
    // A full load of its own, since FDoc was set up for the small box. A failed load leaves a null
    // pointer, so the next click tries again.
    FLargeDoc = LoadQuietly(FName, false);
    FLargeName = FName;
  }
  if (FLargeDoc) ShowDocPreviewForm(*FLargeDoc);
}

// Properties are drawn once into an image of the panel's size, page modes through DrawPages. FRows
// keeps the rows for PropertyRows().
void TFilePreviewPanel::DrawDocument() {
  if (!FDoc) return;
  if (FMode == pmProperties) {
    FRows = PreviewPropertyRows(FDoc->Properties);
    const QSize area = Area();
    FImage = QImage(std::max(1, area.width()), std::max(1, area.height()), QImage::Format_RGB32);
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    QFont bold = font;
    bold.setBold(true);
    // Integer arithmetic makes this 115, so with the left margin of 7 the values start at 122.
    const int tab = 1728 * 96 / 1440;  // the hanging indent
    const int line = QFontMetrics(font).height();
    int y = 7 + QFontMetrics(font).ascent();
    for (const TPreviewPropertyRow& row : FRows) {
      painter.setFont(bold);
      painter.setPen(QColor(0x00, 0x00, 0x80));
      painter.drawText(7, y, FromAnsi(row.Label));
      painter.setFont(font);
      painter.setPen(row.Value.empty() ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::black));
      painter.drawText(7 + tab, y, row.Value.empty() ? QStringLiteral("(None)") : WideToQString(row.Value));
      // Two line heights per row leave an empty line between the entries.
      y += 2 * line;
    }
    return;
  }
  DrawPages();
}

// The order matters: the view goes first, as it was built on the document and holds a pointer to
// the window.
void TFilePreviewPanel::DropDocument() {
  FView.reset();
  FWindow.reset();
  FDoc.reset();
}

QSize TFilePreviewPanel::PaintArea() const {
  // The paint box: the area up to the scroll bar.
  const QSize area = Area();
  // The scroll bar's width is taken off even while the bar is hidden, because PrepareView runs
  // during the load, before ShowState shows it.
  return QSize(std::max(1, area.width() - ScrollBar->sizeHint().width()), std::max(1, area.height()));
}

void TFilePreviewPanel::PrepareView() {
  const TSuppressedMessages quiet;
  TDoc& doc = *FDoc;
  const QSize paint = PaintArea();
  if (FMode == pmReadable) {
    // A column as wide as the box less room at both sides, on pages as long as a draft page.
    PrepareReadablePreview(doc, paint.width() - 20);
  } else {
    doc.StoreViewMode(vmPageLayout);
  }
  FView = std::make_unique<TDocView>(doc, kPreviewResolution);
  FWindow = std::make_unique<TFixedDocView>(paint.width(), paint.height(), kPreviewResolution);
  // The hidden window stands in for a real one and must be attached before the device metrics and
  // the zoom are worked out.
  FView->SetWindow(FWindow.get());
  FView->UpdateDeviceMetrics();
  if (FMode == pmReadable) {
    FView->ZoomMode = zmFixed;
    FView->SetZoom(100);
  } else {
    // The whole page in the box.
    FView->ZoomMode = zmWholePage;
    FView->SetZoom(FView->CalcZoom());
  }
  // The whole document is paginated at once, then its pages are arranged. ShowState afterwards
  // takes the scroll range from the view's extent.
  doc.Paginate(0, TDoc::kPaginateAll);
  FView->ArrangePages();
}

void TFilePreviewPanel::DrawPages() {
  if (!FView) {
    FImage = QImage();
    return;
  }
  const QSize size(std::max(1, PaintBox->width()), std::max(1, PaintBox->height()));
  // The image is kept from one paint to the next and made anew only when the box has changed size.
  if (FImage.size() != size || FImage.format() != QImage::Format_RGB32) FImage = QImage(size, QImage::Format_RGB32);
  FView->ScrollX = 0;
  FView->ScrollY = ScrollBar->value();
  // The readable text starts a little left, where the draft view keeps its margin.
  PaintPreviewPages(*FView, FImage, FMode == pmPageLayout ? 0 : 16);
}

void TFilePreviewPanel::ShowState() {
  const bool shown = FLoaded && (FPictures || FMode != pmNone);
  PreviewBtn->setVisible(shown && (FPictures || FMode != pmProperties));
  if (shown && FPictures) {
    std::error_code ec;
    const auto size = fs::file_size(FName, ec);
    // A picture of 800 by 600 reads " (800x600), " followed by the file size, which counts as 0 if
    // it cannot be read.
    InfoLbl->setText(QStringLiteral(" (%1x%2), %3")
                         .arg(FPicture.width())
                         .arg(FPicture.height())
                         .arg(QString::fromStdString(FileSizeText(ec ? 0 : static_cast<int64_t>(size)))));
  } else {
    InfoLbl->clear();
  }
  PaintBox->setVisible(shown);
  ScrollBar->setVisible(shown && !FPictures);
  NoneLbl->setVisible(!shown);
  QPalette palette = InnerPnl->palette();
  palette.setColor(QPalette::Window, shown && !FPictures ? QColor(Qt::white) : QWidget::palette().color(QPalette::Button));
  InnerPnl->setPalette(palette);
  if (shown && !FPictures) {
    const int page = std::max(1, PaintBox->height());
    ScrollBar->setPageStep(page);
    // One step is 5 percent of the visible height, 20 pixels for a box of 400, and at least 1.
    ScrollBar->setSingleStep(std::max(1, page * 5 / 100));
    const int32_t height = FView ? FView->Extent.Height : FImage.height();
    // The range ends where the last page's bottom meets the box: 1000 pixels of content in a box
    // of 400 scroll from 0 to 600. Content that fits gives an empty range.
    ScrollBar->setRange(0, std::max(0, height - page));
  }
}

void TFilePreviewPanel::ModeChange(int index) {
  // Choosing the entry already in use also sends the signal and must not load the file again.
  if (index == FMode) return;
  FLoaded = false;
  // FMode refers to the caller's setting, so this line also stores the choice.
  FMode = index;
  ShowFile(FName);
  if (FMode == pmReadable || FMode == pmPageLayout) ScrollBar->setFocus();
}

bool TFilePreviewPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox && event->type() == QEvent::Paint) {
    PaintPreview();
    // Returning true keeps the event from the widget, whose own painting is replaced by ours.
    return true;
  }
  if (watched == PaintBox && event->type() == QEvent::MouseButtonDblClick) {
    OpenLargePreview();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFilePreviewPanel::PaintPreview() {
  QPainter painter(PaintBox);
  // Without an image or a view there is nothing to draw.
  if (FImage.isNull() && !FView) return;
  if (FPictures) {
    // Centred in the box.
    painter.drawImage((PaintBox->width() - FImage.width()) / 2, (PaintBox->height() - FImage.height()) / 2, FImage);
    return;
  }
  if (FView) {
    // The pages in the band the scroll bar shows.
    DrawPages();
    painter.drawImage(0, 0, FImage);
    return;
  }
  // Only the properties get here; their image is moved up by the scrolled distance.
  painter.drawImage(0, -ScrollBar->value(), FImage);
}
