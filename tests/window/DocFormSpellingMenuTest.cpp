// The spelling pop-up menu of a document window: the layout of each kind of finding with the
// suggestions, dictionaries and languages put in, the right click on a misspelt word that opens
// it below the word, and the choices made in it.
#include <gtest/gtest.h>

#include <string>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "window/DocFormSpellingMenu.h"

namespace windowtest {
namespace {

std::vector<TMenuNode> Layout(const char* name) {
  std::vector<TMenuNode> items;
  EXPECT_TRUE(LoadMenuResource(name, items, {}).Ok) << name;
  return items;
}

AnsiString Name(uint32_t language) { return "lang" + std::to_string(language); }

// The items as "caption:tag" (sub-items in brackets, "-" a separator, "*" checked).
std::string Shown(const std::vector<TSpellingMenuItem>& items) {
  std::string out;
  for (const TSpellingMenuItem& item : items) {
    if (!out.empty()) out += " | ";
    if (item.Separator) {
      out += "-" + std::string(item.Tag ? std::to_string(item.Tag) : "");
      continue;
    }
    out += std::string(item.Caption.begin(), item.Caption.end()) + ":" + std::to_string(item.Tag);
    if (item.Checked) out += "*";
    if (!item.Items.empty()) out += " [" + Shown(item.Items) + "]";
  }
  return out;
}

const TSpellingMenuItem* Find(const std::vector<TSpellingMenuItem>& items, const char16_t* caption) {
  for (const TSpellingMenuItem& item : items) {
    if (item.Caption == caption) return &item;
    if (const TSpellingMenuItem* found = Find(item.Items, caption)) return found;
  }
  return nullptr;
}

TEST(SpellingMenu, EachFindingGetsItsLayoutWithSuggestionsDictionariesAndLanguagesPutIn) {
  TSpellingFinding finding;
  finding.Problem = spMisspelt;
  finding.Language = 1033;
  finding.Suggestions = {u"walked", u"R&D"};
  finding.Dictionaries = {u"Mine"};
  EXPECT_STREQ(SpellingMenuLayout(finding), "MSPLTWRD");
  // Eight recent languages: six are offered, and the word's own language after them.
  const std::vector<uint32_t> recent = {1031, 1036, 2057, 1040, 1034, 1043, 1049, 1053};
  const TSpellingMenu menu = ComposeSpellingMenu(Layout("MSPLTWRD"), finding, recent, Name);
  EXPECT_EQ(Shown(menu.Items),
            "walked:-1 | R&&D:-2 | -812 | &Ignore All:813 | &Add to Dictionary:816 | &Edit Dictionary...:817 | "
            "Add to AutoCo&rrect:0 [walked:-1 | R&&D:-2 | -818] | "
            "&Language:0 [- | lang1031:-1031 | lang1036:-1036 | lang2057:-2057 | lang1040:-1040 | lang1034:-1034 | "
            "lang1043:-1043 | lang1033:-1033* | -820] | - | &Spellcheck...:800");
  EXPECT_EQ(menu.Items[1].Choice.Kind, sckReplace);
  EXPECT_EQ(menu.Items[1].Choice.Value, 1);
  EXPECT_EQ(menu.Items[4].Choice.Kind, sckCommand);
  EXPECT_EQ(menu.Items[4].Choice.Value, 816);
  EXPECT_EQ(Find(menu.Items, u"lang1036")->Choice.Kind, sckLanguage);
  EXPECT_EQ(Find(menu.Items, u"lang1036")->Choice.Value, 1036);
  EXPECT_EQ(menu.Items[6].Items[1].Choice.Kind, sckAutoCorrect);

  // Two user dictionaries: adding and editing become sub-menus of the dictionaries.
  finding.Dictionaries = {u"Law & Order", u"Extra"};
  const TSpellingMenu two = ComposeSpellingMenu(Layout("MSPLTWRD"), finding, {1033}, Name);
  const TSpellingMenuItem* add = Find(two.Items, u"&Add to Dictionary");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(Shown(add->Items), "Law && Order:0 | Extra:1");
  EXPECT_EQ(add->Tag, 0);
  EXPECT_EQ(add->Items[1].Choice.Kind, sckAddToDictionary);
  EXPECT_EQ(add->Items[1].Choice.Value, 1);
  const TSpellingMenuItem* edit = Find(two.Items, u"&Edit Dictionary");
  ASSERT_NE(edit, nullptr) << "no \"...\" with several dictionaries";
  EXPECT_EQ(edit->Items[0].Choice.Kind, sckEditDictionary);

  // A doubled word: its own layout, without suggestions or languages.
  finding.Problem = spDoubled;
  finding.Dictionaries = {u"Mine"};
  EXPECT_STREQ(SpellingMenuLayout(finding), "DBLDWRD");
  EXPECT_EQ(Shown(ComposeSpellingMenu(Layout("DBLDWRD"), finding, {1033}, Name).Items),
            "Delete Dou&bled Word:840 | &Ignore All:813 | &Add Double to Dictionary:816 | &Edit Dictionary...:817 | "
            "- | &Spellcheck...:800");
  finding.Problem = spNoSpellchecker;
  EXPECT_STREQ(SpellingMenuLayout(finding), "NOSPELLCHECKER");
  finding.Problem = spMisspelt;
  finding.Suggestions.clear();
  EXPECT_STREQ(SpellingMenuLayout(finding), "MSPLTWRD_NOSUGG");
}

class SpellingMenuTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    RegisterWindowEditing(nullptr);
    SavedFlags = Options().SpellFlags2;
    Options().SpellFlags2 |= kSpellingAsYouType | kUnderlineMisspellings;
  }
  void TearDown() override {
    Options().SpellFlags2 = SavedFlags;
    DocFormTest::TearDown();
  }
  TPoint At(int32_t par, int32_t ch) { return mousetest::CharBoundaryPoint(Form(), *Doc, par, ch); }
  // "teh" misspelt in the first paragraph.
  void Misspelt(std::vector<std::u16string> suggestions) {
    Helpers.Spelling.Problem = spMisspelt;
    Helpers.Spelling.Word = {{0, 5, 0, 0}, {0, 8, 0, 0}};
    Helpers.Spelling.Language = 1033;
    Helpers.Spelling.Suggestions = std::move(suggestions);
  }
  int32_t SavedFlags = 0;
};

