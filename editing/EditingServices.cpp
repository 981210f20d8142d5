#include "editing/EditingServices.h"

TEditingHost::~TEditingHost() = default;
bool TEditingHost::OverwriteMode() const { return false; }
bool TEditingHost::PointerToolActive() const { return false; }
void TEditingHost::SetMovingText(bool on) { FMovingText = on; }
void TEditingHost::SetSilentPaste(bool on) { FSilentPaste = on; }
void TEditingHost::SetPasteTableSelType(uint8_t type) { FPasteTableSelType = type; }

TAutoCorrectRules::~TAutoCorrectRules() = default;

namespace {

class TBuiltinAutoCorrectRules : public TAutoCorrectRules {
public:
  const TAutoCorrectRuleSet& RulesFor(int32_t) const override { return FRules; }

private:
  TAutoCorrectRuleSet FRules;
};

TEditingHost* RegisteredHost = nullptr;
const TAutoCorrectRules* RegisteredRules = nullptr;

}  // namespace

void RegisterEditingHost(TEditingHost* host) { RegisteredHost = host; }
void RegisterAutoCorrectRules(const TAutoCorrectRules* rules) { RegisteredRules = rules; }

TEditingHost& EditingHost() {
  static TEditingHost builtin;
  return RegisteredHost ? *RegisteredHost : builtin;
}

const TAutoCorrectRules& AutoCorrectRules() {
  static const TBuiltinAutoCorrectRules builtin;
  return RegisteredRules ? *RegisteredRules : builtin;
}
