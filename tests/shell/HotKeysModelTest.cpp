// The Hot Keys dialog's logic: the lists it offers, assigning keys (with the reassignment
// question, the reserved keys and the two-stroke refusal), restoring, and Cancel giving back
// everything, palette and symbol keys included.
#include "shell/HotKeysModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CommandFamilyFixture.h"
#include "core/Messages.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/StyleList.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace hotkeysmodeltest {

constexpr uint8_t kShift = 1, kAlt = 2, kCtrl = 4;
constexpr uint8_t kVkHome = 36, kVkPageDown = 34, kVkInsert = 45, kVkDelete = 46, kVkF9 = 120;
constexpr int32_t kCopy = 3340, kCut = 3420, kWordCount = 600, kNextMisspelling = 845;

// Packs modifiers, key and second stroke into one number. Ctrl+Alt+F9 is 6 + 120 * 256 = 30726,
// the value that symbol and parameter lines carry as decimal text.
constexpr uint32_t Key(uint8_t shift, uint8_t virtualKey, uint8_t second = 0) {
  return shift | (uint32_t(virtualKey) << 8) | (uint32_t(second) << 16);
}

// The base fixture supplies the presenter that answers message boxes: Click sets the answer before
// the call that asks, and Shown keeps the messages in order. The model changes keys directly, so
// the tests can look at the manager while the dialog still counts as open.
class HotKeysModelTest : public commandfamily::CommandFamilyTest {
protected:
  void TearDown() override {
    // The palette is shared by the whole process and a test may put hot keys into its items, so it
    // is freed before the base class takes the rest down.
    FreeFormatPalette();
    commandfamily::CommandFamilyTest::TearDown();
  }
  // Selects the command in "All Commands".
  void SelectCommand(THotKeysModel& model, int32_t command) {
    // The list is sorted by name, so a command's position has to be searched for by its number.
    // ASSERT_NE returns from this helper only; the calling test goes on after a failure.
    model.SelectCategory(8);
    const auto& items = model.Items();
    const auto it = std::find_if(items.begin(), items.end(), [command](const auto& item) { return item.Object == command; });
    ASSERT_NE(it, items.end()) << command;
    model.SelectItem(static_cast<int>(it - items.begin()));
  }
  // Gives an empty string when nothing was shown, so a missing message fails the comparison
  // instead of reading past an empty list.
  std::string LastMessage() const { return presenter.Shown.empty() ? std::string() : presenter.Shown.back().Text; }

  THotKeyManager keys;
};

TEST_F(HotKeysModelTest, CategoriesOfferTheCommandCategoriesAllCommandsSortedAndTheFourTargetKinds) {
  THotKeysModel model(keys);
  EXPECT_EQ(model.CategoryName(0), "File");
  EXPECT_EQ(model.CategoryName(8), "All Commands");
  EXPECT_EQ(model.CategoryName(9), "Fonts");
  EXPECT_EQ(model.CategoryName(12), "Highlight Colors");
  // A category's object is not its index: index 8 carries 9, and the font sizes at index 10 carry
  // -2.
  EXPECT_EQ(model.CategoryObject(8), 9);
  EXPECT_EQ(model.CategoryObject(10), -2);

  model.SelectCategory(8);
  const auto& items = model.Items();
  ASSERT_GT(items.size(), 100u);
  EXPECT_EQ(model.Selected(), 0);
  for (size_t i = 1; i < items.size(); ++i) {
    // The order ignores case, so both names are lowered before they are compared; equal names may
    // stand next to each other.
    AnsiString a = items[i - 1].Text, b = items[i].Text;
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    EXPECT_LE(a, b) << "sorted at " << i;
    // Command 6263 is left out, and so are numbers from 200000 up, where parameterised commands
    // such as 212100 lie.
    EXPECT_TRUE(items[i].Object != 6263 && items[i].Object < 200000) << items[i].Object;
  }

  model.SelectCategory(10);
  ASSERT_FALSE(model.Items().empty());
  // The built-in sizes apply when the options hold none. Sizes are in half points: 21 gives 21 / 2
  // = 10 with a remainder, so "10.5 pt", and 24 gives "12 pt".
  const std::vector<int32_t>& sizes = Options().General.FontSizes.empty() ? kBuiltinFontSizes : Options().General.FontSizes;
  ASSERT_EQ(model.Items().size(), sizes.size());
  EXPECT_EQ(model.Items()[0].Object, sizes[0]);
  EXPECT_EQ(model.Items()[0].Text, std::to_string(sizes[0] / 2) + (sizes[0] % 2 ? ".5" : "") + " pt");
  // The kind is the number that also picks the manager's list, here ParamLines(1).
  EXPECT_EQ(model.ParamKind(), 1);
  model.SelectCategory(12);
  EXPECT_EQ(model.Items()[0].Text, "(None)");
  // Object is a signed number, so the value is compared by its unsigned bits.
  EXPECT_EQ(static_cast<uint32_t>(model.Items()[0].Object), 0xFF000000u);
}

