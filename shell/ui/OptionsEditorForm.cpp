/*
 * Edits the program's options on a copy held by the model and lets the caller accept or cancel the
 * whole. Each page is built by its own method; then data runs in a circle: a changed control calls
 * ReadControls, which writes the controls to the copy and ends in ShowRecord, which shows the copy
 * again with everything that depends on it. FShowing breaks the circle while controls are being
 * filled. Colour schemes go round a smaller circle through ShowSchemes and ShowItemColor.
 * EditOptions owns the model, runs the form and settles the result after the form is gone.
 */
#include "shell/ui/OptionsEditorForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataLocations.h"
#include "core/FileDialogs.h"
#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/StringList.h"
#include "core/Vocabulary.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/StrEditForm.h"
#include "files/ui/BackupForms.h"
#include "language/SpellcheckEditModel.h"
#include "language/SpellcheckManager.h"
#include "language/StringListEditor.h"
#include "platform/SystemColors.h"
#include "shell/settings/BuiltinColorSchemes.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/FontSizesForm.h"
#include "shell/ui/OptionalMsgForm.h"

namespace {

constexpr int32_t kHelpOptions = 24000;
// The top byte is set, so this value differs from every plain 24-bit colour and can stand in the
// same field as one.
constexpr int32_t kAutoHyperlinkColor = static_cast<int32_t>(0xFF000000);
// Spellcheck bits of the boxes "Ignore &capitalized words" ... "Report &doubled words".
constexpr int32_t kSpellIgnoreBits[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x40};
constexpr int32_t kUnderlineBit = 0x100;

// Red sits in the lowest byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The top byte
// is dropped.
QColor ToQColor(int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// A square swatch with a black frame.
QIcon Swatch(int32_t color) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.fillRect(0, 0, 13, 13, ToQColor(color));
  painter.setPen(Qt::black);
  // drawRect with a one pixel pen reaches one pixel beyond the given size, so 13 covers the full
  // 14 pixels of the picture.
  painter.drawRect(0, 0, 13, 13);
  return QIcon(pixmap);
}

// The box has no parent yet. It gets one when its layout, or the layout that one is added to,
// belongs to a widget.
QCheckBox* Check(QLayout* layout, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption));
  layout->addWidget(box);
  return box;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The palette's colours with their names after a first entry of its own.
void FillColorBox(QComboBox& box, const QString& first, int32_t firstValue, int32_t firstSwatch) {
  // Each entry carries its colour value as item data, and that value, not the position, is what
  // gets stored and searched for. The first entry's swatch may differ from its value, since a
  // marker such as -1 has no colour of its own to show.
  box.clear();
  box.addItem(Swatch(firstSwatch), first, firstValue);
  for (size_t i = 0; i < PaletteColorValues.size(); ++i)
    box.addItem(Swatch(PaletteColorValues[i]), Text(std::string(ColorNames[i])), PaletteColorValues[i]);
}

void SelectColor(QComboBox& box, int32_t color) {
  int index = box.findData(color);
  // A colour outside the palette gets an entry of its own at the end, so a custom colour in the
  // settings shows as it is and is not replaced by a palette colour at the next read.
  if (index < 0) {
    box.addItem(Swatch(color), Text(TColorManager::GetColorName(static_cast<uint32_t>(color))), color);
    index = box.count() - 1;
  }
  box.setCurrentIndex(index);
}

}  // namespace

TOptionsEditorForm::TOptionsEditorForm(QWidget* parent, TOptionsEditorModel& model, int32_t page)
    : TStdDlgForm(parent, 560, 470), FModel(model) {
  setWindowTitle(QStringLiteral("Options"));
  SetHelpTopic(kHelpOptions);
  Position = TFormPosition::poScreenCenter;
  PageCtrl = new QTabWidget(this);
  PageCtrl->setGeometry(8, 8, 544, 412);
  PageCtrl->addTab(MakeGeneralPage(), QStringLiteral("General"));
  PageCtrl->addTab(MakeViewPage(), QStringLiteral("View"));
  PageCtrl->addTab(MakeEditPage(), QStringLiteral("Edit"));
  PageCtrl->addTab(MakeLoadSavePage(), QStringLiteral("Load / Save"));
  PageCtrl->addTab(MakeColorsPage(), QStringLiteral("Colors"));
  PageCtrl->addTab(MakeSpellcheckPage(), QStringLiteral("Spellcheck"));
  SaveToFileBtn = new QPushButton(QStringLiteral("Save to File..."), this);
  SaveToFileBtn->setGeometry(8, 432, 110, 26);
  LoadFromFileBtn = new QPushButton(QStringLiteral("Load from File..."), this);
  LoadFromFileBtn->setGeometry(124, 432, 110, 26);
  connect(SaveToFileBtn, &QPushButton::clicked, this, [this] { SaveToFile(); });
  connect(LoadFromFileBtn, &QPushButton::clicked, this, [this] { LoadFromFile(); });

  // Every change reads the controls into the copy and shows what depends on them. The boxes with
  // rules of their own ("&All", "&Safeguard every", "Spellcheck As-You-&Type") change the copy
  // through those rules alone: read as plain boxes first, the copy would show them unchanged
  // again before their rule ran.
  for (QCheckBox* box : findChildren<QCheckBox*>()) {
    if (box == AllSpecSymbChkBx || box == SafeguardChkBx || box == AsYouTypeChkBx) continue;
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!FShowing) ReadControls();
    });
  }
  for (QComboBox* box : {MeasureCmbBx, FldShadingCmbBx, HLinkColorCmbBx})
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (!FShowing) ReadControls();
    });
  for (TUpDownEdit* edit : {HistoryEdt, SafeguardEdt})
    edit->OnValueChanged = [this](TValidationEdit*) {
      if (!FShowing) ReadControls();
    };
  // textEdited comes from typing and not from setText, so filling the field in ShowRecord does not
  // come back here.
  connect(UserNameEdt, &QLineEdit::textEdited, this, [this] { ReadControls(); });
  // The sizes take effect on the sizes dialog's OK; Cancel of the options puts back the ones
  // kept at opening.
  OnFontSizes = [](TOptionsEditorForm&) {
    // This works on the live options and not on the model's copy.
    std::vector<int32_t> sizes = Options().General.FontSizes;
    if (EditFontSizes(sizes)) Options().General.FontSizes = std::move(sizes);
  };

  // Needs all pages to exist, since it fills controls on each of them.
  ShowRecord();
  // A page number outside the tabs falls back to General.
  const int32_t shown = page >= 0 && page < kOptionsPageCount ? page : opGeneral;
  PageCtrl->setCurrentIndex(shown);
  // The remembered item is clamped to the list, and selecting it fills the colour box through
  // currentRowChanged. ShowRecord could not do that earlier, as no item was current.
  ItemLstBx->setCurrentRow(std::clamp(OptionsEditorMemory().ColorItem, 0, kColorSchemeSlots - 1));
}

