/*
 * Builds the three backup dialogs in code and runs them modally. In the settings dialog FEdit
 * holds a working copy: a control's signal goes through ControlChange into FEdit, and FillControls
 * then writes the model back to the controls, with FReady shutting out the signals that raises. A
 * new folder takes effect as soon as it is picked, after AskSysFolderChange has asked about the
 * old files, while the other settings reach the caller when EditBackupOptions sees the dialog
 * close. The delete dialog pairs its list rows with the deletion model by position.
 */
#include "files/ui/BackupForms.h"

#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>


#include "core/Messages.h"
#include "core/ui/DlgButtons.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBackupFilesHelpTopic = 31000;
// The position in this list is the value stored as MinDiffIndex, so inserting or reordering
// entries changes what saved settings mean: index 2 is "5 minutes".
const char* const kIntervals[] = {"1 minute", "2 minutes", "5 minutes", "10 minutes", "15 minutes", "20 minutes",
                                  "30 minutes", "45 minutes", "1 hour", "2 hours", "3 hours", "4 hours",
                                  "5 hours", "6 hours", "9 hours", "12 hours", "24 hours"};
// Stored by position as MaxFilesIndex. Index 0, a single file, is special: FillControls switches
// separate sub-folders off for it.
const char* const kCountLimits[] = {"1", "2", "3", "4", "6", "10", "20", "30", "50", "Max"};

QString Text(const fs::path& path) { return QString::fromStdString(path.string()); }

// Qt returns an empty string when the user cancels; chosen then keeps its old value.
bool DesktopPickFolder(const fs::path& start, fs::path& chosen) {
  const QString folder = QFileDialog::getExistingDirectory(MainFormWidget(), "Choose a folder for your backups:", Text(start));
  if (folder.isEmpty()) return false;
  chosen = folder.toStdString();
  return true;
}

}  // namespace

// ---- TBackupFilesForm ----

