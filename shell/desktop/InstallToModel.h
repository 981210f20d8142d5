#pragma once
// The "Install to Removable Drive" / "Install to PC" dialog without its widgets. A copy installed
// on the PC makes a portable copy on removable media: the program, the documents data and the
// settings as "Quillora.ini". A portable copy installs an ordinary copy into a folder of the user
// on a fixed mount, with launchers and "Install.log"; its settings reach the new copy through a
// private temporary ini file that the new copy reads once. The pages: the introduction, the
// destination (a drive, a folder), the copying (a worker, its questions relayed here).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/desktop/InstallCopy.h"

class TInstallThread;

// A mount a copy may go to. Root is its mount point without the final "/" ("" for "/").
struct TInstallDrive {
  std::string Root;
  bool Removable = false;
  bool operator==(const TInstallDrive&) const = default;
};

// What the installation needs of the system: the mount table, starting the new copy, the file
// manager. The program's start-up registers the one over the running system.
class IInstallHost {
public:
  virtual ~IInstallHost() = default;
  // The fixed mounts that hold the user's folders and every mount of removable media, each once.
  virtual std::vector<TInstallDrive> Drives() = 0;
  // Starts the program with the arguments (never through a shell) without waiting for it; its
  // process id, 0 when it could not start.
  virtual int64_t StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // The process started above has not ended yet.
  virtual bool ProgramRunning(int64_t pid) = 0;
  // Shows the folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
};

// The drives of a mount table: "/" and the mount of the home folder as fixed drives, then every
// mount of a disk (not a loop device) as removable when removable(major, minor) says so, else
// fixed; boot partitions are no place for a copy. Each mount point once, the last mount there
// winning.
struct TMountEntry;
std::vector<TInstallDrive> InstallDrivesOf(const std::vector<TMountEntry>& table, const std::string& homeFolder,
                                           const std::function<bool(uint32_t major, uint32_t minor)>& removable);

void SetInstallHost(IInstallHost* host);
// The registered host; a missing one is an error naming it.
IInstallHost& InstallHost();

// Where the running copy's things are and where a copy's go.
struct TInstallSources {
  std::string ProgramFolder;    // ends in "/"
  std::string ProgramFileName;  // the program's name in that folder
  std::string DocumentsFolder;  // this run's documents data folder, ends in "/"
  // The user's folder for programs: an installation on the PC goes below it at first.
  std::string ProgramsFolder;
  // The documents data folder of a copy installed on the PC.
  std::string PcDocumentsFolder;
  // The launchers of a copy installed on the PC.
  std::vector<std::filesystem::path> Launchers;
  // Writes the current settings into an ini file that exists already; 0 or an errno value.
  std::function<int(const std::string& iniFile)> ExportSettings;
};
// The running program's sources, with its option store exporting the settings.
TInstallSources RunningProgramSources();

inline constexpr const char* kPleaseConnectText = "\r\rPlease connect a removable drive to your computer.";

class TInstallToModel {
public:
  enum class TPage : uint8_t { Introduction, Destination, Copying };
  // What a tick of the progress timer found.
  enum class TProgress : uint8_t { Copying, Cancelled, Finished };

  // toPC: the running copy is portable and installs an ordinary one.
  TInstallToModel(bool toPC, IInstallHost& host, TInstallSources sources);
  // Stops the worker and waits for it; the temporary settings file goes.
  ~TInstallToModel();

  bool ToPC() const { return FToPC; }
  std::string Caption() const;
  std::string Introduction() const;
  std::string Prompt() const;
  std::string Note() const;
  TPage Page() const { return FPage; }

  // ---- the destination page
  // Next: the drives of the kind, one selected, the destination controls.
  void Next();
  // The drives of the kind (removable for a portable copy, else fixed), in the host's order.
  const std::vector<std::string>& DriveList() const { return FDrives; }
  // -1 when none is selected.
  int SelectedDrive() const { return FSelected; }
  std::string SelectedRoot() const;
  // A person picks a drive: the folder list and the destination move to its root.
  void SelectDrive(int index);
  // The destination label: the prompt, or without a removable drive the bold connect text.
  std::string DestinationLabel() const;
  bool DestinationLabelBold() const { return NoDrive(); }
  // Drive box, folder edit, folder list and note are shown; Install is enabled.
  bool DestinationControlsShown() const { return !NoDrive(); }
  bool InstallEnabled() const { return FPage == TPage::Destination && !NoDrive(); }
  // The folder list's folder and its subfolders (names, sorted).
  const std::string& ListFolder() const { return FListFolder; }
  std::vector<std::string> ListSubfolders() const;
  // The folder list changed to folder: the edit takes it, normalised.
  void ChangeListFolder(const std::string& folder);
  // The edit's text, as typed.
  const std::string& DestinationText() const { return FDestText; }
  void SetDestinationText(const std::string& text) { FDestText = text; }
  // The edit's text normalised: trimmed, on a drive of the right kind, a root or the programs
  // folder itself extended by "/Quillora".
  std::string NormalisedDestination() const;
  // Every second while a portable copy's destination is shown: true when the drives changed
  // (disappeared ones drop the selection to one still there, a new one is selected).
  bool WatchDrives();

  // ---- installing
  // Makes the destination folder and starts the worker. False (after the message) when the
  // folder cannot be made: the page stays.
  bool Install();
  const std::string& Destination() const { return FDestination; }
  // The progress bar: maximum 110 % of the entries, so the bar is filled only at the finish.
  int64_t ProgressMaximum() const { return FMaximum; }
  int64_t ProgressPosition() const;
  // The progress timer's tick: relays a question of the worker, and at the end finishes the
  // installation (launchers, log, the new copy's settings, the closing message).
  TProgress Tick();
  // A close request while copying asks whether to abort; true when the dialog may close.
  bool CloseQuery();
  TInstallThreadStatus& Status() { return FStatus; }

  // The new copy of an installation on the PC is waited for this long (it reads its settings and
  // ends at once) before its settings file is deleted anyway.
  int NewCopyWaitMilliseconds = 20000;

private:
  bool NoDrive() const { return FPage != TPage::Introduction && FDrives.empty(); }
  TInstallMounts Mounts() const;
  std::vector<std::string> DrivesOfKind(const std::vector<TInstallDrive>& all) const;
  void ShowDestination();
  void Finish();
  void FinishOnPC();
  std::string MakeSettingsFile();
  void DeleteSettingsFile();

  bool FToPC;
  IInstallHost& FHost;
  TInstallSources FSources;
  TPage FPage = TPage::Introduction;
  std::vector<TInstallDrive> FAllDrives;
  std::vector<std::string> FDrives;
  int FSelected = -1;
  std::string FListFolder, FDestText, FDestination, FSettingsFile;
  int64_t FMaximum = 0;
  TInstallThreadStatus FStatus;
  std::unique_ptr<TInstallThread> FThread;
  bool FFinished = false;
};
