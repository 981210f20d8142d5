/*
 * Keeps the list of open documents and takes them from opening to closing. OpenPath sorts a path
 * into picture, project or document; OpenDocumentFile loads into an entry of its own, which
 * PlaceNewEntry adds to the list, shows and activates only after the load has succeeded.
 * CloseDocument takes the entry out of the list first and frees it last, then picks the next
 * active document. The Vavuro Ruze can be active but stands outside the list, so the code treats
 * it separately. Flags, the active document and CreatedCount are the state these steps share.
 */
#include "shell/documents/DocDispatcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "core/Shortcuts.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "files/DocLoadTarget.h"
#include "files/EncryptedDocument.h"
#include "files/EncryptionManager.h"
#include "files/SaveCommands.h"
#include "platform/FileService.h"
#include "shell/documents/DocPlacement.h"
#include "shell/documents/DocProjects.h"
#include "shell/documents/DocTemplates.h"
#include "shell/documents/EncPswdForOpening.h"

namespace fs = std::filesystem;

namespace {

// Not owned: whoever sets it has to set it back to null before the dispatcher goes.
TDocDispatcher* gDispatcher = nullptr;

// The extension after the last "." of the file name, without the dot, lower-cased.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot in a folder name does not count: "/v1.2/readme" has no extension, while
  // "/v1.2/Notes.RTF" gives "rtf".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Open documents are looked up by comparing names as text, so different spellings of one path have
// to come out the same here. An empty path stays empty and does not become the current folder.
std::string NormalisedPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec) full = path;
  std::string result = full.lexically_normal().string();
  AdjustPortablePath(result);
  return result;
}

constexpr const char* kLimitMessage =
    "In order to spare your system resources and to ensure that editing in Quillora remains fluid, no more than %d "
    "documents can be opened together. Please close some of the presently opened documents before opening or "
    "creating any new document.";
constexpr const char* kRevertQuestion =
    "You are trying to open \"%s\". This document is already being edited in Quillora.\rDo you want to ignore all "
    "possible changes made to the currently open document and revert to the version of \"%s\" that was last saved "
    "on your hard drive?";

// The search goes on behind the inserted value, so a value that contains the marker is not
// replaced again. The marker must not be empty: it would be found at every position and the loop
// would not end.
std::string ReplaceEach(std::string text, const std::string& marker, const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------- file names

bool IsProjectFile(const std::string& path) { return LowerExtension(path) == "qdpr"; }

// Expects the extension without its dot, in either case: "RTF" is accepted and ".rtf" is not.
bool IsDocumentExtension(const std::string& extension) {
  static constexpr std::array<const char*, 7> kExtensions = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* known) { return lower == known; });
}

bool IsDocumentFileName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  return !extension.empty() && IsDocumentExtension(extension);
}

// The result is the position in kPictures, or 255 for no picture. The two long spellings return
// the positions of "jpg" and "tif" as fixed numbers, so a change in the table's order has to be
// carried over to them.
int PictureFormatFromFileName(const std::string& path) {
  static constexpr std::array<const char*, 10> kPictures = {"bmp", "emf", "wmf", "jpg", "gif",
                                                             "png", "tif", "pcd", "pcx", "tga"};
  const std::string extension = LowerExtension(path);
  if (extension.empty()) return 255;
  if (extension == "jpeg") return 3;
  if (extension == "tiff") return 6;
  for (size_t i = 0; i < kPictures.size(); ++i)
    if (extension == kPictures[i]) return static_cast<int>(i);
  return 255;
}

void RememberInsertedFile(const std::string& path) {
  TOptionsHolder& options = OptionsHolder();
  TFileList& list = PictureFormatFromFileName(path) != 255 ? options.InsertPicture_Files : options.InsertDoc_Files;
  list.Add(path, Options().General.DocsToKeep);
}

