#include "editing/EditingHost.h"

namespace {

TEditingHost* gHost = nullptr;
const TEditingLanguage* gLanguage = nullptr;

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

TEditingLanguage::~TEditingLanguage() = default;
bool TEditingLanguage::IsAbbreviation(int32_t, std::string_view) const { return false; }

void RegisterEditingLanguage(const TEditingLanguage* language) { gLanguage = language; }

const TEditingLanguage& EditingLanguage() {
  static const TEditingLanguage builtIn;
  return gLanguage ? *gLanguage : builtIn;
}
