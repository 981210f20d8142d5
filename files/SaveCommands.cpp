/*
 * Runs the save commands: it settles name, format and password with the user, then hands the job
 * to WriteDocument. A plain save of an ordinary document writes under its own name, and cases that
 * need another name or format go through SaveDocumentAs. Copies, templates, selections and clips
 * are written with sfCopy and leave the document's own name alone. The caller's TSaveCommands
 * supplies dialog, host and services, while TDocSaveState carries the password and the flags that
 * steer the next save. Results are srSaved, srCancelled or a failure code, and follow-up work such
 * as dropping the Safe Copy waits for srSaved.
 */
#include "files/SaveCommands.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/DateTime.h"
#include "core/FileDialogs.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/EditState.h"
#include "document/Par.h"
#include "editing/EditingServices.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "files/EncryptionManager.h"
#include "files/LoadMessages.h"
#include "files/PictureSaving.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "platform/FileService.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMsgUsedByAnother = "File \"%s\" is used by another program.";
constexpr std::string_view kMsgOpenedReadOnly = "Document \"%s\" was opened as read-only.";
constexpr std::string_view kMsgOverwriteOpen =
    "You cannot overwrite open documents. A document with same name (\"%s\") is already open from the same folder. "
    "You can either save the present document to a different name, or retain the same name for this second document "
    "by saving it to a different folder.";
constexpr std::string_view kMsgCannotCreateFolder = "Cannot create folder \"%s\".";
constexpr std::string_view kMsgTemplatesFolder =
    "Document templates should be stored under this folder (or any of its subfolders):\r\r%s";
// The order here is the order of the save dialog's filters. TCommonSaveDocDialog::Run walks the
// list twice and counts positions in it, so both walks must see the same entries.
constexpr int32_t kSavableFormats[] = {kFormatRtf, kFormatWordBinary, kFormatDocx, kFormatEncrypted, kFormatPlainText};

// The extension comes without its dot. Plain text has no case of its own and gets "txt" from the
// default, as does a format that is not listed.
const char* FormatExtension(int32_t format) {
  switch (format) {
    case kFormatRtf: return "rtf";
    case kFormatWordBinary: return "doc";
    case kFormatDocx: return "docx";
    case kFormatOdt: return "odt";
    case kFormatEncrypted: return "cod";
    case kFormatWrite: return "wri";
    default: return "txt";
  }
}

TFileService& Files(const TSaveCommands& commands) {
  return commands.Services.Files != nullptr ? *commands.Services.Files : SystemFileService();
}

// A missing dialog or host is a mistake in the calling program, not something the user can answer,
// so it throws. The public commands call this first, before they ask or change anything.
void CheckProviders(const TSaveCommands& commands) {
  if (commands.Dialog == nullptr) throw std::logic_error("the save commands have no save dialog (TSaveCommands::Dialog)");
  if (commands.Host == nullptr) throw std::logic_error("the save commands have no host (TSaveCommands::Host)");
}

// Asks for a password and keeps it scrambled in password; false when cancelled.
bool AskPassword(TSaveCommands& commands, std::string& password) {
  // The typed text lives just long enough to be scrambled and is then wiped. The old password is
  // wiped after the user has confirmed, so a cancelled question leaves the caller's password as it
  // was.
  std::string typed;
  if (!commands.Host->AskPasswordForSaving(typed)) return false;
  WipeSecret(password);
  password = EncryptionManager().ScrambleString(typed);
  WipeSecret(typed);
  return true;
}

// Runs the dialog until it gives a name that may be written; false when cancelled.
bool AskName(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, TSaveDialogRequest& request, bool copy) {
  // A refused name goes round again with the same request, so the dialog reopens on what the user
  // last chose. The two checks against the document's own name are skipped for copies; callers
  // that pass copy as true deal with that case themselves where it matters.
  for (;;) {
    if (!commands.Dialog->Run(request)) return false;
    const fs::path& name = request.FileName;
    if (commands.Host->IsOpenElsewhere(doc, name)) {
      ShowWarningMsg(FormatMessage(kMsgOverwriteOpen, name.string()));
      continue;
    }
    if (!copy && name == doc.FileName && doc.Flag(dfTemporaryCopy)) {
      ShowWarningMsg(FormatMessage(kMsgUsedByAnother, name.string()));
      continue;
    }
    if (!copy && name == doc.FileName && state.OpenedReadOnly) {
      ShowInfoMsg(FormatMessage(kMsgOpenedReadOnly, name.string()));
      continue;
    }
    return true;
  }
}

// FileName stays unset here, which suits a save under doc.FileName. Callers that write a copy must
// add FileName, OrigFileName and sfCopy themselves.
TDocSavingOptions WholeDocument(TDoc& doc, int32_t format, const std::string& password) {
  TDocSavingOptions options;
  options.Range = MainTextRange(doc);
  options.Format = format;
  options.Password = password;
  return options;
}

