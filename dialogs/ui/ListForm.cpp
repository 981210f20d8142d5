/*
 * Runs the dialog that edits a list format: its levels, bullets or numbers, indents and, when
 * flags ask for it, a gallery of ready lists. A TListFormModel holds the edited state. The
 * controls are only a view of it: user input goes through ControlChange or a command into the
 * model, and UpdateControls or Repaint brings the result back to the screen. FUpdating is raised
 * while code fills the controls, so that their signals are not taken for user edits.
 * EditListFormat is the way in: it builds the form, shows it modally and hands the model's result
 * to the caller.
 */
#include "dialogs/ui/ListForm.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/FontManager.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "dialogs/ui/BulPicSizeFrm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "dialogs/ui/FullListPreview.h"
#include "dialogs/ui/LevelTextEdit.h"
#include "dialogs/ui/ListPreviewBox.h"
#include "document/Doc.h"
#include "editing/ListNumbering.h"

namespace {

// The width serves twice: the main preview uses it whole, and a gallery tile takes 30 less, so
// tiles are 90 by 110.
constexpr int kPreviewWidth = 120, kPreviewHeight = 170;
constexpr int kTileHeight = 110;
// The Font dialog's help on a list level's label format.
constexpr int32_t kLevelFontHelpTopic = 9000;

// The background of a level-number placeholder, levels 1 to 9.
const QColor kPlaceholderColors[kListLevels] = {QColor(192, 192, 192), QColor(255, 255, 0),   QColor(0, 255, 0),
                                               QColor(255, 128, 255), QColor(204, 153, 255), QColor(153, 204, 255),
                                               QColor(255, 166, 0),   QColor(153, 204, 0),   QColor(255, 204, 153)};

// Latin-1 maps each byte to the code point of the same value. The length is passed along, so a
// zero inside the text does not end it.
QString ToQt(const AnsiString& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
QString ToQt(const WideString& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The Windows line breaks of the explanations as Qt's.
QString Explanation(const char* text) {
  QString result = QString::fromLatin1(text);
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

// Makes an input box for a distance in the user's unit. Range and suffix are fixed from the unit
// in force when the box is made; the model itself works in twips, so values are converted on the
// way in and out. With inches, 31680 twips at 1440 to the inch give a range of -22 to 22.
TUpDownEdit* MeasureEdit(QWidget* parent) {
  auto* edit = new TUpDownEdit(parent);
  const int32_t unit = MeasurementUnit();
  edit->Min = TwipsToMeasurement(-31680, unit);
  edit->Max = TwipsToMeasurement(31680, unit);
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(Wide(MeasurementSuffix(unit)));
  return edit;
}

// The order of the items matters: UpdateControls uses a level's Follow value directly as the
// index, and ControlChange passes the index straight back to SetFollow.
QComboBox* FollowBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems({QStringLiteral("Tab"), QStringLiteral("Space"), QStringLiteral("Nothing")});
  return box;
}

// The gallery tiles: every item the preview of its list, "D" on a group's default. Each paint
// keeps what the tile's preview measured, for the hover "Full preview".
class TGalleryTileDelegate : public QStyledItemDelegate {
public:
  // Keeps a reference to the form's model, which must therefore live as long as tiles can be
  // painted. What a tile shows is read from the model at paint time, so the list items themselves
  // stay empty.
  TGalleryTileDelegate(QObject* parent, TListFormModel& model) : QStyledItemDelegate(parent), FModel(model) {}

  // What tile shows (options receives the style names it writes); false for no tile.
  bool Subject(int tile, TListPreviewBox::TSubject& subject, TGenerateListPreviewOptions& options) const {
    // The row of an item is its index in the model's current tile list. The range check covers a
    // row that has no tile in that list; callers must then leave subject and options unused.
    const std::vector<const TAutoList*> tiles = FModel.GalleryTiles();
    if (tile < 0 || tile >= static_cast<int>(tiles.size())) return false;
    subject.List = tiles[static_cast<size_t>(tile)];
    subject.Level = 0;
    subject.Flags = FModel.TileIsDefault(tile) ? uint32_t{lpfDefaultMark} : 0u;
    // The style-controlled formats show their styles; the associated one shows the edit.
    if (FModel.GalleryTab() == 1) {
      // Tab 1 is the style-controlled gallery. Its associated tile is swapped for the list being
      // edited, so unsaved changes show there at once. subject.Options then points at the caller's
      // options, which must outlive the use of subject.
      if (subject.List == FModel.AssociatedList() && FModel.HasList()) subject.List = FModel.CurrentList();
      FModel.CollectStyleNames(subject.List, options);
      subject.Options = &options;
    }
    return true;
  }

  // Returns a pointer into FMetrics, or null when the vector does not reach that tile. A later
  // paint may resize the vector and Forget empties it, so a caller copies what it needs instead of
  // keeping the pointer.
  const TListPreviewMetrics* Measured(int tile) const {
    return tile >= 0 && tile < static_cast<int>(FMetrics.size()) ? &FMetrics[static_cast<size_t>(tile)] : nullptr;
  }
  // Drops the measurements of the former tiles. FillGallery calls it before repainting, since the
  // same index may now stand for another list.
  void Forget() { FMetrics.clear(); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int tile = index.row();
    TListPreviewBox::TSubject subject;
    TGenerateListPreviewOptions options;
    if (!Subject(tile, subject, options)) return;
    // The vector grows on demand to the highest tile painted: if tile 5 comes first, it gets six
    // entries, and 0 to 4 stay at their defaults until their own paint. FMetrics is mutable
    // because Qt declares paint const.
    if (static_cast<int>(FMetrics.size()) <= tile) FMetrics.resize(static_cast<size_t>(tile) + 1);
    TListPreviewMetrics& metrics = FMetrics[static_cast<size_t>(tile)];
    metrics.ItemIndex = tile;
    // The 2-pixel inset leaves room for the selection frame drawn below. GalleryHitTest applies
    // the same inset to find the preview's corner, so the two must change together.
    PaintListPreview(*painter, option.rect.adjusted(2, 2, -2, -2), FModel.Doc(), subject, &metrics);
    const bool selected = option.state & QStyle::State_Selected;
    // The frame is drawn for unselected tiles too, only in the button colour, so selecting a tile
    // changes a colour and moves nothing.
    painter->setPen(QPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Button), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {kPreviewWidth - 30, kTileHeight}; }

private:
  TListFormModel& FModel;
  mutable std::vector<TListPreviewMetrics> FMetrics;
};

// Gives null for a null box and for a box with another delegate. The delegate class has no
// Q_OBJECT macro, which is why this is a dynamic_cast and not a qobject_cast.
TGalleryTileDelegate* TileDelegateOf(QListWidget* box) {
  return box ? dynamic_cast<TGalleryTileDelegate*>(box->itemDelegate()) : nullptr;
}

struct TGalleryCommand {
  int32_t Command;
  const char* Caption;
  const char* Hint;
};
// The order here is the order of the buttons from top to bottom. BuildGallery stores the command
// code on each button, where UpdateGalleryButtons reads it again, so a row can be moved without
// touching other code.
constexpr TGalleryCommand kGalleryCommands[] = {
    {lfcLoad, "Load", "Load the highlighted list format"},
    {lfcNew, "New", "New list format"},
    {lfcEdit, "Edit", "Edit the highlighted list format"},
    {lfcDelete, "Del", "Delete the highlighted list format from the List Gallery"},
    {lfcMoveLeft, "<", "Move the highlighted list format left"},
    {lfcMoveRight, ">", "Move the highlighted list format right"},
    {lfcSetDefault, "D", "Set as default list format"},
    {lfcRestore, "Rst", "Restore default List Gallery"},
};

}  // namespace

// The order of the steps counts. The model comes first because the panels read their document and
// number styles from it. Panels and gallery follow, then UpdateControls, which touches controls of
// both. The preview registrations come last. doc and copied are kept by reference and must outlive
// the form.
TListForm::TListForm(QWidget* parent, TDoc& doc, const TAutoList* list, int32_t level, uint8_t flags,
                     const AnsiString& caption, TCopiedCharFormat& copied)
    : TStdDlgForm(parent, 531, (flags & lffGallery) ? 487 : 300), FCopied(copied) {
  FModel = std::make_unique<TListFormModel>(doc, list, level, ListGallery(), flags);
  // Lets the model open a second dialog on one of its lists. The nested form gets no gallery flag,
  // only the fixed kind where asked. The list is overwritten only after OK with a result, and the
  // level chosen in the nested form is dropped. OnChooseSymbol is read when the call happens,
  // because it is assigned only after construction.
  FModel->NestedEdit = [this, &doc](TAutoList& edited, const AnsiString& nestedCaption, bool fixedKind) {
    int32_t nestedLevel = 0;
    std::unique_ptr<TAutoList> result;
    const uint8_t nestedFlags = fixedKind ? lffFixedKind : 0;
    if (!EditListFormat(doc, &edited, nestedLevel, nestedCaption, nestedFlags, result, FCopied, OnChooseSymbol) || !result)
      return false;
    edited.Assign(*result);
    return true;
  };
  setWindowTitle(ToQt(caption));
  Position = TFormPosition::poScreenCenter;

  auto* previewLabel = new QLabel(QStringLiteral("Preview:"), this);
  previewLabel->setGeometry(404, 4, 120, 18);
  // The box asks this callback what to draw, so it follows the model without being told about each
  // change. The options are a member because the returned subject carries a pointer to them; a
  // local would be gone before the box paints.
  PreviewPntBx = new TListPreviewBox(this, doc, [this] {
    TListPreviewBox::TSubject subject;
    subject.List = FModel->CurrentList();
    FPreviewOptions = TGenerateListPreviewOptions{};
    FModel->CollectStyleNames(subject.List, FPreviewOptions);
    subject.Options = &FPreviewOptions;
    subject.Level = FModel->CurrentLevel();
    return subject;
  });
  // Two pixels more than the preview in each direction, one for each side; PreviewHitTest starts
  // the preview at (1, 1) to match.
  PreviewPntBx->setGeometry(404, 24, kPreviewWidth + 2, kPreviewHeight + 2);

  TabCtrl1 = new QTabBar(this);
  // The three tabs share the bar's width, each at least as wide as its text.
  TabCtrl1->addTab(QStringLiteral("Simple bulleted"));
  TabCtrl1->addTab(QStringLiteral("Simple numbered"));
  TabCtrl1->addTab(QStringLiteral("Outline"));
  TabCtrl1->setUsesScrollButtons(false);
  TabCtrl1->setExpanding(true);
  TabCtrl1->setGeometry(8, 4, 392, 26);
  auto* page = new QWidget(this);
  page->setGeometry(8, 30, 392, 228);
  BuildLevelPanels(page);
  // A click on a tab chooses its kind even when the bar already shows that tab (no list yet).
  const auto chooseKind = [this](int tab) {
    // Both signals below lead here, and one click can raise both. The guard drops a call whose
    // kind is already current, as well as the tab changes made by UpdateControls and the -1 of a
    // bar with no current tab.
    if (FUpdating || tab < 0 || (FModel->HasList() && tab == FModel->CurrentKind())) return;
    FModel->SelectKind(tab);
    UpdateControls();
  };
  connect(TabCtrl1, &QTabBar::currentChanged, this, chooseKind);
  connect(TabCtrl1, &QTabBar::tabBarClicked, this, chooseKind);

  // Beside the dialog buttons: the choice of what the changes go to, or the note for a style.
  const int bottom = (flags & lffGallery) ? 487 : 300;
  ApplyLbl = new QLabel(QStringLiteral("&Apply changes to:"), this);
  const int applyWidth = std::max(104, ApplyLbl->sizeHint().width() + 4);
  ApplyLbl->setGeometry(8, bottom - 33, applyWidth, 22);
  ApplyCmbBx = new QComboBox(this);
  ApplyCmbBx->setObjectName(QStringLiteral("ApplyCmbBx"));
  ApplyCmbBx->setGeometry(8 + applyWidth, bottom - 35, 150, 24);
  ApplyLbl->setBuddy(ApplyCmbBx);
  // activated is raised by a user's choice only, so refilling this box in UpdateControls does not
  // write to the model.
  connect(ApplyCmbBx, &QComboBox::activated, this, [this](int choice) { FModel->SetApplyChoice(choice); });
  StyleHintLbl = new QLabel(QStringLiteral("Note: It is of paramount importance to specify which level of the list "
                                           "format is to be associated with the current style (use the Level box)."),
                            this);
  StyleHintLbl->setGeometry(8, bottom - 42, 330, 40);
  StyleHintLbl->setWordWrap(true);

  TabCtrl2 = new QTabWidget(this);
  TabCtrl2->setGeometry(8, 258, 515, 184);
  // Built even when the gallery flag is not set, only hidden then: UpdateControls and the
  // destructor use LstBx without testing for it.
  BuildGallery();
  TabCtrl2->setVisible(flags & lffGallery);
  UpdateControls();

  // The preview offers the whole list when the box cuts it off.
  TListPreviewRegistration registration;
  registration.Control = PreviewPntBx;
  registration.HitTest = [this](QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) {
    return PreviewHitTest(global, button, origin, metrics);
  };
  registration.Render = [this](const QSize& size, int32_t) { return FullPreviewImage(size); };
  AddListPreviewBox(registration);
  RegisterGalleryPreviews(LstBx);
}

// The registrations hold callbacks that capture this form, so they must go before the model and
// the controls do. The body of the destructor runs before members and child widgets are destroyed.
// StyleLstBx exists only if the style tab was built.
TListForm::~TListForm() {
  RemoveListPreviewBox(PreviewPntBx);
  RemoveListPreviewBox(LstBx);
  if (StyleLstBx) RemoveListPreviewBox(StyleLstBx);
}

// Used for both gallery boxes. The callbacks do not remember which box they were made for; they
// work on whichever gallery is active at the time of the call.
void TListForm::RegisterGalleryPreviews(QListWidget* box) {
  TListPreviewRegistration registration;
  registration.Control = box;
  registration.HitTest = [this](QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) {
    return GalleryHitTest(global, button, origin, metrics);
  };
  registration.Render = [this](const QSize& size, int32_t item) { return FullGalleryItemImage(size, item); };
  AddListPreviewBox(registration);
}

const TListPreviewMetrics* TListForm::TileMetrics(int32_t tile) const {
  const TGalleryTileDelegate* delegate = TileDelegateOf(ActiveGalleryBox());
  return delegate ? delegate->Measured(tile) : nullptr;
}

// Decides whether the mouse is over a tile whose preview was cut off. The point is mapped to the
// viewport because itemAt and visualItemRect work in its coordinates, and results are mapped back
// to the screen. The outputs are set only when it returns true. It gives false for a hidden box,
// for the space between tiles and for a tile not yet measured.
bool TListForm::GalleryHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const {
  QListWidget* box = ActiveGalleryBox();
  if (!box->isVisible()) return false;
  QWidget* viewport = box->viewport();
  const QPoint local = viewport->mapFromGlobal(global);
  if (!viewport->rect().contains(local)) return false;
  QListWidgetItem* item = box->itemAt(local);
  if (!item) return false;
  const TListPreviewMetrics* measured = TileMetrics(box->row(item));
  if (!measured || !measured->Truncated) return false;
  const QRect tile = box->visualItemRect(item).adjusted(2, 2, -2, -2);
  // Places a 30-pixel button in the lower right corner. right() is the last pixel inside the
  // rectangle, hence the + 1: a tile 90 wide starting at 0 shrinks to 2..87, and the button starts
  // at 87 + 1 - 30 = 58.
  button = viewport->mapToGlobal(QPoint(tile.right() + 1 - 30, tile.bottom() + 1 - 30));
  origin = viewport->mapToGlobal(tile.topLeft());
  metrics = *measured;
  return true;
}

// Renders through the delegate's own Subject, so the large image shows the same list, default mark
// and style names as the tile. The local options live until the drawing has returned, which is
// long enough for the pointer in subject. An item without a tile gives a null image.
QImage TListForm::FullGalleryItemImage(const QSize& size, int32_t item) {
  const TGalleryTileDelegate* delegate = TileDelegateOf(ActiveGalleryBox());
  TListPreviewBox::TSubject subject;
  TGenerateListPreviewOptions options;
  if (!delegate || !delegate->Subject(item, subject, options)) return {};
  return ListPreviewImage(size, FModel->Doc(), subject, nullptr);
}

// Uses what the box measured at its last paint; a preview that fitted offers no button. The
// outputs are untouched on false.
bool TListForm::PreviewHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const {
  const TListPreviewMetrics& measured = PreviewPntBx->Metrics();
  if (!measured.Truncated || !PreviewPntBx->rect().contains(PreviewPntBx->mapFromGlobal(global))) return false;
  button = PreviewPntBx->mapToGlobal(QPoint(PreviewPntBx->width() - 30, PreviewPntBx->height() - 30));
  origin = PreviewPntBx->mapToGlobal(QPoint(1, 1));
  metrics = measured;
  return true;
}

// Builds the same subject as the preview's callback, but with local options, since the drawing is
// finished before they go out of scope.
QImage TListForm::FullPreviewImage(const QSize& size) {
  TListPreviewBox::TSubject subject;
  subject.List = FModel->CurrentList();
  TGenerateListPreviewOptions options;
  FModel->CollectStyleNames(subject.List, options);
  subject.Options = &options;
  subject.Level = FModel->CurrentLevel();
  return ListPreviewImage(size, FModel->Doc(), subject, nullptr);
}

// Creates the controls of both level kinds on one page, where UpdateControls later shows only the
// panel that fits. Combo boxes and the level list are filled before their signals are connected,
// so the first item that Qt selects by itself does not reach the model.
void TListForm::BuildLevelPanels(QWidget* page) {
  LvlPanel = new QWidget(page);
  LvlPanel->setGeometry(0, 0, 44, 200);
  auto* levelLabel = new QLabel(QStringLiteral("&Level:"), LvlPanel);
  levelLabel->setGeometry(0, 4, 44, 16);
  LvlLstBx = new QListWidget(LvlPanel);
  // Rows count from 0 while the captions count from 1; the row is what goes to SelectLevel, so "3"
  // selects level index 2.
  for (int level = 1; level <= kListLevels; ++level) LvlLstBx->addItem(QString::number(level));
  LvlLstBx->setGeometry(0, 22, 36, 9 * 15 + 6);
  levelLabel->setBuddy(LvlLstBx);
  connect(LvlLstBx, &QListWidget::currentRowChanged, this, [this] { ControlChange(LvlLstBx); });

  LvlTypePanel = new QWidget(page);
  LvlTypePanel->setGeometry(48, 0, 330, 24);
  auto* typeLabel = new QLabel(QStringLiteral("Level type:"), LvlTypePanel);
  typeLabel->setGeometry(0, 4, 70, 16);
  BulLvlRadBtn = new QRadioButton(QStringLiteral("&bulleted"), LvlTypePanel);
  BulLvlRadBtn->setGeometry(80, 2, 90, 20);
  NumLvlRadBtn = new QRadioButton(QStringLiteral("&numbered"), LvlTypePanel);
  NumLvlRadBtn->setGeometry(180, 2, 100, 20);
  // clicked, unlike toggled, is not raised by setChecked, and only the button pressed reports. One
  // click thus gives a single ControlChange.
  connect(BulLvlRadBtn, &QRadioButton::clicked, this, [this] { ControlChange(BulLvlRadBtn); });
  connect(NumLvlRadBtn, &QRadioButton::clicked, this, [this] { ControlChange(NumLvlRadBtn); });

  BulLvlPanel = new QWidget(page);
  BulLvlPanel->setGeometry(48, 26, 336, 192);
  auto* bulletLabel = new QLabel(QStringLiteral("Bullet:"), BulLvlPanel);
  bulletLabel->setGeometry(0, 0, 60, 16);
  BulPntBx = new TListPreviewBox(BulLvlPanel, FModel->Doc(), [this] {
    TListPreviewBox::TSubject subject;
    subject.List = FModel->CurrentList();
    subject.Level = FModel->CurrentLevel();
    subject.Flags = lpfBulletBox;
    subject.LineCount = 1;
    return subject;
  });
  BulPntBx->setGeometry(0, 18, 69, 69);
  BulSymbolBtn = new QPushButton(QStringLiteral("&Symbol..."), BulLvlPanel);
  BulSymbolBtn->setGeometry(0, 92, 110, 23);
  connect(BulSymbolBtn, &QPushButton::clicked, this, [this] { BulSymbolBtnClick(); });
  BulFntBtn = new QPushButton(QStringLiteral("&Font Properties..."), BulLvlPanel);
  BulFntBtn->setGeometry(0, 117, 110, 23);
  connect(BulFntBtn, &QPushButton::clicked, this, [this] { FntBtnClick(); });
  BulPicBtn = new QPushButton(QStringLiteral("&Picture..."), BulLvlPanel);
  BulPicBtn->setGeometry(0, 142, 110, 23);
  connect(BulPicBtn, &QPushButton::clicked, this, [this] { BulPicBtnClick(); });
  BulPicSizeBtn = new QPushButton(QStringLiteral("Picture Si&ze..."), BulLvlPanel);
  BulPicSizeBtn->setGeometry(0, 167, 110, 23);
  connect(BulPicSizeBtn, &QPushButton::clicked, this, [this] { BulPicSizeBtnClick(); });
  auto* followBulLabel = new QLabel(QStringLiteral("Follo&w bullet with:"), BulLvlPanel);
  followBulLabel->setGeometry(80, 18, 130, 18);
  FollowBulCmbBx = FollowBox(BulLvlPanel);
  FollowBulCmbBx->setGeometry(215, 16, 110, 22);
  followBulLabel->setBuddy(FollowBulCmbBx);
  auto* indentBulLabel = new QLabel(QStringLiteral("&Indent bullet at:"), BulLvlPanel);
  indentBulLabel->setGeometry(80, 48, 130, 18);
  IndentBulUpDnEdt = MeasureEdit(BulLvlPanel);
  IndentBulUpDnEdt->setGeometry(215, 46, 90, 22);
  indentBulLabel->setBuddy(IndentBulUpDnEdt);
  auto* indentTextLabel = new QLabel(QStringLiteral("Indent te&xt at:"), BulLvlPanel);
  indentTextLabel->setGeometry(80, 78, 130, 18);
  IndentTextUpDnEdt = MeasureEdit(BulLvlPanel);
  IndentTextUpDnEdt->setGeometry(215, 76, 90, 22);
  indentTextLabel->setBuddy(IndentTextUpDnEdt);
  connect(FollowBulCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChange(FollowBulCmbBx); });
  IndentBulUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(IndentBulUpDnEdt); };
  IndentTextUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(IndentTextUpDnEdt); };

  NumLvlPanel = new QWidget(page);
  NumLvlPanel->setGeometry(48, 26, 340, 202);
  auto* styleLabel = new QLabel(QStringLiteral("Number st&yle:"), NumLvlPanel);
  styleLabel->setGeometry(0, 2, 100, 18);
  NumStyleCmbBx = new QComboBox(NumLvlPanel);
  NumStyleCmbBx->setGeometry(100, 0, 150, 22);
  // The number format code is stored as item data. Selection goes through findData, not through
  // the row, and a format that is not offered yields -1, which leaves the box blank.
  for (const TNumberStyleItem& item : FModel->NumberStyles()) NumStyleCmbBx->addItem(ToQt(item.Caption), item.Code);
  styleLabel->setBuddy(NumStyleCmbBx);
  NumFntBtn = new QPushButton(QStringLiteral("&Font..."), NumLvlPanel);
  NumFntBtn->setGeometry(256, 0, 75, 22);
  connect(NumFntBtn, &QPushButton::clicked, this, [this] { FntBtnClick(); });
  auto* startLabel = new QLabel(QStringLiteral("&Start at:"), NumLvlPanel);
  startLabel->setGeometry(0, 28, 100, 18);
  StartAtUpDnEdt = new TUpDownEdit(NumLvlPanel);
  StartAtUpDnEdt->setGeometry(100, 26, 70, 22);
  StartAtUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  StartAtUpDnEdt->Increment = 1;
  // Only the upper limit is fixed here. The minimum depends on the level, and UpdateControls sets
  // it each time.
  StartAtUpDnEdt->Max = 32767;
  startLabel->setBuddy(StartAtUpDnEdt);
  LvlTxtLbl = new QLabel(QStringLiteral("&Text:"), NumLvlPanel);
  // Supplies the look of one placeholder in the label text. The colour is set even without a list,
  // with the index clamped to the table. The text comes from formatting the level as the document
  // would and picking the part with the same code; when no part matches, text keeps the value it
  // came with.
  LevelTextEdt = new TLevelTextEdit(NumLvlPanel, [this](int32_t placeholder, QColor& color, QString& text) {
    color = kPlaceholderColors[std::clamp(placeholder, 0, kListLevels - 1)];
    if (!FModel->HasList()) return;
    std::vector<std::pair<int32_t, WideString>> parts;
    FormatListLevelText(FModel->Doc(), FModel->WorkingList(std::max(FModel->CurrentKind(), 0)),
                        FModel->EditedLevelIndex(), &parts);
    for (const auto& [code, shown] : parts)
      if (code == placeholder) text = ToQt(shown);
  });
  LvlTxtLbl->setBuddy(LevelTextEdt);
  LevelTextEdt->OnTextChanged = [this] { ControlChange(LevelTextEdt); };
  PrevLvlNumLbl = new QLabel(QStringLiteral("Insert\nlevel numb&er:"), NumLvlPanel);
  PrevLvlNumCmbBx = new QComboBox(NumLvlPanel);
  PrevLvlNumLbl->setBuddy(PrevLvlNumCmbBx);
  FollowNumLbl = new QLabel(QStringLiteral("Follo&w text with:"), NumLvlPanel);
  FollowNumCmbBx = FollowBox(NumLvlPanel);
  FollowNumLbl->setBuddy(FollowNumCmbBx);
  // Places the text, insert and follow controls, so it must come after all of them have been
  // created.
  ArrangeNumberPanel(true);
  RestartChkBx = new QCheckBox(QStringLiteral("&Restart after higher level"), NumLvlPanel);
  RestartChkBx->setGeometry(0, 130, 175, 20);
  LegalNumChkBx = new QCheckBox(QStringLiteral("Le&gal style numbering"), NumLvlPanel);
  LegalNumChkBx->setGeometry(175, 130, 165, 20);
  NumAlignCmbBx = new QComboBox(NumLvlPanel);
  NumAlignCmbBx->addItems({QStringLiteral("Number left-aligned at:"), QStringLiteral("Number center-aligned at:"),
                           QStringLiteral("Number right-aligned at:")});
  NumAlignCmbBx->setGeometry(0, 154, 180, 22);
  NumAlignUpDnEdt = MeasureEdit(NumLvlPanel);
  NumAlignUpDnEdt->setGeometry(185, 154, 80, 22);
  auto* parTextLabel = new QLabel(QStringLiteral("Indent paragraph te&xt at:"), NumLvlPanel);
  parTextLabel->setGeometry(0, 180, 180, 18);
  IndentParTextUpDnEdt = MeasureEdit(NumLvlPanel);
  IndentParTextUpDnEdt->setGeometry(185, 178, 80, 22);
  parTextLabel->setBuddy(IndentParTextUpDnEdt);
  NumLvlPanel->resize(340, 202);
  connect(NumStyleCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChange(NumStyleCmbBx); });
  StartAtUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(StartAtUpDnEdt); };
  // activated, not currentIndexChanged: this box works as a menu, and the index changes made by
  // code must not insert a number.
  connect(PrevLvlNumCmbBx, &QComboBox::activated, this, [this] { ControlChange(PrevLvlNumCmbBx); });
  connect(FollowNumCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChange(FollowNumCmbBx); });
  connect(RestartChkBx, &QCheckBox::toggled, this, [this] { ControlChange(RestartChkBx); });
  connect(LegalNumChkBx, &QCheckBox::toggled, this, [this] { ControlChange(LegalNumChkBx); });
  connect(NumAlignCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChange(NumAlignCmbBx); });
  NumAlignUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(NumAlignUpDnEdt); };
  IndentParTextUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(IndentParTextUpDnEdt); };

  NoListPanel = new QWidget(page);
  NoListPanel->setGeometry(4, 4, 376, 200);
  // The four explanations lie on top of each other and start hidden. The table holds addresses of
  // the member pointers, so the loop can assign them. Numbering is from 1, in NoListText as in
  // NoListExplanation.
  QLabel** explanations[] = {&NoListLbl1, &NoListLbl2, &NoListLbl3, &NoListLbl4};
  for (int i = 0; i < 4; ++i) {
    QLabel* label = new QLabel(Explanation(TListFormModel::NoListText(i + 1)), NoListPanel);
    label->setGeometry(0, 0, 376, 200);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    *explanations[i] = label;
  }

  AddToGalSpdBtn = new QToolButton(page);
  AddToGalSpdBtn->setText(QStringLiteral("+"));
  AddToGalSpdBtn->setToolTip(QStringLiteral("Add the current list format to the List Gallery"));
  AddToGalSpdBtn->setGeometry(366, 204, 22, 22);
  connect(AddToGalSpdBtn, &QToolButton::clicked, this, [this] { ExecuteCommand(lfcAddToGallery); });
}

