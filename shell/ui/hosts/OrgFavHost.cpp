/*
 * Answers the favourites organiser by passing its requests to the command dispatcher, the file
 * dialogs, the command manager and the desktop. The folder read from the dispatcher's environment
 * is also the root given to the folder chooser, so both agree. Nothing is stored here between
 * calls.
 */
#include "shell/ui/hosts/OrgFavHost.h"

#include "core/FileDialogs.h"
#include "core/ui/DesktopServices.h"
#include "dialogs/ui/AddToFavForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocFileFilters.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"

namespace {

constexpr int32_t kAddFavoriteCommand = 200600;
// The command manager's flag that has the favourites menu read again.
constexpr uint32_t kFavoritesStale = 0x20;

}  // namespace

std::filesystem::path TShellOrgFavHost::FavoritesFolder() { return CommandDispatcher().Environment().FavoritesFolder(); }

bool TShellOrgFavHost::ChooseDocuments(std::vector<std::filesystem::path>& files) {
  TExOpenDialog dialog;
  dialog.Title = "Add Documents To Favorites";
  dialog.DefaultExt = "rtf";
  dialog.Filter = OpenDocFilter();
  dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
  if (!dialog.Execute()) return false;
  files = dialog.Files;
  // With no list but a single file name, that name becomes a list of one. A cancelled dialog has
  // already returned, leaving the caller's list as it was.
  if (files.empty() && !dialog.FileName.empty()) files.push_back(dialog.FileName);
  return !files.empty();
}

bool TShellOrgFavHost::ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) {
  return ChooseFavoriteFolder(FavoritesFolder(), folders, chosen);
}

void TShellOrgFavHost::AddFavorite(const std::filesystem::path& file, const AnsiString& subfolder) {
  CommandDispatcher().ExecuteCommandWithData(kAddFavoriteCommand, TAddToFavoritesOptions{file, subfolder});
}

void TShellOrgFavHost::FavoritesChanged() {
  // Set ahead of the state refresh, and by OR so that other pending flags stay.
  CommandManager().Flags |= kFavoritesStale;
  MainForm().UpdateCommandStates();
}

void TShellOrgFavHost::OpenFolder(const std::filesystem::path& folder) { OpenFileOnDesktop(folder); }

