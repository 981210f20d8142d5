#include "editing/EditingServices.h"

TAutoCorrectRules::~TAutoCorrectRules() = default;

namespace {

class TBuiltinAutoCorrectRules : public TAutoCorrectRules {
public:
  const TAutoCorrectRuleSet& RulesFor(int32_t) const override { return FRules; }

private:
  TAutoCorrectRuleSet FRules;
};

const TAutoCorrectRules* RegisteredRules = nullptr;

}  // namespace

void RegisterAutoCorrectRules(const TAutoCorrectRules* rules) { RegisteredRules = rules; }

const TAutoCorrectRules& AutoCorrectRules() {
  static const TBuiltinAutoCorrectRules builtin;
  return RegisteredRules ? *RegisteredRules : builtin;
}