// The Cut and Copy case: Ctrl+C moves to Cut after a Yes; restoring Copy takes it back.
TEST_F(HotKeysModelTest, AssigningAHeldKeyAsksAndMovesItAndRestoreOriginalTakesItBack) {
  THotKeysModel model(keys);
  SelectCommand(model, kCut);
  EXPECT_FALSE(model.CanRestoreOriginal());
  EXPECT_FALSE(model.CanAssign(Key(kCtrl, 'X'))) << "Cut has that key already";
  ASSERT_TRUE(model.CanAssign(Key(kCtrl, 'C')));

  // The answer has to be set before Assign, because the question is asked and answered within that
  // one call.
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.Assign(Key(kCtrl, 'C')));
  EXPECT_EQ(LastMessage(),
            "The \"Ctrl+C\" hot key is already assigned to the \"Copy\" command.\rWould you like to reassign this hot key "
            "to the \"Cut\" command?");
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl, 'C')), kCopy) << "No changes nothing";

  presenter.Click(mbkYes);
  ASSERT_TRUE(model.Assign(Key(kCtrl, 'C')));
  // Copy loses only the key that moved and keeps Ctrl+Insert. Cut gets the new key at the end of
  // its list.
  EXPECT_EQ(keys.GetKeysOfCommand(kCopy), (std::vector<uint32_t>{Key(kCtrl, kVkInsert)}));
  EXPECT_EQ(keys.GetKeysOfCommand(kCut), (std::vector<uint32_t>{Key(kCtrl, 'X'), Key(kShift, kVkDelete), Key(kCtrl, 'C')}));
  EXPECT_EQ(model.AssignedKeys(), keys.GetKeysOfCommand(kCut));
  EXPECT_TRUE(model.CanRestoreOriginal());

  SelectCommand(model, kCopy);
  // Copy was not edited itself, but losing a key is enough to make it differ from its defaults.
  EXPECT_TRUE(model.CanRestoreOriginal());
  // Restoring claims the default keys back from the command that holds them now, so Cut is left
  // with its own two defaults.
  model.RestoreOriginal();
  EXPECT_EQ(keys.GetKeysOfCommand(kCopy), (std::vector<uint32_t>{Key(kCtrl, 'C'), Key(kCtrl, kVkInsert)}));
  EXPECT_EQ(keys.GetKeysOfCommand(kCut), (std::vector<uint32_t>{Key(kCtrl, 'X'), Key(kShift, kVkDelete)}));
  EXPECT_FALSE(model.CanRestoreOriginal());
}

TEST_F(HotKeysModelTest, ReservedKeysAreRefusedAndAltMakesThemFree) {
  struct Case {
    uint32_t Key;
    bool Reserved;
  };
  // Home is reserved alone and with Shift, Page Down with Ctrl, and Escape alone. Adding Alt frees
  // Home, and the Down arrow (40) is free with Ctrl+Alt.
  const Case cases[] = {{Key(0, kVkHome), true},         {Key(kShift, kVkHome), true}, {Key(kCtrl, kVkPageDown), true},
                        {Key(0, kVkEscape), true},       {Key(kAlt, kVkHome), false},  {Key(kCtrl | kShift, 'Q'), false},
                        {Key(kCtrl | kAlt, 40), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsReservedHotKey(c.Key), c.Reserved) << THotKeyManager::HotKeyToText(c.Key);
    THotKeysModel model(keys);
    SelectCommand(model, kWordCount);
    // Shown grows over the whole loop, so the count is taken first; a refusal must add exactly one
    // message.
    const size_t shown = presenter.Shown.size();
    presenter.Click(mbkYes);  // only a held key asks
    const bool assigned = model.Assign(c.Key);
    EXPECT_EQ(assigned, !c.Reserved) << THotKeyManager::HotKeyToText(c.Key);
    if (c.Reserved) {
      ASSERT_EQ(presenter.Shown.size(), shown + 1);
      EXPECT_EQ(LastMessage(), "The \"" + THotKeyManager::HotKeyToText(c.Key) +
                                   "\" hot key is reserved. Please choose another hot key.");
      EXPECT_EQ(keys.GetKeysOfCommand(kWordCount), keys.GetDefaultKeysOfCommand(kWordCount));
    } else {
      EXPECT_EQ(keys.CommandOfKey(c.Key), kWordCount);
    }
    // The cases share one manager, so Cancel also gives the next case the bindings this one
    // started with.
    model.Cancel();
    EXPECT_NE(keys.CommandOfKey(c.Key), kWordCount) << "Cancel gives back the bindings";
  }
}

