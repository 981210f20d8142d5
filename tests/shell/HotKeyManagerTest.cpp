/*
 * Drives the hot key manager with simulated key events and checks what comes out: commands,
 * styles, symbols, colours and typed character codes. The fixture's host stands in for the window
 * and the command executor and records as text what reaches it; TakeLog returns that text and
 * empties it, so an expectation covers only what happened since the last call. Bindings come in
 * layers: a default table, overrides per command, and separate lines for parameters and symbols.
 * The closing tests send overrides through damaged buffers and two settings back ends, then reach
 * the process-wide manager through the services interface.
 */
#include "shell/HotKeyManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/HotKeyServices.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/RegistryEx.h"
#include "shell/CommandManager.h"
#include "support/RecordingHotKeyHost.h"
#include "support/TestSupport.h"

namespace {

// Bits of a key's lowest byte. They are combined with |, so Ctrl+Shift is 5 and Shift+Alt is 3.
constexpr uint8_t kShift = 1, kAlt = 2, kCtrl = 4;

// Packs a key as the manager holds it: modifiers in bits 0 to 7, the virtual key in bits 8 to 15
// and a chord's second stroke from bit 16. Ctrl+Z is 4 | 0x5A00 = 0x5A04. A second stroke of 0
// means a single key, and there is no room for modifiers of the second stroke.
uint32_t Key(uint8_t shift, uint8_t virtualKey, uint8_t second = 0) {
  return shift | (uint32_t(virtualKey) << 8) | (uint32_t(second) << 16);
}

using testsupport::kSomeDoc;

// Every test gets a fresh manager with the default table, so a key rebound in one test does not
// reach the next. Only shared objects such as CommandManager() and Options() need putting back.
class HotKeyManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    CommandManager().SetExecutor(&Host);
    CommandManager().SetStateSource(&Host);
    Manager.SetHost(&Host);
  }
  // CommandManager() outlives the fixture while Host is destroyed with it, so the pointers set in
  // SetUp must go first.
  void TearDown() override {
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
  }
  // One key press as the document window passes it on.
  int Press(uint8_t shift, uint8_t virtualKey) { return Manager.KeyDown(shift, virtualKey); }

  testsupport::TRecordingHotKeyHost Host;
  THotKeyManager Manager;
};

TEST_F(HotKeyManagerTest, DefaultTableKeepsEachCommandsKeysInOrder) {
  EXPECT_EQ(Manager.GetKeysOfCommand(3840), (std::vector<uint32_t>{Key(kCtrl, 'Z'), Key(kAlt, 8)}));
  // Command 0 holds the chord prefixes: 0x4B is 'K', so these are Ctrl+K, Ctrl+Shift+K and
  // Shift+Alt+K, the last of which IsChordPrefix is asked about below.
  EXPECT_EQ(Manager.GetKeysOfCommand(0), (std::vector<uint32_t>{0x4B04, 0x4B05, 0x4B03}));
  EXPECT_TRUE(Manager.GetKeysOfCommand(5).empty());
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl | kShift, '8')), 6000);
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 'K', 'Y')), 3280);
  EXPECT_TRUE(Manager.IsChordPrefix(Key(kShift | kAlt, 'K')));
  EXPECT_FALSE(Manager.IsChordPrefix(Key(kCtrl, 'C')));
  EXPECT_EQ(Manager.GetHotKeyText(180, "&Save Document"), "&Save Document\tCtrl+S");
  EXPECT_EQ(THotKeyManager::HotKeyToText(Key(kCtrl | kShift, 'K', 'A')), "Ctrl+Shift+K, A");
}

