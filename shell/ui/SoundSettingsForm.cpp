/*
 * Builds a sound settings dialog as a thin layer over a model: a click changes the model and the
 * controls are then read back from it, so the widgets keep no settings of their own. The event
 * list is drawn by a delegate that asks the model for a row's picture index and has the form cut
 * that picture from one strip. FReady is the shared guard: while it is false, during construction
 * or a refresh, row changes and enable clicks do not reach the model.
 */
#include "shell/ui/SoundSettingsForm.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>

#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/DataLocations.h"
#include "core/ui/DlgButtons.h"
#include "shell/sounds/SoundManager.h"

namespace {

constexpr int kMegaphoneSize = 16;
constexpr int kSoundsHelpTopic = 23000;

// Draws an event's line: its picture 3 pixels from the left and its name after it.
class TSoundEventDelegate final : public QStyledItemDelegate {
public:
  // The form is also the delegate's parent and so deletes it; the list does not take ownership.
  explicit TSoundEventDelegate(TSoundSettingsForm& form) : QStyledItemDelegate(&form), FForm(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    // The row number is the only link to the model, so the list must keep the order of Events();
    // sorting it would give lines the wrong pictures.
    const int image = FForm.Model().IconOf(size_t(index.row()));
    // A negative index means no picture; the name still starts 22 pixels in, so the names line up.
    if (image >= 0) {
      const int top = option.rect.top() + (option.rect.height() - kMegaphoneSize) / 2;
      painter->drawPixmap(option.rect.left() + 3, top, FForm.Megaphone(image));
    }
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const QRect text = option.rect.adjusted(kMegaphoneSize + 6, 0, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), kMegaphoneSize + 2));
    return size;
  }

private:
  TSoundSettingsForm& FForm;
};

QPixmap LoadMegaphone() {
  const auto data = FindResourceData("PNG", "MEGAPHONE");
  if (!data) throw std::runtime_error("the MEGAPHONE picture is missing");
  QPixmap strip;
  if (!strip.loadFromData(data->Data, uint(data->Size), "PNG")) throw std::runtime_error("the MEGAPHONE picture is damaged");
  // The colour of the bottom-left pixel is the ground.
  const QImage image = strip.toImage();
  const QColor ground = image.pixelColor(0, image.height() - 1);
  // Pixels of the ground colour become transparent, so a selected line's highlight shows around
  // the picture. The mask covers the whole strip, and Megaphone copies it with each piece.
  strip.setMask(strip.createMaskFromColor(ground, Qt::MaskInColor));
  return strip;
}

QPushButton* SoundButton(QWidget* parent, const char* text, int x, int y, int w, int h) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(x, y, w, h);
  return button;
}

}  // namespace

TSoundSettingsForm::TSoundSettingsForm(QWidget* parent, TSoundManager& manager)
    : TStdDlgForm(parent, 442, 316), FModel(manager), FMegaphone(LoadMegaphone()) {
  setWindowTitle(QStringLiteral("Sounds"));
  Position = TFormPosition::poScreenCenter;
  SetHelpTopic(kSoundsHelpTopic);

  auto* schemeLbl = new QLabel(QStringLiteral("Sound sche&me:"), this);
  schemeLbl->setGeometry(9, 8, 200, 16);
  SchemeEdt = new QLineEdit(this);
  SchemeEdt->setGeometry(9, 25, 213, 22);
  SchemeEdt->setReadOnly(true);
  SchemeEdt->setBackgroundRole(QPalette::Button);
  SchemeEdt->setAutoFillBackground(true);
  schemeLbl->setBuddy(SchemeEdt);
  BrowseBtn = SoundButton(this, "&Browse...", 229, 25, 100, 22);
  RmvBtn = SoundButton(this, "&Remove", 333, 25, 100, 22);

  auto* group = new QGroupBox(QStringLiteral("Events"), this);
  group->setGeometry(9, 62, 424, 213);
  EventLstBx = new QListWidget(group);
  EventLstBx->setGeometry(12, 21, 260, 180);
  EventLstBx->setItemDelegate(new TSoundEventDelegate(*this));
  EventLstBx->setUniformItemSizes(true);
  for (const auto& [event, name] : FModel.Events()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(name.c_str()), EventLstBx);
    item->setData(Qt::UserRole, event);
  }
  auto* custLbl = new QLabel(QStringLiteral("Custom sound:"), group);
  custLbl->setGeometry(280, 19, 134, 16);
  CustSndEdt = new QLineEdit(group);
  CustSndEdt->setGeometry(280, 36, 134, 22);
  CustSndEdt->setReadOnly(true);
  CustSndEdt->setBackgroundRole(QPalette::Button);
  CustSndEdt->setAutoFillBackground(true);
  CustSndBrowseBtn = SoundButton(group, "Br&owse...", 280, 62, 65, 20);
  CustSndClearBtn = SoundButton(group, "C&lear", 349, 62, 65, 20);
  PlayBtn = SoundButton(group, "&Play", 280, 96, 134, 20);
  EnableChkBx = new QCheckBox(QStringLiteral("&Enabled"), group);
  EnableChkBx->setGeometry(280, 124, 134, 20);
  EnableAllBtn = SoundButton(group, "Enable &All", 280, 152, 134, 20);
  DisableAllBtn = SoundButton(group, "Di&sable All", 280, 178, 134, 20);

  connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
  connect(RmvBtn, &QPushButton::clicked, this, [this] { RmvBtnClick(); });
  connect(EventLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Setting the first row in the constructor can fire this signal too; the guard keeps it from
    // the model.
    if (!FReady) return;
    FModel.Select(row);
    UpdateEventControls();
  });
  connect(EventLstBx, &QListWidget::itemDoubleClicked, this, [this] { PlayBtnClick(); });
  connect(CustSndBrowseBtn, &QPushButton::clicked, this, [this] { CustSndBrowseBtnClick(); });
  connect(CustSndClearBtn, &QPushButton::clicked, this, [this] { CustSndClearBtnClick(); });
  connect(PlayBtn, &QPushButton::clicked, this, [this] { PlayBtnClick(); });
  // Unlike toggled, clicked is not emitted by setChecked, so refreshing the box does not flip the
  // setting.
  connect(EnableChkBx, &QCheckBox::clicked, this, [this] { EnableControlClick(EnableChkBx); });
  connect(EnableAllBtn, &QPushButton::clicked, this, [this] { EnableControlClick(EnableAllBtn); });
  connect(DisableAllBtn, &QPushButton::clicked, this, [this] { EnableControlClick(DisableAllBtn); });

  ShowSchemeName();
  // The model is not told of this row, so its own starting selection has to be the first event for
  // the list and the controls to agree.
  EventLstBx->setCurrentRow(0);
  FReady = true;
  UpdateEventControls();
}

