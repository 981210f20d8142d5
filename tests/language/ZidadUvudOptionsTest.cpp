// Tools > Zidad Uvud without a window: the language's word list in the list editor, the options
// above it (their enabling, the question when spelling as you type is off, the number's check),
// OK writing back and Cancel putting everything back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "language/ZidadUvudList.h"
#include "language/ZidadUvudOptions.h"
#include "support/ScriptedZidadUvudListDialog.h"

namespace {

using languagetest::DocSpellcheckTest;

// Runs each test with an English and a French package, a scripted message presenter that records
// what is shown, and a scripted list dialog whose Act plays the user's part. The settings in
// Options().Edit are global, so the fixture copies them before a test and puts them back
// afterwards.
class ZidadUvudOptionsTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    FSavedEdit = Options().Edit;
    Package("en", 1033, {"the", "house", "green"});
    Package("fr", 1036, {"la", "maison"});
    SetMessagePresenter(&Messages);
    RegisterZidadUvudListDialog(&Dialog);
    // Fixed starting values: the Cancel and number tests expect exactly these back, for instance
    // an added length of 2.
    Edit().ZidadUvud = true;
    Edit().ZidadUvud_AutoDisabled = false;
    Edit().ZidadUvud_DontCollectEncDoc = false;
    Edit().ZidadUvud_SuggAddedLength = 2;
  }
  void TearDown() override {
    // The dialog and the presenter are members of this fixture, so both registrations are
    // withdrawn before it is destroyed.
    RegisterZidadUvudListDialog(nullptr);
    SetMessagePresenter(nullptr);
    Options().Edit = FSavedEdit;
    DocSpellcheckTest::TearDown();
  }
  // Returns a reference, so a test's assignment changes the global options themselves.
  static decltype(TOptions::Edit)& Edit() { return Options().Edit; }
  TSpellchecker& English() {
    TSpellchecker* spellchecker = Checker(1033);
    EXPECT_NE(spellchecker, nullptr);
    return *spellchecker;
  }
  // An English paragraph with the caret in it.
  void EnglishText() { CaretAt(Par("the green house")->Index, 4); }
  // The current format is refreshed after the move, so that it belongs to the text at the new
  // caret position before the editor is opened.
  void CaretAt(int32_t par, int32_t ch) {
    SetCaretPos(*Doc, TDocPos{par, ch, 0, 0}, cmDeselect);
    UpdateCurrentFormat(*Doc);
  }
  // Gives the texts in the order shown; comparing the whole vector therefore checks the number of
  // messages as well as their wording.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : Messages.Shown) texts.push_back(request.Text);
    return texts;
  }
  TScriptedMessagePresenter Messages;
  testsupport::TScriptedZidadUvudListDialog Dialog;
  int SpellingSwitchedOn = 0;
  // Handed to the code under test as its callback; the counter shows how often spelling as you
  // type was reported as switched on.
  std::function<void()> SwitchedOn = [this] { ++SpellingSwitchedOn; };

private:
  decltype(TOptions::Edit) FSavedEdit;
};

