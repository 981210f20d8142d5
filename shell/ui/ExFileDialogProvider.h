#pragma once
// The program's file dialogs on Qt's own (non-native) file dialog: below its controls the
// "&Folders:" row with the folder history and, when offered, the "Open as read-only" box; at its
// right the preview panel. Every open and save dialog of the program runs through it once it is
// the file-dialog provider.
#include "core/ui/CommonDialogs.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class TFilePreviewPanel;

class TExFileDialogProvider : public TQtCommonDialogs {
public:
  // The preview's mode setting ("OpenDlgPreview").
  explicit TExFileDialogProvider(int32_t& previewMode) : FPreviewMode(previewMode) {}

  // "Edit History List..."; unset: the "Edit Folder History List" form.
  std::function<bool(std::vector<std::string>& folders, bool& locked)> EditFolderHistory;
  // Removable media keep their missing folders.
  std::function<bool(const std::string& folder)> OnRemovableMedia;
  // Runs while the dialog is up (tests drive it from here).
  std::function<void(QFileDialog& dialog)> WhileShown;

protected:
  void CustomizeFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) override;
  void FinishFileDialog(QFileDialog& dialog, TFileDialogAnswer& answer) override;

private:
  int32_t& FPreviewMode;
  QCheckBox* FReadOnly = nullptr;
};

// The parts the provider adds, found on a dialog it customised.
QComboBox* FolderHistoryCombo(QFileDialog& dialog);
QCheckBox* ReadOnlyBox(QFileDialog& dialog);
TFilePreviewPanel* PreviewPanel(QFileDialog& dialog);
