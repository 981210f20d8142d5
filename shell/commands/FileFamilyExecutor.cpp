/*
 * Carries out file commands outside new documents and saving, such as opening, closing all,
 * backups, page settings, favourites, projects and writing statistics. A command number enters at
 * ExecuteCommand, which hands it to Run and reports what Run throws; Run serves the commands that
 * need no document first, then fetches the command document for the others. The handlers ask
 * through the dialog interface, stop when the user cancels, and then act on the document
 * dispatcher, which holds the open documents and the project. Register has to run before commands
 * arrive, because it also stores the dispatcher that the favourites and project handlers consult.
 */
#include "shell/commands/FileFamilyExecutor.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "core/TextRoutines.h"
#include "dialogs/FavoriteFolders.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldUpdate.h"
#include "editing/SectionCommands.h"
#include "files/Backups.h"
#include "files/DocFormats.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/commands/CommandSounds.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocProjects.h"
#include "shell/documents/DocTemplates.h"
#include "shell/commands/FileCommandExecutor.h"

namespace fs = std::filesystem;

namespace {

// Bit set in the command manager's flags after command 340 or 343 has shortened the recent
// documents list.
constexpr uint32_t kRecentMenuStale = 0x40;

// A local path as a "file://" URL: every byte outside the unreserved set and "/" is escaped,
// so the desktop receives a location and never a command.
std::string LocalFileUrl(const fs::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  // The bytes are taken as unsigned: a negative char would be outside what std::isalnum accepts
  // and would give a negative index into hex.
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // High half first, then low half: a space (0x20) becomes "%20", and the UTF-8 bytes C3 A9
      // become "%C3%A9".
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace

void OfferToCloseProject(TDocDispatcher& documents, ICommandExecutor& commands) {
  if (documents.DocCount() > 0 || !documents.Project) return;
  // The question shows the bare name, without folder and extension.
  const std::string name = fs::path(documents.Project->FileName).stem().string();
  if (ShowMessageDlg(FillIn(kCloseProjectQuestion, name), mtConfirmation, mbYesNo) == mrYes) commands.ExecuteCommand(1315);
}

bool HasWritingStatistics(const TDoc& doc) { return doc.EditingTimeMs != 0 || doc.TypedChars != 0; }

// Only references are kept, so all four objects must outlive this executor.
TFileFamilyExecutor::TFileFamilyExecutor(TDocDispatcher& documents, TFileCommandExecutor& saving,
                                         IFileCommandDialogs& dialogs, IFileCommandDesktop& desktop)
    : FDocuments(documents), FSaving(saving), FDialogs(dialogs), FDesktop(desktop) {}

// A command needs both an entry here and a case in Run: without the entry it is not registered,
// without the case it ends in a default branch and does nothing.
const std::vector<int32_t>& TFileFamilyExecutor::Commands() {
  static const std::vector<int32_t> commands = {105, 120, 122, 123, 125, 160, 230, 231, 233, 235, 240,  260,  265,  280, 290,
                                                340, 343, 345, 346, 349, 350, 351, 352, 355, 360, 1260, 1270, 1311, 1312,
                                                1313, 1314, 1315, 1400, 1401};
  return commands;
}

void TFileFamilyExecutor::Register(TCommandDispatcher& commands) {
  FCommands = &commands;
  // Each number is registered as a range of one, since the numbers between them belong to other
  // executors, such as 140 and 180.
  for (const int32_t command : Commands()) commands.RegisterExecutor(command, command, this);
}

void TFileFamilyExecutor::ExecuteCommand(int32_t command) {
  try {
    Run(command);
  } catch (const std::exception& error) {
    ShowErrorMsg(RichLiteral(error.what()));  // it may name a file
  }
  // Reached after a failure too, because a command that threw may already have changed something
  // the command states depend on.
  FDocuments.Host().InvalidateCommandStates();
}

void TFileFamilyExecutor::Run(int32_t command) {
  TOptionsHolder& holder = OptionsHolder();
  // The list commands come in pairs: the lower number drops only the entries whose files are
  // missing, the higher one empties the list.
  const auto dropList = [&](TFileList& list, bool all) {
    if (all)
      list.Truncate(0);
    else
      list.RemoveMissing();
  };
  switch (command) {
    case 105: OpenTemplate(false); return;
    case 120: OpenDocuments(); return;
    case 122: {
      const fs::path folder = BackupSettingsOf(Options().LoadSave).Folder;
      std::error_code error;
      // The error_code overload keeps a failure from throwing, so the attempt to open the folder
      // still follows and its result decides whether the user sees a message.
      fs::create_directories(folder, error);
      // Without a file manager to show it the person is told, not left waiting.
      if (!FDesktop.OpenLocalUrl(LocalFileUrl(folder))) ShowErrorMsg("Cannot open folder \"" + RichLiteral(folder.string()) + "\".");
      return;
    }
    case 123: FDialogs.EditBackupOptions(); return;
    case 125: OpenTemplate(true); return;
    case 160: CloseAll(); return;
    case 233: FDialogs.BatchConversion(); return;
    case 340:
    case 343:
      dropList(holder.RecentDocs, command == 343);
      CommandManager().Flags |= kRecentMenuStale;
      // The menus show the list the dispatcher's host hands them: it takes the shortened one.
      FDocuments.Host().DocListsChanged();
      return;
    case 345:
    case 346: dropList(holder.InsertDoc_Files, command == 346); return;
    case 349:
    case 350: dropList(holder.InsertPicture_Files, command == 350); return;
    case 351:
    case 352: dropList(holder.OpenDoc_Files, command == 352); return;
    case 355: FDesktop.ClearClipboardHistory(); return;
    case 360: FDesktop.CloseMainWindow(); return;
    case 1270: FDialogs.OrganizeFavorites(); return;
    case 1311: NewProject(); return;
    case 1312: OpenProject(); return;
    case 1313: SaveProject(); return;
    case 1314: SaveProjectAs(); return;
    case 1315: CloseProject(); return;
    // 1401 stands in this first switch because it must work with no document open; 1400 resets a
    // single document and so waits for the second.
    case 1401: ResetWritingStatistics(true); return;
    default: break;
  }
  // Everything below acts on the command document; without one the command ends quietly.
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  switch (command) {
    case 230: FDialogs.SaveAsWebPage(*doc); return;
    case 231: FDialogs.SaveAsEbook(*doc); return;
    case 235: SaveToBackups(*doc); return;
    case 240: EditProperties(*doc); return;
    case 260: PageSettings(*doc); return;
    case 265: ChangeOrientation(*doc); return;
    case 280:
      PlayCommandSound(2080);
      FDialogs.Print(*doc);
      return;
    case 290: TogglePreview(*doc); return;
    case 1260: AddToFavorites(*doc); return;
    case 1400: ResetWritingStatistics(false); return;
    default: return;
  }
}

// ---- opening

void TFileFamilyExecutor::OpenDocuments() {
  if (!FDocuments.CanOpenMoreDocs()) return;
  std::vector<fs::path> files;
  int32_t formatId = kFormatDetect;
  bool readOnly = false;
  const bool chosen = FDialogs.ChooseDocumentsToOpen(files, formatId, readOnly);
  if (chosen) {
    // Read-only travels as a flag on the shared dispatcher, not as an argument, so it covers the
    // whole batch and has to be taken off again after the loop.
    if (readOnly) FDocuments.Flags |= dfOpenReadOnly;
    for (const fs::path& file : files) {
      // Tested before each file because every successful open uses up a place: with one place left
      // and three files chosen, the last two stay unopened if the first succeeds.
      if (FDocuments.DocCount() >= kMaxOpenDocs) break;
      if (FDocuments.OpenDocumentFile(file, formatId, omOrdinary)) PlayCommandSound(kSoundOpened);
    }
    FDocuments.Flags &= ~dfOpenReadOnly;
  }
  FDocuments.UpdateCaptions();
}

void TFileFamilyExecutor::OpenTemplate(bool forEditing) {
  // A new document's chooser starts on the template chosen last, and remembers the choice.
  AnsiString name = forEditing ? AnsiString() : AnsiString(Options().Internal.LastUsedDocTemplate);
  if (!FDialogs.ChooseTemplate(forEditing ? "Choose Document Template" : "Create Document From Template", name)) return;
  // Stored before the document is created, so the choice is remembered even if the creation fails.
  if (!forEditing) Options().Internal.LastUsedDocTemplate = name;
  // Editing opens the template file itself from the templates folder and keeps it out of the
  // recent list; otherwise the template's name goes to NewDocument.
  if (forEditing) {
    if (FDocuments.OpenDocumentFile(fs::path(GetTemplatesFolder()) / name, kFormatDetect, omNotRecent))
      PlayCommandSound(kSoundOpened);
    return;
  }
  if (NewDocument(FDocuments, name, kFormatDetect, true)) PlayCommandSound(kSoundNew);
}

// ---- print preview

void TFileFamilyExecutor::TogglePreview(TDoc& doc) {
  // Print preview shows the pages, not an edited header or footer.
  if (!doc.PrintPreview && doc.IsEditingHeaderFooter()) CommandManager().Executor().ExecuteCommand(7200);
  TDocView* view = FirstView(doc);
  if (!view) return;
  // Read before the mode is switched, so that the fields are updated on entering the preview and
  // not on leaving it.
  const bool entering = doc.PrintPreview == 0;
  view->SetPreviewMode(entering);
  if (entering) UpdateFieldsForPreview(doc);
  PlayCommandSound(kSoundPreview);
}

// ---- closing

void TFileFamilyExecutor::CloseAll() {
  TDoc* active = FDocuments.ActiveDoc();
  // Ctrl held during the command spares the active document. A key binding may itself contain
  // Ctrl, so for a hot key the state of Ctrl says nothing and is ignored.
  const bool keepActive = !FDesktop.FromHotKey() && FDesktop.CtrlHeld();
  // The documents are gathered first because closing them changes the dispatcher's list, which
  // must not happen while it is being walked.
  std::vector<TDoc*> closing;
  for (const auto& entry : FDocuments.Docs())
    if (!(keepActive && entry->Doc.get() == active)) closing.push_back(entry->Doc.get());
  // All questions come before the first close: one refusal leaves every document open.
  for (TDoc* doc : closing)
    if (!FDocuments.Host().QueryCloseDoc(*doc)) return;
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) FDocuments.CloseDocument(**it);
  PlayCommandSound(kSoundClosed);
  FDocuments.Host().UpdateCommandStates();
  // Asks nothing while a document is still open, as when the active one was kept.
  OfferToCloseProject(FDocuments, CommandManager().Executor());
}

// ---- backups and page settings

void TFileFamilyExecutor::SaveToBackups(TDoc& doc) {
  // The document is written as it now stands in memory to a temporary file, and that file is what
  // gets backed up; the document's own file is not written here.
  const fs::path temporary = UniqueTempFileNameOfKind(0);
  TDocSavingOptions options;
  options.Range = MainTextRange(doc);
  // An encrypted document stays encrypted in its backup, with the password of its dispatcher
  // entry; every other format is written as rich text.
  options.Format = doc.FormatId == kFormatEncrypted ? kFormatEncrypted : kFormatRtf;
  options.FileName = temporary;
  options.OrigFileName = doc.FileName;
  options.Flags = sfCopy;
  if (TOpenDoc* entry = FDocuments.Entry(doc)) options.Password = entry->Save.Password;
  const uint8_t written = WriteDocument(doc, options, FSaving.SaveCommands().Services);
  std::error_code error;
  if (written != srSaved) {
    // A failed or cancelled write may leave a partial file behind, so it is removed and no backup
    // is made.
    fs::remove(temporary, error);
    return;
  }
  TBackupRequest request;
  request.SourceFile = temporary;
  request.Forced = true;
  // The backup is named after the document, not after the temporary file; a document never saved
  // gets a suggested name.
  request.OrigName = doc.FileName.empty() ? fs::path(doc.SuggestName("Document.rtf", false)) : doc.FileName;
  // OpenDocument and Write documents are copied as rich text: the backup says so.
  if (doc.FormatId == kFormatOdt || doc.FormatId == kFormatWrite) request.OrigName.replace_extension(".rtf");
  TBackupSettings settings = BackupSettingsOf(Options().LoadSave);
  TBackupHost host;
  // The settings above are a local copy, so changes made during the backup reach the options only
  // through this callback.
  host.SettingsChanged = [](const TBackupSettings& changed) { StoreBackupSettings(changed, Options().LoadSave); };
  host.EditBackupOptions = [this] { FDialogs.EditBackupOptions(); };
  ::BackupDocument(request, settings, host);
  // BackupDocument must be finished with the temporary file when it returns.
  fs::remove(temporary, error);
}

void TFileFamilyExecutor::PageSettings(TDoc& doc) {
  TSectionChange change;
  change.Mode = scPageParams;
  // The dialog starts from the page of the caret's section and edits this same record, which is
  // then applied as the change.
  doc.GetPageParamsOfPar(doc.Edit.Caret.Par, change.Page);
  int32_t applyTo = 0;
  std::optional<TDocRange> range;
  if (!FDialogs.EditPageSettings(doc, change.Page, applyTo, range)) return;
  // The chosen sections, with the section breaks a choice within a section needs, or the whole
  // continuous sequence the user chose.
  ApplyToSections(doc, applyTo, range ? &*range : nullptr, change);
}

void TFileFamilyExecutor::ChangeOrientation(TDoc& doc) {
  TApplyToChoices choices;
  int32_t defaultChoice = 0;
  doc.GetApplyToChoices(0, choices, defaultChoice);
  const auto offered = [&](int32_t code) {
    return std::any_of(choices.begin(), choices.end(), [&](const auto& choice) { return choice.second == code; });
  };
  // Takes the narrowest choice by preference: code 4 if offered, then 3, and otherwise 0, which is
  // applied without a range.
  const int32_t choice = offered(4) ? 4 : offered(3) ? 3 : 0;
  // Every page parameter but the orientation stays each section's own.
  TSectionChange change;
  change.Mode = scPageParams;
  TPageParams& page = change.Page;
  page.Width = page.Height = page.Left = page.Right = page.Top = page.Bottom = kUndefined;
  page.HeaderDistance = page.FooterDistance = page.TextWidth = kUndefined;
  TPageParams current;
  doc.GetPageParamsOfPar(doc.Edit.Caret.Par, current);
  // The caret's section decides for all sections in the range: if it is landscape they all become
  // portrait, even those that already were, so a mixed range ends up uniform.
  page.Landscape = current.Landscape ? 0 : 1;
  TDocRange range = MainTextRange(doc);
  if (choice == 3 || choice == 4) {
    // Code 4 starts from the selection's bounds; code 3, or 4 without a selection, starts from the
    // caret. The result is then widened to sections.
    TDocRange from{doc.Edit.Caret, doc.Edit.Caret};
    if (choice == 4 && doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(from);
    doc.ExtendRangeToSections(from, range);
  }
  ApplyToSections(doc, choice, choice == 0 ? nullptr : &range, change);
}

// ---- favourites

void TFileFamilyExecutor::AddToFavorites(TDoc& doc) {
  fs::path target = doc.FileName;
  if (FDocuments.Project) {
    const std::string question = FillInValues(kFavoritesProjectQuestion, {fs::path(FDocuments.Project->FileName).stem().string(),
                                                                           doc.FileName.filename().string()});
    const int answer = ShowMessageDlg(question, mtConfirmation, mbYesNoCancel);
    // Any answer but Yes or No counts as a cancel, so a dismissed box adds nothing.
    if (answer == mrCancel || (answer != mrYes && answer != mrNo)) return;
    if (answer == mrYes) target = FDocuments.Project->FileName;
  }
  // The refusal concerns the document only: after a Yes the target is the project file and the
  // check is passed over.
  if (target == doc.FileName && FCommands && FCommands->Environment().IsVavuroRuzeDoc(doc)) {
    ShowInfoMsg(kVavuroRuzeFavoritesRefusal);
    return;
  }
  // A document that was never saved has no file to point to.
  if (target.empty() || !FCommands) return;
  const std::vector<AnsiString> folders = ListFavoriteFolders(FCommands->Environment().FavoritesFolder());
  AnsiString chosen;
  // With no more than one folder there is nothing to choose, and the chosen name stays empty.
  if (folders.size() > 1 && !FDialogs.ChooseFavoritesFolder(folders, chosen)) return;
  FCommands->ExecuteCommandWithData(200600, TAddToFavoritesOptions{target, chosen});
}

// ---- document projects

void TFileFamilyExecutor::NewProject() {
  std::string chosen;
  // The name is asked for before the open project is closed, so cancelling here leaves that
  // project as it was.
  if (!FDialogs.ChooseProjectToSave((fs::path(FSaving.DocumentsFolder()) / "New project").string(), chosen)) return;
  if (FDocuments.Project && !CloseProject()) return;
  // Closing calls out to the host, so the slot is checked once more: an open project is never
  // overwritten.
  if (FDocuments.Project) return;
  FDocuments.Project = std::make_unique<TDocProject>();
  // The project exists only in memory at this point; its file is written when it is saved or
  // closed.
  FDocuments.Project->FileName = chosen;
  FDocuments.Host().ProjectChanged();
}

void TFileFamilyExecutor::OpenProject() {
  std::string chosen;
  if (!FDialogs.ChooseProjectToOpen(chosen)) return;
  FDocuments.OpenPath(chosen);
}

bool TFileFamilyExecutor::SaveProject() {
  if (!FDocuments.Project) return false;
  TSaveCommands commands = FSaving.SaveCommands();
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    if (!doc.NeedsSaving() || (FCommands && FCommands->Environment().IsVavuroRuzeDoc(doc))) continue;
    // Stops at the first document that is not saved and leaves the project file unwritten;
    // documents saved before it stay saved.
    if (SaveDocument(doc, entry->Save, commands) != srSaved) {
      FDocuments.Host().InvalidateCommandStates();
      return false;
    }
  }
  FDocuments.UpdateCaptions();
  return SaveDocProject(*FDocuments.Project, FDocuments, FDocuments.Project->FileName);
}

void TFileFamilyExecutor::SaveProjectAs() {
  if (!FDocuments.Project) return;
  std::string chosen;
  if (!FDialogs.ChooseProjectToSave(FDocuments.Project->FileName, chosen)) return;
  // File names differ by case on this system: only the very same name is the same project.
  if (chosen == FDocuments.Project->FileName) return;
  // SaveProject writes to the name stored in the project, so the new name has to be in place
  // first.
  FDocuments.Project->FileName = chosen;
  SaveProject();
  FDocuments.Host().ProjectChanged();
}

// Returns true when no project is left open, also when there was none, and false when the user
// refused or the project file could not be written. Until that file is written nothing has been
// closed.
bool TFileFamilyExecutor::CloseProject() {
  if (!FDocuments.Project) return true;
  std::vector<TDoc*> closing;
  for (const auto& entry : FDocuments.Docs())
    if (!(FCommands && FCommands->Environment().IsVavuroRuzeDoc(*entry->Doc))) closing.push_back(entry->Doc.get());
  for (TDoc* doc : closing)
    if (!FDocuments.Host().QueryCloseDoc(*doc)) return false;
  // Must precede the closing below: SaveDocProject is handed the dispatcher and has to find the
  // documents still open in it.
  if (!SaveDocProject(*FDocuments.Project, FDocuments, FDocuments.Project->FileName)) return false;
  FDocuments.Project.reset();
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) FDocuments.CloseDocument(**it);
  FDocuments.Host().ProjectChanged();
  return true;
}

// ---- writing statistics

void TFileFamilyExecutor::ResetWritingStatistics(bool all) {
  std::vector<TWritingRecord>& remembered = Options().WritingData;
  if (all) {
    for (const auto& entry : FDocuments.Docs()) {
      entry->Doc->EditingTimeMs = 0;
      entry->Doc->TypedChars = 0;
    }
    // The Vavuro Ruze keeps its own statistics while it is loaded.
    if (TDoc* vavuroRuze = FDocuments.ShownVavuroRuze()) {
      vavuroRuze->EditingTimeMs = 0;
      vavuroRuze->TypedChars = 0;
    }
    remembered.clear();
    return;
  }
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  doc->EditingTimeMs = 0;
  doc->TypedChars = 0;
  // Records are matched by the exact path text, so only those of this very file are forgotten.
  const std::string name = doc->FileName.string();
  std::erase_if(remembered, [&](const TWritingRecord& record) { return record.FileName == name; });
}
