#include "editing/EditingHost.h"

#include <cstring>

#include "document/Doc.h"

namespace {

TEditingHost gBuiltinHost;
TEditingHost* gHost = nullptr;

}  // namespace

TEditingHost::~TEditingHost() = default;
bool TEditingHost::ShowingProgress() const { return false; }
void TEditingHost::StartProgress(int32_t, const std::string&) {}
void TEditingHost::SetProgress(int32_t) {}
void TEditingHost::EndProgress(bool) {}
void TEditingHost::ActivateDocument(TDoc& doc) { doc.ActivateWindow(); }
void TEditingHost::RestartSpellChecking(TDoc&) {}
void TEditingHost::RefreshStyleControls() {}
void TEditingHost::RefreshSectionDisplay() {}
void TEditingHost::RebuildDocumentMap(TDoc&) {}

void RegisterEditingHost(TEditingHost* host) { gHost = host; }

TEditingHost& EditingHost() { return gHost ? *gHost : gBuiltinHost; }

std::string FormatProgressText(const char* pattern, const char* name) {
  std::string text = pattern;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}
