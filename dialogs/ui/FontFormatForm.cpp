/*
 * Builds the font format dialog and keeps its two pages, the preview and the button row in step
 * with a TFontFormatModel. A user's change goes through Changed to the dialog manager, whose two
 * callbacks read the sending control into the model and write the model back to the controls. The
 * manager's Reacting flag is down while controls are written, and its record of changed and
 * accepted edits decides which number edits may be overwritten. EditFontFormat runs the dialog
 * modally and hands the format back only after OK.
 */
#include "dialogs/ui/FontFormatForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FontManager.h"
#include "core/NumberEditText.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/StringList.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/DlgFormManager.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "document/FormatDefaults.h"
#include "document/paint/SampleLine.h"
#include "platform/Geometry.h"
#include "platform/ui/QtCanvas.h"

namespace {

// The automatic colour as a signed number, the type in which the boxes' item data and the format's
// slots are compared.
constexpr int32_t kAuto = static_cast<int32_t>(kAutoColor);

// The colours the colour boxes offer after their special entries (RGB as stored, 0x00BBGGRR).
constexpr int32_t kBoxColors[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                  0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Red sits in the lowest byte, so the stored 0x000080 becomes QColor(128, 0, 0), a dark red, and
// 0x800000 a dark blue.
QColor ColorOf(int32_t stored) { return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF); }

// The grey frame keeps a white swatch visible on a white list. With a one-pixel pen, drawRect(0,
// 0, 23, 11) covers columns 0 to 23 and rows 0 to 11, the very edge of the 24 by 12 pixmap.
QIcon Swatch(const QColor& color) {
  QPixmap pixmap(24, 12);
  pixmap.fill(color);
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 23, 11);
  return QIcon(pixmap);
}

QString UnderlineName(int32_t style) {
  switch (style) {
    case usNone: return QStringLiteral("(None)");
    case usSingle: return QStringLiteral("Single");
    case usWords: return QStringLiteral("Words only");
    case usDouble: return QStringLiteral("Double");
    case usDotted: return QStringLiteral("Dotted");
    case usThick: return QStringLiteral("Thick");
    case usDash: return QStringLiteral("Dash");
    case usDotDash: return QStringLiteral("Dot dash");
    case usDotDotDash: return QStringLiteral("Dot dot dash");
    case usWave: return QStringLiteral("Wave");
    case usThickDotted: return QStringLiteral("Thick dotted");
    case usThickDash: return QStringLiteral("Thick dash");
    case usThickDotDash: return QStringLiteral("Thick dot dash");
    case usThickDotDotDash: return QStringLiteral("Thick dot dot dash");
    case usHeavyWave: return QStringLiteral("Heavy wave");
    case usLongDash: return QStringLiteral("Long dash");
    case usDoubleWave: return QStringLiteral("Double wave");
    case usThickLongDash: return QStringLiteral("Thick long dash");
    // A style without a caption shows its number, so its item is not blank.
    default: return QString::number(style);
  }
}

// A colour box: its special entries, then the colours; each item's data is the stored value.
void FillColorBox(QComboBox& box, const std::vector<std::pair<QString, int32_t>>& specials) {
  // The special entries go first, so their indexes do not depend on the colour table. Selection
  // goes by item data, because the colour items have no caption.
  for (const auto& [caption, value] : specials) box.addItem(caption, value);
  for (int32_t color : kBoxColors) box.addItem(Swatch(ColorOf(color)), QString(), color);
}

// Selects the item holding value (a colour not listed is added); none for undefined.
void SelectValue(QComboBox& box, int32_t value) {
  if (value == kUndefined) {
    box.setCurrentIndex(-1);
    return;
  }
  // The lookup takes the first item with this data. In a box with one special entry and the 16
  // colours, an unlisted colour is appended at index 17; it stays there, so the next lookup finds
  // it instead of adding a second one.
  int index = box.findData(value);
  if (index < 0) {
    box.addItem(Swatch(ColorOf(value)), QString(), value);
    index = box.count() - 1;
  }
  box.setCurrentIndex(index);
}

// The reverse of SelectValue: a box without a current item gives no value, which the model
// receives as an undefined property.
std::optional<int32_t> SelectedValue(const QComboBox& box) {
  if (box.currentIndex() < 0) return std::nullopt;
  return box.currentData().toInt();
}

