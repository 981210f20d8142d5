#pragma once
// The file family's commands that run on the document dispatcher: new documents (100, and
// 1000-1006 in a given format), closing the active document (140) and the save commands of the active document (Save 180, Save As
// 200, Save Copy As 203, Save As Template 205, Save All 220, Save Selection As 3680). It is also
// what the save dispatcher tells about a save (recent lists, command states, sounds).
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/SaveCommands.h"
#include "shell/CommandDispatcher.h"

class TDocDispatcher;

class TFileCommandExecutor final : public ICommandRangeExecutor, public TSaveCommandHost, public TSaveHost {
public:
  TFileCommandExecutor(TDocDispatcher& documents, ISaveDocDialog& dialog);
  ~TFileCommandExecutor() override;
  void Register(TCommandDispatcher& commands);

  void ExecuteCommand(int32_t command) override;
  // The save commands' settings and services, from the option store.
  TSaveCommands SaveCommands();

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
  // The kind of a saved cell selection while Save Selection As writes it.
  int32_t TableSelectionType() const override;
  void PlayEventSound(int32_t event) override;

private:
  TSaveRecents FRecents;
  TDocDispatcher& FDocuments;
  ISaveDocDialog& FDialog;
};