// A prefix is taken (result 1) without running anything and leaves the manager waiting; the next
// key is read as the second stroke whether or not it finds a command. That state lives on between
// calls, so the order of the presses matters throughout.
TEST_F(HotKeyManagerTest, TwoStrokeKeys) {
  Host.Doc = kSomeDoc;
  EXPECT_EQ(Press(kCtrl, 'K'), 1);
  EXPECT_EQ(Press(0, 'Y'), 1);
  EXPECT_EQ(Host.TakeLog(), "command 3280");
  // The second stroke's modifiers do not count.
  Press(kCtrl, 'K');
  Press(kShift, 'Y');
  EXPECT_EQ(Host.TakeLog(), "command 3280");
  // An unbound second stroke is swallowed while a document is open ...
  Press(kCtrl, 'K');
  EXPECT_EQ(Press(0, 'Q'), 1);
  EXPECT_EQ(Host.TakeLog(), "");
  // ... and left to the caller without one.
  Host.Doc = nullptr;
  Press(kCtrl, 'K');
  EXPECT_EQ(Press(0, 'Q'), 0);
  // The chord is over: a plain key is looked up on its own again.
  EXPECT_EQ(Press(kCtrl, 'C'), 1);
  EXPECT_EQ(Host.TakeLog(), "command 3340");
}

TEST_F(HotKeyManagerTest, AnOverrideTakesTheDefaultKeyAway) {
  // An override replaces the command's whole list. Ctrl+C is not in the new one, so it no longer
  // belongs to any command.
  Manager.SetKeysOfCommand(3340, {Key(kCtrl, 45)});
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 'C')), -1);
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 45)), 3340);
  // An empty list is an override too: the command then has no keys instead of falling back to its
  // defaults.
  Manager.SetKeysOfCommand(3840, {});
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 'Z')), -1);
  EXPECT_TRUE(Manager.GetKeysOfCommand(3840).empty());
  Manager.AddKey(3840, Key(kCtrl, 'Z'));
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 'Z')), 3840);
  Manager.RemoveKey(3360, Key(kShift, 45));
  EXPECT_EQ(Manager.GetKeysOfCommand(3360), std::vector<uint32_t>{Key(kCtrl, 'V')});
  Manager.RestoreAllKeys();
  EXPECT_EQ(Manager.CommandOfKey(Key(kCtrl, 'C')), 3340);
  // Without overrides the buffer is not empty; it still holds the zero word that ends the records.
  EXPECT_EQ(Manager.OverrideBuffer(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(HotKeyManagerTest, CommandBeatsStyleBeatsSymbolBeatsColour) {
  Host.Doc = kSomeDoc;
  const uint32_t key = Key(kCtrl | kShift, 'R');
  // The same key is bound one level higher at each step and the earlier bindings stay, so each log
  // shows the newest one winning over those below it. A parameter line is the value, a tab and the
  // packed key, here 255 and 20997 (0x5205).
  Manager.ParamLines(2).push_back("255\t" + std::to_string(key));
  EXPECT_EQ(Press(kCtrl | kShift, 'R'), 1);
  EXPECT_EQ(Host.TakeLog(), "font colour 255; command 705");
  EXPECT_EQ(Options().Internal.FontCol, 255);

  // A symbol line needs three fields: font, character code and key. The next press drops the short
  // one, so the size is checked only after it.
  Manager.SymbolLines() = {"Symbol\t169\t" + std::to_string(key), "Symbol\t170"};
  Press(kCtrl | kShift, 'R');
  EXPECT_EQ(Host.TakeLog(), "symbol 169 Symbol");
  EXPECT_EQ(Manager.SymbolLines().size(), 1u);  // the line with two fields went

  Host.StyleKey = key;
  Press(kCtrl | kShift, 'R');
  EXPECT_EQ(Host.TakeLog(), "style 3");

  Manager.SetKeysOfCommand(12120, {key});
  Press(kCtrl | kShift, 'R');
  EXPECT_EQ(Host.TakeLog(), "command 12120");
  // The options are shared between tests, so the colour set by the key must not stay behind.
  Options().Internal.FontCol = 0xFF0000;
}

// A colour key chooses its tool's colour; it switches the tool on, or, with the tool on already,
// colours a selection (and nothing more without one).
TEST_F(HotKeyManagerTest, ColourKeysSwitchTheirToolOnOrColourTheSelection) {
  Host.Doc = kSomeDoc;
  const uint32_t key = Key(kCtrl | kShift, 'R');
  // Kind is the parameter list: 2 for font colours, 3 for highlights. Mouse mode 5 means the font
  // colour tool is on and 4 the highlight tool. So {2, 4} still switches the font colour tool on
  // with 705, while {2, 5} with a selection colours it with 12520.
  struct TCase {
    int Kind;
    int32_t MouseMode;
    bool Selection;
    const char* Log;
  };
  const TCase cases[] = {
      {2, 0, true, "font colour 255; command 705"},  {2, 5, true, "font colour 255; command 12520"},
      {2, 5, false, "font colour 255"},              {2, 4, true, "font colour 255; command 705"},
      {3, 0, true, "highlight 255; command 704"},    {3, 4, true, "highlight 255; command 12500"},
      {3, 4, false, "highlight 255"},                {3, 5, false, "highlight 255; command 704"},
  };
  // The keys write FontCol and HiliteCol into the shared options, so a full copy is kept and put
  // back at the end.
  const TOptions kept = Options();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " mode " + std::to_string(c.MouseMode) + (c.Selection ? " selection" : ""));
    // All cases use the same key, so a font colour line left from an earlier case would compete
    // with the highlight line.
    Manager.ParamLines(2).clear();
    Manager.ParamLines(3).clear();
    Manager.AddParamKey(c.Kind, "255", key);
    Host.Mouse = c.MouseMode;
    Host.Selection = c.Selection;
    EXPECT_EQ(Press(kCtrl | kShift, 'R'), 1);
    EXPECT_EQ(Host.TakeLog(), c.Log);
    EXPECT_EQ(c.Kind == 2 ? Options().Internal.FontCol : Options().Internal.HiliteCol, 255);
  }
  Options() = kept;
}

