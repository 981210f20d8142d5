#include "shell/desktop/Uninstall.h"

#include <filesystem>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/desktop/InstallLog.h"

namespace {

// Removes a folder that is a real folder (a link is removed itself, never followed). In
// portable mode only a folder strictly inside the program folder is touched.
void RemoveFolder(const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = fs::path(text);
  if (folder.has_filename() == false) folder = folder.parent_path();  // drop the final "/"
  const fs::file_status status = fs::symlink_status(folder, error);
  if (error || !fs::exists(status)) return;
  if (fs::is_symlink(status)) {
    fs::remove(folder, error);
    return;
  }
  if (!fs::is_directory(status)) return;
  const TProgramLocation& location = ProgramLocation();
  if (location.PortableMode) {
    const fs::path root = fs::weakly_canonical(location.ProgramFolder, error);
    if (error || fs::weakly_canonical(folder, error) == root || !IsPathInFolder(location.ProgramFolder, folder.string()))
      return;
  }
  fs::remove_all(folder, error);  // remove_all does not follow links inside the tree
}

}  // namespace

bool UninstallProgram(TFileAssociations& associations, bool anotherInstanceRuns) {
  if (anotherInstanceRuns) {
    ShowInfoMsg("There are running instances of Quillora Word Processor on your computer.\rPlease close them first.");
    return false;
  }
  if (ShowMessageDlg("Are you sure that you want to completely remove Quillora Word Processor from your computer?",
                     mtConfirmation, mbYesNo) != mrYes)
    return false;
  if (!ProgramLocation().PortableMode) {
    associations.UnassociateAll();
    // A copy installed from a portable one takes away what its installation log lists.
    RemoveLoggedInstallation(ProgramLocation().ProgramFolder, InstalledLauncherPaths());
  }
  RemoveFolder(GetConfigFolder());
  RemoveFolder(GetDataFolder(3));
  ShowInfoMsg("Uninstallation complete.\rYou might need to remove the following folder manually:\r\r" +
              RichLiteral(GetDataFolder(4)));
  return true;
}
