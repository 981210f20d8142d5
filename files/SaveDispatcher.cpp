/*
 * Carries one save from the request to the finished file or memory block, and warns beforehand
 * about formatting a format cannot hold. WriteDocument checks the request, prepares tables, range
 * positions and note flags, then either runs the writer straight into memory or goes through
 * WriteToFile, which writes to a save target, commits it and only then updates the document.
 * RunWriter picks the writer; those for HTML, Word binary and DOCX come from a table that
 * RegisterDocWriter must have filled before, or the save fails. CheckSaveFormat and
 * ListFormattingLoss write nothing and are meant to be asked before WriteDocument.
 */
#include "files/SaveDispatcher.h"

#include "core/CodePages.h"
#include "files/EncryptedDocument.h"

#include <cstring>
#include <exception>
#include <map>
#include <memory>

#include "core/DateTime.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/WordCodes.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "files/DocOpening.h"
#include "files/LoadMessages.h"
#include "files/rtf/RtfWriter.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "files/text/TextWriter.h"
#include "platform/FileService.h"

namespace fs = std::filesystem;

TSaveHost::~TSaveHost() = default;
// The leading :: is needed: without it the name would find this method itself and recurse without
// end.
void TPlainSaveHost::DiscardUndoHistory(TDoc& doc) { ::DiscardUndoHistory(doc); }
void TPlainSaveHost::MarkFieldsForRefresh(TDoc& doc) { doc.SetFlag(dfPaginationAddedPages, true); }

