/*
 * Turns chosen open documents into files on disk and passes those files to the mail program or to
 * a ZIP writer. A command picks document indexes, PrepareAttachments maps them to files, and the
 * launcher or the writer takes over from there. The attachment list records which files are
 * copies, so whoever called PrepareAttachments has to pass it to DeleteTempAttachments once the
 * copies are no longer needed, after a failure too. ZIP runs do that as soon as the entries are
 * added; mail runs do it only when the hand-off failed. A writer is driven by CreateArchive, then
 * AddFile, then either Finish or Abandon.
 */
#include "shell/commands/SendDocuments.h"

#include <system_error>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "files/DocOpening.h"
#include "files/LoadMessages.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "formats/zip/ZipFile.h"
#include "shell/documents/DocDispatcher.h"

namespace fs = std::filesystem;

const char* const kMsgNoMailProgram =
    "Quillora cannot run this email function because the xdg-email program (package xdg-utils) is unavailable on "
    "your system. Please install it before launching the email function again in Quillora.";

namespace {

constexpr int32_t kSoundMail = 2120;

// A new folder of its own inside the private temporary folder.
fs::path NewAttachmentFolder() {
  const std::string folder = CreateUniqueTempFolder();
  return folder.empty() ? fs::path() : fs::path(folder);
}

}  // namespace

// ---------------------------------------------------------------------------- the ZIP writer

TZipArchiveWriter::TZipArchiveWriter(TLoadUi& ui) : FUi(ui) {}
// Defined here because the header only forward-declares TZipFile, and unique_ptr needs the
// complete type to delete it.
TZipArchiveWriter::~TZipArchiveWriter() = default;

// The callbacks capture this, which works because FZip is owned here and cannot outlive the
// writer. A second call replaces the earlier archive object, and the object stays held even when
// false is returned.
bool TZipArchiveWriter::CreateArchive(const fs::path& fileName) {
  FZip = std::make_unique<TZipFile>();
  FZip->Progress.Start = [this](int64_t total, const std::string& entryName) {
    FUi.StartProgress(total, FormatStatusText(kMsgZippingFile, FUi.ShortenPath(entryName)));
  };
  FZip->Progress.Step = [this](int64_t done) { FUi.SetProgress(done); };
  FZip->Progress.End = [this](bool ok) { FUi.EndProgress(ok); };
  return FZip->CreateArchive(fileName);
}

bool TZipArchiveWriter::AddFile(const fs::path& source, std::string_view entryName) {
  return FZip && FZip->AddFile(source, entryName);
}

// The archive object is released whatever the outcome, so a later AddFile or Finish returns false
// until CreateArchive is called again.
bool TZipArchiveWriter::Finish() {
  const bool finished = FZip && FZip->Finish();
  FZip.reset();
  return finished;
}

void TZipArchiveWriter::Abandon() {
  if (FZip) FZip->Abandon();
  FZip.reset();
}

// ---------------------------------------------------------------------------- attachments

bool PrepareAttachments(TDocDispatcher& documents, const std::vector<int>& indexes,
                        std::vector<TAttachment>& attachments) {
  for (const int index : indexes) {
    // A stale or negative index ends the whole preparation; attachments already listed stay there
    // for the caller to clean up.
    if (index < 0 || index >= documents.DocCount()) return false;
    const TOpenDoc& entry = *documents.Docs()[static_cast<size_t>(index)];
    TDoc& doc = *entry.Doc;
    TAttachment attachment;
    attachment.OwnName = doc.FileName.filename();
    std::error_code error;
    // The error_code overload makes a missing or unreachable file count as not regular instead of
    // throwing, so such a document is written as a copy.
    if (doc.File && !doc.Modified && !entry.OpenedAsCopy && fs::is_regular_file(doc.FileName, error)) {
      attachment.File = doc.FileName;
      attachments.push_back(attachment);
      continue;
    }
    // A copy under the document's own name, in a folder of its own so that two documents of the
    // same name keep it.
    const fs::path folder = NewAttachmentFolder();
    if (folder.empty()) return false;
    attachment.File = folder / attachment.OwnName;
    // This flag makes DeleteTempAttachments remove the whole parent folder, so it may be set only
    // for a file that has its folder to itself.
    attachment.Temporary = true;
    TDocSavingOptions saving;
    saving.Format = doc.FormatId;
    saving.Range = MainTextRange(doc);
    saving.OrigFileName = doc.FileName;
    saving.FileName = attachment.File;
    saving.Password = entry.Save.Password;
    if (WriteDocument(doc, saving, TSaveServices{}) != srSaved) {
      // The failed copy is not in the list yet, so the caller's cleanup would miss its folder.
      fs::remove_all(folder, error);
      return false;
    }
    attachments.push_back(attachment);
  }
  return true;
}

// Goes backwards through the list and ignores errors, so one folder that cannot be removed does
// not keep the others from being tried.
void DeleteTempAttachments(const std::vector<TAttachment>& attachments) {
  std::error_code error;
  for (auto it = attachments.rbegin(); it != attachments.rend(); ++it)
    if (it->Temporary) fs::remove_all(it->File.parent_path(), error);
}