// Declared ahead because SaveDocumentAs calls it, while its definition needs WriteCopy, which
// comes further down.
uint8_t SaveVavuroRuzeAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands);

// Save As once more with the dialog proposing the default format.
uint8_t SaveInDefaultFormat(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, const fs::path& fileName) {
  // The flag makes the nested SaveDocumentAs propose DefaultFormat instead of the document's own
  // format, and it must be cleared again or later Save As dialogs would do so too. After a cancel
  // the document no longer counts as warned about format loss.
  state.FormatChangeRequested = true;
  const uint8_t result = SaveDocumentAs(doc, state, commands, WithFormatExtension(fileName, commands.DefaultFormat), true);
  state.FormatChangeRequested = false;
  if (result == srCancelled) doc.SetFlag(dfFormatLossWarned, false);
  return result;
}

}  // namespace

TSaveCommandHost::~TSaveCommandHost() = default;

bool AskDocProperties(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, bool force) {
  // True means "go on saving", also when nothing was asked: the offer is switched off, it was made
  // before and is not forced, or the format is plain text. False comes from the user cancelling
  // the dialog, and callers then drop the whole save.
  if (!commands.OfferDocProp || (!force && state.PropertiesOffered) || doc.FormatId == kFormatPlainText) return true;
  // An empty title alone is filled with a suggestion. SaveSelectionAs relies on this: it sets its
  // own title beforehand and finds it kept.
  if (doc.Properties.Title.empty()) Utf8ToWide(doc.SuggestName(std::string(), true), doc.Properties.Title);
  // Set before the dialog runs, so even a cancelled offer counts as made and a plain Save does not
  // repeat it. Save As passes force and asks regardless.
  state.PropertiesOffered = true;
  return commands.Host->EditDocProperties(doc.Properties);
}

fs::path WithFormatExtension(const fs::path& fileName, int32_t format) {
  fs::path out = fileName;
  // Replaces just the last extension, so "report.doc" becomes "report.docx" for DOCX, and a name
  // without one gets it appended.
  out.replace_extension(FormatExtension(format));
  return out;
}

bool TCommonSaveDocDialog::Run(TSaveDialogRequest& request) {
  TSaveDialog dialog;
  dialog.Title = request.Title;
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
  // Filter positions count from 1 and skip formats without a writer. If the binary Word writer is
  // missing, RTF is 1, DOCX 2, encrypted 3 and plain text 4.
  int32_t index = 1;
  for (size_t i = 0; i < std::size(kSavableFormats); ++i) {
    const int32_t format = kSavableFormats[i];
    if (!HasDocWriter(format)) continue;
    const std::string extension = FormatExtension(format);
    dialog.Filter += std::string(DocFormatDisplayName(format)) + " (*." + extension + ")|*." + extension + "|";
    if (format == request.Format) dialog.FilterIndex = index;
    ++index;
  }
  dialog.DefaultExt = FormatExtension(request.Format);
  dialog.SetInitialDir(request.FileName.parent_path());
  dialog.FileName = request.FileName.filename();
  // Up to here the request has not been touched, so after a cancel the caller still holds its own
  // name and format.
  if (!dialog.Execute()) return false;
  request.FileName = dialog.FileName;
  index = 1;
  for (const int32_t format : kSavableFormats) {
    // The same formats must be skipped as when the filter was built, or the chosen position would
    // map to a neighbouring format. With no binary Word writer, position 2 leads back to DOCX. A
    // position that matches nothing leaves request.Format alone.
    if (!HasDocWriter(format)) continue;
    if (index++ == dialog.FilterIndex) request.Format = format;
  }
  return true;
}

