#pragma once
// The process-wide font table and the fonts made from it.
//
// Character formats do not name fonts: their font slot is an index into the font table, which
// only grows, so an index stays valid for the life of the process. The manager binds table
// entries to the installed families, adds entries on demand for any name and charset (documents
// name fonts that are not installed), resolves missing faces through the substitute table and
// the aliases it learns, and keeps the fonts it made, with their metrics and the widths of all
// 256 byte codes, so that measuring a run never asks the font system for widths again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/StringList.h"
#include "core/Types.h"
#include "platform/FontSystem.h"

class TFontSubstituteTable;

// The slots of a character format record (document/CharFormat.h) that make a font, with the
// size slot replaced by the device height the caller measures at.
struct TFontFormat {
  int32_t Font = 0;  // index in the font table
  int32_t Height = 0;
  int32_t Bold = 0;
  int32_t Italic = 0;
  int32_t Strike = 0;
  int32_t DoubleStrike = 0;
  int32_t Underline = 0;  // underline style
  int32_t Scale = 100;    // character scale in percent

  // From the 23 slots of a character format record: font 0, bold 2, italic 3, strike 4, double
  // strike 5, underline 6, scale 18.
  static TFontFormat FromSlots(const int32_t* slots, int32_t height);
  // Two requests give the same font (and the same kerning pairs) when these are equal.
  bool SameFont(const TFontFormat& other) const;
};

// One installed family.
struct TFontFamily {
  std::string Name;  // at most 31 characters
  uint8_t Charset = 0;  // the charset the face was first enumerated under
  uint8_t PitchAndFamily = 0;
  bool Listed = false;  // some table entry is bound to it
};

// One entry of the font table.
struct TRegFont {
  bool Bound = false;
  int32_t FamilyIndex = -1;
  // Entries that differ only in charset share one number; a new face takes the next free one.
  int32_t FontNumber = 0;
  std::string Name;  // as asked for; may name a font that is not installed
  int32_t Charset = kUndefined;  // kUndefined: no charset was given
  int32_t EffectiveCharset = kUndefined;
  // The pitch and kind of face a document gave for the name (kFamilySwiss ...), 0 when none:
  // when the name is not installed, a face of that kind stands in.
  uint8_t PitchAndFamily = 0;
  // The character codes the face covers, built by line painting on first need.
  std::unique_ptr<std::vector<char16_t>> CoveredChars;
};

// A font made for a format at a device height.
class TSharedFont {
public:
  TSharedFont(const TFontFormat& format, std::unique_ptr<TPlatformFont> font);

  const TFontFormat& Format() const { return FFormat; }
  const TFontMetrics& Metrics() const { return FFont->Metrics(); }
  const TPlatformFont& Font() const { return *FFont; }
  // Ascent and descent with the external leading shared between them (the half above
  // truncated toward zero).
  int32_t Ascent() const { return FAscent; }
  int32_t Descent() const { return FDescent; }
  const int32_t* Widths() const { return FWidths; }
  int32_t TextWidth(const AnsiString& text) const;

  int32_t UseCount = 0;

private:
  TFontFormat FFormat;
  std::unique_ptr<TPlatformFont> FFont;
  int32_t FAscent = 0;
  int32_t FDescent = 0;
  int32_t FWidths[256] = {};
};

// How ValidateFontName talks to the user (the message facility implements it).
class TFontMessages {
public:
  virtual ~TFontMessages() = default;
  virtual void ShowInformation(const std::string& text) = 0;
  // An optional message with Yes and No; true for Yes (or a remembered Yes).
  virtual bool AskOptional(int optionalIndex, const std::string& text) = 0;
};

// The favourite font names of a new font manager, in their sorted order.
inline constexpr const char* kFavouriteFonts[] = {"Arial", "Times New Roman", "Verdana"};

// What follows the installed fonts: every open document is laid out again, an open symbol window
// offers the fonts installed now.
class IFontListFollower {
public:
  virtual void FontListChanged() = 0;

protected:
  ~IFontListFollower() = default;
};

class TFontManager {
public:
  struct TOptions {
    TFontSystem* FontSystem = nullptr;            // not owned; required
    const TFontSubstituteTable* Substitutes = nullptr;  // nullptr: the global table or a private one
    int32_t UserCharset = 0;                       // the charset of the user's locale
    std::string PortableFontFolder;                // portable mode: font files to add for this run
  };

  explicit TFontManager(const TOptions& options);
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // Table index for a name and charset (kUndefined: any charset of the name), adding an entry
  // when needed.
  int32_t GetFontIndex(const std::string& name, int32_t charset, bool tryShorterName);
  // The charset of the user's locale, the charset of a face whose document names none.
  int32_t UserCharset() const { return FUserCharset; }
  // Index of the entry with this font number and charset, adding a charset variant when needed;
  // -1 when no entry has the number.
  int32_t GetCharsetVariant(int32_t fontNumber, int32_t charset);
  // Records the pitch and kind of face a document gives for the entry's name on every entry of
  // its font number that has none yet.
  void NoteFaceKind(int32_t index, uint8_t pitchAndFamily);
  int32_t IndexOfFamily(const std::string& name) const;
  int32_t IndexOfFont(const std::string& name) const;
  std::string GetSubstituteFont(const std::string& name, bool strict) const;
  // The favourites that are installed, then (unless favouritesOnly) every other family; each
  // carries its family index as the object.
  void GetFontNames(TStringList& strings, bool favouritesOnly) const;
  // The font lists the user picks from: favourites only while the option "Use My Favorite Fonts
  // only" is on.
  void GetFontNames(TStringList& strings) const;
  bool ValidateFontName(int32_t& fontIndex, const std::string& name, TFontMessages& messages);
  // The same through the message facility.
  bool ValidateFontName(int32_t& fontIndex, const std::string& name);

