#pragma once
// The desktop's colours as system-colour indexes, read from the application's palette each time
// they are asked for, so what is painted afterwards follows a theme change at once.
#include "platform/SystemColors.h"

class TQtSystemColors final : public ISystemColorSource {
public:
  uint32_t SysColor(int index) const override;
};
