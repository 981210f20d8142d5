/*
 * Runs the tabbed dialog for table, row, column, cell, border and shading properties. User input
 * goes from the signals set up in Connect to ControlChange, which hands it to the models through
 * Apply and then reloads the pages with LoadFromSelection. The three width edits differ: their
 * value waits in the model until another control changes or OK is pressed. FLoaded tells a
 * person's input from text written by a reload, and FChanged holds the controls a person changed.
 * The border sample is a small document laid out and painted into an image, with bands along the
 * edges that react to the mouse.
 */
#include "dialogs/ui/TablePropsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ResourceImages.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ShadingPalette.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/layout/Boxes.h"
#include "document/paint/DocPainter.h"
#include "editing/TableQueries.h"
#include "platform/ui/QtCanvas.h"

namespace {

constexpr int kPageWidth = 420;
constexpr int kSampleHeight = 145;
constexpr int kSampleMargin = 25;
constexpr int kPresetSize = 24;
// Number of the strip's first picture; PresetPicture subtracts it, so 1000020003 is the cell at
// index 3.
constexpr int32_t kFirstPresetPicture = 1000020000;
// In twips, 1440 to the inch, so 22 inches; converted to the user's unit before it limits an edit.
constexpr int32_t kMaxLength = 31680;

const char* UnitName(int32_t unit) {
  switch (unit) {
    case muCentimetres: return "Centimeters";
    case muInches: return "Inches";
    case muPoints: return "Points";
    case muPicas: return "Picas";
    default: return "Millimeters";
  }
}

// Widens char by char, which suits ASCII text; a multi-byte sequence would not be decoded.
WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

// The range is in the user's unit, from zero up. Callers adjust it: the left indent also takes
// negative values, and ShowWidth resets it for percent or length.
TUpDownEdit* LengthEdit(QWidget* parent, int x, int y, int width = 76) {
  auto* edit = new TUpDownEdit(parent);
  edit->setGeometry(x, y, width, 22);
  edit->Min = 0;
  edit->Max = TwipsToMeasurement(kMaxLength);
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(Wide(MeasurementSuffix(MeasurementUnit())));
  return edit;
}

QLabel* Label(QWidget* parent, const char* caption, int x, int y, QWidget* buddy, int width = 90) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setGeometry(x, y + 3, width, 18);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// The order matters: ShowWidth and Apply take index 0 for percent and 1 for the length unit.
QComboBox* KindBox(QWidget* parent, int x, int y) {
  auto* box = new QComboBox(parent);
  box->setGeometry(x, y, 110, 22);
  box->addItem(QStringLiteral("Percent"));
  box->addItem(QString::fromUtf8(UnitName(MeasurementUnit())));
  return box;
}

// Writes a value into an edit whatever its range (the range may change with it).
void ShowNumber(TValidationEdit* edit, int32_t value) {
  // With the check on, a value outside the present range could be turned down. The former setting
  // is put back before the text is shown.
  const bool check = edit->RangeCheck;
  edit->RangeCheck = false;
  edit->SetValue(value);
  edit->RangeCheck = check;
  edit->ShowValue();
}

Qt::CheckState ToQt(TThreeState state) {
  return state == thChecked ? Qt::Checked : state == thGrey ? Qt::PartiallyChecked : Qt::Unchecked;
}

TThreeState FromQt(Qt::CheckState state) {
  return state == Qt::Checked ? thChecked : state == Qt::PartiallyChecked ? thGrey : thUnchecked;
}

void ShowCheck(QCheckBox* box, TThreeState state, bool allowGrey) {
  // A box that is grey now needs three states even where the user may not choose grey.
  box->setTristate(allowGrey || state == thGrey);
  box->setCheckState(ToQt(state));
}

// Selects one button of a group, or none (mixed values).
void SelectRadio(const std::vector<QRadioButton*>& buttons, int32_t index) {
  // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
  // lifted while the states are set. An index that matches no button, such as -1, then clears them
  // all.
  for (QRadioButton* button : buttons) button->setAutoExclusive(false);
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int32_t>(i) == index);
  for (QRadioButton* button : buttons) button->setAutoExclusive(true);
}

QPixmap PresetPicture(int32_t number) {
  // Loaded once and kept. The strip is a row of square cells, so its height is also the width of
  // one.
  static const QImage strip = PngResource("TABLEBORDERS");
  const int cell = strip.height();
  const int index = number - kFirstPresetPicture;
  return QPixmap::fromImage(strip.copy(index * cell, 0, cell, cell));
}

}  // namespace

// ---- the paint box ----------------------------------------------------------------------------

TBorderPaintBox::TBorderPaintBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TBorderPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Image);
}

void TBorderPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TBorderPaintBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // The press is first reported as a move, so the band under the pointer is up to date when
  // OnClick acts on it.
  if (OnMove) OnMove(at.x(), at.y());
  if (OnClick) OnClick(at.x(), at.y());
}

void TBorderPaintBox::leaveEvent(QEvent*) {
  if (OnLeave) OnLeave();
}

// ---- the form ---------------------------------------------------------------------------------

TTablePropsForm::TTablePropsForm(QWidget* parent, TTablePropsModel& model, IShadingPalette& palette)
    : TStdDlgForm(parent, kPageWidth + 16, 346), FModel(model), FBorders(model), FPalette(palette) {
  setWindowTitle(QStringLiteral("Table Properties"));
  SetHelpTopic(37630);
  Position = TFormPosition::poScreenCenter;
  const int32_t longest = TwipsToMeasurement(kMaxLength);

  PageControl = new QTabWidget(this);
  PageControl->setGeometry(8, 8, kPageWidth, 296);
  // Made without a parent because addTab takes the page into the tab widget.
  auto* tablePage = new QWidget;
  auto* rowPage = new QWidget;
  auto* columnPage = new QWidget;
  auto* cellPage = new QWidget;
  auto* borderPage = new QWidget;
  auto* shadingPage = new QWidget;
  borderPage->setObjectName(QStringLiteral("BorderTabSheet"));
  PageControl->addTab(tablePage, QStringLiteral("Table"));
  PageControl->addTab(rowPage, QStringLiteral("Row"));
  PageControl->addTab(columnPage, QStringLiteral("Column"));
  PageControl->addTab(cellPage, QStringLiteral("Cell"));
  PageControl->addTab(borderPage, QStringLiteral("Borders"));
  PageControl->addTab(shadingPage, QStringLiteral("Shading"));

  // Table
  TableWidthEdt = LengthEdit(tablePage, 100, 12);
  Label(tablePage, "&Width:", 12, 12, TableWidthEdt);
  TableWidthCmbBx = KindBox(tablePage, 200, 12);
  auto* alignment = new QGroupBox(QStringLiteral("Alignment"), tablePage);
  alignment->setGeometry(8, 44, kPageWidth - 24, 84);
  TableLAlignRadBtn = new QRadioButton(QStringLiteral("&Left"), alignment);
  TableLAlignRadBtn->setGeometry(12, 22, 90, 22);
  TableCAlignRadBtn = new QRadioButton(QStringLiteral("&Center"), alignment);
  TableCAlignRadBtn->setGeometry(110, 22, 90, 22);
  TableRAlignRadBtn = new QRadioButton(QStringLiteral("&Right"), alignment);
  TableRAlignRadBtn->setGeometry(210, 22, 90, 22);
  LeftIndentEdt = LengthEdit(alignment, 140, 52);
  // The indent may be negative, which lets the table start left of the margin.
  LeftIndentEdt->Min = -longest;
  Label(alignment, "&Indent from left:", 12, 52, LeftIndentEdt, 124);
  auto* margins = new QGroupBox(QStringLiteral("Default cell margins"), tablePage);
  margins->setGeometry(8, 136, kPageWidth - 24, 84);
  DefLMarginEdt = LengthEdit(margins, 64, 22);
  DefTMarginEdt = LengthEdit(margins, 228, 22);
  DefRMarginEdt = LengthEdit(margins, 64, 52);
  DefBMarginEdt = LengthEdit(margins, 228, 52);
  Label(margins, "L&eft:", 10, 22, DefLMarginEdt, 52);
  Label(margins, "&Top:", 170, 22, DefTMarginEdt, 52);
  Label(margins, "Ri&ght:", 10, 52, DefRMarginEdt, 52);
  Label(margins, "&Bottom:", 170, 52, DefBMarginEdt, 56);

  // Row
  PrevRowBtn = new QPushButton(QStringLiteral("<< &Previous"), rowPage);
  PrevRowBtn->setGeometry(8, 10, 96, 26);
  RowLbl = new QLabel(rowPage);
  RowLbl->setGeometry(108, 14, kPageWidth - 232, 18);
  RowLbl->setAlignment(Qt::AlignCenter);
  QFont bold = RowLbl->font();
  bold.setBold(true);
  RowLbl->setFont(bold);
  NextRowBtn = new QPushButton(QStringLiteral("&Next >>"), rowPage);
  NextRowBtn->setGeometry(kPageWidth - 120, 10, 96, 26);
  RowHeightChkBx = new QCheckBox(QStringLiteral("Specify &height:"), rowPage);
  RowHeightChkBx->setGeometry(12, 52, 130, 22);
  RowHeightCmbBx = new QComboBox(rowPage);
  RowHeightCmbBx->setGeometry(146, 52, 88, 22);
  RowHeightCmbBx->addItem(QStringLiteral("at least"));
  RowHeightCmbBx->addItem(QStringLiteral("exactly"));
  RowHeightEdt = LengthEdit(rowPage, 242, 52);
  CantSplitChkBx = new QCheckBox(QStringLiteral("Allow row to &break across pages"), rowPage);
  CantSplitChkBx->setGeometry(12, 88, kPageWidth - 30, 22);
  HeaderRowChkBx = new QCheckBox(QStringLiteral("&Repeat as header row at the top of each page"), rowPage);
  HeaderRowChkBx->setGeometry(12, 116, kPageWidth - 30, 22);

  // Column
  PrevColBtn = new QPushButton(QStringLiteral("<< &Previous"), columnPage);
  PrevColBtn->setGeometry(8, 10, 96, 26);
  ColLbl = new QLabel(columnPage);
  ColLbl->setGeometry(108, 14, kPageWidth - 232, 18);
  ColLbl->setAlignment(Qt::AlignCenter);
  ColLbl->setFont(bold);
  NextColBtn = new QPushButton(QStringLiteral("&Next >>"), columnPage);
  NextColBtn->setGeometry(kPageWidth - 120, 10, 96, 26);
  ColWidthEdt = LengthEdit(columnPage, 100, 52);
  Label(columnPage, "&Width:", 12, 52, ColWidthEdt);
  ColWidthCmbBx = KindBox(columnPage, 200, 52);

  // Cell
  CellWidthEdt = LengthEdit(cellPage, 100, 12);
  Label(cellPage, "&Width:", 12, 12, CellWidthEdt);
  CellWidthCmbBx = KindBox(cellPage, 200, 12);
  auto* vertical = new QGroupBox(QStringLiteral("Vertical alignment"), cellPage);
  vertical->setGeometry(8, 44, kPageWidth - 24, 54);
  CellTAlignRadBtn = new QRadioButton(QStringLiteral("&Top"), vertical);
  CellTAlignRadBtn->setGeometry(12, 22, 90, 22);
  CellCAlignRadBtn = new QRadioButton(QStringLiteral("&Center"), vertical);
  CellCAlignRadBtn->setGeometry(110, 22, 90, 22);
  CellBAlignRadBtn = new QRadioButton(QStringLiteral("&Bottom"), vertical);
  CellBAlignRadBtn->setGeometry(210, 22, 90, 22);
  auto* cellMargins = new QGroupBox(QStringLiteral("Margins"), cellPage);
  cellMargins->setGeometry(8, 106, kPageWidth - 24, 112);
  SameAsTableChkBx = new QCheckBox(QStringLiteral("&Same as the whole table"), cellMargins);
  SameAsTableChkBx->setGeometry(10, 22, 240, 22);
  CellLMarginEdt = LengthEdit(cellMargins, 64, 50);
  CellTMarginEdt = LengthEdit(cellMargins, 228, 50);
  CellRMarginEdt = LengthEdit(cellMargins, 64, 80);
  CellBMarginEdt = LengthEdit(cellMargins, 228, 80);
  Label(cellMargins, "L&eft:", 10, 50, CellLMarginEdt, 52);
  Label(cellMargins, "&Top:", 170, 50, CellTMarginEdt, 52);
  Label(cellMargins, "Ri&ght:", 10, 80, CellRMarginEdt, 52);
  Label(cellMargins, "&Bottom:", 170, 80, CellBMarginEdt, 56);

  // Borders
  BorderCmbBx = new QComboBox(borderPage);
  BorderCmbBx->setGeometry(150, 8, kPageWidth - 174, 22);
  Label(borderPage, "&Modify borders of:", 8, 8, BorderCmbBx, 140);
  Border2Lbl = new QLabel(QStringLiteral("Click below to apply borders:"), borderPage);
  Border2Lbl->setGeometry(8, 38, kPageWidth - 30, 18);
  BorderPaintBox = new TBorderPaintBox(borderPage);
  BorderPaintBox->setGeometry(8, 58, kPageWidth - 24, ScaleToScreenDpi(kSampleHeight));
  // The preset buttons are placed from this rectangle, so they follow the sample's scaled height.
  const QRect box = BorderPaintBox->geometry();
  static const char* const kPresetHints[4] = {"Remove all borders", "Set inside borders", "Set outside borders",
                                              "Set all borders"};
  for (int i = 3; i >= 0; --i) {
    auto* button = new QToolButton(borderPage);
    button->setAutoRaise(true);
    // Four buttons of 24 at steps of 48 span 3 * 48 + 24 = 168, centred under the sample. With a
    // sample 396 wide at x 8 they stand at 122, 170, 218 and 266. QRect::bottom is the last row
    // inside, hence the + 1.
    button->setGeometry(box.left() + (box.width() - 168) / 2 + 48 * i, box.bottom() + 1 + 10, kPresetSize, kPresetSize);
    button->setToolTip(QString::fromUtf8(kPresetHints[i]));
    button->setIconSize(QSize(16, 16));
    // The index is also the preset's number, given to ApplyPreset and used to look up its picture.
    PresetBtns[static_cast<size_t>(i)] = button;
  }

  // Shading
  ShadingCmbBx = new QComboBox(shadingPage);
  ShadingCmbBx->setGeometry(150, 8, kPageWidth - 174, 22);
  Label(shadingPage, "&Modify shading of:", 8, 8, ShadingCmbBx, 140);
  ColorPal = FPalette.Widget(shadingPage);
  ColorPal->move(8, 40);
  FPalette.SetOnChosen([this](uint32_t colour) {
    // ControlChange takes just the sender, so the colour travels in this field and Apply picks it
    // up from there.
    FChosenColour = colour;
    ControlChange(ColorPal);
  });

  // The page shown last in the run; whole rows or whole columns open their own page.
  int32_t page = std::clamp(TTablePropsModel::LastPage(), 0, 5);
  // A remembered Cell, Borders or Shading page wins over the selection; the first three give way
  // to whole rows or whole columns.
  if (page < 3) {
    const TTableSelKind kind = GetTableSelType(FModel.Doc());
    if (kind == tsRows) page = 1;
    if (kind == tsColumns) page = 2;
  }
  PageControl->setCurrentIndex(page);
  // Connecting before the first load is harmless to FChanged: LoadFromSelection clears FLoaded
  // first, so the text it writes is not counted as typed.
  Connect();
  LoadFromSelection(nullptr);
}