// The refusal depends on the command, not on the key. Its message names the three chord prefixes,
// which are the default keys of command 0, and \r is the line break within a message.
TEST_F(HotKeysModelTest, TheNextMisspellingCommandTakesNoTwoStrokeKey) {
  THotKeysModel model(keys);
  SelectCommand(model, kNextMisspelling);
  const std::vector<uint32_t> before = keys.GetKeysOfCommand(kNextMisspelling);
  EXPECT_FALSE(model.Assign(Key(kCtrl, 'K', 'M')));
  EXPECT_EQ(LastMessage(),
            "The \"Show next misspelling\" operation cannot be associated with\ra hot key containing any of the "
            "following components:\r\rCtrl+K\rCtrl+Shift+K\rShift+Alt+K");
  EXPECT_EQ(keys.GetKeysOfCommand(kNextMisspelling), before);
  // Any other command takes it.
  SelectCommand(model, kWordCount);
  EXPECT_TRUE(model.Assign(Key(kCtrl, 'K', 'M')));
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl, 'K', 'M')), kWordCount);
}

TEST_F(HotKeysModelTest, ATargetKeepsOneKeyAndRemoveDropsIt) {
  THotKeysModel model(keys);
  model.SelectCategory(10);  // font sizes
  ASSERT_GE(model.Items().size(), 2u);
  model.SelectItem(1);
  const int32_t size = model.Items()[1].Object;
  ASSERT_TRUE(model.Assign(Key(kCtrl | kAlt, kVkF9)));
  // A size target is found by its number in half points, the item's Object; the text argument
  // stays empty.
  EXPECT_EQ(keys.FindParamKey(1, "", size), Key(kCtrl | kAlt, kVkF9));
  // CanAssign refuses a command the key it already holds, but answers true for a target even with
  // its current key.
  EXPECT_TRUE(model.CanAssign(Key(kCtrl | kAlt, kVkF9))) << "a target may always be given a key";
  ASSERT_TRUE(model.Assign(Key(kCtrl | kAlt, 'J')));
  EXPECT_EQ(keys.ParamLines(1).size(), 1u) << "the new key replaces the old line";
  EXPECT_EQ(model.AssignedKeys(), (std::vector<uint32_t>{Key(kCtrl | kAlt, 'J')}));
  EXPECT_EQ(model.TargetText(), "Font size (" + model.Items()[1].Text + ")");
  // Removing the key deletes the whole parameter line; no line without a key stays behind.
  model.Remove(Key(kCtrl | kAlt, 'J'));
  EXPECT_TRUE(keys.ParamLines(1).empty());
  EXPECT_TRUE(model.AssignedKeys().empty());
}

