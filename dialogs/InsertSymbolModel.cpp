/*
 * Holds the logic of a symbol picker: text conversions for codes and favourites, the characters to
 * list for a font, a scrolling grid over them, and file names for exported symbols. TCharGrid
 * keeps a current cell and a top row over one flat character list, and its moves clamp both so
 * that they stay within the list and its rows. The free functions keep no state of their own; the
 * favourites functions work on the caller's vector and answer the index to make current.
 */
#include "dialogs/InsertSymbolModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "core/FontManager.h"
#include "core/UnicodeRanges.h"

// A character does not identify an entry: U+201C is both "Left Double Quote" (3016) and "Right
// German Quote" (3021), so entries are told apart by command or name.
const std::array<TSpecSymbol, 22> SpecialSymbols = {{
    {u'\u2014', "Long Dash", 3011},         {u'\u2013', "Short Dash", 3012},
    {u'-', "Nonbreaking Hyphen", 3008},     {u'-', "Optional Hyphen", 3009},
    {u' ', "Nonbreaking Space", 3007},      {u' ', "Em Space", 3025},
    {u' ', "En Space", 3026},               {u' ', "1/4 Em Space", 3027},
    {u'\u00A9', "Copyright", 3004},         {u'\u00AE', "Registered", 3005},
    {u'\u2122', "Trademark", 3006},         {u'\u00A7', "Section", 3023},
    {u'\u00B6', "Paragraph", 3024},         {u'\u2026', "Dots", 3010},
    {u'\u2018', "Left Quote", 3014},        {u'\u2019', "Right Quote", 3015},
    {u'\u201C', "Left Double Quote", 3016}, {u'\u201D', "Right Double Quote", 3017},
    {u'\u00AB', "Left French Quote", 3018}, {u'\u00BB', "Right French Quote", 3019},
    {u'\u201E', "Left German Quote", 3020}, {u'\u201C', "Right German Quote", 3021},
}};

namespace {

constexpr int kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40;

}  // namespace

// Breaks at each CR or LF, so a CR LF pair yields an empty line in between, which is dropped.
// "A\t65\r\nB\t66" gives (A, 65) and (B, 66).
std::vector<std::pair<AnsiString, AnsiString>> FavoriteSymbolFields(const AnsiString& lines) {
  std::vector<std::pair<AnsiString, AnsiString>> fields;
  size_t start = 0;
  while (start <= lines.size()) {
    size_t end = lines.find_first_of("\r\n", start);
    if (end == AnsiString::npos) end = lines.size();
    const AnsiString line = lines.substr(start, end - start);
    const size_t tab = line.find('\t');
    // Exactly one tab is required; a line with none or with two is skipped. Either field may still
    // be empty here, which ParseFavoriteSymbols checks afterwards.
    if (!line.empty() && tab != AnsiString::npos && line.find('\t', tab + 1) == AnsiString::npos)
      fields.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    if (end >= lines.size()) break;
    start = end + 1;
  }
  return fields;
}

// Writes code only on success. The digit check rules out signs and blanks that strtol would
// accept, and five digits at most keep the value far from overflow.
bool ValidFavoriteCode(const AnsiString& text, char16_t& code) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != AnsiString::npos) return false;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 32 || value > 65535) return false;
  code = static_cast<char16_t>(value);
  return true;
}

// Writes the format FavoriteSymbolFields reads back, with breaks between entries and none after
// the last.
AnsiString FavoriteSymbolsText(const std::vector<TFavoriteSymbol>& favorites) {
  AnsiString text;
  for (const TFavoriteSymbol& favorite : favorites) {
    if (!text.empty()) text += "\r\n";
    text += favorite.Font + "\t" + std::to_string(static_cast<int>(favorite.Code));
  }
  return text;
}

int32_t ParseSymbolCode(const std::string& text, bool hex) {
  // Nine decimal digits stay below 2^31, so only hexadecimal text can exceed the int32_t range
  // checked at the end.
  if (text.empty() || text.size() > 9) return kUndefined;
  const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.find_first_not_of(digits) != std::string::npos) return kUndefined;
  const long value = std::strtol(text.c_str(), nullptr, hex ? 16 : 10);
  return value > 0x7FFFFFFF ? kUndefined : static_cast<int32_t>(value);
}

std::string SymbolCodeText(int32_t code, bool hex) {
  if (code == kUndefined) return {};
  char text[16];
  std::snprintf(text, sizeof text, hex ? "%x" : "%d", code);
  return text;
}

// toHex names the new base, so the text is read in the opposite one. Switching to hexadecimal
// turns "169" into "a9" but leaves "20" alone, as decimal 20 is below 32.
std::string SwitchCodeBase(const std::string& text, bool toHex) {
  const int32_t code = ParseSymbolCode(text, !toHex);
  if (code == kUndefined || code < 32 || code > 0xFFFF) return text;
  return SymbolCodeText(code, toHex);
}

