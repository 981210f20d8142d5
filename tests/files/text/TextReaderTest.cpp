/*
 * Loads plain text from a fake file or from memory through LoadDocument and compares the resulting
 * paragraphs in a readable form. The cases cover line breaks, special characters, encodings,
 * windowless and preview documents, formatting taken from a template, and input long enough to be
 * read in pieces. The last test calls the encoding guess and its incremental UTF-8 check directly,
 * without a document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LoadFakes.h"
#include "../ParText.h"
#include "document/ContentStream.h"
#include "document/FormatDefaults.h"
#include "files/DocOpening.h"
#include "files/text/TextReader.h"
#include "platform/FakeFileService.h"

using namespace loadfakes;

namespace {

// In the rendered text a record appears as [type:value] and the paragraph mark as "|". For
// example, "a[23:9]b|" is "a", a tab, "b" and the end of the paragraph.
std::vector<std::string> RenderAll(const TFakeDoc& doc) {
  std::vector<std::string> pars;
  for (int32_t i = 0; i < doc.ParCount(); ++i) pars.push_back(ParText(*doc.ParAt(i)));
  return pars;
}

class TextReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The services hold plain pointers to the fakes of this fixture, so they stay valid when a
    // test replaces FDoc with a new document.
    FServices.Files = &FFiles;
    FServices.Ui = &FUi;
    FServices.Dispatcher = &FDispatcher;
    FDoc.SetState(dlsHasWindow, true);
    FDoc.SetState(dlsOpenAsTextWithoutQuestion, true);
  }
  bool Read(const std::string& bytes) {
    FFiles.AddFile("/t.txt", bytes);
    // The options also carry results such as ParCount, so each load starts from fresh ones. They
    // stay in the fixture for the test to inspect afterwards.
    FOptions = TDocOpeningOptions();
    FOptions.FileName = "/t.txt";
    FOptions.Format = kFormatPlainText;
    return LoadDocument(FDoc, FOptions, FServices);
  }

  TFakeFileService FFiles;
  TScriptedUi FUi;
  TScriptedDispatcher FDispatcher;
  TLoadServices FServices;
  TFakeDoc FDoc;
  TDocOpeningOptions FOptions;
};

using TPars = std::vector<std::string>;

TEST_F(TextReaderTest, LineBreaksAndSpecialCharacters) {
  // Literals are split after some hex escapes because an escape takes all the hex digits that
  // follow: "\x0f" joined to "b" would become a single escape. Characters that the code page has
  // stay as bytes, such as the euro sign as 0x80. Others become records of UTF-16 units, so
  // U+1F600 gives the pair 55357 and 56832.
  struct TCase {
    const char* Name;
    std::string Bytes;
    TPars Expected;
  } cases[] = {
      {"CR LF", "one\r\ntwo", {"one|", "two|"}},
      {"LF", "one\ntwo", {"one|", "two|"}},
      {"LF CR is one break", "one\n\rtwo", {"one|", "two|"}},
      {"CR alone", "a\rb\rc", {"a|", "b|", "c|"}},
      {"CR LF CR LF", "a\r\n\r\n", {"a|", "|"}},
      {"LF LF", "a\n\n", {"a|", "|"}},
      {"CR CR", "a\r\rb", {"a|", "|", "b|"}},
      {"final break leaves no empty paragraph", "a\r\n", {"a|"}},
      {"empty", "", {"|"}},
      {"tab, page and line break", "a\tb\x0c" "c\x0b" "d", {"a[23:9]b[23:8]c[23:7]d|"}},
      {"column break, hyphens", "a\x0f" "b\x10" "c\x1f" "d", {"a[23:6]b[23:13]c[23:16]d|"}},
      {"NUL and other control bytes vanish", std::string("a\0b\x01\x1e" "c", 6), {"abc|"}},
      {"0xA0 and the dashes", "a\xA0" "b\x96" "c\x97" "d", {"a[23:12]b[23:15]c[23:14]d|"}},
      {"8-bit text stays as it is", "caf\xE9 \x80", {"caf\xE9 \x80|"}},
      {"braces and backslashes are text", "{\\rtf1}", {"{\\rtf1}|"}},
      {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC", {"caf\xE9 \x80|"}},
      {"UTF-8 outside the code page", "\xCE\xB1\xCE\xB2", {"[24:945][24:946]|"}},
      {"UTF-8 beyond the BMP", "\xF0\x9F\x98\x80", {"[24:55357][24:56832]|"}},
      {"UTF-8 dashes and no-break space", "a\xE2\x80\x93" "b\xC2\xA0" "c", {"a[23:15]b[23:12]c|"}},
      {"UTF-8 with its mark", "\xEF\xBB\xBFx\r\ny", {"x|", "y|"}},
      {"invalid UTF-8 is 8-bit text", "\xC3\xA9 then \xE9", {"\xC3\xA9 then \xE9|"}},
      {"UTF-16 LE with its mark", std::string("\xFF\xFEh\0i\0\r\0\n\0\xB1\x03", 12), {"hi|", "[24:945]|"}},
      {"UTF-16 BE with its mark", std::string("\xFE\xFF\0h\0\xE9\0\n\0j", 10), {"h\xE9|", "j|"}},
      {"UTF-16 odd byte at the end", std::string("\xFF\xFEh\0i", 5), {"h|"}},
  };
  for (const TCase& c : cases) {
    FDoc = TFakeDoc();
    // The new document has lost the states from SetUp, so they must be set again before each load.
    FDoc.SetState(dlsHasWindow, true);
    FDoc.SetState(dlsOpenAsTextWithoutQuestion, true);
    ASSERT_TRUE(Read(c.Bytes)) << c.Name;
    EXPECT_EQ(RenderAll(FDoc), c.Expected) << c.Name;
    EXPECT_EQ(FOptions.ParCount, static_cast<int32_t>(c.Expected.size())) << c.Name;
    EXPECT_EQ(FDoc.Format, kFormatPlainText) << c.Name;
  }
}

TEST_F(TextReaderTest, WindowlessDocumentsCountAnUnfinishedLastParagraphOut) {
  // A new document is needed to get rid of the window state that SetUp has set.
  FDoc = TFakeDoc();
  FDoc.SetState(dlsWindowless, true);
  ASSERT_TRUE(Read("one\ntwo"));
  EXPECT_EQ(RenderAll(FDoc), (TPars{"one|", "two"}));
  // "two" has no break after it and gets no paragraph mark, so it is in the document but not in
  // the count. With a window, the same text counts as two.
  EXPECT_EQ(FOptions.ParCount, 1);
}

TEST_F(TextReaderTest, PreviewWithoutTextStaysEmpty) {
  FDoc.SetState(dlsPreviewNoText, true);
  ASSERT_TRUE(Read("some text\n"));
  EXPECT_EQ(FDoc.ParCount(), 1);
  EXPECT_EQ(FDoc.ParAt(0)->Stream.Size(), kRecordSize);  // only the closing paragraph end
}

TEST_F(TextReaderTest, ParagraphsTakeTheTemplatesFormat) {
  TFakeDoc templateDoc;
  TPar& first = *templateDoc.ParAt(0);
  // The format record in front of the template's text is repeated at the start of each loaded
  // paragraph, shown as [2:1], while the word "template" itself is not taken over.
  first.AppendRecord(csBold, 1);
  first.AppendText("template");
  first.Format = DefaultParFormat;
  first.Format.Set(psAlignment, paRight);
  templateDoc.Coding = 1049;
  FDispatcher.Template = &templateDoc;
  ASSERT_TRUE(Read("a\nb"));
  EXPECT_EQ(RenderAll(FDoc), (TPars{"[2:1][22:1049]a|", "[2:1][22:1049]b|"}));
  EXPECT_EQ(FDoc.ParAt(1)->Format[psAlignment], paRight);
  EXPECT_EQ(FDoc.Coding, 1049);
  EXPECT_EQ(FDoc.TemplatesAdopted, 1);
  // The template belongs to the dispatcher and must be handed back once for the one load that used
  // it.
  EXPECT_EQ(FDispatcher.TemplatesReleased, 1);

  // No template for a file in the templates folder, nor for a memory source.
  FDispatcher.TemplateFormats.clear();
  FDoc = TFakeDoc();
  TDocOpeningOptions memory;
  const std::string text = "m";
  memory.Source = kSourceMemory;
  memory.Format = kFormatPlainText;
  // The options only point into the text, so the string has to live until the load is done.
  memory.Buffer = text.data();
  memory.BufferSize = 1;
  ASSERT_TRUE(LoadDocument(FDoc, memory, FServices));
  EXPECT_TRUE(FDispatcher.TemplateFormats.empty());
}

using loadfakes::VariantOf;

TEST_F(TextReaderTest, TextCharsetChoosesTheFont) {
  FServices.FontCharsetVariant = VariantOf;
  FDoc.Charset = 204;
  ASSERT_TRUE(Read("x"));
  // The expected variant number is the default font times 1000 plus the charset, and it must stand
  // as a font record before the text.
  const int32_t font = DefaultCharAttrs[csFont] * 1000 + 204;
  EXPECT_EQ(RenderAll(FDoc), (TPars{"[0:" + std::to_string(font) + "]x|"}));
}

TEST_F(TextReaderTest, LongTextAcrossWindows) {
  std::string text;
  TPars expected;
  for (int line = 0; line < 30000; ++line) {
    const std::string words = "l\xC3\xA9gne " + std::to_string(line);  // multi-byte sequences everywhere
    // The three kinds of break take turns. Each line starts with a letter, so a CR is never
    // followed by the LF of another break and no two breaks merge into one.
    text += words + (line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r");
    expected.push_back("l\xE9gne " + std::to_string(line) + "|");
  }
  ASSERT_GT(text.size(), 300000u);
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(RenderAll(FDoc), expected);
}

TEST(TextEncoding, Guesses) {
  struct TCase {
    std::string Bytes;
    TTextEncoding Encoding;
    int32_t Mark;
  } cases[] = {
      {"plain", TTextEncoding::Ansi, 0},
      {"caf\xC3\xA9", TTextEncoding::Utf8, 0},
      {"caf\xE9", TTextEncoding::Ansi, 0},
      {"\xC0\x80", TTextEncoding::Ansi, 0},           // overlong
      {"\xED\xA0\x80", TTextEncoding::Ansi, 0},       // a surrogate
      {"\xF4\x90\x80\x80", TTextEncoding::Ansi, 0},   // beyond U+10FFFF
      {"ab\xC3", TTextEncoding::Ansi, 0},             // cut short
      {"\xEF\xBB\xBFplain", TTextEncoding::Utf8, 3},
      {"\xFF\xFE", TTextEncoding::Utf16LE, 2},
      {"\xFE\xFF", TTextEncoding::Utf16BE, 2},
  };
  for (const TCase& c : cases) {
    const TTextEncodingGuess guess = GuessTextEncoding(c.Bytes);
    // Pure ASCII without a mark is reported as Ansi, although it is valid UTF-8 too. Utf8 takes
    // either a mark or at least one well-formed multi-byte sequence.
    EXPECT_EQ(guess.Encoding, c.Encoding) << c.Bytes;
    EXPECT_EQ(guess.MarkLength, c.Mark) << c.Bytes;
  }
  // Pieces that split a sequence are checked as one text.
  TUtf8Check check;
  check.Feed(reinterpret_cast<const uint8_t*>("\xE2\x82"), 2);
  // E2 82 AC is the euro sign. After two of its bytes the sequence is still open, so the text so
  // far is not valid; the check keeps this state between the calls and the third byte completes
  // it.
  EXPECT_FALSE(check.Valid());
  check.Feed(reinterpret_cast<const uint8_t*>("\xAC"), 1);
  EXPECT_TRUE(check.Valid());
  EXPECT_TRUE(check.HasMultiByte());
}

}  // namespace
