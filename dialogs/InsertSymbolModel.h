#pragma once
// The Symbols & Characters window without its widgets: the special characters, the favourite
// symbols and their stored lines, the symbol code in decimal or hexadecimal, the character grid
// (cells, rows, the current character, hit tests, keys), its Unicode subsets, the characters a
// font covers and the names of exported clips.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

// A special character of the second page: its character, name and the command that inserts it.
struct TSpecSymbol {
  char16_t Char;
  const char* Name;
  int32_t Command;
};
extern const std::array<TSpecSymbol, 22> SpecialSymbols;

struct TFavoriteSymbol {
  AnsiString Font;
  char16_t Code = 0;
  bool operator==(const TFavoriteSymbol&) const = default;
};

// The stored lines ("font<TAB>code", one a line): lines of two fields with an installed font and
// a code from 32 to 65535 are taken, others dropped.
template <typename TInstalled>
std::vector<TFavoriteSymbol> ParseFavoriteSymbols(const AnsiString& lines, TInstalled&& installed);
AnsiString FavoriteSymbolsText(const std::vector<TFavoriteSymbol>& favorites);
// Splits the stored lines (either line break) into fields; used by ParseFavoriteSymbols.
std::vector<std::pair<AnsiString, AnsiString>> FavoriteSymbolFields(const AnsiString& lines);
bool ValidFavoriteCode(const AnsiString& text, char16_t& code);

// The code edit: hexadecimal digits in either case, or a decimal number; kUndefined when the
// text is none.
int32_t ParseSymbolCode(const std::string& text, bool hex);
// "a9" or "169"; empty for kUndefined.
std::string SymbolCodeText(int32_t code, bool hex);
// The edit's text after the base switched: rewritten when it reads as a code of 32 .. 0xFFFF in
// the old base, else left as typed.
std::string SwitchCodeBase(const std::string& text, bool toHex);

// What the grid's characters fall into: each Unicode block in character order, "Specials" for
// characters outside every block.
struct TSymbolSubset {
  std::string Name;
  int32_t Range = 0;  // the block's index; kUndefined for "Specials"
};
std::vector<TSymbolSubset> SymbolSubsets(const std::vector<char16_t>& chars);

// The characters of a font the grid lists: its character map's codes from 32 up (128..160 and
// 173 left out); hasSubsets is false when the font has no usable map (then 32..255).
std::vector<char16_t> FontGridChars(const AnsiString& fontName, bool& hasSubsets);

// The grid of 16 columns: the characters (and in the favourites' grid each cell's font), the
// current cell and the first visible row.
class TCharGrid {
public:
  static constexpr int kColumns = 16;
  explicit TCharGrid(int visibleRows) : VisibleRows(visibleRows) {}

  void SetChars(std::vector<char16_t> chars, std::vector<AnsiString> fonts = {});
  const std::vector<char16_t>& Chars() const { return FChars; }
  const std::vector<AnsiString>& Fonts() const { return FFonts; }
  bool FavoritesMode() const { return !FFonts.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FChars.size()); }
  int32_t TotalRows() const;
  // The code and (favourites) font of the current cell; 0 and "" for an empty grid.
  char16_t CurrentCode() const;
  AnsiString CurrentFont() const;
  int32_t Current() const { return FCurrent; }
  int32_t TopRow() const { return FTopRow; }

  // Makes the code (of the font, in the favourites' grid) current; a code not listed gives the
  // first cell. hint: a cell index the view should show (-1: none). Answers whether the
  // current cell changed.
  bool SetFontAndChar(char16_t code, const AnsiString& font, int32_t hint = -1);
  void SetCurrent(int32_t index);
  // The cell under a point in cells (column, row counted from the top row); beyond the last
  // character kUndefined, or with nearest the closest existing cell among the visible rows.
  int32_t CellAt(int column, int row, bool nearest) const;
  // Arrow keys, Home, End, Page Up and Page Down (the platform's virtual-key codes).
  void KeyMove(int virtualKey);
  // The scroll bar: a top row that does not leave the grid short of rows.
  bool ScrollTo(int32_t topRow);

  const int VisibleRows;

private:
  void BringCurrentIntoView();

  std::vector<char16_t> FChars;
  std::vector<AnsiString> FFonts;
  int32_t FCurrent = 0;
  int32_t FTopRow = 0;
};

// The favourites: Add appends the character unless the first favourite with its code has its
// font; Delete takes the current one out, leaving the next (or the previous) current. Both
// answer the favourite now current (-1: none).
int32_t AddFavoriteSymbol(std::vector<TFavoriteSymbol>& favorites, const TFavoriteSymbol& symbol);
int32_t DeleteFavoriteSymbol(std::vector<TFavoriteSymbol>& favorites, int32_t index);

// The clip file of an exported symbol: "Symbol (#00169).rtf", or a special character's name with
// "/" made "_" ("1_4 Em Space.rtf").
std::string SymbolClipFileName(const AnsiString& font, int32_t code);
std::string SpecialSymbolClipFileName(const TSpecSymbol& symbol);

inline constexpr const char* kInvalidSymbolCodeMessage = "The specified number is invalid.";
inline constexpr const char* kCodeNotInFontQuestion =
    "Sorry but the selected font has no character with code %s.\rWould you like Quillora to search for a "
    "character with same code in your installed fonts?";
inline constexpr const char* kCodeNotInFontMessage = "Sorry but the selected font has no character with code %s.";
inline constexpr const char* kCodeInNoFontMessage = "Sorry but no font on your system has a character with code %s.";

template <typename TInstalled>
std::vector<TFavoriteSymbol> ParseFavoriteSymbols(const AnsiString& lines, TInstalled&& installed) {
  std::vector<TFavoriteSymbol> favorites;
  for (const auto& [font, codeText] : FavoriteSymbolFields(lines)) {
    char16_t code = 0;
    if (font.empty() || !ValidFavoriteCode(codeText, code) || !installed(font)) continue;
    favorites.push_back({font, code});
  }
  return favorites;
}

// What the window asks of the program; the program's start-up provides it.
class IInsertSymbolHost {
public:
  virtual ~IInsertSymbolHost() = default;
  // Inserts the character in the font into the active document (edit action 44); false without
  // an open document.
  virtual bool InsertSymbol(char16_t code, const AnsiString& font) = 0;
  // Runs a special character's command.
  virtual void RunCommand(int32_t command) = 0;
  // The symbol's hot key as text, "" when it has none.
  virtual AnsiString SymbolHotKeyText(const AnsiString& font, char16_t code) = 0;
  // The "Hot Key" dialog on the symbol's key; true when the key changed.
  virtual bool ChangeSymbolHotKey(const AnsiString& font, char16_t code) = 0;
  // The first hot key of a command as text ("" when none).
  virtual AnsiString CommandHotKeyText(int32_t command) = 0;
  // An installed font that has the character (the caret's font first); "" when none has it.
  virtual AnsiString FindFontForChar(char16_t code) = 0;
  // The character in the font (or the special character's command) as a clip: on the clipboard,
  // or saved in the clip library's "Symbols" folder under the file name.
  virtual void ExportSymbol(char16_t code, const AnsiString& font, int32_t specialCommand, const std::string& fileName,
                            bool toClipLibrary) = 0;
};
