/*
 * Edits the page settings of a document: margins, paper, orientation, headers and the range they
 * apply to. The controls and the model are joined by a form manager: a change is reported to it,
 * and it calls back to read the controls into the model and to write the model into the controls.
 * The preview paints straight from the model's page. On OK the entries, the margins, the printer's
 * limits and continuous sections are checked in that order, and a failed check or a cancelled
 * question keeps the dialog open. Results reach the caller after OK.
 */
#include "dialogs/ui/PageFormatForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/PredefinedPages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/DlgFormManager.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "document/paint/PrinterMargins.h"
#include "document/paint/Thumbnails.h"
#include "platform/ui/QtCanvas.h"

namespace {

// The miniature page of the record, with the facing page for mirror margins.
class TPagePreview : public QWidget {
public:
  // The page is held by reference, so it must outlive the painting, and a plain update() is enough
  // to show changed settings. The range is asked for at each painting, not stored.
  TPagePreview(const TPageParams& page, std::function<int32_t()> applyTo, QWidget* parent)
      : QWidget(parent), FPage(page), FApplyTo(std::move(applyTo)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    {
      // The inner block ends this painter before the canvas opens on the same widget, as Qt allows
      // one active painter on a widget at a time.
      QPainter background(this);
      background.fillRect(rect(), palette().color(QPalette::Button));
    }
    TQtCanvas canvas(this, true);
    DrawPagePreview(canvas, TRect{0, 0, width(), height()}, FPage, nullptr, nullptr, FApplyTo(), ppFrame);
  }

private:
  const TPageParams& FPage;
  std::function<int32_t()> FApplyTo;
};

// A sheet upright or turned, with lines of text, for the orientation group.
QPixmap OrientationPicture(bool landscape) {
  // drawRect paints its right and bottom lines one pixel beyond the given size, hence the
  // rectangle smaller by 1. Text lines start at 6 and come every 4 pixels: the upright sheet gets
  // nine, the last at 38, and the turned one six, the last at 26.
  const QSize size = landscape ? QSize(44, 34) : QSize(34, 44);
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.fillRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
  painter.setPen(Qt::gray);
  for (int y = 6; y < size.height() - 5; y += 4) painter.drawLine(5, y, size.width() - 6, y);
  return picture;
}

// Makes an edit for a length in the user's unit. Max is left to the caller: the constructor sets
// it for the page size, and SetDataToControls sets it for the margins.
TUpDownEdit* LengthEdit(QWidget* parent, int x, int y) {
  auto* edit = new TUpDownEdit(parent);
  edit->setGeometry(x, y, 70, 22);
  edit->Min = 0;
  edit->SetNrOfDigitsAfterSeparator(2);
  const char* suffix = MeasurementSuffix(MeasurementUnit());
  edit->SetTailString(WideString(suffix, suffix + std::char_traits<char>::length(suffix)));
  return edit;
}

// Takes the same y as the edit beside it and goes 3 pixels lower, so that the caption lines up
// with the edit's text. The buddy receives the focus when the caption's access key is pressed.
QLabel* Label(QWidget* parent, const char* caption, int x, int y, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setGeometry(x, y + 3, 70, 18);
  if (buddy) label->setBuddy(buddy);
  return label;
}

}  // namespace

