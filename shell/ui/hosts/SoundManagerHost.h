#pragma once
// What the sound manager asks of the program: the message beep (through the system sounds) and
// the command line's shut-down switch.
#include "shell/sounds/SoundManager.h"

class ISystemSounds;

class TShellSoundManagerHost final : public ISoundManagerHost {
public:
  explicit TShellSoundManagerHost(ISystemSounds& systemSounds) : FSystemSounds(systemSounds) {}
  void MessageBeep(int iconType) override;
  bool ShutDownSwitch() override;

private:
  ISystemSounds& FSystemSounds;
};

// The key-downs the active document window has counted since its last key-up, or -1 with no
// active document window.
int ActiveDocKeyDowns();
