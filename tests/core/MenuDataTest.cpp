/*
 * Checks the builder that turns a binary menu description into a tree of items. TMenuBytes writes
 * a description record by record, Build hands it to the parser, and Outline flattens the resulting
 * tree into one string to compare. Some command numbers are placeholders whose sub-items come from
 * a menu resource, and a customising mode shows such entries differently. A damaged description
 * must report the offset of the bad record and leave the caller's list alone.
 */
#include "core/MenuData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Description bytes, built record by record.
class TMenuBytes {
public:
  // Writes a length byte, the caption, then the command in four bytes, lowest first. Item("a", 1)
  // is 01 61 01 00 00 00, six bytes. Captions must stay shorter than 254 bytes, because 254 and
  // 255 in the length's place open and close a submenu.
  TMenuBytes& Item(const std::string& caption, int32_t command) {
    Bytes += static_cast<char>(caption.size());
    Bytes += caption;
    for (int shift = 0; shift < 32; shift += 8) Bytes += static_cast<char>((uint32_t(command) >> shift) & 0xFF);
    return *this;
  }
  TMenuBytes& Open() { return Byte(254); }
  TMenuBytes& Close() { return Byte(255); }
  TMenuBytes& Byte(uint8_t value) {
    Bytes += static_cast<char>(value);
    return *this;
  }
  std::string Bytes;
};

// Writes sub-items in brackets after their parent and ends each item with a semicolon, so nesting
// and order both show in the string. The tags are left out and need checks of their own.
std::string Outline(const std::vector<TMenuNode>& items) {
  std::string out;
  for (const TMenuNode& node : items) {
    out += node.Caption + (node.Enabled ? "" : "(off)");
    if (!node.Items.empty()) out += "[" + Outline(node.Items) + "]";
    out += ";";
  }
  return out;
}

TMenuParseResult Build(const std::string& bytes, std::vector<TMenuNode>& items, const TMenuBuildContext& context = {}) {
  return BuildMenuFromData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), items, context);
}

TEST(MenuData, NestingAndCommands) {
  // The chain works on a temporary, but its Bytes are copied into the string before the temporary
  // ends.
  const std::string bytes = TMenuBytes()
                                .Item("&File", 0).Open().Item("&Open...", 120).Item("-", 0)
                                .Item("Recent", 0).Open().Item("?", 1300).Close()
                                .Close()
                                .Item("&Edit", 0).Open().Item("&Undo", 3840).Close()
                                .Bytes;
  std::vector<TMenuNode> items;
  const TMenuParseResult result = Build(bytes, items);
  ASSERT_TRUE(result.Ok);
  EXPECT_FALSE(result.FreedInlineItems);
  EXPECT_EQ(Outline(items), "&File[&Open...;-;Recent[?;];];&Edit[&Undo;];");
  ASSERT_NE(FindMenuItemByTag(items, 3840), nullptr);
  EXPECT_EQ(FindMenuItemByTag(items, 3840)->Caption, "&Undo");
  EXPECT_EQ(FindMenuItemByTag(items, 1300)->Caption, "?");
  EXPECT_EQ(FindMenuItemByTag(items, 777), nullptr);
}

TEST(MenuData, PlaceholdersTakeTheirResourcesItemsOnly) {
  // The real "PASTEOPTIONS" resource; the description also lists an item of its own under it.
  const std::string bytes = TMenuBytes().Item("&Paste", 3360).Item("x", 3370).Open().Item("Inline", 1).Close().Bytes;
  std::vector<TMenuNode> items;
  // Command 3370 swaps the caption "x" for "Paste Options" and takes six sub-items from the
  // resource. "Inline" is dropped, which FreedInlineItems reports while the result is still Ok.
  const TMenuParseResult result = Build(bytes, items);
  ASSERT_TRUE(result.Ok);
  EXPECT_TRUE(result.FreedInlineItems);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Caption, "Paste Options");
  ASSERT_EQ(items[1].Items.size(), 6u);
  EXPECT_EQ(items[1].Items[0].Tag, 3380);
  EXPECT_EQ(items[1].Items[4].Tag, 3384);
  EXPECT_EQ(items[1].Items[5].Tag, 3400);
}

TEST(MenuData, EmptyListPlaceholderAndCustomising) {
  // The item with command 1000002000 vanishes in a normal build. When customising, it appears as a
  // disabled "(Empty)", the list command takes the name the context gives, and 3370 stays a plain
  // "x" without sub-items.
  const std::string bytes = TMenuBytes().Item("a", 5).Item("", 1000002000).Item("?", 1300).Item("x", 3370).Bytes;
  std::vector<TMenuNode> items;
  ASSERT_TRUE(Build(bytes, items).Ok);
  EXPECT_EQ(Outline(items), "a;?;Paste Options[Paste As &Environment;Paste As New &Rows;Paste As New Colu&mns;"
                            "Paste &Cells;Paste As Cell Co&ntents;Paste &Special...;];");

  TMenuBuildContext customising;
  customising.Customising = true;
  customising.IsListCommand = [](int32_t command) { return command == 1300; };
  customising.ListCommandName = [](int32_t) { return AnsiString("(list of recent documents)"); };
  items.clear();
  ASSERT_TRUE(Build(bytes, items, customising).Ok);
  EXPECT_EQ(Outline(items), "a;(Empty)(off);(list of recent documents);x;");
}

TEST(MenuData, DamagedDescriptionsBuildNothing) {
  const std::string good = TMenuBytes().Item("Open", 120).Bytes;
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += TMenuBytes().Item("a", 1).Open().Bytes;
  const struct {
    const char* name;
    std::string bytes;
    // Where the faulty record or marker starts, not where the bytes run out. The cut "Save" record
    // has 7 of its 9 bytes, yet the offset is its first byte, right after the good record.
    size_t offset;
  } cases[] = {
      {"truncated blob", good.substr(0, good.size() - 1), 0},
      {"length past the end", good + std::string(1, char(40)) + "abc", good.size()},
      {"cut tag", good + TMenuBytes().Item("Save", 180).Bytes.substr(0, 7), good.size()},
      {"255 without 254", good + TMenuBytes().Close().Bytes, good.size()},
      {"unclosed 254", good + TMenuBytes().Open().Item("a", 1).Bytes, good.size()},
      {"10,000-deep nesting", deep, 16 * 7 + 6},
      {"sub-items of a missing placeholder menu", TMenuBytes().Item("t", 6030).Bytes, 0},
  };
  // The resources without the toolbar submenu.
  TMenuBuildContext withoutToolbars;
  // Answers for the resource lookup and hides one name, so that command 6030 finds no menu to fill
  // itself from. Other names go to the real resources.
  withoutToolbars.FindMenuResource = [](std::string_view name) -> std::optional<TResourceData> {
    if (name == "TLBAR") return std::nullopt;
    return FindResourceData("_MENU", name);
  };
  for (const auto& c : cases) {
    // An item placed beforehand shows that a failed build neither clears the list nor adds to it.
    std::vector<TMenuNode> items(1);
    items[0].Caption = "kept";
    const TMenuParseResult result = Build(c.bytes, items, withoutToolbars);
    EXPECT_FALSE(result.Ok) << c.name;
    EXPECT_EQ(result.ErrorOffset, c.offset) << c.name;
    EXPECT_EQ(Outline(items), "kept;") << c.name;
  }
}

}  // namespace
