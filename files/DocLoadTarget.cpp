#include "files/DocLoadTarget.h"

#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "files/DocFormats.h"
#include "files/LoadFixups.h"
#include "platform/FileService.h"

TDocLoadTarget::TDocLoadTarget(TDoc& doc) : FDoc(doc) {}
TDocLoadTarget::~TDocLoadTarget() = default;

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
  if (from.SectionCount() > 0 && FDoc.SectionCount() > 0) FDoc.SectionAt(0)->Assign(*from.SectionAt(0));
  FDoc.SavedView = from.SavedView;
}

void TDocLoadTarget::FinishLoad(TLoadState& state, int32_t caretPar, int32_t caretChar) {
  RunLoadFixups(FDoc, state);
  FDoc.UpdateSectionBounds();
  FDoc.Edit.Caret = TDocPos{caretPar, caretChar, 0, 0};
}

void TDocLoadTarget::AdoptSafeCopy(const std::filesystem::path& path) {
  SafeCopyName = path;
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
