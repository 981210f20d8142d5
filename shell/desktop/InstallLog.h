#pragma once
// An installation on the PC keeps "Install.log" in its folder: a "File Copy: <path>" line for each
// file the installation put in place and the uninstaller takes away again (the program, its
// hyphenation data, the launchers). Uninstalling removes only what the log lists inside the
// installation folder and the installation's own launchers, whatever else the log names: the log
// is a file anybody who can write the folder can change.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kInstallLogName = "Install.log";
inline constexpr const char* kInstallLogPrefix = "File Copy: ";
// The launchers of an installed copy, in the applications folder and on the desktop; another
// name than the desktop entry of the file associations, which belongs to the packaged program.
inline constexpr const char* kInstalledLauncherName = "quillora-word-processor.desktop";

// The two launchers of an installation: dataHome/applications and the desktop folder.
std::vector<std::filesystem::path> InstalledLauncherPaths(const std::filesystem::path& dataHome,
                                                          const std::filesystem::path& desktopFolder);
// From $XDG_DATA_HOME and the user's desktop folder.
std::vector<std::filesystem::path> InstalledLauncherPaths();

// One argument of a launcher's Exec line: quoted when it holds anything but plain characters, with
// the characters the desktop-entry format reserves escaped ("%" doubled).
std::string DesktopExecArgument(const std::string& argument);
// The text of a launcher that starts program (an absolute path) in folder.
std::string InstalledLauncherText(const std::string& program, const std::string& folder);

class TInstallLog {
public:
  // The lines of the log file; none when it is missing, unreadable or larger than a log gets.
  void Load(const std::filesystem::path& file);
  // The lines of a log's text; line ends CR LF or LF.
  void Parse(std::string_view text);
  // Adds "File Copy: " + path unless the log lists it already.
  void AddFileCopy(const std::string& path);
  // False when the file could not be written.
  bool Save(const std::filesystem::path& file) const;
  // The paths of the "File Copy: " lines, in their order.
  std::vector<std::string> FileCopies() const;
  const std::vector<std::string>& Lines() const { return FLines; }

private:
  std::vector<std::string> FLines;
};

// Writes each launcher for the program (its folders made when missing) and adds it to the log;
// a launcher that cannot be written is left out of the log.
void WriteInstalledLaunchers(const std::string& program, const std::string& installFolder,
                             const std::vector<std::filesystem::path>& launchers, TInstallLog& log);

// Removes what installFolder's "Install.log" lists: files strictly inside the folder (a path with
// "..", a relative one, or one reached through a link to elsewhere is left alone; a link itself is
// removed, never followed) and those of the launchers the log lists; then the log, and the folder
// when that left it empty. Folders and anything else are never removed. The paths removed.
std::vector<std::string> RemoveLoggedInstallation(const std::filesystem::path& installFolder,
                                                  const std::vector<std::filesystem::path>& launchers);
