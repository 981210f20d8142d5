#pragma once
// TDocDispatcher: owns every open document of the process, in the order of the document tabs
// (the opening order until the user drags a tab). It opens whatever path it is handed (a
// document project, a picture, a document), activates a document that is open already instead
// of loading it twice, enforces the limit of open documents, closes documents and keeps the
// recent lists. The main window places the documents' windows (IDocPlacement); everything else
// it needs of the program around it comes through IDocDispatcherHost.
//
// It is also what the loader asks about the run (TLoadDispatcher).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/DocOpening.h"
#include "files/SafeCopies.h"
#include "files/SaveCommands.h"

class IDocPlacement;
class TDoc;
struct TDocProperties;
class TDocProject;
class TFileList;

inline constexpr int kMaxOpenDocs = 100;

// The dispatcher's flags.
enum TDispatcherFlag : uint16_t {
  dfStartingUp = 0x1,
  dfLoadingDoc = 0x2,
  dfReloadingLastRun = 0x4,
  dfOpenReadOnly = 0x8,
  dfLayoutChanging = 0x10,
  dfLoadingTemplate = 0x20,
  dfInsertingFile = 0x40,
  dfOpeningProject = 0x400,
  dfSideBySide = 0x800,
  // Content inserted into an empty document leaves its section settings behind.
  dfKeepOwnSections = 0x2000,
};

// The reserved name that OpenDocumentFile answers with the Vavuro Ruze: a zero character and
// "vavuroruze".
inline const std::string kVavuroRuzePath{"\0vavuroruze", 11};

// Modes of OpenDocumentFile.
enum TOpenMode : uint32_t {
  omOrdinary = 0x1,
  omRestoreSafeCopy = 0x2,  // the limit does not apply; the document is marked restored
  omNotRecent = 0x4,        // not entered in the recent lists
};

// One open document and what the shell keeps beside it.
struct TOpenDoc {
  std::unique_ptr<TDoc> Doc;
  TDocSaveState Save;
  TSafeCopyState SafeCopy;
  bool OpenedAsCopy = false;  // a copy of a file another program holds
};

// What the dispatcher needs of the main window and of the editing subsystem.
class IDocDispatcherHost {
public:
  virtual ~IDocDispatcherHost() = default;
  // The status bar's progress and the password question, for the loader.
  virtual TLoadUi& LoadUi() = 0;
  virtual void InvalidateCommandStates() = 0;
  virtual void UpdateCommandStates() = 0;
  // The recent documents or the window list changed (captions, order, the active one).
  virtual void DocListsChanged() = 0;
  // The last open document closed: the windows that work on a document go.
  virtual void LastDocumentClosed() = 0;
  // A document joined the open ones (its window is placed) / is about to be freed.
  virtual void DocOpened(TDoc& doc) = 0;
  virtual void DocClosing(TDoc& doc) = 0;
  // Edit action 14: the content of a file (a picture, a document) inserted at the selection.
  virtual bool InsertFileAtSelection(TDoc& doc, const std::filesystem::path& file) = 0;
  // Edit action 34: a HYPERLINK field to the file, showing its name.
  virtual bool InsertHyperlinkToFile(TDoc& doc, const std::filesystem::path& file) = 0;
  // Commands 9081 (centred paragraphs) and 4220 (centre horizontally) on a new document.
  virtual void CentreForPicture(TDoc& doc) = 0;
  // The password of a new encrypted document (UTF-8); false when cancelled.
  virtual bool AskPasswordForSaving(std::string& password) = 0;
  // The Document Properties dialog; false when cancelled.
  virtual bool EditDocProperties(TDocProperties& properties) = 0;
  // The window's close query: a modified document offers to be saved; false keeps it open.
  virtual bool QueryCloseDoc(TDoc& doc) = 0;
  // The open document project changed (the main window's caption names it).
  virtual void ProjectChanged() = 0;
  // Runs a command on the active document (printing at start-up).
  virtual void ExecuteCommand(int32_t command) = 0;
  // The program ends once the queued work is done.
  virtual void PostQuit() = 0;
  // Documents of this extension (with its dot) open with the program again.
  virtual void AssociateExtension(const std::string& extension) = 0;
  // The Vavuro Ruze's document, made at its first use with a window of its own. Built-in: an
  // error that names the missing clipboard manager.
  virtual TDoc& VavuroRuzeDocument();
};

