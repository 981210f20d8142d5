/*
 * Carries the requests of a web page export to dialogs, message boxes and the desktop. File and
 * folder choices come back through reference parameters, with the bool telling whether the user
 * went through with them.
 */
#include "shell/ui/WebPageDialogs.h"

#include <QStandardPaths>

#include <stdexcept>

#include "core/Hyperlinks.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/ui/Forms.h"
#include "shell/ui/ExportFileChoosers.h"
#include "shell/ui/SaveAsWebDialog.h"

namespace fs = std::filesystem;

bool TShellWebPageDialogs::ChooseWebPageFile(fs::path& fileName) {
  return ChooseExportFile(fileName, kWebPageDialogTitle, kWebPageFilter, "htm", &FFolders);
}

bool TShellWebPageDialogs::ShowWebPageForm(TSaveAsWebForm& form) {
  TSaveAsWebDialog dialog(form, MainFormWidget());
  // Only a modal result of 1 counts as acceptance; any other way of closing returns false.
  return dialog.ShowModal() == 1;
}

bool TShellWebPageDialogs::ChooseBackgroundPicture(fs::path& file, const fs::path& startFolder) {
  return ChooseOnePicture(file, startFolder);
}

void TShellWebPageDialogs::ShowWarning(const std::string& text) { ShowWarningMsg(text); }

void TShellWebPageDialogs::OpenPage(const fs::path& page) {
  if (!FHyperlinks.OpenFile(page)) FHyperlinks.ShowError("The page \"" + RichLiteral(page.string()) + "\" could not be opened.");
}

fs::path TShellWebPageDialogs::PicturesFolder() {
  // Qt gives an empty string when it can't determine the location, and the path is then empty too.
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
}