// Builds the controls, connects them, fills them from the model and lets the manager react last.
// The order matters at the end: the edits must be registered and the callbacks set before the
// first fill.
TPageFormatForm::TPageFormatForm(QWidget* parent, TDoc& doc, const TPageParams& page, TPageFormatOpening opening)
    : TStdDlgForm(parent, 432, 290), FDoc(doc), FModel(page), FOpening(opening), FManager(new TDlgFormManager(this)) {
  setWindowTitle(QStringLiteral("Page Settings"));
  Position = TFormPosition::poScreenCenter;
  PageControl = new QTabWidget(this);
  PageControl->setGeometry(8, 8, 262, 236);
  auto* margins = new QWidget;
  auto* format = new QWidget;
  auto* layout = new QWidget;
  PageControl->addTab(margins, QStringLiteral("Margins"));
  PageControl->addTab(format, QStringLiteral("Page Format"));
  PageControl->addTab(layout, QStringLiteral("Layout"));

  TopMarginUpDnEdt = LengthEdit(margins, 90, 12);
  BottomMarginUpDnEdt = LengthEdit(margins, 90, 40);
  LeftMarginUpDnEdt = LengthEdit(margins, 90, 68);
  RightMarginUpDnEdt = LengthEdit(margins, 90, 96);
  Label(margins, "&Top:", 12, 12, TopMarginUpDnEdt);
  Label(margins, "&Bottom:", 12, 40, BottomMarginUpDnEdt);
  LeftMarginLbl = Label(margins, "&Left:", 12, 68, LeftMarginUpDnEdt);
  // Shares its place and its edit with the "Left" label, as "Outside" does with "Right";
  // SetDataToControls shows one of each pair, depending on mirror margins.
  InsideMarginLbl = Label(margins, "I&nside:", 12, 68, LeftMarginUpDnEdt);
  RightMarginLbl = Label(margins, "&Right:", 12, 96, RightMarginUpDnEdt);
  OutsideMarginLbl = Label(margins, "&Outside:", 12, 96, RightMarginUpDnEdt);
  MirrorMarginChkBx = new QCheckBox(QStringLiteral("&Mirror margins"), margins);
  MirrorMarginChkBx->setGeometry(12, 124, 200, 22);
  auto* fromEdge = new QGroupBox(QStringLiteral("From edge"), margins);
  fromEdge->setGeometry(8, 150, 240, 52);
  HeadMargUpDnEdt = LengthEdit(fromEdge, 62, 22);
  FootMargUpDnEdt = LengthEdit(fromEdge, 172 - 14, 22);
  // Both edits stand side by side in a narrow group, so the geometry given by LengthEdit is
  // replaced here.
  HeadMargUpDnEdt->setGeometry(58, 22, 56, 22);
  FootMargUpDnEdt->setGeometry(176, 22, 44, 22);
  Label(fromEdge, "&Header:", 6, 22, HeadMargUpDnEdt)->setFixedWidth(50);
  Label(fromEdge, "&Footer:", 130, 22, FootMargUpDnEdt)->setFixedWidth(44);

  PredefPageInfoCmbBx = new QComboBox(format);
  PredefPageInfoCmbBx->setGeometry(12, 30, 232, 24);
  PredefPageInfoCmbBx->setMaxVisibleItems(11);
  // The position in the list is also the index of the predefined page, which lets
  // GetDataFromControl pass currentIndex() on as it is. The custom entry is left out and added
  // when needed.
  for (int index = 0; index < kCustomPage; ++index)
    PredefPageInfoCmbBx->addItem(QString::fromStdString(GetPredefinedPageName(index, false)));
  auto* paperLabel = new QLabel(QStringLiteral("Paper &format:"), format);
  paperLabel->setGeometry(12, 8, 200, 20);
  paperLabel->setBuddy(PredefPageInfoCmbBx);
  PageWidthUpDnEdt = LengthEdit(format, 90, 64);
  PageHeightUpDnEdt = LengthEdit(format, 90, 92);
  Label(format, "&Width:", 12, 64, PageWidthUpDnEdt);
  Label(format, "&Height:", 12, 92, PageHeightUpDnEdt);
  for (TUpDownEdit* edit : {PageWidthUpDnEdt, PageHeightUpDnEdt}) {
    // There are 1440 twips to an inch, so a page side may measure from 1 to 22 inches.
    edit->Min = TwipsToMeasurement(1440);
    edit->Max = TwipsToMeasurement(31680);
  }
  auto* orientation = new QGroupBox(QStringLiteral("Page orientation"), format);
  orientation->setGeometry(8, 124, 240, 78);
  PortraitImg = new QLabel(orientation);
  PortraitImg->setPixmap(OrientationPicture(false));
  PortraitImg->setGeometry(14, 24, 46, 46);
  // Lies exactly over the portrait picture; one of the two is visible at a time.
  LandscapeImg = new QLabel(orientation);
  LandscapeImg->setPixmap(OrientationPicture(true));
  LandscapeImg->setGeometry(14, 24, 46, 46);
  PortraitRadBtn = new QRadioButton(QStringLiteral("&Portrait"), orientation);
  PortraitRadBtn->setGeometry(80, 22, 140, 22);
  LandscapeRadBtn = new QRadioButton(QStringLiteral("&Landscape"), orientation);
  LandscapeRadBtn->setGeometry(80, 48, 140, 22);

  auto* headers = new QGroupBox(QStringLiteral("Headers and footers"), layout);
  headers->setGeometry(8, 8, 240, 78);
  DifferHeadFootChkBx = new QCheckBox(QStringLiteral("Different &odd and even"), headers);
  DifferHeadFootChkBx->setGeometry(12, 22, 220, 22);
  DifferFirstPageChkBx = new QCheckBox(QStringLiteral("Different &first page"), headers);
  DifferFirstPageChkBx->setGeometry(12, 48, 220, 22);
  SuppressEndnotesChkBx = new QCheckBox(QStringLiteral("&Suppress endnotes"), layout);
  SuppressEndnotesChkBx->setGeometry(16, 96, 220, 22);

  PreviewGrpBx = new QGroupBox(QStringLiteral("Preview"), this);
  PreviewGrpBx->setGeometry(278, 8, 146, 170);
  // The combo box that ApplyTo reads is made further down. That works because the function is
  // called when the preview is painted, not here.
  PreviewImg = new TPagePreview(FModel.Page, [this] { return ApplyTo(); }, PreviewGrpBx);
  PreviewImg->setGeometry(8, 22, 130, 140);
  auto* applyLabel = new QLabel(QStringLiteral("&Apply to:"), this);
  applyLabel->setGeometry(278, 188, 146, 18);
  ApplyToCmbBx = new QComboBox(this);
  ApplyToCmbBx->setGeometry(278, 208, 146, 24);
  applyLabel->setBuddy(ApplyToCmbBx);
  const TPageApplyToList applyTo = PageApplyToList(doc, opening.SingleSection);
  // The code travels as the item's data, so ApplyTo does not depend on the order or number of the
  // choices.
  for (const auto& [text, code] : applyTo.Choices) ApplyToCmbBx->addItem(QString::fromStdString(text), code);
  ApplyToCmbBx->setCurrentIndex(applyTo.Selected);
  ApplyToCmbBx->setEnabled(applyTo.Enabled);

  DefBtn = new QPushButton(QStringLiteral("&Default..."), this);
  DefBtn->setGeometry(8, 254, 80, 26);
  CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyBtn->setGeometry(94, 254, 60, 26);
  PasteBtn = new QPushButton(QStringLiteral("Paste"), this);
  PasteBtn->setGeometry(160, 254, 60, 26);
  // Edits are validated first, so that a value still invalid on the screen is not passed over in
  // silence. Without a handler the click has no further effect.
  connect(DefBtn, &QPushButton::clicked, this, [this] {
    if (!FManager->ValidateEdits()) return;
    if (OnDefault) OnDefault(FModel.Page);
  });
  connect(CopyBtn, &QPushButton::clicked, this, [this] {
    if (!FManager->ValidateEdits()) return;
    FModel.Copy();
    // Writing the controls again also updates the Paste button, which can be used as soon as
    // something was copied.
    SetDataToControls();
  });
  // The model takes the pasted settings before the controls are written. KeepNothing is on just
  // while the invalid edits are collected again and the values written, because SetDataToControls
  // otherwise passes over edits that are not accepted.
  connect(PasteBtn, &QPushButton::clicked, this, [this] {
    FModel.Paste();
    FManager->KeepNothing = true;
    FManager->CollectInvalidEdits();
    SetDataToControls();
    FManager->KeepNothing = false;
  });

  for (TUpDownEdit* edit : {TopMarginUpDnEdt, BottomMarginUpDnEdt, LeftMarginUpDnEdt, RightMarginUpDnEdt,
                            HeadMargUpDnEdt, FootMargUpDnEdt, PageWidthUpDnEdt, PageHeightUpDnEdt}) {
    // Registers the edit with the manager, whose ValidateEdits guards OK, Default and Copy.
    FManager->AddEdit(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Changed(edit); });
    edit->OnSpin = [this](TUpDownEdit* sender) { Changed(sender); };
  }
  // clicked and activated come from the user's actions, not from values set by code, so filling
  // the controls does not come back as input.
  for (QCheckBox* box : {MirrorMarginChkBx, DifferHeadFootChkBx, DifferFirstPageChkBx, SuppressEndnotesChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { Changed(box); });
  for (QRadioButton* button : {PortraitRadBtn, LandscapeRadBtn})
    connect(button, &QRadioButton::clicked, this, [this, button] { Changed(button); });
  connect(PredefPageInfoCmbBx, &QComboBox::activated, this, [this] { Changed(PredefPageInfoCmbBx); });
  // The range is not part of the page parameters, so it bypasses the manager and just repaints the
  // preview.
  connect(ApplyToCmbBx, &QComboBox::activated, this, [this] { PreviewImg->update(); });
  FManager->OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
  FManager->OnGetDataFromControls = [this](QObject* sender) { GetDataFromControl(sender); };
  // The tab shown last is opened again. With three tabs a remembered 5 becomes 2, and a negative
  // number becomes 0.
  PageControl->setCurrentIndex(std::clamp(TPageSettingsModel::LastPage(), 0, PageControl->count() - 1));
  SetDataToControls();
  // Switched on after the first fill, since SetDataToControls puts back whatever state it finds.
  FManager->Reacting = true;
}