TSoundSettingsForm::~TSoundSettingsForm() = default;

QPixmap TSoundSettingsForm::Megaphone(int image) const {
  // The pictures lie side by side in the strip: image 2 is the square from x = 32 to 47.
  return FMegaphone.copy(image * kMegaphoneSize, 0, kMegaphoneSize, kMegaphoneSize);
}

void TSoundSettingsForm::ShowSchemeName() {
  SchemeEdt->setText(QString::fromStdString(FModel.SchemeName()));
  RmvBtn->setEnabled(FModel.CanRemoveScheme());
}

void TSoundSettingsForm::UpdateEventControls() {
  // The old value is put back rather than true, so a call made while the guard is already down
  // does not lift it early.
  const bool wasReady = FReady;
  FReady = false;
  const std::string custom = FModel.CustomFile();
  CustSndEdt->setText(QString::fromStdString(custom));
  CustSndEdt->setEnabled(!custom.empty());
  CustSndClearBtn->setEnabled(!custom.empty());
  PlayBtn->setEnabled(FModel.CanPlay());
  EnableChkBx->setChecked(FModel.SelectedEnabled());
  // The pictures come from the model at paint time, so the list cannot know that they changed;
  // without this, Enable All could leave the old ones on screen.
  EventLstBx->viewport()->update();
  FReady = wasReady;
}

void TSoundSettingsForm::BrowseBtnClick() {
  // A file dialog can change the process's current directory. The pop below undoes that and has to
  // run after a cancelled dialog as well, to keep the pair balanced.
  PushCurrentDirectory();
  TOpenDialog dialog;
  dialog.Title = "Choose Sound Scheme";
  dialog.DefaultExt = "qsn";
  dialog.Filter = "Sound Schemes (*.qsn)|*.qsn|All Files (*.*)|*.*";
  dialog.Options = ofPathMustExist | ofFileMustExist;
  dialog.SetInitialDir(TSoundSettingsModel::SchemeFolder());
  if (dialog.Execute()) {
    FModel.SetScheme(dialog.FileName.string());
    ShowSchemeName();
    UpdateEventControls();
  }
  PopCurrentDirectory();
}

void TSoundSettingsForm::RmvBtnClick() {
  FModel.RemoveScheme();
  ShowSchemeName();
  UpdateEventControls();
}

void TSoundSettingsForm::CustSndBrowseBtnClick() {
  PushCurrentDirectory();
  TOpenDialog dialog;
  dialog.Title = "Choose Sound File";
  dialog.DefaultExt = "wav";
  dialog.Filter = "Sound Files (*.wav)|*.wav|All Files (*.*)|*.*";
  dialog.Options = ofPathMustExist | ofFileMustExist;
  if (dialog.Execute()) {
    FModel.SetCustomFile(dialog.FileName.string());
    UpdateEventControls();
  }
  PopCurrentDirectory();
}

void TSoundSettingsForm::CustSndClearBtnClick() {
  FModel.ClearCustomFile();
  UpdateEventControls();
}

void TSoundSettingsForm::PlayBtnClick() { FModel.Play(); }

void TSoundSettingsForm::EnableControlClick(QObject* sender) {
  if (!FReady) return;
  // Flips the model's own state instead of copying the box's; the refresh below then sets the box
  // from the model, which has the last word.
  if (sender == EnableChkBx) FModel.ToggleEnabled();
  if (sender == EnableAllBtn) FModel.EnableAll();
  if (sender == DisableAllBtn) FModel.DisableAll();
  UpdateEventControls();
}

// Cancel, Escape and the close box (which run Cancel) put back the settings the dialog found.
void TSoundSettingsForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // The settings go back before the base class handles the button. Other buttons need no step
  // here, as edits went into the model when they were made; a sender that is no TDlgButton casts
  // to null and goes straight to the base class.
  if (button && button->Kind() == dbkCancel) FModel.Cancel();
  TStdDlgForm::DlgButtonsClick(sender);
}

void ShowSoundSettings(TSoundManager& manager) {
  // An open modal dialog becomes the parent, so this one stacks above it; otherwise the main
  // window does.
  TSoundSettingsForm form(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget(),
                          manager);
  form.ShowModal();
}
