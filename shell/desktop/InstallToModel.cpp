/*
 * Drives the installation dialog from choosing a drive, through copying, to the closing steps.
 * Next lists the drives and selects one; Install fixes the destination, builds the copy list and
 * starts the worker. From then on the dialog and the worker meet in FStatus: Tick relays the
 * worker's questions and notices its end, and CloseQuery can ask it to stop. Finish runs once,
 * after the worker is joined. For a PC installation it also writes launchers and log and starts
 * the new copy to take over the settings, which travel in a temporary file that this class
 * deletes.
 */
#include "shell/desktop/InstallToModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "platform/Mounts.h"
#include "platform/XdgDirs.h"
#include "shell/desktop/InstallLog.h"
#include "shell/desktop/InstallThread.h"

namespace fs = std::filesystem;

namespace {

// Returns a reference to the pointer itself, so SetInstallHost can assign through it and
// InstallHost reads the same one.
IInstallHost*& RegisteredHost() {
  static IInstallHost* host = nullptr;
  return host;
}

// At most this many subfolders are listed (a folder of thousands is no place to pick from).
constexpr size_t kMaxListedFolders = 2000;

// The character after the root has to be "/", so "/media/usb2" is not taken to be on "/media/usb".
// The empty root holds each absolute path.
bool OnRoot(const std::string& path, const std::string& root) {
  return root.empty() ? !path.empty() && path[0] == '/'
                      : path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                         path[root.size()] == '/');
}

std::string ShownRoot(const std::string& root) { return root.empty() ? "/" : root; }

}  // namespace

std::vector<TInstallDrive> InstallDrivesOf(const std::vector<TMountEntry>& table, const std::string& homeFolder,
                                           const std::function<bool(uint32_t major, uint32_t minor)>& removable) {
  std::vector<TInstallDrive> drives;
  auto add = [&drives](const std::string& mountPoint, bool isRemovable) {
    // "/" is kept as "", so that root + "/name" gives a single slash on any drive.
    const std::string root = mountPoint == "/" ? std::string() : mountPoint;
    const auto found = std::find_if(drives.begin(), drives.end(), [&](const TInstallDrive& d) { return d.Root == root; });
    // A mount point seen again keeps its place in the list but takes the newer kind: a home mount
    // first added as fixed turns removable if its table entry says so.
    if (found != drives.end()) found->Removable = isRemovable;
    else drives.push_back({root, isRemovable});
  };
  add("/", false);
  // Added apart from the loop because home may be on a mount whose source is not under "/dev/",
  // such as a network share, which the loop skips.
  if (const TMountEntry* home = FindMountOf(table, homeFolder)) add(home->MountPoint, false);
  for (const TMountEntry& entry : table) {
    // Sources outside "/dev/" (tmpfs, proc) and loop devices such as "/dev/loop0" are left out.
    const bool disk = entry.Source.compare(0, 5, "/dev/") == 0 && entry.Source.compare(0, 9, "/dev/loop") != 0;
    const bool boot = entry.MountPoint == "/boot" || entry.MountPoint.compare(0, 6, "/boot/") == 0;
    if (!disk || boot || entry.MountPoint.empty() || entry.MountPoint[0] != '/') continue;
    add(entry.MountPoint, removable(entry.Major, entry.Minor));
  }
  return drives;
}

void SetInstallHost(IInstallHost* host) { RegisteredHost() = host; }

IInstallHost& InstallHost() {
  // Throwing here reports a start-up that forgot to register a host, instead of a null reference
  // failing somewhere later.
  if (!RegisteredHost()) throw std::logic_error("no installation host (mounts, program start) is registered");
  return *RegisteredHost();
}

TInstallSources RunningProgramSources() {
  const TProgramLocation& location = ProgramLocation();
  TInstallSources sources;
  sources.ProgramFolder = location.ProgramFolder;
  // Reduced to the bare name, because it is later joined to a folder: FDestination + "/" +
  // ProgramFileName.
  sources.ProgramFileName = fs::path(location.ProgramFileName).filename().string();
  sources.DocumentsFolder = GetDataFolder(4);
  sources.ProgramsFolder = (HomeFolder() / ".local" / "opt").string();
  sources.PcDocumentsFolder = WithTrailingSlash((XdgDocumentsFolder() / "Quillora").string());
  sources.Launchers = InstalledLauncherPaths();
  sources.ExportSettings = [](const std::string& iniFile) {
    // Paths on the program's own medium are written in full: the copy lives elsewhere.
    SetPortableSettingsCopy(true);
    // The error is held in a variable so the portable setting can be switched back before
    // returning, also when saving failed.
    const int error = OptionsHolder().SaveToIniFile(Options(), iniFile);
    SetPortableSettingsCopy(false);
    return error;
  };
  return sources;
}

