/*
 * Stores the set of open documents as a text list, one path per line with an asterisk before the
 * active one, and opens such a list again. Saving walks the dispatcher's open documents; opening
 * reads and checks the text, closes what is open, resolves the paths and hands them to the
 * dispatcher one by one. The order in OpenDocProject matters, because the previous project's list
 * is built from documents that must still be open.
 */
#include "shell/documents/DocProjects.h"

#include <strings.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "document/Doc.h"
#include "platform/AtomicFile.h"
#include "shell/documents/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

// The lines of a project text (CR, LF or CR LF), empty ones left out, at most the first ones.
std::vector<std::string> ProjectLines(const std::string& text) {
  std::vector<std::string> lines;
  int counted = 0;
  size_t start = 0;
  while (start <= text.size() && counted < kMaxProjectLines) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // Empty lines count towards the limit too, although they are not returned.
    ++counted;
    if (end > start) lines.push_back(text.substr(start, end - start));
    if (end >= text.size()) break;
    // CR LF is skipped as one break: in "a\r\nb" the break is at 1 and the next line starts at 3.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// The opened flag lets the caller tell a file that cannot be opened from one that fails while
// being read. The text is replaced only on success, and an empty file counts as success.
bool ReadWholeFile(const std::string& fileName, std::string& text, bool& opened) {
  std::ifstream in(fileName, std::ios::binary);
  opened = static_cast<bool>(in);
  if (!opened) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  text = bytes.str();
  return true;
}

}  // namespace

bool LoadDocProject(TDocProject& project, const std::string& fileName, std::string& text) {
  for (;;) {
    bool opened = false;
    if (ReadWholeFile(fileName, text, opened)) break;
    const char* message = opened ? "Error reading file \"%s\"." : "Cannot open file \"%s\".";
    if (ShowMessageDlg(FillIn(message, fileName), mtError, mbRetryCancel) != mrRetry) return false;
  }
  project.FileName = fileName;
  return true;
}

std::string DocProjectText(const TDocDispatcher& dispatcher) {
  std::string text;
  for (const auto& entry : dispatcher.Docs()) {
    const TDoc& doc = *entry->Doc;
    if (doc.Flag(dfNewDocument) || doc.FileName.empty()) continue;
    // A restored document whose own file is gone would leave an entry that cannot be opened.
    if (entry->Save.RestoredFromSafeCopy && !fs::exists(doc.FileName)) continue;
    if (!text.empty()) text += "\r\n";
    if (&doc == dispatcher.ActiveDoc()) text += "*";
    text += ShortenStoredPath(doc.FileName.string());
  }
  return text;
}

bool SaveDocProject(TDocProject& project, const TDocDispatcher& dispatcher, const std::string& fileName) {
  const std::string text = DocProjectText(dispatcher);
  std::string old;
  bool opened = false;
  // An identical list on disk is not written again; the project only takes the file name.
  if (ReadWholeFile(fileName, old, opened) && old == text) {
    project.FileName = fileName;
    return true;
  }
  // Written beside the file and put in its place, so the old list stays until the new one is
  // complete.
  for (;;) {
    if (SaveFileAtomically(fileName, text) == 0) break;
    const int answer = ShowMessageDlg(FillIn("Error writing file \"%s\".", fileName), mtError, mbRetry | mbCancel | mbIgnore);
    // Ignore counts as success though nothing was written, so OpenDocProject carries on; the
    // project keeps its earlier file name.
    if (answer == mrIgnore) return true;
    if (answer != mrRetry) return false;
  }
  project.FileName = fileName;
  return true;
}

// Rejects text with control characters other than line breaks, tabs included. The cast keeps bytes
// from 128 up, as in UTF-8 names, from comparing as negative where char is signed.
bool IsProjectText(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') return false;
  return true;
}

std::string ToProjectDrive(const std::string& path, const std::string& projectFile, const TDriveOf& driveOf) {
  const std::string from = driveOf(path);
  const std::string to = driveOf(projectFile);
  // The drive is exchanged only if the path literally begins with it. With drives "C:" and "E:",
  // "C:\a.rtf" becomes "E:\a.rtf".
  if (path.compare(0, from.size(), from) != 0) return path;
  return to + path.substr(from.size());
}