// Called from UpdateControls the first time it is needed, and only while StyleLstBx is null, so
// the tab is added once. BuildGallery must have run before: the geometry is copied from LstBx, and
// this page has to become index 1, which the model's GalleryTab uses for it.
void TListForm::BuildStyleTab() {
  auto* page = new QWidget;
  StyleLstBx = new QListWidget(page);
  StyleLstBx->setObjectName(QStringLiteral("StyleLstBx"));
  StyleLstBx->setGeometry(LstBx->geometry());
  StyleLstBx->setFlow(QListView::TopToBottom);
  StyleLstBx->setWrapping(true);
  StyleLstBx->setResizeMode(QListView::Adjust);
  StyleLstBx->setUniformItemSizes(true);
  StyleLstBx->setItemDelegate(new TGalleryTileDelegate(StyleLstBx, *FModel));
  StyleLstBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(StyleLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FUpdating) return;
    FModel->HighlightTile(row);
    UpdateGalleryButtons();
  });
  connect(StyleLstBx, &QListWidget::itemDoubleClicked, this, [this] { ExecuteCommand(lfcAssociate); });
  const QString style = ToQt(FModel->StyleName());
  const std::pair<int32_t, QString> commands[] = {
      {lfcAssociate, QStringLiteral("Associate the \"%1\" style with the highlighted list format").arg(style)},
      {lfcDissociate, QStringLiteral("Dissociate the \"%1\" style from its list format").arg(style)}};
  int y = 0;
  for (const auto& [command, hint] : commands) {
    auto* button = new QToolButton(page);
    button->setText(command == lfcAssociate ? QStringLiteral("Asc") : QStringLiteral("Dis"));
    button->setToolTip(hint);
    button->setProperty("Command", command);
    button->setGeometry(GalleryButtonsLeft(), y, GalleryButtonWidth(), 22);
    y += 22;
    // A plain copy for the lambda: command is a structured binding into an array that ends with
    // this function, while the button lives on.
    const int32_t code = command;
    connect(button, &QToolButton::clicked, this, [this, code] { ExecuteCommand(code); });
    StyleButtons.push_back(button);
  }
  TabCtrl2->addTab(page, QStringLiteral("   Style-controlled list formats  "));
  RegisterGalleryPreviews(StyleLstBx);
}

