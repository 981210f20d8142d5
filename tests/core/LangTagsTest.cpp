/*
 * Checks the sorted tables of locale tags and language codes, and the conversions built around
 * them: tag to numeric code, code to tag, and code to display name. Sample pairs come first, then
 * a walk over the whole locale table in both directions. Input that can't be resolved gives 0, the
 * number as text, or an empty name, depending on the direction.
 */
#include "core/LangTags.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LangTags, TablesAreSortedOrdinally) {
  // Strictly less, so a duplicate tag fails as well as a misplaced one.
  for (size_t i = 1; i < LocaleTagCount; ++i) EXPECT_LT(std::strcmp(LocaleTags[i - 1].Text, LocaleTags[i].Text), 0) << i;
  for (size_t i = 1; i < LanguageCodeCount; ++i)
    EXPECT_LT(std::strcmp(LanguageCodes[i - 1].Text, LanguageCodes[i].Text), 0) << i;
  EXPECT_EQ(LanguageCodeCount, 70u);
  EXPECT_STREQ(LocaleTags[0].Text, "af-ZA");
  EXPECT_STREQ(LocaleTags[LocaleTagCount - 1].Text, "zu-ZA");
}

TEST(LangTags, TagToLcid) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"en-US", 1033},      {"de-DE", 1031},      {"en-GB", 2057},      {"es-ES", 3082},
      {"es-ES-ts", 1034},   {"fr-CA", 3084},      {"fr-FR", 1036},      {"sr-SP-Cyrl", 3098},
      {"sr-SP-Latn", 2074}, {"uz-UZ-Cyrl", 2115}, {"zh-CN", 2052},      {"zh-TW", 1028},
      {"af-ZA", 1078},      {"am-ET", 1118},      {"zu-ZA", 1077},      {"az-AZ-Latn", 1068},
      {"1036", 1036},       {"0", 0},             {"", 0},              {"en", 0},
      {"e-US", 0},          {"-US", 0},
      // Not a known culture: the language's default sub-language.
      {"en-us", 1033},      {"fr-XX", 1036},      {"de-Latn-AT", 1031}, {"ru-MD", 1049},
      {"xx-YY", 0},         {"sh-YU", 1050},
  };
  for (auto [tag, lcid] : cases) EXPECT_EQ(LangTagToLcid(tag), lcid) << tag;
  EXPECT_EQ(LangTagToLcid("99999999999"), 0u);  // beyond 32 bits
}

TEST(LangTags, LcidToTag) {
  EXPECT_EQ(LcidToLangTag(1036), "fr-FR");
  EXPECT_EQ(LcidToLangTag(1033), "en-US");
  EXPECT_EQ(LcidToLangTag(1034), "es-ES-ts");
  EXPECT_EQ(LcidToLangTag(9999), "9999");
  // Going both ways over the table also shows that no two rows share a code or a tag, since one of
  // them would then come back as the other.
  for (size_t i = 0; i < LocaleTagCount; ++i) {
    EXPECT_EQ(LangTagToLcid(LocaleTags[i].Text), static_cast<uint32_t>(LocaleTags[i].Code)) << LocaleTags[i].Text;
    EXPECT_EQ(LcidToLangTag(LocaleTags[i].Code), LocaleTags[i].Text);
  }
}

TEST(LangTags, LanguageNames) {
  EXPECT_EQ(GetLangNameOfLocale(1036), "French (France)");
  EXPECT_EQ(GetLangNameOfLocale(1031), "German (Germany)");
  EXPECT_EQ(GetLangNameOfLocale(9999), "");
}

}  // namespace
