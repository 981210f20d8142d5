#pragma once
// The language tools' autocorrect rules as a test sets them: one rule set for every language.
#include <cstdint>

#include "editing/EditingServices.h"

namespace testsupport {

class TFixedAutoCorrectRules final : public TAutoCorrectRules {
public:
  TAutoCorrectRuleSet Rules;
  const TAutoCorrectRuleSet& RulesFor(int32_t) const override { return Rules; }
};

}  // namespace testsupport