TEST_F(HotKeyManagerTest, FontAndSizeKeysRunTheirParameterisedCommands) {
  Host.Doc = kSomeDoc;
  Manager.AddParamKey(0, "Arial", Key(kCtrl | kAlt, 'A'));
  Manager.AddParamKey(1, "24", Key(kCtrl | kAlt, 'B'));
  Press(kCtrl | kAlt, 'A');
  Press(kCtrl | kAlt, 'B');
  EXPECT_EQ(Host.TakeLog(), "command 212100 Arial; command 212200 24");
  int line = 0;
  // A size is looked up by number, with the text left empty. The line's index comes back through
  // the pointer; without a match the key is 0 and the index -1.
  EXPECT_EQ(Manager.FindParamKey(1, "", 24, &line), Key(kCtrl | kAlt, 'B'));
  EXPECT_EQ(line, 0);
  EXPECT_EQ(Manager.FindParamKey(1, "", 20, &line), 0u);
  EXPECT_EQ(line, -1);
}

// AltGr arrives as Ctrl+Alt. Result 0 hands the stroke back to the caller, so that it can still
// type its character.
TEST_F(HotKeyManagerTest, AltGrAndLoneModifiersAreNeverLookedUp) {
  Host.Doc = kSomeDoc;
  Host.AltGr = true;
  EXPECT_EQ(Press(kCtrl | kAlt, 'Q'), 0);
  Host.AltGr = false;
  EXPECT_EQ(Press(kCtrl, kVkControl), 0);
  EXPECT_EQ(Host.TakeLog(), "");
}

TEST_F(HotKeyManagerTest, EscapeLeavesFullScreen) {
  Host.FullScreenOn = true;
  EXPECT_EQ(Press(0, kVkEscape), 1);
  EXPECT_EQ(Host.TakeLog(), "command 7000");
  Host.FullScreenOn = false;
  EXPECT_EQ(Press(0, kVkEscape), 0);
}

