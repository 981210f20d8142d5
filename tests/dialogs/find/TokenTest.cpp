// The find and replace pattern language: every refusal with its detail, and the shapes the
// compiler accepts, checked through the compiled tree.
#include <gtest/gtest.h>

#include <string>

#include "core/GlobalObjects.h"
#include "dialogs/find/Token.h"

namespace {

// Each byte becomes one UTF-16 unit. The unsigned char matters: where plain char is signed, a byte
// such as 0x96 would sign-extend to 0xFF96 instead of 0x0096. Multi-byte UTF-8 is not decoded, so
// patterns with characters beyond ASCII are written as u"" literals instead of going through here.
WideString U(const std::string& s) {
  WideString out;
  for (unsigned char c : s) out += static_cast<char16_t>(c);
  return out;
}

// Narrows for comparing and printing. Anything from 128 up turns into '?', so two texts that
// differ just in such characters would look the same.
std::string A(const WideString& s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// One refused pattern pair. When replace is set, find must compile and the refusal has to come
// from the replacement.
struct Refusal {
  const char* find;
  bool wild;
  const char* replace;  // nullptr: the find pattern is refused
  // An empty detail is an expectation too: the pattern is refused but ErrorDetail stays empty, as
  // for "()" or "(*)@".
  const char* detail;
};

TEST(FindPatternCompile, RefusalsCarryTheirExactDetail) {
  // The quoted part of a detail is not always the typed text. "a{0-0}" is reported as "{0,0}",
  // with the separator normalized, while "a{2x3}" is quoted as typed, and set or group errors use
  // a schematic form such as "[...--".
  const Refusal cases[] = {
      {"{2,}", true, nullptr, "\"{\" must be preceded by a character."},
      {"a{0}", true, nullptr, "\"{0}\" is not allowed."},
      {"a{2, 5 }", true, nullptr, "Missing closing bracket \"}\"."},
      {"a{2", true, nullptr, "Missing closing bracket \"}\"."},
      {"a{,3}", true, nullptr, "\"{,3}\" is not allowed."},
      {"a{3,2}", true, nullptr, "\"{3,2}\" is not allowed."},
      {"a{2x3}", true, nullptr, "\"{2x3}\" is not allowed."},
      {"a{0,0}", true, nullptr, "\"{0,0}\" is not allowed."},
      {"a{0-0}", true, nullptr, "\"{0,0}\" is not allowed."},
      {"(*)@", true, nullptr, ""},
      {"(a{0,2}){2}", true, nullptr, ""},
      {"()", true, nullptr, ""},
      {"<>", true, nullptr, "\"<>\" is not allowed."},
      {"<", true, nullptr, ""},
      {"a||b", true, nullptr, "\"||\" is not allowed."},
      {"a|b|c|d", true, nullptr, "\"...|...|...|...\" is not allowed."},
      {"(a|b)", true, nullptr, "\"(...|...)\" is not allowed."},
      {"a|@", true, nullptr, "\"|@\" is not allowed."},
      {"a|{2}", true, nullptr, "\"|{\" is not allowed."},
      {"@a", true, nullptr, "\"@\" must be preceded by a character."},
      {"[-a]", true, nullptr, "\"[-\" is not allowed."},
      {"[a--b]", true, nullptr, "\"[...--\" is not allowed."},
      {"[^t-z]", true, nullptr, "\"[^...-\" is not allowed."},
      {"[a-^t]", true, nullptr, "\"[...-^...\" is not allowed."},
      {"[z-a]", true, nullptr, "\"[...z-a...\" is not allowed."},
      {"[a-]", true, nullptr, "\"...-]\" is not allowed."},
      {"[]", true, nullptr, "\"[]\" is not allowed."},
      {"[!]", true, nullptr, "\"[]\" is not allowed."},
      {"[a^?]", true, nullptr, "\"[...^?...]\" is not allowed."},
      {"[ab", true, nullptr, "Missing closing bracket \"]\"."},
      {"[", true, nullptr, "Missing closing bracket \"]\"."},
      {"[a\\", true, nullptr, "\"\\\" must be followed by a character."},
      {"ab\\", true, nullptr, "\"\\\" must be followed by a character."},
      {"(a)\\2", true, nullptr, "\"\\2\" is not a valid group number."},
      {"a\\0", true, nullptr, "\"\\0\" is not a valid group number."},
      {"((a))", true, nullptr, "\"(...(...)...)\" is not allowed."},
      {"(ab", true, nullptr, "Missing closing bracket \")\"."},
      {"a(", true, nullptr, "Missing closing bracket \")\"."},
      {"ab)", true, nullptr, "Closing bracket \")\" with no opening bracket."},
      {"ab]", true, nullptr, "Closing bracket \"]\" with no opening bracket."},
      {"ab}", true, nullptr, "Closing bracket \"}\" with no opening bracket."},
      {"><", true, nullptr, "\"><\" is not allowed."},
      {"a><", true, nullptr, "\"><\" is not allowed."},
      {"<<<<a", true, nullptr, "\"<<<<\" is not allowed."},
      {"ab^", false, nullptr, "\"^\" must be followed by a character to form a valid special character."},
      {"^5", false, nullptr, "\"^5\" is not allowed."},
      {"^u5", false, nullptr, "\"^u5\" is not allowed."},
      {"^99999", false, nullptr, "\"^99999\" is not allowed."},
      {"^c", false, nullptr, "\"^c\" is not allowed."},
      {"^&", false, nullptr, "\"^&\" is not allowed."},
      {"^x", false, nullptr, "\"^x\" is not allowed."},
      {"^u", false, nullptr, "\"^u\" is not allowed."},
      {"a\x01", false, nullptr, ""},
      {"(x)|y", true, "\\1", "\"\\1\" is not allowed."},
      {"(a)(b)", true, "^&\\1", "\"^&...\\n\" is not allowed."},
      {"(a)(b)", true, "\\1^&", "\"^&...\\n\" is not allowed."},
      {"(a)", true, "\\2", "\"\\2\" is not a valid group number."},
      {"a", false, "^1", "\"^1\" is not allowed."},
      {"a", false, "^2", "\"^2\" is not allowed."},
      {"a", false, "^?", "\"^?\" is not allowed."},
      {"a", false, "^w", "\"^w\" is not allowed."},
      {"a", false, "x^", "\"^\" must be followed by a character to form a valid special character."},
      {"a", true, "x\\", "\"\\\" must be followed by a character."},
  };
  for (const Refusal& c : cases) {
    // A fresh object for each row, so a detail left by an earlier refusal cannot satisfy a later
    // one.
    TFindPatterns p;
    const bool found = p.CompileFind(U(c.find), c.wild, false);
    if (!c.replace) {
      EXPECT_FALSE(found) << c.find;
    } else {
      // The replacement is checked against the compiled find pattern: "\1" is refused after
      // "(x)|y", and "\2" after "(a)" because there is a single group. A find pattern that fails
      // here therefore ends the whole test, as the rest of the row would mean nothing.
      ASSERT_TRUE(found) << c.find;
      EXPECT_FALSE(p.CompileReplace(U(c.replace), c.wild)) << c.find << " -> " << c.replace;
    }
    // Both compile calls report through the same ErrorDetail, so one comparison covers either kind
    // of row.
    EXPECT_EQ(A(p.ErrorDetail), c.detail) << c.find << (c.replace ? std::string(" -> ") + c.replace : "");
  }
}

// One object is compiled again and again, so each call has to replace the tree of the call before;
// the exact token counts would show leftovers. Sizes are mostly asserted before indexing, to stop
// the test instead of reading past the end.
TEST(FindPatternCompile, AcceptedShapes) {
  TFindPatterns p;
  // Without wildcards "?" is a plain character.
  ASSERT_TRUE(p.CompileFind(u"colou?r", false, false));
  ASSERT_EQ(p.FindRoot.Tokens.size(), 7u);
  EXPECT_EQ(p.FindRoot.Tokens[5]->Code, u'?');
  // With them it is any character.
  ASSERT_TRUE(p.CompileFind(u"colou?r", true, false));
  ASSERT_EQ(p.FindRoot.Tokens.size(), 7u);
  EXPECT_EQ(p.FindRoot.Tokens[5]->Code, fcAnyChar);

  // ^u8211, ^8211, ^= and a typed en dash are one code, the numeric forms literal.
  for (const char16_t* text : {u"^u8211", u"^8211", u"^=", u"\u2013"}) {
    // Decimal 8211 is 0x2013, the en dash, so the four spellings must end in the same single
    // token.
    ASSERT_TRUE(p.CompileFind(text, false, false));
    ASSERT_EQ(p.FindRoot.Tokens.size(), 1u);
    EXPECT_EQ(p.FindRoot.Tokens[0]->Code, fcEnDash);
  }
  // ^0nnn through the ANSI page, ^nnn through the DOS page (437 for English).
  UserAnsiCodePage = 1252;
  // The leading zero picks the code page: 150 in page 1252 is the en dash, 130 in page 437 is é.
  // 13 and 9 come out as the paragraph end and tab codes. The ANSI page is a global, so it is set
  // before compiling.
  ASSERT_TRUE(p.CompileFind(u"^0150^130^13^9", false, false));
  ASSERT_EQ(p.FindRoot.Tokens.size(), 4u);
  EXPECT_EQ(p.FindRoot.Tokens[0]->Code, fcEnDash);
  EXPECT_EQ(p.FindRoot.Tokens[1]->Code, u'\u00e9');
  EXPECT_EQ(p.FindRoot.Tokens[2]->Code, fcParEnd);
  EXPECT_EQ(p.FindRoot.Tokens[3]->Code, fcTab);

  // Spaces inside braces; the separators.
  for (const char16_t* text : {u"a{ 2 ,5}", u"a{2-5}", u"a{2:5}", u"a{2;5}", u"a{2, 5}"}) {
    // Spaces are accepted around the first number and before the second, but not after it: the
    // refusal table has "a{2, 5 }" failing with a missing bracket.
    ASSERT_TRUE(p.CompileFind(text, true, false)) << A(text);
    EXPECT_EQ(p.FindRoot.Tokens[0]->MinCount, 2);
    EXPECT_EQ(p.FindRoot.Tokens[0]->MaxCount, 5);
    EXPECT_TRUE(p.FindRoot.Tokens[0]->Greedy);
  }
  // A missing upper bound means no limit, whereas a missing lower bound, "a{,3}", is refused.
  ASSERT_TRUE(p.CompileFind(u"a{3,}", true, false));
  EXPECT_EQ(p.FindRoot.Tokens[0]->MaxCount, kUnbounded);
  // The leading "a" is the whole difference from "(*)@", which the refusal table rejects.
  ASSERT_TRUE(p.CompileFind(u"(a*)@", true, false));
  EXPECT_EQ(p.FindRoot.Groups.size(), 1u);
  EXPECT_FALSE(p.FindRoot.Tokens[0]->Greedy);
  // A lone unbounded any-character stays lazy, unless the pattern is automatic.
  ASSERT_TRUE(p.CompileFind(u"?{1,}", true, false));
  EXPECT_FALSE(p.FindRoot.Tokens[0]->Greedy);
  // The last argument marks the pattern as automatic. Whole words is on here, which puts an anchor
  // on each side, so the any-character token sits at index 1.
  ASSERT_TRUE(p.CompileFind(TFindPatterns::AutomaticPatternText(false), true, true, true));
  EXPECT_TRUE(p.AutomaticPattern);
  ASSERT_EQ(p.FindRoot.Tokens.size(), 3u) << "word anchors around";
  EXPECT_TRUE(p.FindRoot.Tokens[1]->Greedy);
  ASSERT_TRUE(p.CompileFind(TFindPatterns::AutomaticPatternText(true), true, false, true));
  EXPECT_EQ(p.FindRoot.Tokens.size(), 2u);

  // [a-z] takes æ and œ; [A-Z] Æ and Œ.
  ASSERT_TRUE(p.CompileFind(u"[a-z][A-Z]", true, false));
  // Each range packs its first character in the low 16 bits and its last in the high 16, both
  // inclusive: a to z would be 0x007A0061.
  auto has = [](const TToken& t, char16_t c) {
    for (uint32_t r : t.Ranges)
      if (c >= (r & 0xFFFF) && c <= (r >> 16)) return true;
    return false;
  };
  // æ is U+00E6 and œ is U+0153, both far beyond z at U+007A, so a plain a to z range would not
  // hold them.
  EXPECT_TRUE(has(*p.FindRoot.Tokens[0], u'\u00e6'));
  EXPECT_TRUE(has(*p.FindRoot.Tokens[0], u'\u0153'));
  EXPECT_TRUE(has(*p.FindRoot.Tokens[1], u'\u00c6'));
  EXPECT_TRUE(has(*p.FindRoot.Tokens[1], u'\u0152'));

  // Bars record where they stood; anchors; the paragraph start.
  ASSERT_TRUE(p.CompileFind(u"abc|def", true, false));
  EXPECT_EQ(p.FindRoot.FirstBar, 3);
  EXPECT_EQ(p.FindRoot.SecondBar, kNoBar);
  ASSERT_TRUE(p.CompileFind(u"|def|", true, false));
  EXPECT_EQ(p.FindRoot.FirstBar, 0);
  EXPECT_EQ(p.FindRoot.SecondBar, 3);
  // "<<" becomes a single paragraph start token, so "a" is at index 1 and the word end at index 2.
  ASSERT_TRUE(p.CompileFind(u"<<a>", true, false));
  EXPECT_EQ(p.FindRoot.Tokens[0]->Kind, TTokenKind::ParStart);
  EXPECT_EQ(p.FindRoot.Tokens[2]->Kind, TTokenKind::WordEnd);

  // ^- turns the stepping over optional hyphens off.
  ASSERT_TRUE(p.CompileFind(u"ab", false, false));
  EXPECT_TRUE(p.SkipOptionalHyphens);
  ASSERT_TRUE(p.CompileFind(u"a^-b", false, false));
  EXPECT_FALSE(p.SkipOptionalHyphens);

  // Whole words: anchors only around word characters.
  ASSERT_TRUE(p.CompileFind(u"cat", false, true));
  EXPECT_EQ(p.FindRoot.Tokens.size(), 5u);
  ASSERT_TRUE(p.CompileFind(u"-cat-", false, true));
  EXPECT_EQ(p.FindRoot.Tokens.size(), 5u);

  // Replacements: empty; references; ^&; backslashes plain without wildcards.
  ASSERT_TRUE(p.CompileFind(u"(abc)(def)", true, false));
  EXPECT_TRUE(p.CompileReplace(u"", true));
  EXPECT_TRUE(p.ReplaceRoot.Tokens.empty());
  // GroupIndex counts from zero, so "\2" is stored as 1. The whole found text, "^&", has no group
  // and is stored as -1.
  ASSERT_TRUE(p.CompileReplace(u"\\2\\1", true));
  ASSERT_EQ(p.ReplaceRoot.Tokens.size(), 2u);
  EXPECT_EQ(p.ReplaceRoot.Tokens[0]->GroupIndex, 1);
  // Carries the references of the compiled replacement over to the groups of the find tree, so it
  // has to follow both compile calls.
  p.MarkReferences();
  EXPECT_TRUE(p.FindRoot.Groups[0]->Referenced);
  ASSERT_TRUE(p.CompileReplace(u"x^&y", true));
  EXPECT_EQ(p.ReplaceRoot.Tokens[1]->GroupIndex, -1);
  ASSERT_TRUE(p.CompileFind(u"ab", false, false));
  // Without wildcards the backslash, digit, brackets and star are ordinary characters, giving six
  // tokens and no reference.
  ASSERT_TRUE(p.CompileReplace(u"a\\1(*)", false));
  EXPECT_EQ(p.ReplaceRoot.Tokens.size(), 6u);
  // "^c" is valid in a replacement, though the same code is refused in a find pattern.
  ASSERT_TRUE(p.CompileReplace(u"^c^p", false));
  EXPECT_EQ(p.ReplaceRoot.Tokens[0]->Code, fcClipboard);
}

// "^w" works without wildcards and compiles to one repeated set between the two letters, so a run
// of mixed white space is taken by a single token. Being greedy, it takes the longest run, unlike
// the lone "?{1,}" above.
TEST(FindPatternCompile, WhiteSpaceIsAGreedySet) {
  TFindPatterns p;
  ASSERT_TRUE(p.CompileFind(u"a^wb", false, false));
  ASSERT_EQ(p.FindRoot.Tokens.size(), 3u);
  const TToken& w = *p.FindRoot.Tokens[1];
  EXPECT_EQ(w.Kind, TTokenKind::Set);
  EXPECT_EQ(w.Ranges.size(), 6u);
  EXPECT_EQ(w.MaxCount, kUnbounded);
  EXPECT_TRUE(w.Greedy);
}

}  // namespace