TOptionsEditorForm::~TOptionsEditorForm() = default;

QWidget* TOptionsEditorForm::MakeGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  NewDocChkBx = Check(layout, "Create a &new document at startup");
  ContNumChkBx = Check(layout, "&Continuous numeration");
  TemplWndChkBx = Check(layout, "Always show tem&plates window");
  FullPathsChkBx = Check(layout, "Show &full paths");
  UpdFldsChkBx = Check(layout, "&Update fields on print");
  FavFontsChkBx = Check(layout, "Use M&y Favorite Fonts only");
  auto* grid = new QGridLayout;
  auto* historyLabel = new QLabel(QStringLiteral("Number of items in the &histories:"));
  // The limits here are what EditsValid relies on when the user types a number; the field takes
  // whole numbers from 0 to 30.
  HistoryEdt = new TUpDownEdit;
  HistoryEdt->Min = 0;
  HistoryEdt->Max = 30;
  HistoryEdt->Increment = 1;
  HistoryEdt->SetNrOfDigitsAfterSeparator(0);
  HistoryEdt->setFixedWidth(60);
  historyLabel->setBuddy(HistoryEdt);
  auto* measureLabel = new QLabel(QStringLiteral("&Measurement system:"));
  MeasureCmbBx = new QComboBox;
  // The position in the box is the stored setting, so the order of the names must keep to the
  // setting's values.
  for (const char* name : kMeasurementNames) MeasureCmbBx->addItem(QString::fromUtf8(name));
  measureLabel->setBuddy(MeasureCmbBx);
  auto* userLabel = new QLabel(QStringLiteral("U&ser name:"));
  UserNameEdt = new QLineEdit;
  userLabel->setBuddy(UserNameEdt);
  grid->addWidget(historyLabel, 0, 0);
  grid->addWidget(HistoryEdt, 0, 1, Qt::AlignLeft);
  grid->addWidget(measureLabel, 1, 0);
  grid->addWidget(MeasureCmbBx, 1, 1);
  grid->addWidget(userLabel, 2, 0);
  grid->addWidget(UserNameEdt, 2, 1);
  layout->addLayout(grid);
  auto* buttons = new QGridLayout;
  FavFontsBtn = new QPushButton(QStringLiteral("My Fa&vorite Fonts..."));
  FontSizesBtn = new QPushButton(QStringLiteral("Font Si&zes..."));
  OptMsgsBtn = new QPushButton(QStringLiteral("Option&al Messages..."));
  FormatsBtn = new QPushButton(QStringLiteral("F&ormats && Templates..."));
  AddrBooksBtn = new QPushButton(QStringLiteral("Address &Books..."));
  buttons->addWidget(FavFontsBtn, 0, 0);
  buttons->addWidget(FontSizesBtn, 0, 1);
  buttons->addWidget(OptMsgsBtn, 0, 2);
  buttons->addWidget(FormatsBtn, 1, 0);
  buttons->addWidget(AddrBooksBtn, 1, 1);
  layout->addLayout(buttons);
  layout->addStretch();
  connect(FavFontsBtn, &QPushButton::clicked, this, [this] { EditFavoriteFonts(); });
  connect(FontSizesBtn, &QPushButton::clicked, this, [this] {
    // The handler may be replaced or emptied after construction, so it is looked up at the click
    // and not bound here.
    if (OnFontSizes) OnFontSizes(*this);
  });
  connect(FormatsBtn, &QPushButton::clicked, this, [this] {
    if (OnFormatsAndTemplates) OnFormatsAndTemplates(*this);
  });
  connect(AddrBooksBtn, &QPushButton::clicked, this, [this] {
    if (OnAddressBooks) OnAddressBooks(*this);
  });
  // The dialog edits the answers in place; Cancel of this dialog gives the ones before back.
  connect(OptMsgsBtn, &QPushButton::clicked, this, [this] { ShowOptionalMessages(FModel.OptionalMessageAnswers()); });
  return page;
}

