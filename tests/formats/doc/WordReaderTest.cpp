// Word binary documents built in the tests: streams and versions, the text of pieces and
// stories, document settings and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WordTestSupport.h"
#include "document/DocFlags.h"
#include "document/Section.h"
#include "files/LoadMessages.h"

using wordread::TSamplePiece;
using wordread::TWordSample;
using wordread::TWordRun;

namespace {

TWordSample Plain(const std::u16string& text, bool is8Bit = false) {
  TWordSample file;
  file.Pieces.push_back({text, is8Bit});
  return file;
}

TEST(WordReader, ReadsItsTablesFromTheStreamTheFibNames) {
  rtftest::TFontEnvironment fonts;
  for (const bool table1 : {false, true}) {
    TWordSample file = Plain(u"Hello world\r");
    file.Table1 = table1;
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << table1;
    EXPECT_EQ(run.Text(), "Hello world|") << table1;
    // The FIB naming the other table stream: no tables, the read error.
    std::string bytes = file.Build();
    // Flip the FIB's table bit inside the built file: the stream it names is missing.
    const size_t fib = bytes.find(std::string("\xEC\xA5", 2));
    ASSERT_NE(fib, std::string::npos);
    bytes[fib + 0x0B] = static_cast<char>(bytes[fib + 0x0B] ^ 2);
    TWordRun broken(bytes);
    EXPECT_FALSE(broken.Ok) << table1;
    EXPECT_TRUE(broken.Messages.Shown(kMsgErrorOpeningDocument)) << table1;
  }
}

TEST(WordReader, AWord6FileReadsEveryTableFromItsOneStream) {
  rtftest::TFontEnvironment fonts;
  for (const bool complex : {false, true}) {
    TWordSample file = Plain(u"Old text\rSecond\r", true);
    file.Word6 = true;
    file.Complex = complex;
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << complex;
    EXPECT_EQ(run.Text(), "Old text|Second|") << complex;
  }
}

TEST(WordReader, PiecesOfBothEncodingsReadAsOneText) {
  rtftest::TFontEnvironment fonts;
  TWordSample file;
  file.Pieces = {{u"One ", true}, {u"two \u4E2D ", false}, {u"three\u00E9\r", true}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "One two <U+4E2D> three\xE9|");
}

TEST(WordReader, ControlCharactersBecomeTheModelsSpecialCharacters) {
  rtftest::TFontEnvironment fonts;
  const struct {
    std::u16string text;
    const char* expected;
  } cases[] = {
      {u"a\tb\r", "a{9}b|"},
      {u"a\vb\r", "a{7}b|"},
      {u"a\fb\r", "a{8}b|"},
      {u"a\x000E" u"b\r", "a{6}b|"},
      {u"a\x001E" u"b\x001F" u"c\r", "a{13}b{16}c|"},
      {u"a\u2013b\u2014c\u00A0d\r", "a{15}b{14}c{12}d|"},
      {u"a\x0001\x0003" u"b\r", "ab|"},  // other controls
      // A cell mark outside a table (its paragraph's table properties not found) ends the
      // paragraph, so the texts on either side stay apart.
      {u"a\x0007" u"b\r", "a|b|"},
      {u"a\x0013 PAGE \x0014" u"3\x0015" u"b\r", "a3b|"},  // a field without its property
  };
  for (const auto& c : cases) {
    TWordRun run(Plain(c.text).Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), c.expected);
  }
}

// A document large enough to show progress: the bar moves with the paragraphs read, up to the
// end of the text, even though the whole text lies in one piece.
TEST(WordReader, TheProgressFollowsTheParagraphsRead) {
  rtftest::TFontEnvironment fonts;
  std::u16string text;
  while (text.size() <= 600000) text += u"A line of a long document.\r";
  TWordRun run(Plain(text).Build());
  ASSERT_TRUE(run.Ok);
  std::vector<int64_t> steps;
  bool reading = false;
  for (const std::string& entry : run.Ui.Log) {
    // The reader's own progress runs over the text's CPs.
    if (entry.rfind("start ", 0) == 0) reading = entry.rfind("start " + std::to_string(text.size()) + " ", 0) == 0;
    else if (reading && entry.rfind("step ", 0) == 0) steps.push_back(std::stoll(entry.substr(5)));
  }
  ASSERT_GE(steps.size(), 2u);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_GT(steps.front(), 0);
  EXPECT_LE(steps.front(), 28) << "the first paragraph's end";
  EXPECT_EQ(steps.back(), static_cast<int64_t>(text.size()));
}