// The palette belongs to the caller and its callback holds this form's pointer, so the callback
// must go before the form does.
TTablePropsForm::~TTablePropsForm() { FPalette.SetOnChosen({}); }

// Sends the signals of the controls to ControlChange with the control as its identity. activated
// and clicked come from the user alone, but textChanged also follows text set by the program,
// which is why ControlChange tests FLoaded.
void TTablePropsForm::Connect() {
  for (TUpDownEdit* edit : {TableWidthEdt, LeftIndentEdt, DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt,
                            RowHeightEdt, ColWidthEdt, CellWidthEdt, CellLMarginEdt, CellTMarginEdt, CellRMarginEdt,
                            CellBMarginEdt}) {
    // After the edit has read its own text (typing and the spin arrows alike); while the pages
    // are being filled the change only means the edit was not changed by a person.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { ControlChange(edit); });
  }
  for (QComboBox* box : {TableWidthCmbBx, RowHeightCmbBx, ColWidthCmbBx, CellWidthCmbBx, BorderCmbBx, ShadingCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { ControlChange(box); });
  for (QRadioButton* button : {TableLAlignRadBtn, TableCAlignRadBtn, TableRAlignRadBtn, CellTAlignRadBtn,
                               CellCAlignRadBtn, CellBAlignRadBtn})
    connect(button, &QRadioButton::clicked, this, [this, button] { ControlChange(button); });
  for (QCheckBox* box : {RowHeightChkBx, CantSplitChkBx, HeaderRowChkBx, SameAsTableChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { ControlChange(box); });
  for (QPushButton* button : {PrevRowBtn, NextRowBtn, PrevColBtn, NextColBtn})
    connect(button, &QPushButton::clicked, this, [this, button] { ControlChange(button); });
  for (QToolButton* button : PresetBtns)
    connect(button, &QToolButton::clicked, this, [this, button] { ControlChange(button); });
  BorderPaintBox->OnMove = [this](int x, int y) { MouseMoved(x, y); };
  // A point outside the box stands for the mouse having left, so the highlighted band is given up.
  BorderPaintBox->OnLeave = [this] { MouseMoved(-100, -100); };
  BorderPaintBox->OnClick = [this](int, int) {
    // A click away from the bands changes nothing.
    if (FHot != kNoHotBorder) ControlChange(BorderPaintBox);
  };
}

// ---- refresh ----------------------------------------------------------------------------------

void TTablePropsForm::ShowWidth(TUpDownEdit* edit, QComboBox* kind, const TWidthView& view, QObject* sender,
                                bool refreshEdit) {
  // Index -1 leaves the box blank for cells of mixed kinds. The control that caused the reload is
  // left alone.
  if (kind != sender) kind->setCurrentIndex(view.KindMixed ? -1 : view.Percent ? 0 : 1);
  if (!refreshEdit || edit == sender) return;
  edit->setEnabled(view.Enabled);
  edit->SetNrOfDigitsAfterSeparator(view.Decimals);
  edit->SetTailString(view.Percent ? Wide("%") : Wide(MeasurementSuffix(MeasurementUnit())));
  // Percent and length have different limits, so the range is renewed together with the decimals
  // and the suffix.
  edit->Min = view.Min;
  edit->Max = view.Max;
  // A blank edit stands for a width that is mixed or does not apply.
  if (view.Empty || !view.Enabled)
    edit->SetEmpty(true);
  else
    ShowNumber(edit, view.Value);
}

void TTablePropsForm::LoadTablePage(QObject* sender) {
  const TTablePageView view = FModel.TablePage();
  ShowWidth(TableWidthEdt, TableWidthCmbBx, view.Width, sender, true);
  SelectRadio({TableLAlignRadBtn, TableCAlignRadBtn, TableRAlignRadBtn}, view.Alignment);
  LeftIndentEdt->setEnabled(view.LeftIndentEnabled);
  // Later reloads leave the indent and the default margins alone, so text typed there, even if not
  // valid yet, survives changes to other controls.
  if (!FFirstLoad) return;
  ShowNumber(LeftIndentEdt, TwipsToMeasurement(view.LeftIndent));
  TUpDownEdit* margins[4] = {DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt};
  for (int side = 0; side < 4; ++side) ShowNumber(margins[side], TwipsToMeasurement(view.DefaultMargins[side]));
}

void TTablePropsForm::LoadRowPage(QObject* sender) {
  const TRowPageView view = FModel.RowPage();
  PrevRowBtn->setEnabled(view.ButtonsEnabled);
  NextRowBtn->setEnabled(view.ButtonsEnabled);
  RowLbl->setText(QString::fromStdString(view.Label));
  // The height controls are rewritten on the first load or when the model asks for it, as after a
  // change that calls for new values. Otherwise an entry that has not been accepted would be lost.
  if (!sender || FModel.ReloadAll) {
    if (RowHeightChkBx != sender) ShowCheck(RowHeightChkBx, view.Height, view.HeightAllowGrey);
    RowHeightCmbBx->setEnabled(view.HeightEnabled);
    RowHeightEdt->setEnabled(view.HeightEnabled);
    RowHeightCmbBx->setCurrentIndex(view.Exactly ? 1 : 0);
    // A disabled height shows 0.
    if (RowHeightEdt != sender) ShowNumber(RowHeightEdt, view.HeightEnabled ? view.HeightValue : 0);
  }
  if (CantSplitChkBx != sender) ShowCheck(CantSplitChkBx, view.CantSplit, view.CantSplitAllowGrey);
  if (HeaderRowChkBx != sender) ShowCheck(HeaderRowChkBx, view.HeaderRow, view.HeaderRowAllowGrey);
  HeaderRowChkBx->setEnabled(view.HeaderRowEnabled);
}

void TTablePropsForm::LoadColumnPage(QObject* sender) {
  const TColumnPageView view = FModel.ColumnPage();
  PrevColBtn->setEnabled(view.ButtonsEnabled);
  NextColBtn->setEnabled(view.ButtonsEnabled);
  ColLbl->setText(QString::fromStdString(view.Label));
  // The width edit follows the same rule as the row height, while the kind box is brought up to
  // date on every reload, unless it is the sender.
  ShowWidth(ColWidthEdt, ColWidthCmbBx, view.Width, sender, !sender || FModel.ReloadAll);
}

void TTablePropsForm::LoadCellPage(QObject* sender) {
  const TCellPageView view = FModel.CellPage();
  ShowWidth(CellWidthEdt, CellWidthCmbBx, view.Width, sender, !sender || FModel.ReloadAll);
  SelectRadio({CellTAlignRadBtn, CellCAlignRadBtn, CellBAlignRadBtn}, view.Alignment);
  if (SameAsTableChkBx != sender) ShowCheck(SameAsTableChkBx, view.SameAsTable, false);
  TUpDownEdit* margins[4] = {CellLMarginEdt, CellTMarginEdt, CellRMarginEdt, CellBMarginEdt};
  for (int side = 0; side < 4; ++side) {
    // The cell's own margins can be edited only while the box is clearly unchecked; a grey one
    // disables them too.
    margins[side]->setEnabled(view.SameAsTable == thUnchecked);
    if (margins[side] == sender) continue;
    // A side without a value in the view is left blank instead of showing a number.
    if (view.Margins[side])
      ShowNumber(margins[side], TwipsToMeasurement(*view.Margins[side]));
    else
      margins[side]->SetEmpty(true);
  }
}

// Refills the box and selects the item that carries the scope's code. If that scope is no longer
// offered, the first item is taken and its code written back through the reference, so the model
// and the box agree.
void TTablePropsForm::LoadScopeBox(QComboBox* box, int32_t& code) {
  box->clear();
  for (const TScopeItem& item : FBorders.ScopeItems()) box->addItem(QString::fromStdString(item.Text), item.Code);
  const int index = box->findData(code);
  box->setCurrentIndex(index >= 0 ? index : 0);
  code = box->currentData().toInt();
}

void TTablePropsForm::LoadBordersPage() {
  DrawBorderSample();
  const std::array<int32_t, 4> pictures = FBorders.PresetPictures();
  for (size_t i = 0; i < PresetBtns.size(); ++i) {
    PresetBtns[i]->setVisible(pictures[i] != 0);
    // An icon is built again only when its picture number differs from the one shown; 0 hides the
    // button.
    if (pictures[i] == 0 || pictures[i] == FPresetPictures[i]) continue;
    PresetBtns[i]->setIcon(PresetPicture(pictures[i]));
    FPresetPictures[i] = pictures[i];
  }
}

// Shows the models' state on all pages. The sender is the control just used, which the loaders
// leave as it is where rewriting would disturb the user; null stands for the first load.
void TTablePropsForm::LoadFromSelection(QObject* sender) {
  // From here until the flag is set again, textChanged signals remove the edit from FChanged
  // instead of applying its value.
  FLoaded = false;
  LoadTablePage(sender);
  LoadRowPage(sender);
  LoadColumnPage(sender);
  LoadCellPage(sender);
  FBorders.Refresh();
  // The scope boxes come between Refresh and Aggregate, because filling them may change a scope
  // and Aggregate should work with the scopes finally chosen.
  LoadScopeBox(BorderCmbBx, FBorders.BorderScope);
  LoadScopeBox(ShadingCmbBx, FBorders.ShadingScope);
  FBorders.Aggregate();
  LoadBordersPage();
  FPalette.ShowColour(static_cast<uint32_t>(FBorders.CommonShading()));
  FLoaded = true;
  FFirstLoad = false;
  // Reset last, since the page loaders above still read it.
  FModel.ReloadAll = false;
}

// ---- the sample -------------------------------------------------------------------------------

void TTablePropsForm::DrawBorderSample() {
  // Lays out a temporary document with the sample table, paints its first page into an image and
  // derives the mouse bands from the table's place. It runs on each reload and whenever the
  // highlighted band changes.
  const QSize size = BorderPaintBox->size();
  QImage image(size, QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Base));
  // The sample is laid out as pages show it, with its white space, whatever happens meanwhile.
  struct TWhiteSpaceShown {
    // The option is global. The member initialiser saves it before the constructor body changes
    // it, and the destructor puts it back however the function is left.
    bool Kept = Options().View.HideWhiteSpace;
    TWhiteSpaceShown() { Options().View.HideWhiteSpace = false; }
    ~TWhiteSpaceShown() { Options().View.HideWhiteSpace = Kept; }
  } whiteSpace;
  TDoc sample(true);
  TDeviceMetrics metrics;
  metrics.Prepare(100, std::max(1, sample.Metrics.Resolution));
  const int32_t rows = FBorders.SampleRows();
  // With a height of 145 and two rows, (145 - 50) / 2 gives 47 pixels a row; the minimum of 1
  // covers a box too small for its rows.
  const int32_t rowPixels = std::max(1, (size.height() - 2 * kSampleMargin) / rows);
  FBorders.BuildSample(sample, metrics.DevToTwips(size.width()), metrics.DevToTwips(kSampleMargin),
                       metrics.DevToTwips(rowPixels));
  sample.PaginateRest();
  // A first estimate from the margins alone, used when no table rows can be read from the layout.
  TSampleRect table{kSampleMargin, kSampleMargin, size.width() - kSampleMargin, kSampleMargin + rows * rowPixels};
  std::vector<TTableRow*> tableRows;
  if (sample.ParCount() > 0 && sample.IsTablePar(0)) sample.GetTableRows(0, tableRows);
  if (!tableRows.empty() && tableRows.back()->CellCount > 0) {
    // The edges come from the laid-out row, so the bands lie where the table is really painted.
    table.Left = kSampleMargin + metrics.TwipsToDev(tableRows.front()->LeftEdge);
    table.Right = kSampleMargin + metrics.TwipsToDev(tableRows.front()->Cells[tableRows.front()->CellCount - 1].RightBoundary);
  }
  if (TPage* page = sample.PageAt(0)) {
    // The cells' edges show where a border would go.
    TScopedFlag gridlines(sample, dfTableGridlines);
    QPainter painter(&image);
    TQtCanvas canvas(painter, true);
    PaintPageOnPaper(sample, *page, canvas, metrics);
  }
  // Computed anew with each drawing; MouseMoved tests later positions against these rectangles.
  FHotRects = TTableBordersModel::HotRects(table, rows, FBorders.SampleColumns());

  // The band under the mouse, tinted with the highlight colour.
  if (FHot != kNoHotBorder && !FHotRects[static_cast<size_t>(FHot)].Empty()) {
    const TSampleRect& band = FHotRects[static_cast<size_t>(FHot)];
    const QColor light = palette().color(QPalette::Highlight);
    const int hl[3] = {light.red(), light.green(), light.blue()};
    // Limited to the image, since a band may reach past its edge and pixels outside must not be
    // read or set.
    for (int y = std::max(0, band.Top); y < std::min(size.height(), band.Bottom); ++y)
      for (int x = std::max(0, band.Left); x < std::min(size.width(), band.Right); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int channel[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
        int out[3];
        // White takes the full highlight colour and darker pixels stay darker, so borders show
        // through the tint. For a highlight channel of 200, white gives 200, 128 gives 200 - 84 =
        // 116 and black 200 - 170 = 30.
        for (int k = 0; k < 3; ++k) out[k] = std::max(0, hl[k] - (255 - channel[k]) * 2 / 3);
        image.setPixel(x, y, qRgb(out[0], out[1], out[2]));
      }
  }
  QPainter frame(&image);
  frame.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  frame.drawRect(0, 0, size.width() - 1, size.height() - 1);
  // The painter has to finish before the image is handed to the box.
  frame.end();
  BorderPaintBox->Image = image;
  BorderPaintBox->update();
}

void TTablePropsForm::MouseMoved(int x, int y) {
  const int32_t hot = TTableBordersModel::HotBorderAt(FHotRects, FHot, x, y);
  // Most moves stay within one band; leaving here spares a new layout of the sample for each of
  // them.
  if (hot == FHot) return;
  FHot = hot;
  // Only the sample follows the mouse: the edits keep what is being typed into them.
  DrawBorderSample();
}

// ---- changes ----------------------------------------------------------------------------------

void TTablePropsForm::ControlChange(QObject* sender) {
  // The text was written by a reload, so the edit no longer counts as changed by a person and OK
  // will not check it.
  if (!FLoaded) {
    FChanged.erase(sender);
    return;
  }
  auto* edit = qobject_cast<TValidationEdit*>(sender);
  const TWidthEdit width = sender == TableWidthEdt ? TWidthEdit::Table
                           : sender == ColWidthEdt ? TWidthEdit::Column
                           : sender == CellWidthEdt ? TWidthEdit::Cell
                                                    : TWidthEdit::None;
  FChanged.insert(sender);
  if (width != TWidthEdit::None) {
    // Applied when another control changes or at OK.
    FModel.EditWidth(width, edit->IsValid() ? std::optional<int32_t>(edit->Value()) : std::nullopt);
    return;
  }
  // The waiting width has to go in first: the new change may step to another row or column or
  // switch the unit, and the width was meant for the cells shown until now.
  FModel.ApplyPendingWidth();
  Apply(sender);
  LoadFromSelection(sender);
}

// Finds the control by its address and passes its value to the matching setter. Text that is not
// valid is not applied; it stays in the edit for the check at OK.
void TTablePropsForm::Apply(QObject* sender) {
  auto* edit = qobject_cast<TValidationEdit*>(sender);
  const bool valid = edit && edit->IsValid();
  if (sender == TableWidthCmbBx) {
    FModel.SetTableWidthPercent(TableWidthCmbBx->currentIndex() == 0);
  } else if (sender == TableLAlignRadBtn || sender == TableCAlignRadBtn || sender == TableRAlignRadBtn) {
    // The numbers follow the order of the buttons given to SelectRadio: left 0, center 1, right 2.
    FModel.SetAlignment(sender == TableLAlignRadBtn ? 0 : sender == TableCAlignRadBtn ? 1 : 2);
  } else if (sender == LeftIndentEdt) {
    if (valid) FModel.SetLeftIndent(edit->Value());
  } else if (sender == DefLMarginEdt || sender == DefTMarginEdt || sender == DefRMarginEdt || sender == DefBMarginEdt) {
    // Sides run left, top, right, bottom, as in the arrays that load the margins.
    const int32_t side = sender == DefLMarginEdt ? 0 : sender == DefTMarginEdt ? 1 : sender == DefRMarginEdt ? 2 : 3;
    if (valid) FModel.SetDefaultMargin(side, edit->Value());
  } else if (sender == PrevRowBtn || sender == NextRowBtn) {
    FModel.StepRow(sender == NextRowBtn);
  } else if (sender == RowHeightChkBx) {
    FModel.SetRowHeightState(FromQt(RowHeightChkBx->checkState()));
  } else if (sender == RowHeightCmbBx) {
    FModel.SetRowHeightExactly(RowHeightCmbBx->currentIndex() == 1);
  } else if (sender == RowHeightEdt) {
    if (valid) FModel.SetRowHeight(edit->Value(), RowHeightCmbBx->currentIndex() == 1);
  } else if (sender == CantSplitChkBx) {
    FModel.SetCantSplit(FromQt(CantSplitChkBx->checkState()));
  } else if (sender == HeaderRowChkBx) {
    FModel.SetHeaderRow(FromQt(HeaderRowChkBx->checkState()));
  } else if (sender == PrevColBtn || sender == NextColBtn) {
    FModel.StepColumn(sender == NextColBtn);
  } else if (sender == ColWidthCmbBx || sender == CellWidthCmbBx) {
    auto* box = static_cast<QComboBox*>(sender);
    // Index -1 is the blank choice of mixed kinds and sets nothing.
    if (box->currentIndex() >= 0) FModel.SetCellsWidthPercent(sender == ColWidthCmbBx, box->currentIndex() == 0);
  } else if (sender == CellTAlignRadBtn || sender == CellCAlignRadBtn || sender == CellBAlignRadBtn) {
    FModel.SetVerticalAlignment(sender == CellTAlignRadBtn ? 0 : sender == CellCAlignRadBtn ? 1 : 2);
  } else if (sender == SameAsTableChkBx) {
    // A grey box clicked on becomes checked.
    if (SameAsTableChkBx->checkState() == Qt::PartiallyChecked) SameAsTableChkBx->setCheckState(Qt::Checked);
    // From now on a click switches between checked and unchecked and cannot bring grey back.
    SameAsTableChkBx->setTristate(false);
    FModel.SetSameAsTable(SameAsTableChkBx->isChecked());
  } else if (sender == CellLMarginEdt || sender == CellTMarginEdt || sender == CellRMarginEdt ||
             sender == CellBMarginEdt) {
    const int32_t side = sender == CellLMarginEdt ? 0 : sender == CellTMarginEdt ? 1 : sender == CellRMarginEdt ? 2 : 3;
    if (valid) FModel.SetCellMargin(side, edit->Value());
  } else if (sender == BorderCmbBx) {
    // Changing a scope alters no border; the reload that follows shows the new scope's state.
    FBorders.BorderScope = BorderCmbBx->currentData().toInt();
  } else if (sender == ShadingCmbBx) {
    FBorders.ShadingScope = ShadingCmbBx->currentData().toInt();
  } else if (sender == BorderPaintBox) {
    // FHot is a real band here, because OnClick tests it before calling ControlChange.
    FBorders.ClickBand(FHot);
  } else if (sender == ColorPal) {
    FBorders.Shade(static_cast<int32_t>(FChosenColour));
  } else {
    // What is left are the preset buttons; a sender that matches none of them has no effect.
    for (size_t i = 0; i < PresetBtns.size(); ++i)
      if (sender == PresetBtns[i]) FBorders.ApplyPreset(static_cast<int32_t>(i));
  }
}

void TTablePropsForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Buttons other than OK skip the checks. A call without a button goes through them as OK does.
  if (button && button->Kind() != dbkOK) return;
  // A width typed last has had no later change to apply it, so it is done here.
  FModel.ApplyPendingWidth();
  const bool leftAligned = TableLAlignRadBtn->isChecked();
  for (TUpDownEdit* edit : {TableWidthEdt, LeftIndentEdt, DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt,
                            RowHeightEdt, ColWidthEdt, CellWidthEdt, CellLMarginEdt, CellTMarginEdt, CellRMarginEdt,
                            CellBMarginEdt}) {
    // The indent counts for left alignment alone, so a bad entry does not hold up a centred or
    // right-aligned table.
    if (edit == LeftIndentEdt && !leftAligned) continue;
    // Complaints are limited to enabled edits a person changed and left with text that is not
    // valid. Blank ones pass, since blank is also how mixed values are shown.
    if (!FChanged.count(edit) || !edit->isEnabled() || edit->text().isEmpty() || edit->IsValid()) continue;
    edit->ReportInvalid();
    SetModalResult(mrNone);
    return;
  }
  // LastPage gives a reference that outlives the form, so the next dialog can open on the same
  // page. This is reached at OK, after the checks, and not on cancel.
  TTablePropsModel::LastPage() = PageControl->currentIndex();
  FBorders.Remember();
  if (!button) TStdDlgForm::DlgButtonsClick(sender);
}

// True after OK. Changes reach the model while the dialog is open and not just when it closes.
bool EditTableProperties(TTablePropsModel& model, IShadingPalette& palette) {
  TTablePropsForm form(MainFormWidget(), model, palette);
  return form.ShowModal() == mrOk;
}