// Falls back to the List Gallery box while the style tab has not been built, so the result can be
// used without a null test once BuildGallery has run.
QListWidget* TListForm::ActiveGalleryBox() const {
  return FModel->GalleryTab() == 1 && StyleLstBx ? StyleLstBx : LstBx;
}

int TListForm::GalleryButtonWidth() const {
  // The buttons beside the galleries are as wide as their widest caption.
  int widest = 0;
  for (const TGalleryCommand& command : kGalleryCommands) widest = std::max(widest, fontMetrics().horizontalAdvance(command.Caption));
  for (const char* caption : {"Asc", "Dis"}) widest = std::max(widest, fontMetrics().horizontalAdvance(caption));
  // With a widest caption of 25 pixels the buttons are 35 wide, which puts their left edge at 506
  // - 35 = 471 and makes the box 463 wide. Shorter captions still give 28.
  return std::max(28, widest + 10);
}

int TListForm::GalleryButtonsLeft() const { return 506 - GalleryButtonWidth(); }

// Adds the gallery page as index 0 and connects currentChanged only afterwards, so the signal
// raised by adding the first page is not handled.
void TListForm::BuildGallery() {
  auto* page = new QWidget;
  TabCtrl2->addTab(page, QStringLiteral("   List Gallery   "));
  LstBx = new QListWidget(page);
  LstBx->setGeometry(2, 2, GalleryButtonsLeft() - 8, 150);
  // Tiles fill a column from the top, then the next column; the box scrolls sideways.
  LstBx->setFlow(QListView::TopToBottom);
  LstBx->setWrapping(true);
  LstBx->setResizeMode(QListView::Adjust);
  LstBx->setUniformItemSizes(true);
  LstBx->setItemDelegate(new TGalleryTileDelegate(LstBx, *FModel));
  LstBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(LstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FUpdating) return;
    FModel->HighlightTile(row);
    UpdateGalleryButtons();
  });
  connect(LstBx, &QListWidget::itemDoubleClicked, this, [this] { ExecuteCommand(lfcLoad); });
  connect(TabCtrl2, &QTabWidget::currentChanged, this, [this](int tab) {
    // Only a real change by the user passes; UpdateControls sets the tab itself with FUpdating
    // raised.
    if (FUpdating || tab == FModel->GalleryTab()) return;
    FModel->SelectGalleryTab(tab);
    ActiveGalleryBox()->clear();
    UpdateControls();
  });
  int y = 0;
  for (const TGalleryCommand& command : kGalleryCommands) {
    auto* button = new QToolButton(page);
    button->setText(QString::fromLatin1(command.Caption));
    button->setToolTip(QString::fromLatin1(command.Hint));
    button->setProperty("Command", command.Command);
    button->setGeometry(GalleryButtonsLeft(), y, GalleryButtonWidth(), 19);
    // Load gets a gap of 3 pixels below it. The tops are 0, 22, 41, 60, 79, 98, 117 and 136.
    y += command.Command == lfcLoad ? 22 : 19;
    const int32_t code = command.Command;
    connect(button, &QToolButton::clicked, this, [this, code] { ExecuteCommand(code); });
    GalleryButtons.push_back(button);
  }
}

