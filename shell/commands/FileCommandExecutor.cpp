/*
 * Carries out the commands that create, save and close documents and that export selections,
 * pictures and clips, by finding the document's save state and passing it to shared save routines.
 * Document saves start from a fresh TSaveCommands built from the current options, with this object
 * as the host that answers questions about passwords, backups and folders. The save state belongs
 * to the dispatcher, either in the document's entry or, for the Vavuro Ruze, in a separate member.
 * Remembered choices such as the selection format and picture numbering are copied from the
 * options before a run and written back after it.
 */
#include "shell/commands/FileCommandExecutor.h"

#include <algorithm>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/DocFlags.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "files/Backups.h"
#include "files/SafeCopies.h"
#include "platform/XdgDirs.h"
#include "shell/commands/CommandSounds.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocTemplates.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/CommandManager.h"
#include "shell/commands/ClipCommands.h"

namespace fs = std::filesystem;

namespace {


// The picture dialog that keeps the name chosen.
class TRememberingPictureDialog final : public IPictureSaveDialog {
public:
  // Both arguments are held by reference, so the dialog and the path must outlive this wrapper.
  TRememberingPictureDialog(IPictureSaveDialog& dialog, fs::path& chosen) : FDialog(dialog), FChosen(chosen) {}
  // A cancelled dialog leaves the earlier name in place; when the dialog runs several times, the
  // last accepted name stands.
  bool Run(const std::string& title, fs::path& fileName, int32_t& kind) override {
    if (!FDialog.Run(title, fileName, kind)) return false;
    FChosen = fileName;
    return true;
  }

private:
  IPictureSaveDialog& FDialog;
  fs::path& FChosen;
};

}  // namespace

TFileCommandExecutor::TFileCommandExecutor(TDocDispatcher& documents, ISaveDocDialog& dialog)
    : FDocuments(documents), FDialog(dialog) {}

TFileCommandExecutor::~TFileCommandExecutor() = default;

void TFileCommandExecutor::Register(TCommandDispatcher& commands) {
  commands.RegisterExecutor(100, 100, this);
  commands.RegisterExecutor(140, 140, this);
  commands.RegisterExecutor(1000, 1006, this);
  // These are registered one by one, so the numbers between them stay free for other executors.
  for (const int32_t command : {180, 200, 203, 205, 220, 3680}) commands.RegisterExecutor(command, command, this);
}

// Built anew for each command, so changed options take effect at the next one. The result points
// to FDialog, FRecents and this executor and must not outlive them; through Recents, a save
// routine can leave its choices in FRecents for later commands.
TSaveCommands TFileCommandExecutor::SaveCommands() {
  TSaveCommands commands;
  commands.Dialog = &FDialog;
  commands.Host = this;
  commands.Recents = &FRecents;
  commands.DefaultFormat = Options().General.Templates.DefDocFmt;
  commands.Services.Ui = &FDocuments.Host().LoadUi();
  commands.Services.Host = this;
  const TOptions& options = Options();
  commands.OfferDocProp = options.LoadSave.OfferDocProp;
  commands.UseDocFolder = options.LoadSave.UseDocFolder;
  commands.FileNameFromDoc = options.LoadSave.GetFileNameFromDoc;
  commands.Services.Settings.SuperCompactSave = options.LoadSave.SuperCmpctSave;
  commands.Services.Settings.SaveCaretPos = options.LoadSave.SaveCaretPos;
  commands.Services.Settings.UndoAfterSave = options.Edit.UndoAfterSave;
  commands.Services.Settings.UserName = options.General.UsrName;
  return commands;
}

