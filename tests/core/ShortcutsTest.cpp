/*
 * Covers two kinds of shortcut file: links made and resolved by the program itself, and internet
 * shortcuts that hold a URL. A link resolves to its target, or to the stored path in its
 * arguments, which a function supplied by the caller expands. A link that cannot be read resolves
 * to its own path, so callers always have a path to work with.
 */
#include "core/Shortcuts.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

TEST(Shortcuts, LinkExtensionIgnoresCase) {
  EXPECT_TRUE(IsShellLinkFile("a/b.lnk"));
  EXPECT_TRUE(IsShellLinkFile("B.LnK"));
  EXPECT_FALSE(IsShellLinkFile("b.lnkx"));
  EXPECT_FALSE(IsShellLinkFile("lnk"));
}

TEST(Shortcuts, LinkRoundTripAndStoredPathArguments) {
  testsupport::TempDir dir;
  const auto expand = [](const AnsiString& stored) { return std::filesystem::path("/expanded/" + stored.substr(1)); };
  ASSERT_TRUE(CreateShellLink(dir / "a.lnk", "/docs/a.rtf", "", "/docs", "A document"));
  EXPECT_EQ(ResolveShortcut(dir / "a.lnk", expand), "/docs/a.rtf");
  ASSERT_TRUE(CreateShellLink(dir / "b.lnk", "/usr/bin/quillora", "%%Docs\\b.rtf", "/", ""));
  EXPECT_EQ(ResolveShortcut(dir / "b.lnk", expand), "/expanded/%Docs\\b.rtf");
  // A line break in a value cannot add lines of its own.
  ASSERT_TRUE(CreateShellLink(dir / "c.lnk", "/x\nTarget=/evil", "", "/", ""));
  EXPECT_EQ(ResolveShortcut(dir / "c.lnk", expand), "/x Target=/evil");
}

TEST(Shortcuts, UnreadableLinkResolvesToItself) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "bad.lnk", "L\0\0\0binary");
  EXPECT_EQ(ResolveShortcut(dir / "bad.lnk", nullptr), dir / "bad.lnk");
  EXPECT_EQ(ResolveShortcut(dir / "missing.lnk", nullptr), dir / "missing.lnk");
}

TEST(Shortcuts, InternetShortcutUrl) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "a.url", "[InternetShortcut]\r\nURL=https://example.org/\r\nIconIndex=0\r\n");
  testsupport::WriteFileBytes(dir / "b.url", "[InternetShortcut]\r\n");
  EXPECT_EQ(GetInternetShortcutUrl(dir / "a.url", nullptr), "https://example.org/");
  EXPECT_EQ(GetInternetShortcutUrl(dir / "b.url", nullptr), "");
  // Text passed in replaces the file's contents, so a.url is not consulted. Without a URL line
  // such text is returned whole, whereas a file without one gives an empty result.
  const AnsiString withLine = "x\nURL=http://h/\n", without = "just text";
  EXPECT_EQ(GetInternetShortcutUrl(dir / "a.url", &withLine), "http://h/");
  EXPECT_EQ(GetInternetShortcutUrl(dir / "a.url", &without), "just text");
}

}  // namespace