  // Makes the font of this format at this height current and returns it.
  TSharedFont& SelectFont(const TFontFormat& format, int32_t height, bool keepCharset = false);
  TSharedFont* CurrentFont() const { return FCurrent; }
  void SortFontCache();
  // The installed fonts changed: families read again and entries re-bound (indexes and font
  // numbers stay), the cache, aliases and kerning pairs dropped, documents laid out again.
  void FontsChanged();

  // The request a format makes of the font system (what a LOGFONT would hold).
  TFontRequest BuildLogFont(const TFontFormat& format) const;

  int32_t FontCount() const { return static_cast<int32_t>(FTable.size()); }
  const TRegFont& Font(int32_t index) const { return *FTable[index]; }
  TRegFont& Font(int32_t index) { return *FTable[index]; }
  // The bound family's name, else the entry's own.
  std::string FontName(int32_t index) const;
  // Both entries name the same face (same font number); the charset of an entry.
  bool SameFace(int32_t font1, int32_t font2) const;
  int32_t CharsetOf(int32_t font) const;

  int32_t FamilyCount() const { return static_cast<int32_t>(FFamilies.size()); }
  const TFontFamily& Family(int32_t index) const { return FFamilies[index]; }

  int32_t DefaultFont() const { return FDefaultFont; }  // "Arial"
  int32_t SerifFont() const { return FSerifFont; }      // "Times New Roman"
  int32_t SymbolFont() const { return FSymbolFont; }    // "Symbol"

  // Favourite font names, sorted; the option store loads and saves them ("FontHistory"). A new
  // manager starts with kFavouriteFonts.
  TStringList Favourites;
  // Replaces the favourites: names kept once each (compared as font names), empty ones left
  // out, sorted.
  void SetFavourites(const std::vector<std::string>& names);
  // The favourites as the option store keeps them, one name a line.
  void LoadFavourites(const std::string& lines);
  std::string FavouriteLines() const;
  // The learnt aliases: a face asked for and the face the font system gave for it.
  const std::vector<std::string>& AliasNames() const { return FAliasNames; }
  const std::vector<std::string>& AliasFaces() const { return FAliasFaces; }
  int32_t CacheSize() const { return static_cast<int32_t>(FCache.size()); }
  TFontSystem& FontSystem() const { return *FSystem; }

  // Told by FontsChanged once the new list stands: the documents register at start-up and
  // withdraw (nullptr) before they go; without them nothing is laid out with the old list.
  void SetFollower(IFontListFollower* follower) { FFollower = follower; }

private:
  void EnumerateFamilies();
  void BindFamilies();
  int32_t FindFamily(const std::string& name, bool tryShorterName) const;
  std::unique_ptr<TSharedFont> CreateSharedFont(const TFontFormat& format, bool keepCharset);
  void AddAlias(const std::string& name, const std::string& face);
  // Appends an entry to the table and its indexes; its index.
  int32_t AddEntry(std::unique_ptr<TRegFont> entry);
  // The entries with this name (letters A to Z without case), in table order; nullptr when none.
  const std::vector<int32_t>* EntriesNamed(const std::string& name) const;
  void IndexFamilies();

  TFontSystem* FSystem;
  IFontListFollower* FFollower = nullptr;
  const TFontSubstituteTable* FSubstitutes;
  std::unique_ptr<TFontSubstituteTable> FOwnSubstitutes;
  int32_t FUserCharset;
  std::vector<std::string> FPrivateFontFiles;
  std::vector<std::unique_ptr<TSharedFont>> FCache;  // newest first until sorted by use
  TSharedFont* FCurrent = nullptr;
  std::vector<std::string> FAliasNames;
  std::vector<std::string> FAliasFaces;
  int32_t FNextFontNumber = 0;
  int32_t FDefaultFont = -1;
  int32_t FSerifFont = -1;
  int32_t FSymbolFont = -1;
  std::vector<TFontFamily> FFamilies;  // sorted by name without case
  std::vector<std::unique_ptr<TRegFont>> FTable;
  // Indexes beside the table, each list in table order, so that a document's font table of
  // tens of thousands of names is read in n log n: entries by name without case, by font
  // number, and the entries bound to each family.
  std::unordered_map<std::string, std::vector<int32_t>> FByName;
  std::unordered_map<int32_t, std::vector<int32_t>> FByNumber;
  std::vector<std::vector<int32_t>> FByFamily;
};

// The name shortened by its last word: characters go from the end while the text is at least
// two long and does not end in a space, then one more ("Arial Narrow Bold" -> "Arial Narrow").
std::string ShortenFontName(const std::string& name);

// True for the private-use characters U+E000 to U+F8FF.
inline bool IsPrivateUseChar(uint32_t code) { return code >= 0xE000 && code <= 0xF8FF; }

// The character codes a font covers, from its 'cmap' table (format 4 of platform 3); a font
// without a usable one covers 32..255. Codes 128..160 and 173 are never listed.
void GetFontCoveredChars(const TPlatformFont& font, std::vector<char16_t>& list, bool& found);

// The process-wide font manager: made and freed with the other global objects; nullptr
// outside that time.
extern TFontManager* FontManager;