QWidget* TOptionsEditorForm::MakeViewPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* symbols = new QGroupBox(QStringLiteral("Special symbols:"));
  auto* symbolsLayout = new QVBoxLayout(symbols);
  const char* symbolNames[6] = {"&Tab characters", "&Spaces", "&Paragraph end marks", "Optional h&yphens",
                                "Book&mark delimiters", "F&ootnote/endnote automatic marks"};
  // The position is the symbol's index in the model, for reading and writing alike. Reordering the
  // captions without the model would attach them to other symbols.
  for (size_t i = 0; i < 6; ++i) SpecSymbChkBx[i] = Check(symbolsLayout, symbolNames[i]);
  AllSpecSymbChkBx = Check(symbolsLayout, "&All");
  // clicked answers the user alone, while toggled would also answer the setChecked in ShowRecord.
  // The model sets the symbols, and ShowRecord then brings the six boxes into line.
  connect(AllSpecSymbChkBx, &QCheckBox::clicked, this, [this](bool checked) {
    FModel.SetAllSpecialSymbols(checked);
    ShowRecord();
  });
  auto* left = new QVBoxLayout;
  left->addWidget(symbols);
  auto* shadingLabel = new QLabel(QStringLiteral("&Field shading:"));
  FldShadingCmbBx = new QComboBox;
  // The entry's position, 0 to 2, is stored as the setting.
  for (const char* item : {"Never", "When the \"Special Symbols\" mode is on", "Always"}) FldShadingCmbBx->addItem(QString::fromUtf8(item));
  shadingLabel->setBuddy(FldShadingCmbBx);
  left->addWidget(shadingLabel);
  left->addWidget(FldShadingCmbBx);
  PicPlchldChkBx = Check(left, "Picture placehol&ders");
  left->addStretch();
  layout->addLayout(left);
  auto* screen = new QGroupBox(QStringLiteral("\"Full Screen\" mode hides:"));
  auto* screenLayout = new QVBoxLayout(screen);
  const char* elements[8] = {"Main m&enu", "Too&lbars", "&Rulers", "Scroll&bars", "&Diruvid Ozovi", "Docume&nt Bar",
                             "Stat&us bar", "&Windows Taskbar"};
  // As with the symbols, the position in this list is the index the model uses for the element.
  for (size_t i = 0; i < 8; ++i) FullScreenChkBx[i] = Check(screenLayout, elements[i]);
  screenLayout->addStretch();
  layout->addWidget(screen);
  return page;
}

QWidget* TOptionsEditorForm::MakeEditPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  SelWholeWordsChkBx = Check(left, "Select &whole words automatically");
  ScrollChkBx = Check(left, "A&nticipatory scrolling");
  FmtWithoutSelChkBx = Check(left, "F&ormat without selection");
  URLsAsWordsChkBx = Check(left, "&Treat Internet addresses as words");
  TabLstLvlChkBx = Check(left, "Tab and &Backspace change list levels");
  CtrlClickChkBx = Check(left, "Us&e Ctrl+Click to follow hyperlink");
  DragDropChkBx = Check(right, "&Drag && Drop");
  GroupUndoChkBx = Check(right, "&Group undo");
  UndoAfterSaveChkBx = Check(right, "Undo &after save");
  FindWordChkBx = Check(right, "&Find word at cursor");
  SmartCutChkBx = Check(right, "&Smart Cut && Paste");
  ClipHistoryChkBx = Check(right, "Clipboard &History");
  layout->addLayout(left, 0, 0);
  layout->addLayout(right, 0, 1);
  auto* links = new QGroupBox(QStringLiteral("Default formatting for hyperlinks"));
  auto* linksLayout = new QHBoxLayout(links);
  auto* colorLabel = new QLabel(QStringLiteral("Color:"));
  HLinkColorCmbBx = new QComboBox;
  // Filled before the constructor connects the box, so these first entries do not cause a read of
  // controls that do not exist yet.
  FillColorBox(*HLinkColorCmbBx, QStringLiteral("Auto"), kAutoHyperlinkColor, static_cast<int32_t>(GetSysColor(SysColor::WindowText)));
  linksLayout->addWidget(colorLabel);
  linksLayout->addWidget(HLinkColorCmbBx);
  HLinkULineChkBx = Check(linksLayout, "&Underline");
  layout->addWidget(links, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* TOptionsEditorForm::MakeLoadSavePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  SuperCmpctChkBx = Check(layout, "Save s&upercompact RTF documents");
  FileNameFromDocChkBx = Check(layout, "E&xtract file name from document");
  ReloadDocsChkBx = Check(layout, "Re&load open documents at startup");
  OfferPropsChkBx = Check(layout, "Offer document prop&erties on saving");
  SaveCaretChkBx = Check(layout, "Save cursor &position");
  auto* safeguard = new QHBoxLayout;
  SafeguardChkBx = Check(safeguard, "&Safeguard every");
  SafeguardEdt = new TUpDownEdit;
  SafeguardEdt->Min = 0;
  SafeguardEdt->Max = 120;
  SafeguardEdt->Increment = 1;
  SafeguardEdt->SetNrOfDigitsAfterSeparator(0);
  SafeguardEdt->setFixedWidth(60);
  safeguard->addWidget(SafeguardEdt);
  safeguard->addSpacing(20);
  safeguard->addWidget(new QLabel(QStringLiteral("minutes (against system failure && crashes)")));
  safeguard->addStretch();
  layout->addLayout(safeguard);
  // The model decides what interval goes with the new state; ShowRecord then shows that interval
  // and enables or disables its field.
  connect(SafeguardChkBx, &QCheckBox::clicked, this, [this](bool checked) {
    FModel.SetSafeguard(checked);
    ShowRecord();
  });
  UseDocFolderChkBx = Check(layout, "Suggest saving &documents to:");
  auto* folder = new QHBoxLayout;
  DocFolderEdt = new QLineEdit;
  // The folder changes through the Browse button alone, which is why ReadControls leaves DocFolder
  // out.
  DocFolderEdt->setReadOnly(true);
  BrowseBtn = new QPushButton(QStringLiteral("B&rowse..."));
  folder->addWidget(DocFolderEdt);
  folder->addWidget(BrowseBtn);
  layout->addLayout(folder);
  connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseDocFolder(); });
  OpenHLinksChkBx = Check(layout, "Open &hyperlinks to supported documents in Quillora");
  DownloadImgsChkBx = Check(layout, "Download images from the &Web");
  BackupBtn = new QPushButton(QStringLiteral("&Backup Files..."));
  layout->addWidget(BackupBtn, 0, Qt::AlignLeft);
  connect(BackupBtn, &QPushButton::clicked, this, [this] {
    // The backup dialog gets the load and save part of the copy, so the controls are read into it
    // first.
    ReadControls();
    EditBackupOptions(FModel.Copy.LoadSave, ProgramBackupFormHost());
  });
  layout->addStretch();
  return page;
}