// Pressing Ctrl twice switches the toolbar sets; a key pressed between the two presses, Alt and
// the keys pressed with it included, keeps them apart. The key events come as the main window's
// key filter passes them on: a stroke with Alt down goes to the system-key entries.
TEST_F(HotKeyManagerTest, OnlyTwoBareCtrlPressesSwitchTheToolbars) {
  Host.Doc = kSomeDoc;
  // Ctrl's own key-down already carries the Ctrl bit; its key-up carries none, because Ctrl is no
  // longer held.
  const auto bareCtrl = [&] {
    Manager.KeyDown(kCtrl, kVkControl);
    Manager.KeyUp(0, kVkControl);
  };
  const auto ctrlKey = [&](uint8_t key) {
    Manager.KeyDown(kCtrl, kVkControl);
    Manager.KeyDown(kCtrl, key);
    Manager.KeyUp(kCtrl, key);
    Manager.KeyUp(0, kVkControl);
  };
  // Ctrl+Alt+key, as AltGr characters arrive on many keyboards.
  const auto ctrlAltKey = [&](uint8_t key) {
    Manager.KeyDown(kCtrl, kVkControl);
    Manager.SysKeyDown(kCtrl | kAlt, kVkMenu, false);
    Manager.SysKeyDown(kCtrl | kAlt, key, false);
    Manager.SysKeyUp(key);
    Manager.SysKeyUp(kVkMenu);
    Manager.KeyUp(0, kVkControl);
  };
  const struct {
    const char* name;
    std::function<void()> type;
    int switches;
  } cases[] = {
      {"Ctrl, Ctrl", [&] { bareCtrl(); bareCtrl(); }, 1},
      {"Ctrl+C, Ctrl+V", [&] { ctrlKey('C'); ctrlKey('V'); }, 0},
      {"Ctrl+Alt+Q, Ctrl+Alt+Q", [&] { ctrlAltKey('Q'); ctrlAltKey('Q'); }, 0},
      {"Ctrl+Alt+Q, Ctrl", [&] { ctrlAltKey('Q'); bareCtrl(); }, 0},
      {"Ctrl, Alt+F, Ctrl", [&] {
         bareCtrl();
         Manager.SysKeyDown(kAlt, kVkMenu, false);
         Manager.SysKeyDown(kAlt, 'F', false);
         Manager.SysKeyUp('F');
         Manager.SysKeyUp(kVkMenu);
         bareCtrl();
       }, 0},
  };
  for (const auto& c : cases) {
    // Without the reset, presses would pair up across cases: "Ctrl+Alt+Q, Ctrl" ends with a bare
    // Ctrl and the next case starts with one, which would count as a switch.
    Host.CtrlWatch.Reset();
    Host.ToolbarSwitches = 0;
    c.type();
    EXPECT_EQ(Host.ToolbarSwitches, c.switches) << c.name;
    Host.TakeLog();
  }
}

TEST_F(HotKeyManagerTest, AltKeypadCodes) {
  Host.Doc = kSomeDoc;
  // Types a code with Alt held. Each key is swallowed, and the code is delivered when Alt goes up.
  // The last argument of SysKeyDown is the NumLock state.
  const auto type = [&](std::initializer_list<uint8_t> keys) {
    Manager.SysKeyDown(kAlt, kVkMenu, true);
    for (uint8_t key : keys) EXPECT_EQ(Manager.SysKeyDown(kAlt, key, true), 1) << int(key);
    Manager.SysKeyUp(kVkMenu);
  };
  type({kVkNumPad0 + 2, kVkNumPad0 + 3, kVkNumPad0 + 3});
  EXPECT_EQ(Host.TakeLog(), "code 233");
  EXPECT_TRUE(Manager.AltKeypadKey());
  type({'X', kVkNumPad0 + 2, kVkNumPad0 + 0, 'A', 'C'});
  EXPECT_EQ(Host.TakeLog(), "code X20AC");
  // Letters count only after a leading X: here A ends the code and is looked up on its own.
  Manager.SysKeyDown(kAlt, kVkMenu, true);
  Manager.SysKeyDown(kAlt, kVkNumPad0 + 6, true);
  Manager.SysKeyDown(kAlt, 'A', true);
  EXPECT_EQ(Manager.SysKeyUp(kVkMenu), 0);
  EXPECT_EQ(Host.TakeLog(), "");
  // Without NumLock the keypad keys are navigation keys.
  Manager.SysKeyDown(kAlt, kVkMenu, false);
  EXPECT_EQ(Manager.SysKeyDown(kAlt, kVkNumPad0 + 2, false), 0);
  EXPECT_EQ(Manager.SysKeyUp(kVkMenu), 0);
}

