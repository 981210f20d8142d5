// Word binary documents built in the tests: paragraph and table sprms, table rows, sections, the
// font table, the style sheet and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WordTestSupport.h"
#include "core/FontManager.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordParaSprms.h"
#include "formats/doc/WordSections.h"
#include "formats/doc/WordSprms.h"
#include "services/DocumentServices.h"

using wordread::Add16;
using wordread::Add32;
using wordread::Sprm16;
using wordread::Sprm32;
using wordread::Sprm8;
using wordread::TSamplePiece;
using wordread::TWordRun;
using wordread::TWordSample;

namespace {

// The program's services (tab tables, lists, styles), with the test fonts.
class WordParagraphs : public testing::Test {
protected:
  // Members are built in declaration order and destroyed in reverse, so the services exist before
  // the test fonts are set up and outlive them.
  TDocumentServices Services;
  rtftest::TFontEnvironment Fonts;
};
using WordTables = WordParagraphs;
using WordSections = WordParagraphs;
using WordStyles = WordParagraphs;

// Each value is cut to its low eight bits, so callers can write 0xD6 or 128 as plain ints. Zero
// bytes are kept because the string grows by push_back and is not read from a C literal.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}
// A Word 97 sprm with a length byte before its operand.
std::string SprmVar(uint16_t opcode, const std::string& operand) {
  // The length is written as a single byte, so an operand must stay within 255 bytes; DefTable
  // does not use this helper, because its sprm has a 16-bit length.
  return Bytes({opcode & 0xFF, opcode >> 8, static_cast<int>(operand.size())}) + operand;
}
// Masking both bytes also gives negative numbers their two's complement form: -360 becomes 0x98,
// 0xFE.
std::string Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// sprmTDefTable of cells with the given boundaries and TC80 flags (one per cell).
std::string DefTable(const std::vector<int>& boundaries, const std::vector<int>& flags = {}) {
  // N cells have N + 1 boundaries, so {0, 2000, 5000} writes a count of 2. The list must not be
  // empty.
  std::string data = Bytes({static_cast<int>(boundaries.size()) - 1});
  for (const int b : boundaries) data += Le16(b);
  for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
    // Cells beyond the end of flags get zero flags. A cell's record is 20 bytes: two of flags, two
    // zero bytes and four borders of four bytes each.
    std::string tc = Le16(i < flags.size() ? flags[i] : 0) + Le16(0);
    // The low byte is the width in eighths of a point, so 8 is one point, which the row test below
    // sees as 20 twips.
    for (int side = 0; side < 4; ++side) tc += Le32(0x00010000u | 0x0100u | 8);  // 1 pt single black
    data += tc;
  }
  // The stored size is one more than the bytes that follow it. Two cells give 1 + 6 + 40 = 47
  // bytes of data and a stored 48.
  return Bytes({0x08, 0xD6}) + Le16(static_cast<int>(data.size()) + 1) + data;
}

// The papx goes in the piece's fourth field; the empty third one is the character formatting. The
// text has to bring its own closing paragraph mark, as the default does.
TWordSample OneParagraph(const std::string& papx, const std::u16string& text = u"Text\r") {
  TWordSample file;
  file.Pieces.push_back({text, false, {}, papx});
  return file;
}

// Long pieces are read in parts of kMaxPieceChars characters: nothing is lost or doubled where
// one part ends, neither a paragraph mark that ends a part nor a surrogate pair or a tab astride
// two parts, in UTF-16 and in 8-bit pieces, and bold stays on over the whole piece.
TEST_F(WordParagraphs, ALongPieceReadsWholeAcrossItsParts) {
  // The feature positions below are multiples of this size minus one, so they follow the reader's
  // limit if it changes.
  const size_t part = static_cast<size_t>(kMaxPieceChars);
  for (const bool is8Bit : {false, true}) {
    // Words and a paragraph mark now and then; at each feature's place the words give way.
    const struct {
      // Index of the feature's first character in the text. At 2 * part - 1 the pair's first half
      // is the last unit of the second part and its other half the first unit of the third.
      size_t at;
      // An 8-bit piece cannot hold the emoji, so that round puts a tab at the second boundary
      // instead.
      std::u16string characters;
      const char* shown;
    } features[] = {
        {part - 1, u"\r", "|"},
        {2 * part - 1, is8Bit ? u"\t" : u"\U0001F600", is8Bit ? "{9}" : "<U+D83D><U+DE00>"},
        {3 * part - 1, u"\t", "{9}"},
    };
    std::u16string text;
    std::string expected;
    // Appends the same characters to the input and to the expected output. It widens char by char,
    // so it is meant for ASCII only; features are added apart because they are shown differently
    // from how they are stored.
    const auto add = [&](const std::string& plain) {
      text.append(plain.begin(), plain.end());
      expected += plain;
    };
    for (const auto& feature : features) {
      // The loop stops while at least 17 characters are still free before an addition. A filler is
      // "line ", a number and a space, far shorter than that, so the text never passes feature.at
      // and the subtraction below cannot wrap around. Every fortieth filler is a paragraph end
      // instead.
      for (size_t line = 0; text.size() + 16 < feature.at; ++line) add(line % 40 == 39 ? "end\r" : "line " + std::to_string(line) + " ");
      // Pads with x up to the exact index, since the fillers vary in length and would miss the
      // boundary.
      add(std::string(feature.at - text.size(), 'x'));
      text += feature.characters;
      expected += feature.shown;
    }
    add("the end\r");
    // The rendered text shows a paragraph mark as a bar, so the fillers' carriage returns are
    // translated once everything has been appended.
    for (char& c : expected)
      if (c == '\r') c = '|';
    TWordSample file;
    // A single piece with a single bold sprm: the reader has to carry the format over its own part
    // boundaries, as no new run starts there.
    file.Pieces = {{text, is8Bit, Sprm8(0x0835, 1)}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << is8Bit;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts that are several parts
    // long.
    EXPECT_TRUE(run.Text() == expected) << is8Bit;
    // No filler contains a bar of its own, so the bars in the expected text count the paragraphs.
    EXPECT_EQ(run.Document.StoryCount(stMain), std::count(expected.begin(), expected.end(), '|')) << is8Bit;
    for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i)
      EXPECT_EQ(wordread::FormatAtText(*run.Document.ParAt(i))[csBold], 1) << is8Bit << " paragraph " << i;
  }
}

