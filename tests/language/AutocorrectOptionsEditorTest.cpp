// The AutoCorrect options as the dialogs edit them: the replacement pairs found by their left
// and right texts, added, replaced, deleted and restored; Cancel bringing everything back; the
// spacing signs and the language flags; the rule sets stored and reloaded.
#include <gtest/gtest.h>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "core/RegistryEx.h"
#include "core/RichMessage.h"
#include "core/SettingsStorage.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectOptionsEditor.h"
#include "language/AutocorrectSpacingEditor.h"
#include "language/LangSpecificFlagsEditor.h"
#include "support/TestSupport.h"

namespace {

class AutocorrectOptionsEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildCharClasses(false);
    Switches = TAutocorrectOptions{};
    Switches.FileExts = {"doc", "txt"};
  }
  TAutocorrectOptions Switches;
};

TEST_F(AutocorrectOptionsEditorTest, PairsAreFoundAddedReplacedAndDeletedAndCancelBringsThemBack) {
  TAutocorrectLangOptions rules(0x0413);  // Dutch: the eight default pairs
  rules.Load(nullptr);
  const std::vector<AnsiString> builtIn = rules.RplcTxt;
  rules.AddReplacement("wrod", "word");  // a pair of the user's from before
  const std::vector<AnsiString> before = rules.RplcTxt;
  TAutocorrectOptionsEditor editor(rules, Switches);
  ASSERT_EQ(editor.PairCount(), 9);

  // The replacement text keeps at most 32 characters.
  editor.SetReplaceText(WideString(40, u'x'));
  EXPECT_EQ(editor.ReplaceText().size(), 32u);

  // Typing a left text highlights the first pair that begins with it, exactly before ignoring
  // case; the right text alone finds the pair whose right text agrees longest.
  editor.SetReplaceText(u"(t");
  EXPECT_EQ(rules.RplcTxt[static_cast<size_t>(editor.Selected())].substr(0, 4), "(tm)");
  EXPECT_FALSE(editor.CanReplace());
  EXPECT_TRUE(editor.CanAdd());
  editor.SetReplaceText(u"");
  editor.SetWithText(u"\u2026 and more");
  EXPECT_EQ(rules.RplcTxt[static_cast<size_t>(editor.Selected())].substr(0, 3), "...");
  editor.SetWithText(u"");

  // A right text outside the language's code page is kept exactly (escaped).
  editor.SetReplaceText(u"->");
  editor.SetWithText(u"\u2192\u03B1");
  ASSERT_TRUE(editor.CanAdd());
  editor.Add();
  EXPECT_FALSE(editor.CanAdd());
  ASSERT_GE(editor.Selected(), 0);
  TReplaceTextPair pair;
  rules.GetPair(editor.Selected(), pair);
  EXPECT_EQ(pair.Left, "->");
  EXPECT_EQ(pair.Right, u"\u2192\u03B1");
  EXPECT_EQ(pair.RightEsc, "^_#U9221B103");
  EXPECT_GE(rules.IndexOfLeft("->"), 0) << "the index knows the new pair";

  // Replace changes the right text of the pair with that left text; the same line again cannot
  // be replaced.
  editor.SetWithText(u"\u2192");
  ASSERT_TRUE(editor.CanReplace());
  editor.Replace();
  EXPECT_EQ(editor.PairCount(), 10);
  EXPECT_FALSE(editor.CanReplace());
  rules.GetPair(rules.IndexOfLeft("->"), pair);
  EXPECT_EQ(pair.Right, u"\u2192");

  // A click puts a pair into the edits; Delete takes it out, the selection staying at its place.
  const int dots = rules.IndexOfLeft("...");
  editor.ClickPair(dots);
  EXPECT_EQ(editor.ReplaceText(), u"...");
  EXPECT_EQ(editor.WithText(), u"\u2026");
  editor.Delete();
  EXPECT_EQ(rules.IndexOfLeft("..."), -1);
  EXPECT_EQ(editor.Selected(), std::min(dots, editor.PairCount() - 1));

  // The list shows "^s^" as ° and keeps the superscript part apart.
  rules.AddReplacement("1er", "1e^^r");
  rules.AddReplacement("a:", "a^s^:");
  const TAutocorrectPairView marked = editor.PairView(rules.IndexOfLeft("1er"));
  EXPECT_EQ(marked.Right, u"1e");
  EXPECT_EQ(marked.Superscript, u"r");
  EXPECT_EQ(editor.PairView(rules.IndexOfLeft("a:")).Right, u"a\u00B0:");

  // Restore brings the built-in pairs back; Cancel then brings back the pairs before it, and the
  // switches and file extensions changed meanwhile.
  editor.RestoreDefaults();
  EXPECT_EQ(rules.RplcTxt, builtIn);
  EXPECT_EQ(editor.Selected(), -1);
  Switches.ReplTxt = false;
  Switches.FileExts.push_back("xyz");
  rules.Quotes = 3;
  editor.Cancel();
  EXPECT_EQ(rules.RplcTxt, before);
  EXPECT_GE(rules.IndexOfLeft("wrod"), 0);
  EXPECT_EQ(rules.IndexOfLeft("->"), -1);
  EXPECT_TRUE(Switches.ReplTxt);
  EXPECT_EQ(Switches.FileExts, (std::vector<AnsiString>{"doc", "txt"}));
  EXPECT_EQ(rules.Quotes, 0);
  EXPECT_EQ(rules.MaxLeftLen, 4u);
  EXPECT_EQ(rules.FirstIndex[static_cast<uint8_t>('w')], rules.IndexOfLeft("wrod")) << "the index was made again";
}