QWidget* TOptionsEditorForm::MakeColorsPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  auto* schemeLabel = new QLabel(QStringLiteral("Color &Scheme:"));
  SchemeCmbBx = new QComboBox;
  schemeLabel->setBuddy(SchemeCmbBx);
  SaveSchemeBtn = new QPushButton(QStringLiteral("Sa&ve As..."));
  DeleteSchemeBtn = new QPushButton(QStringLiteral("&Delete"));
  layout->addWidget(schemeLabel, 0, 0, 1, 2);
  layout->addWidget(SchemeCmbBx, 1, 0);
  auto* schemeButtons = new QHBoxLayout;
  schemeButtons->addWidget(SaveSchemeBtn);
  schemeButtons->addWidget(DeleteSchemeBtn);
  layout->addLayout(schemeButtons, 1, 1);
  auto* itemLabel = new QLabel(QStringLiteral("&Item:"));
  ItemLstBx = new QListWidget;
  itemLabel->setBuddy(ItemLstBx);
  // ShowSchemes takes the row of every colour slot without a check, so the list needs an entry for
  // each of the kColorSchemeSlots, in slot order.
  for (const char* name : kColorItemNames) ItemLstBx->addItem(QString::fromUtf8(name));
  layout->addWidget(itemLabel, 2, 0);
  layout->addWidget(ItemLstBx, 3, 0, 4, 1);
  auto* colorLabel = new QLabel(QStringLiteral("&Color:"));
  ColorCmbBx = new QComboBox;
  colorLabel->setBuddy(ColorCmbBx);
  layout->addWidget(colorLabel, 2, 1);
  layout->addWidget(ColorCmbBx, 3, 1);
  SmartColorsChkBx = new QCheckBox(QStringLiteral("Opti&mize onscreen contrast of text colors"));
  layout->addWidget(SmartColorsChkBx, 4, 1);
  ApplyBtn = new QPushButton(QStringLiteral("&Apply"));
  layout->addWidget(ApplyBtn, 5, 1, Qt::AlignLeft);
  layout->setRowStretch(6, 1);

  // activated comes from a choice by the user, so refilling the box in ShowSchemes does not choose
  // a scheme again.
  connect(SchemeCmbBx, &QComboBox::activated, this, [this](int index) {
    FModel.ChooseScheme(index);
    ShowSchemes();
  });
  connect(ItemLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is kept beyond this dialog, so the next opening starts at the same item. The -1 of
    // an empty selection is not kept.
    if (row >= 0) OptionsEditorMemory().ColorItem = row;
    ShowItemColor();
  });
  connect(ItemLstBx, &QListWidget::itemDoubleClicked, this, [this] { ChooseItemColor(); });
  connect(ColorCmbBx, &QComboBox::activated, this, [this](int index) {
    const int item = ItemLstBx->currentRow();
    if (item < 0) return;
    // "Other..." is recognised by being last, so ShowItemColor has to add it after all colours,
    // including a custom one that SelectColor appends.
    if (index == ColorCmbBx->count() - 1) {
      ChooseItemColor();
      return;
    }
    FModel.SetItemColor(item, ColorCmbBx->itemData(index).toInt());
    ShowSchemes();
  });
  connect(SaveSchemeBtn, &QPushButton::clicked, this, [this] {
    AnsiString name = FModel.ProposedSchemeName();
    // The name is checked by the model while the small dialog is open; when that dialog is
    // cancelled, no scheme is saved and the lists stay as they are.
    if (!EditString(name, "Save Color Scheme As", 0, [this](const AnsiString& typed) { return FModel.CheckSchemeName(typed); }))
      return;
    FModel.SaveSchemeAs(name);
    ShowSchemes();
  });
  connect(DeleteSchemeBtn, &QPushButton::clicked, this, [this] {
    FModel.DeleteSelectedScheme();
    ShowSchemes();
  });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] {
    // The contrast box is part of the colour options, so the copy is brought up to date before it
    // is applied.
    ReadControls();
    FModel.ApplyColors();
  });
  return page;
}

