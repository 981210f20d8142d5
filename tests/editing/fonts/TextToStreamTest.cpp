#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "core/FontManager.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "editing/FontForChar.h"
#include "editing/TextToStream.h"

using namespace typingtest;

namespace {

class TextToStreamTest : public TypingTest {
protected:
  void AddFaces() override {
    Fonts.AddFace("Greek Doc").Cmap = MakeCmap({{0x20, 0x7E}, {0xA0, 0xFF}, {0x370, 0x3FF}});
    Fonts.AddFace("Times New Roman").Cmap = MakeCmap({{0x20, 0x7E}, {0xA0, 0xFF}, {0x400, 0x4FF}});
    Fonts.AddFace("Han").Cmap = MakeCmap({{0x20, 0x7E}, {0x4E00, 0x4EFF}});
    // "Arial" is not installed: the font configuration gives the plain face for it.
    Fonts.FallbackFace = "Plain";
  }

  std::string Convert(const std::string& text, uint16_t flags = 0, TDocPos pos = {}) {
    BuildTextStream(*Doc, text, pos, flags, Out);
    return DescribeStream(Out.Stream);
  }
  std::string ConvertWide(const std::u16string& text, uint16_t flags = 0) {
    return Convert(WideEditText(text), static_cast<uint16_t>(flags | idWide));
  }
  // The name of the font in force at the first character of the stream that is not an
  // attribute record.
  std::string FontBeforeFirstChar() {
    TStreamWalker walker(Out.Stream);
    TStreamItem item;
    int32_t font = -1;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Record && item.Code == csFont) font = item.Value;
      if (item.Kind == TStreamItemKind::Text || (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar)) break;
    }
    return font >= 0 ? FontManager->FontName(font) : "";
  }

  TTextStream Out;
};

TEST_F(TextToStreamTest, ControlBytesBecomeSpecialCharactersOrAreDropped) {
  struct Case {
    std::string text;
    std::string stream;
    int32_t breaks;
  } cases[] = {
      {"a\tb", "a<23:9>b", 0},
      {std::string("a\x0b\x0c\x0f\x10\x1f", 6), "a<23:7><23:8><23:6><23:13><23:16>", 0},
      {"\xa0\x96\x97", "<23:12><23:15><23:14>", 0},
      // Unmapped bytes below 32 never reach the stream as records.
      {std::string("x\x01\x00\x1e\x1dy", 6), "xy", 0},
      {"a\r\nb", "a<23:2>|b", 1},
      {"a\n\rb", "a<23:2>|b", 1},
      {"a\r\rb", "a<23:2>|<23:2>|b", 2},
      {"a\n", "a<23:2>|", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.text), c.stream) << c.text;
    EXPECT_EQ(Out.ParBreaks, c.breaks) << c.text;
  }
  EXPECT_EQ(Convert(""), "");
  EXPECT_EQ(Out.Chars, 0);
}