TEST(WordReader, AnEncryptedDocumentIsRefusedWithItsMessage) {
  rtftest::TFontEnvironment fonts;
  TWordSample file = Plain(u"Secret\r");
  file.Encrypted = true;
  TWordRun run(file.Build());
  EXPECT_FALSE(run.Ok);
  ASSERT_EQ(run.Messages.Count(), 1u);
  EXPECT_EQ(run.Messages[0].Text,
            "Document \"/doc.doc\" cannot be opened because Quillora does not support MS Word encrypted documents.");
}

TEST(WordReader, ATextPiecePastTheStreamIsTheReadError) {
  rtftest::TFontEnvironment fonts;
  TWordSample file = Plain(u"Short\r");
  file.Ccp[0] = 6;
  std::string bytes = file.Build();
  // The piece table's fc of the one piece, moved far behind the stream.
  // The CLX: its piece table of one piece (CPs 0 and 6), then the piece's descriptor.
  std::string clx(1, '\x02');
  wordread::Add32(clx, 16);
  wordread::Add32(clx, 0);
  wordread::Add32(clx, 6);
  const size_t fib = bytes.find(std::string("\xEC\xA5", 2));
  const size_t at = bytes.find(clx, fib + 1536);
  ASSERT_NE(at, std::string::npos);
  wordread::Put32(bytes, at + clx.size() + 2, 0x00FFFFF0);
  TWordRun run(bytes);
  EXPECT_FALSE(run.Ok);
  EXPECT_TRUE(run.Messages.Shown(kMsgErrorOpeningDocument));
}

std::string DopWith(size_t offset, uint16_t value) {
  std::string dop(500, '\0');
  wordread::Put16(dop, offset, value);
  return dop;
}

TEST(WordReader, DocumentSettingsComeFromTheDop) {
  rtftest::TFontEnvironment fonts;
  struct TCase {
    size_t offset;
    uint16_t value;
    int32_t scale, fit, firstFootnote, tabWidth;
  };
  const TCase cases[] = {
      {0x52, 5 << 3, 100, zmFixed, 1, 720},                  // zoom 5 %
      {0x52, 501 << 3, 100, zmFixed, 1, 720},                // zoom 501 %
      {0x52, 150 << 3 | 1 << 12, 150, zmWholePage, 1, 720},  // zoom kind 1
      {0x52, 80 << 3 | 2 << 12, 80, zmPageWidth, 1, 720},
      {0x52, 90 << 3 | 3 << 12, 90, zmTextWidth, 1, 720},
      {0x02, 0, 100, zmFixed, 1, 720},                       // nFtn 0
      {0x02, 5 << 2, 100, zmFixed, 5, 720},
      {0x0A, 0, 100, zmFixed, 1, 720},                       // dxaTab 0 keeps the default
      {0x0A, 360, 100, zmFixed, 1, 360},
  };
  for (const TCase& c : cases) {
    TWordSample file = Plain(u"Text\r");
    file.Dop = DopWith(c.offset, c.value);
    if (c.offset != 0x52) wordread::Put16(file.Dop, 0x52, 100 << 3);
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Document.SavedView.Scale, c.scale) << c.offset << " " << c.value;
    EXPECT_EQ(run.Document.SavedView.Fit, c.fit) << c.offset << " " << c.value;
    EXPECT_EQ(run.Document.SectionAt(0)->Footnotes.FirstNumber, c.firstFootnote) << c.offset << " " << c.value;
    EXPECT_EQ(run.Document.DefaultTabWidth, c.tabWidth) << c.offset << " " << c.value;
  }
}

}  // namespace