TBackupFilesForm::TBackupFilesForm(const TBackupSettings& settings, TBackupFormHost host, QWidget* parent)
    : TStdDlgForm(parent, 460, 330), FEdit(settings), FHost(std::move(host)) {
  setWindowTitle("Backup Files");
  SetHelpTopic(kBackupFilesHelpTopic);
  Position = TFormPosition::poScreenCenter;
  // Filled in once here, so ChooseFldrBtnClick can call PickFolder without testing it.
  if (!FHost.PickFolder) FHost.PickFolder = DesktopPickFolder;

  DoBackupChkBx = new QCheckBox("&Back up every", this);
  DoBackupChkBx->setGeometry(12, 12, 120, 20);
  TimeDiffCmbBx = new QComboBox(this);
  for (const char* interval : kIntervals) TimeDiffCmbBx->addItem(interval);
  TimeDiffCmbBx->setGeometry(140, 10, 120, 24);

  auto* location = new QLabel("Backup folder:", this);
  location->setGeometry(12, 46, 200, 18);
  LocatEdt = new QLineEdit(this);
  LocatEdt->setReadOnly(true);
  LocatEdt->setGeometry(12, 66, 330, 22);
  ChooseFldrBtn = new QPushButton("Br&owse...", this);
  ChooseFldrBtn->setGeometry(350, 65, 98, 24);

  auto* count = new QLabel("Backup files per document:", this);
  count->setGeometry(12, 102, 200, 18);
  BackupFileNumLimitCmbBx = new QComboBox(this);
  for (const char* limit : kCountLimits) BackupFileNumLimitCmbBx->addItem(limit);
  BackupFileNumLimitCmbBx->setGeometry(220, 99, 80, 24);
  SepFldrChkBx = new QCheckBox("Each document has a &separate backup sub-folder", this);
  SepFldrChkBx->setGeometry(12, 130, 436, 20);

  auto* amount = new QLabel("Maximum size of the backup folder:", this);
  amount->setGeometry(12, 162, 300, 18);
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  TrackBar->setGeometry(12, 184, 320, 30);
  MaxAmountUpDnEdt = new QSpinBox(this);
  MaxAmountUpDnEdt->setSuffix(" MB");
  MaxAmountUpDnEdt->setGeometry(340, 186, 108, 24);

  SizeLbl = new QLabel(this);
  SizeLbl->setGeometry(12, 226, 436, 18);
  BrowseBtn = new QPushButton("Bro&wse Backup Folder...", this);
  BrowseBtn->setGeometry(12, 254, 200, 24);
  // With no handler the button stays hidden, which keeps its click from calling an empty
  // std::function.
  BrowseBtn->setVisible(static_cast<bool>(FHost.BrowseBackupFolder));
  DelBtn = new QPushButton("&Delete Backup Files...", this);
  DelBtn->setGeometry(248, 254, 200, 24);

  LocatEdt->setText(Text(FEdit.Settings.Folder));
  LocatEdt->setToolTip(Text(FEdit.Settings.Folder));
  // The range must be in place before FillControls sets the amount, because Qt clamps a value to
  // the range in force at that moment.
  SetSizeRange();
  FillControls();
  ShowSpace();

  for (QCheckBox* box : {DoBackupChkBx, SepFldrChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { ControlChange(box); });
  // The clicked and activated signals come from the user alone. The valueChanged signals below
  // also fire when code sets a value, and FReady is there for those.
  for (QComboBox* list : {TimeDiffCmbBx, BackupFileNumLimitCmbBx})
    connect(list, &QComboBox::activated, this, [this, list] { ControlChange(list); });
  connect(TrackBar, &QSlider::valueChanged, this, [this] { ControlChange(TrackBar); });
  connect(MaxAmountUpDnEdt, &QSpinBox::valueChanged, this, [this] { ControlChange(MaxAmountUpDnEdt); });
  connect(ChooseFldrBtn, &QPushButton::clicked, this, [this] { ChooseFldrBtnClick(); });
  connect(BrowseBtn, &QPushButton::clicked, this, [this] { FHost.BrowseBackupFolder(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
}

// Narrowing a range can clamp the shown value and emit valueChanged, which would write the clamped
// amount into the model; FReady is off meanwhile. With a range of 1000 MB the ticks are 100 apart,
// a step is 50 and a page 333. With a range of 5 the divisions by 10 and 20 give 0, so max lifts
// them to 1.
void TBackupFilesForm::SetSizeRange() {
  const int32_t range = FEdit.SizeRangeMegabytes();
  FReady = false;
  TrackBar->setRange(1, range);
  TrackBar->setTickInterval(std::max(1, range / 10));
  TrackBar->setSingleStep(std::max(1, range / 20));
  TrackBar->setPageStep(std::max(1, range / 3));
  MaxAmountUpDnEdt->setRange(1, range);
  FReady = true;
}

// Shows the model in the controls. It changes the controls but not FEdit, so it can run after any
// edit, accepted or not.
void TBackupFilesForm::FillControls() {
  FReady = false;
  const TBackupSettings& settings = FEdit.Settings;
  DoBackupChkBx->setChecked(settings.CreateBackup);
  TimeDiffCmbBx->setCurrentIndex(settings.MinDiffIndex);
  TimeDiffCmbBx->setEnabled(settings.CreateBackup);
  BackupFileNumLimitCmbBx->setCurrentIndex(settings.MaxFilesIndex);
  // Shown unticked and disabled when one file is kept per document, though the stored
  // SeparateFolders value stays as it is.
  SepFldrChkBx->setChecked(settings.SeparateFolders && settings.MaxFilesIndex > 0);
  SepFldrChkBx->setEnabled(settings.MaxFilesIndex > 0);
  TrackBar->setValue(settings.MaxAmountMegabytes);
  MaxAmountUpDnEdt->setValue(settings.MaxAmountMegabytes);
  FReady = true;
}

void TBackupFilesForm::ShowSpace() {
  SizeLbl->setText(QString::fromStdString(FEdit.SpaceText()));
  DelBtn->setEnabled(FEdit.HasBackups());
}

// The folder's contents may have changed while another window was in front, so the space text and
// the Delete button are renewed on activation.
bool TBackupFilesForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) ShowSpace();
  return TStdDlgForm::event(event);
}

// Passes the one control that changed to the model. The refill at the end also keeps slider and
// spin box equal: dragging the slider to 50 stores 50, FillControls puts 50 in the spin box, and
// the signal from that returns at the FReady test.
void TBackupFilesForm::ControlChange(QObject* sender) {
  if (!FReady) return;
  if (sender == DoBackupChkBx) FEdit.SetCreateBackup(DoBackupChkBx->isChecked());
  if (sender == TimeDiffCmbBx) FEdit.SetIntervalIndex(TimeDiffCmbBx->currentIndex());
  if (sender == BackupFileNumLimitCmbBx && FEdit.SetCountIndex(BackupFileNumLimitCmbBx->currentIndex())) ShowSpace();
  if (sender == SepFldrChkBx && FEdit.SetSeparateFolders(SepFldrChkBx->isChecked())) ShowSpace();
  if (sender == TrackBar) FEdit.SetMaxAmount(TrackBar->value());
  if (sender == MaxAmountUpDnEdt) FEdit.SetMaxAmount(MaxAmountUpDnEdt->value());
  FillControls();  // a refused change shows the old value again
}

// Repeats until a folder is accepted or the user gives up. Cancelling, or picking the current
// folder, leaves everything unchanged.
void TBackupFilesForm::ChooseFldrBtnClick() {
  fs::path picked;
  for (;;) {
    if (!FHost.PickFolder(FEdit.Settings.Folder, picked) || FEdit.IsCurrentFolder(picked)) return;
    // First tested with action 0 (ignore), so a folder refused even then is turned down before the
    // user is asked about the files.
    std::string refused = FEdit.RefuseNewFolder(picked, 0);
    if (!refused.empty()) {
      ShowInfoMsg(refused);
      continue;
    }
    int32_t action = 0;
    bool overwrite = false;
    std::error_code ec;
    // The question is skipped when the old folder is missing or empty, and action stays 0. The
    // error_code overloads report trouble through ec instead of throwing.
    const bool holdsFiles = fs::is_directory(FEdit.Settings.Folder, ec) && !fs::is_empty(FEdit.Settings.Folder, ec);
    if (holdsFiles && !AskSysFolderChange(action, overwrite)) return;
    // Tested again because the answer now known, copy or move, may be refused where ignoring was
    // not.
    refused = FEdit.RefuseNewFolder(picked, action);
    if (!refused.empty()) {
      ShowInfoMsg(refused);
      continue;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FEdit.ChangeFolder(picked, action, overwrite);
    QApplication::restoreOverrideCursor();
    break;
  }
  LocatEdt->setText(Text(FEdit.Settings.Folder));
  LocatEdt->setToolTip(Text(FEdit.Settings.Folder));
  ShowSpace();
  // The folder change cannot be taken back, so the button no longer offers to cancel;
  // EditBackupOptions keeps the settings on this way out too.
  if (TDlgButton* cancel = DlgButtons()->Buttons[dbkCancel]) cancel->setText("Close");
  // The permitted size is asked for again with the new folder, and before the refill for the same
  // clamping reason as in the constructor.
  SetSizeRange();
  FillControls();
}

void TBackupFilesForm::DelBtnClick() {
  if (!FEdit.HasBackups()) return;
  // The delete dialog takes the progress display by reference, so a null pointer has to be stopped
  // before it is dereferenced below.
  if (FHost.Progress == nullptr) throw std::logic_error("Delete Backup Files was opened without a progress display");
  TDelBackupFilesForm form(FEdit.Settings.Folder, *FHost.Progress, this);
  if (form.ShowModal() == mrOk) ShowSpace();
}

bool EditBackupOptions(TBackupSettings& settings, const TBackupFormHost& host) {
  TBackupFilesForm form(settings, host, MainFormWidget());
  // After a change of folder, which cannot be undone, the Cancel button reads "Close" and keeps
  // the settings too.
  if (form.ShowModal() != mrOk && !form.Edit().FolderChanged()) return false;
  // Reached on OK or after a folder change; otherwise the caller's settings are untouched.
  settings = form.Edit().Settings;
  return true;
}

// Converts the record to backup settings and back; options is written only when the dialog reports
// true.
bool EditBackupOptions(TLoadSaveOptions& options, const TBackupFormHost& host) {
  TBackupSettings settings = BackupSettingsOf(options);
  if (!EditBackupOptions(settings, host)) return false;
  StoreBackupSettings(settings, options);
  return true;
}

// ---- TDelBackupFilesForm ----

TDelBackupFilesForm::TDelBackupFilesForm(const fs::path& folder, TLoadUi& progress, QWidget* parent)
    : TStdDlgForm(parent, 360, 300), FDeletion(folder), FProgress(progress) {
  setWindowTitle("Delete Backup Files");
  ChkLstBx = new QListWidget(this);
  ChkLstBx->setGeometry(12, 12, 336, 236);
  // Rows are added in the order of Lines, so row i stands for Checked[i] in DlgButtonsClick.
  // Sorting the list would break that.
  for (const std::string& line : FDeletion.Lines) {
    auto* item = new QListWidgetItem(QString::fromStdString(line), ChkLstBx);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  SelectAllBtn = new QPushButton("Select &All", this);
  SelectAllBtn->setGeometry(12, 268, 90, 22);
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < ChkLstBx->count(); ++i) ChkLstBx->item(i)->setCheckState(Qt::Checked);
  });
  if (TDlgButton* ok = DlgButtons()->Buttons[dbkOK]) ok->setText("Delete");
}

// Handles the OK button, here labelled "Delete"; other senders are ignored. When Delete returns
// false the modal result is set to mrNone, not the mrOk that DelBtnClick waits for.
void TDelBackupFilesForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  for (int i = 0; i < ChkLstBx->count(); ++i) FDeletion.Checked[i] = ChkLstBx->item(i)->checkState() == Qt::Checked;
  if (!FDeletion.Delete(FProgress)) SetModalResult(mrNone);
}