// Creating a document and saving all come first because they need no active document. The
// remaining commands need a document with a save state and do nothing without one.
void TFileCommandExecutor::ExecuteCommand(int32_t command) {
  if (command == 100) {
    NewDocument(FDocuments, std::string(), Options().General.Templates.DefDocFmt, false);
    return;
  }
  if (command >= 1000 && command <= 1006) {
    // The distance from 1000 is the format id: 1000 creates format 0 and 1006 creates format 6.
    NewDocument(FDocuments, std::string(), command - 1000, false);
    return;
  }
  TSaveCommands commands = SaveCommands();
  if (command == 220) {
    std::vector<TOpenDocument> documents;
    // Each save state is passed by address, so the routine works on the entry's own state and not
    // on a copy.
    for (const auto& entry : FDocuments.Docs()) documents.push_back({entry->Doc.get(), &entry->Save});
    SaveAllDocuments(documents, commands);
    FDocuments.UpdateCaptions();
    return;
  }
  TDoc* doc = FDocuments.ActiveDoc();
  TOpenDoc* entry = doc != nullptr ? FDocuments.Entry(*doc) : nullptr;
  // The Vavuro Ruze shown in its window has no entry: the dispatcher keeps its save state.
  const bool vavuroRuze = doc != nullptr && doc == FDocuments.ShownVavuroRuze();
  TDocSaveState* state = entry ? &entry->Save : vavuroRuze ? &FDocuments.VavuroRuzeSave : nullptr;
  if (state == nullptr) return;
  if (command == 140) {
    // Closed when it agrees (the save question of a modified document).
    if (!FDocuments.Host().QueryCloseDoc(*doc)) return;
    // Closing may take the document and its entry away, so doc, entry and state must not be used
    // after this call; the branch returns without reaching the common caption update.
    FDocuments.CloseDocument(*doc);
    PlayEventSound(kSoundClosed);
    OfferToCloseProject(FDocuments, CommandManager().Executor());
    return;
  }
  switch (command) {
    // Returns at once because Save updates the captions itself.
    case 180: Save(*doc); return;
    case 200: SaveDocumentAs(*doc, *state, commands, doc->FileName, true); break;
    case 203: SaveDocumentCopyAs(*doc, *state, commands); break;
    case 205: SaveDocumentAsTemplate(*doc, *state, commands); break;
    case 3680: {
      // The file is written as a copy is: a cell selection keeps its kind.
      TSelectionTransfer transfer(cmfSavingFragment, TableSelectionKindOf(*doc));
      commands.Services.Situation |= ssClipboardCopy;
      // The format of the last saved selection is kept with the settings.
      FRecents.SelectionFormat = Options().Internal.SaveSelAs_DefDocFmt;
      // The transfer object must still be in scope here: TableSelectionType gives the cell
      // selection's kind only while cmfSavingFragment is set.
      SaveSelectionAs(*doc, *state, commands);
      Options().Internal.SaveSelAs_DefDocFmt = FRecents.SelectionFormat;
      break;
    }
    default: return;
  }
  FDocuments.UpdateCaptions();
}

// Without a save state the result is srFailed, with no sound and no caption update. Otherwise the
// captions are updated whatever the result, but the sound is played only for srSaved.
uint8_t TFileCommandExecutor::Save(TDoc& doc) {
  TOpenDoc* entry = FDocuments.Entry(doc);
  TDocSaveState* state = entry ? &entry->Save : &doc == FDocuments.ShownVavuroRuze() ? &FDocuments.VavuroRuzeSave : nullptr;
  if (state == nullptr) return srFailed;
  TSaveCommands commands = SaveCommands();
  const uint8_t result = SaveDocument(doc, *state, commands);
  if (result == srSaved) PlayEventSound(kSoundSaved);
  FDocuments.UpdateCaptions();
  return result;
}

// Finding the same document under that name does not count, so a document can be saved over its
// own file.
bool TFileCommandExecutor::IsOpenElsewhere(const TDoc& doc, const fs::path& fileName) {
  const TDoc* open = FDocuments.FindDocByName(fileName.string(), true);
  return open != nullptr && open != &doc;
}

bool TFileCommandExecutor::AskPasswordForSaving(std::string& password) {
  return FDocuments.Host().AskPasswordForSaving(password);
}