TEST_F(WordParagraphs, ParagraphSprmsSetTheModelsSlots) {
  // Each case names one slot to look at after its sprms. Some show a rule rather than a plain
  // copy: alignment 4 falls back to left, list level 9 to 0, automatic spacing becomes -20, and a
  // later sprm wins over an earlier one, as with the automatic spacing switched on and then off.
  const struct {
    const char* name;
    std::string papx;
    int slot;
    int32_t expected;
  } cases[] = {
      {"PJc80 4 is left", Sprm8(0x2403, 4), psAlignment, paLeft},
      {"PJc 2", Sprm8(0x2461, 2), psAlignment, paRight},
      {"PJc80 3", Sprm8(0x2403, 3), psAlignment, paJustify},
      {"left indent", Sprm16(0x845E, 720), psLeftIndent, 720},
      {"left indent 80", Sprm16(0x840F, 1440), psLeftIndent, 1440},
      {"first-line indent", Sprm16(0x8460, static_cast<uint16_t>(-360)), psFirstIndent, -360},
      {"first-line indent alone sets left 0", Sprm16(0x8460, 200), psLeftIndent, 0},
      {"right indent", Sprm16(0x845D, 300), psRightIndent, 300},
      {"space before", Sprm16(0xA413, 240), psSpaceBefore, 240},
      {"space after", Sprm16(0xA414, 120), psSpaceAfter, 120},
      {"DyaBeforeAuto 1", Sprm8(0x245B, 1), psSpaceBefore, -20},
      {"DyaBeforeAuto 1 then 0", Sprm8(0x245B, 1) + Sprm8(0x245B, 0), psSpaceBefore, 0},
      {"DyaAfterAuto 1", Sprm8(0x245C, 1), psSpaceAfter, -20},
      {"line spacing", Sprm32(0x6412, 360 | (1u << 16)), psLineSpacing, 360},
      {"line spacing rule", Sprm32(0x6412, static_cast<uint16_t>(-300)), psLineMultiple, 0},
      {"keep together", Sprm8(0x2405, 1), psKeepTogether, 1},
      {"keep with next", Sprm8(0x2406, 1), psKeepNext, 1},
      {"page break before", Sprm8(0x2407, 1), psPageBreakBefore, 1},
      {"widow control", Sprm8(0x2431, 1), psWidowControl, 1},
      {"no hyphenation", Sprm8(0x242A, 1), psNoHyphenation, 1},
      {"outline level", Sprm8(0x2640, 2), psOutlineLevel, 2},
      {"list level 9 is 0", Sprm8(0x260A, 9), psListLevel, 0},
  };
  for (const auto& c : cases) {
    // Every case gets a document of its own, so no slot can keep a value from the case before.
    TWordRun run(OneParagraph(c.papx).Build());
    ASSERT_TRUE(run.Ok) << c.name;
    EXPECT_EQ(run.Document.ParAt(0)->Format[c.slot], c.expected) << c.name;
  }
}

TEST_F(WordParagraphs, Word6SprmsSetTheSameSlots) {
  // Opcodes are one byte here and carry no length byte in these cases. 0xFFFF - 359 is 65176, the
  // 16-bit form of -360. The list level operand 3 is expected as 2, unlike the other operands,
  // which arrive unchanged or as an enum value.
  const struct {
    const char* name;
    std::string papx;
    int slot;
    int32_t expected;
  } cases[] = {
      {"jc", Bytes({5, 1}), psAlignment, paCentre},
      {"left", Bytes({17}) + Le16(720), psLeftIndent, 720},
      {"first", Bytes({19}) + Le16(0xFFFF - 359), psFirstIndent, -360},
      {"before", Bytes({21}) + Le16(100), psSpaceBefore, 100},
      {"line", Bytes({20}) + Le16(480) + Le16(1), psLineSpacing, 480},
      {"keep", Bytes({7, 1}), psKeepTogether, 1},
      {"list level", Bytes({13, 3}), psListLevel, 2},
  };
  for (const auto& c : cases) {
    TWordSample file = OneParagraph(c.papx, u"Old\r");
    // The flag switches the sample to the older format, so the one-byte opcodes are read as such;
    // the text is made 8-bit along with it.
    file.Word6 = true;
    file.Pieces[0].Is8Bit = true;
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.name;
    EXPECT_EQ(run.Document.ParAt(0)->Format[c.slot], c.expected) << c.name;
  }
}

TEST_F(WordParagraphs, HugePapxSprmsApplyAsIfTheyStoodInThePapx) {
  // Two blocks are laid into this stream at 10 and 40. Replacing exactly block.size() bytes keeps
  // the stream 64 bytes long and the offsets fixed.
  std::string data(64, '\0');
  const std::string sprms = Sprm8(0x2461, 1) + Sprm16(0x845E, 567);
  // A block starts with a 16-bit count of the sprm bytes after it.
  std::string block = Le16(static_cast<int>(sprms.size())) + sprms;
  data.replace(10, block.size(), block);
  // A huge PAPX inside the huge PAPX is not followed.
  const std::string nested = Sprm32(0x6646, 10);
  std::string loop = Le16(static_cast<int>(nested.size())) + nested;
  data.replace(40, loop.size(), loop);
  // Offset 10 holds real sprms and must change the paragraph. Offset 40 holds only a reference
  // back to 10, and 1000 lies past the 64 bytes; both must leave the defaults while the document
  // still reads.
  for (const uint32_t at : {10u, 40u, 1000u}) {
    TWordSample file = OneParagraph(Sprm32(0x6646, at));
    // The sprm's operand is an offset into the stream of this name, so the sample has to carry it.
    file.ExtraStreams.push_back({u"Data", data});
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << at;
    const TParFormat& format = run.Document.ParAt(0)->Format;
    EXPECT_EQ(format[psAlignment], at == 10 ? paCentre : paLeft) << at;
    EXPECT_EQ(format[psLeftIndent], at == 10 ? 567 : 0) << at;
  }
}

TEST_F(WordParagraphs, TabSprmsAddAndDeleteStops) {
  // Additions at 720 (left), 1440 (centre, dots), 2160 (jc 6: no stop), 2880 (right, leader 5).
  const std::string add = Bytes({0, 4}) + Le16(720) + Le16(1440) + Le16(2160) + Le16(2880) +
                          Bytes({0, 1 | (1 << 3), 6, 2 | (5 << 3)});
  // The operand starts with a count of zero deletions and then four additions: the positions
  // first, then one descriptor byte each, with the kind in the low three bits and the leader above
  // them. The byte 1 | (1 << 3) is a centred stop with dots.
  TWordRun run(OneParagraph(SprmVar(0xC60D, add)).Build());
  ASSERT_TRUE(run.Ok);
  const TTabTable* tabs = TabManager->GetTable(run.Document.ParAt(0)->Format[psTabs]);
  ASSERT_NE(tabs, nullptr);
  // The stop with kind 6 is dropped and leaves no gap, so the stop at 2880 is found at index 2.
  ASSERT_EQ(tabs->Count(), 3);
  EXPECT_EQ(TabPosition(tabs->Stops[0]), 720);
  EXPECT_EQ(TabKind(tabs->Stops[1]), tkCenter);
  EXPECT_EQ(TabLeader(tabs->Stops[1]), tlDots);
  EXPECT_EQ(TabPosition(tabs->Stops[2]), 2880);
  EXPECT_EQ(TabKind(tabs->Stops[2]), tkRight);
  EXPECT_EQ(TabLeader(tabs->Stops[2]), tlUnderline);
  // sprmPChgTabs deletes every stop within its close distance.
  const std::string remove = Bytes({1}) + Le16(1500) + Le16(100) + Bytes({0});
  // The additions come first, so the second sprm has stops to delete. It names 1500 with a
  // distance of 100: 1440 is 60 away and goes, while 720 and 2880 are too far off and stay.
  TWordRun second(OneParagraph(SprmVar(0xC60D, add) + SprmVar(0xC615, remove)).Build());
  ASSERT_TRUE(second.Ok);
  const TTabTable* left = TabManager->GetTable(second.Document.ParAt(0)->Format[psTabs]);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Count(), 2);
  EXPECT_FALSE(left->HasTabAt(1440));
}

