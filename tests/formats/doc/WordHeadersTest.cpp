// Word binary documents built in the tests: the headers and footers of their sections, in Word 97
// files and in Word 6/95 files that store only the stories their presence bits name.
#include <gtest/gtest.h>

#include "WordTestSupport.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Section.h"

using wordread::Sprm8;
using wordread::TSamplePiece;
using wordread::TWordRun;
using wordread::TWordSample;

namespace {

const std::string kFieldMarkChpx = Sprm8(0x0855, 1);

// The six slots of a section in their stored order.
std::vector<std::string> SlotTexts(const TDoc& doc, int32_t section) {
  std::vector<std::string> texts;
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
    texts.push_back(wordread::ContainerText(doc, doc.SectionAt(section)->HeaderFooter[slot]));
  return texts;
}

// A file of two sections ("One", "Two") whose header story holds stories one after another:
// pieces are cut at field marks, which carry the special-character property.
TWordSample TwoSections(const std::vector<std::u16string>& stories, bool word6) {
  TWordSample file;
  file.Word6 = word6;
  const std::u16string main = u"One\x0cTwo\r";
  file.Pieces.emplace_back(main);
  file.SectionEnds = {4, 8};
  int32_t cp = 0;
  std::u16string plain;
  for (const std::u16string& story : stories) {
    file.HeaderCps.push_back(cp);
    for (const char16_t c : story) {
      ++cp;
      if (c != 19 && c != 20 && c != 21) {
        plain.push_back(c);
        continue;
      }
      if (!plain.empty()) file.Pieces.emplace_back(plain);
      plain.clear();
      file.Pieces.emplace_back(std::u16string(1, c), false, kFieldMarkChpx);
    }
  }
  // The mark behind the last story.
  file.HeaderCps.push_back(cp);
  plain += u"\r";
  file.HeaderCps.push_back(++cp);
  file.Pieces.emplace_back(plain);
  file.Ccp[0] = static_cast<int32_t>(main.size());
  file.Ccp[2] = cp;
  return file;
}

TEST(WordHeaders, EachSectionGetsItsStoriesAndAnEmptyOneShowsThePreviousSections) {
  rtftest::TFontEnvironment fonts;
  // Separators, then six stories per section: even header, odd header, even footer, odd footer,
  // first-page header, first-page footer.
  TWordSample file = TwoSections({u"\x03\r\r", u"", u"", u"", u"", u"",
                                  u"", u"Head A\r\r", u"", u"P\x13 PAGE \x14" u"1\x15\r\r", u"", u"",
                                  u"", u"Head B\r\r", u"", u"", u"First\rline\r\r", u"\r\r"},
                                 false);
  // The PAGE field of the first section's footer, at story-relative CPs.
  const int32_t footer = 3 + 8;
  file.HeaderFieldCps = {footer + 1, footer + 8, footer + 10, footer + 13};
  file.HeaderFields = {{19, fkPage}, {20, 0}, {21, 0}};
  wordread::KeepWordFixture("headers-two-sections.doc", file.Build());
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TDoc& doc = run.Document;
  EXPECT_EQ(run.Text(), "OneTwo|");
  ASSERT_EQ(doc.SectionCount(), 2);
  EXPECT_EQ(SlotTexts(doc, 0), (std::vector<std::string>{"-", "Head A|", "-", "P1|", "-", "-"}));
  // The odd footer is empty: the section shows the first section's.
  EXPECT_EQ(SlotTexts(doc, 1), (std::vector<std::string>{"-", "Head B|", "-", "-", "First|line|", "|"}));
  // The page number in the footer is a field of the document.
  int32_t pageFields = 0;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) != nullptr && doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == fkPage) ++pageFields;
  EXPECT_EQ(pageFields, 1);
  // Nothing of the separators or the headers reaches the main text.
  EXPECT_EQ(run.MainPlainText().find("Head"), std::string::npos);
}

TEST(WordHeaders, ABookmarkInAHeaderIsDroppedAndOneInTheMainTextKept) {
  rtftest::TFontEnvironment fonts;
  TWordSample file = TwoSections({u"\x03\r\r", u"", u"", u"", u"", u"",
                                  u"", u"Head A\r\r", u"", u"", u"", u"",
                                  u"", u"", u"", u"", u"", u""},
                                 false);
  // "One" in the main text (CPs 0-3) and "ead" of the first section's header (the header story
  // starts at CP 8, behind the main text; its odd header at story CP 3).
  file.BookmarkNames = {u"Main", u"InHead"};
  file.BookmarkStartCps = {0, 8 + 4, 40};
  file.BookmarkEndIndexes = {0, 1};
  file.BookmarkEndCps = {3, 8 + 7, 40};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TDoc& doc = run.Document;
  EXPECT_EQ(SlotTexts(doc, 0)[1], "Head A|");
  std::vector<std::string> names;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) != nullptr && doc.FieldAt(i)->Type == rtBookmark) names.push_back(doc.FieldAt(i)->Text);
  EXPECT_EQ(names, std::vector<std::string>{"Main"});
}

