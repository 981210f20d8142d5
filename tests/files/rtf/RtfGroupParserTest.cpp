#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"

using rtftest::TRtfRun;
using Pars = std::vector<std::string>;

namespace {

using rtftest::Rtf;

using loadfakes::VariantOf;

TEST(RtfGroupParser, GroupEndRestoresTheCharacterFormat) {
  TRtfRun run(Rtf("{\\b bold} plain\\par"));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Pars(), (Pars{"[2:1]bold[2:0] plain|", ""}));
}

TEST(RtfGroupParser, ParagraphsRestateTheFormatInForce) {
  TRtfRun run(Rtf("\\b\\i one\\par two{\\b0 x}\\par"));
  EXPECT_EQ(run.Pars(), (Pars{"[2:1][3:1]one|", "[3:1][2:1]two[2:0]x[2:1]|", "[3:1][2:1]"}));
}

TEST(RtfGroupParser, BackslashBeforeALineBreakEndsTheParagraph) {
  EXPECT_EQ(TRtfRun(Rtf("a\\\nb\\\r\nc")).Pars(), (Pars{"a|", "b|", "c"}));
  // A bare line break in the text is no character.
  EXPECT_EQ(TRtfRun(Rtf("a\\\nb\r\nc")).Pars(), (Pars{"a|", "bc"}));
}

TEST(RtfGroupParser, SymbolsAndEscapes) {
  struct TCase {
    const char* Body;
    const char* Chars;
  } cases[] = {
      {"\\'e9", "\xE9"},
      {"a\\'0db", "ab"},
      {"\\'96\\'97\\'a0\\'09", "{15}{14}{12}{9}"},
      {"\\'5c\\'7b\\'7d", "\\{}"},
      {"\\\\\\{\\}", "\\{}"},
      {"\\-\\_\\~", "{16}{13}{12}"},
      {"a\\'zzb", "azzb"},
      {"\\|\\:x", "x"},
      {"\x96\x97\xA0\t", "{15}{14}{12}{9}"},
      {"a\x01\x1F" "b", "ab"},
      {"\\tab\\emdash\\endash\\line", "{9}{14}{15}{7}"},
      {"\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", "\x95\x91\x92\x93\x94"},
  };
  for (const TCase& c : cases) {
    TRtfRun run(Rtf(c.Body));
    EXPECT_EQ(run.Text(), c.Chars) << c.Body;
  }
}

TEST(RtfGroupParser, UnicodeCharactersAndTheirFallbacks) {
  struct TCase {
    const char* Body;
    const char* Chars;
  } cases[] = {
      {"\\u8364?x", "\x80x"},                     // the euro sign is a byte of code page 1252
      {"\\uc2\\u8364 abc", "\x80" "c"},           // two fallback letters
      {"\\uc0\\u8364 x", "\x80x"},
      {"\\u8364\\'80x", "\x80x"},                 // an escape counts as one
      {"\\uc1\\u8364{\\i x}yz", "\x80z"},         // a group is skipped without counting
      {"\\uc3\\u8364 a}b", "\x80"},               // the fallback never leaves the group
      {"\\u-3913?", "<U+F0B7>"},                  // negative: modulo 65536
      {"\\u8211?", "{15}"},                       // en dash: a special character
      {"\\u9?", "{9}"},
      {"\\u12354?", "<U+3042>"},
  };
  for (const TCase& c : cases) {
    TRtfRun run(Rtf(c.Body));
    EXPECT_EQ(run.Text(), c.Chars) << c.Body;
  }
}

TEST(RtfGroupParser, UnicodeCharacterOfAnotherCodePageSwitchesTheFontForItself) {
  TRtfRun run(Rtf("\\u945?b"), false, VariantOf);
  // Alpha is 0xE1 in code page 1253: the default font in the Greek charset (161) around it.
  EXPECT_EQ(run.Pars(), (Pars{"[0:161]\xE1[0:0]b"}));
}