TPageFormatForm::~TPageFormatForm() = default;

// With no current item there is no code to read, so the whole document is meant.
int32_t TPageFormatForm::ApplyTo() const {
  return ApplyToCmbBx->currentIndex() < 0 ? atWholeDocument : ApplyToCmbBx->currentData().toInt();
}

void TPageFormatForm::Changed(QObject* control) { FManager->ControlChanged(control); }

// Reads the controls into the model. Paper and orientation must come after the edits: these still
// show the old width and height, which would otherwise overwrite the newly chosen ones. Both size
// edits are then marked as accepted, so that SetDataToControls replaces their text even if it was
// invalid.
void TPageFormatForm::GetDataFromControl(QObject* sender) {
  TPageParams& page = FModel.Page;
  // An edit with empty or unusable input leaves its field at the last good value.
  const auto take = [](const TUpDownEdit* edit, int32_t& field) {
    if (const auto input = EditInput(*edit); input && *input) field = MeasurementToTwips(**input);
  };
  // Every valid, non-empty edit and all check boxes are read after any change.
  take(TopMarginUpDnEdt, page.Top);
  take(BottomMarginUpDnEdt, page.Bottom);
  take(LeftMarginUpDnEdt, page.Left);
  take(RightMarginUpDnEdt, page.Right);
  take(HeadMargUpDnEdt, page.HeaderDistance);
  take(FootMargUpDnEdt, page.FooterDistance);
  take(PageWidthUpDnEdt, page.Width);
  take(PageHeightUpDnEdt, page.Height);
  page.MirrorMargins = MirrorMarginChkBx->isChecked() ? 1 : 0;
  page.DiffOddEven = DifferHeadFootChkBx->isChecked() ? 1 : 0;
  page.DiffFirstPage = DifferFirstPageChkBx->isChecked() ? 1 : 0;
  page.SuppressEndnotes = SuppressEndnotesChkBx->isChecked() ? 1 : 0;
  // The model works out what follows from a new paper or orientation; for other controls the
  // reading ends here.
  if (sender == PredefPageInfoCmbBx)
    FModel.ChoosePaper(PredefPageInfoCmbBx->currentIndex());
  else if (sender == PortraitRadBtn || sender == LandscapeRadBtn)
    FModel.ChooseOrientation(sender == LandscapeRadBtn);
  else
    return;
  // The paper or orientation set both sizes anew.
  FManager->AcceptEdit(PageWidthUpDnEdt);
  FManager->AcceptEdit(PageHeightUpDnEdt);
}