// Only neighbouring repeats are merged, so the characters must come in order for each block to
// appear once. The start value -2 matches no block, and "Specials" is added once, at the end,
// however many characters fall outside.
std::vector<TSymbolSubset> SymbolSubsets(const std::vector<char16_t>& chars) {
  std::vector<TSymbolSubset> subsets;
  bool specials = false;
  int last = -2;
  for (const char16_t ch : chars) {
    const int range = FindUnicodeRange(ch);
    if (range < 0) {
      specials = true;
      continue;
    }
    if (range == last) continue;
    last = range;
    subsets.push_back({std::string(UnicodeRanges[static_cast<size_t>(range)].Name), range});
  }
  if (specials) subsets.push_back({"Specials", kUndefined});
  return subsets;
}

std::vector<char16_t> FontGridChars(const AnsiString& fontName, bool& hasSubsets) {
  std::vector<char16_t> chars;
  hasSubsets = false;
  if (FontManager && FontManager->IndexOfFamily(fontName) >= 0) {
    TFontFormat format;
    format.Font = FontManager->GetFontIndex(fontName, kUndefined, false);
    format.Height = -16;
    GetFontCoveredChars(FontManager->SelectFont(format, format.Height).Font(), chars, hasSubsets);
  } else {
    // Without a known family the list is 32 to 127 and 161 to 255 without 173, which makes 190
    // characters.
    for (char16_t ch = 32; ch <= 255; ++ch)
      if ((ch < 128 || ch > 160) && ch != 173) chars.push_back(ch);
  }
  return chars;
}

// ---------------------------------------------------------------------------- the grid

void TCharGrid::SetChars(std::vector<char16_t> chars, std::vector<AnsiString> fonts) {
  FChars = std::move(chars);
  FFonts = std::move(fonts);
  // Fonts run parallel to the characters, so a shorter list is padded with empty names. An empty
  // list stays empty, since that is what turns favourites mode off.
  if (!FFonts.empty()) FFonts.resize(FChars.size());
  FCurrent = std::clamp(FCurrent, 0, std::max(0, Count() - 1));
  FTopRow = std::clamp(FTopRow, 0, std::max(0, TotalRows() - VisibleRows));
}

// Never less than VisibleRows, so TotalRows() - VisibleRows is a valid upper limit for the top
// row. 190 characters take (190 + 15) / 16 = 12 rows.
int32_t TCharGrid::TotalRows() const { return std::max<int32_t>(VisibleRows, (Count() + kColumns - 1) / kColumns); }

char16_t TCharGrid::CurrentCode() const { return FChars.empty() ? 0 : FChars[static_cast<size_t>(FCurrent)]; }

AnsiString TCharGrid::CurrentFont() const { return FFonts.empty() ? AnsiString() : FFonts[static_cast<size_t>(FCurrent)]; }

bool TCharGrid::SetFontAndChar(char16_t code, const AnsiString& font, int32_t hint) {
  if (FChars.empty()) return false;
  const int32_t before = FCurrent;
  int32_t index = -1;
  if (FavoritesMode()) {
    // Searches from the end, so the last of several equal favourites becomes current.
    for (int32_t i = Count() - 1; i >= 0 && index < 0; --i)
      if (FChars[static_cast<size_t>(i)] == code && FFonts[static_cast<size_t>(i)] == font) index = i;
  } else {
    const auto found = std::find(FChars.begin(), FChars.end(), code);
    if (found != FChars.end()) index = static_cast<int32_t>(found - FChars.begin());
  }
  FCurrent = std::max(0, index);
  // The hint scrolls first and the current cell second, so when both cannot be shown the current
  // cell wins.
  if (hint >= 0) {
    const int32_t row = hint / kColumns;
    if (row < FTopRow) FTopRow = row;
    else if (row >= FTopRow + VisibleRows) FTopRow = row - VisibleRows + 1;
  }
  BringCurrentIntoView();
  return FCurrent != before;
}

void TCharGrid::SetCurrent(int32_t index) {
  if (FChars.empty()) return;
  FCurrent = std::clamp(index, 0, Count() - 1);
  BringCurrentIntoView();
}

// Scrolls by the fewest rows that show the current cell. With 7 visible rows and top row 0, cell
// 130 lies in row 8, so the top row becomes 8 - 7 + 1 = 2.
void TCharGrid::BringCurrentIntoView() {
  const int32_t row = FCurrent / kColumns;
  if (row < FTopRow) FTopRow = row;
  else if (row >= FTopRow + VisibleRows) FTopRow = row - VisibleRows + 1;
  FTopRow = std::clamp(FTopRow, 0, std::max(0, TotalRows() - VisibleRows));
}