bool IsWebOrMediaFileName(const std::string& path) {
  static constexpr std::array<const char*, 15> kWebOrMedia = {"htm", "html", "shtml", "xml", "cgi",
                                                               "pl",  "php",  "asp",   "wav", "midi",
                                                               "wmv", "avi",  "mp3",   "mpg", "mpeg"};
  const std::string extension = LowerExtension(path);
  return std::any_of(kWebOrMedia.begin(), kWebOrMedia.end(), [&](const char* known) { return extension == known; });
}

int AskOptionalYesNo(const std::string& question, uint8_t optionalMsgIndex) {
  MessageDlgInfo.OptionalMsgIndex = optionalMsgIndex;
  const int answer = ShowMessageDlg(question, mtConfirmation, mbYesNo);
  // The index sits in a global that the dialog code shares, so it is put back at once; otherwise
  // the next question would be shown under this one's index.
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  return answer;
}

TDocDispatcher* DocDispatcherInstance() { return gDispatcher; }
void SetDocDispatcherInstance(TDocDispatcher* dispatcher) { gDispatcher = dispatcher; }

// ---------------------------------------------------------------------------- lifetime

// A template lent to a load: the template document (owned when no window shows it) and the
// loader's view of it.
struct TDocDispatcher::TLoadedTemplate {
  // Declared before Target so that it is destroyed after it, as Target was built on this document.
  TTemplateDoc Template;
  std::unique_ptr<TDocLoadTarget> Target;
};

TDocDispatcher::TDocDispatcher(IDocDispatcherHost& host, IDocPlacement& placement)
    : FHost(host), FPlacement(placement) {
  VavuroRuzeSave.VavuroRuze = true;
}

TDoc& IDocDispatcherHost::VavuroRuzeDocument() {
  // Stands for hosts that do not override it. ShowVavuroRuze calls it before it changes anything,
  // so the dispatcher is as it was when this throws.
  throw std::logic_error("the Vavuro Ruze cannot be shown: no clipboard manager is registered");
}

// Closing still calls the host and the placement, so both have to outlive the dispatcher.
TDocDispatcher::~TDocDispatcher() {
  // Set first because CloseDocument looks at it: no other document is activated and no captions or
  // lists are refreshed while the rest are being closed.
  Terminating = true;
  // The Vavuro Ruze's window leaves the area first: its document outlives the dispatcher.
  if (FVavuroRuze) CloseDocument(*FVavuroRuze);
  while (!FDocs.empty()) CloseDocument(*FDocs.back()->Doc);
  WipeSecret(LastEncryptedPassword);
}

void TDocDispatcher::ForgetPreviewedPassword() {
  LastEncryptedFile.clear();
  WipeSecret(LastEncryptedPassword);
}

// Compares addresses, not names. The Vavuro Ruze and a document not yet placed have no entry and
// give null.
TOpenDoc* TDocDispatcher::Entry(const TDoc& doc) const {
  for (const auto& entry : FDocs)
    if (entry->Doc.get() == &doc) return entry.get();
  return nullptr;
}

void TDocDispatcher::SetActiveDoc(TDoc* doc) {
  // A document has to be in the list, or be the Vavuro Ruze, before it can become active; null is
  // allowed and means none. This is why PlaceNewEntry adds the entry before it activates it.
  if (doc != nullptr && doc != FVavuroRuze && Entry(*doc) == nullptr) return;
  if (FActiveDoc == doc) return;
  FActiveDoc = doc;
  FHost.InvalidateCommandStates();
  FHost.DocListsChanged();
}

void TDocDispatcher::ActivateDoc(TDoc& doc) {
  FPlacement.ActivateDocWindow(doc);
  SetActiveDoc(&doc);
}

// ---------------------------------------------------------------------------- opening

