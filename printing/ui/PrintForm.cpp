/*
 * Shows the print model as a dialog and feeds the user's changes back into it. Control handlers
 * write to the model, and those whose change can affect other controls then call Display, which
 * redraws everything from the model. FUpdating is set during that redraw so that signals raised by
 * the code are not mistaken for user input. On OK, three checks run in turn and the first that
 * fails keeps the dialog open. The model is held by reference and must outlive the form.
 */
#include "printing/ui/PrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

#include "core/Messages.h"
#include "core/PredefinedPages.h"
#include "core/RichMessage.h"
#include "core/ui/DlgButtons.h"
#include "printing/ui/FormText.h"

TPrintForm::TPrintForm(TPrintDialogModel& model, int32_t firstPageWidth, int32_t firstPageHeight, QWidget* parent)
    : TStdDlgForm(parent, 640, 470), FModel(model), FFirstPageWidth(firstPageWidth), FFirstPageHeight(firstPageHeight) {
  setWindowTitle("Print");
  Position = TFormPosition::poScreenCenter;
  SetHelpTopic(4100);

  auto* printer = new QGroupBox("Printer", this);
  printer->setGeometry(10, 6, 620, 56);
  auto* nameLbl = new QLabel("&Name:", printer);
  nameLbl->setGeometry(10, 24, 50, 22);
  PrinterCmbBx = new QComboBox(printer);
  PrinterCmbBx->setGeometry(64, 22, 546, 24);
  nameLbl->setBuddy(PrinterCmbBx);
  for (const std::string& name : FModel.Printers) PrinterCmbBx->addItem(Q(name));

  auto* range = new QGroupBox("Print range", this);
  range->setGeometry(10, 68, 290, 232);
  AllRadBtn = new QRadioButton(range);
  AllRadBtn->setGeometry(10, 22, 270, 20);
  CurrentRadBtn = new QRadioButton(range);
  CurrentRadBtn->setGeometry(10, 44, 270, 20);
  SelectionRadBtn = new QRadioButton("&Selection", range);
  SelectionRadBtn->setGeometry(10, 66, 270, 20);
  PagesRadBtn = new QRadioButton("Pa&ges:", range);
  PagesRadBtn->setGeometry(10, 88, 70, 20);
  PagesEdt = new QLineEdit(range);
  PagesEdt->setGeometry(82, 86, 198, 22);
  PagesEdt->setMaxLength(static_cast<int>(kPageListTextLimit));
  auto* hint = new QLabel("Enter page numbers and/or page ranges separated by commas. For example, 1,3,7-14", range);
  hint->setWordWrap(true);
  hint->setGeometry(10, 112, 270, 52);
  ReverseChkBx = new QCheckBox("Re&verse page order (... 3, 2, 1)", range);
  ReverseChkBx->setGeometry(10, 170, 270, 20);
  auto* printLbl = new QLabel("Pr&int:", range);
  printLbl->setGeometry(10, 198, 50, 22);
  PrintCmbBx = new QComboBox(range);
  PrintCmbBx->setGeometry(64, 196, 216, 24);
  // The row number is stored as it stands in OddEven, so the order of these texts is part of the
  // data: row 0 is all pages, 1 odd, 2 even. Reordering them would change what saved values mean.
  PrintCmbBx->addItems({"All pages in range", "Odd pages only", "Even pages only"});
  printLbl->setBuddy(PrintCmbBx);

  auto* copies = new QGroupBox("Copies", this);
  copies->setGeometry(310, 68, 320, 80);
  auto* copiesLbl = new QLabel("Number of &copies:", copies);
  copiesLbl->setGeometry(10, 22, 130, 22);
  CopiesEdt = new QLineEdit(copies);
  CopiesEdt->setGeometry(146, 22, 100, 22);
  // Limits a typed count to 9999999, within the range of a 32-bit integer.
  CopiesEdt->setMaxLength(7);
  copiesLbl->setBuddy(CopiesEdt);
  CollateChkBx = new QCheckBox("C&ollate", copies);
  CollateChkBx->setGeometry(10, 50, 200, 20);

  auto* sides = new QGroupBox("Two-sided printing and booklets", this);
  sides->setGeometry(310, 154, 320, 146);
  TwoSidedChkBx = new QCheckBox("T&wo-sided printing", sides);
  TwoSidedChkBx->setGeometry(10, 22, 150, 20);
  OptionsBtn = new QPushButton("Op&tions...", sides);
  OptionsBtn->setGeometry(196, 18, 94, 26);
  BookletChkBx = new QCheckBox("Print &booklets:", sides);
  BookletChkBx->setGeometry(10, 56, 124, 20);
  BookletSizeCmbBx = new QComboBox(sides);
  BookletSizeCmbBx->setGeometry(134, 54, 60, 24);
  // Row and model index are the same number here, so the list has to be filled from 0 without
  // gaps.
  for (int32_t item = 0; item < kBookletSizeItems; ++item) BookletSizeCmbBx->addItem(Q(TPrintDialogModel::BookletSizeText(item)));
  BookletSizeLbl = new QLabel("pages per boo&klet", sides);
  BookletSizeLbl->setGeometry(198, 56, 118, 20);
  BookletSizeLbl->setBuddy(BookletSizeCmbBx);
  CutLinesChkBx = new QCheckBox("Print c&ut lines", sides);
  CutLinesChkBx->setGeometry(28, 88, 200, 20);

  auto* zoom = new QGroupBox("Zoom", this);
  zoom->setGeometry(10, 306, 620, 90);
  PagesPerSheetLbl = new QLabel(zoom);
  PagesPerSheetLbl->setGeometry(10, 24, 170, 22);
  PagesPerSheetCmbBx = new QComboBox(zoom);
  PagesPerSheetCmbBx->setGeometry(186, 22, 424, 24);
  PagesPerSheetLbl->setBuddy(PagesPerSheetCmbBx);
  auto* paperLbl = new QLabel("Actual paper si&ze:", zoom);
  paperLbl->setGeometry(10, 56, 170, 22);
  PaperSizeCmbBx = new QComboBox(zoom);
  PaperSizeCmbBx->setGeometry(186, 54, 424, 24);
  paperLbl->setBuddy(PaperSizeCmbBx);
  // Item 0 stands for the document's own size, which shifts the predefined pages by one: page
  // index 0 is row 1, index 4 is row 5. ActualPaperSize holds the row, not the page index.
  PaperSizeCmbBx->addItem("Same as document page size");
  for (int index = 0; index < kCustomPage; ++index) PaperSizeCmbBx->addItem(Q(GetPredefinedPageName(index, false)));

  // Fills the controls before any handler is connected; captions, enabled states and the
  // pages-per-sheet list come from here alone.
  Display();

  connect(PrinterCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Qt reports index -1 when a combo box has no current item; such a value must not reach the
    // model.
    if (!FUpdating && index >= 0) FModel.PrinterIndex = index;
  });
  // Makes one handler per range button. A change of choice toggles two buttons, the one left and
  // the one entered, and only the one being checked may write its range.
  const auto chooseRange = [this](TPrintRange kind) {
    return [this, kind](bool checked) {
      if (FUpdating || !checked) return;
      FModel.Range = kind;
      // The focus event this causes reaches eventFilter, which does nothing because the range is
      // already PageList.
      if (kind == TPrintRange::PageList) PagesEdt->setFocus();
    };
  };
  connect(AllRadBtn, &QRadioButton::toggled, this, chooseRange(TPrintRange::All));
  connect(CurrentRadBtn, &QRadioButton::toggled, this, chooseRange(TPrintRange::CurrentPage));
  connect(SelectionRadBtn, &QRadioButton::toggled, this, chooseRange(TPrintRange::Selection));
  connect(PagesRadBtn, &QRadioButton::toggled, this, chooseRange(TPrintRange::PageList));
  // textEdited comes only from the user's typing, not from setText, so no FUpdating test is
  // needed. Display follows because the edit can change more of the model than the text.
  connect(PagesEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
    FModel.PageListEdited(text.toStdString());
    Display();
  });
  // Clicking into the page list chooses it.
  PagesEdt->installEventFilter(this);
  connect(ReverseChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (!FUpdating) FModel.Reverse = on;
  });
  connect(PrintCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FUpdating && index >= 0) FModel.OddEven = static_cast<uint8_t>(index);
  });
  connect(TwoSidedChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (FUpdating) return;
    FModel.TwoSided = on;
    Display();
  });
  connect(OptionsBtn, &QPushButton::clicked, this, [this] { EditTwoSidedProfile(); });
  // The model decides what a booklet choice means for the other options, so every control is
  // redrawn. Focus is set again afterwards, since the redraw enables and disables controls around
  // this one.
  connect(BookletChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (FUpdating) return;
    FModel.BookletClicked(on);
    Display();
    BookletChkBx->setFocus();
  });
  connect(BookletSizeCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FUpdating && index >= 0) FModel.BookletSizeIndex = index;
  });
  connect(CutLinesChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (!FUpdating) FModel.CutLines = on;
  });
  // Needs neither a guard nor a redraw: setText does not emit textEdited, and the typed text is
  // kept raw in the model.
  connect(CopiesEdt, &QLineEdit::textEdited, this, [this](const QString& text) { FModel.CopiesText = text.toStdString(); });
  connect(CollateChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (FUpdating) return;
    FModel.CollateClicked(on);
    Display();
  });
  connect(PagesPerSheetCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (FUpdating || index < 0) return;
    // The list may leave out some choices, so a row number is not a model index; the item's data
    // carries the index. With items 0, 2 and 5, row 1 means 2.
    FModel.PagesPerSheetChosen(PagesPerSheetCmbBx->itemData(index).toInt());
    // Display empties and refills this very list, so index is stale after the call and must not be
    // used again.
    Display();
    PagesPerSheetCmbBx->setFocus();
  });
  connect(PaperSizeCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FUpdating && index >= 0) FModel.ActualPaperSize = index;
  });
}