TInstallToModel::TInstallToModel(bool toPC, IInstallHost& host, TInstallSources sources)
    : FToPC(toPC), FHost(host), FSources(std::move(sources)) {
  FStatus.SetState(TThreadState::Idle);
  FStatus.Position = 0;
}

TInstallToModel::~TInstallToModel() {
  // The worker is stopped and joined first: the settings file is one of the sources it may still
  // be copying.
  FThread.reset();
  DeleteSettingsFile();
}

std::string TInstallToModel::Caption() const { return FToPC ? "Install to PC" : "Install to Removable Drive"; }

std::string TInstallToModel::Introduction() const {
  if (FToPC)
    return "This will install a non-portable copy of Quillora Word Processor on the current host computer.\r\r"
           "Click \"Next\" to proceed.";
  return "Installed on a removable drive (memory flash drive, external hard disk, etc), Quillora Word Processor "
         "becomes portable and will travel with you.\r\r\rOnce created, such a portable copy of Quillora can be run "
         "on any computer directly from the removable drive. No further install is required. Simply plug the "
         "removable drive into the host PC, then launch Quillora from the removable drive itself: Quillora will "
         "automatically use the settings stored on the removable drive. Any change to these settings will "
         "automatically be saved back to the removable drive. No traces will be left on the host PC.\r\r\r"
         "Click \"Next\" to proceed.";
}

std::string TInstallToModel::Prompt() const {
  return FToPC ? "Please choose the fixed drive and the folder where you want to install Quillora:"
               : "Please choose the removable drive and the folder where you want to install Quillora:";
}

std::string TInstallToModel::Note() const {
  if (FToPC)
    return "All the settings and files of your portable copy of Quillora will automatically be transferred to your "
           "PC. In effect, a non-portable clone of your portable Quillora copy will be created on your PC.\r\r"
           "Note that Quillora files already present on your PC (if any) will be overwritten with the "
           "corresponding Quillora files from the removable drive.";
  return "All the settings and files of your standard copy of Quillora will automatically be transferred to that "
         "removable drive.\rIn effect, a portable clone of your current Quillora copy will be created on the "
         "removable drive.\r\rNote that Quillora files already present on the removable drive (if any) will be "
         "overwritten with the corresponding Quillora files from your PC.";
}

std::vector<std::string> TInstallToModel::DrivesOfKind(const std::vector<TInstallDrive>& all) const {
  std::vector<std::string> roots;
  // The two flags have to differ: a portable copy (FToPC false) takes removable drives, an
  // installation on the PC (FToPC true) takes fixed ones.
  for (const TInstallDrive& drive : all)
    if (drive.Removable != FToPC && std::find(roots.begin(), roots.end(), drive.Root) == roots.end())
      roots.push_back(drive.Root);
  return roots;
}

TInstallMounts TInstallToModel::Mounts() const {
  // The drives as they were last listed; "/" is a fixed drive unless listed otherwise.
  const std::vector<TInstallDrive> drives = FAllDrives;
  // The list is captured by value, so the returned functions stay usable after WatchDrives has
  // replaced FAllDrives.
  auto driveOf = [drives](const std::string& path) {
    const TInstallDrive* best = nullptr;
    // The longest matching root wins: "/media/usb/x" lies on both "" and "/media/usb", and the
    // second is taken whatever the list's order.
    for (const TInstallDrive& drive : drives)
      if (OnRoot(path, drive.Root) && (!best || drive.Root.size() >= best->Root.size())) best = &drive;
    // A path on no listed drive, for instance a relative one, counts as being on "/" and fixed.
    return best ? *best : TInstallDrive{};
  };
  TInstallMounts mounts;
  mounts.DriveOf = [driveOf](const std::string& path) { return driveOf(path).Root; };
  mounts.Removable = [driveOf](const std::string& path) { return driveOf(path).Removable; };
  return mounts;
}

