#include <gtest/gtest.h>

#include <string>

#include "RtfReaderSupport.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"

using rtftest::TRtfRun;

namespace {

const std::string kListTable =
    "{\\*\\listtable"
    "{\\list\\listtemplateid1\\listhybrid"
    "{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0\\levelstartat3{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720\\b\\jclisttab\\tx720}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'03(\\'01);}\\li1440}"
    "{\\listname stray text;}\\listid100}"
    "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f0}\\listid200}}"
    "{\\*\\listoverridetable"
    "{\\listoverride\\listid100\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid100\\listoverridecount0\\ls2}"
    "{\\listoverride\\listid100\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls3}"
    "{\\listoverride\\listid200\\ls4}}";

std::string RtfWithLists(const std::string& body) { return "{\\rtf1\\ansi " + kListTable + body + "}"; }

TEST(RtfLists, ListTableAndOverrides) {
  TRtfRun run(RtfWithLists("\\pard\\ls1 one\\par\\pard\\ls2\\ilvl1 two\\par\\pard\\ls3 three\\par\\pard\\ls4 four\\par\\pard\\ls9 none"));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  EXPECT_TRUE(run.State->ListTablePresent);
  // ls1 and ls2 share one list; the override with a start value makes a list of its own.
  ASSERT_EQ(doc.ListCount(), 3);
  const TAutoList& first = *doc.ListAt(0);
  EXPECT_EQ(first.IsSingleLevel(), false);
  EXPECT_EQ(first.Levels[0].StartValue, 3);
  EXPECT_EQ(first.Levels[0].LevelText, std::u16string(u"\u0000.", 2));
  EXPECT_EQ(first.Levels[0].ParFormat[psFirstIndent], -360);
  EXPECT_EQ(first.Levels[0].ParFormat[psLeftIndent], 720);
  EXPECT_EQ(first.Levels[0].CharFormat[csBold], 1);
  EXPECT_EQ(first.Levels[0].ParFormat[psTabs], kUndefined);  // a list tab adds no stop
  EXPECT_EQ(first.Levels[1].NumberFormat, nfLowerLetter);
  EXPECT_EQ(first.Levels[1].LevelText, std::u16string(u"(\u0001)"));
  EXPECT_EQ(first.Levels[1].ParFormat[psLeftIndent], 1440);
  const TAutoList& restarted = *doc.ListAt(1);
  EXPECT_EQ(restarted.Levels[0].StartValue, 7);
  EXPECT_EQ(restarted.Levels[0].LevelText, first.Levels[0].LevelText);
  const TAutoList& bullets = *doc.ListAt(2);
  EXPECT_TRUE(bullets.IsSingleLevel());
  EXPECT_EQ(bullets.Levels[0].NumberFormat, nfBullet);
  EXPECT_EQ(bullets.Levels[0].LevelText, std::u16string(u"\uF0B7"));

  EXPECT_EQ(run.Document.ParAt(0)->Format[psList], static_cast<int32_t>(first.Handle));
  EXPECT_EQ(run.Document.ParAt(1)->Format[psList], static_cast<int32_t>(first.Handle));
  EXPECT_EQ(run.Document.ParAt(1)->Format[psListLevel], 1);
  EXPECT_EQ(run.Document.ParAt(2)->Format[psList], static_cast<int32_t>(restarted.Handle));
  EXPECT_EQ(run.Document.ParAt(3)->Format[psList], static_cast<int32_t>(bullets.Handle));
  // An unknown list number leaves the paragraph without a list.
  EXPECT_EQ(run.Document.ParAt(4)->Format[psList], run.State->DefaultPar[psList]);
  // Text inside the list table is no document text.
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)), "one|");
}

TEST(RtfLists, OldStyleNumberingMakesAListPerParagraph) {
  // With a list table the lists stay as read.
  TRtfRun run("{\\rtf1\\ansi {\\*\\listtable}\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pnstart4{\\pntxtb .}}a\\par"
              "\\pard{\\*\\pn\\pnlvl3{\\pntxtb (}{\\pntxta )}}b\\par\\pard{\\*\\pn\\pnlvlblt}c}");
  TDoc& doc = run.Document;
  ASSERT_EQ(doc.ListCount(), 2);
  const TAutoList& first = *doc.ListAt(0);
  EXPECT_TRUE(first.IsSingleLevel());
  EXPECT_EQ(first.Levels[0].LevelText, u".");
  EXPECT_EQ(first.Levels[0].StartValue, 4);
  EXPECT_EQ(first.Levels[0].ParFormat[psFirstIndent], -360);
  EXPECT_EQ(first.Levels[0].ParFormat[psLeftIndent], 720);
  EXPECT_EQ(run.Document.ParAt(0)->Format[psList], static_cast<int32_t>(first.Handle));
  EXPECT_EQ(doc.ListAt(1)->Levels[2].LevelText, u"()");
  EXPECT_EQ(run.Document.ParAt(1)->Format[psListLevel], 2);
  // Without any text there is no list.
  EXPECT_EQ(run.Document.ParAt(2)->Format[psListLevel], 0);
  EXPECT_EQ(run.Document.ParAt(2)->Format[psList], run.State->DefaultPar[psList]);
}