// Restore All resets commands and targets; a symbol's key stays and keeps its symbol.
TEST_F(HotKeysModelTest, RestoreAllKeepsSymbolKeys) {
  const uint32_t symbolKey = Key(kCtrl | kAlt, kVkF9);
  // A symbol line is font, character code and packed key, here Symbol, 65 and 30726.
  keys.SymbolLines().push_back("Symbol\t" + std::to_string(0x41) + "\t" + std::to_string(symbolKey));
  keys.AddParamKey(0, "Arial", Key(kCtrl | kAlt, 'B'));
  keys.AddKey(kWordCount, Key(kCtrl | kAlt, 'W'));
  THotKeysModel model(keys);
  // A No must leave the bindings as they are, which the next check shows with Ctrl+Alt+W; the Yes
  // further down then drops that key and the font's key together.
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.RestoreAll());
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl | kAlt, 'W')), kWordCount);
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.RestoreAll());
  EXPECT_EQ(LastMessage(), "Do you want to restore the original hot keys of Quillora?");
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl | kAlt, 'W')), -1);
  // Kind -1 means that no parameter line holds the key.
  EXPECT_EQ(keys.FindParamOfKey(Key(kCtrl | kAlt, 'B')).Kind, -1);
  int32_t code = 0;
  // The result is the index of the symbol's line, so 0 already counts as found; the character code
  // comes back through the pointer.
  EXPECT_GE(keys.FindSymbolOfKey(symbolKey, &code), 0);
  EXPECT_EQ(code, 0x41);
}

// A reassignment inside the dialog takes a symbol's and a palette item's key; Cancel gives both
// back along with the commands' keys.
TEST_F(HotKeysModelTest, CancelGivesBackSymbolAndPaletteKeysTakenByAReassignment) {
  const uint32_t symbolKey = Key(kCtrl | kAlt, kVkF9), paletteKey = Key(kCtrl | kAlt, 'P');
  keys.SymbolLines().push_back("Symbol\t65\t" + std::to_string(symbolKey));
  // Both keys are bound before the model is made, so they belong to the state that Cancel returns
  // to.
  FormatPalette().Format(1).HotKey = paletteKey;
  THotKeysModel model(keys);
  SelectCommand(model, kWordCount);
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.Assign(symbolKey));
  EXPECT_EQ(LastMessage(), "The \"" + THotKeyManager::HotKeyToText(symbolKey) +
                               "\" hot key is already assigned to the \"'Symbol' symbol #65\" command.\rWould you like "
                               "to reassign this hot key to the \"" + model.TargetText() + "\" command?");
  // The palette item's key brings a question of its own, so it needs another Yes.
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.Assign(paletteKey));
  EXPECT_NE(LastMessage().find("Format Palette item (" + FormatPalette().Name(1) + ")"), std::string::npos);
  EXPECT_EQ(keys.FindSymbolOfKey(symbolKey), -1);
  // A palette item without a hot key holds 0, whereas a symbol that loses its key is no longer
  // found at all.
  EXPECT_EQ(FormatPalette().Format(1).HotKey, 0u);

  model.Cancel();
  EXPECT_EQ(keys.CommandOfKey(symbolKey), -1);
  EXPECT_EQ(keys.CommandOfKey(paletteKey), -1);
  EXPECT_GE(keys.FindSymbolOfKey(symbolKey), 0);
  EXPECT_EQ(FormatPalette().Format(1).HotKey, paletteKey);
}

// The reassignment question names the key's holder and the new target as they are named: a
// placeholder or markup in a font or palette item name never takes the next value.
TEST_F(HotKeysModelTest, TheReassignmentQuestionNamesHolderAndTargetAsTyped) {
  struct TCase {
    const char* Font;
    const char* Target;
  };
  // These names would change the message if they were read as a format or as markup. With the font
  // "Sym%s", filling in the text a second time would put the target's name inside the font's name.
  const TCase cases[] = {{"Sym%s", "Format Palette item (Bold)"},
                         {"Symbol", "Format Palette item (Mine%s)"},
                         {"100%%", "Format Palette item (%%s)"},
                         {"Dings^b%s", "Format Palette item (^p%d^^)"},
                         {"%", "%s%s"}};
  const uint32_t symbolKey = Key(kCtrl | kAlt, kVkF9);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Font) + " / " + c.Target);
    // Replaces all the lines with a single one, so the line of the case before cannot be found as
    // the key's holder.
    keys.SymbolLines().assign(1, std::string(c.Font) + "\t65\t" + std::to_string(symbolKey));
    presenter.Click(mbkNo);
    // The fourth argument only names the target for the question. The 0 before it is the starting
    // key, meaning there was none.
    EXPECT_FALSE(AcceptEditedHotKey(keys, symbolKey, 0, c.Target));
    // Carets can be markup in the raw message, so the comparison uses the plain text that the user
    // reads.
    EXPECT_EQ(RichMessagePlainText(LastMessage()),
              "The \"" + THotKeyManager::HotKeyToText(symbolKey) + "\" hot key is already assigned to the \"'" + c.Font +
                  "' symbol #65\" command.\rWould you like to reassign this hot key to the \"" + c.Target + "\" command?");
    EXPECT_GE(keys.FindSymbolOfKey(symbolKey), 0) << "No keeps the symbol's key";
  }
}

