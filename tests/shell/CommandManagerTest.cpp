/*
 * Checks what the command manager answers about commands: hints, menu captions, checked states,
 * category lists, the paste command to use and the document a command applies to. The fixture
 * connects the program's shared manager to a scripted state source and a recording executor; a
 * test changes their fields and then asks the manager, which reads them at that moment. Two tests
 * compare the manager and its packed tables with text files of the source tree, so they need that
 * tree at run time. The last ones cover free functions for menu entries and command numbers.
 */
#include "shell/CommandManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/FormatSlots.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "shell/HotKeyManager.h"
#include "support/RecordingExecutor.h"
#include "support/ScriptedStateSource.h"
#include "support/TestSupport.h"

namespace {

using testsupport::kSomeDoc;

class CommandManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Hints of the browse commands follow the browse object of the options.
    Options() = TOptions();
    // Hints that show keys, such as Copy (Ctrl+C), take the key text from what is registered here.
    RegisterHotKeyTexts();
    Manager.SetStateSource(&States);
    Manager.SetExecutor(&Executor);
  }
  void TearDown() override {
    // The manager lives on after the test while States and Executor die with the fixture, so it
    // must drop both pointers.
    Manager.SetStateSource(nullptr);
    Manager.SetExecutor(nullptr);
    // The paste test writes this field of the shared manager; without the reset its last value
    // would reach the tests that follow.
    Manager.TableSelectionKind = 255;
  }
  // The program's own manager, with the hot-key texts wired as at start-up.
  TCommandManager& Manager = CommandManager();
  testsupport::TScriptedStateSource States;
  testsupport::TRecordingExecutor Executor;
};

TEST_F(CommandManagerTest, HintsCarryTheMainKeyAndTheFirstCategory) {
  // The three flags ask, in order, for the main key, for an empty answer to an unknown number, and
  // for the category.
  EXPECT_EQ(Manager.GetCommandHint(3340, true, false, true), "Copy (Ctrl+C) (Category: Edit)");
  EXPECT_EQ(Manager.GetCommandHint(3340, false, false, false), "Copy");
  // 6263 stands in several rows and takes the first.
  EXPECT_EQ(Manager.GetCommandHint(6263, false, false, true), "Switch toolbars (Category: File)");
  // Parameterised commands show the keys of the command that opens their box.
  EXPECT_EQ(Manager.GetCommandHint(206100, true, false, false), "Zoom (Ctrl+K, Z)");
  // An unknown number gets the bare text: no key or category is added, although both are asked
  // for.
  EXPECT_EQ(Manager.GetCommandHint(12345, true, false, true), "Unknown command");
  EXPECT_EQ(Manager.GetCommandHint(12345, true, true, true), "");
  // The default options browse by page, hence this wording; another browse object changes it, as
  // the overlong sentence case below shows.
  EXPECT_EQ(Manager.GetCommandHint(4226, false, false, false), "Next page");
}

// Hints that follow the program's state: the toolbar switch names the double Ctrl only with
// keys shown and the option on, the palette's brush command says what a click does now, the
// install command names where it installs, the browse commands their object. Captions follow.
TEST_F(CommandManagerTest, HintsThatFollowTheProgramsState) {
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    int32_t Command;
    bool WithHotKey, WithCategory;
    const char* Hint;
  };
  const TCase cases[] = {
      {"double Ctrl on", [&] { States.ToolbarOptionsOn = {"DblCtrl"}; }, 6263, true, false,
       "Switch toolbars (press Ctrl twice)"},
      {"double Ctrl on, no keys asked", [&] { States.ToolbarOptionsOn = {"DblCtrl"}; }, 6263, false, false,
       "Switch toolbars"},
      {"double Ctrl off", [] {}, 6263, true, false, "Switch toolbars"},
      {"brush on", [&] { States.Mouse = 2; }, 15830, true, true, "Switch off Format Brush"},
      {"selection", [&] { States.Doc = kSomeDoc; States.Selection = true; }, 15830, false, true,
       "Apply highlighted format to document selection"},
      {"no selection", [&] { States.Doc = kSomeDoc; }, 15830, false, false,
       "Switch on Format Brush and load highlighted format"},
      {"portable", [&] { States.Portable = true; }, 660, false, false, "Install to PC"},
      {"installed", [] {}, 660, false, false, "Install to removable drive"},
      {"overlong sentences", [] { Options().Internal.NavObjType = 11; }, 4225, false, false,
       "Previous overlong sentence"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Assigns into the same object, because the manager holds its address: the wiring stays and
    // whatever the previous case set is gone. The options are cleared for the same reason, so each
    // case sees only its own change.
    States = testsupport::TScriptedStateSource();
    Options() = TOptions();
    c.Set();
    EXPECT_EQ(Manager.GetCommandHint(c.Command, c.WithHotKey, false, c.WithCategory), c.Hint);
    // For the other commands the caption is the same text as the hint. The hint of 6263 depends on
    // whether keys are asked for, and a caption has no such argument.
    if (c.Command != 6263) {
      EXPECT_EQ(Manager.GetMenuCaption(c.Command, false), c.Hint);
    }
  }
  // The last case leaves another browse object in the global options, and TearDown doesn't reset
  // them.
  Options() = TOptions();
}