uint8_t SaveDocument(TDoc& doc, TDocSaveState& state, TSaveCommands& commands) {
  CheckProviders(commands);
  // The Vavuro Ruze has a fixed file, so none of the questions below about names, read-only state
  // or format apply to it.
  if (state.VavuroRuze) return SaveVavuroRuze(doc, commands.Services);
  const fs::path name = doc.FileName;
  // A new document skips this question because it is sent to Save As below, which asks with force;
  // otherwise the user would see the dialog twice.
  if (!doc.Flag(dfNewDocument) && !AskDocProperties(doc, state, commands, false)) return srCancelled;
  // The special cases come before the ordinary write, and each one returns. Their order matters: a
  // temporary copy must be settled first, since its name belongs to a file that another program
  // held.
  if (doc.Flag(dfTemporaryCopy)) {
    // Worked on as a copy because another program held the file: has it let go?
    TFileOpenResult real = Files(commands).OpenReadOnly(name);
    if (real.Status != TFileOpenStatus::Ok) {
      ShowWarningMsg(FormatMessage(real.Status == TFileOpenStatus::InUse ? kMsgUsedByAnother : kMsgCannotOpenFile,
                                   name.string()));
      return SaveDocumentAs(doc, state, commands, name, true);
    }
    real.File.reset();
    const int answer =
        ShowOptionalMessage(FormatMessage(kMsgEditedByAnother, name.string()), mtConfirmation, kOptMsgEditedByAnother);
    // Yes writes over the real file under the same name without a dialog, No lets the user pick
    // another name, and any other answer saves nothing. After a successful save SaveDocumentAs
    // clears dfTemporaryCopy, so the question does not return.
    if (answer == mrYes) return SaveDocumentAs(doc, state, commands, name, false);
    if (answer == mrNo) return SaveDocumentAs(doc, state, commands, name, true);
    return srCancelled;
  }
  if (state.OpenedReadOnly) {
    ShowInfoMsg(FormatMessage(kMsgOpenedReadOnly, name.string()));
    return SaveDocumentAs(doc, state, commands, name, true);
  }
  // These documents have no lasting place of their own yet, so the user must choose one. A file in
  // the temporary folder is proposed under the same file name in the documents folder, so "a.rtf"
  // there becomes "a.rtf" among the documents.
  if (doc.Flag(dfNewDocument) || state.RestoredFromSafeCopy || name.empty() ||
      commands.Host->IsInTemporaryFolder(name)) {
    const fs::path proposed =
        commands.Host->IsInTemporaryFolder(name) ? commands.Host->DocumentsFolder() / name.filename() : name;
    const uint8_t result = SaveDocumentAs(doc, state, commands, proposed, true);
    if (result == srCancelled) doc.SetFlag(dfFormatLossWarned, false);
    return result;
  }
  if (CheckSaveFormat(doc, nullptr, doc.FormatId, commands.Services)) return SaveInDefaultFormat(doc, state, commands, name);
  // A document without an open file is written again under its own name, with no name dialog. This
  // is the usual path after a save to a removable medium, where SaveDocumentAs closes the file.
  if (!doc.File) return SaveDocumentAs(doc, state, commands, name, false);
  // The backup must come before the write, while the old contents are still in place. If the host
  // refuses, the save stops with the file untouched.
  if (!commands.Host->BackupDocument(doc, name)) return srCancelled;
  const uint8_t result = WriteDocument(doc, WholeDocument(doc, doc.FormatId, state.Password), commands.Services);
  if (result == srSaved) {
    // The document's writing statistics go with its file, for the next time it is opened.
    doc.StoreEditingTime();
    // The Safe Copy goes only after a successful write; until then it may be the one stored form
    // of the latest changes.
    commands.Host->DiscardSafeCopy(doc);
  }
  return result;
}