// Follows an edit through OK: "greenhouse" (4) and "houses" (2) go in, Act removes one and adds
// "green tea", and the word list ends as "green tea" (0) and "greenhouse" (4).
TEST_F(ZidadUvudOptionsTest, TheEditorShowsTheLanguagesListAndOkWritesTheEditedListBack) {
  EnglishText();
  TSpellchecker& english = English();
  english.ZidadUvudWords.Add("greenhouse", 4);
  english.ZidadUvudWords.Add("houses", 2);
  // Cleared after the words are put in, so that a true value at the end can only come from writing
  // the list back.
  english.SettingsModified = false;
  Edit().ZidadUvud_AutoDisabled = true;
  // Act changes the list in place and its result stands for the button: true is OK, false is
  // Cancel. Erasing the second item relies on the list arriving in the word list's order,
  // "greenhouse" before "houses".
  Dialog.Act = [](std::vector<AnsiString>& list, TZidadUvudOptions&) {
    list.erase(list.begin() + 1);  // "houses"
    list.push_back("green tea");
    return true;
  };
  EXPECT_TRUE(EditZidadUvudList(*Doc, SwitchedOn));
  EXPECT_EQ(Dialog.Shown, 1);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix;
  // the next check wants something to follow it.
  EXPECT_EQ(Dialog.Caption.rfind("Zidad Uvud - ", 0), 0u) << Dialog.Caption;
  EXPECT_GT(Dialog.Caption.size(), std::string("Zidad Uvud - ").size());
  EXPECT_EQ(Dialog.Label, "Typed &words and phrases:");
  EXPECT_EQ(Dialog.HelpTopic, 20010);
  EXPECT_EQ(Dialog.MaxEntryLength, 63);
  // Lines loaded from a file are held to the same length.
  ASSERT_TRUE(Dialog.Validate);
  EXPECT_TRUE(Dialog.Validate(std::string(63, 'q')));
  EXPECT_FALSE(Dialog.Validate(std::string(64, 'q')));
  EXPECT_EQ(Dialog.Language, 1033);
  // This is the list as Act left it, with the new text still at the end.
  EXPECT_EQ(Dialog.ListShown, (std::vector<AnsiString>{"greenhouse", "green tea"}));
  ASSERT_EQ(english.ZidadUvudWords.Count(), 2);
  // The word list keeps its own order, not the dialog's: the blank in "green tea" sorts before the
  // "h" of "greenhouse".
  EXPECT_EQ(english.ZidadUvudWords[0], "green tea");
  EXPECT_EQ(english.ZidadUvudWords.Items[0].Value, 0);
  EXPECT_EQ(english.ZidadUvudWords[1], "greenhouse");
  EXPECT_EQ(english.ZidadUvudWords.Items[1].Value, 4) << "a text that stayed keeps its count";
  EXPECT_TRUE(english.SettingsModified);
  EXPECT_FALSE(Edit().ZidadUvud_AutoDisabled);
  EXPECT_TRUE(Messages.Shown.empty());
}

// The options are written while the dialog is open, so Cancel has to undo them, whereas the word
// list is edited as a copy and simply not written back. Three of the options live in the global
// settings; the collecting switch belongs to the spellchecker.
TEST_F(ZidadUvudOptionsTest, CancelLeavesTheListAndPutsTheFourOptionsBack) {
  EnglishText();
  TSpellchecker& english = English();
  english.ZidadUvudWords.Add("greenhouse", 4);
  english.ZidadUvudCollectsWords = true;
  english.SettingsModified = false;
  Edit().ZidadUvud_AutoDisabled = true;
  Dialog.Act = [](std::vector<AnsiString>& list, TZidadUvudOptions& options) {
    list.clear();
    options.SetExcludeEncrypted(true);
    options.SetCollect(false);
    options.SetAddedLengthText("7");
    // SetEnabled returns the state in force after the call, here off.
    EXPECT_FALSE(options.SetEnabled(false));
    // Each change is written at once.
    EXPECT_FALSE(Options().Edit.ZidadUvud);
    EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 7);
    return false;
  };
  EXPECT_FALSE(EditZidadUvudList(*Doc, SwitchedOn));
  EXPECT_TRUE(Edit().ZidadUvud);
  EXPECT_TRUE(english.ZidadUvudCollectsWords);
  EXPECT_FALSE(Edit().ZidadUvud_DontCollectEncDoc);
  EXPECT_EQ(Edit().ZidadUvud_SuggAddedLength, 2);
  EXPECT_TRUE(Edit().ZidadUvud_AutoDisabled) << "only OK clears it";
  ASSERT_EQ(english.ZidadUvudWords.Count(), 1);
  EXPECT_EQ(english.ZidadUvudWords.Items[0].Value, 4);
  EXPECT_FALSE(english.SettingsModified);
}

