/*
 * Holds the two-sided printing wizard, the prompt to turn the paper stack between passes, and the
 * drawing of the pictures both use. The wizard edits a profile inside its own model: each answer
 * changes the model and Refresh then shows it, with FUpdating keeping that redraw from counting as
 * an answer. The caller's profile is replaced only after the wizard ends with OK. The prompt has
 * no state to return beyond whether it was confirmed.
 */
#include "printing/ui/TwoSidedForms.h"

#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <functional>

#include "core/Messages.h"
#include "core/ui/ResourceImages.h"
#include "printing/ui/FormText.h"

namespace {

// Loads a picture piece and makes its background transparent, so it can be laid over a base
// picture.
QImage Piece(const std::string& name) {
  // The loop below reads each row as QRgb values and writes alpha 0, which needs a 32-bit format
  // with an alpha channel.
  QImage image = PngResource(name).convertToFormat(QImage::Format_ARGB32);
  // The bottom right pixel gives the transparent colour. Every pixel of exactly that value
  // disappears, so a piece must have background in that corner and must not use the colour
  // elsewhere.
  const QRgb see = image.pixel(image.width() - 1, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] == see) row[x] = qRgba(0, 0, 0, 0);
  }
  return image;
}

// The label takes the size of the image, and the parent widget deletes it.
QLabel* Picture(QWidget* parent, const QImage& image, int x, int y) {
  auto* label = new QLabel(parent);
  label->setPixmap(QPixmap::fromImage(image));
  label->setGeometry(x, y, image.width(), image.height());
  return label;
}

}  // namespace

// Builds the picture for a set of bits: they choose a base image and the pieces painted over it.
// The pieces are drawn in list order, so a later one covers an earlier one where they overlap.
QImage DrawDuplexIllustration(uint8_t bits) {
  QImage base = PngResource(IllustrationBase(bits)).convertToFormat(QImage::Format_RGB32);
  QPainter painter(&base);
  for (const TIllustrationPiece& piece : IllustrationPieces(bits)) {
    const QImage image = Piece(piece.Name);
    // A piece sits either one pixel in from the top left or flush with the bottom right corner: on
    // a base of 100 by 80, a piece of 30 by 20 starts at 70, 60.
    const QPoint at = piece.TopLeft ? QPoint(1, 1) : QPoint(base.width() - image.width(), base.height() - image.height());
    painter.drawImage(at, image);
  }
  return base;
}