TEST_F(TextToStreamTest, TheStreamStartsWithTheTypingAttributesAndEndsWithThePositionOnes) {
  Doc->Edit.TypingAttrs[csBold] = 1;
  Convert("ab\rc");
  std::string all = DescribeStream(Out.Stream, true);
  // 23 records, "ab", the mark, the piece end, 23 records again, "c", then bold back off.
  EXPECT_EQ(all.find("<0:"), 0u);
  EXPECT_NE(all.find("<2:1>"), std::string::npos);
  EXPECT_EQ(all.substr(all.size() - 5), "<2:0>");
  TStreamWalker walker(Out.Stream.Data(), Out.Stream.Size(), 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  int records = 0;
  while (walker.Next(item) && item.Kind == TStreamItemKind::Record) ++records;
  EXPECT_EQ(records, kCharSlotCount);
}

TEST_F(TextToStreamTest, SectionBreakEscapeMakesASectionOfItsKind) {
  SetText({"one"});
  const int32_t before = Doc->SectionCount();
  const std::string stream = Convert(std::string("a\x0c\x00\x02z", 5));
  EXPECT_EQ(stream, "a<25:" + std::to_string(Doc->SectionAt(0)->Handle) + ">|z");
  ASSERT_EQ(Out.NewSections.size(), 1u);
  EXPECT_EQ(Doc->SectionCount(), before + 1);
  EXPECT_EQ(Out.NewSections[0]->Format.BreakKind, sbEvenPage);
  EXPECT_EQ(Out.ParBreaks, 1);
  // The new section stands before the one it was copied from.
  EXPECT_EQ(Doc->SectionAt(0), Out.NewSections[0]);

  // In UTF-16 the escape is U+000C U+0000 kind, found before U+000C becomes a page break.
  ConvertWide(std::u16string(u"b\x000c\x0000\x0001", 4));
  ASSERT_EQ(Out.NewSections.size(), 1u);
  EXPECT_EQ(Out.NewSections[0]->Format.BreakKind, sbNewPage);
  EXPECT_EQ(ConvertWide(u"b\x000c" u"c"), "b<23:8>c");
  // A kind out of range is no escape: a page break, the zero byte dropped.
  EXPECT_EQ(Convert(std::string("\x0c\x00\x09", 3)), "<23:8><23:9>");
}

TEST_F(TextToStreamTest, InATableBreaksAndEscapesBecomeLineBreaks) {
  SetText({"cell"});
  Doc->ParAt(0)->Format.Set(psInTable, 1);
  ASSERT_TRUE(Doc->IsTablePar(0));
  EXPECT_EQ(Convert(std::string("\x0c\x0f\x0c\x00\x02", 5)), "<23:7><23:7><23:7>");
  EXPECT_TRUE(Out.NewSections.empty());
  EXPECT_EQ(Convert(std::string("\x0c\x0c\x00\x02", 4), idOutsideTable).substr(0, 6), "<23:8>");
  EXPECT_EQ(Out.NewSections.size(), 1u);
}

TEST_F(TextToStreamTest, LoneSurrogatesBecomeReplacementCharacters) {
  std::u16string text = u"a";
  text += char16_t(0xD800);
  text += u"b";
  text += char16_t(0xDC00);
  std::u16string sanitized = text;
  SanitizeWideText(sanitized);
  EXPECT_EQ(sanitized, (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD}));
  std::u16string pair = {0xD83D, 0xDE00};
  SanitizeWideText(pair);
  EXPECT_EQ(pair, (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(ConvertWide(text), "a<24:65533>b<24:65533>");
}

TEST_F(TextToStreamTest, AGreekLetterTakesTheFirstDocumentFontThatHasIt) {
  SetText({"one"});
  Doc->ParAt(0)->InsertRecord(0, csFont, FontManager->GetFontIndex("Greek Doc", kUndefined, false));
  ConvertWide(u"\x03b1");
  EXPECT_EQ(FontBeforeFirstChar(), "Greek Doc");
  EXPECT_EQ(FindFontForChar(*Doc, 0x3b1, Doc->Edit.TypingAttrs), "Greek Doc");
}

TEST_F(TextToStreamTest, WithoutADocumentFontTheFallbackChainDecides) {
  // Cyrillic: not in the plain face, nor in "Arial" (which resolves to it): "Times New Roman".
  ConvertWide(u"\x0436");
  EXPECT_EQ(FontBeforeFirstChar(), "Times New Roman");
  // Greek: none of the fallback faces; the installed families have it.
  EXPECT_EQ(FindFontForChar(*Doc, 0x3b1, Doc->Edit.TypingAttrs), "Greek Doc");
}

TEST_F(TextToStreamTest, ACharacterWithoutACodePageIsAWideRecord) {
  EXPECT_EQ(ConvertWide(u"x\x4e01"), "x<24:19969>");
  EXPECT_EQ(FontBeforeFirstChar(), "Plain");
  BuildTextStream(*Doc, WideEditText(u"\x4e01"), {}, idWide, Out);
  EXPECT_EQ(FontBeforeFirstChar(), "Han");
}

TEST_F(TextToStreamTest, ACharacterNoFontHasKeepsTheCurrentFont) {
  EXPECT_EQ(FindFontForChar(*Doc, 0x0F40, Doc->Edit.TypingAttrs), "");
  EXPECT_EQ(ConvertWide(u"\x0f40"), "<24:3904>");
  EXPECT_EQ(FontBeforeFirstChar(), "Plain");
}

}  // namespace
