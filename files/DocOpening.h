#pragma once
// Opening a document: LoadDocument fills a new document from a file or a memory buffer. It
// opens and locks the file (read-only and copy handling), keeps the read window that every
// reader consumes, checks or detects the format, asks for the password of an encrypted
// document, hands the window to the reader of the format and finishes the document.
//
// What the loader needs of the document, of the shell (dispatcher, status bar, messages) and
// of the document cipher comes through the small interfaces below; the subsystems that own
// them implement them, tests script them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Types.h"
#include "files/DocFormats.h"

class TDoc;
class TPictureDownloader;
class TFileService;
class TOpenFile;
class TPar;
class TLoadState;
struct TCharFormat;
struct TParFormat;

// The record every open passes.
struct TDocOpeningOptions {
  uint8_t Source = 0;               // 0: read the file FileName; 1: read Buffer
  int32_t Format = kFormatDetect;   // in: 0..6 or 7 = detect; out: the format read, -1 when refused
  std::filesystem::path FileName;   // also named in messages for a memory source
  const void* Buffer = nullptr;     // memory source
  int32_t BufferSize = 0;
  int32_t ParCount = 0;             // out: paragraphs read into the main text
  // Pasted content only: the address the clipboard's web content came from, against which
  // relative picture and link targets resolve. Never set for a file opened later.
  std::string SourceUrl;
  // The content is meant for a note, header or footer: no sections, notes, headers, footers or
  // page breaks are made.
  bool SecondaryStory = false;
  // Out, from a clip copied out of a table: its table-selection kind (0 none, 1 whole columns,
  // 2 whole rows, 3 the whole table); 255 when the content carries none.
  int32_t TableSelectionType = 255;
};

inline constexpr uint8_t kSourceFile = 0;
inline constexpr uint8_t kSourceMemory = 1;

// Scoped states of a document that loading reads or sets.
enum TDocLoadState : uint32_t {
  dlsOpenedReadOnly = 1u << 0,
  dlsOpenedFromTempCopy = 1u << 1,
  dlsWindowless = 1u << 2,
  dlsHasWindow = 1u << 3,
  dlsContentMayEndInCell = 1u << 4,
  dlsRestoringSafeCopy = 1u << 5,
  dlsRestoredFromSafeCopy = 1u << 6,
  dlsPreview = 1u << 7,            // no questions
  dlsPreviewNoCaret = 1u << 8,     // preview without caret placement
  dlsPreviewNoText = 1u << 9,      // preview without text: the reader leaves the document empty
  dlsCopyLockedWithoutAsking = 1u << 10,
  dlsOpenAsTextWithoutQuestion = 1u << 11,
  dlsVavuroRuze = 1u << 12,
};

// The document object as the loader sees it: its file, states, format and password. Readers
// reach the document itself only through the builder made on Document().
class TLoadTarget {
public:
  virtual ~TLoadTarget();

  virtual bool HasState(TDocLoadState state) const = 0;
  virtual void SetState(TDocLoadState state, bool on) = 0;

  // The file the document keeps open for its life (nullptr: none).
  virtual void SetFile(std::unique_ptr<TOpenFile> file) = 0;
  virtual TOpenFile* File() const = 0;
  virtual const std::filesystem::path& FileName() const = 0;
  virtual void SetFileName(const std::filesystem::path& fileName) = 0;
  virtual void SetFormat(int32_t format) = 0;
  virtual void SetFileSize(int64_t size) = 0;
  // The document's password, kept scrambled; empty when none.
  virtual const std::string& ScrambledPassword() const = 0;
  virtual void SetScrambledPassword(const std::string& password) = 0;
  // The GDI charset of plain text read into the document (0: the default).
  virtual int32_t TextCharset() const = 0;
  virtual int32_t LanguageCoding() const = 0;
  virtual void SetLanguageCoding(int32_t value) = 0;

  // A template's style list, first section, zoom mode and zoom percent become the document's.
  virtual void AdoptTemplate(TLoadTarget& templateDoc) = 0;
  // The rest of a successful load that the document and the readers' fix-ups own: sections,
  // stories, post-load fix-ups, caret placement at (caretPar, caretChar), zoom and layout.
  virtual void FinishLoad(TLoadState& state, int32_t caretPar, int32_t caretChar) = 0;
  // A restored Safe Copy: the file just read (path, and the open file the document holds)
  // becomes the document's Safe Copy; the document keeps no file of its own, is restored from
  // a Safe Copy and modified.
  virtual void AdoptSafeCopy(const std::filesystem::path& path) = 0;
  // The document the readers build (through TDocBuilder) and the loader finishes. A new
  // document holds one empty paragraph.
  virtual TDoc& Document() const = 0;
};