TEST_F(HotKeyManagerTest, FreeKeysLeaveTypingKeysAlone) {
  const std::vector<uint32_t> free = Manager.GetFreeKeys(false);
  ASSERT_FALSE(free.empty());
  for (uint32_t key : free) {
    // Letters type text when pressed alone, with Shift or with Ctrl+Alt (AltGr), so these
    // combinations must not be offered even though no command holds them.
    const uint8_t shift = key & 0xFF, virtualKey = (key >> 8) & 0xFF;
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    EXPECT_FALSE(letter && (shift == 0 || shift == kShift || shift == (kCtrl | kAlt))) << std::hex << key;
    EXPECT_EQ(Manager.CommandOfKey(key), -1);
    EXPECT_EQ(key >> 16, 0u);
  }
  EXPECT_NE(std::find(free.begin(), free.end(), Key(0, 112 + 3)), free.end());  // F4
  const std::vector<uint32_t> withChords = Manager.GetFreeKeys(true);
  EXPECT_NE(std::find(withChords.begin(), withChords.end(), Key(kCtrl, 'K', 'B')), withChords.end());
  EXPECT_EQ(std::find(withChords.begin(), withChords.end(), Key(kCtrl, 'K', 'Y')), withChords.end());
}

TEST_F(HotKeyManagerTest, GlobalKeysRegisterTheFirstKeyOfEachCommand) {
  // Only 180 reaches the host, with Ctrl+S.
  Manager.RegisterGlobalHotKeys({845, 180});
  EXPECT_EQ(Host.TakeLog(), "global 180 " + std::to_string(Key(kCtrl, 'S')));
  Manager.RegisterEscHotKey();
  // A second registration while the first stands does nothing: the log below has one line for id
  // 50. Its key 6912 is 27 * 256, Escape without modifiers.
  Manager.RegisterEscHotKey();
  EXPECT_TRUE(Manager.EscHotKeyRegistered());
  Manager.UnregisterGlobalHotKeys();
  Manager.UnregisterEscHotKey();
  EXPECT_EQ(Host.TakeLog(), "global 50 6912; unregister 180; unregister 50");
}