// ---- TChangeSysFolderFrm ----

TChangeSysFolderFrm::TChangeSysFolderFrm(QWidget* parent) : TStdDlgForm(parent, 420, 230) {
  setWindowTitle("Quillora System Folders");
  auto* text = new QLabel(
      "You are changing the location of one of the system folders of Quillora.\n\nFiles present in the current "
      "Quillora system folder can be either ignored, copied, or moved to the new folder. Please specify which "
      "action should be taken:",
      this);
  text->setWordWrap(true);
  text->setGeometry(12, 8, 396, 86);
  RadBtn1 = new QRadioButton("&Ignore files from the current folder", this);
  RadBtn1->setGeometry(12, 100, 396, 20);
  RadBtn1->setChecked(true);
  RadBtn2 = new QRadioButton("&Copy files to the new folder", this);
  RadBtn2->setGeometry(12, 122, 396, 20);
  RadBtn3 = new QRadioButton("&Move files to the new folder", this);
  RadBtn3->setGeometry(12, 144, 396, 20);
  OverwriteChkBx = new QCheckBox("Over&write files in the new folder (if any)", this);
  OverwriteChkBx->setGeometry(32, 168, 376, 20);
  OverwriteChkBx->setEnabled(false);
  // Choosing another button toggles two of them, so RadBtnClick runs twice; it just reads the
  // state, so the repeat does not matter.
  for (QRadioButton* button : {RadBtn1, RadBtn2, RadBtn3})
    connect(button, &QRadioButton::toggled, this, [this] { RadBtnClick(); });
}

// Disabling the box keeps its tick, so overwrite can come back true together with action 0.
void TChangeSysFolderFrm::RadBtnClick() { OverwriteChkBx->setEnabled(!RadBtn1->isChecked()); }

int32_t TChangeSysFolderFrm::Action() const { return RadBtn3->isChecked() ? 2 : RadBtn2->isChecked() ? 1 : 0; }

// Parented to the active modal dialog so that it opens over it. On cancel neither output is
// written.
bool AskSysFolderChange(int32_t& action, bool& overwrite) {
  TChangeSysFolderFrm form(QApplication::activeModalWidget());
  if (form.ShowModal() != mrOk) return false;
  action = form.Action();
  overwrite = form.OverwriteChkBx->isChecked();
  return true;
}