class TDocDispatcher final : public TLoadDispatcher {
public:
  TDocDispatcher(IDocDispatcherHost& host, IDocPlacement& placement);
  ~TDocDispatcher() override;
  TDocDispatcher(const TDocDispatcher&) = delete;
  TDocDispatcher& operator=(const TDocDispatcher&) = delete;

  // ---- the open documents
  const std::vector<std::unique_ptr<TOpenDoc>>& Docs() const { return FDocs; }
  int DocCount() const { return static_cast<int>(FDocs.size()); }
  TOpenDoc* Entry(const TDoc& doc) const;
  TDoc* ActiveDoc() const { return FActiveDoc; }
  // A document window was activated (by the user or the dispatcher).
  void SetActiveDoc(TDoc* doc);
  void ActivateDoc(TDoc& doc);

  // Opens whatever the path names; false when nothing new was opened (an open document is
  // only activated). kVavuroRuzePath shows the Vavuro Ruze's window.
  bool OpenPath(const std::string& path);
  bool OpenDocumentFile(const std::filesystem::path& path, int32_t formatId, uint32_t mode);
  // Dropped files: mode 0 opens them (until the limit), 1 inserts their contents into the
  // active document, 2 inserts hyperlinks to them (a new document is made when none is open).
  void DropFiles(const std::vector<std::string>& files, int mode);
  // Removes and frees a document without questions. The Vavuro Ruze is not freed: its window
  // leaves the area, hidden.
  void CloseDocument(TDoc& doc);
  // The Vavuro Ruze while its window stands in the area (it has no tab and is not among Docs,
  // but can be the active document); nullptr while hidden.
  TDoc* ShownVavuroRuze() const { return FVavuroRuze; }
  // What the save commands keep beside the Vavuro Ruze.
  TDocSaveState VavuroRuzeSave;
  // The document at index from moves to index to (the user dragged its tab); the other
  // documents keep their order.
  void MoveDoc(int from, int to);
  // A new document from the default template, without event sounds; it becomes the newest.
  bool NewDocumentQuietly();
  // A new windowed document with the shell's state beside it, not yet among the open ones.
  std::unique_ptr<TOpenDoc> MakeOpenDoc() const;
  // A new document (made by MakeOpenDoc and filled) joins the open ones and is placed.
  void AdoptNewDocument(std::unique_ptr<TOpenDoc> entry);

  // The newest open document with that file name (no case); with normalise the name is made
  // absolute and corrected for portable mode first.
  TDoc* FindDocByName(const std::string& path, bool normalise) const;
  bool IsDocOpen(const std::string& path) const { return FindDocByName(path, true) != nullptr; }
  // Fewer than the limit are open; else the limit message.
  bool CanOpenMoreDocs() const;

  // Captions of every window and the window list; the recent list follows.
  void UpdateCaptions();
  std::string CaptionOf(const TOpenDoc& entry) const;

  // Every document window painted again (the colour scheme changed).
  void UpdateDocWindows();
  // Every document laid out again (the installed fonts changed).
  void RelayoutAllDocs();

  // ---- sensitive operations (the emergency path closes their document)
  void EnterSensitiveOperation(TDoc& doc);
  void LeaveSensitiveOperation();
  bool InSensitiveOperation() const { return FSensitiveLevel > 0; }
  TDoc* SensitiveDoc() const { return FSensitiveDoc; }
  // After an emergency close: no sensitive operation is under way any more.
  void ResetSensitiveOperations() {
    FSensitiveLevel = 0;
    FSensitiveDoc = nullptr;
  }

  uint16_t Flags = 0;
  int32_t CreatedCount = 0;
  // Safe Copies an earlier run left, found at start.
  std::vector<std::filesystem::path> SafeCopies;
  // The document to activate once start-up has opened everything.
  std::string DocToActivate;
  // The program is ending: documents are freed with their windows at once.
  bool Terminating = false;
  // The program ends without asking (told to terminate, or a session that ends allowing no
  // questions): the Safe Copies written for that stay for the next start.
  bool KeepSafeCopies = false;
  // The open document project, or none.
  std::unique_ptr<TDocProject> Project;
  // The two documents shown side by side (left or top, right or bottom) while dfSideBySide is
  // set; the window commands arrange them.
  TDoc* SideBySideFirst = nullptr;
  TDoc* SideBySideSecond = nullptr;
  // The other document of the side-by-side pair, while side by side is on; else nullptr.
  TDoc* SideBySidePartner(const TDoc& doc) const;