// A refused text never reaches the stored option. With "21" the length stays 2, OK is turned down
// once, one message appears and the edit returns false.
TEST_F(ZidadUvudOptionsTest, OkWithANumberOutsideOneToTwentyIsRefusedWithAMessage) {
  struct Case {
    const char* Text;
    bool Valid;
    int32_t Stored;
  };
  // Both ends of the range and their neighbours, then texts that are not wholly a number from 1 to
  // 20: empty, trailing letter, sign, fraction, and one too large for 32 bits.
  const Case cases[] = {{"1", true, 1},   {"20", true, 20}, {"0", false, 2},   {"21", false, 2},
                        {"", false, 2},   {"5x", false, 2}, {"-3", false, 2},  {"3.5", false, 2},
                        {"12", true, 12}, {"99999999999", false, 2}};
  EnglishText();
  for (const Case& c : cases) {
    // An accepted number stays stored after OK, so without this reset the row "0" would start from
    // the 20 of the row before it and not from 2.
    Edit().ZidadUvud_SuggAddedLength = 2;
    Messages.Shown.clear();
    Dialog.RefusedClosings = 0;
    Dialog.Act = [&](std::vector<AnsiString>&, TZidadUvudOptions& options) {
      options.SetAddedLengthText(c.Text);
      EXPECT_EQ(options.AddedLengthValid(), c.Valid) << c.Text;
      EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, c.Stored) << c.Text;
      return true;
    };
    EXPECT_EQ(EditZidadUvudList(*Doc, SwitchedOn), c.Valid) << c.Text;
    EXPECT_EQ(Dialog.RefusedClosings, c.Valid ? 0 : 1) << c.Text;
    EXPECT_EQ(ShownTexts(), c.Valid ? std::vector<std::string>{}
                                    : std::vector<std::string>{TZidadUvudOptions::InvalidLengthMessage()})
        << c.Text;
  }
  EXPECT_EQ(TZidadUvudOptions::InvalidLengthMessage(), "Please enter a whole number from 1 to 20.");
}

// Uses the options object directly, without the dialog. The values are stored independently of
// what is enabled: in the second row collecting stays true although its control is disabled.
TEST_F(ZidadUvudOptionsTest, CollectingAndTheLengthNeedZidadUvudAndLeavingOutProtectedDocumentsNeedsCollecting) {
  TSpellchecker& english = English();
  // Must be set before the first SetEnabled(true), which would otherwise ask a question.
  Options().SpellFlags2 |= sfAsYouType;
  TZidadUvudOptions options(english, SwitchedOn);
  struct Case {
    bool Enabled, Collect;
    bool CollectEnabled, ExcludeEnabled, LengthEnabled;
  };
  const Case cases[] = {{false, false, false, false, false},
                        {false, true, false, false, false},
                        {true, false, true, false, true},
                        {true, true, true, true, true}};
  for (const Case& c : cases) {
    options.SetEnabled(c.Enabled);
    options.SetCollect(c.Collect);
    EXPECT_EQ(options.Enabled(), c.Enabled);
    EXPECT_EQ(english.ZidadUvudCollectsWords, c.Collect);
    EXPECT_EQ(options.CollectEnabled(), c.CollectEnabled) << c.Enabled << c.Collect;
    EXPECT_EQ(options.ExcludeEnabled(), c.ExcludeEnabled) << c.Enabled << c.Collect;
    EXPECT_EQ(options.LengthEnabled(), c.LengthEnabled) << c.Enabled << c.Collect;
  }
  EXPECT_TRUE(Messages.Shown.empty()) << "spelling as you type is on: nothing to ask";
  EXPECT_EQ(SpellingSwitchedOn, 0);
}