// Brings the controls in line with the model; it writes nothing of the edited list. Call it after
// a change that can affect more than the control it came from. It ends by setting FUpdating to
// false, so code that raised the flag itself must not call it and expect the flag to last.
void TListForm::UpdateControls() {
  FUpdating = true;
  TListFormModel& model = *FModel;
  const bool hasList = model.HasList();
  const int kind = model.CurrentKind();
  const bool outline = kind == 2;
  if (hasList) {
    TabCtrl1->setCurrentIndex(kind);
    LvlLstBx->setCurrentRow(model.CurrentLevel());
    const TListLevel& level = model.EditedLevel();
    const bool bullet = model.EditedLevelIsBullet();
    BulLvlRadBtn->setChecked(bullet);
    NumLvlRadBtn->setChecked(!bullet);
    const int32_t unit = MeasurementUnit();
    if (bullet) {
      // Without a symbol chooser from the caller the button has nothing to open.
      BulSymbolBtn->setEnabled(static_cast<bool>(OnChooseSymbol));
      BulFntBtn->setEnabled(model.CanEditLevelFont());
      BulPicSizeBtn->setEnabled(level.BulletPicture != nullptr);
      FollowBulCmbBx->setCurrentIndex(level.Follow);
      IndentTextUpDnEdt->SetValue(TwipsToMeasurement(model.TextIndent(), unit));
      IndentTextUpDnEdt->ShowValue();
      IndentBulUpDnEdt->SetValue(TwipsToMeasurement(model.LabelPosition(), unit));
      IndentBulUpDnEdt->ShowValue();
    } else {
      NumStyleCmbBx->setCurrentIndex(NumStyleCmbBx->findData(level.NumberFormat));
      NumStyleCmbBx->setEnabled(!(outline && level.Legal));
      // The minimum is set before the value, and the value is raised to it for display: a start
      // value of 0 with a minimum of 1 shows 1, while the level keeps its 0.
      StartAtUpDnEdt->Min = model.StartValueMinimum();
      StartAtUpDnEdt->SetValue(std::max(level.StartValue, StartAtUpDnEdt->Min));
      StartAtUpDnEdt->ShowValue();
      StartAtUpDnEdt->setEnabled(level.NumberFormat != nfNone);
      // In a level text a character whose code is a level index stands for that level's number.
      // The third level (index 2) with the characters 0, '.', 1, '.', 2 finds itself at position
      // 4, and the caret goes there. A text without the level's own number puts it at 0.
      const size_t own = level.LevelText.find(static_cast<char16_t>(model.EditedLevelIndex()));
      LevelTextEdt->SetText(level.LevelText, own == WideString::npos ? 0 : static_cast<int32_t>(own));
      PrevLvlNumCmbBx->clear();
      // A label can refer to its own level and those above it, so level index 2 offers Level 1 to
      // Level 3. The index -1 after filling leaves no entry chosen.
      for (int32_t n = 0; n <= model.EditedLevelIndex(); ++n) PrevLvlNumCmbBx->addItem(QStringLiteral("Level %1").arg(n + 1));
      PrevLvlNumCmbBx->setCurrentIndex(-1);
      FollowNumCmbBx->setCurrentIndex(level.Follow);
      // The level stores the opposite of what the box says, so a zero NoRestart is a ticked box.
      RestartChkBx->setChecked(level.NoRestart == 0);
      LegalNumChkBx->setChecked(level.Legal != 0);
      NumAlignCmbBx->setCurrentIndex(std::clamp(level.Alignment, 0, 2));
      IndentParTextUpDnEdt->SetValue(TwipsToMeasurement(model.TextIndent(), unit));
      IndentParTextUpDnEdt->ShowValue();
      NumAlignUpDnEdt->SetValue(TwipsToMeasurement(model.LabelPosition(), unit));
      NumAlignUpDnEdt->ShowValue();
    }
    BulLvlPanel->setVisible(bullet);
    NumLvlPanel->setVisible(!bullet);
    // An outline needs room for the level list on the left and the level type row on top; the
    // simple kinds hide both, and the panels move into that space.
    const int panelLeft = outline ? 48 : 10;
    BulLvlPanel->move(panelLeft, outline ? 26 : 4);
    NumLvlPanel->move(panelLeft, outline ? 26 : 4);
    // The first level has no higher one to restart after, so the choice appears from the second
    // level on.
    RestartChkBx->setVisible(outline && model.CurrentLevel() > 0);
    LegalNumChkBx->setVisible(outline);
    PrevLvlNumCmbBx->setVisible(outline);
    PrevLvlNumLbl->setVisible(outline);
    ArrangeNumberPanel(outline);
    NoListPanel->hide();
  } else {
    BulLvlPanel->hide();
    NumLvlPanel->hide();
    const int explanation = model.NoListExplanation();
    QLabel* labels[] = {NoListLbl1, NoListLbl2, NoListLbl3, NoListLbl4};
    for (int i = 0; i < 4; ++i) labels[i]->setVisible(i + 1 == explanation);
    NoListPanel->show();
  }
  LvlPanel->setVisible(hasList && outline);
  LvlTypePanel->setVisible(hasList && outline);
  AddToGalSpdBtn->setVisible((model.Flags() & lffGallery) && hasList && model.GalleryTab() == 0);
  if (model.Flags() & lffFixedKind) {
    // Only the tab of the list's own kind is kept.
    for (int tab = 0; tab < 3; ++tab) TabCtrl1->setTabVisible(tab, tab == kind);
  }
  if (!hasList) TabCtrl1->setCurrentIndex(-1);
  if (model.Flags() & lffGallery) {
    // The style tab must exist before the next line can select it. Both calls run with FUpdating
    // raised, so the tab widget's signal does not go back to the model.
    if (model.EditsStyle() && !model.StyleLists().empty() && !StyleLstBx) BuildStyleTab();
    TabCtrl2->setCurrentIndex(model.GalleryTab());
  }
  StyleHintLbl->setVisible(hasList && model.ShowsStyleHint());
  const bool applyTo = (model.Flags() & lffApplyTo) != 0;
  ApplyLbl->setVisible(applyTo);
  ApplyCmbBx->setVisible(applyTo);
  if (applyTo) {
    ApplyCmbBx->clear();
    for (const AnsiString& choice : model.ApplyChoices()) ApplyCmbBx->addItem(ToQt(choice));
    ApplyCmbBx->setCurrentIndex(model.ApplyChoice());
    ApplyCmbBx->setEnabled(model.ApplyChoiceEnabled());
  }
  FillGallery();
  if (!(model.Flags() & lffGallery)) {
    // Without a gallery OK has nothing to return until a list exists, unless the kind is fixed.
    // With a gallery the button is left alone.
    if (TDlgButton* ok = DlgButtons()->Buttons[dbkOK]) ok->setEnabled(hasList || (model.Flags() & lffFixedKind));
  }
  FUpdating = false;
  Repaint();
}