void TInstallToModel::Next() {
  // Set before the drives are shown, because NoDrive reports a lack of drives only once the
  // introduction is left.
  FPage = TPage::Destination;
  FAllDrives = FHost.Drives();
  FDrives = DrivesOfKind(FAllDrives);
  FSelected = -1;
  ShowDestination();
}

void TInstallToModel::ShowDestination() {
  // An existing selection is kept; callers that want a new choice set FSelected to -1 first.
  if (NoDrive() || FSelected >= 0) return;
  int index = 0;
  if (FToPC) {
    // On the PC the drive holding the programs folder is preferred; if it is not listed, the first
    // drive stays chosen.
    const std::string programsDrive = Mounts().DriveOf(FSources.ProgramsFolder);
    const auto found = std::find(FDrives.begin(), FDrives.end(), programsDrive);
    if (found != FDrives.end()) index = static_cast<int>(found - FDrives.begin());
  }
  SelectDrive(index);
}

// An empty result can mean the drive "/" as well as no selection; FSelected tells the two apart.
std::string TInstallToModel::SelectedRoot() const { return FSelected >= 0 ? FDrives[FSelected] : std::string(); }

void TInstallToModel::SelectDrive(int index) {
  if (index < 0 || index >= static_cast<int>(FDrives.size())) return;
  // Set before ChangeListFolder, whose normalising asks SelectedRoot for the drive to put in
  // front.
  FSelected = index;
  const std::string root = FDrives[index];
  // An installation on the PC starts in the programs folder when it is on that drive.
  const bool programs = FToPC && Mounts().DriveOf(FSources.ProgramsFolder) == root;
  ChangeListFolder(programs ? FSources.ProgramsFolder : ShownRoot(root));
}

std::string TInstallToModel::DestinationLabel() const { return NoDrive() ? kPleaseConnectText : Prompt(); }

std::vector<std::string> TInstallToModel::ListSubfolders() const {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives an empty list and no exception.
  for (fs::directory_iterator it(FListFolder.empty() ? "/" : FListFolder, error), end; !error && it != end;
       it.increment(error)) {
    // An entry that cannot be examined is passed over; the next increment resets the error, so the
    // listing goes on.
    if (it->is_directory(error) && !error) names.push_back(it->path().filename().string());
    // The limit applies before sorting: in a larger folder the names shown are the first ones the
    // file system returned, not the first of the alphabet.
    if (names.size() >= kMaxListedFolders) break;
  }
  std::sort(names.begin(), names.end());
  return names;
}

void TInstallToModel::ChangeListFolder(const std::string& folder) {
  FListFolder = folder;
  // The raw folder goes in first because NormalisedDestination works on FDestText. Choosing the
  // root "/media/usb" leaves FListFolder at "/media/usb" while the edit shows
  // "/media/usb/Quillora".
  FDestText = folder;
  FDestText = NormalisedDestination();
}

std::string TInstallToModel::NormalisedDestination() const {
  return NormaliseInstallDestination(FDestText, SelectedRoot(), FToPC, Mounts(), FSources.ProgramsFolder);
}

bool TInstallToModel::WatchDrives() {
  if (FToPC || FPage != TPage::Destination) return false;
  std::vector<TInstallDrive> all = FHost.Drives();
  std::vector<std::string> drives = DrivesOfKind(all);
  // Taken over even when the list shown is unchanged, since Mounts judges paths by this list and a
  // drive of the other kind may have come or gone.
  FAllDrives = std::move(all);
  if (drives == FDrives) return false;
  // Read before FDrives is replaced: FSelected is an index into the old list.
  const std::string current = SelectedRoot();
  const bool hadSelection = FSelected >= 0;
  std::string appeared;
  // If several drives appeared since the last look, the first in the host's order is selected.
  for (const std::string& root : drives)
    if (std::find(FDrives.begin(), FDrives.end(), root) == FDrives.end()) {
      appeared = root;
      break;
    }
  FDrives = std::move(drives);
  FSelected = -1;
  const auto indexOf = [this](const std::string& root) {
    const auto found = std::find(FDrives.begin(), FDrives.end(), root);
    return found == FDrives.end() ? -1 : static_cast<int>(found - FDrives.begin());
  };
  if (!appeared.empty() || (FDrives.size() == 1 && !hadSelection)) {
    // A drive plugged in is where the person means to install.
    SelectDrive(appeared.empty() ? 0 : indexOf(appeared));
  } else if (hadSelection && indexOf(current) >= 0) {
    // Only the index is corrected, so a typed destination survives. With "/media/a" and "/media/b"
    // listed and the second selected, losing "/media/a" moves the selection from 1 to 0.
    FSelected = indexOf(current);
  } else {
    // The selected drive is gone: the first remaining one is selected, or none if the list is
    // empty, and the label then asks for a drive.
    ShowDestination();
  }
  return true;
}