TEST_F(CommandManagerTest, MenuCaptions) {
  EXPECT_EQ(Manager.GetMenuCaption(7200, false), "Header & Footer");
  // True keeps the menu markup: a single & marks the access key and && stands for a real
  // ampersand. False drops the mark and gives the ampersand once.
  EXPECT_EQ(Manager.GetMenuCaption(7200, true), "&Header && Footer");
  EXPECT_EQ(Manager.GetMenuCaption(3345, false), "Copy as HTML");  // hint only
  EXPECT_EQ(Manager.GetMenuCaption(99999, true), "Unknown command");
  EXPECT_EQ(Manager.GetMenuCaption(200, false), "Save Document As...");
  // Captions that carry the names the program uses everywhere else.
  EXPECT_EQ(Manager.GetMenuCaption(863, true), "Zidad &Uvud...");
  EXPECT_EQ(Manager.GetMenuCaption(6400, true), "Vavuro &Ruze");
  EXPECT_EQ(Manager.GetMenuCaption(6500, true), "Diruvid &Ozovi");
}

TEST_F(CommandManagerTest, ParameterisedCaptions) {
  EXPECT_EQ(Manager.GetParamCommandCaption(0, "Arial", 0), "Font (Arial)");
  // Sizes are counted in half points: 21 / 2 = 10.5, and 24 / 2 = 12 is written without decimals.
  EXPECT_EQ(Manager.GetParamCommandCaption(1, "", 21), "Font size (10.5 pt)");
  EXPECT_EQ(Manager.GetParamCommandCaption(1, "", 24), "Font size (12 pt)");
  // The value is too large for a positive int32_t, so the cast makes it negative with the same
  // bits. It stands for no colour of its own, worded Auto for slot 2 and (None) for slot 3; the
  // latter brings its own brackets, hence the double ones.
  EXPECT_EQ(Manager.GetParamCommandCaption(2, "", int32_t(0xFF000000)), "Font color (Auto)");
  EXPECT_EQ(Manager.GetParamCommandCaption(3, "", int32_t(0xFF000000)), "Highlight color ((None))");
}

// Every command a menu offers has a hint for the status bar (never "Unknown command").
TEST_F(CommandManagerTest, EveryMenuCommandHasAHint) {
  // Collects every failure before checking, so that one run lists all the commands without a hint
  // together with their menu files.
  std::vector<std::string> unknown;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourceDir() / "resources" / "sources" / "menus")) {
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      // A row is an indented caption, a tab and the command number. Searching from the end finds
      // the tab before the number even if the caption holds one too; rows without a tab are
      // skipped.
      const size_t tab = line.rfind('\t');
      if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
      // Cuts off the indentation, so that a nested separator is still recognised as "-" by the
      // next test.
      const std::string caption = line.substr(line.find_first_not_of(' '), tab - line.find_first_not_of(' '));
      const int32_t command = std::stoi(line.substr(tab + 1));
      if (caption == "-" || caption == "?" || command == 0 || command == 1000002000) continue;
      // The third flag turns the usual "Unknown command" into an empty text, which is the sign of
      // a missing hint here.
      if (Manager.GetCommandHint(command, false, true, false).empty())
        unknown.push_back(entry.path().filename().string() + " " + std::to_string(command));
    }
  }
  EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

// Every typed-in row comes back from the packed table it was generated into.
TEST_F(CommandManagerTest, EveryTypedInRowComesBackFromItsTable) {
  for (const char* name : {"COMMANDHINTS", "MENUCOMMANDS"}) {
    SCOPED_TRACE(name);
    // Both tables are stored under the type COMMANDHINTS and differ only in their name.
    const auto table = FindResourceData("COMMANDHINTS", name);
    ASSERT_TRUE(table.has_value());
    std::ifstream in(testsupport::SourceDir() / "resources" / "sources" / (std::string(name) + ".txt"));
    ASSERT_TRUE(in.good());
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // Only the first tab separates the number from the text; later tabs belong to the text and
      // have to come back with it.
      const size_t tab = line.find('\t');
      EXPECT_EQ(GetPackedString(*table, std::stoi(line.substr(0, tab))), line.substr(tab + 1));
      ++rows;
    }
    // Comparing row by row can't notice rows that vanished from the text file, so the totals are
    // fixed here. Adding or removing a row means changing the number.
    EXPECT_EQ(rows, std::string(name) == "COMMANDHINTS" ? 543 : 286);
    // A number that isn't in the table, even a negative one, gives an empty text and no failure.
    EXPECT_EQ(GetPackedString(*table, 2000000001), "");
    EXPECT_EQ(GetPackedString(*table, -5), "");
  }
}

