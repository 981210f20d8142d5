/*
 * Checks the text tables that the program reads by index or fills in as formats. Entries have to
 * agree with their position, with a neighbouring table or with a count, and a translation or a new
 * entry can break that without any error when compiling.
 */
#include "core/Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Counts occurrences that do not overlap; part must not be empty, or the search would not advance.
int Count(std::string_view text, std::string_view part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(Vocabulary, ButtonListsHoldTwoToSixEmphasisedNames) {
  for (size_t i = 0; i < ButtonNameLists.size(); ++i) {
    // The list at index 0 holds two names, so index i holds i + 2.
    const int names = static_cast<int>(i) + 2;
    EXPECT_EQ(Count(ButtonNameLists[i], "^b%s^d"), names);
    // The same count as with the emphasis marks, so there is no bare "%s" beside the emphasised
    // ones.
    EXPECT_EQ(Count(ButtonNameLists[i], "%s"), names);
    EXPECT_EQ(Count(ButtonNameLists[i], " or "), 1);
  }
}

TEST(Vocabulary, PreviousTargetsMirrorNextTargets) {
  for (size_t i = 0; i < 12; ++i) {
    // The second dozen repeats the first in the same order, so a target and its opposite are 12
    // apart.
    std::string_view next = NavigationTargetNames[i], previous = NavigationTargetNames[i + 12];
    ASSERT_EQ(next.substr(0, 5), "Next ");
    ASSERT_EQ(previous.substr(0, 9), "Previous ");
    EXPECT_EQ(next.substr(5), previous.substr(9));
  }
}

TEST(Vocabulary, FiltersMatchTheirFormatsExtension) {
  // In the order of DocumentFormatFilters; a filter added there needs its extension here at the
  // same index.
  const char* extensions[] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};
  for (size_t i = 0; i < DocumentFormatFilters.size(); ++i) {
    const std::string pattern = std::string("*.") + extensions[i];
    const std::string filter(DocumentFormatFilters[i]);
    // The pattern must close the entry after a bar, as in "|*.rtf", and also stand in brackets in
    // the description.
    EXPECT_EQ(filter.substr(filter.size() - pattern.size() - 1), "|" + pattern);
    EXPECT_NE(filter.find("(" + pattern + ")|"), std::string::npos);
  }
}

TEST(Vocabulary, IndexedNameListsHaveNoDuplicates) {
  auto unique = [](const auto& list) {
    std::set<std::string_view> seen(list.begin(), list.end());
    return seen.size() == list.size();
  };
  EXPECT_TRUE(unique(OperationNames));
  EXPECT_TRUE(unique(ColorNames));
  EXPECT_TRUE(unique(ColorSchemeElementNames));
  EXPECT_TRUE(unique(UnderlineNames));
  EXPECT_TRUE(unique(StatusBarItemNames));
  EXPECT_TRUE(unique(SpecialCharacterNames));
  EXPECT_TRUE(unique(FindSpecialItemNames));
}

TEST(Vocabulary, HeaderFooterTextsNameTheirKind) {
  for (size_t kind = 0; kind < HeaderFooterKindNames.size(); ++kind) {
    std::string name(HeaderFooterKindNames[kind]);
    // "Even Page Header" reads "Even Page header" inside a sentence.
    const size_t last = name.rfind(' ') + 1;
    // Shifts an ASCII capital to lower case, "H" to "h". A name without a blank would have its
    // first letter changed, since npos + 1 is 0.
    name[last] = static_cast<char>(name[last] - 'A' + 'a');
    for (const auto& group : HeaderFooterStateTexts)
      EXPECT_NE(group[kind].find(name), std::string_view::npos) << group[kind];
  }
  EXPECT_EQ(HeaderFooterStateTexts[int(THeaderFooterState::Own)][0], "Even Page header. %s or %s");
}

TEST(Vocabulary, LanguageFlagTablesUseExactlyTheirCountedCaptions) {
  auto check = [](const auto& table) {
    for (const TLangSpecificFlags& entry : table) {
      ASSERT_GE(entry.Count, 1);
      ASSERT_LE(entry.Count, 3);
      // Used captions come first and the rest are empty: with a count of 2, slots 0 and 1 are
      // filled and slot 2 is not.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(entry.Captions[c].empty(), c >= entry.Count);
    }
  };
  check(SpellcheckerLangFlags);
  check(AutocorrectLangFlags);
  EXPECT_EQ(AutocorrectLangFlags[0].Captions[0], "Replace \"ae\" with \"æ\", \"oe\" with \"œ\"");
}

}  // namespace