// Writes the whole model into the controls. Reacting is off meanwhile, so that these changes are
// not handled as the user's, and is then put back to its former state, which is off during the
// constructor's first call.
void TPageFormatForm::SetDataToControls() {
  const bool reacting = FManager->Reacting;
  FManager->Reacting = false;
  const TPageParams& page = FModel.Page;
  // The room for margins depends on the page, so the limits are set anew before the values are
  // written. Negative room counts as 0, which keeps Max from falling below the edits' Min of 0.
  const int32_t vertical = TwipsToMeasurement(std::max(FModel.MaxVerticalMargin(), 0));
  const int32_t horizontal = TwipsToMeasurement(std::max(FModel.MaxHorizontalMargin(), 0));
  for (TUpDownEdit* edit : {TopMarginUpDnEdt, BottomMarginUpDnEdt, HeadMargUpDnEdt, FootMargUpDnEdt}) edit->Max = vertical;
  for (TUpDownEdit* edit : {LeftMarginUpDnEdt, RightMarginUpDnEdt}) edit->Max = horizontal;
  const auto write = [this](TUpDownEdit* edit, int32_t twips) {
    // Spares the edit the user is typing in and any edit whose text is not accepted, so that
    // unfinished or wrong input stays visible for correction.
    if (FManager->ChangedControl == edit || !FManager->IsEditAccepted(edit)) return;
    edit->SetValue(TwipsToMeasurement(twips));
    edit->ShowValue();
  };
  write(TopMarginUpDnEdt, page.Top);
  write(BottomMarginUpDnEdt, page.Bottom);
  write(LeftMarginUpDnEdt, page.Left);
  write(RightMarginUpDnEdt, page.Right);
  write(HeadMargUpDnEdt, page.HeaderDistance);
  write(FootMargUpDnEdt, page.FooterDistance);
  write(PageWidthUpDnEdt, page.Width);
  write(PageHeightUpDnEdt, page.Height);
  const bool mirror = page.MirrorMargins != 0;
  LeftMarginLbl->setVisible(!mirror);
  RightMarginLbl->setVisible(!mirror);
  InsideMarginLbl->setVisible(mirror);
  OutsideMarginLbl->setVisible(mirror);
  MirrorMarginChkBx->setChecked(mirror);
  DifferHeadFootChkBx->setChecked(page.DiffOddEven != 0);
  DifferFirstPageChkBx->setChecked(page.DiffFirstPage != 0);
  SuppressEndnotesChkBx->setChecked(page.SuppressEndnotes != 0);
  // Checking one radio button unchecks the other, as both have the same parent.
  const bool landscape = page.Landscape != 0;
  (landscape ? LandscapeRadBtn : PortraitRadBtn)->setChecked(true);
  PortraitImg->setVisible(!landscape);
  LandscapeImg->setVisible(landscape);
  // A size no entry matches shows "custom" as a 36th item, which goes again with a listed size.
  const int paper = FModel.PaperIndex();
  if (paper == kCustomPage) {
    // The test on the count keeps the entry single: when one custom size follows another, the item
    // is already there.
    if (PredefPageInfoCmbBx->count() <= kCustomPage)
      PredefPageInfoCmbBx->addItem(QString::fromStdString(GetPredefinedPageName(kCustomPage, false)));
  } else if (PredefPageInfoCmbBx->count() > kCustomPage) {
    PredefPageInfoCmbBx->removeItem(kCustomPage);
  }
  // Comes after the item was added or removed, because the index must exist in the list by then.
  PredefPageInfoCmbBx->setCurrentIndex(paper);
  PasteBtn->setEnabled(TPageSettingsModel::CanPaste());
  PreviewImg->update();
  FManager->Reacting = reacting;
}