bool TDocDispatcher::OpenPath(const std::string& given) {
  // A project file is let through at the limit, as it is not itself a document in the list. For
  // the rest CanOpenMoreDocs has already shown the message.
  if (!IsProjectFile(given) && !CanOpenMoreDocs()) return false;
  std::string path = given;
  AdjustPortablePath(path);
  if (PictureFormatFromFileName(path) != 255) return OpenPicture(path);
  if (IsProjectFile(path)) return OpenDocProject(*this, path);
  return OpenDocumentFile(path, kFormatDetect, (Flags & dfReloadingLastRun) ? omOrdinary | omNotRecent : omOrdinary);
}

bool TDocDispatcher::OpenPicture(const std::string& path) {
  if (!NewDocumentQuietly() || FDocs.empty()) return false;
  // PlaceNewEntry adds at the end of the list, so the document just created is the last one.
  TOpenDoc& entry = *FDocs.back();
  TDoc& doc = *entry.Doc;
  FHost.CentreForPicture(doc);
  FHost.InsertFileAtSelection(doc, path);
  // The picture is the document's starting content, not a step to undo.
  DiscardUndoHistory(doc);
  doc.Modified = 0;
  // Named after the picture, in the new document's folder with its extension.
  const fs::path name = doc.FileName.parent_path() / fs::path(path).stem();
  // The extension is appended and not swapped in, because a stem may hold a dot: "cat.v2.png" in a
  // new ".rtf" document gives "cat.v2.rtf", where replace_extension would give "cat.rtf".
  const fs::path named = fs::path(name.string() + doc.FileName.extension().string());
  // If an open document already has this name the new one keeps its own, so that a lookup by name
  // does not meet two.
  if (FindDocByName(named.string(), false) == nullptr) doc.FileName = named;
  UpdateCaptions();
  FHost.InvalidateCommandStates();
  return true;
}

namespace {

// The document takes the editing time and typed characters of its writing record.
void TakeWritingRecord(TDoc& doc, const std::string& recordName) {
  for (const TWritingRecord& record : Options().WritingData)
    if (record.FileName == recordName) {
      // Seconds become milliseconds, 90 giving 90000; the cast comes first so that the product is
      // worked out in 64 bits. The first matching record counts, and without one the document
      // keeps its values.
      doc.EditingTimeMs = static_cast<int64_t>(record.Seconds) * 1000;
      doc.TypedChars = static_cast<int32_t>(record.Counter);
      return;
    }
}

}  // namespace

// Returns true only when the document was not shown before. FVavuroRuze is set ahead of the
// activation, since SetActiveDoc would otherwise refuse a document outside the list.
bool TDocDispatcher::ShowVavuroRuze() {
  TDoc& doc = FHost.VavuroRuzeDocument();
  if (FVavuroRuze == &doc) {
    ActivateDoc(doc);
    return false;
  }
  // Its window enters the area in normal state, outside the document list (the document bar gives
  // it a tab of its own) and the recent lists.
  FVavuroRuze = &doc;
  // Its writing record goes by its name.
  TakeWritingRecord(doc, kVavuroRuzeName);
  FPlacement.AddDocWindow(doc, false);
  FPlacement.SetDocCaption(doc, kVavuroRuzeName);
  ActivateDoc(doc);
  FHost.DocListsChanged();
  FHost.InvalidateCommandStates();
  return true;
}