TTwoSidePrnOptFrm::TTwoSidePrnOptFrm(const TTwoSidedProfile& profile, const std::string& printer, QWidget* parent)
    : TFormEx(parent), FModel(profile) {
  setWindowTitle(Q(TwoSidedWizardCaption(printer)));
  Position = TFormPosition::poScreenCenter;
  setFixedSize(540, 350);
  HeadingLbl = new QLabel(this);
  HeadingLbl->setGeometry(12, 8, 516, 58);
  HeadingLbl->setWordWrap(true);
  QFont bold = HeadingLbl->font();
  bold.setBold(true);
  HeadingLbl->setFont(bold);
  Pages = new QStackedWidget(this);
  Pages->setGeometry(12, 70, 516, 222);

  // Pages are numbered in the order they are added, and Refresh uses the model's Page value as
  // that number. The calls below must therefore keep the order of the model's pages.
  const auto page = [this] {
    auto* widget = new QWidget(Pages);
    Pages->addWidget(widget);
    return widget;
  };
  const auto radio = [](QWidget* parent, const char* caption, int x, int y, int w) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(x, y, w, 40);
    return button;
  };
  // One group per page: each page's pair of answers excludes itself only.
  const auto group = [this](QRadioButton* a, QRadioButton* b) {
    auto* buttons = new QButtonGroup(this);
    buttons->addButton(a);
    buttons->addButton(b);
  };

  QWidget* main = page();
  Picture(main, DrawDuplexIllustration(1), 0, 10);
  NonDuplexRadBtn = radio(main, "My printer prints on one side of the paper only\n(or I want to turn the sheets by hand)", 150, 30, 340);
  Picture(main, DrawDuplexIllustration(3), 0, 116);
  DuplexRadBtn = radio(main, "My printer is a duplex printer: it prints on\nboth sides of the paper by itself", 150, 136, 340);
  group(NonDuplexRadBtn, DuplexRadBtn);

  QWidget* tray = page();
  Picture(tray, DrawDuplexIllustration(1), 0, 10);
  PrintsToTopRadBtn = radio(tray, "This printer prints on the front (upper) side\nof the sheets from the input tray", 150, 30, 340);
  Picture(tray, DrawDuplexIllustration(2), 0, 116);
  PrintsToBtmRadBtn = radio(tray, "This printer prints on the reverse (lower) side\nof the sheets from the input tray", 150, 136, 340);
  group(PrintsToTopRadBtn, PrintsToBtmRadBtn);
  HelpBtn = new QPushButton("&Help...", tray);
  HelpBtn->setGeometry(400, 192, 90, 26);

  QWidget* output = page();
  Picture(output, DrawDuplexIllustration(96), 0, 10);
  OutputTopPrintedRadBtn = radio(output, "Printed sheets arrive face up\n(the printed side on top)", 150, 30, 340);
  Picture(output, DrawDuplexIllustration(64), 0, 116);
  OutputTopBlankRadBtn = radio(output, "Printed sheets arrive face down\n(the blank side on top)", 150, 136, 340);
  group(OutputTopPrintedRadBtn, OutputTopBlankRadBtn);

  QWidget* binding = page();
  Picture(binding, PngResource("DPLXBOOK"), 0, 10);
  BookRadBtn = radio(binding, "Book: the back side reads like a book's\n(turned about the long edge)", 150, 30, 340);
  Picture(binding, PngResource("DPLXTABLET"), 0, 116);
  TabletRadBtn = radio(binding, "Tablet: the back side reads calendar-style\n(turned about the short edge)", 150, 136, 340);
  group(BookRadBtn, TabletRadBtn);

  BackBtn = new QPushButton("< &Back", this);
  BackBtn->setGeometry(244, 312, 90, 28);
  NextBtn = new QPushButton(this);
  NextBtn->setGeometry(340, 312, 90, 28);
  NextBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setGeometry(438, 312, 90, 28);

  // Ties a radio button to a model change. Checking one button unchecks its partner, and both emit
  // toggled; only the button switched on applies its answer, so each choice reaches the model
  // once. apply is captured by value because the handler outlives this constructor.
  const auto answer = [this](QRadioButton* button, std::function<void()> apply) {
    connect(button, &QRadioButton::toggled, this, [this, apply](bool on) {
      if (FUpdating || !on) return;
      apply();
      Refresh();
    });
  };
  answer(NonDuplexRadBtn, [this] { FModel.SetDuplex(false); });
  answer(DuplexRadBtn, [this] { FModel.SetDuplex(true); });
  answer(PrintsToTopRadBtn, [this] { FModel.SetPrintsOnFront(true); });
  answer(PrintsToBtmRadBtn, [this] { FModel.SetPrintsOnFront(false); });
  answer(OutputTopPrintedRadBtn, [this] { FModel.SetOutputFaceUp(true); });
  answer(OutputTopBlankRadBtn, [this] { FModel.SetOutputFaceUp(false); });
  answer(BookRadBtn, [this] { FModel.SetTabletBinding(false); });
  answer(TabletRadBtn, [this] { FModel.SetTabletBinding(true); });
  // The pointer this serves only as the connection's context; the message itself needs nothing
  // from the form.
  connect(HelpBtn, &QPushButton::clicked, this, [] { ShowInfoMsg(kTwoSidedTestHelp); });
  connect(BackBtn, &QPushButton::clicked, this, [this] {
    FModel.Back();
    Refresh();
  });
  // Next returns true when there is no further page to show, and the wizard then closes with OK;
  // otherwise the model has moved on and the form is redrawn.
  connect(NextBtn, &QPushButton::clicked, this, [this] {
    if (FModel.Next())
      SetModalResult(mrOk);
    else
      Refresh();
  });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // Gives the controls their first texts and states; NextBtn has no caption until this runs.
  Refresh();
}