bool TInstallToModel::Install() {
  if (!InstallEnabled()) return false;
  FDestination = NormalisedDestination();
  // The edit takes the normalised path, so after a failure the person sees the folder that was
  // really tried.
  FDestText = FDestination;
  CreateFolderTree(FDestination);
  std::error_code error;
  // This check decides, not the result of making the tree; it also catches a plain file standing
  // at that path.
  if (!fs::is_directory(FDestination, error)) {
    ShowMessageDlg("Cannot create folder \"" + RichLiteral(FDestination) + "\".", mtError, mbOK);
    return false;
  }
  std::vector<TInstallEntry> entries;
  if (FToPC) {
    entries = PcCopyList(FSources.ProgramFolder, FSources.ProgramFileName, FSources.PcDocumentsFolder, FDestination);
  } else {
    // The settings have to be in their file before the list is built, as the list names it as a
    // source. An empty name means MakeSettingsFile has already shown its message.
    const std::string settings = MakeSettingsFile();
    if (settings.empty()) return false;
    entries = PortableCopyList(FSources.ProgramFolder, FSources.ProgramFileName, FSources.DocumentsFolder, settings,
                               FDestination);
  }
  // Leaving the destination page turns InstallEnabled off, so a second Install cannot replace the
  // running worker.
  FPage = TPage::Copying;
  // Whole-number arithmetic: 200 entries give a maximum of 220, so copying ends at 200 and the
  // last step comes with FFinished.
  FMaximum = static_cast<int64_t>(entries.size()) * 110 / 100;
  // Set before the worker exists, so the status record is complete when copying starts.
  FStatus.Maximum = FMaximum;
  FThread = std::make_unique<TInstallThread>(std::move(entries), FStatus);
  return true;
}

int64_t TInstallToModel::ProgressPosition() const { return FFinished ? FMaximum : FStatus.Position.load(); }

TInstallToModel::TProgress TInstallToModel::Tick() {
  // Later ticks end here, so the closing steps are not run again.
  if (FFinished) return TProgress::Finished;
  if (!FThread) return TProgress::Copying;
  switch (FStatus.State()) {
    case TThreadState::MessageAsked:
      // The worker put the question into the status record; the message is shown on the thread
      // that calls Tick, and its result goes back as the answer.
      FStatus.AnswerQuestion([](const std::string& text, uint8_t kind, uint16_t buttons) {
        return ShowMessageDlg(text, kind, buttons);
      });
      return TProgress::Copying;
    // Reached after an Abort as well as after a stop request. Files already copied stay at the
    // destination; just the temporary settings file is removed.
    case TThreadState::Failed:
      FThread->Wait();
      DeleteSettingsFile();
      return TProgress::Cancelled;
    case TThreadState::Finished:
      // The thread is joined before Finish, which may delete the settings file or start the copied
      // program.
      FThread->Wait();
      Finish();
      return TProgress::Finished;
    default: return TProgress::Copying;
  }
}

bool TInstallToModel::CloseQuery() {
  if (!FThread || FFinished) return true;
  // The change succeeds from Running alone, in one step, so a worker that has just ended or asked
  // something is not overwritten with Paused.
  if (!FStatus.ChangeState(TThreadState::Running, TThreadState::Paused)) {
    // Between files the worker may have ended; a question on the way is answered first.
    const TThreadState state = FStatus.State();
    // While a question is open this gives false and the dialog stays until Tick has relayed it. A
    // worker that ended or was already asked to stop does not hold the dialog back.
    return state == TThreadState::Finished || state == TThreadState::Failed || state == TThreadState::StopAsked;
  }
  if (ShowMessageDlg("Are you sure that you want to abort the installation?", mtConfirmation, mbNo | mbAbort) ==
      mrAbort) {
    // The dialog may close at once; the destructor waits for the worker to end.
    FStatus.SetState(TThreadState::StopAsked);
    return true;
  }
  FStatus.SetState(TThreadState::Running);
  return false;
}