// With askUser false this writes straight to fileName in the document's present format and skips
// the properties and name dialogs. The format check, the backup and a missing password can still
// stop it or lead to a question.
uint8_t SaveDocumentAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, const fs::path& fileName,
                       bool askUser) {
  CheckProviders(commands);
  int32_t format = doc.FormatId;
  fs::path target = fileName;
  if (askUser && state.VavuroRuze) return SaveVavuroRuzeAs(doc, state, commands);
  if (askUser) {
    if (!AskDocProperties(doc, state, commands, true)) return srCancelled;
    TSaveDialogRequest request;
    request.Title = "Save Document As";
    // The document's own format is proposed unless SaveInDefaultFormat asked for a change or no
    // writer exists for it. The extension is swapped only when the format differs, so an unusual
    // extension survives a Save As in the same format.
    request.Format = state.FormatChangeRequested || !HasDocWriter(format) ? commands.DefaultFormat : format;
    request.FileName = request.Format == format ? fileName : WithFormatExtension(fileName, request.Format);
    if (doc.Flag(dfNewDocument) && commands.FileNameFromDoc)
      request.FileName = request.FileName.parent_path() / doc.SuggestName(request.FileName.filename().string(), false);
    // "Suggest saving documents to" proposes that folder for every Save As but that of a
    // restored Safe Copy, which keeps the place its document came from.
    if ((commands.UseDocFolder && !state.RestoredFromSafeCopy) ||
        (doc.Flag(dfNewDocument) && request.FileName.parent_path().empty()))
      request.FileName = commands.Host->DocumentsFolder() / request.FileName.filename();
    if (!AskName(doc, state, commands, request, false)) return srCancelled;
    format = request.Format;
    target = request.FileName;
  }
  // True means the chosen format will not do and the save starts over in the default one. That
  // nested call does the writing and the follow-up, so its result is returned as it stands.
  if (CheckSaveFormat(doc, nullptr, format, commands.Services)) return SaveInDefaultFormat(doc, state, commands, target);
  // Only a target that already exists needs a backup, which is what IdentityOf tells here. A batch
  // conversion skips the step altogether.
  if (!(commands.Services.Situation & ssBatchConversion) && Files(commands).IdentityOf(target) &&
      !commands.Host->BackupDocument(doc, target))
    return srCancelled;
  // A document that already was encrypted is asked again: Save As may be meant to change it.
  if (format == kFormatEncrypted && askUser && !(doc.Flag(dfNewDocument) && doc.FormatId == kFormatEncrypted) &&
      !AskPassword(commands, state.Password))
    return srCancelled;
  // Covers what the question above leaves out: a save without a dialog, and a new document that is
  // already encrypted. If either has a password, it is reused silently.
  if (format == kFormatEncrypted && state.Password.empty() && !AskPassword(commands, state.Password))
    return srCancelled;

  const fs::path oldName = doc.FileName;
  // The options carry no file name, so the target is passed through doc.FileName. A failed write
  // must put the old name back, or the document would claim a file it was never saved to.
  doc.FileName = target;
  const uint8_t result = WriteDocument(doc, WholeDocument(doc, format, state.Password), commands.Services);
  if (result != srSaved) {
    doc.FileName = oldName;
    return result;
  }
  // A batch conversion only makes the file: the converted document is freed next.
  if (commands.Services.Situation & ssBatchConversion) {
    // Leaving here keeps the state flags and the Safe Copy as they are, since the document will
    // not be worked on further.
    doc.CloseFile();
    return srSaved;
  }
  doc.StoreEditingTime();
  // The document now stands on a file it has written itself. If these flags stayed set, the next
  // plain Save would be sent to the Save As dialog again.
  state.OpenedReadOnly = false;
  state.RestoredFromSafeCopy = false;
  doc.SetFlag(dfTemporaryCopy, false);
  // A removable medium may be taken out at any time: no file stays open on it.
  if (Files(commands).IsOnRemovableMedia(target)) doc.CloseFile();
  commands.Host->DiscardSafeCopy(doc);
  return srSaved;
}

namespace {

// Writes a copy under the request's name and format; a password chosen for it is used for that
// copy only.
uint8_t WriteCopy(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, const TSaveDialogRequest& request) {
  // A separate string, so that a password typed for the copy does not replace the one in state. An
  // encrypted copy asks even when the document already has a password.
  std::string password = state.Password;
  if (request.Format == kFormatEncrypted && !AskPassword(commands, password)) return srCancelled;
  TDocSavingOptions options = WholeDocument(doc, request.Format, password);
  options.FileName = request.FileName;
  options.OrigFileName = doc.FileName;
  options.Flags = sfCopy;
  const uint8_t result = WriteDocument(doc, options, commands.Services);
  // The options hold a second copy of the password, so both strings have to be wiped, whether or
  // not the write succeeded.
  WipeSecret(options.Password);
  WipeSecret(password);
  if (result == srSaved && commands.Services.Host != nullptr) {
    commands.Services.Host->AddRecentFile(request.FileName);
    commands.Services.Host->InvalidateCommandStates();
  }
  return result;
}

// Save As of the Vavuro Ruze: a copy under a new name, proposed in the format the last selection
// was saved in; the Vavuro Ruze keeps its own name and file, and its format is remembered for
// the next selection.
uint8_t SaveVavuroRuzeAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands) {
  if (!AskDocProperties(doc, state, commands, true)) return srCancelled;
  // A negative value means no selection format is remembered. A remembered one must still have a
  // writer to be proposed.
  const int32_t last = commands.Recents ? commands.Recents->SelectionFormat : -1;
  TSaveDialogRequest request;
  request.Title = "Save Document As";
  request.Format = last >= 0 && HasDocWriter(last) ? last : commands.DefaultFormat;
  request.FileName = WithFormatExtension(doc.MakeNewDocName(), request.Format);
  for (;;) {
    if (!AskName(doc, state, commands, request, true)) return srCancelled;
    // True sends the user back to the dialog with the default format and a matching extension. The
    // loop ends when a format passes or the user cancels.
    if (!CheckSaveFormat(doc, nullptr, request.Format, commands.Services)) break;
    request.Format = commands.DefaultFormat;
    request.FileName = WithFormatExtension(request.FileName, request.Format);
  }
  const uint8_t result = WriteCopy(doc, state, commands, request);
  if (result == srSaved && commands.Recents) commands.Recents->SelectionFormat = request.Format;
  return result;
}

}  // namespace

