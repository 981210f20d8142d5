#pragma once
// The file family's commands beyond new documents and saving (those are TFileCommandExecutor's):
// opening, templates, print preview, closing all documents, the backups, page settings and orientation, the
// recent-file lists, favourites, document projects and the writing statistics.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"
#include "shell/CommandDispatcher.h"

class TDoc;
class TDocDispatcher;
class TFileCommandExecutor;
struct TPageParams;

// The dialogs of the file commands; a dialog that returns false was cancelled and the command
// changes nothing.
class IFileCommandDialogs {
public:
  virtual ~IFileCommandDialogs() = default;
  // Open Document: the files chosen, the format id of the filter (7: detect) and the read-only
  // box.
  virtual bool ChooseDocumentsToOpen(std::vector<std::filesystem::path>& files, int32_t& formatId, bool& readOnly) = 0;
  // The template chooser with its caption: the template's file name in the templates folder.
  virtual bool ChooseTemplate(const AnsiString& caption, AnsiString& name) = 0;
  // The Backup Files options.
  virtual void EditBackupOptions() = 0;
  // Page Settings on the caret section's page: the page record, the "Apply to" code and the
  // continuous sequence of sections the change goes to as a whole (nullopt: the chosen ones).
  virtual bool EditPageSettings(TDoc&, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range) = 0;
  // Printing, the web page and eBook export, batch conversion, the favourites organiser.
  virtual void Print(TDoc&) = 0;
  virtual void SaveAsWebPage(TDoc&) = 0;
  virtual void SaveAsEbook(TDoc&) = 0;
  virtual void BatchConversion() = 0;
  virtual void OrganizeFavorites() = 0;
  // Add to Favorites: the subfolder chosen among the favourites' subfolders.
  virtual bool ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) = 0;
  // The project dialogs: "Save Document Project As..." proposing a name, and the open dialog.
  virtual bool ChooseProjectToSave(const std::string& proposed, std::string& chosen) = 0;
  virtual bool ChooseProjectToOpen(std::string& chosen) = 0;
};

// What the file commands hand to the desktop and the main window.
class IFileCommandDesktop {
public:
  virtual ~IFileCommandDesktop() = default;
  // Opens a local-file URL ("file://...") in the desktop's file manager; false when it could
  // not.
  virtual bool OpenLocalUrl(const std::string& url) = 0;
  // Whether Ctrl is held now.
  virtual bool CtrlHeld() = 0;
  // The command came from a key binding of the hot-key manager.
  virtual bool FromHotKey() = 0;
  // Closes the main window (the program ends).
  virtual void CloseMainWindow() = 0;
  // Empties the clipboard manager's history.
  virtual void ClearClipboardHistory() = 0;
};

class TFileFamilyExecutor final : public ICommandRangeExecutor {
public:
  TFileFamilyExecutor(TDocDispatcher& documents, TFileCommandExecutor& saving, IFileCommandDialogs& dialogs,
                      IFileCommandDesktop& desktop);
  void Register(TCommandDispatcher& commands);
  void ExecuteCommand(int32_t command) override;

  static const std::vector<int32_t>& Commands();

private:
  void Run(int32_t command);
  void OpenDocuments();
  void OpenTemplate(bool forEditing);
  void TogglePreview(TDoc& doc);
  void CloseAll();
  void SaveToBackups(TDoc& doc);
  void PageSettings(TDoc& doc);
  void ChangeOrientation(TDoc& doc);
  void AddToFavorites(TDoc& doc);
  void NewProject();
  void OpenProject();
  bool SaveProject();
  void SaveProjectAs();
  bool CloseProject();
  void ResetWritingStatistics(bool all);

  TDocDispatcher& FDocuments;
  TFileCommandExecutor& FSaving;
  IFileCommandDialogs& FDialogs;
  IFileCommandDesktop& FDesktop;
  TCommandDispatcher* FCommands = nullptr;
};

// After a document closed: with none left and a project open, asks whether to close the project
// (Yes closes it through command 1315).
void OfferToCloseProject(TDocDispatcher& documents, ICommandExecutor& commands);

// The writing time or typed characters of an open document, or the remembered statistics of
// closed ones.
bool HasWritingStatistics(const TDoc& doc);

inline constexpr const char* kCloseProjectQuestion = "Would you like to close the active document project \"%s\"?";
inline constexpr const char* kFavoritesProjectQuestion =
    "Would you like to add the active document project \"%s\" to your Quillora Favorites?\r\rIf you click \"No\", "
    "only the active document (\"%s\") will be added to your Quillora Favorites.";
inline constexpr const char* kVavuroRuzeFavoritesRefusal = "The Vavuro Ruze cannot be added to Favorites.";