QWidget* TOptionsEditorForm::MakeSpellcheckPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  AsYouTypeChkBx = Check(layout, "Spellcheck As-You-&Type");
  UnderlineChkBx = Check(layout, "&Underline misspellings");
  UnderlineChkBx->setContentsMargins(20, 0, 0, 0);
  connect(AsYouTypeChkBx, &QCheckBox::clicked, this, [this](bool checked) {
    // The model returns the state it really took, which can differ from the one clicked, so the
    // box is set from the answer.
    const bool shown = FModel.SetSpellAsYouType(checked);
    FShowing = true;
    AsYouTypeChkBx->setChecked(shown);
    FShowing = false;
    ShowRecord();
  });
  const char* ignores[6] = {"Ignore &capitalized words", "Ignore &all-caps words", "Ignore words with &numbers",
                            "Ignore words with &mixed case", "Ignore &Internet and file addresses", "Report &doubled words"};
  // Position i goes with kSpellIgnoreBits[i]: the last box, i = 5, stands for bit 0x40, not 0x20.
  for (size_t i = 0; i < 6; ++i) SpellIgnoreChkBx[i] = Check(layout, ignores[i]);
  SpellcheckersBtn = new QPushButton(QStringLiteral("&Spellcheckers && Dictionaries..."));
  layout->addWidget(SpellcheckersBtn, 0, Qt::AlignLeft);
  connect(SpellcheckersBtn, &QPushButton::clicked, this, [this] {
    if (OnSpellcheckers) OnSpellcheckers(*this);
  });
  layout->addStretch();
  return page;
}

// A button without a handler is disabled. Handlers can be set after the constructor, so this has
// to run again once they are in place, as EditOptions does.
void TOptionsEditorForm::ShowSubDialogButtons() {
  FontSizesBtn->setEnabled(static_cast<bool>(OnFontSizes));
  FormatsBtn->setEnabled(static_cast<bool>(OnFormatsAndTemplates));
  AddrBooksBtn->setEnabled(static_cast<bool>(OnAddressBooks));
  SpellcheckersBtn->setEnabled(static_cast<bool>(OnSpellcheckers));
}

