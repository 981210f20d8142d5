/*
 * Lets the user set up an envelope, preview it, and print it or add it to the document. The
 * model's Options are the central state: ControlChanged copies a control into them, then
 * UpdateControls sets the controls from them, with FUpdating set so that the signals this causes
 * are ignored. The miniature and the feed pictures paint straight from the same options. The
 * address memos stay outside this cycle and are read when needed, the return address being stored
 * on a button click. The full preview builds a scratch document with the dialog's options lent to
 * the global store.
 */
#include "dialogs/ui/EnvelopeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/CodePages.h"
#include "core/Memory.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/AddressBookFlows.h"
#include "dialogs/ui/EditAddrBookForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingServices.h"
#include "document/DeviceUnits.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/paint/DocPainter.h"
#include "platform/CodePage.h"
#include "platform/ui/QtCanvas.h"

namespace {

constexpr int32_t kHelpEnvelopes = 37000;

WideString EnvelopeWide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

// Edit values are whole numbers with two decimals implied. For a percentage, 10000 stands for
// 100.00, the full side of the sheet, and a step of 100 is one percent.
TUpDownEdit* NumberEdit(QWidget* parent, int32_t min, int32_t max, const char* tail, int32_t step) {
  auto* edit = new TUpDownEdit(parent);
  edit->Min = min;
  edit->Max = max;
  edit->Increment = step;
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(EnvelopeWide(tail));
  return edit;
}

QLabel* Label(const char* caption, QWidget* buddy, QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  if (buddy) label->setBuddy(buddy);
  label->setGeometry(x, y, width, 20);
  return label;
}

// Memo text with its line breaks as CR LF.
QString MemoText(const QPlainTextEdit& memo) {
  QString text = memo.toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

// The reverse of MemoText, for stored text going into a memo: UTF-8 becomes a QString and CR LF a
// bare LF.
QString Shown(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The address button's picture: a small open book.
QIcon AddressBookIcon() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(0x30, 0x30, 0x80));
  painter.setBrush(QColor(0xF0, 0xF0, 0xFF));
  painter.drawRect(1, 2, 6, 11);
  painter.drawRect(8, 2, 6, 11);
  for (int y = 5; y <= 10; y += 2) {
    painter.drawLine(3, y, 5, y);
    painter.drawLine(10, y, 12, y);
  }
  return QIcon(picture);
}

}  // namespace

// ---- the miniature