TEST(RtfLists, OldStyleNumberingOfConsecutiveParagraphsIsOneList) {
  std::string body = "{\\rtf1\\ansi ";
  for (int i = 0; i < 5; ++i) body += "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}item\\par";
  body += "\\pard{\\*\\pn\\pnlvl2{\\pntxtb (}{\\pntxta )}}sub\\par";
  body += "\\pard plain\\par";
  for (int i = 0; i < 2; ++i) body += "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}bullet\\par";
  body += "}";
  TRtfRun run(body);
  TDoc& doc = run.Document;
  // One list for the numbered run (with its second level), one for the equal bullets.
  ASSERT_EQ(doc.ListCount(), 2);
  const TAutoList& numbered = *doc.ListAt(0);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(run.Document.ParAt(i)->Format[psList], static_cast<int32_t>(numbered.Handle)) << i;
  EXPECT_FALSE(numbered.IsSingleLevel());
  EXPECT_EQ(numbered.Levels[0].LevelText, std::u16string(u"\u0000.", 2));
  EXPECT_EQ(numbered.Levels[1].LevelText, std::u16string(u"(\u0001)", 3));
  // Levels no paragraph defined take the level above them.
  EXPECT_EQ(numbered.Levels[2].LevelText, std::u16string(u"(\u0002)", 3));
  const TAutoList& bullets = *doc.ListAt(1);
  EXPECT_EQ(run.Document.ParAt(7)->Format[psList], static_cast<int32_t>(bullets.Handle));
  EXPECT_EQ(run.Document.ParAt(8)->Format[psList], static_cast<int32_t>(bullets.Handle));
  EXPECT_EQ(bullets.Levels[0].NumberFormat, nfBullet);
}

TEST(RtfLists, DamagedListTables) {
  // Levels beyond nine, overrides of unknown lists, levels outside a list: nothing breaks.
  std::string levels;
  for (int i = 0; i < 12; ++i) levels += "{\\listlevel\\levelnfc" + std::to_string(i) + "{\\leveltext\\'01x;}}";
  TRtfRun run("{\\rtf1{\\*\\listtable{\\list" + levels + "\\listid5}{\\listlevel\\levelnfc3}}"
              "{\\*\\listoverridetable{\\listoverride\\listid77\\ls1}{\\listoverride\\listid5\\ls0"
              "{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}"
              "{\\lfolevel}{\\lfolevel}{\\lfolevel\\listoverridestartat{\\listlevel\\levelstartat2}}}}\\ls1 a\\ls0 b}");
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.ListCount(), 1);
  const TAutoList& list = *run.Document.ListAt(0);
  // Levels beyond the ninth, and a level outside a list, land on the last list's last level.
  EXPECT_EQ(list.Levels[8].NumberFormat, 3);
  EXPECT_EQ(list.Levels[8].StartValue, 2);
  // "\ls0" is read as list number 1.
  EXPECT_EQ(run.Document.ParAt(0)->Format[psList], static_cast<int32_t>(list.Handle));
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)), "ab");
}

// An override numbered 0 counts as 1, yet the paragraphs that name it by 0 are in its list;
// without such an override "\ls0" names no list.
TEST(RtfLists, AnOverrideNumberedZeroKeepsTheParagraphsThatNameIt) {
  struct TCase {
    const char* Override;
    const char* Body;
    bool Listed;
  };
  const TCase cases[] = {
      {"{\\listoverride\\listid7\\listoverridecount0\\ls0}", "\\ls0 a", true},
      {"{\\listoverride\\listid7\\listoverridecount0\\ls0}", "\\ls1 a", true},
      {"{\\listoverride\\listid7{\\lfolevel\\listoverridestartat\\levelstartat4}\\ls0}", "\\ls0 a", true},
      {"{\\listoverride\\listid7\\listoverridecount0\\ls1}", "\\ls0 a", false},
      {"{\\listoverride\\listid8\\listoverridecount0\\ls0}", "\\ls0 a", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Override) + c.Body);
    TRtfRun run(std::string("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid7}}"
                            "{\\*\\listoverridetable") + c.Override + "}\\pard" + c.Body + "\\par}");
    ASSERT_TRUE(run.Ok);
    const int32_t list = run.Document.ParAt(0)->Format[psList];
    if (!c.Listed) {
      EXPECT_TRUE(list == 0 || list == kUndefined) << list;
      continue;
    }
    ASSERT_EQ(run.Document.ListCount(), 1);
    EXPECT_EQ(list, static_cast<int32_t>(run.Document.ListAt(0)->Handle));
  }
  // A style that names no list stays out of the override numbered 0.
  TRtfRun styled("{\\rtf1\\ansi{\\stylesheet{\\s1 Body;}}"
                 "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid7}}"
                 "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls0}}"
                 "\\pard\\s1 plain\\par\\pard\\s1\\ls0 listed\\par}");
  ASSERT_TRUE(styled.Ok);
  const int32_t plain = styled.Document.ParAt(0)->Format[psList];
  EXPECT_TRUE(plain == 0 || plain == kUndefined) << plain;
  EXPECT_EQ(styled.Document.ParAt(1)->Format[psList], static_cast<int32_t>(styled.Document.ListAt(0)->Handle));
}

// List groups outside their tables (a list, an override, an override table standing in the body)
// are read as such, but their text and formatting never reach the document.
TEST(RtfLists, ListGroupsOutsideTheirTablesKeepTheirTextOut) {
  const std::string groups[] = {
      "{\\list\\listid9{\\listlevel\\levelnfc0{\\leveltext\\'01x;}}{\\listname Heading List;}}",
      "{\\*\\list\\listid9{\\listname Heading List;}\\b stray}",
      "{\\listoverride\\listid9\\ls5 Heading List}",
      "{\\*\\listoverridetable{\\listoverride\\listid9\\ls5}Heading List}",
  };
  for (const std::string& group : groups) {
    SCOPED_TRACE(group);
    TRtfRun run("{\\rtf1\\ansi before " + group + "after\\par}");
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "before after|");
    EXPECT_EQ(run.Document.ParAt(0)->Format[psList], 0);
  }
}

}  // namespace