// Runs the checks for OK and lets other buttons through. A check that fails sets mrNone, which
// keeps the dialog open, and the later checks are not reached.
void TPageFormatForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  if (!FManager->ValidateEdits()) {
    SetModalResult(mrNone);
    return;
  }
  // An empty text means that the margins fit the page.
  if (const std::string problem = FModel.MarginsProblem(); !problem.empty()) {
    ShowInfoMsg(problem);
    SetModalResult(mrNone);
    return;
  }
  if (!CheckPrintableArea()) {
    SetModalResult(mrNone);
    return;
  }
  // Forgets the range of an earlier attempt, so that a widened range cannot survive an OK that was
  // later turned back.
  FRange.reset();
  if (FOpening.NoContinuousCheck) return;
  const std::optional<TDocRange> widened = ContinuousSectionsRange(FDoc, ApplyTo());
  // Without a range to widen there is nothing to ask, and the dialog closes with FRange empty.
  if (!widened) return;
  char text[1024];
  // snprintf cuts the text at the buffer's size. The number shown counts the sections of the
  // widened range, not just those selected.
  std::snprintf(text, sizeof text,
                "You are about to apply new page settings to one or several sections ending with \"continuous\" "
                "section breaks. Such continuous sequences are always displayed using the same page settings. A "
                "change in the page settings of any such section will affect the whole sequence.\r\rPress \"Yes\" "
                "to apply the new page settings to the current continuous sequence of sections (%d sections will "
                "be affected).\r\rPress \"No\" to separate the selected section(s) with \"next page\" section "
                "breaks (other sections will not be affected by the new page settings).\r\rPress \"Cancel\" to "
                "return to the \"Page Settings\" dialog.",
                static_cast<int>(FDoc.SectionsInRange(*widened).size()));
  const int answer = ShowOptionalMessage(text, mtConfirmation, 7);
  // Yes hands the widened range to the caller, and No closes with no range, which leaves the
  // sections to be separated. Another answer, such as Cancel, returns to the dialog.
  if (answer == mrYes) {
    FRange = widened;
  } else if (answer != mrNo) {
    SetModalResult(mrNone);
  }
}

