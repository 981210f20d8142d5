// The start-up subsystems take the steps they build on in their constructors, so that a step
// made without one of its links does not compile; and the links are the ones used.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/MessageServices.h"
#include "shell/ui/hosts/SoundManagerHost.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/startup/ServiceSteps.h"

namespace {

// The sounds beep through the desktop and load the settings the option step reads.
static_assert(std::is_constructible_v<TSoundSubsystem, TDesktopSubsystem&, const TOptionSubsystem&>);
static_assert(!std::is_constructible_v<TSoundSubsystem, const TOptionSubsystem&>, "made without the desktop");
static_assert(!std::is_constructible_v<TSoundSubsystem, TDesktopSubsystem&>, "made without the option step");
static_assert(!std::is_default_constructible_v<TSoundSubsystem>);
// The language services keep their AutoCorrect lists in the option step's storage.
static_assert(std::is_constructible_v<TLanguageSubsystem, const TOptionSubsystem&>);
static_assert(!std::is_default_constructible_v<TLanguageSubsystem>);
// The option step is the host's, which outlives it.
static_assert(!std::is_default_constructible_v<TOptionSubsystem>);
// A subsystem is handed on by reference, never copied.
static_assert(!std::is_copy_constructible_v<TDesktopSubsystem>);
static_assert(!std::is_copy_constructible_v<TOptionSubsystem>);
static_assert(!std::is_copy_constructible_v<TSoundSubsystem>);
static_assert(!std::is_copy_constructible_v<TLanguageSubsystem>);
// The sound manager's host has no beep of its own.
static_assert(!std::is_default_constructible_v<TShellSoundManagerHost>);

class TRecordingSystemSounds final : public ISystemSounds {
public:
  bool SchemeHasSound(const std::string&) override { return false; }
  void MessageBeep(int iconType) override { Beeps.push_back(iconType); }
  std::vector<int> Beeps;
};

TEST(StartupSubsystemsTest, TheSoundManagersBeepIsTheSystemSoundsItWasMadeWith) {
  TRecordingSystemSounds systemSounds;
  TShellSoundManagerHost host(systemSounds);
  host.MessageBeep(0x30);
  host.MessageBeep(0x10);
  EXPECT_EQ(systemSounds.Beeps, (std::vector<int>{0x30, 0x10}));
}

}  // namespace
