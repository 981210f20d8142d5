// The code page of 8-bit Word 6/95 text: the character set of the font it is shown in, where the
// runs name no font the style sheet's standard font's, and for a font without a set the code page
// of the text's language (the document's where the text names none), only then the user's.
#include <gtest/gtest.h>

#include "WordTestSupport.h"
#include "formats/LibreOfficeText.h"
#include "support/TestSupport.h"

using wordread::TWordRun;

namespace {

// The fixture (tests/data/doc/README.md) keeps its one stream in consecutive sectors from here.
constexpr size_t kStreamAt = 1536;

// The fixture's first line, in code page 1251, read in 1251 and in 1252.
const std::string kCyrillic = "Съешь же ещё этих мягких булок, да выпей-ка";
const std::string kLatin = "Ñúåøü æå åù¸ ýòèõ ìÿãêèõ áóëîê, äà âûïåé-êà";
// The same bytes in code page 1250.
const std::string kCentralEuropean = "Ńúĺřü ćĺ ĺů¸ ýňčő ě˙ăęčő áóëîę, äŕ âűďĺé-ęŕ";

std::string Fixture() {
  return testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "doc" / "word6-cyrillic.doc");
}

uint32_t StreamGet32(const std::string& file, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(file[kStreamAt + at + static_cast<size_t>(i)]);
  return value;
}

// Replaces the only occurrence of a byte string inside the stream.
void ReplaceOnce(std::string& file, const std::string& from, const std::string& to) {
  const size_t at = file.find(from, kStreamAt);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(file.find(from, at + 1), std::string::npos);
  ASSERT_EQ(from.size(), to.size());
  file.replace(at, to.size(), to);
}

TEST(WordCodePages, Word6TextThatNamesNoFontReadsInTheStandardFontsCodePage) {
  rtftest::TFontEnvironment fonts;
  const std::string file = Fixture();
  ASSERT_GT(file.size(), kStreamAt + 1536);
  TWordRun run(file);
  ASSERT_TRUE(run.Ok);
  const std::string libreOffice =
      testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "doc-text" / "word6-cyrillic.txt");
  EXPECT_TRUE(libreofficetext::MatchesBarListLabels(run.MainPlainText(), libreOffice))
      << run.MainPlainText() << "\nLibreOffice: " << libreOffice;
  EXPECT_EQ(run.MainPlainText().rfind(kCyrillic, 0), 0u) << run.MainPlainText();
}

TEST(WordCodePages, AFontWithoutACharacterSetShowsTheTextInItsLanguagesCodePage) {
  rtftest::TFontEnvironment fonts;
  // The style "Default" sets the language of all text with sprmCLid (97), English (US) as stored.
  const std::string styleLanguage("\x61\x09\x04", 3);
  struct TCase {
    const char* Name;
    int FontSet;          // the standard font's character set; -1: no font table at all
    uint16_t FibLanguage;  // the document's language
    int TextLanguage;     // the style's; -1: the style names none
    const std::string& Expected;
  };
  const TCase cases[] = {
      {"a Cyrillic standard font, English text", 204, 0x409, 0x409, kCyrillic},
      {"a Western standard font, Russian text", 0, 0x419, 0x419, kLatin},
      {"a font without a set, Russian text", 1, 0x409, 0x419, kCyrillic},
      {"a font without a set, English text in a Russian document", 1, 0x419, 0x409, kLatin},
      {"a font without a set, text of the Russian document's language", 1, 0x419, -1, kCyrillic},
      {"a font without a set, text of the English document's language", 1, 0x409, -1, kLatin},
      {"no font table, text of the Russian document's language", -1, 0x419, -1, kCyrillic},
      {"no font table, text of the English document's language", -1, 0x409, -1, kLatin},
      {"a font without a set, text of the Polish document's language", 1, 0x415, -1, kCentralEuropean},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string file = Fixture();
    file[kStreamAt + 6] = static_cast<char>(c.FibLanguage & 0xFF);
    file[kStreamAt + 7] = static_cast<char>(c.FibLanguage >> 8);
    if (c.FontSet >= 0) file[kStreamAt + StreamGet32(file, 0xD0) + 2 + 4] = static_cast<char>(c.FontSet);
    else std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(kStreamAt + 0xD4), 4, '\0');  // lcbSttbfFfn
    // No language: a third sprmCHps of the size the style sets already.
    ReplaceOnce(file, styleLanguage,
                c.TextLanguage < 0 ? std::string("\x63\x18\x00", 3)
                                   : std::string{'\x61', static_cast<char>(c.TextLanguage & 0xFF), static_cast<char>(c.TextLanguage >> 8)});
    TWordRun run(file);
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.MainPlainText().substr(0, c.Expected.size()), c.Expected);
  }
}

// A Word 6/95 font table of one font (-1: no table), and a style sheet with no styles whose
// header names font 0 as the standard font.
std::string Word6FontTable(int charset) {
  if (charset < 0) return {};
  const std::string name = "Times New Roman";
  std::string ffn(6, '\0');
  ffn[0] = static_cast<char>(5 + name.size() + 1);
  ffn[4] = static_cast<char>(charset);
  ffn += name;
  ffn.push_back('\0');
  std::string table;
  wordread::Add16(table, static_cast<uint32_t>(2 + ffn.size()));
  return table + ffn;
}

std::string Word6StyleSheetHeader() {
  std::string stsh;
  wordread::Add16(stsh, 14);  // the header's size
  wordread::Add16(stsh, 0);   // no styles
  wordread::Add16(stsh, 8);
  stsh.resize(2 + 14, '\0');  // the standard font: 0
  return stsh;
}

// The document information a Word 6/95 file keeps as 8-bit strings (title, author) is in the
// document's code page: the standard font's set, else the document's language's.
TEST(WordCodePages, Word6DocumentInformationReadsInTheDocumentsCodePage) {
  rtftest::TFontEnvironment fonts;
  const std::string title = "\xCF\xF0\xE8\xE2\xE5\xF2";  // in code page 1251
  const std::u16string cyrillic = u"\u041F\u0440\u0438\u0432\u0435\u0442";
  const std::u16string latin = u"\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2";
  struct TCase {
    const char* Name;
    int FontSet;  // -1: no font table
    uint16_t Language;
    const std::u16string& Expected;
  } const cases[] = {
      {"a Cyrillic standard font", 204, 0x409, cyrillic},
      {"a Western standard font in a Russian document", 0, 0x419, latin},
      {"a standard font without a set in a Russian document", 1, 0x419, cyrillic},
      {"no font table in a Russian document", -1, 0x419, cyrillic},
      {"a standard font without a set in an English document", 1, 0x409, latin},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    wordread::TWordSample file;
    file.Word6 = true;
    file.Pieces.push_back({u"Text\r", true});
    file.Fonts = Word6FontTable(c.FontSet);
    file.Styles = Word6StyleSheetHeader();
    // SttbfAssoc: its size, then counted strings; the title is the third.
    std::string assoc(2, '\0');
    for (const std::string& text : {std::string(), std::string(), title}) {
      assoc.push_back(static_cast<char>(text.size()));
      assoc += text;
    }
    wordread::Put16(assoc, 0, static_cast<uint32_t>(assoc.size()));
    file.Assoc = assoc;
    file.Language = c.Language;
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Document.Properties.Title, c.Expected);
  }
}

}  // namespace
