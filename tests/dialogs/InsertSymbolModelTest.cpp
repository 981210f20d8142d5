// The Symbols & Characters window's model: codes, favourites, the grid and the clip names.
#include "dialogs/InsertSymbolModel.h"

#include <gtest/gtest.h>

namespace {

// The tests check the symbol window's logic as plain functions and a grid object: codes read and
// converted, favourites parsed and edited, cells found and moved between, and file names built for
// clips. This helper supplies a run of consecutive codes from 32 on, so in the grid tests a cell's
// index is its code minus 32. The grid is 16 cells wide and needs its characters set before it can
// be scrolled or searched.
std::vector<char16_t> Codes(int count, char16_t first = 32) {
  std::vector<char16_t> codes;
  for (int i = 0; i < count; ++i) codes.push_back(static_cast<char16_t>(first + i));
  return codes;
}

TEST(InsertSymbolModel, CodesReadAndSwitchBetweenDecimalAndHexadecimal) {
  struct Case {
    std::string Text;
    bool Hex;
    int32_t Code;
  };
  // Text that is not wholly digits of the chosen base gives kUndefined, and so do an empty text
  // and a sign.
  const Case cases[] = {{"169", false, 169}, {"a9", true, 169}, {"A9", true, 169}, {"", false, kUndefined},
                        {"12x", false, kUndefined}, {"g1", true, kUndefined}, {"-5", false, kUndefined}};
  for (const Case& c : cases) EXPECT_EQ(ParseSymbolCode(c.Text, c.Hex), c.Code) << c.Text;
  // The flag names the base to switch to, so the text is read in the other one: 169 is 10 * 16 +
  // 9, hence "a9".
  EXPECT_EQ(SwitchCodeBase("169", true), "a9");
  EXPECT_EQ(SwitchCodeBase("a9", false), "169");
  EXPECT_EQ(SwitchCodeBase("20", true), "20") << "a code below 32 stays as typed";
  EXPECT_EQ(SwitchCodeBase("letters", true), "letters");
  EXPECT_EQ(SymbolCodeText(kUndefined, true), "");
}

TEST(InsertSymbolModel, FavouritesAreReadCheckedAddedOnceAndDeleted) {
  const auto installed = [](const AnsiString& font) { return font != "Gone"; };
  // Each line is a font, a tab and a code, ended by either kind of line break. Dropped are the
  // font not installed, the empty font, 31 (below 32), 70000 (above 16 bits) and the line with a
  // third field. That 65 follows 8364 in the result shows it came from the last line, not from the
  // one with the extra field.
  const std::vector<TFavoriteSymbol> read = ParseFavoriteSymbols(
      "Symbol\t169\r\nGone\t65\r\n\t66\r\nArial\t31\r\nArial\t70000\r\nArial\t65\tx\r\nArial\t8364\nArial\t65", installed);
  const std::vector<TFavoriteSymbol> expected = {{"Symbol", 169}, {"Arial", 8364}, {"Arial", 65}};
  EXPECT_EQ(read, expected);
  EXPECT_EQ(ParseFavoriteSymbols(FavoriteSymbolsText(read), installed), read) << "the stored lines come back";

  std::vector<TFavoriteSymbol> favorites = read;
  EXPECT_EQ(AddFavoriteSymbol(favorites, {"Arial", 65}), 2) << "the same character of the same font once";
  EXPECT_EQ(favorites.size(), 3u);
  EXPECT_EQ(AddFavoriteSymbol(favorites, {"Verdana", 65}), 3) << "the same code in another font again";
  // The four entries shrink step by step: without index 1 the Arial 65 moves up to 1; removing
  // index 2, then the last, steps back to 1; two more deletions at 0 empty the list.
  EXPECT_EQ(DeleteFavoriteSymbol(favorites, 1), 1) << "the next one becomes current";
  EXPECT_EQ(DeleteFavoriteSymbol(favorites, 2), 1) << "after the last, the previous one";
  EXPECT_EQ(DeleteFavoriteSymbol(favorites, 0), 0);
  EXPECT_EQ(DeleteFavoriteSymbol(favorites, 0), -1) << "none left";
}

TEST(InsertSymbolModel, TheGridFindsCellsMovesByKeysAndKeepsTheCurrentCellInView) {
  TCharGrid grid(5);
  grid.SetChars(Codes(81));
  EXPECT_EQ(grid.TotalRows(), 6) << "81 characters take 6 rows";
  // Below the last character of the partly filled last row: the nearest existing cell.
  ASSERT_TRUE(grid.ScrollTo(1));
  // Six rows with five in view leave 1 as the highest top row, and a scroll that cannot be made
  // answers false.
  EXPECT_FALSE(grid.ScrollTo(2));
  // The arguments are column and visible row. With top row 1 this is row 5, so index 5 * 16 + 5 =
  // 85, past the last index 80.
  EXPECT_EQ(grid.CellAt(5, 4, false), kUndefined);
  EXPECT_EQ(grid.CellAt(5, 4, true), 69) << "the cell above is nearer than the last one";
  EXPECT_EQ(grid.CellAt(0, 4, true), 80);
  EXPECT_EQ(grid.CellAt(40, 2, false), 16 + 2 * 16 + 15) << "the column is clamped";

  struct Step {
    int Key;
    int32_t Current;
  };
  grid.SetCurrent(0);
  // The keys are Windows virtual key codes: 33 and 34 page, 35 and 36 are End and Home, 37 to 40
  // the arrows. Each step starts where the last one ended, and moves beyond the first or last cell
  // stay put.
  const Step steps[] = {{38, 0}, {39, 1}, {40, 17}, {35, 80}, {39, 80}, {40, 80}, {36, 0}, {34, 16}, {33, 0}};
  for (const Step& step : steps) {
    grid.KeyMove(step.Key);
    EXPECT_EQ(grid.Current(), step.Current) << step.Key;
    EXPECT_GE(grid.Current() / 16, grid.TopRow()) << step.Key;
    EXPECT_LT(grid.Current() / 16, grid.TopRow() + grid.VisibleRows) << step.Key;
  }
  EXPECT_TRUE(grid.SetFontAndChar(char16_t(32 + 70), ""));
  EXPECT_EQ(grid.Current(), 70);
  grid.SetFontAndChar(char16_t(9999), "");
  EXPECT_EQ(grid.Current(), 0) << "a code not listed gives the first cell";

  // Favourites: the same code twice in different fonts, each its own cell.
  TCharGrid favorites(1);
  favorites.SetChars({u'A', u'B', u'A'}, {"Arial", "Arial", "Verdana"});
  // The code stands at cells 0 and 2, so only the font can tell them apart.
  favorites.SetFontAndChar(u'A', "Verdana");
  EXPECT_EQ(favorites.Current(), 2);
  EXPECT_EQ(favorites.CurrentFont(), "Verdana");
}

TEST(InsertSymbolModel, SubsetsFollowTheCharactersAndClipNamesTheSymbol) {
  // Six characters make four subsets, because neighbours from one block share an entry: A with B,
  // and the two Greek letters.
  const std::vector<TSymbolSubset> subsets = SymbolSubsets({u'A', u'B', u'\u00E9', u'\u0391', u'\u03B1', u'\uFFFF'});
  ASSERT_EQ(subsets.size(), 4u);
  EXPECT_EQ(subsets[0].Name, "Basic Latin");
  EXPECT_EQ(subsets[1].Name, "Latin-1");
  EXPECT_EQ(subsets[2].Name, "Greek and Coptic");
  EXPECT_EQ(subsets[3].Name, "Specials") << "characters outside every block";
  EXPECT_EQ(subsets[3].Range, kUndefined);
  EXPECT_EQ(SymbolClipFileName("Symbol", 169), "Symbol (#00169).rtf");
  EXPECT_EQ(SymbolClipFileName("Arial", 65), "Arial (#00065).rtf");
  // A family name from a font file never leaves the clip folder.
  EXPECT_EQ(SymbolClipFileName("../x", 65), "___x (#00065).rtf");
  EXPECT_EQ(SymbolClipFileName(".hidden", 65), "_hidden (#00065).rtf");
  // The length is passed because a plain literal would end at the zero character; that character
  // and the backslash both become underscores.
  EXPECT_EQ(SymbolClipFileName(std::string("a\0b\\c", 5), 65), "a_b_c (#00065).rtf");
  // Only the font part is cut, to 100 characters, so the code and the extension survive.
  EXPECT_EQ(SymbolClipFileName(std::string(300, 'F'), 65).size(), 100u + std::string(" (#00065).rtf").size());
  EXPECT_EQ(SpecialSymbolClipFileName(SpecialSymbols[7]), "1_4 Em Space.rtf");
  EXPECT_EQ(SpecialSymbolClipFileName(SpecialSymbols[6]), "En Space.rtf");
  EXPECT_EQ(SpecialSymbols.front().Command, 3011);
  EXPECT_EQ(SpecialSymbols.back().Command, 3021);
}

}  // namespace
