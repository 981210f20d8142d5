/*
 * Checks splitting, resolving and recognising URLs. SplitUrl breaks a text into parts, and
 * ResolveUrl joins a reference to a base and fills the same parts from the result. IsUrl decides
 * whether typed text looks like a URL by asking the registered rules; these are shared between
 * tests, so each test that sets them resets them to null while its rules object still exists.
 */
#include "core/Url.h"

#include "core/OptionUrlRules.h"
#include "core/StringList.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* Url;
  TURLComponents Parts;
};

// Compares field by field, so that a failure names the part that differs; the expected value comes
// first.
void ExpectParts(const TURLComponents& want, const TURLComponents& got) {
  EXPECT_EQ(got.Scheme, want.Scheme);
  EXPECT_EQ(got.Host, want.Host);
  EXPECT_EQ(got.Path, want.Path);
  EXPECT_EQ(got.Params, want.Params);
  EXPECT_EQ(got.Query, want.Query);
  EXPECT_EQ(got.Fragment, want.Fragment);
  EXPECT_EQ(got.PathRooted, want.PathRooted);
  EXPECT_EQ(got.IsFileUrl, want.IsFileUrl);
}

TEST(SplitUrl, Table) {
  // A scheme is lower-cased, and the fragment is cut before the query, so "f?q" stays whole. A
  // drive letter reads as a scheme unless the text starts with "file:", where it becomes the host
  // and backslashes turn into slashes. An unknown scheme stays in the path, with only "//h" taken
  // out of it.
  const SplitCase cases[] = {
      {"HTTP://h/a/b;p?q#f", {"http", "h", "a/b", "p", "q", "f", true, false}},
      {"http://h/a#f?q", {"http", "h", "a", "", "", "f?q", true, false}},
      {"file:///C:\\dir\\x.htm", {"file", "C:", "dir/x.htm", "", "", "", true, true}},
      {"C:\\dir\\x.htm", {"C", "", "\\dir\\x.htm", "", "", "", false, false}},
      {"  https://example.org  ", {"https", "example.org", "", "", "", "", false, false}},
      {"mailto:someone@example.org", {"mailto", "", "someone@example.org", "", "", "", false, false}},
      {"HttpS://h", {"https", "h", "", "", "", "", false, false}},
      {"a/b/c", {"", "", "a/b/c", "", "", "", false, false}},
      {"/x?", {"", "", "x", "", "", "", true, false}},
      {"", {}},
      {"unknown://h/p", {"", "h", "unknown:/p", "", "", "", false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Url);
    TURLComponents parts;
    // The stale host shows that SplitUrl clears what the caller's parts held before.
    parts.Host = "left over";
    SplitUrl(c.Url, parts);
    ExpectParts(c.Parts, parts);
  }
}

TEST(ResolveUrl, RelativeReferencesAgainstAHttpBase) {
  // The last segment, "c", is dropped before a relative path is joined, so "d" gives a/b/d. A
  // reference of only "?y" or "#x" keeps the whole path.
  const char* base = "http://h/a/b/c;p?q";
  const struct {
    const char* Ref;
    const char* Result;
    const char* Path;
  } cases[] = {
      {"../d", "http://h/a/d", "a/d"},
      {"./d", "http://h/a/b/d", "a/b/d"},
      {"d", "http://h/a/b/d", "a/b/d"},
      {"/d", "http://h/d", "d"},
      {"#x", "http://h/a/b/c;p?q#x", "a/b/c"},
      {"?y", "http://h/a/b/c;p?y", "a/b/c"},
      {".", "http://h/a/b/", "a/b/"},
      {"..", "http://h/a/", "a/"},
      {"../..", "http://h/", "/"},
      {"../../../../d", "http://h/d", "d"},
      {"d/./e/../f", "http://h/a/b/d/f", "a/b/d/f"},
      {"//other/x", "http://other/x", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ref);
    TURLComponents parts;
    EXPECT_EQ(ResolveUrl(base, c.Ref, parts), c.Result);
    EXPECT_EQ(parts.Scheme, "http");
    EXPECT_EQ(parts.Path, c.Path);
  }
  TURLComponents parts;
  ResolveUrl(base, "#x", parts);
  EXPECT_EQ(parts.Host, "h");
  EXPECT_EQ(parts.Fragment, "x");
}

TEST(ResolveUrl, AbsoluteOrEmptyInputsComeBackUnchanged) {
  TURLComponents parts;
  EXPECT_EQ(ResolveUrl("http://h/a/b/c", "mailto:x", parts), "mailto:x");
  EXPECT_EQ(parts.Scheme, "mailto");
  EXPECT_EQ(ResolveUrl("", "a/b", parts), "a/b");
  EXPECT_EQ(parts.Path, "a/b");
  // An empty reference returns the base, with its surrounding blanks trimmed.
  EXPECT_EQ(ResolveUrl(" http://h/a ", "", parts), "http://h/a");
}

TEST(IsUrl, Table) {
  const struct {
    const char* Text;
    bool Url;
  } cases[] = {
      {"www.example.org", true},  {"WWW.example.de", true},     {"someone@example.org", true},
      {"http://h.de", true},      {"example.com", true},        {"example.Com", false},     {"example.COM", true},
      {"report.doc", false},      {"Mr.Smith", false},          {"version 2.5", false},
      {"", false},                {"www", false},               {"a@b", false},
      {"dir.com\\file", false},   {"ftp://h.x1", false},       {"ftp://h.de", true},         {"example.co", false},
  };
  // The ending must be a known domain as a whole, so "example.co" fails. It may be all lower case
  // or all capitals, but ".Com" looks like the start of a sentence after a missing blank.
  for (const auto& c : cases) EXPECT_EQ(IsUrl(c.Text), c.Url) << c.Text;
}

TEST(IsUrl, AsksTheRegisteredRules) {
  TStringList domains;
  domains.Sorted = true;
  domains.Add("test");
  TOptionUrlRules rules(domains);
  SetUrlTextRules(&rules);
  EXPECT_TRUE(IsUrl("site.test"));
  // Registered rules replace the built-in domains rather than add to them, so "com" is unknown
  // here until the reset.
  EXPECT_FALSE(IsUrl("site.com"));
  SetUrlTextRules(nullptr);
  EXPECT_TRUE(IsUrl("site.com"));
}

// The program's rules: the option store's list (whatever it holds now) and the text locale's
// capitals, which know letters beyond ASCII.
TEST(IsUrl, TheProgramsRulesReadTheDomainListAndTheLocalesCapitals) {
  TStringList domains;
  domains.Sorted = true;
  domains.Add("com");
  domains.Add("io");
  domains.Add("\xE9t");
  TOptionUrlRules rules(domains);
  SetUrlTextRules(&rules);
  EXPECT_TRUE(IsUrl("example.IO"));
  EXPECT_FALSE(IsUrl("example.org"));
  // The rules were built before this entry is added and still find it, so they refer to the list
  // and do not copy it; the list must outlive them.
  domains.Add("org");
  EXPECT_TRUE(IsUrl("example.org"));
  // Only the last label is looked up; "de" in the middle is not in this list.
  EXPECT_TRUE(IsUrl("site.de.\xE9t"));
  EXPECT_FALSE(IsUrl("Mr.Io"));
  EXPECT_FALSE(IsUrl("site.de.\xC9t"));  // a capitalised word, not a domain
  SetUrlTextRules(nullptr);
  EXPECT_FALSE(IsUrl("example.io"));
}

TEST(HasUrlScheme, KnownSchemesAndWww) {
  EXPECT_TRUE(HasUrlScheme("Prospero:x"));
  // The letters "www" at the start are enough, without a dot, while a scheme needs its colon.
  EXPECT_TRUE(HasUrlScheme("wwwx"));
  EXPECT_FALSE(HasUrlScheme("http"));
  EXPECT_FALSE(HasUrlScheme("javascript:alert(1)"));
  EXPECT_EQ(AddHttpPrefix("example.org"), "http://example.org");
  EXPECT_EQ(AddHttpPrefix("https://example.org"), "https://example.org");
  // Text that starts with "www" counts as having a scheme and gets no prefix.
  EXPECT_EQ(AddHttpPrefix("www.example.org"), "www.example.org");
}

}  // namespace