// ---- table sprms on a row record

TWordTableProps Row(const std::vector<int>& boundaries) {
  TWordTableProps table;
  // The list needs at least one boundary, since an empty one would give a count of -1.
  table.CellCount = static_cast<int32_t>(boundaries.size()) - 1;
  for (size_t i = 0; i < boundaries.size(); ++i) table.Boundaries[i] = boundaries[i];
  return table;
}

// The operand handed over starts right after the opcode, so for sprms of variable length it still
// includes the length byte. The ASSERT leaves only this helper when it fails; the calling test
// goes on with its own checks.
void Apply(TWordTableProps& table, const std::string& sprm) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(sprm.data());
  ASSERT_TRUE(ApplyWordTableSprm(WordGet16(bytes), bytes + 2, static_cast<int32_t>(sprm.size()) - 2, true, table));
}

std::vector<int> Boundaries(const TWordTableProps& table) {
  std::vector<int> out;
  // The loop includes CellCount itself, because the last cell's right edge is stored one past the
  // cell index.
  for (int i = 0; i <= table.CellCount; ++i) out.push_back(table.Boundaries[i]);
  return out;
}

TEST_F(WordTables, RowSprmsMoveAndSizeTheCells) {
  TWordTableProps moved = Row({0, 1000, 2000});
  moved.GapHalf = 108;
  // The position is that of the text, so the row's edge goes half a gap further left: 1000 - 108 =
  // 892. The other boundaries move by the same 892 and the cells keep their widths.
  Apply(moved, Sprm16(0x9601, 1000));
  EXPECT_EQ(Boundaries(moved), (std::vector<int>{892, 1892, 2892}));

  TWordTableProps widths = Row({0, 1000, 2000, 3000, 4000});
  // The range 0 to 3 leaves out its end: cells 0, 1 and 2 become 1500 wide. The fourth keeps its
  // width of 1000 and is pushed along, from 4500 to 5500.
  Apply(widths, Bytes({0x23, 0x76, 0, 3}) + Le16(1500));
  EXPECT_EQ(Boundaries(widths), (std::vector<int>{0, 1500, 3000, 4500, 5500}));

  TWordTableProps gap = Row({0, 1000});
  gap.GapHalf = 108;
  // The text stays where it was while the gap grows, so the left edge moves by the difference: 0 +
  // 108 - 200 = -92.
  Apply(gap, Sprm16(0x9602, 200));
  EXPECT_EQ(gap.GapHalf, 200);
  EXPECT_EQ(gap.Boundaries[0], -92);

  TWordTableProps inserted = Row({0, 1000, 2000});
  // Two cells of 500 go in before cell 1. The old cell 1 keeps its width of 1000 and now runs from
  // 2000 to 3000.
  Apply(inserted, Bytes({0x21, 0x76, 1, 2}) + Le16(500));
  EXPECT_EQ(Boundaries(inserted), (std::vector<int>{0, 1000, 1500, 2000, 3000}));

  TWordTableProps deleted = Row({0, 1000, 2000, 3000});
  // Cells 0 and 1 go and the remaining cell closes up to the left edge with its width of 1000,
  // instead of staying at 2000.
  Apply(deleted, Bytes({0x22, 0x56, 0, 2}));
  EXPECT_EQ(Boundaries(deleted), (std::vector<int>{0, 1000}));
}

TEST_F(WordTables, CellSprmsReachOnlyTheirCells) {
  TWordTableProps table = Row({0, 1000, 2000, 3000, 4000});
  // The operand is first cell, end cell and value, with the end left out: cells 1 to 3 change and
  // cell 0 stays undefined.
  Apply(table, SprmVar(0xD62C, Bytes({1, 4, 1})));
  EXPECT_EQ(table.Cells[0].VertAlign, kUndefined);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(table.Cells[i].VertAlign, 1) << i;
  // Value 3 sets both bits, a merged cell that starts its merge; value 1 below sets only the
  // merged one, a cell that continues the merge from above.
  Apply(table, SprmVar(0xD62B, Bytes({2, 3})));
  EXPECT_EQ(table.Cells[2].VertMerged, 1);
  EXPECT_EQ(table.Cells[2].VertRestart, 1);
  Apply(table, SprmVar(0xD62B, Bytes({3, 1})));
  EXPECT_EQ(table.Cells[3].VertMerged, 1);
  EXPECT_EQ(table.Cells[3].VertRestart, 0);
  // Cell numbers past the row's 63 slots are ignored.
  Apply(table, SprmVar(0xD62B, Bytes({70, 3})));
  // The range 60 to 255 is cut to the slots there are. Slot 62 is still written although the row
  // has only four cells, so the limit is the array and not CellCount.
  Apply(table, SprmVar(0xD62C, Bytes({60, 255, 2})));
  EXPECT_EQ(table.Cells[62].VertAlign, 2);
  // The bits 1 and 8 pick the sides and land in Padding[1] and Padding[2], so a bit's position is
  // not the index of its side. The end cell 2 is again left out.
  Apply(table, SprmVar(0xD632, Bytes({0, 2, 1 | 8, 3}) + Le16(144)));
  EXPECT_EQ(table.Cells[1].Padding[1], 144);
  EXPECT_EQ(table.Cells[1].Padding[2], 144);
  EXPECT_EQ(table.Cells[1].Padding[0], kUndefined);
  EXPECT_EQ(table.Cells[2].Padding[1], kUndefined);
}

TEST_F(WordTables, BordersConvertFromEveryForm) {
  // The widths come out in twips. A BRC80 width counts eighths of a point: 48 * 20 / 8 = 120, and
  // 255 gives 637.5, cut to 637. Word 6 codes count steps of 15 twips, so 2 gives 30, while 6 and
  // 7 stand for line types of one step. Type 30 falls back to a single line, and all bits set
  // means nil, type 255, which stays distinct from no border, type 0.
  const struct {
    const char* name;
    TWordBorder border;
    int32_t width, type;
  } cases[] = {
      {"BRC80 width 48", WordBrc80ToBorder(0x00000130u), 120, 1},
      {"BRC80 width 255", WordBrc80ToBorder(0x000001FFu), 637, 1},
      {"BRC80 type 30", WordBrc80ToBorder(0x00001E08u), 20, 1},
      {"BRC80 none", WordBrc80ToBorder(0), 0, 0},
      {"BRC80 nil", WordBrc80ToBorder(0xFFFFFFFFu), 0, 255},
      {"BRC 8 bytes", WordBrcToBorder(reinterpret_cast<const uint8_t*>("\x11\x22\x33\x00\x10\x03\x00\x00")), 40, 3},
      {"Word 6 code 6", WordBrc6ToBorder(6), 15, 6},
      {"Word 6 code 7", WordBrc6ToBorder(7), 15, 22},
      {"Word 6 code 2 type 1", WordBrc6ToBorder(2 | (1 << 3)), 30, 1},
      {"Word 6 nil", WordBrc6ToBorder(0xFFFF), 0, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.border.Width, c.width) << c.name;
    EXPECT_EQ(c.border.Type, c.type) << c.name;
  }
  // The colour bytes are stored lowest first, so 11 22 33 becomes 0x332211.
  EXPECT_EQ(WordBrcToBorder(reinterpret_cast<const uint8_t*>("\x11\x22\x33\x00\x10\x03\x00\x00")).Color, 0x332211);
}