// Returns true only when a document has been loaded and placed. One that is already open is
// brought to the front and gives false, unless the user agrees to revert it, in which case it is
// closed and loaded afresh.
bool TDocDispatcher::OpenDocumentFile(const fs::path& given, int32_t formatId, uint32_t mode) {
  if (given.native() == kVavuroRuzePath) return ShowVavuroRuze();
  // Only compared with null later, to tell whether any document was active. It must not be
  // dereferenced, because a revert may have freed that document.
  TDoc* const activeBefore = FActiveDoc;
  const std::string path = NormalisedPath(given.string());

  if (TDoc* open = FindDocByName(path, true)) {
    ActivateDoc(*open);
    const TOpenDoc& entry = *Entry(*open);
    // A new or restored document counts as touched even with Modified at 0, since what it shows
    // need not be what the file on disk holds.
    const bool untouched = open->Modified == 0 && !open->Flag(dfNewDocument) && !entry.Save.RestoredFromSafeCopy;
    bool reverted = false;
    if (!(Flags & dfStartingUp) && !untouched) {
      const std::string question = FillInValues(kRevertQuestion, {path, path});
      if (AskOptionalYesNo(question, 1) == mrYes) {
        // This frees the document, so open and entry are dead from here on; path is a string of
        // its own and still serves the load.
        CloseDocument(*open);
        reverted = true;
      }
    }
    if (!reverted) {
      if (!(mode & omNotRecent)) AddToRecent(path);
      UpdateCaptions();
      return false;
    }
  }

  // Asked here too because callers reach this method without OpenPath. Safe Copies are exempt, so
  // the limit does not cut a restore short.
  if (!(mode & omRestoreSafeCopy) && !CanOpenMoreDocs()) return false;
  // The entry stays local until the load succeeds; a failed load destroys it on return and the
  // list has not changed.
  std::unique_ptr<TOpenDoc> entry = MakeOpenDoc();
  Flags |= dfLoadingDoc;
  bool loaded = false;
  // A built-in template can be opened without a file behind it, but a file that does exist at that
  // path is loaded instead.
  if (!fs::exists(path) && IsBuiltInTemplatePath(path))
    loaded = LoadBuiltInTemplate(*entry->Doc, path);
  else
    loaded = LoadInto(*entry, path, formatId, (mode & omRestoreSafeCopy) != 0);
  Flags &= ~dfLoadingDoc;
  if (!loaded) return false;

  TDoc& doc = *entry->Doc;
  // A Safe Copy of a document that was never saved names none: it gets a new name.
  if (doc.FileName.empty()) doc.FileName = doc.MakeNewDocName();
  TakeWritingRecord(doc, doc.FileName.string());
  if (!(mode & (omRestoreSafeCopy | omNotRecent))) AddToRecent(path);
  PlaceNewEntry(std::move(entry), activeBefore != nullptr);
  // Runs before this document is counted: with only the start-up document so far CreatedCount is
  // 1, which is what the function tests for. Counting first would make it 2 and the empty document
  // would stay.
  CloseUntouchedStartUpDoc();
  ++CreatedCount;
  return true;
}

// Gives one name for each file, in the same order. Shell links become their targets; in mode 1 an
// internet shortcut becomes a temporary text file holding its address, and if that cannot be made
// the shortcut's own path is used.
std::vector<std::string> DroppedFileNames(const std::vector<std::string>& files, int mode) {
  std::vector<std::string> names;
  for (const std::string& file : files) {
    if (IsShellLinkFile(file)) {
      names.push_back(ResolveShortcut(file, [](const AnsiString& stored) { return ExpandStoredPath(stored); }).string());
      continue;
    }
    if (mode == 1 && LowerExtension(file) == "url") {
      const AnsiString url = GetInternetShortcutUrl(file, nullptr);
      const std::string temporary = url.empty() ? std::string() : UniqueTempFileName(".txt");
      if (!temporary.empty()) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Flushed before the name is accepted, because a buffered write may fail only when it
        // reaches the disk.
        if (out.write(url.data(), static_cast<std::streamsize>(url.size())) && out.flush()) {
          names.push_back(temporary);
          continue;
        }
      }
    }
    names.push_back(file);
  }
  return names;
}