// A point outside the view is first pulled to its edge, so dragging past the border still hits a
// cell.
int32_t TCharGrid::CellAt(int column, int row, bool nearest) const {
  column = std::clamp(column, 0, kColumns - 1);
  row = std::clamp(row, 0, VisibleRows - 1);
  const int32_t index = column + kColumns * (row + FTopRow);
  if (index < Count()) return index;
  if (!nearest || FChars.empty()) return kUndefined;
  // The existing cell of the visible rows closest by columns plus rows; the first wins ties.
  int32_t best = kUndefined, bestDistance = 0;
  // With 20 characters, top row 0 and the point at column 10, row 3, cell 10 is 3 away and cell 19
  // is 7 + 2 = 9 away, so cell 10 is the answer.
  for (int r = 0; r < VisibleRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int32_t cell = c + kColumns * (r + FTopRow);
      if (cell >= Count()) continue;
      const int32_t distance = std::abs(c - column) + std::abs(r - row);
      if (best == kUndefined || distance < bestDistance) best = cell, bestDistance = distance;
    }
  return best;
}

void TCharGrid::KeyMove(int virtualKey) {
  if (FChars.empty()) return;
  const int32_t row = FCurrent / kColumns;
  // A page is one row less than the view, so one row stays visible as context; the minimum of 1
  // keeps paging moving in a one-row grid.
  const int32_t step = std::max(1, VisibleRows - 1);
  switch (virtualKey) {
    case kVkLeft: SetCurrent(FCurrent - 1); break;
    case kVkRight: SetCurrent(FCurrent + 1); break;
    case kVkUp:
      // Without this test, Up in the first row would be clamped to cell 0 and lose the column.
      if (row > 0) SetCurrent(FCurrent - kColumns);
      break;
    case kVkDown:
      // Below a short last row the move ends on the last character: with 20 characters, Down from
      // cell 10 aims at 26 and lands on 19.
      if (row < TotalRows() - 1) SetCurrent(std::min(Count() - 1, FCurrent + kColumns));
      break;
    case kVkHome: SetCurrent(0); break;
    case kVkEnd: SetCurrent(Count() - 1); break;
    // Counts from the top row, not the current cell. With 7 visible rows and top row 10 it picks
    // cell 64, the start of row 4, and SetCurrent scrolls that row to the top.
    case kVkPageUp: SetCurrent(std::max(0, FTopRow - step) * kColumns); break;
    case kVkPageDown:
      if (FTopRow + VisibleRows < TotalRows()) {
        // The top row is set directly, because SetCurrent would scroll only far enough to show the
        // cell. With 12 rows, 7 visible and top row 0, the top becomes min(6, 5) = 5 and the
        // current cell 80.
        FTopRow = std::min(FTopRow + step, TotalRows() - VisibleRows);
        FCurrent = std::min(Count() - 1, FTopRow * kColumns);
      }
      break;
    default: break;
  }
}

// Refuses a row out of range instead of clamping it, and leaves the current cell alone, even if
// that scrolls out of view.
bool TCharGrid::ScrollTo(int32_t topRow) {
  if (topRow < 0 || topRow > TotalRows() - VisibleRows) return false;
  FTopRow = topRow;
  return true;
}

// ---------------------------------------------------------------------------- favourites, clips

int32_t AddFavoriteSymbol(std::vector<TFavoriteSymbol>& favorites, const TFavoriteSymbol& symbol) {
  const auto first = std::find_if(favorites.begin(), favorites.end(),
                                  [&symbol](const TFavoriteSymbol& f) { return f.Code == symbol.Code; });
  if (first != favorites.end() && first->Font == symbol.Font) return static_cast<int32_t>(first - favorites.begin());
  favorites.push_back(symbol);
  return static_cast<int32_t>(favorites.size()) - 1;
}

// A bad index removes nothing and answers 0, or -1 for an empty list. Deleting index 2 of three
// entries answers 1, the new last one.
int32_t DeleteFavoriteSymbol(std::vector<TFavoriteSymbol>& favorites, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(favorites.size())) return favorites.empty() ? -1 : 0;
  favorites.erase(favorites.begin() + index);
  if (favorites.empty()) return -1;
  return std::min(index, static_cast<int32_t>(favorites.size()) - 1);
}

std::string SymbolClipFileName(const AnsiString& font, int32_t code) {
  // The family name comes from the font files: it names a file of the clip folder and nothing
  // else (no folder separator, no NUL or control character, no leading dot, a bounded length).
  constexpr size_t kMaxFamilyLength = 100;
  std::string family;
  // The cast matters where char is signed: bytes above 127 would otherwise be negative, count as
  // below 32 and turn into underscores.
  for (const char c : font.substr(0, kMaxFamilyLength))
    family += c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 ? '_' : c;
  // Replaces the whole run of leading dots, not just the first, so "..a" becomes "__a".
  for (char& c : family) {
    if (c != '.') break;
    c = '_';
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", code);
  return family + " (#" + digits + ").rtf";
}

std::string SpecialSymbolClipFileName(const TSpecSymbol& symbol) {
  std::string name = symbol.Name;
  std::replace(name.begin(), name.end(), '/', '_');
  return name + ".rtf";
}

// ---------------------------------------------------------------------------- built-in host