// Damaged buffers keep the records before the damage and the final zero word.
TEST(HotKeyOverrides, DamagedBuffersLoadCleanly) {
  // Appends a 32-bit value lowest byte first, as the buffer stores it: 3340 (0x0D0C) becomes 0C 0D
  // 00 00.
  const auto word = [](std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
  };
  // One whole record: the command, the number of keys, then the keys. The closing zero word is
  // left out, since each tail continues from here.
  std::vector<uint8_t> good;
  word(good, 3340);
  word(good, 1);
  word(good, Key(kCtrl, 45));
  struct TCase {
    const char* name;
    std::vector<uint32_t> tail;
    size_t cut;
  };
  // In "cut record" command 3840 announces two keys but brings one, and taking off two bytes
  // leaves only half of that one.
  const TCase cases[] = {{"count past the end", {3840, 50, 1}, 0},
                         {"negative count", {3840, 0xFFFFFFFF, 1, 2}, 0},
                         {"cut record", {3840, 2, 7}, 2},
                         {"well formed", {0}, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    for (uint32_t value : c.tail) word(bytes, value);
    bytes.resize(bytes.size() - c.cut);
    THotKeyManager manager;
    manager.SetOverrideBuffer(bytes);
    std::vector<uint8_t> expected = good;
    word(expected, 0);
    EXPECT_EQ(manager.OverrideBuffer(), expected);
    // The kept record still takes Ctrl+C from 3340, while the damaged one has no effect at all:
    // 3840 keeps its default Ctrl+Z.
    EXPECT_EQ(manager.CommandOfKey(Key(kCtrl, 'C')), -1);
    EXPECT_EQ(manager.CommandOfKey(Key(kCtrl, 'Z')), 3840);
  }
  THotKeyManager empty;
  empty.SetOverrideBuffer({});
  EXPECT_EQ(empty.OverrideBuffer(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Both settings back ends keep the bindings.
TEST(HotKeyOverrides, SaveAndReloadWithBothBackEnds) {
  testsupport::TempDir dir;
  using TFactory = std::function<std::unique_ptr<TSettingsStorage>(bool writing)>;
  const std::pair<const char*, TFactory> backEnds[] = {
      {"settings file", [&](bool) { return std::make_unique<TRegistryEx>(dir / "Settings.conf"); }},
      {"ini", [&](bool writing) {
         return std::make_unique<TIniFile>(dir / "Quillora.ini", writing ? TIniFile::WriteMode : TIniFile::ReadMode);
       }}};
  for (const auto& [name, open] : backEnds) {
    SCOPED_TRACE(name);
    THotKeyManager saved;
    saved.SetKeysOfCommand(3340, {Key(kCtrl, 45)});
    saved.AddParamKey(2, "255", Key(kCtrl | kShift, 'R'));
    saved.SymbolLines().push_back("Symbol\t169\t1234");
    {
      // The block ends the storage's life before the same file is opened again for reading.
      auto storage = open(true);
      storage->OpenKey("");
      saved.SaveToSettings(*storage);
      ASSERT_EQ(storage->Commit(), 0);
    }
    THotKeyManager loaded;
    {
      auto storage = open(false);
      storage->OpenKey("");
      loaded.LoadFromSettings(*storage);
    }
    EXPECT_EQ(loaded.OverrideBuffer(), saved.OverrideBuffer());
    EXPECT_EQ(loaded.ParamLines(2), std::vector<AnsiString>{"255\t20997"});
    EXPECT_EQ(loaded.SymbolLines(), std::vector<AnsiString>{"Symbol\t169\t1234"});
    EXPECT_EQ(loaded.CommandOfKey(Key(kCtrl, 'C')), -1);

    // "Restore all" is stored as the four zero bytes.
    loaded.RestoreAllKeys();
    {
      auto storage = open(true);
      storage->OpenKey("");
      loaded.SaveToSettings(*storage);
      ASSERT_EQ(storage->Commit(), 0);
    }
    auto storage = open(false);
    storage->OpenKey("");
    // The value is stored as hexadecimal text, two digits for each byte.
    EXPECT_EQ(storage->ReadLongString("HotKeyOverridesEx", "absent"), "00000000");
  }
}

TEST_F(HotKeyManagerTest, TheUserInterfaceKitReachesTheRegisteredManager) {
  RegisterHotKeyTexts();
  THotKeyServices& services = HotKeyServices();
  EXPECT_TRUE(services.IsSpecialTable(Key(kCtrl, 'K')));
  EXPECT_FALSE(services.IsSpecialTable(Key(kCtrl, 'C')));
  EXPECT_EQ(services.HotKeyToText(Key(kCtrl, 'K', 'B')), "Ctrl+K, B");
  // The services work on the process-wide manager, not on the fixture's Manager, so that one needs
  // the host here and must let go of it before the fixture is destroyed.
  HotKeyManager().SetHost(&Host);
  Host.Doc = kSomeDoc;
  EXPECT_EQ(services.CNKeyDown(kCtrl, 'C'), 1);
  EXPECT_EQ(Host.TakeLog(), "command 3340");
  EXPECT_EQ(services.CNKeyDown(0, 'Q'), 0);
  EXPECT_EQ(services.CNKeyUp(kCtrl, 'C'), 0);
  HotKeyManager().SetHost(nullptr);
  SetHotKeyServices(nullptr);
}

}  // namespace
