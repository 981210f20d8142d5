#pragma once
// TOptionsHolder: the option store. It chooses once per run where settings are loaded from
// (registry-like settings file, an ini file, or nowhere), loads every section into the global
// TOptions at start and writes everything back at exit, always into a new storage object.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/FileList.h"
#include "core/Options.h"
#include "core/StringList.h"

class TCommandLine;
class IOptionsHost;
class TSettingsStorage;

class TOptionsHolder {
public:
  enum : uint8_t { kSaving = 1, kWritingIni = 2 };

  TOptionsHolder(TOptions& options, const TCommandLine& commandLine, IOptionsHost& host);
  ~TOptionsHolder();

  // Bit 0 while a save runs, bit 1 while an ini file is written.
  uint8_t Flags() const { return FFlags; }

  // The load storage, chosen on the first call by the command-line switches and portable
  // mode; every call sets its key prefix.
  TSettingsStorage& GetStorage();
  // Drops the load storage at the end of a run: a program started again in this process (the
  // tests do) chooses and reads its own by its own switches instead of the earlier run's.
  void ForgetStorage();
  // First-run seeding, right after the storage is chosen: with no LastRunVer, no install stamp
  // and a trusted shared "Quillora.ini", that file becomes the load storage.
  void SeedFromSharedSettings();
  void LoadSettings();
  // After the options dialog changed the options: every recent-file list is cut to DocsToKeep
  // (locked lists stay), then the rest of the program takes the new options.
  void ApplyOptions();
  // Saves to the target the switches choose. False when the save failed; the first failure of
  // the run is reported and the previous settings file is left as it was.
  bool SaveSettings();
  // 0 on success, else the errno value of the failure.
  int SaveToRegistry(const TOptions& options);
  int SaveToIniFile(const TOptions& options, const std::string& fileName);
  void Save(const TOptions& options, TSettingsStorage& storage);

  // "Quillora.ini" or the SettingsFileName switch, in the documents data folder when the name
  // has no folder.
  std::string SettingsIniFileName() const;
  bool PortableMode() const;

  // The registry-like settings file; the default under the XDG config folder when empty.
  std::filesystem::path RegistryFileName;
  // Where the shared settings for a first run must come from: owned by this user id.
  uid_t SharedSettingsOwner = 0;

  int32_t LoadedRunCount() const { return FLoadedRunCount; }
  const std::string& BackupFolder() const { return FBackupFolder; }

  // The top-level internet domain names that make a text an address (sorted, any case).
  TStringList TopLevelDomains;

  // The six recent and dialog file lists (kept for the document dispatcher). The folder histories
  // of the Open, Save As and picture dialogs keep their Locked flag and, when obsolete entries are
  // dropped, the folders of removable media that are not mounted now.
  TFileList RecentDocs{TFileList::Files}, OpenDoc_Files{TFileList::Folders}, SaveDocAs_Files{TFileList::Folders},
      InsertDoc_Files{TFileList::Files}, InsertPicture_Folders{TFileList::Folders}, InsertPicture_Files{TFileList::Files};

private:
  std::filesystem::path RegistryFile() const;
  void ForEachFileList(const std::function<void(const char*, TFileList&)>& f);

  TOptions& FOptions;
  const TCommandLine& FCommandLine;
  IOptionsHost& FHost;
  std::unique_ptr<TSettingsStorage> FStorage;
  uint8_t FFlags = 0;
  int32_t FLoadedRunCount = 0;
  std::string FBackupFolder;
  bool FSaveFailureReported = false;
};

// The process-wide option store over Options(), CommandLine() and OptionsHost().
TOptionsHolder& OptionsHolder();

// Format names of the default document format and "save selection as": "RTF", "DOC", "DOCX",
// "ODT", "COD", "WRI", "TXT" for the ids 0 to 6. An unknown name, "ODT" and "WRI" give 0.
int32_t SavableDocFormatFromName(const AnsiString& name);
const char* DocFormatName(int32_t id);
