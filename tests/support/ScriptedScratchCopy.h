#pragma once
// The scratch copy as a test sets it: each selection it is asked for is counted and answered
// with the rich text given, or refused while there is none.
#include <cstdint>
#include <string>

#include "core/Memory.h"
#include "editing/EditingServices.h"

namespace testsupport {

class TScriptedScratchCopy final : public TScratchCopy {
public:
  std::string RichText;  // empty: refuses
  int Calls = 0;

  bool WriteSelection(TDoc&, uint32_t, TMemory& out) override {
    ++Calls;
    if (RichText.empty()) return false;
    out.Append(RichText.data(), static_cast<int32_t>(RichText.size()));
    return true;
  }
};

}  // namespace testsupport
