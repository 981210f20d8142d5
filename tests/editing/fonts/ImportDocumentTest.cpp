/*
 * Builds short paragraphs and checks what leaves the document as bytes, as plain text and as
 * stored paragraphs. Wide turns the plain text back into UTF-16 for comparison; DescribeStream
 * makes the stored records readable. Records are inserted before the export, each at an offset
 * taken afresh from CharToOffset.
 */
#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "editing/ImportDocument.h"

using namespace typingtest;

namespace {

using ImportDocumentTest = TypingTest;

// Joins byte pairs with the low byte first: 01 4E gives U+4E01. An odd last byte is ignored.
std::u16string Wide(const TEditText& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

TEST_F(ImportDocumentTest, PlainTextKeepsBreaksTabsAndWideCharacters) {
  SetText({"a", "b", "tail"});
  TPar* first = Doc->ParAt(0);
  first->InsertRecord(first->CharToOffset(1), rcSpecialChar, ccTab);
  first->InsertRecord(first->CharToOffset(2), rcSpecialChar, ccPageBreak);
  first->InsertRecord(first->CharToOffset(3), rcWideChar, 0x4E01);
  TPar* second = Doc->ParAt(1);
  second->InsertRecord(second->CharToOffset(1), rcSpecialChar, ccLineBreak);
  second->InsertRecord(second->CharToOffset(2), rcSpecialChar, ccEmSpace);
  EXPECT_EQ(Wide(PlainTextOfDocument(*Doc, 2)), u"a\t\x000c\x4e01\r\nb\x000b \r\ntail");
  EXPECT_EQ(Wide(PlainTextOfDocument(*Doc, 3)), u"a\t\x000c\x4e01\r\nb\x000b \r\ntail\r\n");
}

TEST_F(ImportDocumentTest, StoredParagraphsCarryEachFormatThatDiffers) {
  SetText({"one", "two", "three", "rest"});
  // Centring only the middle paragraph makes it differ from both neighbours.
  Doc->ParAt(1)->Format.Set(psAlignment, paCentre);
  TMemory out;
  AppendStoredParagraphs(*Doc, 0, 3, true, out);
  // The first format is always written; the third equals the second's predecessor but not the
  // one written last.
  EXPECT_EQ(DescribeStream(out), "one<23:2>|#two<23:2>|#three<23:2>|#rest");
  TMemory whole;
  AppendStoredParagraphs(*Doc, 0, 2, false, whole);
  EXPECT_EQ(DescribeStream(whole), "one<23:2>|#two<23:2>|#");
}

}  // namespace