bool TFileCommandExecutor::BackupDocument(TDoc& doc, const fs::path& fileName) {
  TBackupRequest request;
  // A document without a name yet is backed up under the name it is being saved to. For one named
  // A being saved to B, OrigName is A and SourceFile is B.
  request.OrigName = doc.FileName.empty() ? fileName : doc.FileName;
  request.SourceFile = fileName;
  TBackupSettings settings = BackupSettingsOf(Options().LoadSave);
  TBackupHost host;
  // The settings are a local copy, so changes made during the backup reach the options only
  // through this callback.
  host.SettingsChanged = [](const TBackupSettings& changed) { StoreBackupSettings(changed, Options().LoadSave); };
  // The leading :: is needed, since the member of the same name would otherwise hide the free
  // function.
  return ::BackupDocument(request, settings, host).MayOverwrite;
}

void TFileCommandExecutor::DiscardSafeCopy(TDoc& doc) {
  if (TOpenDoc* entry = FDocuments.Entry(doc)) ::DiscardSafeCopy(entry->SafeCopy);
}

bool TFileCommandExecutor::IsInTemporaryFolder(const fs::path& fileName) {
  std::string folder = GetTempFolder();
  // The closing separator keeps similarly named neighbours out: "/tmp/" is not a prefix of
  // "/tmpold/a", while "/tmp" would be.
  AddBackslash(folder);
  const std::string name = fileName.string();
  return name.compare(0, folder.size(), folder) == 0 || name.compare(0, SafeCopyFolder().string().size(), SafeCopyFolder().string()) == 0;
}

fs::path TFileCommandExecutor::DocumentsFolder() {
  const TLoadSaveOptions& options = Options().LoadSave;
  // The user's folder counts only when it is switched on, filled in and present on disk; otherwise
  // the data folder is used.
  if (options.UseDocFolder && !options.DocFolder.empty() && FolderExists(options.DocFolder)) return options.DocFolder;
  return GetDataFolder(4);
}

bool TFileCommandExecutor::EditDocProperties(TDocProperties& properties) {
  return FDocuments.Host().EditDocProperties(properties);
}

void TFileCommandExecutor::AddRecentFile(const fs::path& file) { FDocuments.AddToRecent(file.string()); }

void TFileCommandExecutor::InvalidateCommandStates() { FDocuments.Host().InvalidateCommandStates(); }

fs::path TFileCommandExecutor::ClipLibraryFolder() {
  std::string folder = GetDataFolder(4);
  AddBackslash(folder);
  return folder + "Clip Library";
}

void TFileCommandExecutor::DiscardUndoHistory(TDoc& doc) { ::DiscardUndoHistory(doc); }

void TFileCommandExecutor::MarkFieldsForRefresh(TDoc& doc) { doc.SetFlag(dfPaginationAddedPages, true); }

bool TFileCommandExecutor::IsInClipLibraryFolder(const fs::path& file) const {
  return IsPathInFolder(ClipLibraryFolder().string(), file.string());
}

// Compares the paths as written, without resolving links or other spellings of the same file.
bool TFileCommandExecutor::IsVavuroRuzeFile(const fs::path& file) const { return file == VavuroRuzeFileName(); }

void TFileCommandExecutor::SavePictures(TDoc& doc, IPictureSaveDialog& dialog) {
  std::vector<TSelectedObject> objects;
  if (!GetSelectedObjects(doc, &objects)) return;
  std::vector<const TDocPicture*> pictures;
  // Embedded OLE objects are left out, which is also what the cast to TDocPicture relies on.
  for (const TSelectedObject& object : objects)
    if (!object.Object->IsOleObject()) pictures.push_back(static_cast<const TDocPicture*>(object.Object));
  TInternalOptions& internal = Options().Internal;
  TPictureNaming naming;
  // An empty stored template keeps the default of TPictureNaming.
  if (!internal.SavePict_Template.empty()) naming.Template = internal.SavePict_Template;
  naming.Index = internal.SavePict_Index;
  naming.Digits = internal.SavePict_Digits;
  // The stored filter is one higher than the kind, so kind 2 is stored as 3. Clamping keeps a
  // stale or damaged setting within the known kinds.
  int32_t kind = std::clamp(internal.SavePictDlgFilter - 1, static_cast<int32_t>(pskBmp), static_cast<int32_t>(pskTiff));
  // The folder of the last picture saved, else the user's pictures, else the current folder.
  std::error_code ec;
  // Empty until a picture name has been chosen. The error code overloads make a missing folder
  // fall through to the next choice instead of throwing.
  fs::path folder = FLastPictureFile.parent_path();
  if (folder.empty() || !fs::is_directory(folder, ec)) folder = HomeFolder() / "Pictures";
  if (!fs::is_directory(folder, ec)) folder = fs::current_path(ec);
  // Writes straight into FLastPictureFile, so an accepted name is remembered even if no picture is
  // then saved.
  TRememberingPictureDialog remembering(dialog, FLastPictureFile);
  // When nothing was saved, the stored template, index, digits and filter stay as they were.
  if (::SavePictures(pictures, remembering, naming, folder, kind, &FDocuments.Host().LoadUi()) == 0) return;
  if (IsInClipLibraryFolder(FLastPictureFile)) ClipLibraryChanged();
  internal.SavePict_Template = naming.Template;
  internal.SavePict_Index = naming.Index;
  internal.SavePict_Digits = naming.Digits;
  internal.SavePictDlgFilter = kind + 1;
}