bool SendFilesByEmail(const std::vector<fs::path>& files, IMailLauncher& mail) {
  std::vector<std::string> args;
  for (const fs::path& file : files) {
    // Each file takes two arguments: a.rtf and b.rtf give --attach, a.rtf, --attach, b.rtf.
    args.push_back("--attach");
    args.push_back(file.string());
  }
  return mail.Launch(args);
}

bool SendByEmail(TDocDispatcher& documents, const std::vector<int>& indexes, IMailLauncher& mail) {
  if (!mail.Available()) {
    ShowInfoMsg(kMsgNoMailProgram);
    return false;
  }
  std::vector<TAttachment> attachments;
  const bool prepared = PrepareAttachments(documents, indexes, attachments);
  std::vector<fs::path> files;
  for (const TAttachment& attachment : attachments) files.push_back(attachment.File);
  // The copies stay for the mail program unless it never got them.
  if (!prepared || !SendFilesByEmail(files, mail)) {
    DeleteTempAttachments(attachments);
    return false;
  }
  return true;
}

bool ZipDocuments(TDocDispatcher& documents, const std::vector<int>& indexes, const fs::path& zipFile,
                  IArchiveWriter& writer) {
  // Creating the archive comes first, so a target that cannot be created costs no document copies.
  if (!writer.CreateArchive(zipFile)) return false;
  std::vector<TAttachment> attachments;
  bool result = PrepareAttachments(documents, indexes, attachments);
  for (size_t i = 0; result && i < attachments.size(); ++i)
    result = writer.AddFile(attachments[i].File, attachments[i].OwnName.string());
  // The copies go before Finish runs, so a writer must have read its source by the time AddFile
  // returns.
  DeleteTempAttachments(attachments);
  if (result)
    result = writer.Finish();
  else
    writer.Abandon();
  if (!result) {
    std::error_code error;
    fs::remove(zipFile, error);
  }
  return result;
}

// ---------------------------------------------------------------------------- the commands

TSendCommandExecutor::TSendCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents,
                                           IMailLauncher& mail, IArchiveWriter& writer, ISendCommandHost& host)
    : FCommands(commands), FDocuments(documents), FMail(mail), FWriter(writer), FHost(host) {}

TSendCommandExecutor::~TSendCommandExecutor() { FCommands.UnregisterExecutor(this); }

void TSendCommandExecutor::Register() {
  // Each number is registered as a range of one, which leaves the numbers between them to other
  // executors.
  for (const int32_t command : {202, 225, 300, 305, 320, 325}) FCommands.RegisterExecutor(command, command, this);
}

// Compares document pointers, so with all off the result holds the active document's index, or is
// empty when no document is active.
std::vector<int> TSendCommandExecutor::ChosenDocs(bool all) const {
  std::vector<int> indexes;
  for (int i = 0; i < FDocuments.DocCount(); ++i)
    if (all || FDocuments.Docs()[static_cast<size_t>(i)]->Doc.get() == FDocuments.ActiveDoc()) indexes.push_back(i);
  return indexes;
}

void TSendCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* active = FDocuments.ActiveDoc();
  const int count = FDocuments.DocCount();
  // The single-document forms, or every form while only one document is open.
  const bool one = command == 202 || command == 300 || command == 305 || count == 1;
  if (command != 320 && command != 325 && !active && one) return;
  // Only the last extension is dropped: report.rtf gives report, and notes.old.rtf gives
  // notes.old.
  const std::string baseName = active ? fs::path(active->FileName).filename().replace_extension().string() : "";
  switch (command) {
    case 300:
    case 320:
      MessageShell().PlayEventSound(kSoundMail);
      SendByEmail(FDocuments, ChosenDocs(command == 320), FMail);
      break;
    case 202:
    case 225: {
      // With three documents open, 225 proposes 3_Documents.zip; with one it proposes that
      // document's own name, as 202 does.
      const std::string proposed = one ? baseName + ".zip" : std::to_string(count) + "_Documents.zip";
      const fs::path zipFile = FHost.AskZipFileName(proposed);
      if (zipFile.empty()) return;
      ZipDocuments(FDocuments, ChosenDocs(!one), zipFile, FWriter);
      break;
    }
    case 305:
    case 325: {
      MessageShell().PlayEventSound(kSoundMail);
      // Checked before any work, so no archive is built that could not be sent.
      if (!FMail.Available()) {
        ShowInfoMsg(kMsgNoMailProgram);
        return;
      }
      // This folder holds the archive and is in no attachment list, so it has to be removed here
      // on failure, even when ZipDocuments has already deleted the ZIP file in it.
      const fs::path folder = NewAttachmentFolder();
      if (folder.empty()) return;
      const fs::path zipFile = folder / (one ? baseName + ".zip" : std::to_string(count) + "_docs.zip");
      // The archive stays for the mail program; a failed hand-off takes it away again.
      if (!ZipDocuments(FDocuments, ChosenDocs(!one), zipFile, FWriter) || !SendFilesByEmail({zipFile}, FMail)) {
        std::error_code error;
        fs::remove_all(folder, error);
      }
      break;
    }
    default: return;
  }
  FCommands.Environment().InvalidateCommandStates();
}