// The envelope in proportion, the return address at its place (unless omitted) and the delivery
// address at its place, as grey lines.
class TEnvelopePreview : public QWidget {
public:
  TEnvelopePreview(TEnvelopeForm& form, QWidget* parent) : QWidget(parent), FForm(form) {}

protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { FForm.ShowFullPreview(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const TEnvelopeOptions& options = FForm.Model().Options;
    // The smaller ratio keeps the proportions and leaves 4 pixels on each side; max guards against
    // dividing by zero. In the 186 by 108 box, a sheet twice as wide as high is limited by its
    // width and comes out at about 178 by 89 pixels.
    const double scale = std::min((width() - 8.0) / std::max(options.Width, 1), (height() - 8.0) / std::max(options.Height, 1));
    const int w = static_cast<int>(options.Width * scale), h = static_cast<int>(options.Height * scale);
    const QRect sheet((width() - w) / 2, (height() - h) / 2, w, h);
    painter.fillRect(sheet.translated(2, 2), Qt::darkGray);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    // Draws rows 5 pixels apart, each 6 shorter than the one above, cut off 3 pixels inside the
    // sheet's right edge. Three rows of length 44 come out 44, 38 and 32 long.
    const auto lines = [&](int left, int top, int count, int length) {
      painter.setPen(QPen(Qt::gray, 2));
      for (int k = 0; k < count; ++k)
        painter.drawLine(sheet.left() + left, sheet.top() + top + 5 * k, std::min(sheet.left() + left + length - 6 * k, sheet.right() - 3),
                         sheet.top() + top + 5 * k);
    };
    // Positions are ten-thousandths of the sheet's side: at a width of 178 pixels a left of 4000
    // gives 4000 * 178 / 10000 = 71.
    if (!options.OmitRetAddr)
      lines(options.RA_Left * w / 10000, options.RA_Top * h / 10000 + 2, 3, w / 4);
    lines(options.DA_Left * w / 10000, options.DA_Top * h / 10000, 4, w / 3);
  }

private:
  TEnvelopeForm& FForm;
};

// ---- the full preview

QImage RenderFirstPage(TDoc& doc) {
  // Layout must be finished before page 0 is asked for. A document with no page or section gives a
  // null image, which ShowFullPreview takes as nothing to show.
  doc.PaginateRest();
  TPage* page = doc.PageAt(0);
  const TSection* section = page ? page->GetSection() : nullptr;
  if (!section) return {};
  TDeviceMetrics metrics;
  metrics.Prepare(100, std::max(1, doc.Metrics.Resolution));
  // The page size in twips becomes pixels, at least one each way because a QImage of zero width or
  // height is null. The pixels start out uninitialised, so the fill has to come before painting.
  QImage image(std::max(1, metrics.TwipsToDevX(section->Page.Width)), std::max(1, metrics.TwipsToDevY(section->Page.Height)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  TQtCanvas canvas(&image);
  PaintPageOnPaper(doc, *page, canvas, metrics);
  return image;
}

TEnvelopePreviewForm::TEnvelopePreviewForm(const QImage& page, QWidget* parent) : QDialog(parent), Page(page) {
  setWindowTitle(QStringLiteral("Preview"));
  auto* picture = new QLabel(this);
  // The page on a grey ground, framed.
  QImage framed(Page.width() + 24, Page.height() + 24, QImage::Format_RGB32);
  framed.fill(QColor(0x80, 0x80, 0x80));
  {
    // The block ends the painter before the image is turned into a pixmap. The page sits at 12, 12
    // in a margin of 12; the black rectangle at 16, 16 shows as a shadow 4 pixels wide on the
    // right and below, and the frame at 11 runs one pixel outside the page.
    QPainter painter(&framed);
    painter.fillRect(QRect(16, 16, Page.width(), Page.height()), Qt::black);
    painter.drawImage(12, 12, Page);
    painter.setPen(Qt::black);
    painter.drawRect(11, 11, Page.width() + 1, Page.height() + 1);
  }
  picture->setPixmap(QPixmap::fromImage(framed));
  picture->setGeometry(0, 0, framed.width(), framed.height());
  setFixedSize(framed.size());
}

void TEnvelopePreviewForm::mousePressEvent(QMouseEvent*) { accept(); }

// ---- the feed pictures

TEnvelopeFeedBox::TEnvelopeFeedBox(TEnvelopeForm& form, int32_t method, QWidget* parent)
    : QWidget(parent), Method(method), FForm(form) {
  setFocusPolicy(Qt::NoFocus);
}

// Centres the picture for this method and the current face, then adds a frame. The chosen method
// gets two more rectangles, one and two pixels further in, drawn last so that the picture cannot
// cover them. With no strip loaded the picture is null and the frames alone appear.
void TEnvelopeFeedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const TEnvelopeOptions& options = FForm.Model().Options;
  const QPixmap picture = FForm.FeedPicture(Method, options.FeedFace);
  painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (options.FeedMethod == Method) {
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void TEnvelopeFeedBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FForm.ChooseFeedMethod(Method);
}

// ---- the form

TEnvelopeForm::TEnvelopeForm(const TEnvelopeOptions& options, bool selected, QWidget* parent)
    : TFormEx(parent), FModel(options) {
  setWindowTitle(QStringLiteral("Envelopes"));
  SetHelpTopic(kHelpEnvelopes);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(640, 560);
  if (const std::optional<TResourceData> strip = FindResourceData("PNG", "ENVFEED"))
    FFeedStrip.loadFromData(strip->Data, static_cast<uint>(strip->Size), "PNG");
  const QIcon bookIcon = AddressBookIcon();

  AddresseeRadBtn1 = new QRadioButton(QStringLiteral("Create envelope for a &single addressee"), this);
  AddresseeRadBtn1->setGeometry(12, 10, 340, 20);
  AddresseeRadBtn2 = new QRadioButton(QStringLiteral("Create envelopes for &multiple addressees"), this);
  AddresseeRadBtn2->setGeometry(12, 32, 340, 20);
  AddresseeRadBtn3 = new QRadioButton(QStringLiteral("Print envelope(s) selected in the document"), this);
  AddresseeRadBtn3->setGeometry(12, 54, 340, 20);
  AddresseeRadBtn3->setEnabled(selected);

  PrintPanel = new QWidget(this);
  PrintPanel->setGeometry(12, 82, 616, 140);
  DelivAddrMemo = new QPlainTextEdit(PrintPanel);
  DelivAddrMemo->setGeometry(0, 22, 268, 110);
  DelivAddrLbl = Label("&Delivery address:", DelivAddrMemo, PrintPanel, 0, 0, 200);
  SelectDelivAddrSpdBtn = new QToolButton(PrintPanel);
  SelectDelivAddrSpdBtn->setIcon(bookIcon);
  SelectDelivAddrSpdBtn->setToolTip(QStringLiteral("Choose from an Address Book"));
  SelectDelivAddrSpdBtn->setGeometry(272, 22, 26, 26);
  // Shares its place with the delivery memo; UpdateControls shows one of the two, or neither for
  // envelopes selected in the document.
  MailListEdt = new QLineEdit(PrintPanel);
  MailListEdt->setReadOnly(true);
  MailListEdt->setGeometry(0, 22, 268, 24);
  ChooseMailListSpdBtn = new QToolButton(PrintPanel);
  ChooseMailListSpdBtn->setIcon(bookIcon);
  ChooseMailListSpdBtn->setToolTip(QStringLiteral("Choose Addresses"));
  ChooseMailListSpdBtn->setGeometry(272, 21, 26, 26);
  MailListNoteLbl = new QLabel(QStringLiteral("Envelopes will be printed for all selected addresses."), PrintPanel);
  MailListNoteLbl->setWordWrap(true);
  MailListNoteLbl->setGeometry(0, 52, 268, 40);
  RetAddrMemo = new QPlainTextEdit(PrintPanel);
  RetAddrMemo->setGeometry(316, 22, 268, 110);
  RetAddrLbl = Label("&Return address:", RetAddrMemo, PrintPanel, 316, 0, 160);
  OmitChkBx = new QCheckBox(QStringLiteral("&Omit"), PrintPanel);
  OmitChkBx->setGeometry(500, 0, 84, 20);
  SelectRetAddrSpdBtn = new QToolButton(PrintPanel);
  SelectRetAddrSpdBtn->setIcon(bookIcon);
  SelectRetAddrSpdBtn->setToolTip(QStringLiteral("Choose from an Address Book"));
  SelectRetAddrSpdBtn->setGeometry(588, 22, 26, 26);
  RetAddrMemo->setPlainText(Shown(TEnvelopeDialogModel::ShownAddress(options.RetAddr)));
  // The return address is at most 512 characters.
  connect(RetAddrMemo, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText raises textChanged again; the nested call finds the text at the limit and
    // returns, which ends the recursion. The cursor is moved because setPlainText puts it at the
    // start. Each line break counts as one character here, though MemoText later makes it two.
    const QString text = RetAddrMemo->toPlainText();
    if (text.size() <= kMaxReturnAddressLength) return;
    RetAddrMemo->setPlainText(text.left(kMaxReturnAddressLength));
    RetAddrMemo->moveCursor(QTextCursor::End);
  });

  OptionsGrpBx = new QGroupBox(QStringLiteral("Envelope options"), this);
  OptionsGrpBx->setGeometry(12, 230, 420, 276);
  QGroupBox* group = OptionsGrpBx;
  SizeCmbBx = new QComboBox(group);
  SizeCmbBx->setGeometry(110, 24, 300, 24);
  for (const std::string& name : TEnvelopeDialogModel::SizeNames()) SizeCmbBx->addItem(QString::fromStdString(name));
  Label("Envelope si&ze:", SizeCmbBx, group, 10, 26, 100);
  const int32_t unit = MeasurementUnit();
  const char* suffix = MeasurementSuffix(unit);
  WidthUpDnEdt = NumberEdit(group, TwipsToMeasurement(kMinEnvelopeSide, unit), TwipsToMeasurement(kMaxEnvelopeSide, unit), suffix, 10);
  WidthUpDnEdt->setGeometry(110, 56, 80, 24);
  Label("&Width:", WidthUpDnEdt, group, 10, 58, 100);
  HeightUpDnEdt = NumberEdit(group, TwipsToMeasurement(kMinEnvelopeSide, unit), TwipsToMeasurement(kMaxEnvelopeSide, unit), suffix, 10);
  HeightUpDnEdt->setGeometry(270, 56, 80, 24);
  Label("&Height:", HeightUpDnEdt, group, 210, 58, 60);
  DelivAddrLeftUpDnEdt = NumberEdit(group, 0, kMaxAddressLeft, "%", 100);
  DelivAddrTopUpDnEdt = NumberEdit(group, kMinDeliveryTop, kMaxDeliveryTop, "%", 100);
  RetAddrLeftUpDnEdt = NumberEdit(group, 0, kMaxAddressLeft, "%", 100);
  RetAddrTopUpDnEdt = NumberEdit(group, 0, kMaxReturnTop, "%", 100);
  // Tail is the address of the form's label pointer, since the label itself is created in the loop
  // below. The rows land at y 92, 120, 148 and 176.
  const struct {
    TUpDownEdit* Edit;
    const char* Caption;
    QLabel** Tail;
  } positions[] = {{DelivAddrLeftUpDnEdt, "Delivery from &left:", &DelivAddrLeftLbl2},
                   {DelivAddrTopUpDnEdt, "Delivery from &top:", &DelivAddrTopLbl2},
                   {RetAddrLeftUpDnEdt, "Return from l&eft:", &RetAddrLeftLbl2},
                   {RetAddrTopUpDnEdt, "Return from t&op:", &RetAddrTopLbl2}};
  int y = 92;
  for (const auto& position : positions) {
    position.Edit->setGeometry(130, y, 80, 24);
    Label(position.Caption, position.Edit, group, 10, y + 2, 120);
    *position.Tail = Label("", nullptr, group, 238, y + 2, 178);
    y += 28;
  }
  DelivAddrFntBtn = new QPushButton(QStringLiteral("&Font..."), group);
  DelivAddrFntBtn->setGeometry(10, 212, 190, 26);
  DelivAddrFntBtn->setToolTip(QStringLiteral("The font of the delivery address"));
  RetAddrFntBtn = new QPushButton(QStringLiteral("Fo&nt..."), group);
  RetAddrFntBtn->setGeometry(216, 212, 190, 26);
  RetAddrFntBtn->setToolTip(QStringLiteral("The font of the return address"));
  Label("(delivery address)", nullptr, group, 10, 240, 190)->setEnabled(false);
  Label("(return address)", nullptr, group, 216, 240, 190)->setEnabled(false);

  FeedPanel = new QGroupBox(QStringLiteral("Feed method"), this);
  FeedPanel->setGeometry(442, 230, 186, 160);
  // Three boxes to a row: method 4 has column 1 and row 1, so it stands at x 8 + 58 = 66 and y 22
  // + 56 = 78.
  for (int32_t method = 0; method < 6; ++method) {
    FeedBoxes[method] = new TEnvelopeFeedBox(*this, method, FeedPanel);
    FeedBoxes[method]->setGeometry(8 + (method % 3) * 58, 22 + (method / 3) * 56, 54, 52);
  }
  FaceUpRadBtn = new QRadioButton(QStringLiteral("Face &up"), FeedPanel);
  FaceUpRadBtn->setGeometry(8, 136, 80, 20);
  FaceDnRadBtn = new QRadioButton(QStringLiteral("Fa&ce down"), FeedPanel);
  FaceDnRadBtn->setGeometry(92, 136, 90, 20);

  PreviewPaintBx = new TEnvelopePreview(*this, this);
  PreviewPaintBx->setGeometry(442, 398, 186, 108);
  PreviewPaintBx->setToolTip(QStringLiteral("Double-click for a full preview"));
  PreviewSpdBtn = new QToolButton(this);
  PreviewSpdBtn->setToolTip(QStringLiteral("Preview"));
  PreviewSpdBtn->setText(QStringLiteral("Preview"));
  PreviewSpdBtn->setGeometry(12, 520, 80, 28);
  PrintBtn = new QPushButton(QStringLiteral("Print"), this);
  AddToDocBtn = new QPushButton(QStringLiteral("&Add to Document"), this);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  PrintBtn->setGeometry(330, 520, 76, 28);
  AddToDocBtn->setGeometry(414, 520, 120, 28);
  CloseBtn->setGeometry(542, 520, 86, 28);
  AddToDocBtn->setDefault(true);
  // Has to come before the first UpdateControls, which may already shrink the form to its compact
  // layout.
  RememberDesignLayout();

  // The number edits start empty, so that the first update fills them.
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    edit->SetEmpty(true);
  // The first update runs before the signals below are connected, so filling the controls is not
  // mistaken for user input.
  FModel.Addressee = selected ? eaSelected : eaSingle;
  UpdateControls();
  if (!selected) DelivAddrMemo->setFocus();

  for (QRadioButton* button : {AddresseeRadBtn1, AddresseeRadBtn2, AddresseeRadBtn3, FaceUpRadBtn, FaceDnRadBtn})
    connect(button, &QRadioButton::clicked, this, [this, button] { ControlChanged(button); });
  // toggled and currentIndexChanged also fire when code sets the control, unlike clicked. During
  // UpdateControls FUpdating stops them in ControlChanged.
  connect(OmitChkBx, &QCheckBox::toggled, this, [this] { ControlChanged(OmitChkBx); });
  connect(SizeCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChanged(SizeCmbBx); });
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    edit->OnValueChanged = [this](TValidationEdit* sender) { ControlChanged(sender); };
  for (QPushButton* button : {PrintBtn, AddToDocBtn, CloseBtn})
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
  connect(PreviewSpdBtn, &QToolButton::clicked, this, [this] { ShowFullPreview(); });
  connect(SelectDelivAddrSpdBtn, &QToolButton::clicked, this, [this] { ChooseDeliveryAddress(); });
  connect(SelectRetAddrSpdBtn, &QToolButton::clicked, this, [this] { ChooseReturnAddress(); });
  connect(ChooseMailListSpdBtn, &QToolButton::clicked, this, [this] { ChooseAddressees(); });
  connect(DelivAddrFntBtn, &QPushButton::clicked, this, [this] { EditAddressFont(kEnvelopeAddressStyle); });
  connect(RetAddrFntBtn, &QPushButton::clicked, this, [this] { EditAddressFont(kEnvelopeReturnStyle); });
}

TEnvelopeForm::~TEnvelopeForm() = default;

// UpdateControls returns to these places after the compact layout. FDesignOptions holds the feed
// panel's place, not that of the options group, which is hidden but not moved.
void TEnvelopeForm::RememberDesignLayout() {
  FDesignSize = size();
  FDesignPrintPanel = PrintPanel->geometry();
  FDesignOptions = FeedPanel->geometry();
  FDesignPrintBtn = PrintBtn->geometry();
  FDesignAddBtn = AddToDocBtn->geometry();
  FDesignCloseBtn = CloseBtn->geometry();
}

QString TEnvelopeForm::DeliveryText() const { return MemoText(*DelivAddrMemo); }

// Omitting gives an empty address here while the memo keeps its text, so clearing the check box
// brings the address back.
QString TEnvelopeForm::ReturnText() const { return FModel.Options.OmitRetAddr ? QString() : MemoText(*RetAddrMemo); }

// One text per envelope. A single addressee gives one entry even if it is blank; envelopes
// selected in the document give none.
std::vector<QString> TEnvelopeForm::DeliveryTexts() const {
  if (FModel.Addressee == eaSingle) return {DeliveryText()};
  std::vector<QString> texts;
  if (FModel.Addressee == eaMultiple)
    for (const TEnvAddress& address : FModel.Chosen) texts.push_back(QString::fromStdString(address.Address));
  return texts;
}

// The strip is twelve cells of equal width, six methods face up followed by the same six face
// down. Method 2 face down is cell 2 + 6 = 8.
QPixmap TEnvelopeForm::FeedPicture(int32_t method, bool faceUp) const {
  if (FFeedStrip.isNull()) return {};
  const int width = FFeedStrip.width() / 12;
  return FFeedStrip.copy((faceUp ? method : method + 6) * width, 0, width, FFeedStrip.height());
}

// Brings the controls in line with the model and picks one of two layouts. The flag covers the
// whole body, because several setters below raise signals that lead back to ControlChanged.
void TEnvelopeForm::UpdateControls() {
  FUpdating = true;
  const int32_t mode = FModel.Addressee;
  const bool compact = mode == eaSelected;
  AddresseeRadBtn1->setChecked(mode == eaSingle);
  AddresseeRadBtn2->setChecked(mode == eaMultiple);
  AddresseeRadBtn3->setChecked(compact);
  for (QWidget* widget : {static_cast<QWidget*>(DelivAddrMemo), static_cast<QWidget*>(DelivAddrLbl),
                          static_cast<QWidget*>(SelectDelivAddrSpdBtn)})
    widget->setVisible(mode == eaSingle);
  for (QWidget* widget : {static_cast<QWidget*>(MailListEdt), static_cast<QWidget*>(ChooseMailListSpdBtn),
                          static_cast<QWidget*>(MailListNoteLbl)})
    widget->setVisible(mode == eaMultiple);
  MailListEdt->setText(QString::fromStdString(FModel.ChosenText()));
  for (QWidget* widget : {static_cast<QWidget*>(RetAddrMemo), static_cast<QWidget*>(RetAddrLbl),
                          static_cast<QWidget*>(SelectRetAddrSpdBtn), static_cast<QWidget*>(OmitChkBx)})
    widget->setVisible(!compact);
  const TEnvelopeOptions& options = FModel.Options;
  OmitChkBx->setChecked(options.OmitRetAddr);
  RetAddrMemo->setReadOnly(options.OmitRetAddr);
  RetAddrMemo->setEnabled(!options.OmitRetAddr);  // grey
  SelectRetAddrSpdBtn->setEnabled(!options.OmitRetAddr);

  if (compact) {
    // The feed panel alone below the print panel, the buttons below it, the form around them.
    OptionsGrpBx->hide();
    PreviewPaintBx->hide();
    PreviewSpdBtn->hide();
    AddToDocBtn->hide();
    PrintPanel->setGeometry(15, 25, 0, 0);
    FeedPanel->move(12, 82);
    // With the panel at 12, 82 and 186 by 160 in size, its right edge is 197 and its bottom 241.
    // The buttons then start at y 253, Print at x 11 and Close at x 112, ending level with the
    // panel. The form becomes 363 wide, from the third radio button's right edge 351 + 12, and 293
    // high.
    const int buttonsTop = FeedPanel->geometry().bottom() + 12;
    PrintBtn->move(FeedPanel->geometry().right() - 2 * 94 + 2, buttonsTop);
    PrintBtn->resize(86, 28);
    CloseBtn->move(FeedPanel->geometry().right() - 86 + 1, buttonsTop);
    setFixedSize(std::max(FeedPanel->geometry().right() + 12, AddresseeRadBtn3->geometry().right() + 12), buttonsTop + 40);
  } else {
    setFixedSize(FDesignSize);
    PrintPanel->setGeometry(FDesignPrintPanel);
    FeedPanel->setGeometry(FDesignOptions);
    PrintBtn->setGeometry(FDesignPrintBtn);
    AddToDocBtn->setGeometry(FDesignAddBtn);
    CloseBtn->setGeometry(FDesignCloseBtn);
    OptionsGrpBx->show();
    PreviewPaintBx->show();
    PreviewSpdBtn->show();
    AddToDocBtn->show();
    // The size list: the matching envelope, or "custom" as an item of its own.
    const int32_t item = FModel.SizeItem();
    // kCustomSize has to equal the number of named sizes, as it is also the index of the extra
    // item. A count equal to it means custom is missing, a larger count that it is present. The
    // item must be added before setCurrentIndex selects it.
    if (item == TEnvelopeDialogModel::kCustomSize && SizeCmbBx->count() == TEnvelopeDialogModel::kCustomSize)
      SizeCmbBx->addItem(QStringLiteral("custom"));
    if (item != TEnvelopeDialogModel::kCustomSize && SizeCmbBx->count() > TEnvelopeDialogModel::kCustomSize)
      SizeCmbBx->removeItem(TEnvelopeDialogModel::kCustomSize);
    SizeCmbBx->setCurrentIndex(item);
    // Leaves an edit alone while it holds text that is not valid, so changing another control does
    // not wipe out a half-typed number. An empty edit is filled, which is how the edits get their
    // first values.
    const auto refill = [](TUpDownEdit* edit, int32_t value) {
      if (edit->IsValid() || edit->text().isEmpty()) edit->SetValue(value), edit->ShowValue();
    };
    refill(WidthUpDnEdt, TwipsToMeasurement(options.Width));
    refill(HeightUpDnEdt, TwipsToMeasurement(options.Height));
    refill(DelivAddrLeftUpDnEdt, options.DA_Left);
    refill(DelivAddrTopUpDnEdt, options.DA_Top);
    refill(RetAddrLeftUpDnEdt, options.RA_Left);
    refill(RetAddrTopUpDnEdt, options.RA_Top);
    DelivAddrLeftLbl2->setText(QString::fromStdString(FModel.PositionText(options.DA_Left, true)));
    DelivAddrTopLbl2->setText(QString::fromStdString(FModel.PositionText(options.DA_Top, false)));
    RetAddrLeftLbl2->setText(QString::fromStdString(FModel.PositionText(options.RA_Left, true)));
    RetAddrTopLbl2->setText(QString::fromStdString(FModel.PositionText(options.RA_Top, false)));
    PreviewPaintBx->update();
  }
  for (TEnvelopeFeedBox* box : FeedBoxes) box->update();
  FaceUpRadBtn->setChecked(options.FeedFace);
  FaceDnRadBtn->setChecked(!options.FeedFace);
  // Done after the layout because it uses the form's new size. The flag is set when the addressee
  // choice changes and cleared here, so other updates do not move a form the user has placed.
  if (FCentreNext) {
    FCentreNext = false;
    if (const QScreen* screen = this->screen()) {
      const QRect area = screen->availableGeometry();
      move(area.center() - QPoint(width() / 2, height() / 2));
    }
  }
  FUpdating = false;
}

// Takes one control's value into the model, then refreshes the rest, since one value can affect
// others: a new width changes the size list, the position texts and the miniature.
void TEnvelopeForm::ControlChanged(QObject* control) {
  if (FUpdating) return;
  TEnvelopeOptions& options = FModel.Options;
  if (control == AddresseeRadBtn1 || control == AddresseeRadBtn2 || control == AddresseeRadBtn3) {
    FModel.Addressee = control == AddresseeRadBtn1 ? eaSingle : control == AddresseeRadBtn2 ? eaMultiple : eaSelected;
    FCentreNext = true;
  }
  if (control == OmitChkBx) options.OmitRetAddr = OmitChkBx->isChecked();
  if (control == SizeCmbBx) FModel.ChooseSize(SizeCmbBx->currentIndex());
  if (control == FaceUpRadBtn || control == FaceDnRadBtn) options.FeedFace = FaceUpRadBtn->isChecked();
  if (auto* edit = qobject_cast<TUpDownEdit*>(control)) {
    // An unfinished entry ends here: the model keeps its last good value and no refresh follows.
    if (!edit->IsValid()) return;
    const int32_t value = edit->Value();
    // Clamped again in twips, because converting from the display unit could round a limit value
    // just past the limit.
    if (edit == WidthUpDnEdt) options.Width = std::clamp(MeasurementToTwips(value), kMinEnvelopeSide, kMaxEnvelopeSide);
    if (edit == HeightUpDnEdt) options.Height = std::clamp(MeasurementToTwips(value), kMinEnvelopeSide, kMaxEnvelopeSide);
    if (edit == DelivAddrLeftUpDnEdt) options.DA_Left = value;
    if (edit == DelivAddrTopUpDnEdt) options.DA_Top = value;
    if (edit == RetAddrLeftUpDnEdt) options.RA_Left = value;
    if (edit == RetAddrTopUpDnEdt) options.RA_Top = value;
  }
  UpdateControls();
}

void TEnvelopeForm::ChooseFeedMethod(int32_t method) {
  if (FUpdating) return;
  FModel.Options.FeedMethod = std::clamp(method, 0, 5);
  UpdateControls();
}

void TEnvelopeForm::ChooseDeliveryAddress() {
  if (!EnsureAddressBooks()) return;
  TAddressList chosen;
  // The last argument is false here and true in ChooseAddressees; just the first address returned
  // is used. Nothing chosen leaves the memo as it was.
  if (!EditAddressBook(std::string(), chosen, false) || chosen.empty()) return;
  DelivAddrMemo->setPlainText(Shown(chosen.front().Address));
  DelivAddrMemo->setFocus();
}

void TEnvelopeForm::ChooseReturnAddress() {
  if (!EnsureAddressBooks()) return;
  TAddressList chosen;
  if (!EditAddressBook(std::string(), chosen, false) || chosen.empty()) return;
  RetAddrMemo->setPlainText(Shown(chosen.front().Address));
  RetAddrMemo->setFocus();
}

void TEnvelopeForm::ChooseAddressees() {
  if (!EnsureAddressBooks()) return;
  TAddressList chosen;
  if (!EditAddressBook(std::string(), chosen, true)) return;
  // An accepted but empty choice is taken too and clears the earlier addressees.
  FModel.Chosen = std::move(chosen);
  UpdateControls();
}

// The fonts are kept as a rich text document in the AddrFont setting. It is read into a scratch
// document, one style is changed in the font dialog, and the whole document is written back. The
// edited text replaces the setting after a successful write, so Cancel or a failed write leaves it
// as it was read.
void TEnvelopeForm::EditAddressFont(int32_t styleId) {
  std::string& setting = FModel.Options.AddrFont;
  auto scratch = std::make_unique<TDoc>(true);
  if (!ReadAddressTemplate(*scratch, setting)) {
    const std::optional<TResourceData> builtin = FindResourceData("DOCTEMPLATE", "ENVADDRFNT");
    if (!builtin) return;
    // The built-in template becomes the setting at once, even if the font dialog is then
    // cancelled. A new scratch document is used because the failed read may have left something in
    // the first.
    setting.assign(reinterpret_cast<const char*>(builtin->Data), builtin->Size);
    scratch = std::make_unique<TDoc>(true);
    if (!ReadAddressTemplate(*scratch, setting)) return;
  }
  TStyle* style = scratch->Styles()[FindAddressStyle(scratch->Styles(), styleId)];
  TCharFormat format;
  style->GetFormats(&format, nullptr, 0);
  static TCopiedCharFormat copied;  // the dialog's Copy and Paste, for this dialog only
  if (!::EditFontFormat(format, 0, copied)) return;
  // Slots left undefined by the dialog keep the style's own value; copying them would erase it.
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (format[slot] != kUndefined) style->CharFormat[slot] = format[slot];
  TCompoundFragment all;
  const int32_t last = scratch->StoryEnd(stMain);
  all.SetRange(0, 0, last, scratch->ParAt(last) ? scratch->ParAt(last)->CharCount() : 0);
  TMemory text;
  if (!RichTextMemory().WriteRichText(*scratch, all, 0, text)) return;
  setting = StoredAddressFonts(std::string(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Size())));
}

