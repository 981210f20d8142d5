#include "editing/EditingHost.h"

namespace {

TEditingHost* gHost = nullptr;

}  // namespace

TEditingHost::~TEditingHost() = default;
void TEditingHost::ShowProgress(const AnsiString&, int32_t) {}
void TEditingHost::StepProgress(int32_t) {}
void TEditingHost::EndProgress() {}
void TEditingHost::UpdateMainWindow() {}
TPointerTool TEditingHost::PointerTool() const { return ptNormal; }
void TEditingHost::BrushCharAttrs(TCharFormat& attrs) const { ClearCharFormat(attrs); }
void TEditingHost::PlayEventSound(int32_t) {}

void RegisterEditingHost(TEditingHost* host) { gHost = host; }

TEditingHost& EditingHost() {
  static TEditingHost builtIn;
  return gHost ? *gHost : builtIn;
}