TEST_F(SpellingMenuTest, ARightClickOnAMisspeltWordOpensTheSpellingMenuBelowTheWord) {
  Par("what teh words say");
  Par("second line");
  Show();
  Misspelt({u"the", u"tea"});
  Form().RButtonDown({At(0, 6), mkRButton, false, 0});
  EXPECT_TRUE(Host().Popups.empty()) << "no text menu";
  ASSERT_EQ(Host().SpellingMenus.size(), 1u);
  const RecordingHost::SpellingPopup& popup = Host().SpellingMenus[0];
  EXPECT_EQ(popup.Menu.Items[0].Caption, u"the");
  EXPECT_TRUE(popup.Menu.Parts.empty());
  // Below the word's line, clear of it; the caret stands at the click.
  const TPoint word = At(0, 6);
  EXPECT_GT(popup.Point.Y, word.Y);
  EXPECT_LE(popup.Exclusion.Top, word.Y);
  EXPECT_GE(popup.Exclusion.Bottom, word.Y);
  EXPECT_LT(popup.Exclusion.Bottom, popup.Point.Y);
  EXPECT_EQ(Caret().Char, 6);

  // A suggestion: the word is selected and the spellchecker replaces it.
  Form().SpellingMenuChosen(popup.Menu.Items[1].Choice);
  ASSERT_EQ(Helpers.SpellingChoices.size(), 1u);
  EXPECT_EQ(Helpers.SpellingChoices[0].Kind, sckReplace);
  EXPECT_EQ(Helpers.SpellingChoices[0].Value, 1);
  EXPECT_EQ(mousetest::SelectedRanges(*Doc), "0:5-0:8");

  // A command item runs its command.
  Form().SpellingMenuChosen({sckCommand, 800});
  EXPECT_EQ(Shell.Commands.back(), 800);
}

// Opening the spelling menu is the user's doing (the idle work's pause starts again).
TEST_F(SpellingMenuTest, OpeningTheSpellingMenuStampsTheUsersAction) {
  Par("what teh words say");
  Show();
  Misspelt({u"the"});
  ASSERT_EQ(Shell.UserActions, 0);
  Form().RButtonDown({At(0, 6), mkRButton, false, 0});
  ASSERT_EQ(Host().SpellingMenus.size(), 1u);
  EXPECT_EQ(Shell.UserActions, 1);
}

TEST_F(SpellingMenuTest, WithoutAFindingOrWithTheUnderlinesOffTheTextMenuOpens) {
  Par("what teh words say");
  Show();
  Form().RButtonDown({At(0, 6), mkRButton, false, 0});
  EXPECT_TRUE(Host().SpellingMenus.empty());
  EXPECT_EQ(Host().Popups.size(), 1u);
  Misspelt({u"the"});
  Options().SpellFlags2 &= ~kUnderlineMisspellings;
  Form().RButtonDown({At(0, 6), mkRButton, false, 0});
  EXPECT_TRUE(Host().SpellingMenus.empty());
  // A finding of language 1024 (none) or one that does not hold the caret is no finding.
  Options().SpellFlags2 |= kUnderlineMisspellings;
  Helpers.Spelling.Language = 1024;
  Form().RButtonDown({At(0, 6), mkRButton, false, 0});
  EXPECT_TRUE(Host().SpellingMenus.empty());
  Helpers.Spelling.Language = 1033;
  Form().RButtonDown({At(0, 12), mkRButton, false, 0});
  EXPECT_TRUE(Host().SpellingMenus.empty());
  Form().RButtonDown({At(0, 7), mkRButton, false, 0});
  EXPECT_EQ(Host().SpellingMenus.size(), 1u);
}

}  // namespace
}  // namespace windowtest