void TOptionsEditorForm::ShowRecord() {
  // setChecked and the other setters fire the change handlers. Without this flag the first changed
  // box would make ReadControls copy all the controls not yet filled over the record being shown.
  FShowing = true;
  const TOptions& o = FModel.Copy;
  NewDocChkBx->setChecked(o.General.NewDocAtStartUp);
  ContNumChkBx->setChecked(o.General.NewDocsContNum);
  TemplWndChkBx->setChecked(o.General.AlwaysShowTemplWnd);
  FullPathsChkBx->setChecked(o.General.FullPaths);
  UpdFldsChkBx->setChecked(o.General.UpdFlds);
  FavFontsChkBx->setChecked(o.General.FavFonts);
  HistoryEdt->SetValue(o.General.DocsToKeep);
  HistoryEdt->ShowValue();
  // A stored value outside the list shows as the nearest entry, 7 as 4 for instance, and the next
  // ReadControls writes that entry back to the copy.
  MeasureCmbBx->setCurrentIndex(std::clamp(o.General.Measurements, 0, 4));
  // Typing a letter leads through ReadControls back to here. Setting the same text again would
  // throw the cursor to the end of the field in the middle of typing.
  if (UserNameEdt->text() != Text(o.General.UsrName)) UserNameEdt->setText(Text(o.General.UsrName));
  ShowSubDialogButtons();

  for (size_t i = 0; i < 6; ++i) SpecSymbChkBx[i]->setChecked(FModel.SpecialSymbol(static_cast<int>(i)));
  AllSpecSymbChkBx->setChecked(FModel.AllSpecialSymbols());
  for (size_t i = 0; i < 8; ++i) FullScreenChkBx[i]->setChecked(FModel.FullScreenHides(static_cast<int>(i)));
  FldShadingCmbBx->setCurrentIndex(std::clamp(o.View.FldShading, 0, 2));
  PicPlchldChkBx->setChecked(o.View.PicPlchld);

  SelWholeWordsChkBx->setChecked(o.Edit.SelWholeWords);
  ScrollChkBx->setChecked(o.Edit.DiscrVerScroll);
  FmtWithoutSelChkBx->setChecked(o.Edit.FmtWithoutSel);
  URLsAsWordsChkBx->setChecked(o.Edit.TreatURLsAsWords);
  TabLstLvlChkBx->setChecked(o.Edit.TabLstLvl);
  CtrlClickChkBx->setChecked(o.Edit.CtrlClkToFollowHLink);
  DragDropChkBx->setChecked(o.Edit.DragDrop);
  GroupUndoChkBx->setChecked(o.Edit.GroupUndo);
  UndoAfterSaveChkBx->setChecked(o.Edit.UndoAfterSave);
  FindWordChkBx->setChecked(o.Edit.FindWordAtCursor);
  SmartCutChkBx->setChecked(o.Edit.WiseCutPaste);
  ClipHistoryChkBx->setChecked(o.Edit.ClprdHstr);
  SelectColor(*HLinkColorCmbBx, o.Edit.HLinkColor);
  HLinkULineChkBx->setChecked(o.Edit.HLinkULine != 0);

  SuperCmpctChkBx->setChecked(o.LoadSave.SuperCmpctSave);
  FileNameFromDocChkBx->setChecked(o.LoadSave.GetFileNameFromDoc);
  ReloadDocsChkBx->setChecked(o.LoadSave.ReloadDocs);
  OfferPropsChkBx->setChecked(o.LoadSave.OfferDocProp);
  SaveCaretChkBx->setChecked(o.LoadSave.SaveCaretPos);
  SafeguardChkBx->setChecked(FModel.Safeguard());
  SafeguardEdt->SetValue(o.LoadSave.AutoSave);
  SafeguardEdt->ShowValue();
  // A disabled field is also skipped by EditsValid, so the interval cannot hold up the dialog
  // while the safeguard is off.
  SafeguardEdt->setEnabled(FModel.Safeguard());
  UseDocFolderChkBx->setChecked(o.LoadSave.UseDocFolder);
  DocFolderEdt->setText(Text(o.LoadSave.DocFolder));
  DocFolderEdt->setToolTip(Text(o.LoadSave.DocFolder));
  DocFolderEdt->setEnabled(o.LoadSave.UseDocFolder);
  BrowseBtn->setEnabled(o.LoadSave.UseDocFolder);
  OpenHLinksChkBx->setChecked(o.LoadSave.OpenHLinksInPlace);
  DownloadImgsChkBx->setChecked(o.LoadSave.DnldImgsFromWeb);

  SmartColorsChkBx->setChecked(o.Colors.SmrtClrs);
  AsYouTypeChkBx->setChecked(FModel.SpellAsYouType());
  UnderlineChkBx->setChecked(FModel.SpellFlag(kUnderlineBit));
  UnderlineChkBx->setEnabled(FModel.SpellAsYouType());
  for (size_t i = 0; i < 6; ++i) SpellIgnoreChkBx[i]->setChecked(FModel.SpellFlag(kSpellIgnoreBits[i]));
  // Lowered before ShowSchemes, which raises the flag for its own work and then puts back the
  // value it found.
  FShowing = false;
  ShowSchemes();
}

