/*
 * Takes the user through installing the program to a PC or a removable drive, on three pages that
 * share one area of the dialog: introduction, destination, progress. TInstallToModel makes the
 * decisions and the form shows its state, so a handler passes the input on and then reads text,
 * folders and buttons back. Next opens the destination page, OK starts the copy, and the progress
 * timer carries it on and closes the dialog. FDriveTimer looks for drive changes only while the
 * destination page of an install to a drive is up.
 */
#include "shell/ui/InstallToForm.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <initializer_list>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/ui/DlgButtons.h"

namespace {

constexpr int32_t kInstallToHelp = 232000;
// 30 pixels taller than designed, and the folder list 20 shorter: the note needs more lines in
// the desktop's font than in the one the dialog was drawn for.
constexpr int kClientWidth = 505, kClientHeight = 371, kPanelWidth = 120;
constexpr int kDriveWatchMs = 1000, kProgressMs = 50;
// The folder list's entry that goes up one folder.
const QString kUpEntry = QStringLiteral("..");

// Message texts break lines with "\r".
QString LabelText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A missing resource gives a null pixmap of size 0, so callers can draw it or make an icon of it
// without a check.
QPixmap ResourcePicture(const char* name) {
  QPixmap picture;
  if (const auto data = FindResourceData("PNG", name))
    picture.loadFromData(reinterpret_cast<const uchar*>(data->Data), static_cast<int>(data->Size));
  return picture;
}

// An empty root is shown as "/", so that the drive list has no blank line.
QString DriveText(const std::string& root) { return QString::fromStdString(root.empty() ? "/" : root); }

}  // namespace

TInstallToForm::TInstallToForm(QWidget* parent, bool toPC, IInstallHost& host, TInstallSources sources)
    : TStdDlgForm(parent, kClientWidth, kClientHeight), FModel(toPC, host, std::move(sources)) {
  setObjectName(QStringLiteral("InstallToForm"));
  setWindowTitle(QString::fromStdString(FModel.Caption()));
  SetHelpTopic(kInstallToHelp);
  Position = TFormPosition::poScreenCenter;

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(2);
  panel->setGeometry(0, 0, kPanelWidth, kClientHeight);
  Img = new QLabel(panel);
  Img->setObjectName(QStringLiteral("Img"));
  Img->setGeometry(2, 2, kPanelWidth - 4, kClientHeight - 4);
  Img->setPixmap(Picture());

  IntroLbl = new QLabel(LabelText(FModel.Introduction()), this);
  IntroLbl->setObjectName(QStringLiteral("IntroLbl"));
  IntroLbl->setGeometry(140, 18, 350, 232);
  IntroLbl->setWordWrap(true);
  IntroLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  DestLbl = new QLabel(this);
  DestLbl->setObjectName(QStringLiteral("DestLbl"));
  DestLbl->setGeometry(140, 18, 350, 50);
  DestLbl->setWordWrap(true);
  DestLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  DestDirCmbBx = new QComboBox(this);
  DestDirCmbBx->setObjectName(QStringLiteral("DestDirCmbBx"));
  DestDirCmbBx->setGeometry(140, 53, 129, 24);
  DestDirEdt = new QLineEdit(this);
  DestDirEdt->setObjectName(QStringLiteral("DestDirEdt"));
  DestDirEdt->setGeometry(273, 54, 217, 22);
  DestDirLstBx = new QListWidget(this);
  DestDirLstBx->setObjectName(QStringLiteral("DestDirLstBx"));
  DestDirLstBx->setGeometry(140, 80, 350, 90);
  PSLbl = new QLabel(LabelText(FModel.Note()), this);
  PSLbl->setObjectName(QStringLiteral("PSLbl"));
  PSLbl->setGeometry(140, 180, 350, 155);
  PSLbl->setWordWrap(true);
  PSLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ProgressLbl = new QLabel(QStringLiteral("Installing. Please wait..."), this);
  ProgressLbl->setObjectName(QStringLiteral("ProgressLbl"));
  ProgressLbl->setGeometry(140, 200, 350, 20);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(140, 224, 350, 23);
  ProgressBar->setTextVisible(false);
  for (QWidget* widget : std::initializer_list<QWidget*>{DestLbl, DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl,
                                                          ProgressLbl, ProgressBar})
    widget->hide();

  // Next stands where Install will be, and is the default until it has been clicked.
  QPushButton* install = InstallBtn();
  install->setText(QStringLiteral("Install"));
  NextBtn = new QPushButton(QStringLiteral("Next >"), this);
  NextBtn->setObjectName(QStringLiteral("NextBtn"));
  NextBtn->setGeometry(install->geometry());
  install->hide();
  // Keeps the hidden button from being picked as the dialog's default in place of Next.
  install->setAutoDefault(false);
  NextBtn->setDefault(true);

  connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
  connect(DestDirCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) { DestDirCmbBxChange(index); });
  connect(DestDirLstBx, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { DestDirLstBxChange(item); });
  // textEdited reports typing only, not setText, so texts that the form writes from the model are
  // not sent back to it.
  connect(DestDirEdt, &QLineEdit::textEdited, this,
          [this](const QString& text) { FModel.SetDestinationText(text.toStdString()); });
  connect(&FDriveTimer, &QTimer::timeout, this, [this] { DriveTimerTick(); });
  connect(&FProgressTimer, &QTimer::timeout, this, [this] { ProgressTimerTick(); });
}