// Only places controls; showing and hiding is left to UpdateControls. The outline layout puts the
// text beside its label and adds a row for inserting a level number. The simple layout has no such
// row, so the text goes below its label and the follow box moves up.
void TListForm::ArrangeNumberPanel(bool outline) {
  LvlTxtLbl->setGeometry(0, 54, 100, 18);
  if (outline) {
    LevelTextEdt->setGeometry(100, 52, 150, 22);
    PrevLvlNumLbl->setGeometry(0, 76, 130, 30);
    PrevLvlNumCmbBx->setGeometry(130, 80, 120, 22);
    FollowNumLbl->setGeometry(0, 108, 130, 18);
    FollowNumCmbBx->setGeometry(130, 106, 120, 22);
  } else {
    LevelTextEdt->setGeometry(0, 72, 150, 22);
    FollowNumLbl->setGeometry(0, 102, 130, 18);
    FollowNumCmbBx->setGeometry(130, 100, 120, 22);
  }
}

void TListForm::FillGallery() {
  // Runs inside UpdateControls, where the flag is already raised, so the earlier value is put back
  // instead of false.
  const bool updating = FUpdating;
  FUpdating = true;
  const std::vector<const TAutoList*> tiles = FModel->GalleryTiles();
  QListWidget* box = ActiveGalleryBox();
  if (TGalleryTileDelegate* delegate = TileDelegateOf(box)) delegate->Forget();
  // Items are only placeholders for the delegate, so they are rebuilt just when their number
  // differs. With an equal number the contents may still have changed, which is why the viewport
  // is repainted below in either case.
  if (box->count() != static_cast<int>(tiles.size())) {
    box->clear();
    for (size_t i = 0; i < tiles.size(); ++i) box->addItem(QString());
  }
  box->setCurrentRow(FModel->HighlightedTile());
  box->viewport()->update();
  FUpdating = updating;
  UpdateGalleryButtons();
}