TEST_F(WordTables, HostileCellCountsAreClampedToTheRow) {
  std::vector<int> boundaries;
  // 201 boundaries make 200 cells, which still fits the count byte, so the clamp is reached by a
  // well-formed sprm.
  for (int i = 0; i <= 200; ++i) boundaries.push_back(i * 100);
  TWordTableProps table;
  Apply(table, DefTable(boundaries));
  EXPECT_EQ(table.CellCount, kWordMaxCells);
  // The boundaries that are kept hold their own values, 63 * 100 here; the row is cut off and not
  // squeezed together.
  EXPECT_EQ(table.Boundaries[63], 6300);
  // Inserting past the row's end keeps to its slots.
  Apply(table, Bytes({0x21, 0x76, 60, 20}) + Le16(100));
  // Cell 60 plus 20 new cells would run past the arrays, so the count has to stay at its maximum.
  EXPECT_EQ(table.CellCount, kWordMaxCells);
  // The model's row has its own limit, kMaxTableCells, and the conversion must respect that one as
  // well.
  const TTableRowFormat row = BuildWordTableRow(table);
  EXPECT_EQ(row.CellCount, kMaxTableCells);
}

TEST_F(WordTables, CellsAndRowEndsBecomeTableRows) {
  const std::string inTable = Sprm8(0x2416, 1);
  // Two cells: the second merged down from the first row, centred; shading and row height.
  const std::string rowEnd = inTable + Sprm8(0x2417, 1) + DefTable({0, 2000, 5000}, {0, (1 << 5) | (1 << 6) | (1 << 7)}) +
                             Sprm16(0x9602, 108) + Sprm16(0x9407, static_cast<uint16_t>(-400)) + Sprm16(0x5400, 1) +
                             SprmVar(0xD609, Le16(0) + Le16(6 | (1 << 10)));
  TWordSample file;
  // Each cell's text ends with a cell mark. The third piece is a lone mark whose properties make
  // it the row end, and it alone carries the table sprms.
  file.Pieces = {{u"one\x07", false, {}, inTable},
                 {u"two\x07", false, {}, inTable},
                 {u"\x07", false, {}, rowEnd},
                 {u"after\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TDoc& doc = run.Document;
  ASSERT_GE(doc.ParCount(), 4);
  // Cutting the rendering at the cell's text leaves out the records in front of it, so the check
  // does not depend on them.
  EXPECT_EQ(rtftest::Render(*doc.ParAt(0)).substr(rtftest::Render(*doc.ParAt(0)).find("one")), "one[26:0]");
  EXPECT_EQ(doc.ParAt(0)->Format[psInTable], 1);
  EXPECT_EQ(doc.ParAt(1)->Format[psInTable], 1);
  // The last piece has no in-table sprm, so it shows that the property ends with the row.
  EXPECT_EQ(rtftest::Chars(*doc.ParAt(3)), "after|");
  EXPECT_EQ(doc.ParAt(3)->Format[psInTable], 0);
  // The row end: a paragraph holding the row.
  const TTableRow* row = nullptr;
  TStreamWalker walker(doc.ParAt(2)->Stream);
  TStreamItem item;
  // The row is reached through the handle stored in a record of the third paragraph's stream,
  // which is where the reader has to put it.
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd) row = TableRowFromHandle(static_cast<uint32_t>(item.Value));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CellCount, 2);
  // The gap given after the boundaries moves the row's left edge by it.
  EXPECT_EQ(row->LeftEdge, -108);
  // Only the left edge gives way to the gap; the right boundaries keep the values from the table
  // definition.
  EXPECT_EQ(row->Cells[0].RightBoundary, 2000);
  EXPECT_EQ(row->Cells[1].RightBoundary, 5000);
  // The second cell's flags were bits 5, 6 and 7: merged, start of the merge, and 1 for the
  // vertical alignment.
  EXPECT_EQ(row->Cells[1].Merged, 1);
  EXPECT_EQ(row->Cells[1].MergeStart, 1);
  EXPECT_EQ(row->Cells[1].VerticalAlignment, 1);
  EXPECT_EQ(row->Cells[0].Merged, 0);
  EXPECT_EQ(row->Cells[0].Borders[1].Width, 20);
  // The shading sprm holds one word per cell. The first is zero and the second has colour 6 in its
  // low bits, so the colour must show up in cell 1.
  EXPECT_EQ(row->Cells[1].Background, static_cast<int32_t>(WordIcoColor(6)));
  // The height was stored as an unsigned 16-bit operand and has to come back with its sign.
  EXPECT_EQ(row->RowHeight, -400);
  EXPECT_EQ(row->Alignment, 1);
  EXPECT_EQ(row->CellMargins[0], 108);
}

// ---- sections

TWordSample Sections(const std::vector<std::string>& sepxs) {
  TWordSample file;
  std::u16string text;
  for (size_t i = 0; i < sepxs.size(); ++i) {
    // The number is made by adding to the character 1, so it stays a digit for up to nine
    // sections.
    text += u"Part" + std::u16string(1, static_cast<char16_t>(u'1' + i));
    text += i + 1 < sepxs.size() ? u"\x0C" : u"\r";
    // A section's end is counted after its closing character: two sections end at 6 and 12.
    file.SectionEnds.push_back(static_cast<int32_t>(text.size()));
  }
  file.Pieces.push_back({text});
  file.Sepxs = sepxs;
  return file;
}

TEST_F(WordSections, WithoutDescriptorsTheSectionHasTheDefaults) {
  // The sample gets neither section ends nor section properties, so the values below can come only
  // from the reader's defaults: letter paper in twips, 12240 by 15840.
  TWordRun run(OneParagraph({}).Build());
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.SectionCount(), 1);
  const TSection& section = *run.Document.SectionAt(0);
  EXPECT_EQ(section.Page.Landscape, 0);
  EXPECT_EQ(section.Page.Width, 12240);
  EXPECT_EQ(section.Page.Height, 15840);
  EXPECT_EQ(section.Page.Left, 1800);
  EXPECT_EQ(section.Page.Top, 1440);
  EXPECT_EQ(section.Format.ColumnCount, 1);
  EXPECT_EQ(section.PageNumberRestart, -1);
}