// Mode 0 opens the files, mode 1 inserts their contents at the selection, and other modes insert a
// hyperlink to each.
void TDocDispatcher::DropFiles(const std::vector<std::string>& files, int mode) {
  const std::vector<std::string> names = DroppedFileNames(files, mode);
  if (mode == 0) {
    for (const std::string& file : names) {
      // Leaving the loop here shows the limit message once and not again for each remaining file.
      if (!CanOpenMoreDocs()) break;
      OpenPath(file);
    }
    return;
  }
  if (FDocs.empty() && !NewDocumentQuietly()) return;
  TDoc* doc = FActiveDoc != nullptr ? FActiveDoc : FDocs.back()->Doc.get();
  // The whole drop is one step to undo, none of it typed input.
  const TScopedFlag notTyped(*doc, dfNotTypedInput);
  // The index the drop's first operation will get: with LastDoneIndex at 4 it is 5, and the
  // operations from 5 onwards are linked at the end. With nothing done yet, -1 gives 0.
  const int32_t firstIndex = doc->Edit.LastDoneIndex + 1;
  bool first = true;
  for (const std::string& file : names) {
    if (mode == 1) {
      // A file of the drop itself (not the temporary file an internet shortcut stands for) that
      // went in joins its list.
      if (FHost.InsertFileAtSelection(*doc, file) && std::find(files.begin(), files.end(), file) != files.end())
        RememberInsertedFile(file);
    } else {
      // The selection is dropped before the first link so that the link does not take its place; a
      // paragraph end goes in before each later one, so three files give three links with two
      // breaks between them.
      if (first) {
        Deselect(*doc, 0);
      } else {
        const TScopedFlag commandText(*doc, dfCommandText);
        TTypeTextArgs paragraphEnd;
        paragraphEnd.Text = u"\r";
        ExecuteCommand(*doc, paragraphEnd);
      }
      FHost.InsertHyperlinkToFile(*doc, file);
    }
    first = false;
  }
  LinkOperationsFrom(*doc, firstIndex);
}

// The entry already has its document and window but is not in FDocs, so Entry and FindDocByName do
// not find it yet. The caller owns it until it is placed.
std::unique_ptr<TOpenDoc> TDocDispatcher::MakeOpenDoc() const {
  auto entry = std::make_unique<TOpenDoc>();
  entry->Doc = std::make_unique<TDoc>(false);
  entry->Doc->SetFlag(dfFreeWindowWithDoc, true);
  // Then its view, then the window that is handed the view and shows it.
  OpenDocWindow(*entry->Doc);
  // A document shown in a window takes the view mode through its view, which lays it out
  // again; one without a view only keeps it.
  if (TDocView* view = FirstView(*entry->Doc))
    view->SetViewMode(Options().NewDocViewMode);
  else
    entry->Doc->StoreViewMode(Options().NewDocViewMode);
  return entry;
}

void TDocDispatcher::AdoptNewDocument(std::unique_ptr<TOpenDoc> entry) {
  // Read before placing, because PlaceNewEntry makes the new document active and the answer would
  // then be true every time.
  const bool activeBefore = FActiveDoc != nullptr;
  PlaceNewEntry(std::move(entry), activeBefore);
  ++CreatedCount;
}

void TDocDispatcher::PlaceNewEntry(std::unique_ptr<TOpenDoc> entry, bool activeBefore) {
  // Taken before the move. The reference stays valid, since only the owning pointer changes hands
  // and the document keeps its address.
  TDoc& doc = *entry->Doc;
  FDocs.push_back(std::move(entry));
  // The remembered maximised state is applied only when no document was active before.
  FPlacement.AddDocWindow(doc, Options().NewDocMaximize && !activeBefore);
  FHost.DocOpened(doc);
  ActivateDoc(doc);
  // The caret takes its place with the attributes of the text there, which typing continues.
  SetCaretPos(doc, doc.Edit.Caret, 0);
  UpdateCaptions();
  FHost.InvalidateCommandStates();
}

// Clears away the empty first document when a second arrives. It has to be new, unmodified and
// without any operation done; LastDoneIndex is below 0 until there is one.
void TDocDispatcher::CloseUntouchedStartUpDoc() {
  if (CreatedCount != 1 || !Options().General.NewDocAtStartUp || FDocs.size() < 2) return;
  TDoc& first = *FDocs.front()->Doc;
  if (first.Flag(dfNewDocument) && first.Modified == 0 && first.Edit.LastDoneIndex < 0) CloseDocument(first);
}