namespace {

constexpr std::string_view kMsgCannotSaveFormat =
    "This version of Quillora does not support saving documents in the \"%s\" format. Please choose another format.";

// A static inside the function is built on first use, so a writer can be registered during static
// initialisation of another file, whatever the order.
std::map<int32_t, TDocWriter>& Writers() {
  static std::map<int32_t, TDocWriter> writers;
  return writers;
}

// A format without a registered writer, or with a null one, counts as a failed save, as does an
// exception from the writer.
uint8_t RunRegistered(int32_t format, TSaveContext& context) {
  const auto it = Writers().find(format);
  if (it == Writers().end() || it->second == nullptr) return srFailed;
  try {
    return it->second(context);
  } catch (const std::exception&) {
    return srFailed;
  }
}

// Runs the writer the options ask for; every error a writer lets through is a failure.
uint8_t RunWriter(TSaveContext& context) {
  const TDocSavingOptions& options = context.Options;
  // The HTML flag wins over Format. MarkUsage is not run on this path, so the HTML writer gets a
  // context whose font, colour and list tables are still empty.
  if (options.Flags & sfHtml) return RunRegistered(kHtmlWriter, context);
  // Must come before the writers below, which look up font, colour and list numbers in the
  // context. Plain text needs none of them.
  if (options.Format < kFormatPlainText) MarkUsage(context);
  switch (options.Format) {
    case kFormatRtf:
    case kFormatOdt:
    case kFormatWrite: return WriteRtf(context);
    case kFormatEncrypted: return WriteEncryptedDocument(context);
    case kFormatWordBinary:
    case kFormatDocx: return RunRegistered(options.Format, context);
    // Plain text and every id not named above end up here; sfUnicode chooses the encoding variant.
    default: return WritePlainText(context, (options.Flags & sfUnicode) != 0);
  }
}

void ShowSaveProgressOf(TSaveContext& context, const fs::path& fileName) {
  TLoadUi* ui = context.Services.Ui;
  if (ui == nullptr || context.Situation(ssBatchConversion)) return;
  std::string_view text = kMsgSavingDocument;
  fs::path name = fileName;
  // A backup or Safe Copy is written under a name of its own, so the user is shown the original
  // document's name instead.
  if (context.Situation(ssBackup)) {
    text = kMsgCreatingBackup;
    name = context.Options.OrigFileName;
  } else if (context.Situation(ssSafeCopy)) {
    text = kMsgCreatingSafeCopy;
    name = context.Options.OrigFileName;
  }
  const TDocRange& range = context.Options.Range;
  // The unit is paragraphs, both ends included: paragraphs 10 to 14 make 5 steps, matching one
  // ReportProgress call per paragraph.
  ui->StartProgress(range.End.Par - range.Start.Par + 1, FormatStatusText(text, ui->ShortenPath(name)));
  context.ProgressShown = true;
}

// The document's own file was changed or replaced by another program since it was opened or
// last saved: true when the user still wants to save over it.
bool ConfirmOverwriteChangedFile(TDoc& doc, TFileService& files, const fs::path& fileName) {
  // A document saved under a new name (Save As) finds no file of its own there.
  if (!doc.File || doc.File->Path() != fileName) return true;
  const std::optional<TFileIdentity> opened = doc.File->OpenedIdentity();
  const std::optional<TFileIdentity> now = files.IdentityOf(fileName);
  // If either identity cannot be had there is nothing to compare, and the save goes on without a
  // question.
  if (!opened || !now || *opened == *now) return true;
  return ShowOptionalMessage(FormatMessage(kMsgEditedByAnother, fileName.string()), mtConfirmation,
                             kOptMsgEditedByAnother) == mrYes;
}

// Tries until a target is made or the user gives up; null means given up, and the error has then
// already been shown.
std::unique_ptr<TSaveTarget> CreateTarget(TFileService& files, const fs::path& fileName) {
  for (;;) {
    TSaveTargetResult result = files.CreateSaveTarget(fileName);
    // The move is spelled out because a member of a local variable is not moved by a plain return.
    if (result.Target) return std::move(result.Target);
    // The file (or the new file that takes its place) could not be made: said so, with the
    // system's reason.
    std::string text = FormatMessage(kMsgCannotCreateFile, fileName.string());
    if (result.Error != 0) text += std::string("\r") + std::strerror(result.Error) + ".";
    if (ShowMessageDlg(text, mtError, mbRetryCancel) != mrRetry) return nullptr;
  }
}

// What a successful save of a file changes in the document.
void AfterFileSaved(TSaveContext& context, const fs::path& fileName) {
  TDoc& doc = context.Doc;
  TSaveHost* host = context.Services.Host;
  const bool vavuroRuze = context.Situation(ssVavuroRuze);
  if (context.Situation(ssSelectionSave)) {
    if (host != nullptr) {
      host->AddRecentFile(fileName);
      host->InvalidateCommandStates();
    }
    return;
  }
  // A Safe Copy or a backup is written on the side: the document keeps its modified state, its
  // file name and its format, whatever flags the writer was given.
  if (context.Situation(ssSafeCopy | ssBackup)) return;
  const bool copy = context.Flag(sfCopy);
  if (copy && !vavuroRuze) return;
  const bool inClipFolder = host != nullptr && host->IsInClipLibraryFolder(fileName);
  const bool ownVavuroFile = host != nullptr && host->IsVavuroRuzeFile(fileName);
  // A save into the clip library leaves the new-document flag, the format and the recent files
  // alone, yet still counts as a save further down.
  if (!inClipFolder) {
    if (!vavuroRuze) {
      doc.SetFlag(dfNewDocument, false);
      doc.FormatId = context.Options.Format;
      if (host != nullptr) {
        host->MarkFieldsForRefresh(doc);
        host->AddRecentFile(fileName);
        host->InvalidateCommandStates();
      }
    } else if (!ownVavuroFile && host != nullptr) {
      host->AddRecentFile(fileName);
      host->InvalidateCommandStates();
    }
  }
  // The Vavuro Ruze written to any file but its own stays modified, since its own file is then
  // still out of date.
  if (!vavuroRuze || ownVavuroFile) {
    doc.Modified = 0;
    if (!context.Services.Settings.UndoAfterSave) {
      if (host != nullptr)
        host->DiscardUndoHistory(doc);
      else
        ::DiscardUndoHistory(doc);
    }
    // Read after a possible discard, so the saved point matches the undo history as it stands now.
    doc.Edit.SaveIndex = doc.Edit.LastDoneIndex;
  }
}

// ownFile means that the document's own file is being replaced: only then is the user asked about
// outside changes, and only then does the document take over the new file. For any other name the
// document's File, FileName and FileSize stay as they are.
uint8_t WriteToFile(TSaveContext& context, TFileService& files, const fs::path& fileName, bool ownFile) {
  TDoc& doc = context.Doc;
  if (ownFile && !ConfirmOverwriteChangedFile(doc, files, fileName)) return srCancelled;
  std::unique_ptr<TSaveTarget> target = CreateTarget(files, fileName);
  if (!target) return srFailed;
  TSaveOutput out(*target, fileName);
  // A context is tied to its output for life, so writing to a file needs a second one. The
  // findings WriteDocument made are copied over by hand; a new one added there has to be added
  // here too, or file writers would see its default.
  TSaveContext fileContext(doc, context.Options, context.Services, out);
  fileContext.TableStructureKept = context.TableStructureKept;
  fileContext.FootnotesInRange = context.FootnotesInRange;
  fileContext.EndnotesInRange = context.EndnotesInRange;
  fileContext.Ranges = context.Ranges;
  // Set before the writer runs, so that the writer sees the new time. Side copies do not count as
  // a revision.
  if (!context.Situation(ssSafeCopy | ssBackup) && !context.Flag(sfCopy)) doc.Properties.Revised = Now();
  ShowSaveProgressOf(fileContext, fileName);
  uint8_t result = RunWriter(fileContext);
  if (result == srSaved) {
    try {
      // Flushing can fail as writing can; it has to be done before the commit, so that an
      // incomplete file is not put in place.
      out.Flush();
    } catch (const std::exception&) {
      result = srFailed;
    }
  }
  if (result == srSaved) {
    TFileOpenResult saved = target->Commit();
    if (saved.Status != TFileOpenStatus::Ok) {
      ShowErrorMsg(WriteErrorMessage(fileName, saved.Error));
      result = srFailed;
    } else if (ownFile) {
      // Commit hands back the open file. The document takes it over with its name and size, and a
      // later save compares identities against this file.
      doc.File = std::move(saved.File);
      doc.FileName = fileName;
      doc.FileSize = out.Written();
    }
  } else {
    target->Abort();
  }
  // An HTML export leaves the document's modified state, format and undo history untouched.
  if (result == srSaved && !context.Flag(sfHtml)) AfterFileSaved(fileContext, fileName);
  // Ui is used without a null test because ProgressShown is set only when there is one.
  if (fileContext.ProgressShown) context.Services.Ui->EndProgress(result == srSaved);
  if (context.Services.Host != nullptr) {
    context.Services.Host->InvalidateCommandStates();
    if (result == srSaved && context.Services.Host->IsInClipLibraryFolder(fileName))
      context.Services.Host->ClipLibraryChanged();
  }
  return result;
}

// Pops the busy flag however the write ends. The view the file records is the document's
// saved view, which print preview leaves alone.
class TWriteScope {
public:
  explicit TWriteScope(TDoc& doc) : FDoc(doc) { FDoc.PushFlagOn(dfBusy); }
  ~TWriteScope() { FDoc.PopFlag(); }
  TWriteScope(const TWriteScope&) = delete;
  TWriteScope& operator=(const TWriteScope&) = delete;

private:
  TDoc& FDoc;
};

}  // namespace

