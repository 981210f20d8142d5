// The customisation of hyphenation without its controls: typed patterns, adding and replacing
// lines in key order, deleting, and loading and saving lists of patterns.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/CustomizeHyphModel.h"
#include "dialogs/HyphenationDialogs.h"
#include "support/TestSupport.h"

namespace {

using Lines = std::vector<AnsiString>;

TEST(CustomizeHyphModel, TypedPatternsAreCleanedAndAddOrReplaceInKeyOrder) {
  // Spaces go, runs of hyphens become one, and hyphens at either end are dropped; a pattern of
  // hyphens alone becomes empty.
  const struct {
    const char* Typed;
    const char* Pattern;
  } patterns[] = {{"hy--phen-", "hy-phen"}, {" com - bi-na-tion ", "com-bi-na-tion"}, {"--", ""}, {"-a-", "a"}};
  for (const auto& p : patterns) EXPECT_EQ(TCustomizeHyphModel::NormalizePattern(p.Typed), p.Pattern) << p.Typed;

  // The two lists run in parallel, keys first: a key is its line without the hyphens, and both
  // must keep the same order and length.
  TCustomizeHyphModel model({"draught", "hyphen"}, {"draught", "hyph-en"});
  model.SetTyped("hy--phen-");
  EXPECT_EQ(model.Selected, 1) << "the first key that begins with the typed key";
  // The typed text becomes hy-phen, whose key hyphen equals an existing key while the line there
  // is hyph-en, so adding replaces that line.
  EXPECT_TRUE(model.Replacing());
  EXPECT_STREQ(model.AddCaption(), "&Replace");
  EXPECT_TRUE(model.AddEnabled());
  model.Add();
  EXPECT_EQ(model.Lines, (Lines{"draught", "hy-phen"}));
  EXPECT_FALSE(model.AddEnabled()) << "the pattern is a line now";

  model.SetTyped("HY");
  EXPECT_EQ(model.Selected, 1) << "keys compare ignoring case";
  // The key hy only begins hyphen and does not equal it. The line is selected, yet adding would
  // make a new one.
  EXPECT_FALSE(model.Replacing());
  EXPECT_STREQ(model.AddCaption(), "&Add");
  model.SetTyped("com-bi-na-tion");
  EXPECT_EQ(model.Selected, -1);
  EXPECT_FALSE(model.DeleteEnabled());
  model.Add();
  // The key combination sorts before draught, so key and line are both inserted at index 0 and the
  // selection follows them.
  EXPECT_EQ(model.Keys, (Lines{"combination", "draught", "hyphen"}));
  EXPECT_EQ(model.Lines, (Lines{"com-bi-na-tion", "draught", "hy-phen"}));
  EXPECT_EQ(model.Selected, 0);

  // Delete selects the next line, the previous after the last, and copies it into the edit.
  model.Click(1);
  // Removing draught at index 1 moves hyphen into its place, so the selected index stays 1. The
  // next deletion removes the last line and the selection steps back to 0.
  model.Delete();
  EXPECT_EQ(model.Lines, (Lines{"com-bi-na-tion", "hy-phen"}));
  EXPECT_EQ(model.Selected, 1);
  EXPECT_EQ(model.Typed(), "hy-phen");
  model.Delete();
  EXPECT_EQ(model.Selected, 0);
  EXPECT_EQ(model.Typed(), "com-bi-na-tion");
  model.Delete();
  EXPECT_EQ(model.Selected, -1);
  EXPECT_TRUE(model.Lines.empty());
}

TEST(CustomizeHyphModel, FilesOfPatternsReplaceTheListsAndTheSaveProposalIsANewName) {
  testsupport::TempDir dir;
  // The input mixes both kinds of line end, has a blank line and stray spaces, and is not in key
  // order; loading has to clean and sort it.
  testsupport::WriteFileBytes(dir / "in.txt", "zeb-ra\r\nap-ple\n\n  ba--na-na \n");
  TCustomizeHyphModel model({"old"}, {"old"});
  model.SetTyped("x-y");
  model.LoadLines(TCustomizeHyphModel::ReadLinesFile(dir / "in.txt"));
  EXPECT_EQ(model.Lines, (Lines{"ap-ple", "ba-na-na", "zeb-ra"}));
  EXPECT_EQ(model.Keys, (Lines{"apple", "banana", "zebra"}));
  EXPECT_EQ(model.Typed(), "");

  EXPECT_EQ(TCustomizeHyphModel::ProposedSaveFile(dir.Path()).filename(), "Hyphenation Patterns 1.txt");
  // Even an empty file occupies the name, so the proposal moves on to number 2.
  testsupport::WriteFileBytes(dir / "Hyphenation Patterns 1.txt", "");
  const auto proposal = TCustomizeHyphModel::ProposedSaveFile(dir.Path());
  EXPECT_EQ(proposal.filename(), "Hyphenation Patterns 2.txt");
  ASSERT_TRUE(model.WriteLinesFile(proposal));
  TCustomizeHyphModel again({}, {});
  again.LoadLines(TCustomizeHyphModel::ReadLinesFile(proposal));
  EXPECT_EQ(again.Lines, model.Lines);
}

TEST(ManualHyphWord, NoSuggestionInTheAllowedRangeLeavesNothingSelected) {
  TManualHyphWord word(6, {1, 6}, 1, 1);  // after 1 letter and after all 6: both outside 2..5
  EXPECT_EQ(word.Selected(), -1);
  word.SetSuggestions({2, 4});
  // Both 2 and 4 lie in the allowed range, and the later one is selected.
  EXPECT_EQ(word.Selected(), 4) << "new suggestions choose again";
}

}  // namespace