TEST_F(AutocorrectOptionsEditorTest, OkAsksBeforeClosingWithAPairNotAdded) {
  TAutocorrectLangOptions rules(9);
  rules.Load(nullptr);
  TAutocorrectOptionsEditor editor(rules, Switches);
  EXPECT_EQ(editor.CloseQuestion(), "");
  editor.SetReplaceText(u"qzx");
  EXPECT_EQ(editor.CloseQuestion(), "Are you sure that you want close this dialog without adding \"qzx\" to the list?");
  editor.SetReplaceText(u"(c)");  // already a left text: nothing to add
  EXPECT_EQ(editor.CloseQuestion(), "");
  // The typed text shows as typed in the question.
  for (const char16_t* typed : {u"q^bz", u"^p^^", u"x%sy"}) {
    editor.SetReplaceText(typed);
    const std::string shown(typed, typed + std::char_traits<char16_t>::length(typed));
    EXPECT_EQ(RichMessagePlainText(editor.CloseQuestion()),
              "Are you sure that you want close this dialog without adding \"" + shown + "\" to the list?");
  }
}

TEST_F(AutocorrectOptionsEditorTest, EachLanguageShowsItsOwnControls) {
  struct Case {
    int32_t Language;
    bool OrdinalButton;
    int Flags;  // -1: no More Options button
  };
  for (const Case& c : {Case{0x0409, false, -1}, Case{0x040C, false, 3}, Case{0x0C0A, true, 1}, Case{0x0407, true, -1}}) {
    SCOPED_TRACE(c.Language);
    TAutocorrectLangOptions rules(c.Language);
    rules.Load(nullptr);
    TAutocorrectOptionsEditor editor(rules, Switches);
    EXPECT_EQ(editor.OrdinalButtonVisible(), c.OrdinalButton);
    EXPECT_EQ(editor.OrdinalCheckEnabled(), !c.OrdinalButton) << "built-in ordinals, or none yet";
    EXPECT_EQ(editor.MoreOptionsVisible(), c.Flags >= 0);
    if (c.Flags >= 0) {
      EXPECT_EQ(TLangSpecificFlagsEditor(rules.FlagsRow, rules.Flags).Count(), c.Flags);
    }
  }
}

TEST_F(AutocorrectOptionsEditorTest, LanguageFlagsChangeOnlyTheirRowsBits) {
  TLangSpecificFlagsEditor flags(0, 0x7FFFFFFD);  // French defaults: flag 1 off
  ASSERT_EQ(flags.Count(), 3);
  EXPECT_EQ(flags.Name(1), "Separate thousands with spaces");
  EXPECT_EQ(flags.Checks, (std::vector<bool>{true, false, true}));
  flags.Checks = {false, true, true};
  EXPECT_EQ(flags.Apply(0x7FFFFFFD), 0x7FFFFFFE);
  EXPECT_EQ(flags.Apply(0x10), 0x16) << "bits beyond the row stay";
}

TEST_F(AutocorrectOptionsEditorTest, TheListEditorsAcceptAbbreviationsAndExtensions) {
  for (const auto& [entry, valid] : std::vector<std::pair<AnsiString, bool>>{
           {"etc.", true}, {"J.-C.", true}, {"ok!", true}, {".", false}, {"etc", false}, {"e,g.", false}, {"a b.", false}})
    EXPECT_EQ(ValidCapSentException(entry), valid) << entry;
  EXPECT_TRUE(ValidFileExtension("rtf"));
  EXPECT_FALSE(ValidFileExtension(".rtf"));
  EXPECT_FALSE(ValidFileExtension(""));
}