TEST_F(CommandManagerTest, CategoriesListEachCommandOnce) {
  std::vector<std::pair<AnsiString, int32_t>> list;
  // The categories to list are a set of bits; this asks for bits 0 and 1 together.
  Manager.AddCategoryCommands(list, (1 << 0) | (1 << 1));
  std::set<int32_t> seen;
  // insert reports false for a number already seen. 6263 stands in several rows, so it would
  // appear twice if the list simply copied them.
  for (const auto& [hint, command] : list) EXPECT_TRUE(seen.insert(command).second) << command;
  EXPECT_EQ(list.front(), std::make_pair(AnsiString("Create a new document"), 100));
  EXPECT_TRUE(seen.count(3840) && seen.count(6263));
  EXPECT_EQ(Manager.CategoryName(4), "Format");
  EXPECT_EQ(Manager.CategoryName(8), "Special Menu Commands");
}

TEST_F(CommandManagerTest, StatesWithoutADocumentAreUnchecked) {
  // A state is a number: 0 is checked, 1 unchecked, and 2 undecided because the selection is
  // mixed.
  for (int32_t command : {290, 6174, 7200, 8101, 9080, 12120, 12160, 9320})
    EXPECT_EQ(Manager.GetCommandState(command), 1) << command;
}

// In Format Brush mode the brush's formats answer for the document's; with no document open the
// rows stay unchecked all the same.
TEST_F(CommandManagerTest, TheFormatBrushAnswersOnlyWhileADocumentIsOpen) {
  States.Mouse = 2;
  States.Brush = true;
  States.BrushCharSlots[2] = 1;  // bold
  States.BrushParSlots[5] = 1;   // centred
  // The brush already holds bold and centred here, but the source has no document yet, so even the
  // matching rows answer 1.
  for (int32_t command : {12120, 9081, 9080, 12140}) EXPECT_EQ(Manager.GetCommandState(command), 1) << command;
  States.Doc = kSomeDoc;  // its own attributes are undefined: only the brush can check a row
  EXPECT_EQ(Manager.GetCommandState(12120), 0);
  EXPECT_EQ(Manager.GetCommandState(9081), 0);
  // A row that the brush's formats don't match is plainly unchecked; it doesn't fall back to the
  // undecided 2 that the document's undefined slot would give.
  EXPECT_EQ(Manager.GetCommandState(9080), 1);
  EXPECT_EQ(Manager.GetCommandState(12140), 1);
}

TEST_F(CommandManagerTest, StatesFollowTheSelectionsAttributes) {
  States.Doc = kSomeDoc;
  // Mixed alignment leaves the slot undefined.
  for (int32_t command = 9080; command <= 9083; ++command) EXPECT_EQ(Manager.GetCommandState(command), 2);
  States.ParSlots[5] = 2;
  // Alignment value 2 belongs to 9082, as value 1 belonged to 9081 for the brush above. Once the
  // slot has a value, the other rows turn from undecided to unchecked.
  EXPECT_EQ(Manager.GetCommandState(9082), 0);
  EXPECT_EQ(Manager.GetCommandState(9080), 1);
  EXPECT_FALSE(Manager.IsCommandChecked(9081));

  // Each underline command is checked exactly for its own style.
  const std::map<int32_t, int32_t> styles = {{12160, 1}, {12161, 2}, {12162, 3}, {12163, 4}, {12164, 7},
                                             {12165, 9}, {12166, 11}, {12167, 39}, {12168, 43}};
  // Asks all nine commands under each of the nine styles, 81 answers in all, so a command that
  // also reacts to a neighbour's style is found.
  for (const auto& [command, style] : styles) {
    States.CharSlots[6] = style;
    for (const auto& [other, otherStyle] : styles)
      EXPECT_EQ(Manager.GetCommandState(other), other == command ? 0 : 1) << command << " vs " << other;
  }
  States.CharSlots[2] = 1;
  EXPECT_EQ(Manager.GetCommandState(12120), 0);

  States.ParSlots[2] = 360;
  States.ParSlots[3] = 1;
  EXPECT_EQ(Manager.GetCommandState(9200), 0);
  EXPECT_EQ(Manager.GetCommandState(9180), 1);

  States.Zoom = 100;
  EXPECT_EQ(Manager.GetCommandState(6174), 0);
  // The zoom kind goes before the percent: Zoom is still 100, yet 6174 loses its check to 6172.
  States.ZoomKind = 3;
  EXPECT_EQ(Manager.GetCommandState(6172), 0);
  EXPECT_EQ(Manager.GetCommandState(6174), 1);
}