TTwoSidePrnOptFrm::~TTwoSidePrnOptFrm() = default;

// Shows the model's page and answers. Within each pair the two states are opposites taken from one
// value, so exactly one button ends up checked.
void TTwoSidePrnOptFrm::Refresh() {
  FUpdating = true;
  HeadingLbl->setText(Q(FModel.Heading()));
  Pages->setCurrentIndex(static_cast<int>(FModel.Page));
  const TTwoSidedProfile& p = FModel.Profile;
  NonDuplexRadBtn->setChecked(!p.Duplex);
  DuplexRadBtn->setChecked(p.Duplex);
  // The tray and output answers are bits of the same TrayFlags value and are tested one by one, so
  // either can change without touching the other.
  PrintsToTopRadBtn->setChecked(p.TrayFlags & kPrintsOnFront);
  PrintsToBtmRadBtn->setChecked(!(p.TrayFlags & kPrintsOnFront));
  OutputTopPrintedRadBtn->setChecked(p.TrayFlags & kOutputFaceUp);
  OutputTopBlankRadBtn->setChecked(!(p.TrayFlags & kOutputFaceUp));
  // Binding false is the book style and true the tablet style, matching the handlers in the
  // constructor.
  BookRadBtn->setChecked(!p.Binding);
  TabletRadBtn->setChecked(p.Binding);
  BackBtn->setEnabled(FModel.BackEnabled());
  NextBtn->setText(Q(FModel.NextCaption()));
  FUpdating = false;
}

bool RunTwoSidedWizard(TTwoSidedProfile& profile, const std::string& printer) {
  TTwoSidePrnOptFrm form(profile, printer, MainFormWidget());
  // Anything but OK leaves the caller's profile untouched, even if answers were changed on the
  // way.
  if (form.ShowModal() != mrOk) return false;
  profile = form.Profile();
  return true;
}

// Everything needed is copied from the prompt into widgets here and no reference is kept, so the
// prompt may be a temporary.
TTwoSidePrintFrm::TTwoSidePrintFrm(const TTurnStackPrompt& prompt, QWidget* parent) : TStdDlgForm(parent, 460, 200) {
  setWindowTitle(Q(prompt.Caption));
  Position = TFormPosition::poScreenCenter;
  const QImage picture = DrawDuplexIllustration(prompt.Illustration);
  PictureLbl = Picture(this, picture, 12, 12);
  TextLbl = new QLabel(Q(prompt.Text), this);
  TextLbl->setWordWrap(true);
  QFont bold = TextLbl->font();
  bold.setBold(true);
  TextLbl->setFont(bold);
  // The text fills the space beside the picture with a margin of 12: for a picture 100 wide it
  // starts at 124 and is 324 wide, ending at 448 of the form's 460.
  TextLbl->setGeometry(24 + picture.width(), 12, 448 - 24 - picture.width(), 110);
  TipBtn = new QPushButton("Important &Tip...", this);
  TipBtn->setGeometry(12, 160, 130, 28);
  connect(TipBtn, &QPushButton::clicked, this, [] { ShowInfoMsg(kTurnStackTip); });
}

TTwoSidePrintFrm::~TTwoSidePrintFrm() = default;

// Waits for the user between passes; closing the prompt in any way but OK gives false.
bool ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedProfile& profile) {
  TTwoSidePrintFrm form(MakeTurnStackPrompt(printer, sheets, pass, profile), MainFormWidget());
  return form.ShowModal() == mrOk;
}