// Returns true when OK may go on: there is no printer to ask, the margins lie within its limits,
// or the user keeps them as they are.
bool TPageFormatForm::CheckPrintableArea() {
  if (!FOpening.Printer) return true;
  // The limits are asked for with the settings as edited, not those the dialog opened with.
  const TUnprintableMargins minimum = FOpening.Printer->MinMargins(FModel.Page);
  const bool headersOrFooters = AnyPageHasHeaderOrFooter(FDoc);
  if (!FModel.OutsidePrintableArea(minimum, headersOrFooters)) return true;
  // Brings the margins into view before the question about them is asked.
  PageControl->setCurrentIndex(0);
  const int answer = ShowOptionalMessage(
      "One or more margins are set outside the printable area of the default printer.\r\rIf you click \"Yes\", "
      "Quillora will set minimal values for these margins, and return you to the \"Page Settings\" dialog.\r\rIf "
      "you click \"No\", the current margin values will be kept, and the \"Page Settings\" dialog will be "
      "closed.\r\rIf you click \"Cancel\", no change will be made to the current margin values and you will be "
      "returned to the \"Page Settings\" dialog.",
      mtConfirmation, 23);
  if (answer == mrNo) return true;
  // Yes still ends in false: the raised margins are shown and the user must press OK again. Cancel
  // also returns false but changes nothing.
  if (answer == mrYes) {
    FModel.RaiseToPrintableArea(minimum, headersOrFooters);
    // Every edit shows the raised values, the one typed into last included.
    FManager->ChangedControl = nullptr;
    // Lets the raised values replace text that would otherwise be kept, and is switched off again
    // so that later typing is spared as usual.
    FManager->KeepNothing = true;
    SetDataToControls();
    FManager->KeepNothing = false;
  }
  return false;
}

// Shows the dialog modally and hands back its results. page, applyTo and range are written after
// mrOk alone, and range is empty unless the user agreed to widen it. onDefault can be called while
// the dialog is open, so its effect does not depend on how the dialog ends.
bool EditPageSettings(TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range,
                      TPageFormatOpening opening, std::function<void(const TPageParams&)> onDefault) {
  TPageFormatForm form(MainFormWidget(), doc, page, opening);
  form.OnDefault = std::move(onDefault);
  const int result = form.ShowModal();
  // Stored before the result is looked at, so the tab is remembered after Cancel too.
  TPageSettingsModel::LastPage() = form.PageControl->currentIndex();
  if (result != mrOk) return false;
  page = form.Page();
  applyTo = form.ApplyTo();
  range = form.Range();
  return true;
}
