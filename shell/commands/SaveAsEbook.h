#pragma once
// Save As eBook: the book file is asked for, the Save As eBook dialog takes the book's metadata
// (remembered per document), its cover and the export options, and the book is written; the
// dialog can show the book in the desktop's e-book reader first. A KindleGen beside the program
// converts every book written. TEbookForm, TEbookPgMargForm and TEbookEmbedForm are the
// dialogs' models; their forms live in ui/.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/Types.h"
#include "formats/epub/EpubBuilder.h"

class TDoc;
class TDocObject;
class TEbookForm;
class TEbookPgMargForm;
class TEbookEmbedForm;

// What the command and its dialogs ask of the windows and the desktop.
class IEbookDialogs {
public:
  virtual ~IEbookDialogs() = default;
  // The save dialog "Save Document As eBook...": fileName in and out; false on Cancel.
  virtual bool ChooseEbookFile(std::filesystem::path& fileName) = 0;
  // The dialogs; true when they closed with their OK button.
  virtual bool ShowEbookForm(TEbookForm& form) = 0;
  virtual bool ShowMarginsForm(TEbookPgMargForm& form) = 0;
  virtual bool ShowEmbedForm(TEbookEmbedForm& form) = 0;
  // The picture open dialog for a cover from a file; false on Cancel.
  virtual bool ChooseCoverPicture(std::filesystem::path& file) = 0;
  virtual void ShowInformation(const std::string& text) = 0;
  virtual void ShowWarning(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The desktop's reader of EPUB books (its .desktop name); empty when there is none.
  virtual std::string EpubReader() = 0;
  // Opens a book the program wrote with the program's URL opener; false when it could not.
  virtual bool OpenBook(const std::filesystem::path& book) = 0;
  // The folder the program runs from, and a program started on its own from an argument list.
  virtual std::filesystem::path ProgramFolder() = 0;
  virtual bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
  // The names of the installed fonts.
  virtual std::vector<std::string> FontNames() = 0;
  // The document is the Vavuro Ruze (its book metadata is kept under the key "Vavuro Ruze").
  virtual bool IsVavuroRuze(const TDoc& doc) = 0;
};

inline constexpr const char* kEbookFilter = "eBook (*.epub)|*.epub";
inline constexpr const char* kEbookDialogTitle = "Save Document As eBook...";
inline constexpr const char* kEbookNoTitle = "Please specify book title.";
inline constexpr const char* kEbookBadDate = "Publication date must be in the form YYYY, YYYY-MM, or YYYY-MM-DD.";
inline constexpr const char* kEbookNoReader =
    "Sorry, but Quillora cannot detect an EPUB reader in your system, or there are problems with running it.";
inline constexpr const char* kEbookBadNumber = "The specified number is invalid.";
inline constexpr const char* kEbookVavuroRuzeKey = "Vavuro Ruze";
// The bookmark over the cover picture (empty: the book has no cover).
inline constexpr const char* kEbookCoverBookmark = "_ebook_cover";

// The metadata fields in their stored order and their three-letter keys.
enum TEbookField : int32_t { efTitle, efAuthor, efSubject, efDescription, efPublisher, efIdentifier, efCoverage,
                             efRights, efPrice, efDate, efFieldCount };
inline constexpr const char* kEbookFieldKeys[efFieldCount] = {"TTL", "AUT", "SUB", "DSC", "PBL",
                                                              "IDN", "CVR", "RHT", "PRC", "DAT"};
using TEbookFields = std::array<std::string, efFieldCount>;  // UTF-8

// A metadata record: per non-empty field its key, a 32-bit little-endian byte length and the
// text in UTF-16LE. Reading skips entries of other keys by their length and stops at damage.
std::string EncodeEbookMetadata(const TEbookFields& fields);
void DecodeEbookMetadata(const std::string& record, TEbookFields& fields, bool publisherAndRightsOnly);

// "YYYY", "YYYY-MM" or "YYYY-MM-DD" with year 1 to 9999, month 1 to 12 and day 1 to 31.
bool IsValidEbookDate(const std::string& date);
// A margin as typed: a number that is not negative, with "," or "." as decimal separator.
bool IsValidEbookMargin(const std::string& text);

// One entry of the cover list.
struct TAvailableCover {
  std::string Caption;                   // "(None)", "Load\r\nfrom\r\nfile..." or empty for a picture
  const TDocObject* Picture = nullptr;   // a picture of the document
  TDocPos Position;                      // where it stands
  std::filesystem::path FileName;        // a picture chosen from a file
  bool Chosen = false;
};

// The pictures that can be the cover: up to ten large or full-page pictures of the main text
// outside tables, in text order.
std::vector<TAvailableCover> FindCoverCandidates(TDoc& doc);

// The page margins dialog.
class TEbookPgMargForm {
public:
  explicit TEbookPgMargForm(TLoadSaveOptions& options);
  int32_t Unit = 2;  // index of kEbookMarginUnits
  std::array<std::string, 4> Margins;  // top, left, right, bottom as shown
  // OK: the first margin that is no number (in that order) is refused with a warning and
  // answered (0 top .. 3 bottom); else the margins go to the settings with "." and -1.
  int32_t Accept(IEbookDialogs& dialogs);

private:
  TLoadSaveOptions& FOptions;
};
inline constexpr const char* kEbookMarginUnits[6] = {"%", "in", "cm", "em", "pt", "px"};

// The font embedding exceptions dialog: the installed fonts and the stored exceptions, sorted,
// the exceptions checked.
class TEbookEmbedForm {
public:
  TEbookEmbedForm(TLoadSaveOptions& options, std::vector<std::string> installed);
  std::vector<std::string> Names;
  std::vector<bool> Checked;
  // OK: the checked names joined with "||".
  void Accept();

private:
  TLoadSaveOptions& FOptions;
};

// The Save As eBook dialog.
class TEbookForm {
public:
  TEbookForm(TDoc& doc, IEbookDialogs& dialogs, std::filesystem::path fileName);