TEST_F(AutocorrectOptionsEditorTest, TheSpacingSignsRoundTripThroughTheTwoEdits) {
  TAutocorrectLangOptions french(12);
  french.Load(nullptr);
  TAutocorrectSpacingEditor spacing(french);
  const WideString before = spacing.SpaceBeforeText();
  const WideString after = spacing.SpaceAfterText();
  // French outside Canada puts a space before ! ? : % and », and after « but not after $.
  for (const char16_t sign : {u'!', u'?', u':', u'\u00BB', u'\u2014'}) EXPECT_NE(before.find(sign), WideString::npos) << char(sign);
  EXPECT_EQ(before.find(u')'), WideString::npos);
  EXPECT_NE(after.find(u'\u00AB'), WideString::npos);
  EXPECT_EQ(after.find(u'('), WideString::npos);
  // The same texts give the same sets back; a sign taken out of an edit needs no space any more.
  const auto sepL = french.SepL, sepR = french.SepR;
  spacing.Apply(before, after, false, false);
  EXPECT_EQ(french.SepL, sepL);
  EXPECT_EQ(french.SepR, sepR);
  EXPECT_FALSE(french.TwoSentSpcs);
  EXPECT_FALSE(french.NonbrSpcs);
  // The em dash stands at 14 of the sets.
  WideString fewer = before;
  fewer.erase(fewer.find(u'!'), 1);
  fewer.erase(fewer.find(u'\u2014'), 1);
  spacing.Apply(fewer, after, true, true);
  EXPECT_TRUE(french.SepR[static_cast<uint8_t>('!')]);
  EXPECT_TRUE(french.SepR[14]);
  EXPECT_EQ(spacing.SpaceBeforeText().find(u'\u2014'), WideString::npos);
  // The character map adds only signs, each once.
  EXPECT_EQ(TAutocorrectSpacingEditor::WithSign(u"!", u'?'), u"! ?");
  EXPECT_EQ(TAutocorrectSpacingEditor::WithSign(u"! ?", u'?'), u"! ?");
  EXPECT_EQ(TAutocorrectSpacingEditor::WithSign(u"", u'a'), u"");
}

// Removing one built-in pair and adding one stores one line under each name; the manager writes
// every stored language when asked to load them all, and a copy restores a rule set.
TEST_F(AutocorrectOptionsEditorTest, RuleSetsAreStoredAsDifferencesAndCopiesRestoreThem) {
  testsupport::TempDir folder;
  TRegistryEx storage(folder / "Settings.conf");
  storage.KeyPrefix = kSettingsKeyPrefix;
  {
    TAutocorrectManager manager(&storage);
    TAutocorrectLangOptions& english = manager.GetLangOptions(0x0409);
    auto copy = TAutocorrectLangOptions::CreateCopy(english);
    TAutocorrectOptionsEditor editor(english, Switches);
    editor.ClickPair(english.IndexOfLeft("(c)"));
    editor.Delete();
    editor.SetReplaceText(u"qzx");
    editor.SetWithText(u"quiz");
    editor.Add();
    manager.SaveAll(storage);
    EXPECT_EQ(storage.ReadLongString("Autocorrect\\9\\RplcTxt", ""), "qzx\t^_#U7100750069007A00");
    EXPECT_EQ(storage.ReadLongString("Autocorrect\\9\\RplcTxt_Rmv", ""), "(c)\t^_#UA900");
    TAutocorrectLangOptions reloaded(9);
    reloaded.Load(&storage);
    EXPECT_EQ(reloaded.RplcTxt, english.RplcTxt);
    // Assign from the copy is the rule set before the changes.
    english.Assign(*copy);
    EXPECT_GE(english.IndexOfLeft("(c)"), 0);
    EXPECT_EQ(english.IndexOfLeft("qzx"), -1);
    // A French rule set stored too.
    manager.GetLangOptions(12).Flags = 0x7FFFFFFF;
    manager.SaveAll(storage);
  }
  // A fresh manager writes only what it loaded, unless it loads every stored language first.
  testsupport::TempDir other;
  {
    TAutocorrectManager manager(&storage);
    TRegistryEx written(other / "Settings.conf");
    written.KeyPrefix = kSettingsKeyPrefix;
    manager.SaveAll(written);
    EXPECT_FALSE(written.KeyExists("Autocorrect\\12"));
    manager.SaveAll(written, true);
    EXPECT_TRUE(written.KeyExists("Autocorrect\\12"));
    EXPECT_TRUE(written.KeyExists("Autocorrect\\9"));
    EXPECT_FALSE(written.KeyExists("Autocorrect\\7"));
    written.OpenKey("Autocorrect\\12");
    EXPECT_EQ(written.ReadInteger("Flags", 0, 0x7FFFFFFF, 0), 0x7FFFFFFF);
  }
}

}  // namespace