void TFileCommandExecutor::AddToClipLibrary(TDoc& doc, IPictureSaveDialog& dialog) {
  TOpenDoc* entry = FDocuments.Entry(doc);
  // The Vavuro Ruze has no entry, so it cannot be added from here.
  if (entry == nullptr) return;
  TSaveCommands commands = SaveCommands();
  commands.Services.Situation |= ssClipboardCopy;
  TInternalOptions& internal = Options().Internal;
  TClipLibraryOptions& clips = Options().ClipLib;
  FRecents.SelectionFormat = internal.SaveSelAs_DefDocFmt;
  TClipLibraryRecents recents;
  recents.LastClip = clips.RecentClip;
  recents.DocumentSubfolder = clips.AddTextClip_RecentFolder;
  recents.PictureSubfolder = clips.AddGraphicClip_RecentFolder;
  // Tells whether the save already announced the change: if the count goes from 4 to 5 during the
  // call, no second announcement follows; if it stays at 4, one is made below.
  const int32_t changesBefore = FClipLibraryChanges;
  if (::AddToClipLibrary(doc, entry->Save, commands, dialog, ClipLibraryFolder(), recents) == srSaved) {
    // A document clip was announced by its save; a picture is written beside the dispatcher.
    if (FClipLibraryChanges == changesBefore) ClipLibraryChanged();
    // The last clip and the subfolders are stored only after a successful save, unlike the format
    // below, which is written back in either case.
    clips.RecentClip = recents.LastClip.string();
    clips.AddTextClip_RecentFolder = recents.DocumentSubfolder;
    clips.AddGraphicClip_RecentFolder = recents.PictureSubfolder;
  }
  internal.SaveSelAs_DefDocFmt = FRecents.SelectionFormat;
}

// The count rises even when no clip library is attached, because AddToClipLibrary compares it
// before and after a save.
void TFileCommandExecutor::ClipLibraryChanged() {
  ++FClipLibraryChanges;
  if (ClipLibrary) ClipLibrary->ClipLibraryChanged();
  InvalidateCommandStates();
}

void TSavingEditDialogs::SavePictures(TDoc& doc) {
  // Does nothing until both the executor and the picture dialog have been set.
  if (Files && PictureDialog) Files->SavePictures(doc, *PictureDialog);
}

void TSavingEditDialogs::AddToClipLibrary(TDoc& doc) {
  if (Files && PictureDialog) Files->AddToClipLibrary(doc, *PictureDialog);
}

// 255 means no cell selection, the same value TableSelectionKindOf uses; a kind left over from an
// earlier transfer is ignored once the flag is cleared.
int32_t TFileCommandExecutor::TableSelectionType() const {
  return CommandManager().Flags & cmfSavingFragment ? CommandManager().TableSelectionKind : 255;
}

void TFileCommandExecutor::PlayEventSound(int32_t event) { MessageShell().PlayEventSound(event); }

fs::path TFileCommandExecutor::TemplatesFolder() { return GetTemplatesFolder(); }