TEST_F(ZidadUvudOptionsTest, SwitchingOnWhileSpellingAsYouTypeIsOffAsksFirst) {
  TSpellchecker& english = English();
  Options().SpellFlags2 &= ~sfAsYouType;
  Edit().ZidadUvud = false;
  TZidadUvudOptions options(english, SwitchedOn);

  // No: everything stays as it was.
  Messages.Click(mbkNo);
  EXPECT_FALSE(options.SetEnabled(true));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text,
            "The Quillora Zidad Uvud feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be "
            "active.\r\rDo you want to enable Spellcheck-As-You-Type?");
  EXPECT_FALSE(Edit().ZidadUvud);
  EXPECT_FALSE(Options().SpellFlags2 & sfAsYouType);
  EXPECT_FALSE(options.CollectEnabled());
  EXPECT_EQ(SpellingSwitchedOn, 0);

  // Yes: spelling as you type goes on with it, and the program is told once.
  Messages.Click(mbkYes);
  EXPECT_TRUE(options.SetEnabled(true));
  EXPECT_TRUE(Edit().ZidadUvud);
  EXPECT_TRUE(Options().SpellFlags2 & sfAsYouType);
  EXPECT_EQ(SpellingSwitchedOn, 1);
  // The messages are not cleared between the steps, so 2 means one question for No and one for
  // Yes.
  EXPECT_EQ(Messages.Shown.size(), 2u);

  // Off and on again with spelling as you type on: no question.
  EXPECT_FALSE(options.SetEnabled(false));
  EXPECT_TRUE(options.SetEnabled(true));
  EXPECT_EQ(Messages.Shown.size(), 2u);
  EXPECT_EQ(SpellingSwitchedOn, 1);
}

TEST_F(ZidadUvudOptionsTest, TheLanguageIsTheTypingLanguageOrForSeveralTheOneAtTheSelectionsStart) {
  const int32_t french = Par("la maison", 1036)->Index;
  const int32_t english = Par("the house")->Index;
  // One distinct word per language, so the list shown tells which spellchecker was chosen.
  English().ZidadUvudWords.Add("greenhouse", 0);
  Checker(1036)->ZidadUvudWords.Add("maisonnette", 0);
  // Cancelling every time keeps both lists unchanged for the next row.
  Dialog.Act = [](std::vector<AnsiString>&, TZidadUvudOptions&) { return false; };
  struct Case {
    int32_t StartPar, StartChar, EndPar, EndChar;
    int32_t Language;
    const char* Word;
  };
  const Case cases[] = {
      {english, 4, english, 4, 1033, "greenhouse"},
      {french, 3, french, 3, 1036, "maisonnette"},
      {french, 3, english, 3, 1036, "maisonnette"},  // both languages: the one at its start
      {english, 0, english, 9, 1033, "greenhouse"},
  };
  for (const Case& c : cases) {
    // Equal ends mean a bare caret, where the typing language decides; otherwise a selection is
    // made.
    if (c.StartPar == c.EndPar && c.StartChar == c.EndChar) {
      CaretAt(c.StartPar, c.StartChar);
    } else {
      // The end character comes before the end paragraph in this call.
      SetSelection(*Doc, c.StartPar, c.StartChar, 0, c.EndChar, c.EndPar);
      UpdateCurrentFormat(*Doc);
    }
    EditZidadUvudList(*Doc, SwitchedOn);
    EXPECT_EQ(Dialog.Language, c.Language);
    EXPECT_EQ(Dialog.ListShown, std::vector<AnsiString>{c.Word});
  }
}

TEST_F(ZidadUvudOptionsTest, WithoutASpellcheckerOrWithoutTheDialogNothingOpensAndAMessageSaysWhy) {
  // The fixture installs no package for 1031, so there is no list to open.
  CaretAt(Par("das Haus", 1031)->Index, 2);
  EXPECT_FALSE(EditZidadUvudList(*Doc, SwitchedOn));
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{ZidadUvudUnavailableMessage(1031)});
  EXPECT_EQ(Dialog.Shown, 0);

  Messages.Shown.clear();
  // Now the spellchecker exists but the dialog does not. The fixture's object can still be read,
  // and its count must stay 0.
  RegisterZidadUvudListDialog(nullptr);
  EnglishText();
  EXPECT_FALSE(EditZidadUvudList(*Doc, SwitchedOn));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_NE(Messages.Shown[0].Text.find("Zidad Uvud word list editor"), std::string::npos);
  EXPECT_EQ(Dialog.Shown, 0);
}

}  // namespace