TInstallToForm::~TInstallToForm() {
  FDriveTimer.stop();
  FProgressTimer.stop();
}

// Install is the dialog's OK button under another text, which is why its click arrives in
// DlgButtonsClick as dbkOK.
QPushButton* TInstallToForm::InstallBtn() const { return DlgButtons()->Buttons[dbkOK]; }

QPixmap TInstallToForm::Picture() const {
  const int width = kPanelWidth - 4, height = kClientHeight - 4;
  QPixmap picture(width, height);
  picture.fill(Qt::white);
  const QPixmap pc = ResourcePicture("PC"), drive = ResourcePicture("FLASHDRIVE"), arrow = ResourcePicture("DOWNARROW");
  const QPixmap& source = FModel.ToPC() ? drive : pc;
  const QPixmap& target = FModel.ToPC() ? pc : drive;
  // With a height of 367 a third is 122: the source is centred at 61 + 10 = 71, the arrow at 122 +
  // 61 = 183 and the target at 244 + 61 - 10 = 295, so both pictures are 112 from the arrow.
  const int third = height / 3;
  QPainter painter(&picture);
  // The source 10 pixels below the upper third's centre, the destination 10 above the lower one's.
  painter.drawPixmap((width - source.width()) / 2, third / 2 + 10 - source.height() / 2, source);
  painter.drawPixmap((width - arrow.width()) / 2, third + (third - arrow.height()) / 2, arrow);
  painter.drawPixmap((width - target.width()) / 2, 2 * third + third / 2 - 10 - target.height() / 2, target);
  return picture;
}

void TInstallToForm::NextBtnClick() {
  IntroLbl->hide();
  // The model moves on before ShowDestination reads the labels, drives and folders from it.
  FModel.Next();
  NextBtn->hide();
  QPushButton* install = InstallBtn();
  install->show();
  install->setDefault(true);
  DestLbl->show();
  ShowDestination();
  // Removable drives can come and go while the page is open; for an install to the PC the list is
  // not watched.
  if (!FModel.ToPC()) FDriveTimer.start(kDriveWatchMs);
}

// Rebuilds the whole destination page from the model, on first showing and when the drives change.
// When the model wants no controls, only the label stays.
void TInstallToForm::ShowDestination() {
  const bool shown = FModel.DestinationControlsShown();
  DestLbl->setText(LabelText(FModel.DestinationLabel()));
  // The connect notice starts two lines down and stands alone on the page.
  DestLbl->resize(DestLbl->width(), shown ? 50 : 120);
  QFont font = DestLbl->font();
  font.setBold(FModel.DestinationLabelBold());
  DestLbl->setFont(font);
  // Clearing the box, adding its first entry and setting the index all signal an index change.
  // Without the flag, DestDirCmbBxChange would take these for a choice and select a drive in the
  // model.
  FFilling = true;
  DestDirCmbBx->clear();
  for (const std::string& root : FModel.DriveList())
    DestDirCmbBx->addItem(QIcon(ResourcePicture(FModel.ToPC() ? "FIXEDDRIVE" : "REMOVABLEDRIVE")), DriveText(root));
  DestDirCmbBx->setCurrentIndex(FModel.SelectedDrive());
  FFilling = false;
  DestDirEdt->setText(QString::fromStdString(FModel.DestinationText()));
  FillFolderList();
  for (QWidget* widget : std::initializer_list<QWidget*>{DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl})
    widget->setVisible(shown);
  InstallBtn()->setEnabled(FModel.InstallEnabled());
}

