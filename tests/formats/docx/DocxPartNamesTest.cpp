/*
 * Checks how DOCX part names and relationship targets turn into the names of package entries. Each
 * path test passes a name to the resolver and compares the boolean result, and for accepted names
 * also the entry text. Absolute names start at the package root, while relative targets start at
 * the folder of the part that holds them. The last test covers the helpers for the relationships
 * entry, the folder and percent decoding.
 */
#include <gtest/gtest.h>

#include "formats/docx/DocxPartNames.h"

namespace {

TEST(DocxPartNames, PartNamesStartAtThePackageRoot) {
  std::string entry;
  ASSERT_TRUE(DocxResolvePartName("/word/document.xml", entry));
  EXPECT_EQ(entry, "word/document.xml");
  // Empty and "." segments are dropped, so the doubled slash and the dot leave the same entry as
  // above.
  ASSERT_TRUE(DocxResolvePartName("word//./document.xml", entry));
  EXPECT_EQ(entry, "word/document.xml");
  ASSERT_TRUE(DocxResolvePartName("/word/media/image%201.png", entry));
  EXPECT_EQ(entry, "word/media/image 1.png");
}

TEST(DocxPartNames, TargetsResolveAgainstTheFolderOfTheirPart) {
  struct Case {
    const char* source;
    const char* target;
    const char* expected;
  };
  // From "word/", a ".." step reaches the root, giving "media/image1.png"; a leading slash ignores
  // the source folder, and a "#" fragment is cut off.
  const Case cases[] = {
      {"word/document.xml", "media/image1.png", "word/media/image1.png"},
      {"word/document.xml", "./styles.xml", "word/styles.xml"},
      {"word/document.xml", "../media/image1.png", "media/image1.png"},
      {"word/glossary/document.xml", "../media/a.png", "word/media/a.png"},
      {"word/document.xml", "/customXml/item1.xml", "customXml/item1.xml"},
      {"document.xml", "media/x.png", "media/x.png"},
      {"word/document.xml", "media/image%201.png#frag", "word/media/image 1.png"},
  };
  for (const Case& c : cases) {
    std::string entry;
    ASSERT_TRUE(DocxResolveTarget(c.source, c.target, entry)) << c.target;
    EXPECT_EQ(entry, c.expected) << c.target;
  }
}

TEST(DocxPartNames, NamesThatLeaveThePackageAreRefused) {
  struct Case {
    const char* source;
    const char* target;
  };
  // Escapes count as the characters they stand for: "%2e%2e/%2e%2e/x.png" climbs two folders from
  // "word/", one more than exists.
  const Case cases[] = {
      {"word/document.xml", "../../etc/passwd"},
      {"word/document.xml", "/../secret.xml"},
      {"word/document.xml", "%2e%2e/%2e%2e/x.png"},
      {"word/document.xml", "media\\image1.png"},
      {"word/document.xml", "media%5cimage1.png"},
      {"word/document.xml", "C:/Windows/win.ini"},
      {"word/document.xml", "file:///etc/passwd"},
      {"word/document.xml", "http://example.com/a.png"},
      {"word/document.xml", "media/a%00.png"},
      {"word/document.xml", ""},
      {"word/document.xml", "/"},
      {"word/document.xml", ".."},
  };
  for (const Case& c : cases) {
    std::string entry = "unchanged";
    EXPECT_FALSE(DocxResolveTarget(c.source, c.target, entry)) << c.target;
  }
  std::string entry;
  EXPECT_FALSE(DocxResolvePartName("/../word/document.xml", entry));
  EXPECT_FALSE(DocxResolvePartName("\\word\\document.xml", entry));
  EXPECT_FALSE(DocxResolvePartName("D:word/document.xml", entry));
  // The explicit length of 18 keeps the text after the embedded NUL in the view.
  EXPECT_FALSE(DocxResolvePartName(std::string_view("word/doc\0ument.xml", 18), entry));
}

TEST(DocxPartNames, RelationshipsLiveBesideTheirPart) {
  EXPECT_EQ(DocxRelationshipsEntry("word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(DocxRelationshipsEntry("word/header1.xml"), "word/_rels/header1.xml.rels");
  EXPECT_EQ(DocxRelationshipsEntry("document.xml"), "_rels/document.xml.rels");
  EXPECT_EQ(DocxEntryFolder("word/media/a.png"), "word/media/");
  // A cut-off or non-hexadecimal escape stays as written.
  EXPECT_EQ(DocxPercentDecode("a%20b%2"), "a b%2");
  EXPECT_EQ(DocxPercentDecode("%zz%41"), "%zzA");
}

}  // namespace
