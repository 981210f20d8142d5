/*
 * Builds the program's additions into a Qt file dialog and reads them back when it closes.
 * CustomizeFileDialog appends a folder-history row, a read-only box and a preview panel to the
 * dialog's grid layout and drives them through signal handlers that capture the dialog, the
 * history list or the panel. FinishFileDialog then takes the read-only answer from the box, which
 * FReadOnly carries between the two calls. The added widgets are children of the dialog and live
 * no longer than it does, and the finder functions look them up by object name or type.
 */
#include "shell/ui/ExFileDialogProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/DataLocations.h"
#include "core/FileList.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/ui/FilePreviewPanel.h"
#include "shell/ui/FolderHistoryForm.h"

namespace {

constexpr int kVisibleHistoryItems = 16;

QString DialogText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// What a history item stands for.
enum TItemRole { kKindRole = Qt::UserRole, kFolderRole };

// Fills the history row; the current folder is selected when it is listed.
void FillHistory(QComboBox& combo, const TFileList& history, const QString& current) {
  // An item's text may be shortened to fit, so it cannot serve as a path. The full folder and the
  // item's kind travel in the item's data roles, and the signal handlers read those instead. Text
  // is elided only when more than 40 pixels remain after the deductions: a 240-pixel combo leaves
  // 207 and elides, a 70-pixel one leaves 37 and keeps the full text.
  combo.clear();
  const QFontMetrics metrics(combo.font());
  const int width = combo.width() - 20 - 13;
  const auto shorten = [&](const std::string& folder) {
    const QString text = DialogText(folder);
    return (width > 40 ? metrics.elidedText(text, Qt::ElideMiddle, width) : text).toStdString();
  };
  // The separator is as many dashes as fit the combo, with at least 8 of them; 200 pixels at 5 per
  // dash gives 40. The inner max keeps a zero-width glyph from causing a division by zero.
  const int dashes = std::max(8, combo.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('-'))));
  for (const TFolderRowItem& item : FolderRowItems(history, shorten, std::string(static_cast<size_t>(dashes), '-'))) {
    combo.addItem(DialogText(item.Text));
    combo.setItemData(combo.count() - 1, static_cast<int>(item.Kind), kKindRole);
    combo.setItemData(combo.count() - 1, DialogText(item.Folder), kFolderRole);
  }
  // Qt selects the first item added to an empty combo, so the selection is cleared before the
  // current folder is searched for. A folder that is not listed leaves nothing selected.
  combo.setCurrentIndex(-1);
  for (int i = 0; i < combo.count(); ++i) {
    const QString folder = combo.itemData(i, kFolderRole).toString();
    // Command and separator items may have no folder, and QDir of an empty string means the
    // working directory, so without the emptiness test such an item could match. Comparing QDir
    // objects rather than strings lets different spellings of one folder match.
    if (!folder.isEmpty() && QDir(folder) == QDir(current)) combo.setCurrentIndex(i);
  }
}

// The first selected path, or an empty string when nothing is selected.
QString SelectedFile(QFileDialog& dialog) {
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

// Returns nullptr when the request carried no folder history, since the combo is then not created.
QComboBox* FolderHistoryCombo(QFileDialog& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("FolderHistory")); }
// The box is created even when read-only opening is not offered, so a non-null result does not
// mean that the user can see it.
QCheckBox* ReadOnlyBox(QFileDialog& dialog) { return dialog.findChild<QCheckBox*>(QStringLiteral("ReadOnlyChkBx")); }
TFilePreviewPanel* PreviewPanel(QFileDialog& dialog) { return dialog.findChild<TFilePreviewPanel*>(); }