bool TDocDispatcher::LoadInto(TOpenDoc& entry, const fs::path& path, int32_t formatId, bool restoring) {
  TDocLoadTarget target(*entry.Doc);
  if (restoring) target.SetState(dlsRestoringSafeCopy, true);
  TDocOpeningOptions options;
  options.FileName = path;
  options.Format = formatId;
  // Put back afterwards and not simply cleared, so that a load started inside another leaves the
  // outer one's state alone.
  const bool restoringBefore = FRestoring;
  FRestoring = restoring;
  const bool loaded = LoadDocument(target, options, LoadServices());
  FRestoring = restoringBefore;
  if (!loaded) return false;
  // The target lives only for this call, so what the load found out is copied into the entry here;
  // after a failure the entry's fields are not touched.
  entry.Save.OpenedReadOnly = target.HasState(dlsOpenedReadOnly);
  entry.Save.RestoredFromSafeCopy = target.HasState(dlsRestoredFromSafeCopy);
  entry.Save.Password = target.Password;
  entry.OpenedAsCopy = target.HasState(dlsOpenedFromTempCopy);
  if (entry.Save.RestoredFromSafeCopy) {
    entry.SafeCopy.FileName = target.SafeCopyName;
    // The open file moves to the entry, which holds it until CloseDocument hands it to
    // DiscardSafeCopy or frees the entry.
    entry.SafeCopy.File = std::move(target.SafeCopyFile);
  }
  return true;
}

// The options are read on each call, so a changed setting counts from the next load. The pointers
// are lent, not handed over.
TLoadServices TDocDispatcher::LoadServices() {
  TLoadServices services;
  services.Ui = &FHost.LoadUi();
  services.Dispatcher = this;
  services.Cipher = &DocCipher();
  services.Downloader = Downloader;
  services.RunPassword = &RememberedOpenPassword;
  const TLoadSaveOptions& options = Options().LoadSave;
  services.Settings.SaveCaretPos = options.SaveCaretPos;
  services.Settings.ReuseEncPass = options.ReuseEncPass;
  services.Settings.DownloadWebPictures = options.DnldImgsFromWeb;
  return services;
}

bool TDocDispatcher::ShutDownSwitch() const { return HasSwitch(swShutDown); }

bool TDocDispatcher::IsInTemplatesFolder(const fs::path& path) const { return ::IsInTemplatesFolder(path.string()); }

// The returned target belongs to FTemplates and stays valid until ReleaseTemplate is called with
// it. Null means that no template document could be had, and then there is nothing to release.
TLoadTarget* TDocDispatcher::LoadTemplate(int32_t format) {
  auto loaded = std::make_unique<TLoadedTemplate>();
  // Every plain text code page takes the plain text template.
  loaded->Template = ::LoadTemplate(*this, GetDefaultTemplateName(std::min<int32_t>(format, kFormatPlainText)));
  if (!loaded->Template.Doc) return nullptr;
  loaded->Target = std::make_unique<TDocLoadTarget>(*loaded->Template.Doc);
  TLoadTarget* target = loaded->Target.get();
  FTemplates.push_back(std::move(loaded));
  return target;
}

void TDocDispatcher::ReleaseTemplate(TLoadTarget* templateDoc) {
  // Matched by address; a pointer that is not in the list, null included, removes nothing.
  std::erase_if(FTemplates, [templateDoc](const std::unique_ptr<TLoadedTemplate>& loaded) {
    return loaded->Target.get() == templateDoc;
  });
}

// ---------------------------------------------------------------------------- closing

TDoc* TDocDispatcher::SideBySidePartner(const TDoc& doc) const {
  // The two pointers count only while the flag is set.
  if (!(Flags & dfSideBySide)) return nullptr;
  if (&doc == SideBySideFirst) return SideBySideSecond;
  if (&doc == SideBySideSecond) return SideBySideFirst;
  return nullptr;
}

