#include "shell/ui/HotKeyFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "shell/CommandManager.h"
#include "platform/ui/KeyEvents.h"
#include "shell/HotKeyManager.h"
#include "support/RecordingHotKeyHost.h"
#include "support/TestSupport.h"

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

// A widget that takes part in hot-key routing and records what reaches it.
class TTypingWidget : public QWidget {
public:
  QString Typed;
  QList<int> Keys;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    Typed += event->text();
    Keys << event->key();
  }
};

class HotKeyFilterTest : public ::testing::Test {
protected:
  HotKeyFilterTest() : Filter(Manager) {
    Recorder.Doc = reinterpret_cast<TDoc*>(alignof(std::max_align_t));  // a document is active
    App.installEventFilter(&Filter);
    CommandManager().SetExecutor(&Recorder);
    CommandManager().SetStateSource(&Recorder);
    Manager.SetHost(&Recorder);
    THotKeyFilter::SetRoutesHotKeys(Window, true);
    Window.resize(200, 100);
    Window.show();
    Window.setFocus();
  }
  ~HotKeyFilterTest() override {
    App.removeEventFilter(&Filter);
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
  }
  AnsiString TakeLog() { return Recorder.TakeLog(" "); }

  QApplication App{gArgc, gArgv};
  testsupport::TRecordingHotKeyHost Recorder;
  THotKeyManager Manager;
  THotKeyFilter Filter;
  TTypingWidget Window;
};

TEST_F(HotKeyFilterTest, KeysReachTheManagerBeforeTheWidget) {
  QTest::keyClick(&Window, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(&Window, Qt::Key_Y, Qt::ShiftModifier);
  EXPECT_EQ(TakeLog(), "command 3280");
  // Ctrl+Shift+8 arrives as an asterisk: it is still the 8 key.
  QTest::keyClick(&Window, Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(TakeLog(), "command 6000");
  // A key without a binding is typed; Enter and Delete stay with the control.
  Window.Keys.clear();
  QTest::keyClick(&Window, Qt::Key_A);
  QTest::keyClick(&Window, Qt::Key_Return);
  QTest::keyClick(&Window, Qt::Key_Delete);
  EXPECT_EQ(Window.Keys, (QList<int>{Qt::Key_A, Qt::Key_Return, Qt::Key_Delete}));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(HotKeyFilterTest, AltKeypadCodeReachesTheDocumentOnTheAltRelease) {
  // Alt is held down over the digits: raw events, since QTest presses and releases the
  // modifiers around every key. Auto-repeated Alt presses change nothing.
  const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&Window, &event);
  };
  send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  for (Qt::Key digit : {Qt::Key_2, Qt::Key_3, Qt::Key_3}) {
    send(QEvent::KeyPress, digit, Qt::AltModifier | Qt::KeypadModifier);
    send(QEvent::KeyRelease, digit, Qt::AltModifier | Qt::KeypadModifier);
    send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, true);
  }
  EXPECT_EQ(TakeLog(), "");
  send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(TakeLog(), "code 233");
  EXPECT_TRUE(Window.Typed.isEmpty());
}

TEST_F(HotKeyFilterTest, WidgetsOutsideTheRoutingKeepTheirKeys) {
  QLineEdit edit;
  edit.show();
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "x");
  EXPECT_EQ(TakeLog(), "");
  // A program-wide key is caught everywhere.
  Filter.RegisterGlobalKey(845, 0x7700);  // F8 for the test
  QTest::keyClick(&edit, Qt::Key_F8);
  EXPECT_EQ(TakeLog(), "command 845");
  Filter.UnregisterGlobalKey(845);
  // Esc sets the flag that long work polls while it is registered.
  Manager.SetHost(&Recorder);
  Manager.RegisterEscHotKey();
  QTest::keyClick(&edit, Qt::Key_Escape);
  EXPECT_TRUE(Filter.EscPressed());
  Manager.UnregisterEscHotKey();
}

TEST(KeyStrokes, PhysicalKeysAndKeypad) {
  QApplication app(gArgc, gArgv);
  struct TCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    uint8_t virtualKey, shift;
  };
  const TCase cases[] = {
      {"Ctrl+Shift+8", Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier, 0, 0x38, 5},
      {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 0, 0xBD, 4},
      {"Ctrl+Shift+=", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 0, 0xBB, 5},
      {"keypad 5", Qt::Key_5, Qt::KeypadModifier, 0, 0x65, 0},
      {"keypad 5 without NumLock", Qt::Key_Clear, Qt::KeypadModifier, 0, 12, 0},
      {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, 0, 0x6A, 0},
      {"keypad /", Qt::Key_Slash, Qt::KeypadModifier, 0, 0x6F, 0},
      {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 0, 0x6D, 0},
      {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 0, 0x6B, 0},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 13, 0},
      {"F13", Qt::Key_F13, Qt::NoModifier, 0, 0x7C, 0},
      // The key of Q (scan code 24) on a Russian layout.
      {"Ctrl+Q, Russian", 0x0419 /* Cyrillic short I */, Qt::ControlModifier, 24, 'Q', 4},
  };
  for (const TCase& c : cases) {
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
    const TKeyStroke stroke = KeyStrokeOfEvent(event);
    EXPECT_EQ(stroke.VirtualKey, c.virtualKey) << c.name;
    EXPECT_EQ(stroke.Shift, c.shift) << c.name;
  }
}

}  // namespace