  // ---- TLoadDispatcher
  bool OpenReadOnly() const override { return Flags & dfOpenReadOnly; }
  bool CopyLockedWithoutAsking() const override { return Flags & dfInsertingFile; }
  bool InsertingContent() const override { return Flags & dfInsertingFile; }
  bool LoadingTemplate() const override { return Flags & dfLoadingTemplate; }
  bool RestoringSafeCopies() const override { return FRestoring; }
  bool ShutDownSwitch() const override;
  bool IsInTemplatesFolder(const std::filesystem::path& path) const override;
  std::filesystem::path RecentFileName() const override { return LastEncryptedFile; }
  std::string RecentPassword() const override { return LastEncryptedPassword; }
  bool BatchConversionRunning() const override { return BatchConverting; }
  // Set while File > Batch Conversion runs: loads are quiet and show no progress.
  bool BatchConverting = false;
  // A plain text or Write file opens on its format's default template (an open document, the
  // templates folder's file or the built-in one): its styles, page and default font.
  TLoadTarget* LoadTemplate(int32_t format) override;
  void ReleaseTemplate(TLoadTarget* templateDoc) override;

  // The last encrypted document previewed or opened and its password (scrambled, never
  // logged): opening it right after does not ask again.
  std::filesystem::path LastEncryptedFile;
  std::string LastEncryptedPassword;
  // A file dialog that previewed an encrypted document has closed: its password is no longer
  // lent to the next opening of that file.
  void ForgetPreviewedPassword();

  // The loader's services for this run (status bar, password, cipher, settings).
  TLoadServices LoadServices();
  // Fetches the web pictures documents link to; nullptr: none are fetched.
  TPictureDownloader* Downloader = nullptr;
  // Loads a file into an entry's document (format 7 detects); the save and Safe Copy states
  // take what the load found.
  bool LoadInto(TOpenDoc& entry, const std::filesystem::path& path, int32_t formatId, bool restoring);

  IDocDispatcherHost& Host() { return FHost; }
  IDocPlacement& Placement() { return FPlacement; }

  // A file opened or saved goes to the top of the recent lists.
  void AddToRecent(const std::string& path);

private:
  void PlaceNewEntry(std::unique_ptr<TOpenDoc> entry, bool activeBefore);
  void CloseUntouchedStartUpDoc();
  bool ShowVavuroRuze();
  bool OpenPicture(const std::string& path);

  IDocDispatcherHost& FHost;
  IDocPlacement& FPlacement;
  std::vector<std::unique_ptr<TOpenDoc>> FDocs;
  TDoc* FActiveDoc = nullptr;
  TDoc* FVavuroRuze = nullptr;
  TDoc* FSensitiveDoc = nullptr;
  int32_t FSensitiveLevel = 0;
  bool FRestoring = false;
  struct TLoadedTemplate;
  std::vector<std::unique_ptr<TLoadedTemplate>> FTemplates;  // lent to loads under way
};

// ---- file names (extensions compare without case)
bool IsProjectFile(const std::string& path);
bool IsDocumentFileName(const std::string& path);
bool IsDocumentExtension(const std::string& extension);
// The picture format of a file name: "bmp" 0 ... "tga" 9 ("jpeg" 3, "tiff" 6); 255 for none.
int PictureFormatFromFileName(const std::string& path);
// A file that went in at a selection takes the top of the list of inserted pictures (a picture by
// its name) or else of inserted files: the drop-downs of the Insert Picture and Insert File
// buttons. The lists keep as many entries as the other histories.
void RememberInsertedFile(const std::string& path);
// A web page or script page ("htm", "html", "shtml", "xml", "cgi", "pl", "php", "asp") or a sound
// or film file ("wav", "midi", "wmv", "avi", "mp3", "mpg", "mpeg").
bool IsWebOrMediaFileName(const std::string& path);
// The files of a drop in drop order: a link file (".lnk") stands for its target; when inserting
// (mode 1) an internet shortcut (".url") stands for a new temporary file that holds only its URL.
std::vector<std::string> DroppedFileNames(const std::vector<std::string>& files, int mode);

// A Yes/No question that the user may answer for good (an optional message).
int AskOptionalYesNo(const std::string& question, uint8_t optionalMsgIndex);

// The process's dispatcher while one exists (the start-up root makes it).
TDocDispatcher* DocDispatcherInstance();
void SetDocDispatcherInstance(TDocDispatcher* dispatcher);
