// Document information of Word binary documents: the associated strings, the summary
// information property set and the information-only preview.
#include <gtest/gtest.h>

#include "WordTestSupport.h"
#include "formats/PropertySet.h"
#include "formats/doc/WordDateTime.h"

using wordread::Add16;
using wordread::Add32;
using wordread::TWordSample;
using wordread::TWordRun;

namespace {

// SttbfAssoc with UTF-16 strings: index 2 title, 3 subject, 4 keywords, 5 comments, 6 author.
std::string Assoc(const std::vector<std::u16string>& strings) {
  std::string sttb;
  // The leading 0xFFFF marks a table of 16-bit characters, so the next word is the string count
  // and each length below counts UTF-16 units, not bytes.
  Add16(sttb, 0xFFFF);
  Add16(sttb, static_cast<uint32_t>(strings.size()));
  // No extra data follows the strings, so the next length comes straight after the last character.
  Add16(sttb, 0);
  for (const std::u16string& text : strings) {
    Add16(sttb, static_cast<uint32_t>(text.size()));
    for (const char16_t c : text) Add16(sttb, c);
  }
  return sttb;
}

// A summary-information property set: its code page and 8-bit texts by property id.
std::string SummaryInformation(int32_t codePage, const std::vector<std::pair<uint32_t, std::string>>& texts) {
  std::string set;
  Add16(set, 0xFFFE);
  Add16(set, 0);
  Add32(set, 0x00020006);
  set.append(16, '\0');
  Add32(set, 1);
  set.append(16, '\x11');  // the format id
  // The section's offset from the start of the set: the fields above plus this one take 2 + 2 + 4
  // + 16 + 4 + 16 + 4 = 48 bytes. A field added to the header must change it.
  Add32(set, 48);
  std::string values;
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  const uint32_t count = static_cast<uint32_t>(texts.size() + 1);
  // Offsets count from the start of the section, whose size and count take 8 bytes and each
  // id/offset pair 8 more. With one text there are two entries, so the values start at 24.
  const uint32_t valuesAt = 8 + 8 * count;
  entries.emplace_back(1, valuesAt);
  Add32(values, 2);
  Add16(values, static_cast<uint32_t>(codePage));
  Add16(values, 0);
  for (const auto& [id, text] : texts) {
    // Taken before the value is appended, so it points at the type word. The code page value fills
    // the first 8 bytes, which puts the first text at valuesAt + 8.
    entries.emplace_back(id, valuesAt + static_cast<uint32_t>(values.size()));
    Add32(values, 30);
    // The length counts the closing zero but not the padding to four bytes: "Title" stores 6 and
    // takes 8.
    Add32(values, static_cast<uint32_t>(text.size() + 1));
    values += text;
    values.push_back('\0');
    while (values.size() % 4) values.push_back('\0');
  }
  std::string section;
  Add32(section, valuesAt + static_cast<uint32_t>(values.size()));
  Add32(section, count);
  for (const auto& [id, offset] : entries) {
    Add32(section, id);
    Add32(section, offset);
  }
  return set + section + values;
}

// The property set is added for Word 6/95 too, so that a test can show it is ignored there.
TWordSample WithInformation(int32_t codePage, bool word6 = false, const std::string& title = "Summary \xC0 Title",
                            const std::string& saver = "Saver") {
  TWordSample file;
  file.Word6 = word6;
  file.Pieces.push_back({u"Body text\r", word6});
  // Title stands in both sources with different words, so the result tells which one was used.
  file.Assoc = Assoc({u"", u"", u"Assoc Title", u"Assoc Subject", u"", u"", u"Assoc Author"});
  if (word6) {
    // Word 6/95: 8-bit strings after a 16-bit size.
    file.Assoc = std::string(2, '\0');
    for (const std::string text : {"", "", "Assoc Title", "Assoc Subject", "", "", "Assoc Author"}) {
      file.Assoc.push_back(static_cast<char>(text.size()));
      file.Assoc += text;
    }
  }
  // Only title and last saver are set here; subject and author can come from the associated
  // strings alone.
  file.ExtraStreams.emplace_back(u"\x05SummaryInformation",
                                 SummaryInformation(codePage, {{2, title}, {8, saver}}));
  return file;
}

// Where the property set is ignored, the title falls back to the associated one and the last saver
// stays empty, as the associated strings hold none.
TEST(WordInfo, SummaryInformationInAWesternCodePageOverridesTheAssociatedStrings) {
  rtftest::TFontEnvironment fonts;
  const struct {
    int32_t codePage;
    bool word6;
    std::string stored;
    std::string saver;
    const char16_t* title;
    const char16_t* lastSavedBy;
  } cases[] = {
      {1252, false, "Summary \xC0 Title", "Saver", u"Summary \xC0 Title", u"Saver"},
      {1251, false, "\xC0", "Saver", u"\u0410", u"Saver"},  // Cyrillic A, kept whatever the user's code page
      {65001, false, "Summary \xC3\x80 Title", "Saver", u"Summary \xC0 Title", u"Saver"},
      // UTF-16: Greek and Japanese, and a last Latin letter whose high byte is zero.
      {1200, false, std::string("\xA3\x03\x87\x65T\0", 6), std::string("S\0a\0v\0e\0r\0\0\0", 12), u"\u03A3\u6587T",
       u"Saver"},
      {936, false, "Summary \xC0 Title", "Saver", u"Assoc Title", u""},  // other code pages are ignored
      {1252, true, "Summary \xC0 Title", "Saver", u"Assoc Title", u""},  // Word 6/95 files read only the associated strings
  };
  for (const auto& c : cases) {
    TWordRun run(WithInformation(c.codePage, c.word6, c.stored, c.saver).Build());
    ASSERT_TRUE(run.Ok) << c.codePage;
    const TDocProperties& properties = run.Document.Properties;
    EXPECT_EQ(properties.Title, c.title) << c.codePage << " " << c.word6;
    EXPECT_EQ(properties.Subject, u"Assoc Subject") << c.codePage << " " << c.word6;
    EXPECT_EQ(properties.Author, u"Assoc Author") << c.codePage << " " << c.word6;
    EXPECT_EQ(properties.LastSavedBy, c.lastSavedBy) << c.codePage << " " << c.word6;
  }
}

TEST(WordInfo, AnInformationOnlyPreviewReadsThePropertiesAndNoText) {
  rtftest::TFontEnvironment fonts;
  TWordRun run(WithInformation(1252).Build(), dlsPreview | dlsPreviewNoText);
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Document.Properties.Title, u"Summary \xC0 Title");
  EXPECT_EQ(run.Text(), "");
}