// Frees a listed document, so the caller's reference is dead afterwards. The method itself asks
// nothing about unsaved changes; that has to be settled before the call.
void TDocDispatcher::CloseDocument(TDoc& doc) {
  if (&doc == FVavuroRuze) {
    // The Vavuro Ruze stays with the clipboard manager; its window is hidden.
    FVavuroRuze = nullptr;
    // A failure to hide the window is swallowed so that the active document is still put right
    // below.
    try {
      FPlacement.HideDocWindow(doc);
    } catch (...) {
    }
    if (FActiveDoc == &doc) {
      FActiveDoc = nullptr;
      if (!FDocs.empty() && !Terminating) ActivateDoc(*FDocs.back()->Doc);
    }
    if (!Terminating) {
      FHost.DocListsChanged();
      FHost.InvalidateCommandStates();
    }
    return;
  }
  auto it = std::find_if(FDocs.begin(), FDocs.end(), [&](const auto& entry) { return entry->Doc.get() == &doc; });
  if (it == FDocs.end()) return;
  // A document of the side-by-side pair ends side by side first (the other window gets its
  // place back); the pair never names a freed document.
  if (&doc == SideBySideFirst || &doc == SideBySideSecond) {
    if ((Flags & dfSideBySide) && !Terminating) {
      try {
        FHost.ExecuteCommand(90400);
      } catch (...) {
      }
    }
    Flags &= static_cast<uint16_t>(~dfSideBySide);
    SideBySideFirst = SideBySideSecond = nullptr;
  }
  // The last window leaves print preview (its zoom back) and remembers whether new windows
  // start maximised.
  if (!Terminating && FDocs.size() == 1 && FActiveDoc == &doc) {
    if (TDocView* view = doc.PrintPreview ? FirstView(doc) : nullptr) view->SetPreviewMode(false);
    // Read while the window still exists; PlaceNewEntry uses it for the next document opened with
    // none active.
    Options().NewDocMaximize = FPlacement.IsMaximized(doc);
  }
  // Out of the list but still alive: lookups no longer find the document, while the host and the
  // placement can work on it until the reset below.
  std::unique_ptr<TOpenDoc> entry = std::move(*it);
  FDocs.erase(it);
  FHost.DocClosing(doc);
  FHost.InvalidateCommandStates();
  // An operation still open on this document ends with it, so FSensitiveDoc does not point to
  // freed memory.
  if (FSensitiveDoc == &doc) {
    FSensitiveDoc = nullptr;
    FSensitiveLevel = 0;
  }
  // Every step after the removal runs, whatever an earlier one does.
  try {
    FPlacement.RemoveDocWindow(doc);
  } catch (...) {
  }
  if (!KeepSafeCopies) DiscardSafeCopy(entry->SafeCopy);
  // Cleared before the document is freed. When another document is active it stays so, and the
  // last one in the list is activated only if none is left active.
  if (FActiveDoc == &doc) FActiveDoc = nullptr;
  entry.reset();
  if (FDocs.empty()) {
    FActiveDoc = nullptr;
    if (!Terminating) {
      FHost.UpdateCommandStates();
      FHost.LastDocumentClosed();
    }
  } else if (FActiveDoc == nullptr && !Terminating) {
    ActivateDoc(*FDocs.back()->Doc);
  }
  if (!Terminating) {
    UpdateCaptions();
    FHost.InvalidateCommandStates();
  }
}

// ---------------------------------------------------------------------------- queries

TDoc* TDocDispatcher::FindDocByName(const std::string& path, bool normalise) const {
  // With normalise false the text is compared as it stands, so the caller has to pass a full path.
  // The search runs from the end, so of two documents with one name the later in the list is
  // found; an empty name finds none, not even an unnamed document.
  const std::string name = normalise ? NormalisedPath(path) : path;
  if (name.empty()) return nullptr;
  // File names are told apart by case as the file system does.
  for (auto it = FDocs.rbegin(); it != FDocs.rend(); ++it)
    if ((*it)->Doc->FileName.string() == name) return (*it)->Doc.get();
  return nullptr;
}