void TExFileDialogProvider::CustomizeFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
  // The box of an earlier dialog was destroyed with that dialog. Clearing the pointer first
  // matters because the return below, taken when there is no grid, would otherwise leave it
  // dangling for FinishFileDialog.
  FReadOnly = nullptr;
  // A save dialog's new type gives the name in the box its extension; a name typed without one
  // gets it too.
  if (request.Save) {
    // One entry per filter, empty when the filter has no pattern, so that positions here match
    // those in the dialog's nameFilters. The signal passes only the chosen filter's text, and its
    // index there picks the pattern.
    std::vector<std::string> patterns;
    for (const TDialogFilter& filter : request.Filters) patterns.push_back(filter.Patterns.empty() ? std::string() : filter.Patterns.front());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, patterns](const QString& chosen) {
      const qsizetype index = dialog.nameFilters().indexOf(chosen);
      if (index < 0 || index >= static_cast<qsizetype>(patterns.size())) return;
      const std::string& pattern = patterns[static_cast<size_t>(index)];
      // A pattern that yields no extension leaves both the default suffix and the typed name as
      // they were.
      if (TypeExtension(pattern).empty()) return;
      dialog.setDefaultSuffix(DialogText(TypeExtension(pattern)));
      if (QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(DialogText(NameWithTypeExtension(name->text().toStdString(), pattern)));
    });
  }
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  // Both counts are read before anything is added: the row index is the first free row below Qt's
  // own controls, and the column index is the first free column to their right.
  const int row = grid->rowCount();
  const int columns = grid->columnCount();

  // The "Folders" row.
  TFileList* history = request.FolderHistory;
  if (history != nullptr) {
    auto* label = new QLabel(QStringLiteral("&Folders:"), &dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("FolderHistory"));
    combo->setMaxVisibleItems(kVisibleHistoryItems);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    FillHistory(*combo, *history, dialog.directory().absolutePath());
    auto savedName = std::make_shared<QString>();
    auto entering = std::make_shared<bool>(false);
    // Qt emits activated only when the user picks an item, so the setCurrentIndex calls in these
    // handlers do not run this code again.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), &dialog,
                     [this, combo, history, &dialog, savedName, entering](int index) {
      const int kind = combo->itemData(index, kKindRole).toInt();
      switch (kind) {
        case frkFolder: {
          // The folder is entered; the typed name stays.
          QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          *savedName = name != nullptr ? name->text() : QString();
          *entering = true;
          dialog.setDirectory(combo->itemData(index, kFolderRole).toString());
          if (name != nullptr) name->setText(*savedName);
          *entering = false;
          break;
        }
        // The separator is no choice, so the selection is dropped.
        case frkSeparator: combo->setCurrentIndex(-1); break;
        case frkRemoveObsolete:
          // The caller's OnRemovableMedia test decides when it is set; otherwise IsRemovableDrive
          // does.
          RemoveObsoleteFolders(*history, OnRemovableMedia ? OnRemovableMedia
                                                           : [](const std::string& folder) { return IsRemovableDrive(folder); });
          FillHistory(*combo, *history, dialog.directory().absolutePath());
          break;
        case frkRemoveAll: {
          // The lock is lifted while the list is cleared and then put back, so emptying the
          // history does not change the user's lock setting.
          const bool locked = history->Locked;
          history->Locked = false;
          history->Clear();
          history->Locked = locked;
          FillHistory(*combo, *history, dialog.directory().absolutePath());
          break;
        }
        case frkEdit: {
          // The editor works on copies, and the history is rewritten only when it returns true.
          // The member callback takes precedence over the global form of the same name.
          std::vector<std::string> folders = history->Paths();
          bool locked = history->Locked;
          if (EditFolderHistory ? EditFolderHistory(folders, locked) : ::EditFolderHistory(folders, locked)) {
            history->Locked = false;
            history->Clear();
            // Folders are added from last to first, so the top one of the edited list is added
            // last: A, B, C goes in as C, B, A.
            for (auto it = folders.rbegin(); it != folders.rend(); ++it) history->Add(*it, TFileList::kMaxEntries);
            history->Locked = locked;
          }
          // Refilling is needed after a cancel too, because the combo would otherwise keep showing
          // the command item instead of the current folder.
          FillHistory(*combo, *history, dialog.directory().absolutePath());
          break;
        }
        default: break;
      }
    });
    // Keeps the combo in step when the user moves through folders in the dialog itself; a folder
    // outside the history clears the selection.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, combo, [combo, history](const QString& folder) {
      combo->setCurrentIndex(-1);
      for (int i = 0; i < combo->count(); ++i) {
        const QString listed = combo->itemData(i, kFolderRole).toString();
        if (!listed.isEmpty() && QDir(listed) == QDir(folder)) combo->setCurrentIndex(i);
      }
      (void)history;
    });
  }

  // The read-only box, only when offered.
  auto* readOnly = new QCheckBox(QStringLiteral("Open as\nread-only"), &dialog);
  readOnly->setObjectName(QStringLiteral("ReadOnlyChkBx"));
  readOnly->setChecked(false);
  readOnly->setVisible(request.OfferReadOnly);
  grid->addWidget(readOnly, row, 2);
  FReadOnly = readOnly;

  // The preview at the right.
  if (request.Preview != fdpNone) {
    auto* panel = new TFilePreviewPanel(&dialog, FPreviewMode, request.Preview == fdpPictures);
    panel->setMinimumWidth(220);
    // The panel spans all the original rows plus the added one: with 4 rows before, row is 4 and
    // the span of 5 covers rows 0 to 4.
    grid->addWidget(panel, 0, columns, row + 1, 1);
    const bool save = request.Save;
    panel->LoadFormat = [&dialog, save] {
      // The filter index is passed on counting from 1; a filter that is not found gives -1 + 1 =
      // 0.
      const int index = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
      return PreviewLoadFormat(save, index);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, panel,
                     [panel](const QString& path) { panel->ShowFile(path.toStdString()); });
    // Entering a folder can change the selection, so the panel is given whatever is selected now,
    // or an empty path for nothing.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, panel, [panel, &dialog](const QString&) {
      panel->ShowFile(SelectedFile(dialog).toStdString());
    });
    QObject::connect(&dialog, &QFileDialog::filterSelected, panel, [panel, &dialog](const QString&) {
      // The path may be the same as before while the filter, which LoadFormat reads, has changed.
      // Emptying the panel first makes the second call a fresh load.
      panel->ShowFile(std::string());
      panel->ShowFile(SelectedFile(dialog).toStdString());
    });
  }
  // A zero timer fires once the event loop runs, so the callback finds the dialog already up. With
  // the dialog as context, the call is dropped if the dialog is destroyed first.
  if (WhileShown) QTimer::singleShot(0, &dialog, [this, &dialog] { WhileShown(dialog); });
}

void TExFileDialogProvider::FinishFileDialog(QFileDialog&, TFileDialogAnswer& answer) {
  // isHidden tells whether the box itself was hidden, whereas isVisible would also be false once
  // the dialog around it has closed. Without a box the answer is false.
  answer.ReadOnly = FReadOnly != nullptr && !FReadOnly->isHidden() && FReadOnly->isChecked();
}