TEST_F(HotKeysModelTest, ClosingWithAKeyNotYetAssignedAsks) {
  THotKeysModel model(keys);
  SelectCommand(model, kWordCount);
  EXPECT_TRUE(model.ConfirmClose(0)) << "no key waiting: nothing asked";
  EXPECT_TRUE(presenter.Shown.empty());
  presenter.Click(mbkNo);
  // The waiting key is only named in the question; the answer decides whether the dialog may
  // close, and a No keeps it open.
  EXPECT_FALSE(model.ConfirmClose(Key(kCtrl | kAlt, 'W')));
  EXPECT_EQ(LastMessage(), "Are you sure that you want to close this dialog without assigning the \"Ctrl+Alt+W\" hot "
                           "key to the \"" + model.Items()[model.Selected()].Text + "\" command?");
  presenter.Click(mbkYes);
  EXPECT_TRUE(model.ConfirmClose(Key(kCtrl | kAlt, 'W')));
}

// The "Hot Key" dialog's check: the starting key and no key pass; a reserved key is refused; a
// held key is taken after a Yes; two-stroke keys pass.
TEST_F(HotKeysModelTest, TheHotKeyDialogChecksTheKeyItWasNotGiven) {
  // The key the dialog opens with. Giving it back unchanged, or clearing it to 0, passes without a
  // message.
  const uint32_t start = Key(kCtrl | kAlt, kVkF9);
  EXPECT_TRUE(AcceptEditedHotKey(keys, 0, start, "Format Palette item (Bold)"));
  EXPECT_TRUE(AcceptEditedHotKey(keys, start, start, "Format Palette item (Bold)"));
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_FALSE(AcceptEditedHotKey(keys, Key(kShift, kVkHome), start, "Format Palette item (Bold)"));
  EXPECT_NE(LastMessage().find("is reserved"), std::string::npos);
  presenter.Click(mbkNo);
  EXPECT_FALSE(AcceptEditedHotKey(keys, Key(kCtrl, 'C'), start, "Format Palette item (Bold)"));
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl, 'C')), kCopy);
  presenter.Click(mbkYes);
  EXPECT_TRUE(AcceptEditedHotKey(keys, Key(kCtrl, 'C'), start, "Format Palette item (Bold)"));
  EXPECT_NE(LastMessage().find("to the \"Format Palette item (Bold)\" command?"), std::string::npos);
  // After the Yes the key is taken from Copy but given to no command. The function knows the
  // target only by its text, so storing the key is left to the caller.
  EXPECT_EQ(keys.CommandOfKey(Key(kCtrl, 'C')), -1);
  EXPECT_TRUE(AcceptEditedHotKey(keys, Key(kCtrl, 'K', 'M'), start, "'Symbol' symbol #65")) << "chords pass";
}

TEST_F(HotKeysModelTest, ASymbolsKeyLineIsAddedReplacedAndDeleted) {
  // A line for another symbol, there to show that adding, replacing and deleting touch only the
  // line whose font and code both match.
  keys.SymbolLines().push_back("Other\t66\t" + std::to_string(Key(kCtrl | kAlt, 'O')));
  keys.SetSymbolHotKey(65, "Symbol", Key(kCtrl | kAlt, kVkF9));
  EXPECT_EQ(keys.FindSymbolHotKey(65, "Symbol"), Key(kCtrl | kAlt, kVkF9));
  keys.SetSymbolHotKey(65, "Symbol", Key(kCtrl | kAlt, 'S'));
  EXPECT_EQ(keys.SymbolLines().size(), 2u) << "replaced, not added";
  EXPECT_EQ(keys.FindSymbolHotKey(65, "Symbol"), Key(kCtrl | kAlt, 'S'));
  // Key 0 deletes the symbol's line instead of storing a zero in it.
  keys.SetSymbolHotKey(65, "Symbol", 0);
  EXPECT_EQ(keys.SymbolLines(), (std::vector<AnsiString>{"Other\t66\t" + std::to_string(Key(kCtrl | kAlt, 'O'))}));
}

}  // namespace hotkeysmodeltest