  TEbookFields Fields;
  bool Written = false;  // Save wrote the book
  std::vector<TAvailableCover> Covers;  // "(None)", the candidates, a file, "Load from file"
  size_t CoverIndex = 0;

  const std::filesystem::path& FileName() const { return FFileName; }
  // The key the metadata is kept under: the document's file name ("Vavuro Ruze" for the Vavuro
  // Ruze).
  std::string Key() const;

  // The handlers. Settings change at once; Cancel takes them back.
  void SelectCover(size_t index);
  bool SaveMargins() const { return ::Options().LoadSave.EbookSaveMarg; }
  void SetSaveMargins(bool on) { ::Options().LoadSave.EbookSaveMarg = on; }
  void SetupMargins();
  int32_t FontSave() const { return ::Options().LoadSave.EbookFntSave; }
  void SetFontSave(int32_t mode);
  bool ShowsEmbedExceptions() const { return FontSave() == efsSaveAndEmbed; }
  void EditExceptions();
  bool NoteContNum() const { return ::Options().LoadSave.EbookNoteContNum; }
  void SetNoteContNum(bool on) { ::Options().LoadSave.EbookNoteContNum = on; }
  bool EncloseNoteRef() const { return ::Options().LoadSave.EbookEncloseNoteRef; }
  void SetEncloseNoteRef(bool on) { ::Options().LoadSave.EbookEncloseNoteRef = on; }

  // The fields pass (else the message was shown): -1; otherwise the field to focus (the cover
  // box is efFieldCount).
  int32_t Validate();
  // Writes the book into a new temporary file and opens it in the desktop's reader; the
  // message without a reader or when it cannot be opened. False when the fields do not pass.
  bool Preview();
  // Save: writes the book, keeps the metadata, runs KindleGen when it is there. False when the
  // fields do not pass (the dialog stays).
  bool Save();
  // Cancel: the settings as they were.
  void Cancel();

  TSaveDocAsEbook_Options Metadata() const;
  TEpubSettings Settings() const;
  // Writes the book to file with the dialog's values; the error message or empty.
  std::string WriteBook(const std::filesystem::path& file);
  std::string WriteBook(const std::filesystem::path& file, const TEpubSettings& settings);
  // Records the cover chosen in the document, as one step to undo: the "_ebook_cover" bookmark
  // over the chosen picture, an empty one at the start for none, or the file's picture, fitted
  // to the page, in a new centred first paragraph. False when the choice is the document's
  // already (nothing changes).
  bool ApplyCoverChoice();

private:
  TDoc& FDoc;
  IEbookDialogs& FDialogs;
  std::filesystem::path FFileName;
  TLoadSaveOptions FSaved;
};

// The command: asks for the file, shows the dialog and writes the book. True when written.
bool SaveDocAsEbookCmd(TDoc& doc, IEbookDialogs& dialogs);
// KindleGen beside the program converts the book; nothing when it is not there.
void RunKindleGen(const std::filesystem::path& book, IEbookDialogs& dialogs);
