#pragma once
// Batch conversion: every document of the chosen types in a folder (and, when asked, in its
// subfolders) is opened into a windowless document and saved through Save As without a dialog
// in one target format, under a destination folder with the same relative paths. The format
// check of Save As runs as for a person's save, so a target that loses formatting asks the
// format-loss question (or takes its stored answer) for each such document.
//
// The job works on plain inputs; the Batch Conversion dialog validates and runs it, tests run
// it without a display. What it needs of the program (the status bar, the password question,
// the loader's and the save commands' services) comes in TBatchServices.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "files/DocOpening.h"
#include "files/SaveCommands.h"
#include "formats/epub/EpubBuilder.h"

// The source types by their tags (1..6) in the dialog's order.
inline constexpr int kBatchSourceTypeCount = 6;
inline constexpr const char* kBatchSourceNames[kBatchSourceTypeCount] = {"RTF", "DOC", "DOCX", "ODT", "COD", "TXT"};
inline constexpr const char* kBatchSourceMasks[kBatchSourceTypeCount] = {"*.rtf", "*.doc", "*.docx",
                                                                         "*.odt", "*.cod", "*.txt"};

// A target format: its name in the list and its document format id (the e-book export has none).
struct TBatchTarget {
  const char* Name = "";
  int32_t Format = 0;
};
inline constexpr int32_t kBatchFormatEpub = -2;
// Every target in the list's order: RTF, DOC, DOCX, COD, TXT, EPUB.
inline constexpr TBatchTarget kBatchTargets[] = {{"RTF", 0}, {"DOC", 1}, {"DOCX", 2},
                                                 {"COD", 4}, {"TXT", 6}, {"EPUB", kBatchFormatEpub}};
// The targets that can be written now (a document format with its writer, the e-book export).
std::vector<TBatchTarget> AvailableBatchTargets();
// The target of that name (no case); nullptr when there is none or it cannot be written.
const TBatchTarget* FindBatchTarget(const std::string& name);

// A file name matches a mask "*.ext" when its extension is exactly ext, without case ("*.doc"
// never takes report.docx); "*" and "*.*" take every name.
bool MatchesBatchMask(const std::filesystem::path& file, const std::string& mask);

// Adds the files of the folder that match the mask to files. With subfolders, first every
// subfolder is searched in directory order, except hidden ones (a name starting with a dot) and
// links to folders (which could lead back up); then the folder's own files, hidden ones included.
void FindBatchFiles(const std::filesystem::path& folder, const std::string& mask, bool subfolders,
                    std::vector<std::filesystem::path>& files);

// The converted file of a source: the destination plus the source's path relative to the source
// folder, with the extension "." + the lower-case target name. Empty when the source does not
// lie under the source folder or the result would not lie under the destination.
std::filesystem::path BatchTargetPath(const std::filesystem::path& file, const std::filesystem::path& sourceFolder,
                                      const std::filesystem::path& destination, const std::string& targetName);

// What the dialog asks for.
struct TBatchRequest {
  std::filesystem::path SourceFolder;
  std::vector<std::string> Masks;  // of the checked types
  bool Subfolders = false;
  std::string TargetName;          // "RTF" ... "EPUB"
  std::filesystem::path Destination;
};

inline constexpr const char* kBatchMsgNoType = "Please choose at least one document type to convert.";
inline constexpr const char* kBatchMsgNoFiles =
    "The specified source folder does not contain document files of the requested type.";
inline constexpr const char* kBatchMsgReplacesSources =
    "The converted documents would replace the documents they are made from (\"%s\").\r\rPlease choose another "
    "folder to put converted files to.";
inline constexpr const char* kBatchMsgNoTarget = "Please choose the format to convert documents to.";
inline constexpr const char* kBatchMsgProgress = "Converting document %d of %d (%s) ...";
inline constexpr const char* kBatchMsgCannotOpen =
    "The batch conversion stopped: document \"%s\" could not be opened. The documents converted before it are "
    "kept.";
inline constexpr const char* kBatchMsgLeftOut = "These documents were not converted:\r%s";
inline constexpr const char* kBatchMsgSameTarget = "\"%s\": its converted file \"%s\" is already made from \"%s\".";
inline constexpr const char* kBatchMsgOutsideDestination = "\"%s\": its converted file would lie outside \"%s\".";

// The OK button's check: the files to convert, sorted, in files; an empty answer when the run
// may start, else the message to show (the dialog stays open). A destination where a converted
// file would replace one of the sources is refused.
std::string PrepareBatchConversion(const TBatchRequest& request, std::vector<std::filesystem::path>& files);

// What the run needs of the program around it.
class IBatchConversionHost {
public:
  virtual ~IBatchConversionHost();
  // The status bar in message mode with this text, painted at once.
  virtual void ShowBatchProgress(const std::string& text) = 0;
  // The run is over: the status bar's normal panels, the command states refreshed.
  virtual void EndBatchProgress() = 0;
  // The password every encrypted document of the run is saved under (UTF-8); false when
  // cancelled.
  virtual bool AskPasswordForSaving(std::string& password) = 0;
  // An e-book the run has written: the e-book converter beside the program (when there is one)
  // is run on it.
  virtual void BookWritten(const std::filesystem::path& book) = 0;
};

struct TBatchServices {
  IBatchConversionHost* Host = nullptr;  // required
  // The loader's services (Ui required); the run adds its batch flag to the dispatcher's answers.
  TLoadServices Load;
  // The save commands (Dialog and Host required): the "Save Document As" dialog answers a No to
  // the format-loss question. The run adds ssBatchConversion.
  TSaveCommands Save;
  // The e-book export's settings and the author of a book whose document names none.
  TEpubSettings Epub;
  AnsiString UserName;
};

struct TBatchReport {
  int32_t Converted = 0;
  int32_t Failed = 0;        // Save As failed; the run went on
  int32_t Vanished = 0;      // deleted after the list was made, skipped
  bool Stopped = false;      // a source could not be opened, or a question was cancelled
  std::filesystem::path StoppedAt;
  // Files not converted because their converted file was taken or would lie outside the
  // destination, each with the reason shown.
  std::vector<std::pair<std::filesystem::path, std::string>> LeftOut;
};

// Converts the listed files (PrepareBatchConversion's list) as the request says.
TBatchReport RunBatchConversion(const TBatchRequest& request, const std::vector<std::filesystem::path>& files,
                                TBatchServices& services);