TEST(RtfGroupParser, UnknownGroupsAndWordsVanish) {
  EXPECT_EQ(TRtfRun(Rtf("a{\\*\\foo b{c}}d\\zzz e")).Text(), "ade");
  EXPECT_EQ(TRtfRun(Rtf("a{\\*\\fldinst b}c")).Text(), "ac");
  // A known destination without its own handling here is skipped whole as well.
  EXPECT_EQ(TRtfRun(Rtf("a{\\comment b{c}}d")).Text(), "ad");
}

TEST(RtfGroupParser, RawBinaryDataCannotBreakTheGroups) {
  EXPECT_EQ(TRtfRun(Rtf("a\\bin4 {}}}b")).Text(), "ab");
  EXPECT_EQ(TRtfRun(Rtf("a{\\*\\blob \\bin3 }}}c}b")).Text(), "ab");
  // A length beyond the end stops at the end.
  TRtfRun beyond(Rtf("a\\bin999999 b"));
  EXPECT_TRUE(beyond.Ok);
  EXPECT_EQ(beyond.Text(), "a");
}

TEST(RtfGroupParser, DamagedInputEndsWithWhatWasRead) {
  TRtfRun truncated("{\\rtf1 {\\b abc");
  EXPECT_TRUE(truncated.Ok);
  EXPECT_EQ(truncated.Pars(), (Pars{"[2:1]abc[2:0]"}));

  for (const char* bytes : {"{\\rtf1 a\\", "{\\rtf1 a\\'", "{\\rtf1 a\\'4", "{\\rtf1 a\\u", "{\\rtf1 a\\u65",
                            "{\\rtf1 {\\*", "{", "", "}}}}", "{\\rtf1 \\bin"}) {
    TRtfRun run(bytes);
    EXPECT_TRUE(run.Ok) << bytes;
  }
  EXPECT_EQ(TRtfRun("{\\rtf1 a\\").Text(), "a");
}

TEST(RtfGroupParser, DeepNestingIsCappedAndSkipped) {
  std::string deep = "{\\rtf1 a";
  deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "b}";
  TRtfRun run(deep);
  EXPECT_TRUE(run.Ok);
  // Everything below the cap is skipped as one group; the text around it stays.
  EXPECT_EQ(run.Text(), "ab");

  TRtfRun unclosed("{\\rtf1 a" + std::string(100000, '{'));
  EXPECT_TRUE(unclosed.Ok);
  EXPECT_EQ(unclosed.Text(), "a");

  // Shallow nesting is read.
  EXPECT_EQ(TRtfRun(Rtf(std::string(50, '{') + "x" + std::string(50, '}'))).Text(), "x");
}

TEST(RtfGroupParser, SkippedTextLeavesNoCharacters) {
  EXPECT_EQ(TRtfRun(Rtf("{\\deleted gone\\par\\tab\\'e9}kept")).Text(), "kept");
}

TEST(RtfGroupParser, TheSlidingWindowReadsWhatMemoryReads) {
  // Words, escapes and groups fall across the window boundaries of a file read in pieces.
  std::string body;
  for (int i = 0; body.size() < 300000; ++i)
    body += "text" + std::to_string(i) + "\\'e9{\\b bold\\u8364?}\\fs" + std::to_string(20 + i % 7) + " x\\par ";
  const std::string rtf = Rtf(body);
  TRtfRun memory(rtf);
  TRtfRun file(rtf, true);
  ASSERT_TRUE(file.Ok);
  EXPECT_GT(file.Document.StoryCount(stMain), 1000);
  EXPECT_EQ(file.Pars(), memory.Pars());
}

TEST(RtfGroupParser, MacCharset) {
  // 0x8E is e-acute in the Macintosh set and 0xE9 in code page 1252.
  EXPECT_EQ(TRtfRun("{\\rtf1\\mac \x8E\\'8e}").Text(), "\xE9\xE9");
}

}  // namespace