// Writes every plain control to the copy, whichever of them changed. Three boxes are left to the
// model's own rules: "All" and "As-You-Type" are not read, and "Safeguard" just decides whether
// the interval is taken.
void TOptionsEditorForm::ReadControls() {
  if (FShowing) return;
  TOptions& o = FModel.Copy;
  o.General.NewDocAtStartUp = NewDocChkBx->isChecked();
  o.General.NewDocsContNum = ContNumChkBx->isChecked();
  o.General.AlwaysShowTemplWnd = TemplWndChkBx->isChecked();
  o.General.FullPaths = FullPathsChkBx->isChecked();
  o.General.UpdFlds = UpdFldsChkBx->isChecked();
  // Goes through the model rather than straight to the field, unlike its neighbours; keep it that
  // way so that whatever the model ties to this setting follows.
  FModel.SetFavoriteFontsOnly(FavFontsChkBx->isChecked());
  // While the field holds no valid number the copy keeps the last good one.
  if (HistoryEdt->IsValid()) o.General.DocsToKeep = HistoryEdt->Value();
  o.General.Measurements = MeasureCmbBx->currentIndex();
  o.General.UsrName = UserNameEdt->text().toStdString();

  for (size_t i = 0; i < 6; ++i) FModel.SetSpecialSymbol(static_cast<int>(i), SpecSymbChkBx[i]->isChecked());
  for (size_t i = 0; i < 8; ++i) FModel.SetFullScreenHides(static_cast<int>(i), FullScreenChkBx[i]->isChecked());
  o.View.FldShading = FldShadingCmbBx->currentIndex();
  o.View.PicPlchld = PicPlchldChkBx->isChecked();

  o.Edit.SelWholeWords = SelWholeWordsChkBx->isChecked();
  o.Edit.DiscrVerScroll = ScrollChkBx->isChecked();
  o.Edit.FmtWithoutSel = FmtWithoutSelChkBx->isChecked();
  o.Edit.TreatURLsAsWords = URLsAsWordsChkBx->isChecked();
  o.Edit.TabLstLvl = TabLstLvlChkBx->isChecked();
  o.Edit.CtrlClkToFollowHLink = CtrlClickChkBx->isChecked();
  o.Edit.DragDrop = DragDropChkBx->isChecked();
  o.Edit.GroupUndo = GroupUndoChkBx->isChecked();
  o.Edit.UndoAfterSave = UndoAfterSaveChkBx->isChecked();
  o.Edit.FindWordAtCursor = FindWordChkBx->isChecked();
  o.Edit.WiseCutPaste = SmartCutChkBx->isChecked();
  o.Edit.ClprdHstr = ClipHistoryChkBx->isChecked();
  // The item data is the colour itself, or the marker value for "Auto", so no translation is
  // needed.
  o.Edit.HLinkColor = HLinkColorCmbBx->currentData().toInt();
  // ShowRecord takes every non-zero value as on, and reading back stores 1: a stored 2 becomes 1
  // at the first read.
  o.Edit.HLinkULine = HLinkULineChkBx->isChecked() ? 1 : 0;

  o.LoadSave.SuperCmpctSave = SuperCmpctChkBx->isChecked();
  o.LoadSave.GetFileNameFromDoc = FileNameFromDocChkBx->isChecked();
  o.LoadSave.ReloadDocs = ReloadDocsChkBx->isChecked();
  o.LoadSave.OfferDocProp = OfferPropsChkBx->isChecked();
  o.LoadSave.SaveCaretPos = SaveCaretChkBx->isChecked();
  // With the box off, the interval stays as SetSafeguard left it; reading the disabled field could
  // bring an old number back.
  if (SafeguardChkBx->isChecked() && SafeguardEdt->IsValid()) o.LoadSave.AutoSave = SafeguardEdt->Value();
  o.LoadSave.UseDocFolder = UseDocFolderChkBx->isChecked();
  o.LoadSave.OpenHLinksInPlace = OpenHLinksChkBx->isChecked();
  o.LoadSave.DnldImgsFromWeb = DownloadImgsChkBx->isChecked();

  o.Colors.SmrtClrs = SmartColorsChkBx->isChecked();
  FModel.SetSpellFlag(kUnderlineBit, UnderlineChkBx->isChecked());
  for (size_t i = 0; i < 6; ++i) FModel.SetSpellFlag(kSpellIgnoreBits[i], SpellIgnoreChkBx[i]->isChecked());
  // Shows what the model made of the values. The handlers this sets off find FShowing raised, so
  // the round ends here.
  ShowRecord();
}

void TOptionsEditorForm::ShowSchemes() {
  // The former value is restored rather than false, so a call made while the form is already being
  // filled does not lower the flag too soon.
  const bool was = FShowing;
  FShowing = true;
  SchemeCmbBx->clear();
  for (const TOptionsEditorModel::TSchemeEntry& entry : FModel.Schemes()) SchemeCmbBx->addItem(Text(entry.Name));
  // A negative selection means that no listed scheme is chosen: the box shows no entry and there
  // is nothing to delete.
  SchemeCmbBx->setCurrentIndex(FModel.SelectedScheme());
  DeleteSchemeBtn->setEnabled(FModel.SelectedScheme() >= 0);
  for (int item = 0; item < kColorSchemeSlots; ++item)
    ItemLstBx->item(item)->setIcon(Swatch(FModel.Edited().GetColor(item)));
  FShowing = was;
  ShowItemColor();
}

void TOptionsEditorForm::ShowItemColor() {
  const int item = ItemLstBx->currentRow();
  // No item is current while the form is first filled; the colour box then waits for the
  // constructor to select one.
  if (item < 0) return;
  const bool was = FShowing;
  FShowing = true;
  // -1 stands for the system colour. The first entry carries it as data, but shows the colour an
  // unedited scheme yields for this item.
  FillColorBox(*ColorCmbBx, QStringLiteral("System Color"), -1, TColorScheme().GetColor(item));
  // The raw slot is read here, not GetColor, as only the raw value tells the system colour, -1,
  // from a chosen colour that looks the same.
  const int32_t color = FModel.Edited().Colors[static_cast<size_t>(item)];
  if (color == -1)
    ColorCmbBx->setCurrentIndex(0);
  else
    SelectColor(*ColorCmbBx, color);
  // Added last, after a custom colour that SelectColor may have appended; the handler of the box
  // depends on this position.
  ColorCmbBx->addItem(QStringLiteral("Other..."), QVariant());
  FShowing = was;
}

void TOptionsEditorForm::ChooseItemColor() {
  const int item = ItemLstBx->currentRow();
  if (item < 0) return;
  TColorDialog dialog;
  // GetColor gives a real colour even where the slot holds -1, so the dialog opens on what the
  // item shows now.
  dialog.Color = static_cast<uint32_t>(FModel.Edited().GetColor(item));
  // The mask leaves 24 bits, so a chosen colour cannot turn into the -1 that means system colour:
  // white is stored as 0xFFFFFF.
  if (dialog.Execute()) FModel.SetItemColor(item, static_cast<int32_t>(dialog.Color & 0xFFFFFF));
  // Runs after Cancel too: the colour box may stand on "Other..." and has to go back to the item's
  // colour.
  ShowSchemes();
}

// Stops at the first invalid field, so the user gets one message at a time.
bool TOptionsEditorForm::EditsValid() {
  for (TUpDownEdit* edit : {HistoryEdt, SafeguardEdt})
    if (edit->isEnabled() && !edit->IsValid()) {
      edit->ReportInvalid();
      return false;
    }
  return true;
}

