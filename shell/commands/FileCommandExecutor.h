#pragma once
// The file family's commands that run on the document dispatcher: new documents (100, and
// 1000-1006 in a given format), closing the active document (140) and the save commands of the active document (Save 180, Save As
// 200, Save Copy As 203, Save As Template 205, Save All 220, Save Selection As 3680). It is also
// what the save dispatcher tells about a save (recent lists, command states, sounds).
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/PictureSaving.h"
#include "files/SaveCommands.h"
#include "shell/CommandDispatcher.h"
#include "shell/commands/EditCommandExecutor.h"

class IClipLibraryHost;
class TDocDispatcher;

class TFileCommandExecutor final : public ICommandRangeExecutor, public TSaveCommandHost, public TSaveHost {
public:
  TFileCommandExecutor(TDocDispatcher& documents, ISaveDocDialog& dialog);
  ~TFileCommandExecutor() override;
  void Register(TCommandDispatcher& commands);

  void ExecuteCommand(int32_t command) override;
  // The save commands' settings and services, from the option store.
  TSaveCommands SaveCommands();
  // Save (180) for this document, whichever is active (a close question names it): srSaved,
  // srCancelled or srFailed.
  uint8_t Save(TDoc& doc);

  // Save Picture As for the selected pictures, and Add To Clip Library for the selection,
  // through the picture dialog; the names and folders used are kept with the settings.
  void SavePictures(TDoc& doc, IPictureSaveDialog& dialog);
  void AddToClipLibrary(TDoc& doc, IPictureSaveDialog& dialog);
  // The clip library's folder (data folder 4 + "Clip Library").
  static std::filesystem::path ClipLibraryFolder();
  // What shows the clip library: told when a save wrote into its folder. nullptr: nobody.
  IClipLibraryHost* ClipLibrary = nullptr;

  // ---- TSaveCommandHost
  bool IsOpenElsewhere(const TDoc& doc, const std::filesystem::path& fileName) override;
  bool AskPasswordForSaving(std::string& password) override;
  bool BackupDocument(TDoc& doc, const std::filesystem::path& fileName) override;
  void DiscardSafeCopy(TDoc& doc) override;
  bool IsInTemporaryFolder(const std::filesystem::path& fileName) override;
  std::filesystem::path DocumentsFolder() override;
  std::filesystem::path TemplatesFolder() override;
  bool EditDocProperties(TDocProperties& properties) override;

  // ---- TSaveHost
  void AddRecentFile(const std::filesystem::path& file) override;
  void InvalidateCommandStates() override;
  bool IsInClipLibraryFolder(const std::filesystem::path& file) const override;
  void ClipLibraryChanged() override;
  // The done operations are freed after a save when "UndoAfterSave" is off.
  void DiscardUndoHistory(TDoc& doc) override;
  // The saved document's name and dates may show in headers: its pagination fields are looked
  // at again at the next idle refresh.
  void MarkFieldsForRefresh(TDoc& doc) override;
  bool IsVavuroRuzeFile(const std::filesystem::path& file) const override;
  // The kind of a saved cell selection while Save Selection As writes it.
  int32_t TableSelectionType() const override;
  void PlayEventSound(int32_t event) override;

private:
  TSaveRecents FRecents;
  int32_t FClipLibraryChanges = 0;
  std::filesystem::path FLastPictureFile;
  TDocDispatcher& FDocuments;
  ISaveDocDialog& FDialog;
};

// The edit commands' dialogs that save (Save Picture As, Add To Clip Library): they run the save
// commands.
class TSavingEditDialogs final {
public:
  TFileCommandExecutor* Files = nullptr;  // nullptr: nothing is saved
  IPictureSaveDialog* PictureDialog = nullptr;
  void SavePictures(TDoc& doc);
  void AddToClipLibrary(TDoc& doc);
};