void TInstallToModel::Finish() {
  // Set before any message is shown: a Tick or CloseQuery arriving while one is open then returns
  // early and does not start a second finish.
  FFinished = true;
  if (FToPC) {
    FinishOnPC();
    return;
  }
  // The copy holds the settings now; the temporary file has served.
  DeleteSettingsFile();
  ShowMessageDlg("A portable copy of your Quillora has been successfully installed to drive \"" +
                     RichLiteral(ShownRoot(Mounts().DriveOf(FDestination))) +
                     "\".\r\rTo launch it, run the following executable file:\r\r" +
                     RichLiteral(FDestination + "/" + FSources.ProgramFileName),
                 mtInformation, mbOK);
  FHost.OpenFolder(FDestination);
}

void TInstallToModel::FinishOnPC() {
  const std::string program = FDestination + "/" + FSources.ProgramFileName;
  const fs::path logFile = fs::path(FDestination) / kInstallLogName;
  TInstallLog log;
  // An earlier installation's log in the same folder is continued, so files it listed can still be
  // uninstalled.
  log.Load(logFile);
  WriteInstalledLaunchers(program, FDestination, FSources.Launchers, log);
  log.AddFileCopy(program);
  log.AddFileCopy(FDestination + "/Hyphenation.dat");
  // Saved after all additions and before the new copy starts, so the log is written however the
  // settings step turns out.
  log.Save(logFile);
  // The new copy loads the settings from the file, keeps them as its own and ends at once.
  const std::string settings = MakeSettingsFile();
  if (!settings.empty()) {
    const int64_t pid = FHost.StartProgram(program, {"-lsi", "-sfn", settings, "-ssr", "-sd"});
    if (pid == 0) {
      ShowMessageDlg("The settings could not be passed to the new copy: \"" + RichLiteral(program) + "\" did not start.",
                     mtError, mbOK);
    } else {
      // The steady clock does not jump when the system time is changed. With the default of 20000
      // ms the wait ends after about 20 seconds, or sooner when the new copy ends.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NewCopyWaitMilliseconds);
      while (FHost.ProgramRunning(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached whether the new copy ended, ran past the deadline or never started, so the settings
    // do not stay behind.
    DeleteSettingsFile();
  }
  ShowMessageDlg("A non-portable copy of Quillora has been successfully installed to your PC.\r\rTo launch it, "
                 "double-click the Quillora shortcut on your Desktop.",
                 mtInformation, mbOK);
}

std::string TInstallToModel::MakeSettingsFile() {
  // Removes the file of an earlier attempt, since FSettingsFile can remember just one name.
  DeleteSettingsFile();
  // Made exclusively, readable by the user alone, in the process's private folder.
  std::string file = UniqueTempFileName(".ini");
  if (file.empty() || !FSources.ExportSettings) {
    ShowMessageDlg("The settings could not be saved to a temporary file.", mtError, mbOK);
    return {};
  }
  // Remembered before the export, so a failed export or the destructor finds the file to delete.
  FSettingsFile = file;
  const int error = FSources.ExportSettings(file);
  ::chmod(file.c_str(), 0600);
  if (error != 0) {
    // This clears FSettingsFile; the message below therefore uses the local name.
    DeleteSettingsFile();
    ShowMessageDlg("The settings could not be saved to \"" + RichLiteral(file) + "\".", mtError, mbOK);
    return {};
  }
  return file;
}

void TInstallToModel::DeleteSettingsFile() {
  // Makes repeated calls harmless: Tick, Finish and the destructor may each call this for the same
  // file.
  if (FSettingsFile.empty()) return;
  std::error_code error;
  fs::remove(FSettingsFile, error);
  // The name is forgotten even if removing failed, so the removal is tried once and not repeated.
  FSettingsFile.clear();
}