void ShowSaveProgress(TSaveContext& context, const fs::path& fileName) { ShowSaveProgressOf(context, fileName); }

// A second registration for the same format replaces the first; a null writer makes the format
// unavailable again.
void RegisterDocWriter(int32_t format, TDocWriter writer) { Writers()[format] = writer; }

// RTF, encrypted and plain text are built in; the two Word formats count only while a writer is
// registered for them.
bool HasDocWriter(int32_t format) {
  switch (format) {
    case kFormatRtf:
    case kFormatEncrypted:
    case kFormatPlainText: return true;
    case kFormatWordBinary:
    case kFormatDocx: {
      const auto it = Writers().find(format);
      return it != Writers().end() && it->second != nullptr;
    }
    default: return false;  // read-only formats and unknown ids
  }
}

// Returns srFailed for a request it cannot use: memory output without a buffer, or paragraphs
// outside the document. With three paragraphs, 0 to 2 is accepted and 0 to 3 is not; an empty
// document always fails. Character positions are not checked here.
uint8_t WriteDocument(TDoc& doc, const TDocSavingOptions& options, const TSaveServices& services) {
  if (options.ToMemory && options.Memory == nullptr) return srFailed;
  if (options.Range.Start.Par < 0 || options.Range.End.Par >= doc.ParCount() ||
      options.Range.Start.Par > options.Range.End.Par)
    return srFailed;
  // Opened only after the checks, and its destructor takes the flag back on every return below.
  TWriteScope scope(doc);
  if (!services.Settings.UserName.empty()) doc.Properties.LastSavedBy = UserAnsiToWide(services.Settings.UserName);

  // The table rows must have boundaries before anything is written.
  std::unique_ptr<TSaveOutput> memoryOut;
  if (options.ToMemory) memoryOut = std::make_unique<TSaveOutput>(*options.Memory);
  TMemory scratch;
  // A context needs an output from the start, but the one for a file exists only once WriteToFile
  // has its target. Until then this stand-by output fills the place and gets no text.
  TSaveOutput placeholder(scratch);
  TSaveContext context(doc, options, services, options.ToMemory ? *memoryOut : placeholder);
  // Plain text skips this step: the rows stay untouched and TableStructureKept stays false.
  if ((options.Flags & sfHtml) || options.Format < kFormatPlainText) {
    context.TableStructureKept = CanSaveTableStructure(doc, options.Range);
    if (context.TableStructureKept) SetUnsetCellBoundaries(doc);
  }
  // The two note tests below look positions up in this map, so it must be filled first.
  LocateRangeObjects(doc, context.Ranges);
  context.FootnotesInRange = HasNotesInRange(doc, context.Ranges, options.Range, false);
  context.EndnotesInRange = HasNotesInRange(doc, context.Ranges, options.Range, true);

  try {
    if (options.ToMemory) return RunWriter(context);
    TFileService& files = services.Files != nullptr ? *services.Files : SystemFileService();
    // An empty name in the options means the document's own file; if the document has no name
    // either, the save fails.
    const bool ownFile = options.FileName.empty();
    const fs::path fileName = ownFile ? doc.FileName : options.FileName;
    if (fileName.empty()) return srFailed;
    return WriteToFile(context, files, fileName, ownFile);
  } catch (const std::exception&) {
    return srFailed;
  }
}

