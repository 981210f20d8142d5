#pragma once
// What the Save As Web Page and Save As eBook dialogs share: the choosers of the name of the
// file a document is exported to and of one picture (a page background, a cover), and the row of
// buttons under a dialog.
#include <filesystem>

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;
class TFileList;

// The buttons of the row: a preview on the left (nullptr without one), the default button and
// Cancel on the right.
struct TExportDialogButtons {
  QPushButton* Preview = nullptr;
  QPushButton* Accept = nullptr;
  QPushButton* Cancel = nullptr;
};

// Adds the row to the bottom of the dialog's layout. An empty previewText leaves the preview out.
TExportDialogButtons AddExportDialogButtons(QWidget& dialog, QBoxLayout& layout, const QString& previewText,
                                            const QString& previewName, const QString& acceptText,
                                            const QString& acceptName);

// Asks for the exported file's name in a save dialog (overwrite asked, read-only files refused),
// starting in the folder of `fileName` when it has one. True with the chosen name in `fileName`.
bool ChooseExportFile(std::filesystem::path& fileName, const char* title, const char* filter, const char* defaultExt,
                      TFileList* folders);

// Asks for one picture file with a preview; `startFolder` (when not empty) is where it starts.
bool ChooseOnePicture(std::filesystem::path& file, const std::filesystem::path& startFolder);