void TListForm::UpdateGalleryButtons() {
  for (QToolButton* button : GalleryButtons) {
    const int32_t command = button->property("Command").toInt();
    button->setEnabled(FModel->IsCommandEnabled(command));
    if (command == lfcSetDefault) {
      const AnsiString hint = FModel->SetDefaultHint();
      // The model's hint takes precedence; an empty one restores the standard text, since an
      // earlier call may have replaced it.
      button->setToolTip(hint.empty() ? QStringLiteral("Set as default list format") : QString::fromStdString(hint));
    }
  }
  for (QToolButton* button : StyleButtons) button->setEnabled(FModel->IsCommandEnabled(button->property("Command").toInt()));
  // Once the gallery has changed the button reads "Close", and nothing here sets the caption back.
  if (FModel->GalleryChanged())
    if (TDlgButton* cancel = DlgButtons()->Buttons[dbkCancel]) cancel->setText(QStringLiteral("Close"));
}

// The light refresh for changes that no other control reflects. The level text has to be measured
// again because its placeholders show numbers computed from the model.
void TListForm::Repaint() {
  PreviewPntBx->update();
  BulPntBx->update();
  LevelTextEdt->Remeasure();
}

// A command that reports no success leaves the controls as they are, apart from the state of the
// buttons; otherwise the form is refilled from the model.
void TListForm::ExecuteCommand(int32_t command) {
  if (!FModel->ExecuteCommand(command)) {
    UpdateGalleryButtons();
    return;
  }
  ActiveGalleryBox()->clear();
  UpdateControls();
}

