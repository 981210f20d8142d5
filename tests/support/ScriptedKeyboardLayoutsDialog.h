#pragma once
// The dialog that chooses the two keyboard layouts of a conversion: each pair it was opened with
// is recorded; it answers Answer and, when it answers yes, the Source and Target layouts set (a
// negative one keeps the preset).
#include <cstdint>
#include <utility>
#include <vector>

#include "editing/TextConversion.h"

namespace testsupport {

class TScriptedKeyboardLayoutsDialog final : public TKeyboardLayoutsDialog {
public:
  bool Answer = true;
  int32_t Source = -1, Target = -1;
  std::vector<std::pair<int32_t, int32_t>> Asked;

  bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) override {
    Asked.emplace_back(source, target);
    if (!Answer) return false;
    if (Source >= 0) source = Source;
    if (Target >= 0) target = Target;
    return true;
  }
};

}  // namespace testsupport