TProjectEntries ProjectEntries(const std::string& text, const std::string& projectFile, const TFileExists& exists,
                               const TDriveOf& driveOf) {
  TProjectEntries entries;
  const fs::path folder = fs::path(projectFile).parent_path();
  int missing = 0, onProjectDrive = 0;
  for (const std::string& line : ProjectLines(text)) {
    const bool active = line[0] == '*';
    std::string path = ExpandStoredPath(active ? line.substr(1) : line);
    if (path.empty()) continue;
    // A bare file name is taken from the project's own folder, not the current directory.
    if (!fs::path(path).has_parent_path()) path = (folder / path).string();
    // The index is that of the path appended below; if several lines carry an asterisk, the last
    // one wins.
    if (active) entries.Active = static_cast<int>(entries.Paths.size());
    if (!exists(path)) ++missing;
    if (exists(ToProjectDrive(path, projectFile, driveOf))) ++onProjectDrive;
    entries.Paths.push_back(path);
  }
  // Relocation is all or nothing: with three paths and one missing, all three move if each exists
  // on the project's drive; if only two do, none moves.
  entries.Relocated = missing > 0 && onProjectDrive == static_cast<int>(entries.Paths.size());
  if (entries.Relocated)
    for (std::string& path : entries.Paths) path = ToProjectDrive(path, projectFile, driveOf);
  return entries;
}

bool OpenDocProject(TDocDispatcher& dispatcher, const std::string& path) {
  // Refuses a nested call while the entries of a project are being opened.
  if (dispatcher.Flags & dfOpeningProject) return false;
  if ((dispatcher.Flags & dfStartingUp) && (dispatcher.Project || dispatcher.DocCount() > 0)) return false;
  if (dispatcher.Project && strcasecmp(dispatcher.Project->FileName.c_str(), path.c_str()) == 0) return false;

  auto project = std::make_unique<TDocProject>();
  std::string text;
  // Loading and checking come before anything is closed, so a bad file leaves the open documents
  // and project as they were.
  if (!LoadDocProject(*project, path, text) || !IsProjectText(text)) return false;
  // Every document is asked about before the first one closes, so a refusal keeps them all open.
  for (const auto& entry : dispatcher.Docs())
    if (!dispatcher.Host().QueryCloseDoc(*entry->Doc)) return false;
  if (dispatcher.Project) {
    // Has to run before the documents close, since the list is made from those still open.
    if (!SaveDocProject(*dispatcher.Project, dispatcher, dispatcher.Project->FileName)) return false;
    dispatcher.Project.reset();
    dispatcher.Host().ProjectChanged();
  }
  while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
  dispatcher.Project = std::move(project);

  const TProjectEntries entries = ProjectEntries(
      text, path, [](const std::string& file) { std::error_code ec; return fs::exists(file, ec); }, &DriveOf);
  dispatcher.Flags |= dfOpeningProject;
  // Project files listed inside a project are skipped.
  for (const std::string& entry : entries.Paths)
    if (!IsProjectFile(entry)) dispatcher.OpenPath(entry);
  dispatcher.Flags &= ~dfOpeningProject;
  const std::string active = entries.Active >= 0 ? entries.Paths[entries.Active] : std::string();
  if (!(dispatcher.Flags & dfStartingUp)) {
    if (TDoc* doc = active.empty() ? nullptr : dispatcher.FindDocByName(active, true)) dispatcher.ActivateDoc(*doc);
  } else if (dispatcher.DocCount() > 0) {
    // During start-up activation is only noted here, for when everything has been opened.
    dispatcher.DocToActivate = active;
  } else {
    // A project that opened no document at start-up is dropped again.
    dispatcher.Project.reset();
  }
  dispatcher.Host().ProjectChanged();
  dispatcher.Host().InvalidateCommandStates();
  return true;
}