// Grayed stands for an undefined property and maps to Qt's partially checked state; FromQt is the
// exact inverse.
Qt::CheckState ToQt(TCheckState state) {
  return state == TCheckState::Checked ? Qt::Checked : state == TCheckState::Grayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

TCheckState FromQt(Qt::CheckState state) {
  return state == Qt::Checked ? TCheckState::Checked
         : state == Qt::PartiallyChecked ? TCheckState::Grayed
                                         : TCheckState::Unchecked;
}

// The limits count units of the last shown digit: with digits 2, a max of 100000 means 1000.00.
// The tail is widened char by char, so it must be plain ASCII; nullptr leaves the edit without
// one.
TUpDownEdit* NumberEdit(QWidget* parent, int32_t min, int32_t max, int digits, const char* tail) {
  auto* edit = new TUpDownEdit(parent);
  edit->Min = min;
  edit->Max = max;
  edit->SetNrOfDigitsAfterSeparator(digits);
  if (tail) edit->SetTailString(WideString(tail, tail + std::char_traits<char>::length(tail)));
  return edit;
}

}  // namespace

// The order matters: the pages are built first because the callbacks and SetDataToControls use
// their controls, and reacting starts only after the first fill.
TFontFormatForm::TFontFormatForm(QWidget* parent, const TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied)
    : TStdDlgForm(parent, 436, 444),
      FModel(std::make_unique<TFontFormatModel>(format, flags, copied)),
      FManager(new TDlgFormManager(this)) {
  setWindowTitle(QStringLiteral("Font Format"));
  Position = TFormPosition::poScreenCenter;
  Pages = new QTabWidget(this);
  // The tabs end at 308, the preview runs from 312 to 398 and the buttons from 408 to 434, which
  // fits the form's height of 444. A change to one height moves the rest.
  Pages->setGeometry(8, 8, 420, 300);
  // The pages are made without a parent; addTab gives them to the tab widget, which then deletes
  // them.
  auto* fontPage = new QWidget;
  auto* spacingPage = new QWidget;
  Pages->addTab(fontPage, QStringLiteral("Font"));
  Pages->addTab(spacingPage, QStringLiteral("Spacing"));
  BuildFontPage(fontPage);
  BuildSpacingPage(spacingPage);

  auto* previewPanel = new QGroupBox(QStringLiteral("Preview"), this);
  previewPanel->setGeometry(8, 312, 420, 86);
  PreviewImg = new QLabel(previewPanel);
  PreviewImg->setGeometry(20, 16, 380, 66);
  PreviewImg->setObjectName(QStringLiteral("PreviewImg"));

  DefBtn = new QPushButton(QStringLiteral("&Default..."), this);
  DefBtn->setGeometry(8, 408, 80, 26);
  CopyFrmtBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyFrmtBtn->setGeometry(94, 408, 60, 26);
  PasteFrmtBtn = new QPushButton(QStringLiteral("Paste"), this);
  PasteFrmtBtn->setGeometry(160, 408, 60, 26);
  // Nothing is handed over while an entry is invalid. The controls are rewritten from the model
  // first, so they show what the handler gets.
  connect(DefBtn, &QPushButton::clicked, this, [this] {
    if (!Validate()) return;
    SetDataToControls();
    if (OnDefault) OnDefault(FModel->Result());
  });
  // Copy also needs valid entries. The rewrite after it refreshes the Paste button, whose enabled
  // state comes from CanPaste.
  connect(CopyFrmtBtn, &QPushButton::clicked, this, [this] {
    if (!Validate()) return;
    FModel->Copy();
    SetDataToControls();
    if (OnCopiedFormatChanged) OnCopiedFormatChanged();
  });
  // Paste skips validation, since the text in the edits is about to be replaced by the pasted
  // format.
  connect(PasteFrmtBtn, &QPushButton::clicked, this, [this] {
    FModel->Paste();
    FManager->KeepNothing = true;  // every edit is written again, the typed one too
    FManager->CollectInvalidEdits();
    // This must run while KeepNothing is set: writeEdit otherwise passes over the edit being
    // changed and those not accepted, and they would keep their old text beside the pasted values.
    SetDataToControls();
    FManager->KeepNothing = false;
  });

  // The sender is ignored here because one change can affect other controls, so each refresh
  // covers the whole form.
  FManager->OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
  FManager->OnGetDataFromControls = [this](QObject* sender) { GetDataFromControl(sender); };
  // The kerning edit starts at the size (10 points when the size is undefined).
  KerningUpDnEdt->SetValue(FModel->SizeTenths().value_or(100));
  SetDataToControls();
  // Raised last, so that signals from filling the lists above are not taken for the user's
  // changes.
  FManager->Reacting = true;
  FontNameEdt->setFocus();
}