// The status bar's progress and the password dialog, as the shell offers them. Messages and
// questions go through the message facility (core/Messages.h).
class TLoadUi {
public:
  virtual ~TLoadUi();
  virtual bool AskPasswordForOpening(std::string& password) = 0;
  virtual std::string ShortenPath(const std::filesystem::path& path) = 0;
  virtual void StartProgress(int64_t total, const std::string& text) = 0;
  virtual void SetProgress(int64_t done) = 0;
  virtual void EndProgress(bool fill) = 0;
  // 0 normal panels, 1 progress, 2 a message without bar.
  virtual int StatusMode() const = 0;
  virtual void SetStatusMode(int mode) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

// A load that nobody watches (tools, batch work): no progress, no password.
class TSilentLoadUi final : public TLoadUi {
public:
  bool AskPasswordForOpening(std::string& password) override;
  std::string ShortenPath(const std::filesystem::path& path) override;
  void StartProgress(int64_t total, const std::string& text) override;
  void SetProgress(int64_t done) override;
  void EndProgress(bool fill) override;
  int StatusMode() const override;
  void SetStatusMode(int mode) override;
  void SetStatusText(const std::string& text) override;
};

// What the document dispatcher and the command line tell the loader.
class TLoadDispatcher {
public:
  virtual ~TLoadDispatcher();
  virtual bool OpenReadOnly() const = 0;  // the Open dialog's read-only box
  virtual bool CopyLockedWithoutAsking() const = 0;
  virtual bool InsertingContent() const = 0;
  virtual bool LoadingTemplate() const = 0;
  virtual bool RestoringSafeCopies() const = 0;
  virtual bool BatchConversionRunning() const = 0;
  virtual bool ShutDownSwitch() const = 0;  // the ShutDown command-line switch
  // The last encrypted document opened or saved and its scrambled password.
  virtual std::filesystem::path RecentFileName() const = 0;
  virtual std::string RecentPassword() const = 0;
  virtual bool IsInTemplatesFolder(const std::filesystem::path& path) const = 0;
  // The template of a format (an open document, a file of the templates folder or the
  // built-in one); nullptr when there is none. ReleaseTemplate frees it unless it is open.
  virtual TLoadTarget* LoadTemplate(int32_t format) = 0;
  virtual void ReleaseTemplate(TLoadTarget* templateDoc) = 0;
};

// A load with no document dispatcher behind it (a reader used by itself, a tool's input): opened
// for writing, no template, no remembered password, nothing else running.
class TPlainLoadDispatcher : public TLoadDispatcher {
public:
  bool OpenReadOnly() const override { return false; }
  bool CopyLockedWithoutAsking() const override { return false; }
  bool InsertingContent() const override { return false; }
  bool LoadingTemplate() const override { return false; }
  bool RestoringSafeCopies() const override { return false; }
  bool BatchConversionRunning() const override { return false; }
  bool ShutDownSwitch() const override { return false; }
  std::filesystem::path RecentFileName() const override { return {}; }
  std::string RecentPassword() const override { return {}; }
  bool IsInTemplatesFolder(const std::filesystem::path&) const override { return false; }
  TLoadTarget* LoadTemplate(int32_t) override { return nullptr; }
  void ReleaseTemplate(TLoadTarget*) override {}
};

// The document cipher, for encrypted documents (format 4).
class TLoadCipher {
public:
  virtual ~TLoadCipher();
  virtual std::string Scramble(const std::string& password) = 0;
  virtual std::string Unscramble(const std::string& scrambled) = 0;
  // Decrypts the whole file once and compares its check value.
  virtual bool VerifyFile(TOpenFile& file, const std::string& password) = 0;
  // Keys from the 42-byte header and the password; then Decrypt continues one stream.
  virtual void InitForOpening(const uint8_t* header, const std::string& password) = 0;
  virtual void Decrypt(uint8_t* data, int64_t count) = 0;
};

// Settings the loader reads.
struct TLoadSettings {
  bool SaveCaretPos = false;    // LoadSave "SaveCaretPos"
  int32_t ReuseEncPass = 0;     // LoadSave "ReuseEncPass": bit 0 reuses the opening password
  bool DownloadWebPictures = true;  // LoadSave "DnldImgsFromWeb": linked web pictures are fetched
};

// The font manager's entry for the face of a font in another charset, made when needed; the
// font itself while there is no font manager or the font is not in its table.
int32_t FontManagerCharsetVariant(int32_t font, int32_t charset);

struct TLoadServices {
  TFileService* Files = nullptr;     // nullptr: the system file service
  TLoadUi* Ui = nullptr;             // required
  TLoadDispatcher* Dispatcher = nullptr;  // nullptr: no dispatcher states
  TLoadCipher* Cipher = nullptr;     // nullptr: encrypted documents cannot be opened
  TPictureDownloader* Downloader = nullptr;  // nullptr: linked web pictures are not fetched
  TLoadSettings Settings;
  // The same face as a font in another charset (the font manager's charset variant);
  // nullptr: fonts keep their charset.
  int32_t (*FontCharsetVariant)(int32_t font, int32_t charset) = FontManagerCharsetVariant;
  // The password typed for the last encrypted document of this run (scrambled); the loader
  // updates it.
  std::string* RunPassword = nullptr;
};

// Reads a document. True when a reader succeeded; on false the caller frees the document.
bool LoadDocument(TLoadTarget& doc, TDocOpeningOptions& options, const TLoadServices& services);

// A reader of a format: fills the document from the load state's window.
using TDocReader = bool (*)(TLoadState& state);
// Registers the reader of a format id (0..6); the plain-text reader serves 6 and any id above.
void RegisterDocReader(int32_t format, TDocReader reader);
TDocReader DocReaderOf(int32_t format);
