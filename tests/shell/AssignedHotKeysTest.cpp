// The list of every binding: each holder kind, the rows the user made marked, sorted, each row
// once, and the clipboard text.
#include "shell/AssignedHotKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "CommandFamilyFixture.h"
#include "document/StyleList.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace assignedhotkeystest {

constexpr uint8_t kAlt = 2, kCtrl = 4;
constexpr int32_t kCopy = 3340, kWordCount = 600;

// Modifier bits sit in the low byte and the virtual key in the byte above: Ctrl+Alt+W is 6 | (87
// << 8) = 22278.
constexpr uint32_t Key(uint8_t shift, uint8_t virtualKey) { return shift | (uint32_t(virtualKey) << 8); }

class AssignedHotKeysTest : public commandfamily::CommandFamilyTest {
protected:
  // The format palette is reached through a free function and not held by the fixture, so a hot
  // key set on one of its items is dropped here, before the base class tears down.
  void TearDown() override {
    FreeFormatPalette();
    commandfamily::CommandFamilyTest::TearDown();
  }
  // Matches the whole text, tab included. The pointer refers into the caller's vector, so it holds
  // only while that vector lives unchanged; nullptr when no row has the text.
  const TAssignedHotKeyRow* Row(const std::vector<TAssignedHotKeyRow>& rows, const AnsiString& text) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const TAssignedHotKeyRow& row) { return row.Text == text; });
    return it == rows.end() ? nullptr : &*it;
  }
  THotKeyManager keys;
};

TEST_F(AssignedHotKeysTest, EveryHolderKindIsListedAndWhatTheUserGaveIsMarked) {
  keys.AddKey(kWordCount, Key(kCtrl | kAlt, 'W'));
  // The parameter is in half-points: "24" is listed as 12 pt.
  keys.AddParamKey(1, "24", Key(kCtrl | kAlt, 'T'));
  // A symbol line holds font, character code and key as decimal text parted by tabs, here
  // "Symbol", 65 and 22790.
  keys.SymbolLines().push_back("Symbol\t65\t" + std::to_string(Key(kCtrl | kAlt, 'Y')));
  FormatPalette().Format(1).HotKey = Key(kCtrl | kAlt, 'U');
  const std::vector<TAssignedHotKeyRow> rows = AssignedHotKeyRows(keys);

  struct Case {
    const char* Text;
    bool Marked;
  };
  const AnsiString palette = "Ctrl+Alt+U\tFormat Palette item (" + FormatPalette().Name(1) + ")";
  // 45 is the virtual key code of Insert.
  const AnsiString copyInsert = THotKeyManager::HotKeyToText(Key(kCtrl, 45)) + "\tCopy";
  const Case cases[] = {{"Ctrl+C\tCopy", false},
                        {copyInsert.c_str(), false},
                        {"Ctrl+Alt+W\tWord count", true},
                        {"Ctrl+Alt+T\tFont size (12 pt)", true},
                        {"Ctrl+Alt+Y\t'Symbol' symbol #65", true},
                        {palette.c_str(), true}};
  for (const Case& c : cases) {
    const TAssignedHotKeyRow* row = Row(rows, c.Text);
    ASSERT_NE(row, nullptr) << c.Text;
    EXPECT_EQ(row->Marked, c.Marked) << c.Text;
  }
  // The strict comparison of lower-cased neighbours proves order and uniqueness together, since
  // two equal rows would stand side by side and fail it.
  for (size_t i = 1; i < rows.size(); ++i) {
    AnsiString a = rows[i - 1].Text, b = rows[i].Text;
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    EXPECT_LT(a, b) << "sorted, each row once, at " << i;
  }
  // A command in several categories is listed once.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TAssignedHotKeyRow& row) { return row.Text == "Ctrl+C\tCopy"; }), 1);
  EXPECT_EQ(keys.GetKeysOfCommand(kCopy).size(), 2u);
}

TEST_F(AssignedHotKeysTest, TheClipboardTextHasOneCrLfLinePerRowWithItsTab) {
  const std::vector<TAssignedHotKeyRow> rows = {{"Alt+A\tOne", false}, {"Ctrl+B\tTwo", true}};
  // The second row is marked, yet its line carries no sign of it.
  EXPECT_EQ(AssignedHotKeysText(rows), "Alt+A\tOne\r\nCtrl+B\tTwo\r\n");
  EXPECT_EQ(AssignedHotKeysText({}), "");
}

}  // namespace assignedhotkeystest
