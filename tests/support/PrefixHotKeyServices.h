#pragma once
// The hot-key services with one first stroke of two-stroke keys, Ctrl+K unless a test names
// another (modifiers in the low byte: 1 Shift, 2 Alt, 4 Ctrl; the key in the second).
#include <cstdint>

#include "core/HotKeyServices.h"

namespace testsupport {

class TPrefixHotKeyServices final : public THotKeyServices {
public:
  uint32_t Prefix = 4 | 'K' << 8;
  bool IsSpecialTable(uint32_t key) override { return key == Prefix; }
};

}  // namespace testsupport