void TOptionsEditorForm::EditFavoriteFonts() {
  // The editor works on this copy; the model's list is replaced at the end, and left alone on
  // Cancel.
  std::vector<AnsiString> fonts = FModel.FavoriteFonts;
  // Every installed font is offered, whatever "Use My Favorite Fonts only" says, each in its face.
  std::vector<AnsiString> installed;
  // Without a font manager the list of offered fonts is simply empty.
  if (FontManager) {
    TStringList names;
    FontManager->GetFontNames(names, false);
    for (int i = 0; i < names.Count(); ++i) installed.push_back(names[i]);
    std::sort(installed.begin(), installed.end(), [](const AnsiString& a, const AnsiString& b) {
      return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    // unique drops equal neighbours and nothing else, so the sort has to come first.
    installed.erase(std::unique(installed.begin(), installed.end()), installed.end());
  }
  TStringListRequest request;
  // The request holds pointers to these local lists, so both must live until EditStringList
  // returns.
  request.List = &fonts;
  request.Caption = "Favorite Fonts";
  request.Label = "&Favorite Fonts:";
  request.Predefined = &installed;
  request.FontPreviews = true;
  request.ShowLoadSave = false;
  if (!EditStringList(request)) return;
  FModel.SetFavoriteFonts(std::move(fonts));
}

void TOptionsEditorForm::BrowseDocFolder() {
  std::string folder = FModel.Copy.LoadSave.DocFolder;
  // The two parts are joined as they are, so the data folder has to end in a slash.
  if (folder.empty()) folder = GetDataFolder(4) + "Documents/";
  // The folder is made before the dialog opens, so that the dialog can start in it. It stays on
  // the disk even if the user then cancels.
  CreateFolderTree(folder);
  const QString chosen =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Choose a home folder for your Quillora documents:"), Text(folder));
  if (chosen.isEmpty()) return;
  // The stored folder ends in a slash, so file names can be added to it directly.
  FModel.Copy.LoadSave.DocFolder = WithTrailingSlash(chosen.toStdString());
  ShowRecord();
}

void TOptionsEditorForm::SaveToFile() {
  // An invalid number would be left out by ReadControls and the file would get the old one without
  // a word, so the fields are checked first.
  if (!EditsValid()) return;
  ReadControls();
  TSaveDialog dialog;
  dialog.Title = "Save Settings to File...";
  dialog.Filter = "INI files (*.ini)|*.ini";
  dialog.DefaultExt = "ini";
  dialog.FileName = "Quillora.ini";
  dialog.Options = ofOverwritePrompt | ofNoChangeDir;
  dialog.SetInitialDir(GetDataFolder(4));
  if (!dialog.Execute()) return;
  FModel.SaveToFile(dialog.FileName.string());
}

void TOptionsEditorForm::LoadFromFile() {
  TOpenDialog dialog;
  dialog.Title = "Load Settings from File...";
  dialog.Filter = "INI files (*.ini)|*.ini";
  dialog.DefaultExt = "ini";
  dialog.Options = ofFileMustExist | ofNoChangeDir;
  dialog.SetInitialDir(GetDataFolder(4));
  if (!dialog.Execute()) return;
  // Success closes the dialog with mrCancel, so EditOptions does not accept the copy shown here,
  // which was made before the file was loaded. On failure the dialog stays open.
  if (FModel.LoadFromFile(dialog.FileName.string())) SetModalResult(mrCancel);
}

// Cancel leaves without a check, so a wrong number cannot keep the user in the dialog. Other
// buttons need valid fields; if one is not valid, mrNone withdraws the result.
void TOptionsEditorForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (!EditsValid()) {
    SetModalResult(mrNone);
    return;
  }
  // A last read, so that the copy holds the final state of the controls before EditOptions accepts
  // it.
  ReadControls();
}

// The order matters: prepare sets the handlers, the buttons are then enabled to match, and the
// inner block destroys the form before the model is accepted or cancelled, since the form refers
// to the model.
void EditOptions(int32_t page, IOptionsEditorHost& host, const std::function<void(TOptionsEditorForm&)>& prepare) {
  TOptionsEditorModel model(Options(), host);
  bool accepted = false;
  {
    TOptionsEditorForm form(MainFormWidget(), model, page);
    if (prepare) prepare(form);
    form.ShowSubDialogButtons();
    accepted = form.ShowModal() == mrOk;
    // The open tab is remembered after Cancel as well as after OK.
    OptionsEditorMemory().Page = form.PageCtrl->currentIndex();
  }
  if (accepted)
    model.Accept();
  else
    model.Cancel();
  // What "Spellcheckers & Dictionaries..." changed on the disk is put back by Cancel; its copies go
  // either way.
  if (TSpellcheckManager* manager = ExistingSpellcheckManager()) {
    // Restoring needs the backup, so it comes before the backup is discarded.
    if (!accepted) RestoreSpellcheckerFiles(*manager);
    DiscardSpellcheckerBackup(*manager);
  }
  // Comes last, when the options and the spellchecker files are settled, so the command runs on
  // the final state.
  if (model.ExitRequested()) host.RunCommand(360);
}