TFontFormatForm::~TFontFormatForm() = default;

void TFontFormatForm::BuildFontPage(QWidget* page) {
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), page);
  nameLabel->setGeometry(8, 6, 180, 18);
  FontNameEdt = new QLineEdit(page);
  FontNameEdt->setGeometry(8, 24, 180, 22);
  nameLabel->setBuddy(FontNameEdt);
  FontNameLstBx = new QListWidget(page);
  FontNameLstBx->setGeometry(8, 48, 180, 110);
  // Without a font manager the list stays empty, and a name can still be typed.
  if (FontManager) {
    TStringList names;
    FontManager->GetFontNames(names);
    for (int i = 0; i < names.Count(); ++i) FontNameLstBx->addItem(QString::fromStdString(names[i]));
  }
  auto* sizeLabel = new QLabel(QStringLiteral("Si&ze:"), page);
  sizeLabel->setGeometry(196, 6, 70, 18);
  FontSizeEdt = new TValidationEdit(page);
  // The limits are in tenths of a point: 10 is 1.0 and 10000 is 1000.0, the unit SizeTenths and
  // TypeSize use.
  FontSizeEdt->Min = 10;
  FontSizeEdt->Max = 10000;
  FontSizeEdt->SetNrOfDigitsAfterSeparator(1);
  FontSizeEdt->setGeometry(196, 24, 70, 22);
  sizeLabel->setBuddy(FontSizeEdt);
  FManager->AddEdit(FontSizeEdt);
  FontSizeLstBx = new QListWidget(page);
  FontSizeLstBx->setGeometry(196, 48, 70, 110);
  // The sizes are stored in half points: 21 shows as 10.5 and keeps 21 as its data.
  // SetDataToControls compares that data with the csSize slot, so both must stay in half points.
  for (int32_t halfPoints : Options().General.FontSizes) {
    auto* item = new QListWidgetItem(QString::number(halfPoints / 2.0), FontSizeLstBx);
    item->setData(Qt::UserRole, halfPoints);
  }

  // Puts an 18-pixel caption directly above a 22-pixel box. The four boxes start 44 pixels apart,
  // which leaves 4 between them, and the last ends at 138 + 18 + 22 = 178, above the check boxes
  // at 186. The buddy link lets the caption's shortcut focus the box.
  auto boxLabel = [page](const char* caption, QWidget* box, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), page);
    label->setGeometry(left, top, 140, 18);
    label->setBuddy(box);
    box->setGeometry(left, top + 18, 140, 22);
  };
  ColorCmbBx = new QComboBox(page);
  FillColorBox(*ColorCmbBx, {{QStringLiteral("Auto"), kAuto}});
  boxLabel("&Font color:", ColorCmbBx, 274, 6);
  HiliteCmbBx = new QComboBox(page);
  std::vector<std::pair<QString, int32_t>> highlights = {{QStringLiteral("(None)"), kAuto}};
  // The "(Any)" entry exists only when the caller's flags ask for it; "(None)" is stored as the
  // automatic colour.
  if (FModel->Flags() & ffAnyHighlight) highlights.push_back({QStringLiteral("(Any)"), kAnyHighlight});
  FillColorBox(*HiliteCmbBx, highlights);
  // The box is filled even when highlighting is switched off, so it can still show the format's
  // value.
  HiliteCmbBx->setEnabled(!(FModel->Flags() & ffNoHighlight));
  boxLabel("&Highlight:", HiliteCmbBx, 274, 50);
  UStyleCmbBx = new QComboBox(page);
  // Each item carries its style number, so the order of kUnderlineStyles sets only the order in
  // the list.
  for (int32_t style : TFontFormatModel::kUnderlineStyles) UStyleCmbBx->addItem(UnderlineName(style), style);
  boxLabel("&Underline style:", UStyleCmbBx, 274, 94);
  UColorCmbBx = new QComboBox(page);
  FillColorBox(*UColorCmbBx, {{QStringLiteral("Auto"), kAuto}});
  boxLabel("Underline &color:", UColorCmbBx, 274, 138);

  // The third state can be clicked only when the dialog edits patterns. The clicked signal comes
  // from the user alone, so setCheckState during a refresh does not call Changed.
  auto check = [this, page](const char* caption, int left, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), page);
    box->setGeometry(left, top, 130, 20);
    box->setTristate(FModel->Patterns());
    connect(box, &QCheckBox::clicked, this, [this, box] { Changed(box); });
    return box;
  };
  BoldChkBx = check("&Bold", 8, 168);
  ItalicChkBx = check("&Italic", 8, 190);
  StrikeChkBx = check("St&rikeout", 8, 212);
  DblStrikeChkBx = check("Db&l. strikeout", 8, 234);
  SupChkBx = check("Su&perscript", 142, 168);
  SubChkBx = check("Subscrip&t", 142, 190);
  SmallCapsChkBx = check("&Small caps", 142, 212);
  AllCapsChkBx = check("&All caps", 142, 234);
  // The third column starts a little higher so that its fourth box ends inside the page.
  ShadChkBx = check("Shado&w", 274, 186);
  OutlChkBx = check("&Outline", 274, 208);
  EmbossChkBx = check("&Emboss", 274, 230);
  EngraveChkBx = check("En&grave", 274, 252);

  // The textEdited signal is not sent by setText, so refreshing the edit does not come back as
  // typing. The same holds for the size edit.
  connect(FontNameEdt, &QLineEdit::textEdited, this, [this] { Changed(FontNameEdt); });
  connect(FontNameLstBx, &QListWidget::itemClicked, this, [this] { Changed(FontNameLstBx); });
  // Both list signals are needed: moving by keyboard sends only currentRowChanged, and clicking
  // the row that is already current sends only itemClicked. A click on another row sends both and
  // chooses the same name twice. currentRowChanged also fires when code moves the row, which is
  // why refreshes lower Reacting.
  connect(FontNameLstBx, &QListWidget::currentRowChanged, this, [this] { Changed(FontNameLstBx); });
  // A double click presses the OK button, so the choice goes through the same validation as OK.
  connect(FontNameLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  connect(FontSizeEdt, &QLineEdit::textEdited, this, [this] { Changed(FontSizeEdt); });
  connect(FontSizeLstBx, &QListWidget::itemClicked, this, [this] { Changed(FontSizeLstBx); });
  connect(FontSizeLstBx, &QListWidget::currentRowChanged, this, [this] { Changed(FontSizeLstBx); });
  connect(FontSizeLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  // The activated signal is sent when the user picks an item, the current one included, but not by
  // setCurrentIndex.
  for (QComboBox* box : {ColorCmbBx, HiliteCmbBx, UStyleCmbBx, UColorCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { Changed(box); });
  // Each menu is tied to the format slot it makes undefined, so the slot must match the control
  // beside it.
  AddUndefinedMenu(FontNameEdt, csFont);
  AddUndefinedMenu(FontSizeEdt, csSize);
  AddUndefinedMenu(ColorCmbBx, csColor);
  AddUndefinedMenu(HiliteCmbBx, csHighlight);
  AddUndefinedMenu(UStyleCmbBx, csUnderline);
  AddUndefinedMenu(UColorCmbBx, csUnderlineColor);
}

void TFontFormatForm::BuildSpacingPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setHorizontalSpacing(28);  // room for the spin arrows beside the edits
  CharScaleUpDnEdt = NumberEdit(page, 1, 600, 0, "%");
  CharScaleUpDnEdt->Increment = 1;
  grid->addWidget(BuddyLabel("S&cale:", CharScaleUpDnEdt), 0, 0);
  grid->addWidget(CharScaleUpDnEdt, 0, 1);
  IntervalTypeCmbBx = new QComboBox(page);
  // The index is the value given to ChooseSpacing: 0 normal, 1 expanded, 2 compressed. Reordering
  // the items would change what a choice means; the same goes for the location box.
  IntervalTypeCmbBx->addItems({QStringLiteral("Normal"), QStringLiteral("Expanded"), QStringLiteral("Compressed")});
  // Hundredths of a point, so the range is -1000.00 to 1000.00 pt, while the location edit below
  // counts whole points.
  IntervalValUpDnEdt = NumberEdit(page, -100000, 100000, 2, " pt");
  grid->addWidget(BuddyLabel("&Spacing:", IntervalTypeCmbBx), 1, 0);
  grid->addWidget(IntervalTypeCmbBx, 1, 1);
  grid->addWidget(BuddyLabel("&by", IntervalValUpDnEdt), 1, 2);
  grid->addWidget(IntervalValUpDnEdt, 1, 3);
  LocatTypeCmbBx = new QComboBox(page);
  LocatTypeCmbBx->addItems({QStringLiteral("Normal"), QStringLiteral("Upper"), QStringLiteral("Lower")});
  LocatValUpDnEdt = NumberEdit(page, -1000, 1000, 0, " pt");
  LocatValUpDnEdt->Increment = 1;
  grid->addWidget(BuddyLabel("&Location:", LocatTypeCmbBx), 2, 0);
  grid->addWidget(LocatTypeCmbBx, 2, 1);
  grid->addWidget(BuddyLabel("b&y", LocatValUpDnEdt), 2, 2);
  grid->addWidget(LocatValUpDnEdt, 2, 3);
  KerningChkBx = new QCheckBox(QStringLiteral("&Kerning:"), page);
  KerningChkBx->setTristate(FModel->Patterns());
  KerningUpDnEdt = NumberEdit(page, 10, 10000, 1, nullptr);
  grid->addWidget(KerningChkBx, 3, 0);
  grid->addWidget(KerningUpDnEdt, 3, 1);
  grid->addWidget(BuddyLabel("&points and greater", KerningUpDnEdt), 3, 2, 1, 2);
  // The empty fifth row takes the spare height and keeps the four rows together at the top.
  grid->setRowStretch(4, 1);
  for (TValidationEdit* edit : {static_cast<TValidationEdit*>(CharScaleUpDnEdt), static_cast<TValidationEdit*>(IntervalValUpDnEdt),
                                static_cast<TValidationEdit*>(KerningUpDnEdt), static_cast<TValidationEdit*>(LocatValUpDnEdt)}) {
    FManager->AddEdit(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Changed(edit); });
  }
  // The spin arrows report through OnSpin, because text set by code does not send textEdited.
  for (TUpDownEdit* edit : {CharScaleUpDnEdt, IntervalValUpDnEdt, KerningUpDnEdt, LocatValUpDnEdt})
    edit->OnSpin = [this](TUpDownEdit* sender) { Changed(sender); };
  for (QComboBox* box : {IntervalTypeCmbBx, LocatTypeCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { Changed(box); });
  connect(KerningChkBx, &QCheckBox::clicked, this, [this] { Changed(KerningChkBx); });
  AddUndefinedMenu(CharScaleUpDnEdt, csScale);
  AddUndefinedMenu(IntervalTypeCmbBx, csSpacing);
  AddUndefinedMenu(LocatTypeCmbBx, csRaise);
}

void TFontFormatForm::AddUndefinedMenu(QWidget* control, int slot) {
  // The menu's action changes the model directly and then refreshes the form; no control holds a
  // new value to read, so it does not go through Changed.
  AddUndefinedStateMenu(*control, slot, FModel->Patterns(), [this, slot] {
    FModel->SetUndefined(slot);
    SetDataToControls();
  });
}

// The loops in GetDataFromControl and SetDataToControls count from 0 to Engrave, so Engrave must
// stay the last value and each value needs its case here. One without a case would fall through to
// the Bold box.
QCheckBox* TFontFormatForm::CheckBoxOf(TFontCheck box) const {
  switch (box) {
    case TFontCheck::Bold: return BoldChkBx;
    case TFontCheck::Italic: return ItalicChkBx;
    case TFontCheck::Strike: return StrikeChkBx;
    case TFontCheck::DoubleStrike: return DblStrikeChkBx;
    case TFontCheck::Superscript: return SupChkBx;
    case TFontCheck::Subscript: return SubChkBx;
    case TFontCheck::SmallCaps: return SmallCapsChkBx;
    case TFontCheck::AllCaps: return AllCapsChkBx;
    case TFontCheck::Shadow: return ShadChkBx;
    case TFontCheck::Outline: return OutlChkBx;
    case TFontCheck::Emboss: return EmbossChkBx;
    case TFontCheck::Engrave: return EngraveChkBx;
  }
  return BoldChkBx;
}

void TFontFormatForm::Changed(QObject* control) { FManager->ControlChanged(control); }

// Reads only the control that sent the change, leaving the other entries as the model has them. An
// edit whose text gives no input changes nothing in the model.
void TFontFormatForm::GetDataFromControl(QObject* sender) {
  TFontFormatModel& model = *FModel;
  if (sender == FontNameEdt) {
    model.TypeFontName(FontNameEdt->text().toStdString());
    // The list shows the first name that begins with the typed text, without selecting it.
    const QString typed = FontNameEdt->text();
    for (int row = 0; row < FontNameLstBx->count() && !typed.isEmpty(); ++row)
      if (FontNameLstBx->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
        FontNameLstBx->scrollToItem(FontNameLstBx->item(row), QAbstractItemView::PositionAtTop);
        break;
      }
    // While the name is being typed, SetDataToControls leaves the list's selection alone;
    // otherwise it would undo the scrolling done above.
    FTypingName = true;
  } else if (sender == FontNameLstBx) {
    // The current item can be null when the list has no selection, and then the model keeps its
    // name.
    if (QListWidgetItem* item = FontNameLstBx->currentItem()) model.ChooseFontName(item->text().toStdString());
    FTypingName = false;
  } else if (sender == FontSizeEdt) {
    if (const auto input = EditInput(*FontSizeEdt)) {
      model.TypeSize(*input);
      // Accepted only after the text could be read, so an unreadable size stays in the edit for
      // the user to correct.
      FManager->AcceptEdit(FontSizeEdt);
    }
  } else if (sender == FontSizeLstBx) {
    if (QListWidgetItem* item = FontSizeLstBx->currentItem()) model.ChooseSize(item->data(Qt::UserRole).toInt());
    // The chosen size replaces whatever was typed. Without accepting the edit, writeEdit would
    // skip it and a bad text would remain beside the new size.
    FManager->AcceptEdit(FontSizeEdt);
  } else if (sender == ColorCmbBx) {
    model.ChooseValue(csColor, SelectedValue(*ColorCmbBx));
  } else if (sender == HiliteCmbBx) {
    model.ChooseValue(csHighlight, SelectedValue(*HiliteCmbBx));
  } else if (sender == UStyleCmbBx) {
    model.ChooseValue(csUnderline, SelectedValue(*UStyleCmbBx));
  } else if (sender == UColorCmbBx) {
    model.ChooseValue(csUnderlineColor, SelectedValue(*UColorCmbBx));
  } else if (sender == CharScaleUpDnEdt) {
    if (const auto input = EditInput(*CharScaleUpDnEdt)) model.TypeScale(*input);
  } else if (sender == IntervalTypeCmbBx) {
    // An index of -1 becomes an empty choice, the undefined state. The paired value edit is then
    // accepted so that the refresh can write the amount that goes with the new choice.
    model.ChooseSpacing(IntervalTypeCmbBx->currentIndex() < 0 ? TSignChoice() : IntervalTypeCmbBx->currentIndex());
    FManager->AcceptEdit(IntervalValUpDnEdt);
  } else if (sender == IntervalValUpDnEdt) {
    if (const auto input = EditInput(*IntervalValUpDnEdt)) model.TypeSpacing(*input);
  } else if (sender == LocatTypeCmbBx) {
    model.ChooseLocation(LocatTypeCmbBx->currentIndex() < 0 ? TSignChoice() : LocatTypeCmbBx->currentIndex());
    FManager->AcceptEdit(LocatValUpDnEdt);
  } else if (sender == LocatValUpDnEdt) {
    if (const auto input = EditInput(*LocatValUpDnEdt)) model.TypeLocation(*input);
  } else if (sender == KerningChkBx) {
    model.SetKerningCheck(FromQt(KerningChkBx->checkState()));
    FManager->AcceptEdit(KerningUpDnEdt);
  } else if (sender == KerningUpDnEdt) {
    if (const auto input = EditInput(*KerningUpDnEdt)) model.TypeKerning(*input);
  } else {
    // Any other sender is looked up among the check boxes; one that matches none changes nothing.
    for (int box = 0; box <= static_cast<int>(TFontCheck::Engrave); ++box)
      if (sender == CheckBoxOf(static_cast<TFontCheck>(box)))
        model.SetCheck(static_cast<TFontCheck>(box), FromQt(CheckBoxOf(static_cast<TFontCheck>(box))->checkState()));
  }
}

void TFontFormatForm::SetDataToControls() {
  // The earlier state is restored at the end rather than set to true, so the constructor's first
  // fill does not switch reacting on.
  const bool reacting = FManager->Reacting;
  FManager->Reacting = false;
  const TFontFormatModel& model = *FModel;
  const TCharFormat& format = model.Format;
  const QString name = QString::fromStdString(model.FontName);
  // The name edit is skipped while it is the source of the change, because setText would move the
  // caret to the end during typing.
  if (FManager->ChangedControl != FontNameEdt) FontNameEdt->setText(name);
  if (!FTypingName) {
    // The list selects the item whose whole name matches, ignoring case; a font that is not listed
    // leaves no selection.
    QListWidgetItem* match = nullptr;
    for (int row = 0; row < FontNameLstBx->count() && !match; ++row)
      if (FontNameLstBx->item(row)->text().compare(name, Qt::CaseInsensitive) == 0) match = FontNameLstBx->item(row);
    FontNameLstBx->setCurrentItem(match);
    if (!match) FontNameLstBx->clearSelection();
  }
  auto writeEdit = [this](TValidationEdit* edit, std::optional<int32_t> value) {
    // An edit being typed in, or still holding a text that was not accepted, keeps that text; the
    // others show the model's value, or nothing when it is undefined.
    if (FManager->ChangedControl == edit || !FManager->IsEditAccepted(edit)) return;
    if (value) {
      edit->SetValue(*value);
      edit->ShowValue();
    } else {
      edit->SetEmpty(true);
    }
  };
  writeEdit(FontSizeEdt, model.SizeTenths());
  // Cleared first, so a size that is not in the list, or an undefined one, leaves no row selected.
  FontSizeLstBx->setCurrentRow(-1);
  for (int row = 0; row < FontSizeLstBx->count(); ++row)
    if (FontSizeLstBx->item(row)->data(Qt::UserRole).toInt() == format[csSize]) FontSizeLstBx->setCurrentRow(row);
  SelectValue(*ColorCmbBx, format[csColor]);
  SelectValue(*HiliteCmbBx, format[csHighlight]);
  // An undefined style, or one not in the list, leaves the box empty; unlike a colour, an unlisted
  // style is not added.
  UStyleCmbBx->setCurrentIndex(format[csUnderline] == kUndefined ? -1 : UStyleCmbBx->findData(format[csUnderline]));
  SelectValue(*UColorCmbBx, format[csUnderlineColor]);
  UColorCmbBx->setEnabled(model.UnderlineColorEnabled());
  for (int box = 0; box <= static_cast<int>(TFontCheck::Engrave); ++box)
    CheckBoxOf(static_cast<TFontCheck>(box))->setCheckState(ToQt(model.CheckOf(static_cast<TFontCheck>(box))));
  writeEdit(CharScaleUpDnEdt, format[csScale] == kUndefined ? std::nullopt : std::optional<int32_t>(format[csScale]));
  IntervalTypeCmbBx->setCurrentIndex(model.SpacingChoice().value_or(-1));
  writeEdit(IntervalValUpDnEdt, model.SpacingPt100());
  LocatTypeCmbBx->setCurrentIndex(model.LocationChoice().value_or(-1));
  writeEdit(LocatValUpDnEdt, model.LocationPoints());
  KerningChkBx->setCheckState(ToQt(model.KerningCheck()));
  if (FManager->ChangedControl != KerningUpDnEdt) {
    if (const auto kerning = model.KerningTenths()) {
      KerningUpDnEdt->SetValue(*kerning);
      KerningUpDnEdt->ShowValue();
    } else {
      KerningUpDnEdt->SetEmpty(true);
    }
  }
  PasteFrmtBtn->setEnabled(model.CanPaste());
  DrawPreview();
  FManager->Reacting = reacting;
}

// Takes the selection, then the font name, then a fixed word, whichever is first not blank. "
// Hello " becomes seven underscores, three spaces, Hello, three spaces and seven underscores, 25
// characters in all. All spaces, those inside the text too, become no-break spaces, so the sample
// offers no ordinary space to break at.
QString TFontFormatForm::SampleText(const QString& selection, const QString& fontName) {
  QString text = selection.trimmed();
  if (text.isEmpty()) text = fontName.trimmed();
  if (text.isEmpty()) text = QStringLiteral("Preview");
  text = QStringLiteral("_______   ") + text + QStringLiteral("   _______");
  text.replace(QLatin1Char(' '), QChar(0x00A0));
  return text;
}

QImage TFontFormatForm::PreviewImage(const TCharFormat& format, const QString& framed, const QSize& size) {
  // At least one pixel each way, since an empty size would give a null image that cannot be
  // painted on.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  const bool underlined = format[csUnderline] != kUndefined && format[csUnderline] != 0;
  // The line's text may not start at 0, so its left edge is subtracted when centring: with text
  // from 10 to 210 in a picture 380 wide, left is (380 - 200) / 2 - 10 = 80 and the text covers 90
  // to 290.
  TSampleLine line;
  line.Set(FontPreviewRuns(format, WideString(reinterpret_cast<const char16_t*>(framed.utf16()), framed.size())), 1);
  // Centred both ways; an underlined line taller than the picture keeps its underline in view.
  const int32_t left = (image.width() - (line.TextRight() - line.TextLeft())) / 2 - line.TextLeft();
  int32_t top = (image.height() - line.Height()) / 2;
  if (underlined && top + line.Height() > image.height()) top = image.height() - line.Height();
  TQtCanvas canvas(&image);
  line.Paint(canvas, left, top, TRect{0, 0, image.width(), image.height()});
  return image;
}

void TFontFormatForm::DrawPreview() {
  // A text set through FontPreviewText takes precedence over the form's own SelectionText; when
  // both are empty, SampleText falls back to the font name.
  const QString selection = !FontPreviewText().isEmpty() ? FontPreviewText() : SelectionText;
  const QString framed = SampleText(selection, QString::fromStdString(FModel->FontName));
  PreviewImg->setPixmap(QPixmap::fromImage(PreviewImage(FModel->Format, framed, PreviewImg->size())));
}

// One text for the whole program, returned by reference so callers can set it; it stays in force
// for later dialogs until it is changed.
QString& FontPreviewText() {
  static QString text;
  return text;
}

// The font name is checked apart from the number edits, which the manager validates. Its page is
// brought to the front first, since a field on a hidden page cannot take the focus.
bool TFontFormatForm::Validate() {
  if (!FModel->ValidateFontName()) {
    Pages->setCurrentIndex(0);
    FontNameEdt->setFocus();
    return false;
  }
  return FManager->ValidateEdits();
}

void TFontFormatForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Cancel leaves without checks, so a bad entry cannot hold the user in the dialog. Any other
  // sender is validated, and a failure resets the modal result to keep the dialog open.
  if (button && button->Kind() == dbkCancel) return;
  if (!Validate()) SetModalResult(mrNone);
}

bool EditFontFormat(TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied,
                    const std::function<void(TFontFormatForm&)>& prepare) {
  TFontFormatForm form(MainFormWidget(), format, flags, copied);
  form.SetHelpTopic(kFontFormatHelp);
  // Runs after the controls exist and before the dialog shows, the point at which a caller can set
  // its handlers and texts.
  if (prepare) prepare(form);
  // Any result but OK returns here, before the caller's format is touched.
  if (form.ShowModal() != mrOk) return false;
  format = form.Result();
  return true;
}