void TListForm::BulSymbolBtnClick() {
  if (!FModel->HasList() || !OnChooseSymbol) return;
  // The chooser works on a copy, so cancelling leaves the model alone. Of the copy only the first
  // character and the font are taken over; the text must not be empty at that point.
  TListLevel level = FModel->EditedLevel();
  if (!ChooseBulletSymbol(level, OnChooseSymbol)) return;
  FModel->SetBulletSymbol(level.LevelText.front(), level.CharFormat[csFont]);
  UpdateControls();
}

void TListForm::FntBtnClick() {
  // The model decides which format is edited and calls back with it and a sample text; the
  // callback's result tells it whether the Font dialog was accepted. A repaint is enough, because
  // no control of this form shows font values.
  const bool changed = FModel->EditLevelFont([this](TCharFormat& format, const WideString& sample) {
    // The sample belongs to this call only: cleared however the Font dialog ends.
    struct TSample {
      explicit TSample(const QString& text) { FontPreviewText() = text; }
      ~TSample() { FontPreviewText().clear(); }
    } shown(ToQt(sample));
    return ::EditFontFormat(format, ffPatterns | ffNoHighlight, FCopied,
                            [](TFontFormatForm& fonts) { fonts.SetHelpTopic(kLevelFontHelpTopic); });
  });
  if (changed) Repaint();
}

void TListForm::BulPicBtnClick() {
  if (!FModel->HasList() || !FModel->ChooseBulletPicture()) return;
  // The full update is needed because the Picture Size button is enabled only for a level that has
  // a picture.
  UpdateControls();
}

