/*
 * Checks what the document statistics count and how they are reported. ComputeStatistics fills a
 * TDocStatistics from the whole document, or from the selected ranges when there are some;
 * BuildStatisticsReport turns the figures into a caption and text, and ShowStatistics shows such a
 * report in a message. The message test therefore registers a scripted host and sets up the click
 * on OK before it asks for the report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "core/DateTime.h"
#include "core/DateTimeText.h"
#include "core/Messages.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "editing/EditingHost.h"
#include "editing/Statistics.h"
#include "support/MessageScript.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"

namespace {

using editingtest::EditingTest;

class StatisticsTest : public EditingTest {
protected:
  TDocStatistics Count() {
    TDocStatistics stats;
    ComputeStatistics(*Doc, stats);
    return stats;
  }
};

TEST_F(StatisticsTest, WordsSentencesAndCharacters) {
  MakeDoc({"Hello world."});
  const TDocStatistics stats = Count();
  EXPECT_EQ(stats.Words, 2);
  // The space makes the difference between 11 and 12; the full stop counts in both figures and the
  // paragraph mark in neither.
  EXPECT_EQ(stats.CharsWithoutSpaces, 11);
  EXPECT_EQ(stats.CharsWithSpaces, 12);
  EXPECT_EQ(stats.Sentences, 1);
  EXPECT_EQ(stats.Paragraphs, 1);
  EXPECT_EQ(stats.Lines, 1);
  EXPECT_EQ(stats.Pages, 1);
}

TEST_F(StatisticsTest, WhatCountsAsACharacter) {
  struct Case {
    std::vector<int> codes;  // a plain byte, or a special character's kind below 32
    int32_t without, with, pictures;
    const char* what;
  };
  const Case cases[] = {
      {{'a', ccTab, 'b'}, 2, 2, 0, "a tab counts nothing"},
      {{'a', ccOptionalHyphen, 'b'}, 2, 2, 0, "an optional hyphen counts nothing"},
      {{'a', ccNonBreakingSpace, 'b'}, 2, 3, 0, "a no-break space counts with spaces only"},
      {{'a', ccEnSpace, ccEmSpace, 'b'}, 2, 4, 0, "so do the special spaces"},
      {{'a', ccNonBreakingHyphen, ccEmDash, 'b'}, 4, 4, 0, "hyphens and dashes count with and without"},
      {{'a', ccLineBreak, 'b'}, 2, 2, 0, "a line break counts nothing"},
      {{'a', ccPicture, 'b'}, 2, 2, 1, "a picture counts only as a picture"},
  };
  for (const Case& c : cases) {
    MakeDoc({""});
    TPar* par = Doc->ParAt(0);
    // Emptying the stream takes the paragraph mark with it, so the content comes from the codes
    // alone and a new mark is appended after them.
    par->DeleteStream(0, par->Stream.Size());
    for (const int code : c.codes) {
      if (code >= 32) {
        par->AppendText(std::string(1, static_cast<char>(code)));
      } else if (code == ccPicture) {
        par->AppendRecord(rcPicture, static_cast<int32_t>(Doc->NewPicture()->Handle));
      } else {
        par->AppendRecord(rcSpecialChar, code);
      }
    }
    par->AppendRecord(rcSpecialChar, ccParMark);
    const TDocStatistics stats = Count();
    EXPECT_EQ(stats.CharsWithoutSpaces, c.without) << c.what;
    EXPECT_EQ(stats.CharsWithSpaces, c.with) << c.what;
    EXPECT_EQ(stats.Pictures, c.pictures) << c.what;
  }
}

TEST_F(StatisticsTest, AQuickCountLeavesTheRestZero) {
  MakeDoc({"One two. Three four.", "Five"});
  Doc->FileSize = 1000;
  Doc->FormatId = 6;
  TDocStatistics stats;
  {
    // The flag holds until the inner block closes, so Count() further down makes a full count.
    // File size and format were given values other than zero first, or the zeros expected here
    // would prove nothing.
    TScopedFlag quick(*Doc, dfQuickWordCount);
    ComputeStatistics(*Doc, stats);
  }
  EXPECT_EQ(stats.Words, 5);
  // "One two. Three four." has 20 characters and "Five" has 4; three of these 24 are spaces, which
  // leaves 21.
  EXPECT_EQ(stats.CharsWithSpaces, 24);
  EXPECT_EQ(stats.CharsWithoutSpaces, 21);
  for (const int32_t zero : {stats.Pages, stats.Sentences, stats.Paragraphs, stats.Lines, stats.Footnotes,
                             stats.Endnotes, stats.FileSize, stats.Format})
    EXPECT_EQ(zero, 0);
  stats = Count();
  // "Five" has no full stop but still counts as a sentence, which makes three.
  EXPECT_EQ(stats.Sentences, 3);
  EXPECT_EQ(stats.Paragraphs, 2);
  EXPECT_EQ(stats.FileSize, 1000);
  EXPECT_EQ(stats.Format, 6);
}

TEST_F(StatisticsTest, ASelectionCountsOnlyItsRanges) {
  MakeDoc({"alpha beta gamma", "delta"});
  Doc->Edit.Selection.SetRange(0, 6, 0, 16);
  const TDocStatistics stats = Count();
  EXPECT_EQ(stats.Words, 2);
  // Characters 6 to 16 are "beta gamma", nine letters and a space.
  EXPECT_EQ(stats.CharsWithSpaces, 10);
  EXPECT_EQ(stats.Paragraphs, 1);
}

TEST_F(StatisticsTest, TheReportShowsInAMessageWithOnlyOK) {
  testsupport::TMessageScript script;
  testsupport::TScriptedEditingHost host;
  // The host is a local registered by address, so it has to be taken out again with the null call
  // below before it goes out of scope.
  RegisterEditingHost(&host);
  MakeDoc({"Hello world. Second sentence here.", "Next line"});
  TDateTime created = 0, revised = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 9, created));
  ASSERT_TRUE(TryEncodeDate(2024, 5, 1, revised));
  Doc->Properties.Created = created;
  Doc->Properties.Revised = revised;
  Doc->Properties.Author = u"Ann Author";
  Doc->FileName = "/docs/report.rtf";
  Doc->FileSize = 123456;
  Doc->FormatId = 0;
  Doc->SetFlag(dfNewDocument, false);

  script.Presenter.Click(mbkOK);
  ShowStatistics(*Doc);
  RegisterEditingHost(nullptr);

  std::string expected = testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "editing" /
                                                    "statistics-report.txt");
  // The report separates its lines with carriage returns, the data file with newlines. The lengths
  // 9 and 10 below are those of the two placeholders; if one is missing from the file, find gives
  // npos and replace throws.
  for (char& ch : expected)
    if (ch == '\n') ch = '\r';
  expected.replace(expected.find("{created}"), 9, ShortDateTimeText(created));
  expected.replace(expected.find("{modified}"), 10, ShortDateTimeText(revised));
  ASSERT_EQ(script.Presenter.Shown.size(), 1u);
  const TMessageRequest& shown = script.Presenter.Shown[0];
  EXPECT_EQ(shown.Text, expected);
  EXPECT_EQ(shown.Caption, "Document Statistics");
  EXPECT_EQ(shown.DlgType, mtCustom);
  EXPECT_EQ(shown.ButtonKinds, std::vector<uint8_t>{mbkOK});
  EXPECT_EQ(host.Sounds, std::vector<int32_t>{2160});
  EXPECT_EQ(host.Progress, std::vector<AnsiString>{"Preparing statistics..."});
}

TEST_F(StatisticsTest, CaptionsAndLinesThatDependOnTheDocument) {
  MakeDoc({"Some text here."});
  Doc->SetFlag(dfNewDocument, true);
  Doc->Properties.Author = u"Ann";
  TDocStatistics stats;
  ComputeStatistics(*Doc, stats);
  TStatisticsReport report = BuildStatisticsReport(*Doc, stats);
  EXPECT_EQ(report.Caption, "Document Statistics");
  EXPECT_NE(report.Text.find("File size: (unsaved document)\r"), std::string::npos);
  EXPECT_EQ(report.Text.find("Last saved by"), std::string::npos);  // never saved
  EXPECT_EQ(report.Text.find("Modified"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this checks what the
  // text begins with.
  EXPECT_EQ(report.Text.rfind("Pages: 1\r", 0), 0u);

  Doc->StoreViewMode(vmDraft1);
  Doc->Edit.Selection.SetRange(0, 0, 0, 4);
  ComputeStatistics(*Doc, stats);
  report = BuildStatisticsReport(*Doc, stats);
  EXPECT_EQ(report.Caption, "Selection Statistics");
  // With a selection in draft view the text opens with the number of ranges and goes straight on
  // to the words, with no page count before them.
  EXPECT_EQ(report.Text.rfind("Selected fragments: 1\rWords: 1\r", 0), 0u);
  DocPreferences().SetNewDocViewMode(vmPageLayout);
}

}  // namespace
