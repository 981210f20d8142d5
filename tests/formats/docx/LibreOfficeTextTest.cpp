// The comparison with LibreOffice's text conversion passes over list labels and nothing else.
#include <gtest/gtest.h>

#include "formats/LibreOfficeText.h"

namespace {

TEST(LibreOfficeText, ListLabelsArePassedOverAndNothingElse) {
  struct TCase {
    const char* Ours;
    const char* LibreOffice;
    bool Matches;
  };
  const TCase cases[] = {
      {"One Two", "One\nTwo\n", true},
      {"One Two", "One\n    1. Two\n", true},
      {"Items One Two", "Items\n    \xE2\x80\xA2 One\n    \xE2\x80\xA2 Two\n", true},
      {"Head Text", "1.1 Head\nText", true},
      {"Head Text", "1 Head\nText", true},
      {"Part a", "3.2.1.a Part\na", true},
      {"One Two", "(iv) One\nb) Two", true},
      {"One", "    o One", true},
      // A number typed at the start of a paragraph is text: it must be in ours too.
      {"1. Typed", "1. Typed", true},
      {"Typed", "Typed\n    2.", true},  // an empty list item's label on an indented line
      // Not labels: a lone number on a line, a word, a letter without its closing sign, a label
      // in the middle of a line.
      {"", "123", false},
      {"Two", "Word Two", false},
      {"list item", "    A list item", false},
      {"One Two", "One 1. Two", false},
      // Our words must all be there, in order.
      {"One Two Three", "    1. One\n    2. Three", false},
      {"One Two", "    1. Two\n    2. One", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(libreofficetext::MatchesBarListLabels(c.Ours, c.LibreOffice), c.Matches)
        << "[" << c.Ours << "] [" << c.LibreOffice << "]";
}

}  // namespace
