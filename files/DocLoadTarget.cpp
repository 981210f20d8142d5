/*
 * Lets the loader fill a TDoc through the TLoadTarget interface. File, name, format and size go
 * straight into the document, while load state bits it has no place for stay in the target and
 * must be read before the target goes. The constructor notes the document's creation time, a
 * reader then fills the document, and FinishLoad compares with that note before it runs the fixups
 * and sets the caret. RTF held in memory takes the same path with a silent UI.
 */
#include "files/DocLoadTarget.h"

#include <ctime>

#include "core/DateTime.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "files/DocFormats.h"
#include "files/LoadFixups.h"
#include "files/LoadState.h"
#include "platform/FileService.h"

TDocLoadTarget::TDocLoadTarget(TDoc& doc) : FDoc(doc) { CreatedBefore = doc.Properties.Created; }

namespace {

// The file's date as a local date-time: its last-write time, which Linux keeps across copies
// (a birth time is new on every copy); 0 when the file has none.
TDateTime FileDate(TFileService& files, const std::filesystem::path& fileName) {
  const std::optional<TFileIdentity> identity = files.IdentityOf(fileName);
  if (!identity || identity->ModifiedNs <= 0) return 0;
  // Integer division cuts the nanoseconds to whole seconds: 1700000000900000000 becomes
  // 1700000000.
  return LocalDateTimeOf(static_cast<std::time_t>(identity->ModifiedNs / 1000000000));
}

}  // namespace
TDocLoadTarget::~TDocLoadTarget() = default;

int32_t TDocLoadTarget::LanguageCoding() const { return FDoc.LanguageCoding; }

void TDocLoadTarget::SetLanguageCoding(int32_t value) { FDoc.LanguageCoding = value; }

bool TDocLoadTarget::HasState(TDocLoadState state) const {
  switch (state) {
    case dlsWindowless: return FDoc.IsWindowless();
    case dlsHasWindow: return !FDoc.Views().empty();
    case dlsOpenedFromTempCopy: return FDoc.Flag(dfTemporaryCopy);
    default: return (States & state) != 0;
  }
}

void TDocLoadTarget::SetState(TDocLoadState state, bool on) {
  switch (state) {
    case dlsWindowless:
    case dlsHasWindow:
      break;  // fixed when the document is made
    case dlsOpenedFromTempCopy:
      FDoc.SetFlag(dfTemporaryCopy, on);
      break;
    default:
      States = on ? States | state : States & ~state;
  }
}

void TDocLoadTarget::SetFile(std::unique_ptr<TOpenFile> file) { FDoc.File = std::move(file); }
TOpenFile* TDocLoadTarget::File() const { return FDoc.File.get(); }
const std::filesystem::path& TDocLoadTarget::FileName() const { return FDoc.FileName; }
void TDocLoadTarget::SetFileName(const std::filesystem::path& fileName) { FDoc.FileName = fileName; }
void TDocLoadTarget::SetFormat(int32_t format) { FDoc.FormatId = format; }
void TDocLoadTarget::SetFileSize(int64_t size) { FDoc.FileSize = size; }

void TDocLoadTarget::AdoptTemplate(TLoadTarget& templateDoc) {
  const TDoc& from = templateDoc.Document();
  FDoc.Styles().Assign(from.Styles());
  // Only the first section is taken over, and only when both documents have one; further sections
  // of either are not touched.
  if (from.SectionCount() > 0 && FDoc.SectionCount() > 0) FDoc.SectionAt(0)->Assign(*from.SectionAt(0));
  FDoc.SavedView = from.SavedView;
}

void TDocLoadTarget::FinishLoad(TLoadState& state, int32_t caretPar, int32_t caretChar) {
  // A file that names no creation time of its own (plain text, RTF without one) is dated by
  // the file.
  TDateTime& created = FDoc.Properties.Created;
  // A time still equal to the one noted in the constructor counts as not set by the reader:
  // 45000.5 before and after gives way to the file's date, while a newly read 40000 stays. Memory
  // sources have no file to ask.
  if (state.FromFile() && (created == 0 || created == CreatedBefore)) {
    const TDateTime fileDate = FileDate(state.Files, state.Options.FileName);
    if (fileDate != 0) created = fileDate;
  }
  RunLoadFixups(FDoc, state);
  FDoc.UpdateSectionBounds();
  FDoc.Edit.Caret = TDocPos{caretPar, caretChar, 0, 0};
}

void TDocLoadTarget::AdoptSafeCopy(const std::filesystem::path& path) {
  SafeCopyName = path;
  // The open file moves out of the document, so File() returns null from here on, and it is
  // destroyed with the target unless the caller takes SafeCopyFile first.
  SafeCopyFile = std::move(FDoc.File);
  States |= dlsRestoredFromSafeCopy;
  FDoc.Modified = 1;
}

bool LoadRichTextFromMemory(TDoc& doc, const void* data, size_t size, const std::filesystem::path& name) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatRtf;
  options.FileName = name;
  options.Buffer = data;
  options.BufferSize = static_cast<int32_t>(size);
  return LoadDocument(target, options, services);
}