uint8_t SaveDocumentCopyAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands) {
  CheckProviders(commands);
  TSaveDialogRequest request;
  request.Title = "Save Copy As...";
  request.Format = HasDocWriter(doc.FormatId) ? doc.FormatId : commands.DefaultFormat;
  // The Vavuro Ruze's own file is not offered: its copy gets a new name.
  const fs::path proposed = state.VavuroRuze ? fs::path(doc.MakeNewDocName()) : doc.FileName.filename();
  // The proposal lies in the documents folder, not beside the original. The document keeps its
  // name, format and password, because WriteCopy works on its own options.
  request.FileName = commands.Host->DocumentsFolder() / WithFormatExtension(proposed, request.Format);
  for (;;) {
    if (!AskName(doc, state, commands, request, true)) return srCancelled;
    if (!CheckSaveFormat(doc, nullptr, request.Format, commands.Services)) break;
    request.Format = commands.DefaultFormat;
    request.FileName = WithFormatExtension(request.FileName, request.Format);
  }
  return WriteCopy(doc, state, commands, request);
}

uint8_t SaveDocumentAsTemplate(TDoc& doc, TDocSaveState& state, TSaveCommands& commands) {
  CheckProviders(commands);
  const fs::path folder = commands.Host->TemplatesFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // This test decides, not the error from creating the folder, so a folder that exists already is
  // fine and a plain file in its place is reported.
  if (!fs::is_directory(folder, ec)) {
    ShowErrorMsg(FormatMessage(kMsgCannotCreateFolder, folder.string()));
    return srFailed;
  }
  TSaveDialogRequest request;
  request.Title = "Save Document As Template...";
  request.Format = commands.DefaultFormat;
  request.FileName = folder / WithFormatExtension(doc.FileName.filename(), request.Format);
  for (;;) {
    if (!AskName(doc, state, commands, request, true)) return srCancelled;
    if (!IsPathInFolder(folder.string(), request.FileName.string())) {
      ShowInfoMsg(FormatMessage(kMsgTemplatesFolder, folder.string()));
      continue;
    }
    // AskName lets the document's own name through for copies, so it is caught here. Choosing it
    // means an ordinary save, with its backup and its checks, rather than a copy written over the
    // document's own file.
    if (request.FileName == doc.FileName) return SaveDocument(doc, state, commands);
    if (!CheckSaveFormat(doc, nullptr, request.Format, commands.Services)) break;
    request.Format = commands.DefaultFormat;
    request.FileName = WithFormatExtension(request.FileName, request.Format);
  }
  return WriteCopy(doc, state, commands, request);
}

namespace {

constexpr std::string_view kMsgSaveSelectionAs = "Save Selection As";

// The first sentence at the selection's start without the blanks and punctuation that end it;
// empty when there is none.
WideString SelectionTitle(TDoc& doc) {
  const TDocRange* first = doc.Edit.Selection.FirstRange();
  if (first == nullptr) return WideString();
  TDocRange sentence;
  GetSentenceRange(doc, first->Start, sentence);
  // The sentence may begin before the selection, so its start is moved: a selection that begins in
  // mid-sentence gives a title from that point on.
  sentence.Start = first->Start;
  WideString text = GetRangeTextW(doc, sentence, false);
  const auto trailing = [](char16_t ch) {
    // The split at 0x80 keeps std::ispunct within the values it accepts; other characters go to
    // the wide test. 0x00A0 is the no-break space, which the comparison with a blank misses. "Dear
    // Sir, " ends up as "Dear Sir".
    return ch <= u' ' || ch == 0x00A0 || (ch < 0x80 ? std::ispunct(ch) != 0 : std::iswpunct(static_cast<wint_t>(ch)) != 0);
  };
  while (!text.empty() && trailing(text.back())) text.pop_back();
  return text;
}

}  // namespace

bool SaveSelectionToFile(TDoc& doc, TSaveCommands& commands, const fs::path& fileName, int32_t format,
                         const std::string& password) {
  TDocSavingOptions options;
  options.Format = format;
  options.Password = password;
  options.FileName = fileName;
  options.OrigFileName = doc.FileName;
  options.Flags = sfCopy;
  // A copy, so that the added situation bits hold for this write and do not leak into the caller's
  // later saves.
  TSaveServices services = commands.Services;
  services.Situation |= ssSelectionSave | ssSavingSelectionOrClip;
  uint8_t result = srFailed;
  const TCompoundFragment& selection = doc.Edit.Selection;
  // A single range can be written straight from the document. The other cases go through memory as
  // rich text into a scratch document, whose whole text is then written; if either step fails, no
  // file is written.
  if (selection.Count() > 1 || (format == kFormatDocx && IsCellSelection(doc, selection))) {
    // Several ranges, or cells for the DOCX writer, become one text in a scratch document first.
    TMemory text;
    if (!ScratchCopy().WriteSelection(doc, sfCopy, text)) return false;
    TDoc scratch(true);
    if (!RichTextMemory().ReadRichText(scratch, text)) return false;
    options.Range = MainTextRange(scratch);
    // Without the closing paragraph mark (the scratch copy's text may end without one).
    const TPar* last = scratch.ParAt(options.Range.End.Par);
    // End.Char lies behind the last character. For "abc" and its mark it is 4, the character at 3
    // is a paragraph end, and the range shrinks to 3. The test on End.Char guards the index when
    // the last paragraph contributes nothing.
    if (last != nullptr && options.Range.End.Char > 0 &&
        IsParEndCharCode(last->CharCodes().Data()[options.Range.End.Char - 1]))
      --options.Range.End.Char;
    options.OrigFileName = doc.FileName;
    result = WriteDocument(scratch, options, services);
  } else {
    selection.GetBounds(options.Range);
    result = WriteDocument(doc, options, services);
  }
  WipeSecret(options.Password);
  return result == srSaved;
}