void TInstallToForm::FillFolderList() {
  DestDirLstBx->clear();
  if (!FModel.DestinationControlsShown()) return;
  const std::string& folder = FModel.ListFolder();
  // At the root, or with no folder yet, there is nothing above to go to.
  if (folder != "/" && !folder.empty()) DestDirLstBx->addItem(kUpEntry);
  for (const std::string& name : FModel.ListSubfolders()) DestDirLstBx->addItem(QString::fromStdString(name));
}

void TInstallToForm::DestDirCmbBxChange(int index) {
  // Besides the filling, this skips index -1, which the box reports when nothing is selected.
  if (FFilling || index < 0) return;
  FModel.SelectDrive(index);
  DestDirEdt->setText(QString::fromStdString(FModel.DestinationText()));
  FillFolderList();
}

void TInstallToForm::DestDirLstBxChange(QListWidgetItem* item) {
  if (!item) return;
  // Slashes at the end are cut so that going up works: "/media/stick/" would otherwise only lose
  // its last slash. A lone "/" is kept.
  std::string folder = FModel.ListFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (item->text() == kUpEntry) {
    const size_t slash = folder.find_last_of('/');
    // From "/home/user" the last slash is at 5 and gives "/home"; from "/home" it is at 0, and the
    // result is "/" and not an empty string.
    folder = slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
  } else {
    // The root is dropped before joining, so "/" and "docs" give "/docs" and not "//docs"; "/home"
    // gives "/home/docs".
    folder = (folder == "/" ? "" : folder) + "/" + item->text().toStdString();
  }
  FModel.ChangeListFolder(folder);
  DestDirEdt->setText(QString::fromStdString(FModel.DestinationText()));
  // Refilling the list deletes the activated item, so item must not be used after this.
  FillFolderList();
}

void TInstallToForm::DriveTimerTick() {
  // The page is rebuilt only when the model reports a change; doing it at each tick would reset
  // the list every second.
  if (FModel.WatchDrives()) ShowDestination();
}

void TInstallToForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  // The dialog stays while the copy runs; the progress timer closes it.
  SetModalResult(mrNone);
  // Stopped before the install begins, so that no tick can rebuild the page or change the drive
  // under it.
  FDriveTimer.stop();
  // The box is read once more, so the model has exactly the text on screen whichever way it got
  // there.
  FModel.SetDestinationText(DestDirEdt->text().toStdString());
  if (!FModel.Install()) {
    // The install did not start: the page stays with the destination as the model now has it, and
    // the drive watch goes on.
    DestDirEdt->setText(QString::fromStdString(FModel.DestinationText()));
    if (!FModel.ToPC()) FDriveTimer.start(kDriveWatchMs);
    return;
  }
  DestDirEdt->setText(QString::fromStdString(FModel.DestinationText()));
  for (QWidget* widget : std::initializer_list<QWidget*>{DestLbl, DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl})
    widget->hide();
  ProgressLbl->show();
  ProgressBar->setRange(0, static_cast<int>(FModel.ProgressMaximum()));
  ProgressBar->setValue(0);
  ProgressBar->show();
  // Keeps a second click from starting another install while this one runs.
  InstallBtn()->setEnabled(false);
  repaint();
  FProgressTimer.start(kProgressMs);
}

void TInstallToForm::ProgressTimerTick() {
  // A question or the finishing messages are shown from here: no tick meanwhile.
  FProgressTimer.stop();
  // Only Copying starts the timer again, so the pause of 50 ms is counted from the end of a tick:
  // a tick that takes 200 ms is followed by the next about 250 ms after it began. The other two
  // results leave it stopped and end the dialog.
  switch (FModel.Tick()) {
    case TInstallToModel::TProgress::Copying:
      ProgressBar->setValue(static_cast<int>(FModel.ProgressPosition()));
      FProgressTimer.start(kProgressMs);
      break;
    case TInstallToModel::TProgress::Cancelled: SetModalResult(mrCancel); break;
    case TInstallToModel::TProgress::Finished:
      ProgressBar->setValue(ProgressBar->maximum());
      SetModalResult(mrOk);
      break;
  }
}

void TInstallToForm::FormCloseQuery(bool& canClose) {
  // The model may refuse the closing, and then the base class is not asked at all.
  if (!FModel.CloseQuery()) {
    canClose = false;
    return;
  }
  TStdDlgForm::FormCloseQuery(canClose);
}

void ShowInstallToForm() {
  // A program running in portable mode is installed to the PC, any other to a drive.
  TInstallToForm form(MainFormWidget(), ProgramLocation().PortableMode, InstallHost(), RunningProgramSources());
  form.ShowModal();
}