void TListForm::BulPicSizeBtnClick() {
  TAutoList* list = FModel->EditedList();
  if (!list || !FModel->EditedLevel().BulletPicture) return;
  // Changes the edited list in place, which is why no setter of the model follows and only the
  // previews are repainted.
  if (!ChooseBulletPictureSize(*list, FModel->EditedLevelIndex(), FModel->Doc(), nullptr, lpfBulletBox)) return;
  Repaint();
}

// The single route from the level controls to the model. The sender selects the setter, and update
// records whether the change affects other controls: if so they are all refilled, otherwise the
// previews are just repainted.
void TListForm::ControlChange(QObject* sender) {
  if (FUpdating) return;
  TListFormModel& model = *FModel;
  bool update = false;
  const auto twips = [](TUpDownEdit* edit) { return MeasurementToTwips(edit->Value()); };
  if (sender == LvlLstBx) {
    model.SelectLevel(LvlLstBx->currentRow());
    update = true;
  } else if (sender == BulLvlRadBtn || sender == NumLvlRadBtn) {
    model.SetLevelType(sender == BulLvlRadBtn);
    update = true;
  } else if (sender == FollowBulCmbBx || sender == FollowNumCmbBx) {
    model.SetFollow(static_cast<QComboBox*>(sender)->currentIndex());
  } else if (sender == IndentTextUpDnEdt || sender == IndentParTextUpDnEdt) {
    auto* edit = static_cast<TUpDownEdit*>(sender);
    // While a half-typed or out-of-range entry stands in the box, the model keeps its last valid
    // value. DlgButtonsClick reports such an entry when the user tries to leave.
    if (!edit->IsValid()) return;
    model.SetTextIndent(twips(edit));
  } else if (sender == IndentBulUpDnEdt || sender == NumAlignUpDnEdt) {
    auto* edit = static_cast<TUpDownEdit*>(sender);
    if (!edit->IsValid()) return;
    model.SetLabelPosition(twips(edit));
  } else if (sender == NumStyleCmbBx) {
    model.SetNumberStyle(NumStyleCmbBx->currentData().toInt());
    update = true;
  } else if (sender == StartAtUpDnEdt) {
    if (!StartAtUpDnEdt->IsValid()) return;
    model.SetStartValue(StartAtUpDnEdt->Value());
    update = true;
  } else if (sender == LevelTextEdt) {
    const bool wasNone = model.EditedLevel().NumberFormat == nfNone;
    model.SetLevelText(LevelTextEdt->Model().Text());
    // A full update would set the text again and move the caret while the user types, so only the
    // two controls that depend on the number format are refreshed. The flag is needed because
    // changing the style box would otherwise come back here as a choice of number style.
    FUpdating = true;
    NumStyleCmbBx->setCurrentIndex(NumStyleCmbBx->findData(model.EditedLevel().NumberFormat));
    StartAtUpDnEdt->setEnabled(model.EditedLevel().NumberFormat != nfNone);
    FUpdating = false;
    (void)wasNone;
  } else if (sender == PrevLvlNumCmbBx) {
    const int n = PrevLvlNumCmbBx->currentIndex();
    if (n < 0) return;
    // The number goes in at the caret, and the model returns where the caret belongs afterwards.
    // SetText needs that position because it replaces the whole text.
    const int32_t caret = model.InsertLevelNumber(n, LevelTextEdt->Model().CaretIndex());
    LevelTextEdt->SetText(model.EditedLevel().LevelText, caret);
    FUpdating = true;
    // Clearing the choice makes the box ready for the next insertion.
    PrevLvlNumCmbBx->setCurrentIndex(-1);
    NumStyleCmbBx->setCurrentIndex(NumStyleCmbBx->findData(model.EditedLevel().NumberFormat));
    StartAtUpDnEdt->setEnabled(model.EditedLevel().NumberFormat != nfNone);
    FUpdating = false;
  } else if (sender == RestartChkBx) {
    model.SetRestart(RestartChkBx->isChecked());
  } else if (sender == LegalNumChkBx) {
    model.SetLegal(LegalNumChkBx->isChecked());
    update = true;
  } else if (sender == NumAlignCmbBx) {
    model.SetAlignment(NumAlignCmbBx->currentIndex());
  }
  if (update) {
    UpdateControls();
  } else {
    Repaint();
  }
}

// Checks the entries before the form closes. Cancel passes unchecked, and so does a form without a
// list, as it has no level to check.
void TListForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (!FModel->HasList()) return;
  const bool bullet = FModel->EditedLevelIsBullet();
  // Only the boxes of the current level kind count. Their order decides which one is reported
  // first when several are wrong.
  const std::vector<TUpDownEdit*> edits =
      bullet ? std::vector<TUpDownEdit*>{IndentBulUpDnEdt, IndentTextUpDnEdt}
             : std::vector<TUpDownEdit*>{StartAtUpDnEdt, NumAlignUpDnEdt, IndentParTextUpDnEdt};
  for (TUpDownEdit* edit : edits) {
    // A box the user cannot reach must not block OK, for example Start at, which is disabled for a
    // level without a number.
    if (!edit->isVisibleTo(this) || !edit->isEnabled() || edit->IsValid()) continue;
    edit->setFocus();
    edit->ReportInvalid();
    // Clearing the modal result keeps the form open, with the focus on the first wrong box.
    SetModalResult(mrNone);
    return;
  }
}

// Shows the dialog and returns whether it was accepted. On false, level, result and answer stay as
// they were. True can still come with an empty result; level then keeps its value and
// answer->Associated is null.
bool EditListFormat(TDoc& doc, const TAutoList* list, int32_t& level, const AnsiString& caption, uint8_t flags,
                    std::unique_ptr<TAutoList>& result, TCopiedCharFormat& copied,
                    const std::function<bool(AnsiString& font, char16_t& symbol)>& chooseSymbol,
                    const TListFormStyle* style, TListFormAnswer* answer) {
  TListForm form(MainFormWidget(), doc, list, level, flags, caption, copied);
  form.OnChooseSymbol = chooseSymbol;
  if (style && style->Styles) form.Model().EditForStyle(*style->Styles, style->Index, style->Name, style->Own);
  // The symbol chooser and the style are set after the constructor has already filled the
  // controls, so they need this second pass; the Symbol button depends on it.
  form.UpdateControls();
  if (form.ShowModal() != mrOk) return false;
  if (answer) answer->ApplyTo = form.Model().ApplyChoice();
  int32_t chosen = 0;
  // The list passes to the caller through result, and chosen receives its level, which is copied
  // out only when there is a list.
  result = form.Model().TakeResult(chosen);
  if (answer) answer->Associated = result ? form.Model().AssociatedList() : nullptr;
  if (result) level = chosen;
  return true;
}