uint8_t SaveSelectionAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands) {
  CheckProviders(commands);
  // Unlike the other commands, which do without the memory when it is null, this one reads and
  // writes it throughout.
  if (commands.Recents == nullptr)
    throw std::logic_error("Save Selection As has no memory of earlier saves (TSaveCommands::Recents)");
  TSaveRecents& recents = *commands.Recents;
  TSaveDialogRequest request;
  request.Title = AnsiString(kMsgSaveSelectionAs);
  request.Format = recents.SelectionFormat >= 0 && HasDocWriter(recents.SelectionFormat) ? recents.SelectionFormat
                                                                                        : commands.DefaultFormat;
  fs::path folder = commands.UseDocFolder ? commands.Host->DocumentsFolder()
                                          : (recents.LastSelectionFile.empty() ? fs::current_path()
                                                                              : recents.LastSelectionFile.parent_path());
  request.FileName = folder / WithFormatExtension(fs::path(doc.MakeNewDocName()).filename(), request.Format);

  TDocRange bounds;
  // The bounds go to CheckSaveFormat so that it judges the selection; commands that save the whole
  // text pass nullptr instead.
  doc.Edit.Selection.GetBounds(bounds);
  for (;;) {
    if (!commands.Dialog->Run(request)) return srCancelled;
    // The document's own file is refused as well, since a part of the text would replace the
    // whole. The command ends here instead of reopening the dialog.
    if (commands.Host->IsOpenElsewhere(doc, request.FileName) || request.FileName == doc.FileName) {
      ShowWarningMsg(FormatMessage(kMsgOverwriteOpen, request.FileName.string()));
      return srCancelled;
    }
    if (!CheckSaveFormat(doc, &bounds, request.Format, commands.Services)) break;
    request.Format = commands.DefaultFormat;
    request.FileName = WithFormatExtension(request.FileName, request.Format);
  }
  std::string password = state.Password;
  if (request.Format == kFormatEncrypted && !AskPassword(commands, password)) return srCancelled;

  // The title and the properties asked for belong to the new file only.
  const TDocProperties kept = doc.Properties;
  const WideString title = SelectionTitle(doc);
  // From here to the restore below, doc.Properties holds values meant for the new file. There must
  // be no return in between, or the document would keep the selection's title.
  if (!title.empty()) doc.Properties.Title = title;
  uint8_t result = srCancelled;
  if (AskDocProperties(doc, state, commands, true)) {
    result = SaveSelectionToFile(doc, commands, request.FileName, request.Format, password) ? srSaved : srFailed;
    if (result == srSaved) {
      recents.SelectionFormat = request.Format;
      recents.LastSelectionFile = request.FileName;
      if (commands.Services.Host != nullptr) commands.Services.Host->PlayEventSound(kSoundSaved);
    }
  }
  WipeSecret(password);
  // Reached after a save, a failure and a cancelled properties dialog alike.
  doc.Properties = kept;
  if (commands.Services.Host != nullptr) commands.Services.Host->InvalidateCommandStates();
  return result;
}

int32_t SaveAllDocuments(const std::vector<TOpenDocument>& documents, TSaveCommands& commands) {
  int32_t saved = 0;
  for (const TOpenDocument& open : documents) {
    if (!open.Doc->NeedsSaving()) continue;
    const uint8_t result = SaveDocument(*open.Doc, *open.State, commands);
    // A cancel stops the whole round, while a failed document is passed over and the next one
    // tried. With three changed documents, a failure at the second gives 2 and a cancel there
    // gives 1.
    if (result == srCancelled) break;
    if (result == srSaved) ++saved;
  }
  return saved;
}