// --- Format check ----------------------------------------------------------------------------

namespace {

// Widens a range to whole paragraphs, or takes the entire document for null. There must be at
// least one paragraph, which the caller checks first.
TDocRange WholeParagraphs(TDoc& doc, const TDocRange* range) {
  TDocRange out;
  if (range == nullptr) {
    MakeDocRange(0, 0, doc.ParCount() - 1, 0, out);
  } else {
    out = *range;
  }
  out.Start.Char = 0;
  out.End.Char = doc.ParAt(out.End.Par)->CharCount();
  return out;
}

}  // namespace

// Returns one line per kind of loss, empty when nothing is lost. Formats below the Word case are
// judged by variety: formatting that is the same throughout is not reported, so a text centred in
// every paragraph passes, while one centred paragraph among left-aligned ones is a loss.
std::string ListFormattingLoss(TDoc& doc, const TDocRange* range, int32_t format) {
  if (format == kFormatRtf || format == kFormatDocx || format == kFormatEncrypted || doc.ParCount() == 0) return {};
  const TDocRange whole = WholeParagraphs(doc, range);
  std::string loss;
  if (format == kFormatWordBinary) {
    // A Word file names sixteen highlight colours only, and our Word writer keeps an embedded
    // object as its picture (the object's own data stays behind).
    bool highlight = false;
    bool objects = false;
    // Stops early once both kinds have been found, as nothing more can be added.
    for (int32_t p = whole.Start.Par; p <= whole.End.Par && !(highlight && objects); ++p) {
      TStreamWalker walker(doc.ParAt(p)->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind != TStreamItemKind::Record) continue;
        if (item.Code == csHighlight && item.Value != static_cast<int32_t>(kAutoColor) &&
            IsNonIndexColor(static_cast<uint32_t>(item.Value)))
          highlight = true;
        if (item.Code == rcObject) {
          const TDocOLEObject* object = OleObjectFromHandle(static_cast<uint32_t>(item.Value));
          objects = objects || (object != nullptr && object->IsOleObject());
        }
      }
    }
    if (highlight) loss += "\r\n* Advanced highlight colors.";
    if (objects) loss += "\r\n* Embedded objects (saved as pictures).";
    return loss;
  }
  // Starts from the first paragraph's own format, so that merging it with itself in the loop
  // changes nothing.
  TParFormat parFormat = doc.ParAt(whole.Start.Par)->Format;
  TCharFormat charFormat = DefaultCharAttrs;
  bool firstChar = true;
  bool wide = false;
  bool pictures = false;
  for (int32_t p = whole.Start.Par; p <= whole.End.Par; ++p) {
    const TPar& par = *doc.ParAt(p);
    MergeParAttrs(parFormat, par.Format);
    // Attributes start again from the defaults in each paragraph; nothing carries over from the
    // one before.
    TCharFormat state = DefaultCharAttrs;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      // An attribute only changes the running state. It is compared when text or an object
      // follows, so one set at the end of a paragraph with nothing after it is no loss.
      if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code)) {
        state[item.Code] = item.Value;
        continue;
      }
      if (item.Kind == TStreamItemKind::Record && IsMarkerCode(item.Code)) continue;
      if (item.Kind == TStreamItemKind::Record) {
        wide = wide || item.Code == rcWideChar;
        pictures = pictures || item.Code == rcPicture || item.Code == rcObject;
      }
      // The first content seeds the result; merging it into the defaults would report a uniform
      // text in another font as mixed.
      if (firstChar)
        charFormat = state;
      else
        MergeCharAttrs(charFormat, state);
      firstChar = false;
    }
  }
  // A slot left kUndefined by the merging is one in which the paragraphs disagree. Widow control
  // is left out, so a difference there alone gives no warning.
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (slot != psWidowControl && parFormat[slot] == kUndefined) {
      loss += "\r\n* Paragraph formatting.";
      break;
    }
  for (int slot = 0; slot < 22; ++slot)
    if (charFormat[slot] == kUndefined) {
      loss += "\r\n* Font formatting.";
      break;
    }
  if (wide) loss += "\r\n* UNICODE characters that cannot be converted to ANSI.";
  if (pictures) loss += "\r\n* Pictures.";
  return loss;
}

// True means that the save must not go on in this format and another has to be chosen; false lets
// it proceed.
bool CheckSaveFormat(TDoc& doc, const TDocRange* range, int32_t format, const TSaveServices& /*services*/) {
  if (!HasDocWriter(format)) {
    ShowInfoMsg(FormatMessage(kMsgCannotSaveFormat, DocFormatDisplayName(format)));
    return true;
  }
  if (doc.Flag(dfFormatLossWarned)) return false;
  const std::string loss = ListFormattingLoss(doc, range, format);
  if (loss.empty()) return false;
  // Only a check of the whole document silences later warnings; after a check of a range the next
  // one asks again.
  if (range == nullptr) doc.SetFlag(dfFormatLossWarned, true);
  const std::string name(DocFormatDisplayName(format));
  std::string text = "\"" + RichLiteral(doc.FileName.string()) + "\" contains formatting which will be lost as a result of converting to format \"" +
                     name + "\".\r" + "The following formatting will be lost:\r" + loss +
                     "\r\rPress \"Yes\" to save in format \"" + name + "\".\rPress \"No\" to select another format.";
  // Only an explicit No turns the format down; any other answer goes on with the save.
  return ShowOptionalMessage(text, mtWarning, kOptMsgFormatLoss) == mrNo;
}
