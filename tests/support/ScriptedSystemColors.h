#pragma once
// A desktop theme whose colours are recognisable by index: colour i is Base + i.
#include <cstdint>

#include "platform/SystemColors.h"

namespace testsupport {

class TScriptedSystemColors final : public ISystemColorSource {
public:
  uint32_t Base = 0x100;
  uint32_t SysColor(int index) const override { return Base + static_cast<uint32_t>(index); }
};

}  // namespace testsupport
