#pragma once
// What documents ask of the program, answered by the document dispatcher and the option store.
#include "document/DocHost.h"

class TDocDispatcher;
class TEmergencyClose;

class TShellDocHost final : public TDocHost {
public:
  explicit TShellDocHost(TDocDispatcher& documents) : FDocuments(documents) {}

  AnsiString UserName() const override;
  bool ApplicationEnding() const override;
  void ForgetDocument(TDoc& doc) override;
  void EnterSensitiveOperation(TDoc& doc) override;
  void LeaveSensitiveOperation() override;
  // The document closes through the emergency close once the operation has unwound.
  void SensitiveOperationFailed(TDoc& doc, const std::string& message) override;
  void ForEachOpenDoc(const std::function<void(TDoc&)>& fn) override;
  bool IsDocOpen(const std::string& fileName) const override;
  std::string DocumentsFolder() const override;
  int32_t NewDocCounter() const override;
  void SetNewDocCounter(int32_t value) override;
  std::string FormatExtension(int32_t formatId) const override;
  bool IsInTemplatesFolder(const std::string& fileName) const override;
  void StoreWritingRecord(const std::string& fileName, int32_t editingSeconds, int32_t typedChars,
                          int32_t dayNumber) override;
  uint32_t TickCount() const override;
  bool PicturePlaceholders() const override;
  int32_t NewDocViewMode() const override;
  void SetNewDocViewMode(int32_t mode) override;
  void PrintPreviewZoom(int32_t& percent, int32_t& mode) const override;
  void SetPrintPreviewZoom(int32_t percent, int32_t mode) override;
  void InvalidateCommandStates() override;
  void UpdateCommandStates() override;
  bool IsActiveDoc(const TDoc& doc) const override;
  // The other document shown side by side.
  TDoc* SyncScrollPartner(const TDoc& doc) const override;

  // The emergency close registers itself while it stands (nullptr: it is gone); a failed
  // operation before that is an error that names it.
  void ProvideEmergencyClose(TEmergencyClose* emergency) { FEmergency = emergency; }

private:
  TDocDispatcher& FDocuments;
  TEmergencyClose* FEmergency = nullptr;
};
