#pragma once
// The e-book export: a document written as an EPUB 2 book (OCF container, OPF 2.0 package,
// NCX 2005-1 navigation, XHTML 1.1 pages under a size budget, one style sheet of classes by
// frequency, pictures, symbol characters as pictures, a cover and, when asked, its fonts).
//
// The document is never changed: what the export prepares (a page break or a full-page picture
// starting a page file of its own, the cover made to fit the page, the table of contents given
// an anchor) is a view the builder keeps of the paragraphs, so the document, its undo and its
// redo history are the same afterwards whatever happens. The book is made in memory and put in
// place through a temporary file renamed over the target: a failed write leaves the previous
// book of that name as it was and nothing behind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"
#include "formats/epub/EpubText.h"

class TDoc;
class TDocObject;
struct TLoadSaveOptions;

// The book's metadata, as the Save As eBook dialog takes it.
struct TSaveDocAsEbook_Options {
  WideString Title, Author, Subject, Description, Publisher, Identifier, Coverage, Rights, Price, Date;
};

// Font saving modes.
enum TEbookFontSave : int32_t { efsDontSave = 0, efsSave = 1, efsSaveAndEmbed = 2 };

// Which picture is the cover: the builder's own choice (the "_ebook_cover" bookmark, else a
// large picture alone at the start), none, the picture at a position, or a picture file.
enum TEpubCover : int32_t { ecAutomatic = 0, ecNone = 1, ecPicture = 2, ecFile = 3 };

// The export's settings (the "Ebook..." options of the load-and-save section).
struct TEpubSettings {
  bool SaveMargins = false;
  int32_t MarginUnit = 2;  // "%", "in", "cm", "em", "pt", "px"
  AnsiString MarginLeft = "0.5", MarginRight = "0.5", MarginTop = "0.5", MarginBottom = "0.5";
  int32_t FontSave = efsSave;
  AnsiString EmbedExceptions;  // font names joined with "||"
  bool NoteContNum = true;
  bool EncloseNoteRef = true;
  bool Limit300KB = true;  // keep page files under 250,000 bytes
  bool ForceManualLists = false;  // every list number as text, no HTML lists
  TEpubGuidSource Guid;    // empty: NewEpubGuid
  int32_t Cover = ecAutomatic;
  TDocPos CoverPosition;             // ecPicture
  std::filesystem::path CoverFile;   // ecFile

  static TEpubSettings FromOptions(const TLoadSaveOptions& options);
};

// One build: the book's files in archive order ("mimetype" first) and the sizes that steer the
// budget loop.
struct TEpubFiles {
  std::vector<std::pair<std::string, std::string>> Entries;
  int32_t SoftBreaks = 0;    // page boundaries that are neither picture pages nor hard page starts
  int64_t TotalSize = 0;     // bytes of all page files
  int64_t LargestSize = 0;   // bytes of the largest page file
  const std::string* Find(const std::string& name) const;
};

inline constexpr int32_t kEpubNoBudget = 2147483647;

// Builds the book's files for one budget (characters per page file).
TEpubFiles BuildEpub(TDoc& doc, const TSaveDocAsEbook_Options& options, const TEpubSettings& settings, int32_t budget);

// What SaveDocAsEpub reports besides success.
struct TEpubReport {
  int32_t Builds = 0;       // runs of the builder the budget loop took
  TEpubFiles Last;          // the build that was written
};

// Writes the book of the document to fileName: with Limit300KB the budget loop (245,000
// characters, rebuilt while a page file is above 250,000 bytes, or once without a budget when
// the whole book fits), else one build without a budget. False, with error holding the message
// for the user, when the file could not be written.
bool SaveDocAsEpub(TDoc& doc, const std::filesystem::path& fileName, const TSaveDocAsEbook_Options& options,
                   const TEpubSettings& settings, std::string& error, TEpubReport* report = nullptr);

// Puts the files into an EPUB archive at fileName ("mimetype" stored, first). On failure error,
// when given, is the system's reason (an errno value; 0 when it gave none).
bool WriteEpubArchive(const TEpubFiles& files, const std::filesystem::path& fileName, int* error = nullptr);

// A cover candidate: fit to the page, or at least 200 pixels both ways at 96 dpi.
bool IsEpubCoverPicture(const TDocObject* object);