TEST_F(CommandManagerTest, PasteCommandMatrix) {
  struct TCase {
    bool cellsEnabled, columnsEnabled;
    uint8_t kind;
    bool selection, rowEndAlone;
    int32_t expected;
  };
  // Without 3383 enabled the answer is the plain 3360, whatever the kind. With it, kind 1 gives
  // 3382 if that is enabled and 3383 if not; kind 3 gives 3383 on a lone row end and 3381
  // elsewhere; kind 255 gives 3383 even with columns enabled.
  const TCase cases[] = {
      {false, true, 1, false, false, 3360}, {false, true, 2, true, true, 3360},  {true, true, 1, false, false, 3382},
      {true, false, 1, false, false, 3383}, {true, false, 2, true, false, 3381}, {true, false, 3, false, true, 3383},
      {true, false, 3, false, false, 3381}, {true, true, 255, false, false, 3383}};
  States.Doc = kSomeDoc;
  for (const TCase& c : cases) {
    Executor.Enabled.clear();
    // The manager learns from the executor what can be pasted, so the two flags become entries in
    // the executor's enabled set.
    if (c.cellsEnabled) Executor.Enabled.insert(3383);
    if (c.columnsEnabled) Executor.Enabled.insert(3382);
    Manager.TableSelectionKind = c.kind;
    States.Selection = c.selection;
    States.RowEndAlone = c.rowEndAlone;
    EXPECT_EQ(Manager.GetPasteCommand(), c.expected) << int(c.kind) << c.selection << c.rowEndAlone;
  }
}

TEST_F(CommandManagerTest, CommandDocumentFollowsPushesThenTheActiveDocument) {
  // A made-up address, aligned like a real one and different from kSomeDoc. It may only be
  // compared, never followed, as there is no document behind it.
  TDoc* const other = reinterpret_cast<TDoc*>(2 * alignof(std::max_align_t));
  EXPECT_EQ(Manager.CommandDoc(), nullptr);
  States.Doc = kSomeDoc;
  EXPECT_EQ(Manager.CommandDoc(), kSomeDoc);
  Manager.PushCommandDoc(other);
  EXPECT_EQ(Manager.CommandDoc(), other);
  // A pushed null is an entry of its own: it hides the document below it and lets the active one
  // answer, and it needs its own pop before the earlier push counts again.
  Manager.PushCommandDoc(nullptr);
  EXPECT_EQ(Manager.CommandDoc(), kSomeDoc);
  Manager.PopCommandDoc();
  EXPECT_EQ(Manager.CommandDoc(), other);
  Manager.PopCommandDoc();
  EXPECT_EQ(Manager.CommandDoc(), kSomeDoc);
}

TEST(MenuSeparators, NeedlessSeparatorsGo) {
  const auto captions = [](const std::vector<TMenuEntry>& items) {
    std::string out;
    for (const TMenuEntry& item : items) out += item.Caption + "|";
    return out;
  };
  std::vector<TMenuEntry> items = {{"-"}, {"Open", 120}, {"-"}, {"-"}, {"Save", 180}, {"-"}};
  RemoveRedundantSeparators(items);
  // The leading and trailing separators go, and the two in the middle become one.
  EXPECT_EQ(captions(items), "Open|-|Save|");

  // Hidden list placeholders count as nothing at either end and between separators.
  items = {{"Open", 120}, {"-"}, {"", 1300, false}, {"-"}, {"Exit", 360}, {"-"}, {"", 90300, false}};
  RemoveRedundantSeparators(items);
  // Of the two separators round the hidden entry the first stays, and the one after Exit goes
  // because only a hidden entry follows it. The hidden entries keep their places, which show here
  // as empty captions.
  EXPECT_EQ(captions(items), "Open|-||Exit||");
}

TEST(CommandNumbers, TagsAndListCommands) {
  for (int32_t tag : {1250, 1251, 1300, 1301, 90300, 90301}) EXPECT_FALSE(IsOrdinaryMenuTag(tag));
  EXPECT_TRUE(IsOrdinaryMenuTag(1310));
  // 1310 is an ordinary menu tag and a list command at once, so the two functions aren't opposites
  // and one can't replace the other.
  for (int32_t command : {660, 90400, 1300, 1310, 1250, 3370, 6030, 16119, 90300}) EXPECT_TRUE(IsListCommand(command));
  EXPECT_FALSE(IsListCommand(3340));
  EXPECT_TRUE(TCommandManager().CheckNewCommands(0).empty());
}

}  // namespace