TPrintForm::~TPrintForm() = default;

// Copies the whole model into the controls. It may be called at any time after construction of the
// controls, including from their own handlers, and it does not change the model.
void TPrintForm::Display() {
  // Without the flag, the set calls below would raise the same signals as the user and write
  // half-updated control states back into the model. It is a plain flag, not a counter, so Display
  // must not be nested.
  FUpdating = true;
  PrinterCmbBx->setCurrentIndex(FModel.PrinterIndex);
  AllRadBtn->setText(Q(FModel.AllPagesCaption()));
  CurrentRadBtn->setText(Q(FModel.CurrentPageCaption()));
  CurrentRadBtn->setEnabled(FModel.CurrentPageEnabled());
  SelectionRadBtn->setEnabled(FModel.SelectionEnabled());
  // Qt does not let the checked button of an exclusive set be unchecked directly. Going from All
  // to the page list, setChecked(false) on All has no effect until PagesRadBtn is checked, which
  // then clears All.
  AllRadBtn->setChecked(FModel.Range == TPrintRange::All);
  CurrentRadBtn->setChecked(FModel.Range == TPrintRange::CurrentPage);
  SelectionRadBtn->setChecked(FModel.Range == TPrintRange::Selection);
  PagesRadBtn->setChecked(FModel.Range == TPrintRange::PageList);
  // Set only when different, because setText moves the cursor to the end and would disturb typing
  // in the middle of the list.
  if (PagesEdt->text().toStdString() != FModel.PageListText) PagesEdt->setText(Q(FModel.PageListText));
  ReverseChkBx->setChecked(FModel.Reverse);
  PrintCmbBx->setCurrentIndex(FModel.OddEven);
  TwoSidedChkBx->setChecked(FModel.TwoSided);
  TwoSidedChkBx->setEnabled(FModel.TwoSidedEnabled());
  BookletChkBx->setChecked(FModel.Booklet);
  BookletSizeCmbBx->setCurrentIndex(FModel.BookletSizeIndex);
  BookletSizeCmbBx->setEnabled(FModel.BookletControlsEnabled());
  BookletSizeLbl->setEnabled(FModel.BookletControlsEnabled());
  CutLinesChkBx->setChecked(FModel.CutLines);
  CutLinesChkBx->setEnabled(FModel.BookletControlsEnabled());
  if (CopiesEdt->text().toStdString() != FModel.CopiesText) CopiesEdt->setText(Q(FModel.CopiesText));
  CollateChkBx->setChecked(FModel.Collate);
  CollateChkBx->setEnabled(FModel.CollateEnabled());
  PagesPerSheetLbl->setText(Q(FModel.PagesPerSheetLabel()));
  // Rebuilt on each call, since the model can offer other items after a change. Clearing and the
  // first addItem both move the current index, which the flag hides.
  PagesPerSheetCmbBx->clear();
  for (int32_t index : FModel.PagesPerSheetItems()) {
    PagesPerSheetCmbBx->addItem(Q(TPrintDialogModel::PagesPerSheetText(index)), index);
    // The row just added is count() - 1. If the model's index is not among the items, the first
    // row stays current.
    if (index == FModel.PagesPerSheetIndex) PagesPerSheetCmbBx->setCurrentIndex(PagesPerSheetCmbBx->count() - 1);
  }
  PaperSizeCmbBx->setCurrentIndex(FModel.ActualPaperSize);
  FUpdating = false;
}