TEST_F(WordSections, SectionSprmsSetTheirSections) {
  const struct {
    const char* name;
    std::string sepx;
    std::function<void(const TSection&)> check;
  } cases[] = {
      {"orientation only", Sprm8(0x301D, 2),
       [](const TSection& s) {
         EXPECT_EQ(s.Page.Landscape, 1);
         // Turning the page to landscape sets the flag only; width and height are not swapped, so
         // a file has to give them itself.
         EXPECT_EQ(s.Page.Width, 12240);
         EXPECT_EQ(s.Page.Left, 1800);
       }},
      {"page and margins", Sprm16(0xB01F, 16838) + Sprm16(0xB020, 11906) + Sprm16(0xB021, 1000) + Sprm16(0x9023, 700),
       [](const TSection& s) {
         EXPECT_EQ(s.Page.Width, 16838);
         EXPECT_EQ(s.Page.Height, 11906);
         EXPECT_EQ(s.Page.Left, 1000);
         EXPECT_EQ(s.Page.Top, 700);
       }},
      // A negative top or bottom margin means that distance exactly: its size is the margin.
      {"negative top and bottom margins", Sprm16(0x9023, 0x10000 - 1134) + Sprm16(0x9024, 0x10000 - 567),
       [](const TSection& s) {
         // The operand 0x10000 - 1134 is -1134 in 16 bits, and the margin is expected as its
         // absolute value.
         EXPECT_EQ(s.Page.Top, 1134);
         EXPECT_EQ(s.Page.Bottom, 567);
       }},
      {"SCcolumns 0", Sprm16(0x500B, 0), [](const TSection& s) { EXPECT_EQ(s.Format.ColumnCount, 1); }},
      {"SCcolumns 2", Sprm16(0x500B, 2) + Sprm16(0x900C, 360),
       [](const TSection& s) {
         // The sprm stores the number of columns less one: 2 means three and 0 means one. The case
         // with 99 is held to 64 columns, and the width given for column 70 is ignored.
         EXPECT_EQ(s.Format.ColumnCount, 3);
         EXPECT_EQ(s.Format.Spacing, 360);
       }},
      {"SCcolumns 99", Sprm16(0x500B, 99), [](const TSection& s) { EXPECT_EQ(s.Format.ColumnCount, 64); }},
      {"column 70 ignored", Sprm16(0x500B, 1) + Bytes({0x03, 0xF2, 70}) + Le16(999),
       [](const TSection& s) { EXPECT_EQ(s.Format.ColumnCount, 2); }},
      {"page start without restart", Sprm16(0x501C, 5), [](const TSection& s) { EXPECT_EQ(s.PageNumberRestart, -1); }},
      {"page start with restart", Sprm16(0x501C, 5) + Sprm8(0x3011, 1), [](const TSection& s) { EXPECT_EQ(s.PageNumberRestart, 5); }},
      {"page number format", Sprm8(0x300E, 2), [](const TSection& s) { EXPECT_EQ(s.PageNumberFormat, pnLowerRoman); }},
      {"title page", Sprm8(0x300A, 1), [](const TSection& s) { EXPECT_EQ(s.Page.DiffFirstPage, 1); }},
      {"no notes given keeps the document's", {},
       [](const TSection& s) {
         EXPECT_EQ(s.Footnotes.NumberFormat, 2);
         EXPECT_EQ(s.Footnotes.FirstNumber, 3);
       }},
      {"footnote start given", Sprm16(0x503F, 7), [](const TSection& s) { EXPECT_EQ(s.Footnotes.FirstNumber, 7); }},
  };
  for (const auto& c : cases) {
    // The tested sprms belong to the first section. The second has only a break kind of 0, so it
    // also shows whether anything leaks from one section into the next.
    TWordSample file = Sections({c.sepx, Sprm8(0x3009, 0)});
    // The document's footnotes: lower roman from 3.
    file.Dop = std::string(500, '\0');
    // The start number sits above two other bits of its word, so 3 is written as 3 << 2 = 12. The
    // number format goes in at 0x1EC, which the 500 bytes of the block reach.
    wordread::Put16(file.Dop, 2, 3 << 2);
    wordread::Put16(file.Dop, 0x1EC, 2);
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.name;
    ASSERT_EQ(run.Document.SectionCount(), 2) << c.name;
    c.check(*run.Document.SectionAt(0));
    // The second section starts continuously: the first ends with a continuous break.
    EXPECT_EQ(run.Document.SectionAt(0)->Format.BreakKind, sbContinuous) << c.name;
    // The first section's page width must not carry over: a section starts from the defaults and
    // not from the one before it.
    EXPECT_EQ(run.Document.SectionAt(1)->Page.Width, 12240) << c.name;
    // The break character leaves no trace in the text and ends no paragraph, so both parts render
    // as one line.
    EXPECT_EQ(run.Text(), "Part1Part2|") << c.name;
  }
}

TEST_F(WordSections, ADocumentEndingWithASectionBreakEndsWithAParagraph) {
  TWordSample file;
  file.Pieces.push_back({u"One\x0CTwo\x0C"});
  // Both sections end with a break and no paragraph mark follows: One and its break end at 4, Two
  // and its break at 8.
  file.SectionEnds = {4, 8};
  file.Sepxs = {Sprm8(0x301D, 2), Sprm8(0x301D, 2)};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Document.SectionCount(), 2);
  // The last break turns into the closing paragraph mark, and no third, empty section is made
  // after it.
  EXPECT_EQ(run.Text(), "OneTwo|");
  EXPECT_EQ(run.Document.SectionAt(1)->Page.Landscape, 1);
}

// ---- fonts and styles

std::string FontEntry(const std::u16string& name, int charset, int alternativeAt = 0) {
  // The first byte is only a placeholder for the length, so the offsets 4 and 5 below count from
  // the start of the entry.
  std::string ffn(40, '\0');
  ffn[4] = static_cast<char>(charset);
  // The index, in characters, where the alternative name starts within the name field; 0 means
  // there is none. In "No Such Face" the zero stands at 12 and the alternative at 13.
  ffn[5] = static_cast<char>(alternativeAt);
  for (const char16_t c : name) ffn += Le16(c);
  ffn += Le16(0);
  // The length byte does not count itself. It has to hold 41 plus two bytes per character, so a
  // name can have at most 107 characters.
  return Bytes({static_cast<int>(ffn.size()) - 1}) + ffn.substr(1);
}

TEST_F(WordStyles, FontsMapToTheFontTableAndAnUninstalledNameTakesItsAlternative) {
  TWordSample file;
  std::string fonts = Le32(3) + FontEntry(u"Times New Roman", 0) + FontEntry(std::u16string(u"No Such Face\0Arial", 18), 0, 13) +
                      FontEntry(u"Courier New", 0);
  // The alternative stands after the main name's zero.
  file.Fonts = fonts;
  // The operands are indexes into the font table: the first run asks for the face that is not
  // installed, the second for the last entry.
  file.Pieces = {{u"a", false, Sprm16(0x4A4F, 1)}, {u"b\r", false, Sprm16(0x4A4F, 2)}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  std::vector<std::string> names;
  TStreamWalker walker(run.Document.ParAt(0)->Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == csFont) names.push_back(FontManager->Font(item.Value).Name);
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "Arial"), names.end());
  // The last entry must still be found by its own index, so the double name before it may not
  // shift the table.
  EXPECT_EQ(names.back(), "Courier New");
}