TEST(WordHeaders, Word6StoriesFollowThePresenceBits) {
  rtftest::TFontEnvironment fonts;
  const struct {
    const char* name;
    uint8_t separators;  // the document's separator bits (only the last three count)
    uint8_t first, second;  // each section's presence bits
    std::vector<std::u16string> stories;
    std::vector<std::string> expectFirst, expectSecond;
  } cases[] = {
      {"odd header and footer, then odd and first-page header", 0, 0x0A, 0x12,
       {u"Head A\r\r", u"Foot\r\r", u"Head B\r\r", u"First\r\r"},
       {"-", "Head A|", "-", "Foot|", "-", "-"},
       {"-", "Head B|", "-", "-", "First|", "-"}},
      {"every story of the first section, none of the second", 0, 0x3F, 0,
       {u"EH\r\r", u"OH\r\r", u"EF\r\r", u"OF\r\r", u"FH\r\r", u"FF\r\r"},
       {"EH|", "OH|", "EF|", "OF|", "FH|", "FF|"},
       {"-", "-", "-", "-", "-", "-"}},
      {"a stored endnote continuation notice comes first", 0x20, 0x02, 0x08,
       {u"Notice\r\r", u"Head\r\r", u"Foot\r\r"},
       {"-", "Head|", "-", "-", "-", "-"},
       {"-", "-", "-", "Foot|", "-", "-"}},
      {"no presence bits: the stories are not read", 0, 0, 0,
       {u"Lost\r\r"},
       {"-", "-", "-", "-", "-", "-"},
       {"-", "-", "-", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWordSample file = TwoSections(c.stories, true);
    file.Dop = std::string(84, '\0');
    file.Dop[1] = static_cast<char>(c.separators);
    file.Sepxs = {std::string{'\x99', static_cast<char>(c.first)}, std::string{'\x99', static_cast<char>(c.second)}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    ASSERT_EQ(run.Document.SectionCount(), 2);
    EXPECT_EQ(SlotTexts(run.Document, 0), c.expectFirst);
    EXPECT_EQ(SlotTexts(run.Document, 1), c.expectSecond);
  }
}

TEST(WordHeaders, DamagedHeaderTablesReadWhatTheyCan) {
  rtftest::TFontEnvironment fonts;
  const struct {
    const char* name;
    std::vector<int32_t> cps;
    std::vector<std::string> expectFirst;
  } cases[] = {
      // Separators [0,3), then even header [3,3), odd header [3,11) ...; a story that overlaps
      // another reads its characters again.
      {"boundaries past the story", {0, 3, 3, 3, 3, 3, 3, 3, 500, 900, 900, 900, 900, 900}, {"-", "Head A||", "-", "-", "-", "-"}},
      {"boundaries going back", {0, 3, 3, 3, 3, 3, 3, 3, 11, 2, 11, 11, 11, 12}, {"-", "Head A|", "-", "|Head A|", "-", "-"}},
      {"only the separators", {0, 3, 3, 3, 3, 3, 3}, {"-", "-", "-", "-", "-", "-"}},
      {"one boundary", {0}, {"-", "-", "-", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWordSample file = TwoSections({u"\x03\r\r", u"Head A\r\r"}, false);
    file.HeaderCps = c.cps;
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(SlotTexts(run.Document, 0), c.expectFirst);
    EXPECT_EQ(run.Text(), "OneTwo|");
  }
}

TEST(WordHeaders, AHeaderShowsItsTextBoxAtTheAnchor) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  // The main text, the header story (separators, then an odd header with an anchor at its CP 4),
  // the header text boxes.
  const std::u16string box = u"Boxed\r\r\r";
  file.Pieces = {{u"Body\r"}, {u"\x03\r\rH"}, {u"\x08", false, kFieldMarkChpx}, {u"x\r\r\r"}, {box}};
  file.Ccp[0] = 5;
  file.Ccp[2] = 9;
  file.Ccp[6] = static_cast<int32_t>(box.size());
  file.HeaderCps = {0, 3, 3, 3, 3, 3, 3, 3, 8, 8, 8, 8, 8, 9};
  file.HeaderShapeCps = {4, 5};
  std::string fspa(26, '\0');
  wordread::Put32(fspa, 0, 2049);
  file.HeaderFspas = {fspa};
  file.HeaderTextBoxCps = {0, 7, 8};
  // A drawing whose one shape (2049) is the header's text box 0.
  std::string shape;
  wordread::Add16(shape, 0x0F);
  wordread::Add16(shape, 0xF004);
  std::string body;
  wordread::Add16(body, 0x02);
  wordread::Add16(body, 0xF00A);
  wordread::Add32(body, 8);
  wordread::Add32(body, 2049);
  wordread::Add32(body, 0);
  wordread::Add16(body, 0x13);
  wordread::Add16(body, 0xF00B);
  wordread::Add32(body, 6);
  wordread::Add16(body, 0x0080);
  wordread::Add32(body, 0x10000);
  wordread::Add32(shape, static_cast<uint32_t>(body.size()));
  std::string drawing;
  wordread::Add16(drawing, 0x0F);
  wordread::Add16(drawing, 0xF002);
  wordread::Add32(drawing, static_cast<uint32_t>(shape.size() + body.size()));
  file.Drawing = drawing + shape + body;
  wordread::KeepWordFixture("header-text-box.doc", file.Build());
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "Body|");
  EXPECT_EQ(SlotTexts(run.Document, 0), (std::vector<std::string>{"-", "HBoxed|x|", "-", "-", "-", "-"}));
}

}  // namespace
