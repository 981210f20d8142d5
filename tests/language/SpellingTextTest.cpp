// The shortcuts of word comparison and of the language of a character give the answers of the
// long way round: collating the converted texts, and reading the paragraph's character format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "language/SpellingText.h"
#include "language/WordList.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Locale.h"

namespace {

int Reference(uint32_t language, const std::string& a, const std::string& b, bool ignoreCase) {
  const int codePage = LanguageCodePage(language);
  return CompareStringLocale(language, CodePageToWide(codePage, a), CodePageToWide(codePage, b),
                             kCompareStringSort | (ignoreCase ? unsigned{kCompareIgnoreCase} : 0u));
}

TEST(LanguageText, ComparisonAgreesWithCollatingTheConvertedText) {
  const std::string longA(80, 'a');
  const std::string longB = longA + "\xE9";
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"house", "house"},     {"house", "House"},      {"house", "houses"},   {"co-op", "coop"},
      {"don't", "dont"},      {"resume", "r\xE9sum\xE9"}, {"R\xC9SUM\xC9", "r\xE9sum\xE9"}, {"\xE6on", "aeon"},
      {"stra\xDF" "e", "strasse"}, {"zebra", "\xC5ngstr\xF6m"}, {"", "a"}, {"a b", "ab"},
      {longA, longB},         {longB, longA + "e"},   {"\xC0\xE1\xE2", "\xE0\xC1\xC2"}, {"Z", "a"},
  };
  // English and French (code page 1252), Russian (1251), Japanese (932, two bytes a character).
  for (const uint32_t language : {1033u, 1036u, 1049u, 1041u}) {
    for (const auto& [a, b] : pairs) {
      for (const bool ignoreCase : {false, true}) {
        EXPECT_EQ(CompareLanguageText(language, a, b, ignoreCase), Reference(language, a, b, ignoreCase))
            << language << " [" << a << "] [" << b << "] " << ignoreCase;
        EXPECT_EQ(CompareLanguageText(language, b, a, ignoreCase), Reference(language, b, a, ignoreCase))
            << language << " [" << b << "] [" << a << "] " << ignoreCase;
      }
    }
  }
}

// The language LanguageAt must give: the character format's, else the user's.
int32_t FormatLanguage(const TPar& par, int32_t index) {
  TCharFormat state;
  par.CharAttrsAt(index, state);
  return state[csLanguage] > 0 ? state[csLanguage] : static_cast<int32_t>(UserDefaultLcid());
}

void ExpectEveryCharacter(const TPar& par, const char* when) {
  for (int32_t i = -1; i <= par.CharCount() + 1; ++i)
    EXPECT_EQ(LanguageAt(par, i), FormatLanguage(par, i)) << when << ", character " << i;
}

TEST(LanguageText, LanguageAtFollowsTheRecordsAndEveryChange) {
  TDoc doc(true);
  TPar* first = doc.AppendPar(stMain, DefaultParFormat);
  first->AppendText("none ");
  first->AppendRecord(csLanguage, 1033);
  first->AppendText("one ");
  first->AppendRecord(csLanguage, 1036);
  first->AppendRecord(csBold, 1);
  first->AppendText("deux");
  first->AppendRecord(rcSpecialChar, ccTab);
  first->AppendRecord(csLanguage, 1031);
  first->AppendRecord(csLanguage, 1049);
  first->AppendText("drei");
  first->AppendRecord(rcSpecialChar, ccParMark);
  TPar* second = doc.AppendPar(stMain, DefaultParFormat);
  second->AppendRecord(csLanguage, 3082);
  second->AppendText("uno dos");
  second->AppendRecord(rcSpecialChar, ccParMark);

  ExpectEveryCharacter(*first, "as built");
  ExpectEveryCharacter(*second, "the second paragraph");
  ExpectEveryCharacter(*first, "the first again");
  // A record changed in place (the stream keeps its size), then one inserted.
  first->InsertRecord(first->CharToOffset(2), csLanguage, 1040);
  ExpectEveryCharacter(*first, "after an inserted record");
  const int32_t offset = first->CharToOffset(2) - kRecordSize;
  first->DeleteStream(offset, kRecordSize);
  first->InsertRecord(offset, csLanguage, 1043);
  ExpectEveryCharacter(*first, "after a record replaced in place");
  // Text typed into a paragraph moves the runs after it.
  const uint8_t typed = 'x';
  first->InsertStream(first->CharToOffset(0), &typed, 1);
  ExpectEveryCharacter(*first, "after typing");
}

}  // namespace