TEST_F(WordStyles, EastAsianTextWithOnlyTheHintTakesTheFilesFirstEastAsianFont) {
  TWordSample file;
  file.Fonts = Le32(3) + FontEntry(u"Times New Roman", 0) + FontEntry(u"Arial", 0) + FontEntry(u"MS Mincho", 128);
  // Font 0 has a western character set, so the hint in the first run has to look for another font.
  // The second run names its East Asian font with a sprm of its own, and that one wins over MS
  // Mincho.
  file.Pieces = {{u"\u65E5\u672C", false, Sprm16(0x4A4F, 0) + Sprm8(0x286F, 1)},
                 {u"\u65E5\u672C", false, Sprm16(0x4A4F, 1) + Sprm16(0x4A50, 1) + Sprm8(0x286F, 1)},
                 {u"Latin\r", false, Sprm16(0x4A4F, 0)}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  std::vector<std::string> names;
  TStreamWalker walker(run.Document.ParAt(0)->Stream);
  TStreamItem item;
  std::string font;
  while (walker.Next(item)) {
    // A font record holds until the next one, so the font is remembered here and noted only when
    // some text follows.
    if (item.Kind == TStreamItemKind::Record && item.Code == csFont) font = FontManager->Font(item.Value).Name;
    // Characters can arrive as text or as wide-character records, and both count. A name is added
    // only when it differs from the last, so one run gives one entry.
    if (item.Kind == TStreamItemKind::Text || (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar))
      if (names.empty() || names.back() != font) names.push_back(font);
  }
  // The hint alone: the first font of an East Asian character set; a given East Asian font: that
  // one; text without the hint keeps its own.
  EXPECT_EQ(names, (std::vector<std::string>{"MS Mincho", "Arial", "Times New Roman"}));
}

struct TStyleDef {
  int Kind;  // 1 paragraph, 2 character, 0 an empty slot
  // Word's number for a built-in style, such as 1 for the first heading; 4094 marks a user's own
  // style.
  int Sti;
  // The index of the style this one is based on; 4095, all twelve bits set, means it has no base.
  int Base;
  // Aliases may follow a comma, as in "Body,b"; the model keeps the part before it.
  std::u16string Name;
  std::string Papx;
  std::string Chpx;
};

std::string StyleSheet(const std::vector<TStyleDef>& styles) {
  // The first word is the size of the header after it: 2 + 2 + 14 = 18 bytes. The 10 is the size
  // of the fixed start of a style, the five words written below. Some tests write standard fonts
  // into the zero bytes, so their offsets must not move.
  std::string stsh = Le16(18) + Le16(static_cast<int>(styles.size())) + Le16(10) + std::string(14, '\0');
  for (size_t istd = 0; istd < styles.size(); ++istd) {
    const TStyleDef& def = styles[istd];
    // An empty slot is a size of zero, yet it takes up an index; without it the styles after it
    // would get other numbers than the runs and bases refer to.
    if (def.Kind == 0) {
      stsh += Le16(0);
      continue;
    }
    // The kind takes the low four bits of the second word and the base the twelve above them.
    std::string std = Le16(def.Sti) + Le16(def.Kind | (def.Base << 4)) + Le16(2 | (static_cast<int>(istd) << 4)) + Le16(0) + Le16(0);
    std += Le16(static_cast<int>(def.Name.size()));
    for (const char16_t c : def.Name) std += Le16(c);
    std += Le16(0);
    // Each part starts at an even offset, so odd lengths are padded with a zero.
    if (std.size() % 2) std.push_back('\0');
    // A paragraph style has two property blocks, the paragraph one, led by the style's own index,
    // and then the character one. A character style has only the latter.
    if (def.Kind == 1) {
      const std::string upx = Le16(static_cast<int>(istd)) + def.Papx;
      // The size is taken before the padding, so the filler byte is not counted as part of the
      // sprms.
      std += Le16(static_cast<int>(upx.size())) + upx;
      if (std.size() % 2) std.push_back('\0');
    }
    std += Le16(static_cast<int>(def.Chpx.size())) + def.Chpx;
    if (std.size() % 2) std.push_back('\0');
    stsh += Le16(static_cast<int>(std.size())) + std;
  }
  return stsh;
}

TEST_F(WordStyles, TheStyleSheetGivesParagraphsTheirStyles) {
  TWordSample file;
  // The place in this list is the number used by the bases and by the paragraphs: Normal is 0, the
  // heading 1, an unused slot 2, Body 3, and the character style of the same name 4.
  file.Styles = StyleSheet({
      {1, 0, 4095, u"Normal", Sprm16(0xA414, 120), Sprm16(0x4A43, 22)},
      {1, 1, 0, u"heading 1", Sprm8(0x2406, 1), Sprm8(0x0835, 1)},
      {0, 0, 0, u"", {}, {}},
      {1, 4094, 0, u"Body,b", Sprm8(0x2461, 3), Sprm8(0x0836, 1)},
      {2, 4094, 4095, u"Body", {}, Sprm8(0x0835, 1)},
  });
  // The paragraph PAPX's style number: the FKP builder writes two zero bytes, the sprm sets it.
  file.Pieces = {{u"Title\r", false, {}, Sprm16(0x4600, 1)}, {u"Body text\r", false, {}, Sprm16(0x4600, 3)}, {u"Plain\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TStyleList& styles = run.Document.Styles();
  std::vector<std::string> names;
  for (int32_t i = 0; i < styles.Count(); ++i) names.push_back(styles[i]->Name);
  // The character style goes elsewhere: one "Body", and it is the paragraph style.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Body"), 1);
  const TPar& title = *run.Document.ParAt(0);
  const TPar& body = *run.Document.ParAt(1);
  const TPar& plain = *run.Document.ParAt(2);
  ASSERT_TRUE(styles.IsValidIndex(title.Format[psStyle]));
  // Slot 2 is empty, so indexes in the model need not match the file's; the styles are looked up
  // through psStyle instead.
  EXPECT_EQ(styles[title.Format[psStyle]]->BuiltinId, bsHeading1);
  EXPECT_EQ(title.Format[psKeepNext], 1);
  EXPECT_EQ(title.Format[psSpaceAfter], 120);  // from Normal, its base
  EXPECT_EQ(styles[body.Format[psStyle]]->Name, "Body");
  EXPECT_EQ(body.Format[psAlignment], paJustify);
  // A paragraph without a style sprm has style 0, Normal, and takes its spacing from there.
  EXPECT_EQ(plain.Format[psStyle], 0);
  EXPECT_EQ(plain.Format[psSpaceAfter], 120);
  // The styles' character formats reach their text.
  EXPECT_EQ(wordread::FormatAtText(title)[csBold], 1);
  // The heading gives only bold; the size 22 reaches the text through its base, Normal.
  EXPECT_EQ(wordread::FormatAtText(title)[csSize], 22);
  EXPECT_EQ(wordread::FormatAtText(body)[csItalic], 1);
  EXPECT_EQ(wordread::FormatAtText(plain)[csBold], 0);
}

// Text that hints at East Asian text but names no East Asian font takes the style sheet's standard
// East Asian font (the second of its three standard fonts) when the font table gives that one an
// East Asian set, else the table's first East Asian font.
TEST_F(WordStyles, EastAsianTextWithOnlyTheHintTakesTheStandardEastAsianFont) {
  const struct {
    int StandardEastAsian;
    const char* Expected;
  } cases[] = {{2, "SimSun"}, {1, "MS Mincho"}, {0, "MS Mincho"}, {9, "MS Mincho"}};
  // Entry 2 is SimSun with an East Asian set and is taken. Entry 1 is MS Mincho itself. Entry 0
  // has a western set and 9 is beyond the table, so both fall back to the first East Asian font,
  // MS Mincho.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.StandardEastAsian);
    TWordSample file;
    file.Fonts = Le32(3) + FontEntry(u"Times New Roman", 0) + FontEntry(u"MS Mincho", 128) + FontEntry(u"SimSun", 134);
    file.Styles = StyleSheet({{1, 0, 4095, u"Normal", {}, {}}});
    // Skips the two size bytes; the second standard font stands at offset 14 of the header.
    // Writing the low byte alone is enough for these small numbers.
    file.Styles[2 + 14] = static_cast<char>(c.StandardEastAsian);
    file.Pieces = {{u"\u65E5\u672C\r", false, Sprm16(0x4A4F, 0) + Sprm8(0x286F, 1)}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    std::string font;
    TStreamWalker walker(run.Document.ParAt(0)->Stream);
    TStreamItem item;
    // The loop stops at the first font record, which is the one in force for the text that
    // follows.
    while (walker.Next(item) && font.empty())
      if (item.Kind == TStreamItemKind::Record && item.Code == csFont) font = FontManager->Font(item.Value).Name;
    EXPECT_EQ(font, c.Expected);
  }
}

// The style sheet's header names the standard font (ftcStandardChpStsh), which text is set in
// where neither its style nor its run names one.
TEST_F(WordStyles, TextThatNamesNoFontIsSetInTheStyleSheetsStandardFont) {
  const struct {
    // The order of precedence is the run's font, then the style's, then the sheet's standard font,
    // and the program's default when that number has no entry in the font table.
    const char* Name;
    int StandardFont;
    std::string StyleChpx, RunChpx;
    const char* Expected;
  } cases[] = {
      {"the first font", 0, {}, {}, "Arial"},
      {"the second font", 1, {}, {}, "Courier New"},
      {"a font the style names", 0, Sprm16(0x4A4F, 1), {}, "Courier New"},
      {"a font the run names", 1, {}, Sprm16(0x4A4F, 0), "Arial"},
      {"a standard font beyond the font table: the program's default", 7, {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWordSample file;
    file.Fonts = Le32(3) + FontEntry(u"Arial", 0) + FontEntry(u"Courier New", 0) + FontEntry(u"Times New Roman", 0);
    file.Styles = StyleSheet({{1, 0, 4095, u"Normal", {}, c.StyleChpx}});
    // The first standard font stands at offset 12 of the header, after the two size bytes.
    file.Styles[2 + 12] = static_cast<char>(c.StandardFont);
    file.Pieces = {{u"Text\r", false, c.RunChpx}};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    const int32_t font = wordread::FormatAtText(*run.Document.ParAt(0))[csFont];
    if (c.Expected == nullptr) {
      EXPECT_EQ(font, DefaultCharAttrs[csFont]);
      continue;
    }
    // Checked before the lookup, so a wrong index ends the test here and is not used to read the
    // font table.
    ASSERT_TRUE(font >= 0 && font < FontManager->FontCount()) << font;
    EXPECT_EQ(FontManager->Font(font).Name, c.Expected);
  }
}

// The character format in force where the text holding word starts.
TCharFormat FormatAtWord(const TPar& par, const std::string& word) {
  // Starts from the defaults and lets each attribute record overwrite its slot, as the stream
  // lists changes only.
  TCharFormat format = DefaultCharAttrs;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code)) format[item.Code] = item.Value;
    if (item.Kind != TStreamItemKind::Text) continue;
    // The bytes are compared as 8-bit text and one item at a time, so the word must be ASCII and
    // must not be split between two items.
    const std::string text(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    if (text.find(word) != std::string::npos) return format;
  }
  // A missing word fails the test without stopping it; the caller still gets the format as it
  // stands at the end of the paragraph.
  ADD_FAILURE() << "no text " << word;
  return format;
}

TEST_F(WordStyles, CharacterStylesFormatTheirRunsAndALinkInAContentsTableKeepsItsParagraphsLook) {
  TWordSample file;
  // Colour index 2 is blue, expected below as 0xFF0000 because the model keeps red in the low
  // byte.
  const std::string blueUnderlined = Sprm8(0x2A42, 2) + Sprm8(0x2A3E, 1);
  // The runs refer to these by position: 2 is the link, 3 Strong, and 4 is based on 3 and adds
  // italic to its bold.
  file.Styles = StyleSheet({
      {1, 0, 4095, u"Normal", {}, Sprm16(0x4A43, 22)},
      {2, 65, 4095, u"Default Paragraph Font", {}, {}},
      {2, 85, 1, u"Hyperlink", {}, blueUnderlined},
      {2, 4094, 1, u"Strong", {}, Sprm8(0x0835, 1)},
      {2, 4094, 3, u"Strong Italic", {}, Sprm8(0x0836, 1)},
  });
  // The field characters 0x13, 0x14 and 0x15 count as field marks only in runs with this property.
  const std::string kSpecial = Sprm8(0x0855, 1);
  file.Pieces = {
      {u"Link", false, Sprm16(0x4A30, 2)},
      {u"Both", false, Sprm16(0x4A30, 4)},
      {u"Own", false, Sprm16(0x4A30, 3) + Sprm8(0x0835, 0)},
      {u"\r"},
      // A table of contents whose entry is in the link style.
      {u"\x13", false, kSpecial},
      {u" TOC \\o ", false},
      {u"\x14", false, kSpecial},
      {u"Entry", false, Sprm16(0x4A30, 2)},
      {u"\x15", false, kSpecial},
      {u"\r"},
      {u"After", false, Sprm16(0x4A30, 2)},
      {u"\r"},
  };
  // Positions of the three field marks, and then the end of the text. The first paragraph takes 4
  // + 4 + 3 + 1 = 12 characters, the code after the mark 8, so the separator is at 21; Entry fills
  // 22 to 26 and the end mark is at 27. Changing a text above moves these numbers.
  file.FieldCps = {12, 21, 27, 35};
  // One pair per mark: 19, 20 and 21 are the mark characters, and 13 is the field type of a table
  // of contents.
  file.Fields = {{19, 13}, {20, 0}, {21, 0}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.StoryCount(stMain), 3);
  const TPar& first = *run.Document.ParAt(0);
  struct TCase {
    const TPar* Par;
    const char* Word;
    int32_t Color, Underline, Bold, Italic;
  };
  const auto automatic = static_cast<int32_t>(kAutoColor);
  // Entry and After have the same link style. Only the one inside the contents field loses its
  // blue and underline, so the rule depends on the field and not on the style.
  const TCase cases[] = {
      {&first, "Link", 0xFF0000, usSingle, 0, 0},
      {&first, "Both", automatic, usNone, 1, 1},  // the base style's bold too
      {&first, "Own", automatic, usNone, 0, 0},   // the run's own "not bold" over its style
      {run.Document.ParAt(1), "Entry", automatic, usNone, 0, 0},
      {run.Document.ParAt(2), "After", 0xFF0000, usSingle, 0, 0},
  };
  for (const TCase& c : cases) {
    const TCharFormat format = FormatAtWord(*c.Par, c.Word);
    EXPECT_EQ(format[csColor], c.Color) << c.Word;
    EXPECT_EQ(format[csUnderline], c.Underline) << c.Word;
    EXPECT_EQ(format[csBold], c.Bold) << c.Word;
    EXPECT_EQ(format[csItalic], c.Italic) << c.Word;
    EXPECT_EQ(format[csSize], 22) << c.Word;  // the paragraph style's size stays
  }
  // The character styles stay out of the document's style list.
  for (int32_t i = 0; i < run.Document.Styles().Count(); ++i) EXPECT_NE(run.Document.Styles()[i]->Name, "Strong");
}

// A fast save that put a run into a character style keeps the style in the piece's modifiers:
// the text takes the style's look, under the modifiers' own formatting.
TEST_F(WordStyles, ACharacterStyleInAPieceModifierFormatsItsText) {
  TWordSample file;
  file.Styles = StyleSheet({
      {1, 0, 4095, u"Normal", {}, Sprm16(0x4A43, 22)},
      {2, 65, 4095, u"Default Paragraph Font", {}, {}},
      {2, 85, 1, u"Hyperlink", {}, Sprm8(0x2A42, 2) + Sprm8(0x2A3E, 1)},
  });
  // The second block repeats the style and then switches the underline off, so that the two can be
  // told apart in the result.
  file.Prcs = {Sprm16(0x4A30, 2), Sprm16(0x4A30, 2) + Sprm8(0x2A3E, 0)};
  // The last value of a piece is its modifier: the low bit says that it refers to a block, and the
  // rest is the index. So 1 means block 0 and 3 means block 1.
  file.Pieces = {{u"Plain ", false}, {u"Link ", false, {}, {}, 1}, {u"Bare", false, {}, {}, 3}, {u"\r"}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TPar& par = *run.Document.ParAt(0);
  const struct {
    const char* word;
    int32_t color, underline;
  } cases[] = {
      {"Plain", static_cast<int32_t>(kAutoColor), usNone},
      {"Link", 0xFF0000, usSingle},
      {"Bare", 0xFF0000, usNone},  // the modifier's own "no underline" over the style's
  };
  for (const auto& c : cases) {
    const TCharFormat format = FormatAtWord(par, c.word);
    EXPECT_EQ(format[csColor], c.color) << c.word;
    EXPECT_EQ(format[csUnderline], c.underline) << c.word;
    EXPECT_EQ(format[csSize], 22) << c.word;
  }
}

// ---- lists

std::string Lvl(int nfc, const std::u16string& text, int start = 1) {
  // The fixed part of a level is 28 bytes: 24 here and the four added below, which hold the sizes
  // of the two property blocks.
  std::string lvlf = Le32(static_cast<uint32_t>(start)) + Bytes({nfc, 0}) + std::string(9, '\0') + Bytes({0}) +
                     std::string(8, '\0');
  // These indents belong to the level and to no paragraph, so the test can see whether they reach
  // the paragraphs in the list.
  const std::string papx = Sprm16(0x845E, 720) + Sprm16(0x8460, static_cast<uint16_t>(-360));
  lvlf += Bytes({0, static_cast<int>(papx.size()), 0, 0});
  // The text's length is given in characters and not in bytes, and no closing zero follows.
  std::string lvl = lvlf + papx + Le16(static_cast<int>(text.size()));
  for (const char16_t c : text) lvl += Le16(c);
  return lvl;
}

TEST_F(WordStyles, ListOverridesShareOrOwnTheirLists) {
  TWordSample file;
  std::string lists = Le16(1) + Le32(7) + std::string(22, '\0') + Bytes({1, 0});  // one simple list, lsid 7
  lists += Lvl(23, u"\xF0B7");
  file.Lists = lists;
  // Four overrides, each with a list id and its number of level records. The first two have none;
  // the third names an id that does not exist.
  std::string lfos = Le32(4);
  for (const auto& lfo : std::vector<std::pair<uint32_t, int>>{{7, 0}, {7, 0}, {99, 1}, {7, 1}})
    lfos += Le32(lfo.first) + std::string(8, '\0') + Bytes({lfo.second, 0, 0, 0});
  // The override records: LFO 2 (lsid 99, left out) and LFO 3 (a start value of 5).
  lfos += Le32(3) + Bytes({0x10, 0, 0, 0});
  // The records follow all four headers, in the order of the overrides that announce them. The
  // third override's record has to be read past even though its list is missing, or the fourth
  // would start at 3 and not at 5.
  lfos += Le32(5) + Bytes({0x10, 0, 0, 0});
  file.ListOverrides = lfos;
  // Paragraphs name an override counted from one, so 1 to 4 cover all of them.
  file.Pieces = {{u"one\r", false, {}, Sprm16(0x460B, 1)},
                 {u"two\r", false, {}, Sprm16(0x460B, 2)},
                 {u"none\r", false, {}, Sprm16(0x460B, 3)},
                 {u"own\r", false, {}, Sprm16(0x460B, 4)}};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TDoc& doc = run.Document;
  const int32_t first = doc.ParAt(0)->Format[psList];
  ASSERT_NE(first, 0);
  // Overrides of the same list that change nothing share one handle, so their paragraphs count on
  // together.
  EXPECT_EQ(doc.ParAt(1)->Format[psList], first);
  // A handle of zero means no list: the paragraph of the unknown id stays plain.
  EXPECT_EQ(doc.ParAt(2)->Format[psList], 0);
  const int32_t own = doc.ParAt(3)->Format[psList];
  ASSERT_NE(own, 0);
  // An override with its own start value must get a separate list; setting the value in the shared
  // one would renumber the first two paragraphs.
  EXPECT_NE(own, first);
  const TAutoList* shared = ListFromHandle(static_cast<uint32_t>(first));
  const TAutoList* started = ListFromHandle(static_cast<uint32_t>(own));
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(started, nullptr);
  // The bullet was stored as U+F0B7, in the private range that symbol fonts use, and only its low
  // byte 0xB7 is kept.
  EXPECT_EQ(shared->Level(0).LevelText, WideString(1, u'\xB7'));
  EXPECT_EQ(shared->Level(0).NumberFormat, 23);
  // The shared list still starts at 1, so the override's 5 did not spill over into it.
  EXPECT_EQ(shared->Level(0).StartValue, 1);
  EXPECT_EQ(started->Level(0).StartValue, 5);
  // The level's indents reach the paragraph.
  EXPECT_EQ(doc.ParAt(0)->Format[psLeftIndent], 720);
  EXPECT_EQ(doc.ParAt(0)->Format[psFirstIndent], -360);
}

}  // namespace