namespace {

constexpr std::string_view kClipTitle = "Add To Clip Library";
constexpr std::string_view kMsgClipFolder = "Clips must be saved to the \"%s\" folder, or any of its subfolders.";
constexpr size_t kMaxClipNameLength = 50;

bool IsClipNameEnd(char16_t c) { return c <= u' ' || std::iswpunct(static_cast<wint_t>(c)); }

// The first "Clip N.<extension>" that does not exist in the folder.
fs::path FreeClipName(const fs::path& folder, const std::string& extension) {
  std::error_code ec;
  for (int32_t n = 1; n < INT32_MAX; ++n) {
    fs::path name = folder / ("Clip " + std::to_string(n) + "." + extension);
    // symlink_status looks at the link itself, so a link to nowhere also counts as taken. With
    // "Clip 1.rtf" and "Clip 2.rtf" present the result is "Clip 3.rtf"; a "Clip 3.png" would not
    // matter.
    if (fs::symlink_status(name, ec).type() == fs::file_type::not_found) return name;
  }
  return folder / ("Clip 1." + extension);
}

// The folder of the file relative to the library; empty for the library itself.
std::string SubfolderOf(const fs::path& library, const fs::path& file) {
  std::error_code ec;
  // Both sides are made canonical first, so links or ".." in either path do not spoil the
  // comparison. A file in the library's "Letters" folder gives "Letters"; one in the library
  // itself gives ".", which is turned into an empty string.
  const fs::path relative =
      fs::weakly_canonical(file.parent_path(), ec).lexically_relative(fs::weakly_canonical(library, ec));
  return relative.empty() || relative == "." ? std::string() : relative.string();
}

// The library's subfolder when it exists; else the fallback (made when missing).
fs::path ClipFolder(const fs::path& library, std::string& subfolder, const std::string& fallback) {
  std::error_code ec;
  if (!subfolder.empty() && fs::is_directory(library / subfolder, ec)) return library / subfolder;
  // The caller's remembered subfolder is replaced too, so a folder that has since been removed is
  // forgotten. An empty fallback stands for the library itself.
  subfolder = fallback;
  fs::create_directories(library / subfolder, ec);
  return subfolder.empty() ? library : library / subfolder;
}

uint8_t AddPictureClip(const TDocObject& picture, TSaveCommands& commands, IPictureSaveDialog& dialog,
                       const fs::path& library, TClipLibraryRecents& recents) {
  int32_t kind = pskPng;
  fs::path chosen = FreeClipName(ClipFolder(library, recents.PictureSubfolder, "Images"), PictureFileExtension(kind));
  for (;;) {
    if (!dialog.Run(std::string(kClipTitle), chosen, kind)) return srCancelled;
    if (IsPathInFolder(library.string(), chosen.string())) break;
    ShowInfoMsg(FormatMessage(kMsgClipFolder, library.string()));
  }
  // The cast relies on the caller having ruled out other kinds of object; AddToClipLibrary turns
  // OLE objects away before it comes here. The recents change after a successful write only.
  if (!SavePictureFile(static_cast<const TDocPicture&>(picture), chosen, kind)) return srFailed;
  recents.LastClip = chosen;
  recents.PictureSubfolder = SubfolderOf(library, chosen);
  if (commands.Services.Host != nullptr) commands.Services.Host->InvalidateCommandStates();
  return srSaved;
}

}  // namespace

std::string SuggestedClipName(TDoc& doc) {
  const TDocRange* first = doc.Edit.Selection.FirstRange();
  if (first == nullptr) return {};
  TDocRange bounds;
  doc.Edit.Selection.GetBounds(bounds);
  TDocRange range;
  GetSentenceRange(doc, first->Start, range);
  range.Start = first->Start;
  // Not beyond the paragraph's last character before its mark, nor beyond the selection.
  const TPar* par = doc.ParAt(first->Start.Par);
  // CharCount includes the paragraph mark, so a paragraph of 12 characters ends at 11 here. The
  // lower bound of 0 covers an empty or missing paragraph.
  const TDocPos parEnd{first->Start.Par, par ? std::max(par->CharCount() - 1, 0) : 0, 0, 0};
  // The end becomes the earliest of sentence end, paragraph end and selection end. If nothing
  // remains after the start, the name is empty and the caller falls back to a numbered "Clip N".
  if (ComparePositions(parEnd, range.End) < 0) range.End = parEnd;
  if (ComparePositions(bounds.End, range.End) < 0) range.End = bounds.End;
  if (ComparePositions(range.End, range.Start) <= 0) return {};
  WideString text = GetRangeTextW(doc, range, true);
  while (!text.empty() && IsClipNameEnd(text.back())) text.pop_back();
  if (text.size() > kMaxClipNameLength) text.resize(kMaxClipNameLength);
  AnsiString name;
  WideToUtf8(SanitizeNameText(text, false), name);
  return name;
}

