// The base text of a phonetic guide stored as an equation field.
#include <gtest/gtest.h>

#include <string>

#include "formats/doc/WordEquation.h"

namespace {

TEST(WordEquation, APhoneticGuideGivesItsBaseText) {
  const struct {
    const char16_t* instruction;
    const char16_t* base;  // nullptr: no phonetic guide
  } cases[] = {
      // As Word writes it, and as LibreOffice does (no alignment switch).
      {u" EQ \\* jc2 \\* \"Font:MS Mincho\" \\* hps11 \\o\\ad(\\s\\up 10(\u3068\u3046\u304D\u3087\u3046),\u6771\u4EAC)",
       u"\u6771\u4EAC"},
      {u" EQ \\* jc0 \\* \"Font:DejaVu Sans\" \\* hps12 \\o(\\s\\up 11(\u304B\u3093\u3058),kanji) ", u"kanji"},
      {u"eq \\o\\ac(\\s\\do 2\\up 9(g),base)", u"base"},
      // The guide after the base; switches spelt in capitals; blanks around the arguments kept in
      // the base only.
      {u"EQ \\O\\AL( base ,\\S\\UP 9(g))", u" base "},
      // Escaped delimiters in the base, parentheses inside the guide, a quoted switch argument
      // holding what looks like an overstrike.
      {u"EQ \\o(\\s\\up 10(a(b)c),x\\,y\\)z\\\\)", u"x,y)z\\"},
      {u"EQ \\* \"Font:\\o(odd,\" \\o(\\s\\up 10(g),base)", u"base"},
      // Not a phonetic guide.
      {u"EQ \\f(1,2)", nullptr},
      {u"EQ \\o(a,b)", nullptr},                        // an overstrike of two plain texts
      {u"EQ \\o(\\s\\up 10(g),\\s\\up 10(h))", nullptr},  // two guides
      {u"EQ \\o(\\s\\do 10(g),base)", nullptr},         // lowered, not raised
      {u"EQ \\o(\\s\\up 10(g),base,more)", nullptr},
      {u"EQ \\o(\\s\\up 10(g),\\f(1,2))", nullptr},     // a base with switches of its own
      {u"EQ \\o(\\s\\up 10(g),)", nullptr},             // an empty base
      {u"EQ \\o(\\s\\up 10(g),base", nullptr},          // not closed
      {u"EQ \\o \\* x(\\s\\up 10(g),base)", nullptr},
      {u"EQ \\o x(\\s\\up 10(g),base)", nullptr},
      {u"EQUATION \\o(\\s\\up 10(g),base)", nullptr},
      {u"SYMBOL 61", nullptr},
      {u"", nullptr},
      {u"EQ \\", nullptr},
      {u"EQ \\o", nullptr},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(index++));
    std::u16string base = u"left over";
    const bool found = PhoneticGuideBaseText(c.instruction, base);
    EXPECT_EQ(found, c.base != nullptr);
    if (c.base != nullptr) {
      EXPECT_TRUE(base == c.base);
    }
  }
}

}  // namespace
