#pragma once
// Document projects: a small text file (".qdpr") listing a set of documents, one stored path a
// line (CR LF between lines), the active one marked with "*". Opening a project closes the open
// documents and opens the listed ones; saving records the open documents.
#include <functional>
#include <string>
#include <vector>

class TDocDispatcher;

class TDocProject {
public:
  std::string FileName;  // empty until the file was read or written
};

inline constexpr int kMaxProjectLines = 100;

// Reads the whole file into text (Retry/Cancel on errors); the project takes the name.
bool LoadDocProject(TDocProject& project, const std::string& fileName, std::string& text);
// The project text of the open documents, in their order.
std::string DocProjectText(const TDocDispatcher& dispatcher);
// Writes the open documents' list unless the file holds it already. The file is replaced as a
// whole, so a failed or cancelled write keeps the old list.
bool SaveDocProject(TDocProject& project, const TDocDispatcher& dispatcher, const std::string& fileName);
// A text holding a byte below 32 other than CR and LF is no project.
bool IsProjectText(const std::string& text);
// path with its mount root (driveOf) replaced by that of projectFile.
using TDriveOf = std::function<std::string(const std::string& path)>;
std::string ToProjectDrive(const std::string& path, const std::string& projectFile, const TDriveOf& driveOf);

// The documents of a project text: the first lines, expanded from stored form, relative ones
// taken from the project's folder. When some are missing and all of them exist on the project
// file's drive, the project moved with its documents: every path is taken on that drive.
struct TProjectEntries {
  std::vector<std::string> Paths;
  int Active = -1;  // the entry marked "*"
  bool Relocated = false;
};
using TFileExists = std::function<bool(const std::string& path)>;
TProjectEntries ProjectEntries(const std::string& text, const std::string& projectFile, const TFileExists& exists,
                               const TDriveOf& driveOf);
// Opens a project from OpenPath: closes what is open, opens the listed documents.
bool OpenDocProject(TDocDispatcher& dispatcher, const std::string& path);