// Works on a copy of the printer's profile and stores it only when the callback returns true, so a
// cancelled wizard leaves the old answers. An unset EditProfile counts as cancelled.
bool TPrintForm::EditTwoSidedProfile() {
  const std::string printer = FModel.PrinterName();
  TTwoSidedProfile profile = FModel.ProfileOf(printer);
  if (!EditProfile || !EditProfile(profile, printer)) return false;
  FModel.StoreProfile(printer, profile);
  return true;
}

// Asks for a profile only when two-sided printing is on and this printer has none yet; cancelling
// the wizard then fails the check.
bool TPrintForm::EnsureTwoSidedProfile() {
  if (!FModel.TwoSided) return true;
  const std::string printer = FModel.PrinterName();
  if (FModel.HasProfile(printer)) return true;
  ShowInfoMsg(FillInValues(kTwoSidedProfileMissing, {printer}));
  return EditTwoSidedProfile();
}

bool TPrintForm::CheckPageRanges() {
  if (FModel.PageRangesValid()) return true;
  ShowWarningMsg(kPageRangeInvalid);
  PagesEdt->setFocus();
  return false;
}

// Any answer except No lets printing go on with the sizes as they are; No opens the paper list so
// that the user can choose at once.
bool TPrintForm::CheckPaperSize() {
  if (!FModel.PaperQuestionDue(FFirstPageWidth, FFirstPageHeight)) return true;
  // MessageDlgInfo is shared by message dialogs, so the index is set just for this one and put
  // back right after it.
  MessageDlgInfo.OptionalMsgIndex = 8;
  const int answer = ShowMessageDlg(kTwoSidedPaperQuestion, mtInformation, mbNo | mbIgnore);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer != mrNo) return true;
  PaperSizeCmbBx->setFocus();
  PaperSizeCmbBx->showPopup();
  return false;
}

void TPrintForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  // The || stops at the first failed check, so the user gets one problem at a time. Result 0
  // withdraws the OK and the dialog remains open.
  if (!EnsureTwoSidedProfile() || !CheckPageRanges() || !CheckPaperSize()) SetModalResult(0);
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  // Focus gained by keyboard counts as much as a click. The range test avoids a redraw when the
  // list is already chosen.
  if (watched == PagesEdt && event->type() == QEvent::FocusIn && !FUpdating && FModel.Range != TPrintRange::PageList) {
    FModel.Range = TPrintRange::PageList;
    Display();
  }
  // The event is always passed on, so the edit still handles its own focus.
  return TStdDlgForm::eventFilter(watched, event);
}
