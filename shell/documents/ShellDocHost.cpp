/*
 * Answers what documents ask of the program by passing it on. Questions about open, active and
 * side-by-side documents and sensitive operations go to the dispatcher, while settings are read
 * from and written to the shared options directly. No setting is cached here, so a getter sees
 * what its setter last stored. A failed sensitive operation goes to the emergency close, which
 * must have been provided by then.
 */
#include "shell/documents/ShellDocHost.h"

#include <chrono>
#include <stdexcept>

#include "core/DataLocations.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocTemplates.h"
#include "shell/desktop/EmergencyClose.h"

AnsiString TShellDocHost::UserName() const { return Options().General.UsrName; }

bool TShellDocHost::ApplicationEnding() const { return FDocuments.Terminating; }

void TShellDocHost::ForgetDocument(TDoc& doc) {
  // Forgetting a background document leaves the active one alone; only a pointer to this very
  // document is cleared, so that it can't outlive it.
  if (FDocuments.ActiveDoc() == &doc) FDocuments.SetActiveDoc(nullptr);
}

void TShellDocHost::EnterSensitiveOperation(TDoc& doc) { FDocuments.EnterSensitiveOperation(doc); }

void TShellDocHost::LeaveSensitiveOperation() { FDocuments.LeaveSensitiveOperation(); }

void TShellDocHost::ForEachOpenDoc(const std::function<void(TDoc&)>& fn) {
  for (const auto& entry : FDocuments.Docs()) fn(*entry->Doc);
}

bool TShellDocHost::IsDocOpen(const std::string& fileName) const { return FDocuments.IsDocOpen(fileName); }

std::string TShellDocHost::DocumentsFolder() const {
  const TLoadSaveOptions& options = Options().LoadSave;
  // The user's folder counts only when it is both switched on and filled in; otherwise the data
  // folder is used.
  std::string folder = options.UseDocFolder && !options.DocFolder.empty() ? options.DocFolder : GetDataFolder(4);
  // The separator goes onto a local copy, so the stored option stays as the user set it.
  AddBackslash(folder);
  return folder;
}

int32_t TShellDocHost::NewDocCounter() const { return Options().General.NewDoc_Index; }

void TShellDocHost::SetNewDocCounter(int32_t value) { Options().General.NewDoc_Index = value; }

std::string TShellDocHost::FormatExtension(int32_t formatId) const {
  static const char* const kExtensions[] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};
  // The format id is the index into the table, so the order of the entries matters: 3 gives "odt",
  // while -1 or 7 gives "rtf".
  return formatId >= 0 && formatId <= 6 ? kExtensions[formatId] : "rtf";
}

// The leading :: picks the free function; without it the method would call itself without end.
bool TShellDocHost::IsInTemplatesFolder(const std::string& fileName) const { return ::IsInTemplatesFolder(fileName); }

void TShellDocHost::StoreWritingRecord(const std::string& fileName, int32_t editingSeconds, int32_t typedChars,
                                       int32_t dayNumber) {
  std::vector<TWritingRecord>& records = Options().WritingData;
  // There is one record per file name, compared exactly. A known file has its numbers overwritten,
  // not added to; an unknown one is appended below.
  for (TWritingRecord& record : records)
    if (record.FileName == fileName) {
      record.Seconds = static_cast<uint32_t>(editingSeconds);
      record.Counter = static_cast<uint32_t>(typedChars);
      record.Day = static_cast<uint32_t>(dayNumber);
      return;
    }
  records.push_back({fileName, static_cast<uint32_t>(editingSeconds), static_cast<uint32_t>(typedChars),
                     static_cast<uint32_t>(dayNumber)});
}

uint32_t TShellDocHost::TickCount() const {
  // Milliseconds of a clock that is never set back, cut to 32 bits. The count wraps after about
  // 49.7 days, so compare two ticks by unsigned subtraction, not by size.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

bool TShellDocHost::PicturePlaceholders() const { return Options().View.PicPlchld; }

int32_t TShellDocHost::NewDocViewMode() const { return Options().NewDocViewMode; }

void TShellDocHost::SetNewDocViewMode(int32_t mode) { Options().NewDocViewMode = mode; }

void TShellDocHost::PrintPreviewZoom(int32_t& percent, int32_t& mode) const {
  percent = Options().PreviewZoomFactor;
  mode = Options().PreviewZoomKind;
}

void TShellDocHost::SetPrintPreviewZoom(int32_t percent, int32_t mode) {
  Options().PreviewZoomFactor = percent;
  Options().PreviewZoomKind = mode;
}

void TShellDocHost::InvalidateCommandStates() { FDocuments.Host().InvalidateCommandStates(); }

void TShellDocHost::UpdateCommandStates() { FDocuments.Host().UpdateCommandStates(); }

bool TShellDocHost::IsActiveDoc(const TDoc& doc) const { return FDocuments.ActiveDoc() == &doc; }

void TShellDocHost::SensitiveOperationFailed(TDoc& doc, const std::string& message) {
  if (!FEmergency) throw std::logic_error("a sensitive operation failed before the emergency close was registered");
  FEmergency->OperationFailed(doc, message);
}

TDoc* TShellDocHost::SyncScrollPartner(const TDoc& doc) const { return FDocuments.SideBySidePartner(doc); }
