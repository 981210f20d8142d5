// The plain-text writer: 8-bit text as UTF-8 with LF line ends, UTF-16 as the text service gives
// it, list numbers, single-line text and the dropped final line break of files.
#include <gtest/gtest.h>

#include "../SaveSupport.h"
#include "document/AutoList.h"
#include "platform/FakeFileService.h"
#include "../rtf/RtfReadBack.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using namespace savetest;

namespace {

std::string SaveText(TDoc& doc, uint8_t flags = 0) {
  TFakeFileService files;
  TSaveServices services;
  services.Files = &files;
  TDocSavingOptions options;
  options.Format = kFormatPlainText;
  options.Flags = flags | sfCopy;
  options.FileName = "/out.txt";
  options.Range = MainTextRange(doc);
  if (WriteDocument(doc, options, services) != srSaved) return "#failed";
  return files.Find("/out.txt")->Data;
}

std::u16string Units(const std::string& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  return units;
}

// Gives the paragraph a list of one level and the label text (ending in its follow character).
TAutoList* Number(TDoc& doc, int32_t index, int32_t format, const std::string& label) {
  TAutoList* list = doc.NewList();
  list->Type = ltSingleLevel;
  list->Levels[0].NumberFormat = format;
  TPar& par = *doc.ParAt(index);
  par.Format.Set(psList, static_cast<int32_t>(list->Handle));
  par.SetListLabel(std::make_unique<TPar>(nullptr));
  par.ListLabel()->AppendText(label);
  par.ListLabel()->AppendRecord(rcSpecialChar, ccTab);
  return list;
}

TEST(TextWriter, ThreeLettersGiveExactlyThreeBytes) {
  TDoc doc(true);
  SetMainText(doc, {"abc"});
  EXPECT_EQ(SaveText(doc), "abc");
  EXPECT_EQ(WriteToMemory(doc, kFormatPlainText), "abc\n");
}

// Only a final line break is left out of a file: a last paragraph without a mark (as a
// windowless document read from a file keeps it) ends in its last character, also a UTF-16 one.
TEST(TextWriter, ALastParagraphWithoutAMarkKeepsItsLastCharacter) {
  struct Case {
    const char* name;
    uint8_t flags;
    int32_t wideChar;  // appended to "abc" as a UTF-16 character, 0 for none
    std::string expected;
  };
  const Case cases[] = {
      {"8-bit", 0, 0, "abc"},
      {"8-bit, a final UTF-16 character", 0, 0x010D, "abc\xc4\x8d"},
      {"UTF-16", sfUnicode, 0, std::string("a\0b\0c\0", 6)},
      {"UTF-16, a final UTF-16 character", sfUnicode, 0x010D, std::string("a\0b\0c\0\x0d\x01", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDoc doc(true);
    TPar& par = *doc.ParAt(0);
    par.AppendText("abc");
    if (c.wideChar) par.AppendRecord(rcWideChar, c.wideChar);
    EXPECT_EQ(SaveText(doc, c.flags), c.expected);
  }
  // Two paragraphs, the last without a mark: only the first one's mark is a line break.
  TDoc doc(true);
  SetMainText(doc, {"ab"});
  doc.AppendPar(stMain, DefaultParFormat)->AppendText("cd");
  EXPECT_EQ(SaveText(doc), "ab\ncd");
}

TEST(TextWriter, EightBitTextIsUtf8WithLineFeeds) {
  TDoc doc(true);
  SetMainText(doc, {"caf\xe9", ""});
  TPar& par = *doc.ParAt(0);
  par.InsertRecord(par.Stream.Size() - 8, rcSpecialChar, ccEmDash);
  par.InsertRecord(par.Stream.Size() - 8, rcWideChar, 0x20AC);
  par.InsertRecord(par.Stream.Size() - 8, rcSpecialChar, ccPageBreak);
  par.InsertRecord(par.Stream.Size() - 8, rcSpecialChar, ccOptionalHyphen);
  par.InsertRecord(par.Stream.Size() - 8, rcSpecialChar, ccNoteRef);
  EXPECT_EQ(SaveText(doc), "caf\xc3\xa9\xe2\x80\x94\xe2\x82\xac\f\n");
  // Single-line: breaks, tabs and page breaks become blanks, soft hyphens and dashes "-".
  EXPECT_EQ(SaveText(doc, sfSingleLine), "caf\xc3\xa9-\xe2\x82\xac - ");
}

TEST(TextWriter, Utf16IsLittleEndianWithoutAByteOrderMark) {
  TDoc doc(true);
  SetMainText(doc, {"a\xe9", "b"});
  doc.ParAt(1)->InsertRecord(0, rcWideChar, 0xFF21);
  EXPECT_EQ(Units(SaveText(doc, sfUnicode)), u"a\u00e9\r\n\uff21b");
  EXPECT_EQ(SaveText(doc, sfUnicode).substr(0, 2), std::string("a\0", 2));
}

TEST(TextWriter, ListNumbersAndBulletsStartTheirParagraphsInFiles) {
  TDoc doc(true);
  SetMainText(doc, {"item", "point"});
  Number(doc, 0, nfArabic, "1.");
  Number(doc, 1, nfBullet, "\xb7");
  EXPECT_EQ(SaveText(doc), "1. item\n* point");
  EXPECT_EQ(Units(SaveText(doc, sfUnicode)), u"1. item\r\n* point");
  EXPECT_EQ(WriteToMemory(doc, kFormatPlainText), "item\npoint\n");  // memory: no numbers
}

}  // namespace

namespace {

// Note reference marks are written as the page shows them: "here¹" is "here1" in text, not
// "here" (tests/data/rtf/fields.rtf holds two automatic footnotes), in 8-bit and UTF-16 text.
TEST(TextWriter, NoteReferenceMarksAreWrittenAsTheirNumbers) {
  TDoc doc(true);
  ASSERT_TRUE(rtftest::ReadInto(doc, testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "fields.rtf")));
  const std::string text = SaveText(doc);
  EXPECT_NE(text.find("A note1 and text after it."), std::string::npos) << text;
  EXPECT_NE(text.find("Another2 and a link."), std::string::npos) << text;
  const std::u16string units = Units(SaveText(doc, sfUnicode));
  EXPECT_NE(units.find(u"Another2 and"), std::u16string::npos);
}

}  // namespace
