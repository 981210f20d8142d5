/*
 * Builds the text of desktop launchers, keeps the installation's log as a list of lines, and takes
 * a logged installation away again. Installing loads an existing log, writes the launchers, adds a
 * line per file and saves; nothing reaches the disk's log before that save. Uninstalling reads the
 * same lines back, but treats them as claims to be checked: a path has to be one of the caller's
 * launchers or resolve to a place inside the folder before it is deleted.
 */
#include "shell/desktop/InstallLog.h"

#include <algorithm>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/WholeFiles.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// A log larger than this is no log the installation wrote.
constexpr int64_t kMaxLogBytes = 1 << 20;

// compare limits the range to the text's own length, so a text shorter than start compares unequal
// instead of throwing.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Value escapes of the desktop-entry format (applied to the whole Exec value).
std::string EscapedValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      // Backslashes that DesktopExecArgument put in are doubled here too, so the format's two
      // readings, first value and then argument, each take off one layer.
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// The path lies strictly inside folder, both lexically and as the file system resolves its folder:
// no "..", no link on the way that leads out.
bool StrictlyInside(const fs::path& path, const fs::path& folder) {
  // A path that normalising would change, such as "/opt/q/./a", is refused rather than repaired.
  if (!path.is_absolute() || path.lexically_normal() != path) return false;
  for (const fs::path& part : path)
    if (part == "..") return false;
  // For folder "/opt/q", "/opt/q/a" gives "a", the folder itself gives "." and "/opt/x" gives
  // "../x"; the last two are refused.
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return false;
  std::error_code error;
  const fs::path realFolder = fs::canonical(folder, error);
  if (error) return false;
  // The parent is resolved and not the path itself: a link as last element has to be judged by
  // where it lies, since the link is what gets deleted.
  const fs::path realParent = fs::canonical(path.parent_path(), error);
  if (error) return false;
  const fs::path inside = realParent.lexically_relative(realFolder);
  // "." passes here, unlike above: it means the file lies directly in the folder.
  return !inside.empty() && *inside.begin() != "..";
}

// A file or a link (never a folder) goes.
bool RemoveFileItself(const fs::path& path) {
  std::error_code error;
  // symlink_status looks at a link itself, so a link to a folder counts as a link and can go,
  // while a real folder is refused.
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !(fs::is_regular_file(status) || fs::is_symlink(status))) return false;
  return fs::remove(path, error) && !error;
}

}  // namespace

std::vector<fs::path> InstalledLauncherPaths(const fs::path& dataHome, const fs::path& desktopFolder) {
  return {dataHome / "applications" / kInstalledLauncherName, desktopFolder / kInstalledLauncherName};
}

std::vector<fs::path> InstalledLauncherPaths() { return InstalledLauncherPaths(XdgDataHome(), XdgDesktopFolder()); }

std::string DesktopExecArgument(const std::string& argument) {
  std::string out;
  // An empty argument becomes a pair of quotes; without them it would vanish from the command
  // line.
  bool quote = argument.empty();
  for (const char c : argument) {
    // "%" starts a field code in an Exec line, quoted or not, so it is doubled without asking for
    // quotes: "/opt/100% a" becomes "/opt/100%% a" within quotes.
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out += '\\';
      quote = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\'' || c == '>' || c == '<' || c == '~' || c == '|' ||
               c == '&' || c == ';' || c == '*' || c == '?' || c == '#' || c == '(' || c == ')') {
      quote = true;
    }
    out += c;
  }
  return quote ? "\"" + out + "\"" : out;
}

// Exec takes both escapes in this order: /opt/a$b is first quoted as "/opt/a\$b", then written as
// "/opt/a\\$b". The %F is added afterwards, as its percent sign has to stay single. Path is no
// command line and takes the value escapes alone.
std::string InstalledLauncherText(const std::string& program, const std::string& folder) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quillora Word Processor\n"
         "Comment=Compact, fast-loading, but still powerful and efficient word processor\n"
         "Exec=" +
         EscapedValue(DesktopExecArgument(program)) + " %F\n" + "Path=" + EscapedValue(folder) +
         "\n"
         "Terminal=false\n"
         "Categories=Office;WordProcessor;\n"
         "MimeType=application/rtf;text/rtf;text/plain;\n";
}

void TInstallLog::Load(const fs::path& file) {
  // Cleared before reading, so a failed load leaves an empty log and not the lines of an earlier
  // one.
  FLines.clear();
  std::string bytes;
  if (ReadWholeFile(file, kMaxLogBytes, bytes)) Parse(bytes);
}

void TInstallLog::Parse(std::string_view text) {
  FLines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end still counts; start then passes the text's size and the loop
    // ends. Blank lines in between are kept.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    FLines.push_back(std::move(line));
    start = end + 1;
  }
}

void TInstallLog::AddFileCopy(const std::string& path) {
  // The whole line is compared, so installing again into the same folder does not lengthen the
  // log.
  const std::string line = kInstallLogPrefix + path;
  if (std::find(FLines.begin(), FLines.end(), line) == FLines.end()) FLines.push_back(line);
}

bool TInstallLog::Save(const fs::path& file) const {
  std::string text;
  for (const std::string& line : FLines) text += line + "\n";
  return SaveFileAtomically(file, text) == 0;
}

std::vector<std::string> TInstallLog::FileCopies() const {
  std::vector<std::string> paths;
  for (const std::string& line : FLines)
    if (StartsWith(line, kInstallLogPrefix)) paths.push_back(line.substr(std::string(kInstallLogPrefix).size()));
  return paths;
}

void WriteInstalledLaunchers(const std::string& program, const std::string& installFolder,
                             const std::vector<fs::path>& launchers, TInstallLog& log) {
  const std::string text = InstalledLauncherText(program, installFolder);
  for (const fs::path& launcher : launchers) {
    std::error_code error;
    // The error is not looked at: without its folder the save below fails, and that keeps the
    // launcher out of the log.
    fs::create_directories(launcher.parent_path(), error);
    // A launcher runs what it names: it is the user's alone to change.
    if (SaveFileAtomically(launcher, text, 0700) == 0) log.AddFileCopy(launcher.string());
  }
}

std::vector<std::string> RemoveLoggedInstallation(const fs::path& installFolder, const std::vector<fs::path>& launchers) {
  std::vector<std::string> removed;
  fs::path folder = installFolder.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // no final "/"
  const fs::path logFile = folder / kInstallLogName;
  TInstallLog log;
  log.Load(logFile);
  for (const std::string& text : log.FileCopies()) {
    const fs::path path(text);
    // Launchers lie outside the installation folder, so they are matched by exact path instead of
    // the inside check.
    const bool launcher = std::find(launchers.begin(), launchers.end(), path) != launchers.end();
    // A line naming the log itself is passed over; the log goes after the loop.
    if (path == logFile || !(launcher || StrictlyInside(path, folder))) continue;
    if (RemoveFileItself(path)) removed.push_back(text);
  }
  // The log has to go before the emptiness check, or it would itself keep the folder from being
  // empty.
  if (RemoveFileItself(logFile)) removed.push_back(logFile.string());
  std::error_code error;
  if (fs::is_empty(folder, error) && !error) fs::remove(folder, error);
  return removed;
}