uint8_t AddToClipLibrary(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, IPictureSaveDialog& pictureDialog,
                         const fs::path& libraryFolder, TClipLibraryRecents& recents) {
  CheckProviders(commands);
  std::error_code ec;
  fs::create_directories(libraryFolder, ec);
  // A selection of exactly one picture is a picture clip.
  std::vector<TSelectedObject> objects;
  const TDocRange* only = doc.Edit.Selection.Count() == 1 ? doc.Edit.Selection.FirstRange() : nullptr;
  // A picture takes up one character, so the range must lie in one paragraph and be one character
  // long. An OLE object fits that as well, but is saved as a document clip.
  if (only && only->Start.Par == only->End.Par && only->End.Char == only->Start.Char + 1 &&
      GetSelectedObjects(doc, &objects) && objects.size() == 1 && !objects[0].Object->IsOleObject())
    return AddPictureClip(*objects[0].Object, commands, pictureDialog, libraryFolder, recents);

  TSaveDialogRequest request;
  request.Title = AnsiString(kClipTitle);
  const int32_t last = commands.Recents != nullptr ? commands.Recents->SelectionFormat : -1;
  request.Format = last >= 0 && HasDocWriter(last) ? last : commands.DefaultFormat;
  const fs::path folder = ClipFolder(libraryFolder, recents.DocumentSubfolder, "");
  const std::string suggestion = SuggestedClipName(doc);
  request.FileName = suggestion.empty() ? FreeClipName(folder, FormatExtension(request.Format))
                                        : folder / (suggestion + "." + FormatExtension(request.Format));
  TDocRange bounds;
  doc.Edit.Selection.GetBounds(bounds);
  for (;;) {
    if (!commands.Dialog->Run(request)) return srCancelled;
    if (!IsPathInFolder(libraryFolder.string(), request.FileName.string())) {
      ShowInfoMsg(FormatMessage(kMsgClipFolder, libraryFolder.string()));
      continue;
    }
    // Here a refused name reopens the dialog, as a folder outside the library does, so the user
    // can correct it without starting again.
    if (commands.Host->IsOpenElsewhere(doc, request.FileName) || request.FileName == doc.FileName) {
      ShowWarningMsg(FormatMessage(kMsgOverwriteOpen, request.FileName.string()));
      continue;
    }
    if (!CheckSaveFormat(doc, &bounds, request.Format, commands.Services)) break;
    request.Format = commands.DefaultFormat;
    request.FileName = WithFormatExtension(request.FileName, request.Format);
  }
  std::string password = state.Password;
  if (request.Format == kFormatEncrypted && !AskPassword(commands, password)) return srCancelled;
  const bool saved = SaveSelectionToFile(doc, commands, request.FileName, request.Format, password);
  WipeSecret(password);
  if (!saved) return srFailed;
  if (commands.Services.Host != nullptr) {
    commands.Services.Host->PlayEventSound(kSoundSaved);
    commands.Services.Host->InvalidateCommandStates();
  }
  if (commands.Recents != nullptr) commands.Recents->SelectionFormat = request.Format;
  recents.LastClip = request.FileName;
  // Kept relative to the library, so that ClipFolder can join it to the library's path and propose
  // the same subfolder next time.
  recents.DocumentSubfolder = SubfolderOf(libraryFolder, request.FileName);
  return srSaved;
}

namespace {

// Knows the Vavuro Ruze's file when the caller's services have no host of their own.
class TVavuroRuzeFileHost final : public TPlainSaveHost {
public:
  bool IsVavuroRuzeFile(const fs::path& file) const override { return file == VavuroRuzeFileName(); }
};

}  // namespace

fs::path VavuroRuzeFileName() {
  std::string folder = GetDataFolder(4);
  // The name is joined as plain text, so the folder must end in a separator or the two would run
  // together.
  AddBackslash(folder);
  return folder + "Vavuro Ruze.rtf";
}

uint8_t SaveVavuroRuze(TDoc& doc, const TSaveServices& services) {
  TDocSavingOptions options = WholeDocument(doc, HasDocWriter(doc.FormatId) ? doc.FormatId : kFormatRtf, std::string());
  options.FileName = VavuroRuzeFileName();
  options.OrigFileName = doc.FileName;
  options.Flags = sfCopy;
  TSaveServices own = services;
  own.Situation |= ssVavuroRuze;
  TVavuroRuzeFileHost fileHost;
  if (own.Host == nullptr) own.Host = &fileHost;
  // The writing record below is stored on success, with the time rounded to whole seconds: 1499 ms
  // count as 1 and 1500 ms as 2.
  const uint8_t result = WriteDocument(doc, options, own);
  // Its writing record goes by its name, wherever its file lies.
  if (result == srSaved)
    DocPreferences().StoreWritingRecord(kVavuroRuzeName, static_cast<int32_t>(std::llround(doc.EditingTimeMs / 1000.0)),
                                        doc.TypedChars, DateToDayNumber(Now()));
  return result;
}
