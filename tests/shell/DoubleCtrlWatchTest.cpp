#include "shell/toolbars/DoubleCtrlWatch.h"

#include <gtest/gtest.h>

#include "core/SystemRoutines.h"

namespace {

constexpr int kCtrlKey = 17, kShiftKey = 16, kA = 'A';
constexpr uint32_t kDoubleClick = 500;

// A key event on the fake clock: down or up, key, shift state of the message, time.
struct TEvent {
  bool down;
  int key;
  uint8_t shift;
  uint32_t time;
};

int Switches(TDoubleCtrlWatch& watch, const std::vector<TEvent>& events, bool enabled = true, bool ignored = false) {
  int switches = 0;
  for (const TEvent& e : events) {
    if (e.down) {
      watch.KeyDown(e.key, e.shift, enabled, ignored);
    } else if (watch.KeyUp(e.key, e.shift, e.time, kDoubleClick)) {
      ++switches;
      watch.Reset();  // the switch resets the watch
    }
  }
  return switches;
}

TEST(DoubleCtrlWatch, SwitchesOnTwoQuickCtrlPresses) {
  const uint8_t C = kShiftStateCtrl;
  TDoubleCtrlWatch watch;
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0}, {false, kCtrlKey, 0, 100}, {true, kCtrlKey, C, 300}, {false, kCtrlKey, 0, 400}}), 1);
  EXPECT_EQ(watch.State, 0);
  // Holding Ctrl repeats its key-down without counting twice.
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0},
                             {true, kCtrlKey, C, 30},
                             {false, kCtrlKey, 0, 100},
                             {true, kCtrlKey, C, 200},
                             {true, kCtrlKey, C, 230},
                             {false, kCtrlKey, 0, 300}}),
            1);
  // Ctrl, A, Ctrl does not switch.
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0},
                             {false, kCtrlKey, 0, 50},
                             {true, kA, 0, 100},
                             {false, kA, 0, 120},
                             {true, kCtrlKey, C, 200},
                             {false, kCtrlKey, 0, 250}}),
            0);
  EXPECT_EQ(watch.State, 2);  // the last press counts as a first one
}

TEST(DoubleCtrlWatch, SlowSecondPressStartsAgain) {
  const uint8_t C = kShiftStateCtrl;
  TDoubleCtrlWatch watch;
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0}, {false, kCtrlKey, 0, 100}, {true, kCtrlKey, C, 900}, {false, kCtrlKey, 0, 1000}}), 0);
  EXPECT_EQ(watch.State, 2);
  EXPECT_EQ(watch.Tick, 1000u);
  // ...ready for the next press, measured from the slow one; the limit itself still counts.
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 1400}, {false, kCtrlKey, 0, 1500}}), 1);
  // The tick counter wrapping around does not stop the switch.
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0}, {false, kCtrlKey, 0, 0xFFFFFF00u}, {true, kCtrlKey, C, 0}, {false, kCtrlKey, 0, 50}}), 1);
}

TEST(DoubleCtrlWatch, ShiftStatesOptionAndIgnoredEvents) {
  const uint8_t C = kShiftStateCtrl, SC = kShiftStateCtrl | kShiftStateShift;
  TDoubleCtrlWatch watch;
  // Shift+Ctrl, Ctrl released first: the release carries Shift, so nothing counts.
  EXPECT_EQ(Switches(watch, {{true, kShiftKey, kShiftStateShift, 0},
                             {true, kCtrlKey, SC, 10},
                             {false, kCtrlKey, kShiftStateShift, 50},
                             {true, kCtrlKey, SC, 100},
                             {false, kCtrlKey, kShiftStateShift, 150}}),
            0);
  EXPECT_EQ(watch.State, 0);
  // With the option off, Ctrl resets the watch.
  EXPECT_EQ(Switches(watch, {{true, kCtrlKey, C, 0}, {false, kCtrlKey, 0, 100}, {true, kCtrlKey, C, 200}, {false, kCtrlKey, 0, 300}},
                     false),
            0);
  // Ignored key-downs (full screen without toolbars, mouse tracking) leave the state as it is.
  watch.State = 2;
  watch.KeyDown(kCtrlKey, C, true, true);
  EXPECT_EQ(watch.State, 2);
  watch.KeyDown(kA, 0, true, true);
  EXPECT_EQ(watch.State, 2);
}

}  // namespace