QImage TEnvelopeForm::FullPreviewImage() {
  if (FModel.Addressee == eaSelected || !ValidateInput()) return {};
  const std::vector<QString> deliveries = DeliveryTexts();
  if (deliveries.empty()) return {};
  // The envelope as the options now stand.
  const TEnvelopeOptions kept = Options().Internal.Envelopes;
  // AddEnvelopeToDocument is given no options, so the dialog's are lent to the global store and
  // taken out again below, on an exception too. With several addressees the first one stands for
  // all.
  Options().Internal.Envelopes = FModel.Options;
  QImage image;
  try {
    TDoc scratch(true);
    scratch.InitNew();
    AddEnvelopeToDocument(scratch, EnvelopeAddressesFor(scratch, deliveries.front(), ReturnText()), true);
    image = RenderFirstPage(scratch);
  } catch (...) {
    Options().Internal.Envelopes = kept;
    throw;
  }
  // The built-in address fonts may have become the setting.
  FModel.Options.AddrFont = Options().Internal.Envelopes.AddrFont;
  // Restoring comes after AddrFont is read back, because it overwrites that field.
  Options().Internal.Envelopes = kept;
  return image;
}

void TEnvelopeForm::ShowFullPreview() {
  const QImage page = FullPreviewImage();
  if (page.isNull()) return;
  TEnvelopePreviewForm preview(page, this);
  preview.exec();
}