TEST(WordInfo, TheDopGivesTheDocumentsDates) {
  rtftest::TFontEnvironment fonts;
  // 3 February 2001, 04:05; the revision a day later; never printed.
  const uint32_t created = 5 | 4 << 6 | 3 << 11 | 2 << 16 | 101 << 20;
  // Only the day, at bit 11, differs from the creation date; the year at bit 20 counts from 1900.
  const uint32_t revised = 5 | 4 << 6 | 4 << 11 | 2 << 16 | 101 << 20;
  // Both ways of loading must give the same dates.
  for (const bool preview : {false, true}) {
    TWordSample file;
    file.Pieces.push_back({u"Text\r"});
    // All other fields stay zero, which is why the print date below is expected to be 0.
    file.Dop = std::string(500, '\0');
    wordread::Put32(file.Dop, 0x14, created);
    wordread::Put32(file.Dop, 0x18, revised);
    TWordRun run(file.Build(), preview ? dlsPreview | dlsPreviewNoText : 0);
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(DateTimeToWordDttm(run.Document.Properties.Created), created) << preview;
    EXPECT_EQ(DateTimeToWordDttm(run.Document.Properties.Revised), revised) << preview;
    EXPECT_EQ(run.Document.Properties.Printed, 0) << preview;
  }
}

TEST(WordInfo, DamagedPropertySetsReadAsEmpty) {
  const std::string sound = SummaryInformation(1252, {{2, "Title"}});
  TPropertySetTexts texts;
  ASSERT_TRUE(ParsePropertySet(reinterpret_cast<const uint8_t*>(sound.data()), sound.size(), texts));
  EXPECT_EQ(texts.CodePage, 1252);
  EXPECT_EQ(texts.Texts[2], "Title");
  // Cut anywhere, or with a count or length beyond the set: no crash, nothing past the end.
  for (size_t cut = 0; cut < sound.size(); ++cut) {
    TPropertySetTexts part;
    // The result is not checked, since a cut set may be refused or partly read; only the text
    // sizes matter.
    ParsePropertySet(reinterpret_cast<const uint8_t*>(sound.data()), cut, part);
    for (const auto& [id, text] : part.Texts) EXPECT_LE(text.size(), cut) << cut;
  }
  std::string longText = sound;
  // The set ends with the length (4 bytes) and "Title" with its zero and padding (8), so the
  // length starts 12 bytes before the end.
  wordread::Put32(longText, longText.size() - 12, 0x7FFFFFFF);  // the title's length
  ASSERT_TRUE(ParsePropertySet(reinterpret_cast<const uint8_t*>(longText.data()), longText.size(), texts));
  // The set is still accepted, but the oversized text is dropped, not shortened. As texts held
  // "Title" from the first parse, this also needs the parser to discard earlier results.
  EXPECT_EQ(texts.Texts.count(2), 0u);
}

}  // namespace