// Shows the message itself, so callers only have to stop. The Vavuro Ruze is not in FDocs and does
// not count towards the limit.
bool TDocDispatcher::CanOpenMoreDocs() const {
  if (FDocs.size() < static_cast<size_t>(kMaxOpenDocs)) return true;
  ShowInfoMsg(ReplaceEach(kLimitMessage, "%d", std::to_string(kMaxOpenDocs)));
  return false;
}

std::string TDocDispatcher::CaptionOf(const TOpenDoc& entry) const {
  const TDoc& doc = *entry.Doc;
  std::string caption = Options().General.FullPaths ? doc.FileName.string() : doc.FileName.filename().string();
  // At most one suffix is added, the first that applies: a read-only document opened as a copy
  // reads "letter.rtf (copy)".
  if (entry.OpenedAsCopy)
    caption += " (copy)";
  else if (entry.Save.OpenedReadOnly)
    caption += " (read-only)";
  else if (entry.Save.RestoredFromSafeCopy)
    caption += " (restored)";
  return caption;
}

void TDocDispatcher::UpdateCaptions() {
  for (const auto& entry : FDocs) FPlacement.SetDocCaption(*entry->Doc, CaptionOf(*entry));
  FHost.DocListsChanged();
  FHost.InvalidateCommandStates();
}

void TDocDispatcher::AddToRecent(const std::string& path) {
  TOptionsHolder& holder = OptionsHolder();
  holder.RecentDocs.Add(path, Options().General.DocsToKeep);
  // Only the folder goes into this list: "/docs/letter.rtf" is remembered here as "/docs".
  holder.OpenDoc_Files.Add(fs::path(path).parent_path().string(), TFileList::kMaxEntries);
  FHost.DocListsChanged();
}

bool TDocDispatcher::NewDocumentQuietly() {
  return NewDocument(*this, std::string(), Options().General.Templates.DefDocFmt, false);
}

// to is the place the document ends up in, counted after its removal: in A B C D, moving 0 to 2
// leaves B C D and then gives B C A D. Positions outside the list are ignored.
void TDocDispatcher::MoveDoc(int from, int to) {
  const int count = DocCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  auto entry = std::move(FDocs[static_cast<size_t>(from)]);
  FDocs.erase(FDocs.begin() + from);
  FDocs.insert(FDocs.begin() + to, std::move(entry));
  FHost.DocListsChanged();
  FHost.InvalidateCommandStates();
}

void TDocDispatcher::UpdateDocWindows() {
  // Bars, text area and pages laid out again under the options as they are now.
  for (const auto& entry : FDocs) {
    TDocWindow* window = entry->Doc->Window();
    // A document without a window has nothing to arrange, and the view is tested separately
    // because it can be missing as well.
    if (!window) continue;
    window->ArrangeBars();
    if (TDocView* view = FirstView(*entry->Doc)) view->ArrangePages();
    window->Repaint();
  }
  FHost.InvalidateCommandStates();
}

void TDocDispatcher::RelayoutAllDocs() {
  for (const auto& entry : FDocs)
    if (TDocView* view = FirstView(*entry->Doc)) view->RelayoutAll();
}

// ---------------------------------------------------------------------------- sensitive operations

void TDocDispatcher::EnterSensitiveOperation(TDoc& doc) {
  FSensitiveDoc = &doc;
  // Calls may nest, and each needs its own LeaveSensitiveOperation; the document kept is that of
  // the latest call.
  ++FSensitiveLevel;
}

void TDocDispatcher::LeaveSensitiveOperation() {
  // Stops at 0 because CloseDocument may already have reset the level before the operation that
  // raised it gets to leave.
  if (FSensitiveLevel > 0) --FSensitiveLevel;
}