// Checks the addresses first, then the six number edits, and stops at the first problem, so that
// one is reported at a time.
bool TEnvelopeForm::ValidateInput() {
  const TEnvelopeProblem problem = FModel.CheckAddresses(DeliveryText().toStdString(), MemoText(*RetAddrMemo).toStdString(),
                                                         static_cast<int32_t>(FModel.Chosen.size()));
  if (problem.Field != efNone) {
    ShowInfoMsg(problem.Message);
    if (problem.Field == efDelivery) DelivAddrMemo->setFocus();
    if (problem.Field == efAddressList) MailListEdt->setFocus();
    if (problem.Field == efReturn) RetAddrMemo->setFocus();
    return false;
  }
  // The number edits are hidden in this mode, so a bad entry left in one must not block printing.
  if (FModel.Addressee == eaSelected) return true;
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    if (!edit->IsValid()) {
      edit->ReportInvalid();
      return false;
    }
  return true;
}

void TEnvelopeForm::ButtonClick(QPushButton* button) {
  // Stored before the button is looked at, so the typed return address reaches the options even on
  // Close. The memo is read directly, not through ReturnText, which would lose the address while
  // Omit is checked.
  FModel.Options.RetAddr = TEnvelopeDialogModel::StoredAddress(MemoText(*RetAddrMemo).toStdString());
  if (button == CloseBtn) {
    SetModalResult(mrCancel);
    return;
  }
  if (FModel.Addressee != eaSelected && !ValidateInput()) return;
  FAction = button == AddToDocBtn ? TEnvelopeAction::AddToDocument : TEnvelopeAction::Print;
  SetModalResult(mrOk);
}

// Converts both addresses into one code page, chosen by the language at the document's caret. A
// language with no code page or a multi-byte one falls back to 1252.
TEnvelopeAddresses EnvelopeAddressesFor(TDoc& doc, const QString& delivery, const QString& returnAddress) {
  int codePage = LocaleCodePage(static_cast<uint32_t>(GetLanguageAt(doc, doc.Edit.Caret.Par, doc.Edit.Caret.Char)));
  if (codePage == 0 || IsMultiByteCodePage(codePage)) codePage = 1252;
  TEnvelopeAddresses addresses;
  addresses.Delivery = WideToCodePage(codePage, delivery.toStdU16String());
  addresses.Return = WideToCodePage(codePage, returnAddress.toStdU16String());
  return addresses;
}
