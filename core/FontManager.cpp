/*
 * Keeps the table of fonts that documents refer to by index, ties its entries to the installed
 * families and hands out ready platform fonts. EnumerateFamilies builds the sorted family list,
 * and BindFamilies must follow it, because entries hold positions in that list. GetFontIndex and
 * GetCharsetVariant look an entry up and add it through AddEntry when it is missing; entries are
 * not removed here, so an index stays good across FontsChanged. SelectFont serves drawing: it
 * searches the cache and has CreateSharedFont make what is not there, from the request
 * BuildLogFont derives. Entries with the same FontNumber are one face in different charsets.
 */
#include "core/FontManager.h"

#include <algorithm>

#include "core/FileRoutines.h"
#include "core/FontSubstitutes.h"
#include "core/KerningPairs.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/TextLines.h"
#include "platform/SfntTables.h"
#include "platform/SymbolFontMap.h"

TFontManager* FontManager = nullptr;

namespace {

// Positions in the array FromSlots reads, which must therefore hold at least 19 values. The height
// is not among them; it comes as an argument.
constexpr int32_t kSlotFont = 0, kSlotBold = 2, kSlotItalic = 3, kSlotStrike = 4, kSlotDoubleStrike = 5,
                  kSlotUnderline = 6, kSlotScale = 18;

// Charsets whose faces are asked for with the default charset (their code pages are not the
// face's own business).
bool IsFarEastBoundCharset(int32_t charset) { return charset == 128 || charset == 134 || charset == 136; }

// Limits a face name to 31 bytes without splitting a UTF-8 character: with 30 ASCII letters and a
// two-byte letter behind them, byte 31 is a continuation byte, so the cut moves back to 30.
std::string CutTo31(const std::string& name) {
  if (name.size() <= 31) return name;
  size_t cut = 31;
  while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// The key of a name in the name index: the letters A to Z in lower case, as font names compare.
std::string NameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TFontFormat TFontFormat::FromSlots(const int32_t* slots, int32_t height) {
  TFontFormat f;
  f.Font = slots[kSlotFont];
  f.Height = height;
  f.Bold = slots[kSlotBold];
  f.Italic = slots[kSlotItalic];
  f.Strike = slots[kSlotStrike];
  f.DoubleStrike = slots[kSlotDoubleStrike];
  f.Underline = slots[kSlotUnderline];
  f.Scale = slots[kSlotScale];
  return f;
}

// The key of the font cache. Values are compared raw, so Scale 100 and Scale kUndefined make two
// cached fonts although CreateSharedFont scales neither.
bool TFontFormat::SameFont(const TFontFormat& o) const {
  return Font == o.Font && Height == o.Height && Bold == o.Bold && Italic == o.Italic && Strike == o.Strike &&
         DoubleStrike == o.DoubleStrike && Underline == o.Underline && Scale == o.Scale;
}

TSharedFont::TSharedFont(const TFontFormat& format, std::unique_ptr<TPlatformFont> font)
    : FFormat(format), FFont(std::move(font)) {
  const TFontMetrics& m = FFont->Metrics();
  // The external leading is shared out between ascent and descent, the odd unit going below: a
  // leading of 3 adds 1 above and 2 below, so no part of it is lost.
  FAscent = m.Ascent + m.ExternalLeading / 2;
  FDescent = m.Descent + (m.ExternalLeading - m.ExternalLeading / 2);
  FFont->GetByteWidths(FWidths);
}

int32_t TSharedFont::TextWidth(const AnsiString& text) const {
  int32_t width = 0;
  // The unsigned type matters: as plain char, bytes from 128 up could be negative indexes into
  // FWidths.
  for (unsigned char c : text) width += FWidths[c];
  return width;
}

// Drops the last word with the space before it: "Arial Narrow" becomes "Arial". A name of one word
// becomes empty, so callers have to expect that.
std::string ShortenFontName(const std::string& name) {
  std::string s = name;
  while (s.size() >= 2 && s.back() != ' ') s.pop_back();
  if (!s.empty()) s.pop_back();
  return s;
}

// ---------------------------------------------------------------------------------------------

TFontManager::TFontManager(const TOptions& options)
    : FSystem(options.FontSystem), FSubstitutes(options.Substitutes), FUserCharset(options.UserCharset) {
  // The table given in the options comes first, then the global one; if neither exists the manager
  // owns a table itself, so FSubstitutes is not null afterwards.
  if (!FSubstitutes) FSubstitutes = FontSubstitutes;
  if (!FSubstitutes) {
    FOwnSubstitutes = std::make_unique<TFontSubstituteTable>();
    FSubstitutes = FOwnSubstitutes.get();
  }
  // Listed in their sorted order: sorting them would open a collator, and with it some
  // megabytes of the locale's collation data, in every process that reads a document.
  for (const char* name : kFavouriteFonts) Favourites.Add(name);
  Favourites.Sorted = true;

  // Portable mode: the fonts that travel with the program are used for this run only.
  if (!options.PortableFontFolder.empty()) {
    std::vector<std::string> files;
    for (const char* mask : {"*.ttf", "*.ttc", "*.otf"})
      FindFilesInTree(options.PortableFontFolder, mask, files, false);
    // Private fonts have to be added before EnumerateFamilies below, or their families would be
    // missing from the list. Just the accepted files are noted, which tells the destructor whether
    // there is something to remove.
    for (const std::string& file : files)
      if (FSystem->AddPrivateFontFile(file)) FPrivateFontFiles.push_back(file);
  }

  EnumerateFamilies();
  // The table is still empty here, so this gives each family a new entry and a new font number,
  // and sizes FByFamily for the GetFontIndex calls that follow.
  BindFamilies();
  // Every installed face gets its entry for the charset it is offered under first.
  for (const TFontFamilyInfo& info : FSystem->EnumerateFamilies())
    if (info.Charset != kOemCharset && !info.Name.empty() && info.Name[0] != '@')
      GetFontIndex(info.Name, info.Charset, true);
  // These indexes are usable even when the face is not installed: GetFontIndex then adds an
  // unbound entry, and a substitute is looked for when the font is made.
  FDefaultFont = GetFontIndex("Arial", FUserCharset, false);
  FSerifFont = GetFontIndex("Times New Roman", FUserCharset, false);
  // If Symbol is installed as a symbol family and has no entry for charset 1, GetFontIndex turns
  // this request to the symbol charset.
  FSymbolFont = GetFontIndex("Symbol", 1, false);
}

TFontManager::~TFontManager() {
  // Fonts in the cache may come from the private files, so they are released before those files
  // are taken away.
  FCurrent = nullptr;
  FCache.clear();
  if (!FPrivateFontFiles.empty()) FSystem->RemovePrivateFontFiles();
}

void TFontManager::EnumerateFamilies() {
  FFamilies.clear();
  std::string previous;
  for (const TFontFamilyInfo& info : FSystem->EnumerateFamilies()) {
    // The same face twice in a row, OEM faces, nameless and vertical ("@") faces are left out.
    if (info.Name == previous) continue;
    previous = info.Name;
    if (info.Charset == kOemCharset || info.Name.empty() || info.Name[0] == '@') continue;
    FFamilies.push_back({CutTo31(info.Name), info.Charset, info.PitchAndFamily, false});
  }
  // IndexOfFamily searches by halves and needs this order. Stable sorting leaves families of equal
  // name in the system's order.
  std::stable_sort(FFamilies.begin(), FFamilies.end(), [](const TFontFamily& a, const TFontFamily& b) {
    return CompareFontNames(a.Name, b.Name) < 0;
  });
}

// Works in four steps: bind by full name, bind at most one more entry by its shortened name,
// unbind what is left, then add an entry for each family that still has none. Entries that lose
// their family keep their index, name and font number, so documents using them stay valid.
void TFontManager::BindFamilies() {
  // Each family binds the first entry of its name not bound yet in this pass.
  std::vector<bool> taken(FTable.size(), false);
  for (int32_t f = 0; f < static_cast<int32_t>(FFamilies.size()); ++f) {
    TFontFamily& family = FFamilies[f];
    const std::vector<int32_t>* named = EntriesNamed(family.Name);
    if (named == nullptr) continue;
    const auto it = std::find_if(named->begin(), named->end(), [&](int32_t i) { return !taken[static_cast<size_t>(i)]; });
    if (it == named->end()) continue;
    // Two families of equal name take two different entries, as taken rules out the one bound
    // before.
    TRegFont& entry = *FTable[static_cast<size_t>(*it)];
    entry.Bound = true;
    entry.FamilyIndex = f;
    taken[static_cast<size_t>(*it)] = true;
    family.Listed = true;
  }
  // At most one entry is bound by its shortened name in a pass: the last one that can be.
  for (size_t i = FTable.size(); i-- > 0;) {
    if (taken[i]) continue;
    // An entry "Arial Narrow" whose family is gone can end up on "Arial" this way, even if that
    // family already has an entry of its own.
    const int32_t f = IndexOfFamily(ShortenFontName(FTable[i]->Name));
    if (f < 0) continue;
    FTable[i]->Bound = true;
    FTable[i]->FamilyIndex = f;
    FFamilies[f].Listed = true;
    taken[i] = true;
    break;
  }
  for (size_t i = 0; i < taken.size(); ++i) {
    if (taken[i]) continue;
    FTable[i]->Bound = false;
    FTable[i]->FamilyIndex = -1;
  }
  // Has to come after all bindings are settled and before the loop below: AddEntry writes to
  // FByFamily at the family's position, which must exist by then.
  IndexFamilies();
  for (int32_t f = 0; f < static_cast<int32_t>(FFamilies.size()); ++f) {
    TFontFamily& family = FFamilies[f];
    if (family.Listed) continue;
    auto entry = std::make_unique<TRegFont>();
    entry->Bound = true;
    entry->FamilyIndex = f;
    entry->FontNumber = FNextFontNumber++;
    entry->Name = family.Name;
    entry->Charset = entry->EffectiveCharset = family.Charset;
    AddEntry(std::move(entry));
    family.Listed = true;
  }
}

// Rebuilds the lists from the table in ascending order, the order AddEntry continues; GetFontIndex
// relies on it when it walks from the newest entry to the oldest.
void TFontManager::IndexFamilies() {
  FByFamily.assign(FFamilies.size(), {});
  for (size_t i = 0; i < FTable.size(); ++i)
    if (FTable[i]->FamilyIndex >= 0) FByFamily[static_cast<size_t>(FTable[i]->FamilyIndex)].push_back(static_cast<int32_t>(i));
}

// Enters the new entry in the indexes by name, number and family. Name, FontNumber and FamilyIndex
// must be final before the call, since the indexes are filled from them here, and a later change
// of name or number would leave them stale.
int32_t TFontManager::AddEntry(std::unique_ptr<TRegFont> entry) {
  const auto index = static_cast<int32_t>(FTable.size());
  FByName[NameKey(entry->Name)].push_back(index);
  FByNumber[entry->FontNumber].push_back(index);
  if (entry->FamilyIndex >= 0) FByFamily[static_cast<size_t>(entry->FamilyIndex)].push_back(index);
  FTable.push_back(std::move(entry));
  return index;
}

// A list found here has at least one index, because AddEntry creates it together with its first
// one; IndexOfFont takes front() on that ground. Don't hold the pointer over an AddEntry of the
// same name, which grows the same vector.
const std::vector<int32_t>* TFontManager::EntriesNamed(const std::string& name) const {
  const auto it = FByName.find(NameKey(name));
  return it == FByName.end() ? nullptr : &it->second;
}

int32_t TFontManager::IndexOfFamily(const std::string& name) const {
  auto it = std::lower_bound(FFamilies.begin(), FFamilies.end(), name,
                             [](const TFontFamily& f, const std::string& n) { return CompareFontNames(f.Name, n) < 0; });
  // lower_bound gives the first family not before the name, which may be another name altogether,
  // hence the second comparison.
  if (it == FFamilies.end() || !SameFontName(it->Name, name)) return -1;
  return static_cast<int32_t>(it - FFamilies.begin());
}

int32_t TFontManager::IndexOfFont(const std::string& name) const {
  const std::vector<int32_t>* named = EntriesNamed(name);
  return named != nullptr ? named->front() : -1;
}

// Shortens by one word at most: "Arial Narrow Special" tries "Arial Narrow" but not "Arial". The
// empty result of a one-word name is not searched for.
int32_t TFontManager::FindFamily(const std::string& name, bool tryShorterName) const {
  int32_t f = IndexOfFamily(name);
  if (f < 0 && tryShorterName) {
    const std::string shorter = ShortenFontName(name);
    if (!shorter.empty()) f = IndexOfFamily(shorter);
  }
  return f;
}

// Returns the entry for a name and charset, adding one if need be, so the result is a valid index.
// With an installed family the entries bound to it are searched, whatever their own names;
// otherwise the entries of that name without a family. After a shortened match the entry returned
// can thus belong to the shorter name.
int32_t TFontManager::GetFontIndex(const std::string& name, int32_t charset, bool tryShorterName) {
  const int32_t f = FindFamily(name, tryShorterName);
  const bool found = f != -1;
  int32_t lastNumber = -1;
  if (found) {
    const std::vector<int32_t>& bound = FByFamily[static_cast<size_t>(f)];
    // An undefined charset accepts the first bound entry with exactly this name, whatever its
    // charset; failing that, the user's charset is looked for.
    if (charset == kUndefined) {
      for (const int32_t i : bound)
        if (SameFontName(FTable[static_cast<size_t>(i)]->Name, name)) return i;
      charset = FUserCharset;
    }
    for (auto it = bound.rbegin(); it != bound.rend(); ++it) {
      const TRegFont& entry = *FTable[static_cast<size_t>(*it)];
      if (entry.Charset == charset) return *it;
      // Remembers the number of an entry that differs just in charset. The new entry below takes
      // it over, so SameFace sees both as one face.
      lastNumber = entry.FontNumber;
    }
  } else if (const std::vector<int32_t>* named = EntriesNamed(name)) {
    for (const int32_t i : *named) {
      const TRegFont& entry = *FTable[static_cast<size_t>(i)];
      if (entry.FamilyIndex != -1) continue;
      if (entry.Charset == charset) return i;
      lastNumber = entry.FontNumber;
    }
  }
  if (found) {
    // A symbol family is only ever used with the symbol charset, and only symbol families are.
    // (Asking a symbol family for the symbol charset itself makes the entry: the family may
    // have lost its symbol entry to a re-binding, and asking again would never end.)
    if (FFamilies[f].Charset == kSymbolCharset && charset != kSymbolCharset)
      return GetFontIndex(name, kSymbolCharset, false);
    // If the user's charset is itself the symbol charset, asking for it again would come back here
    // without end; the ANSI charset breaks that circle.
    if (FFamilies[f].Charset != kSymbolCharset && charset == kSymbolCharset)
      return GetFontIndex(name, FUserCharset == kSymbolCharset ? kAnsiCharset : FUserCharset, false);
  }
  auto entry = std::make_unique<TRegFont>();
  entry->FontNumber = lastNumber != -1 ? lastNumber : FNextFontNumber++;
  entry->Name = name;
  entry->FamilyIndex = f;
  entry->Bound = found;
  entry->Charset = entry->EffectiveCharset = charset;
  return AddEntry(std::move(entry));
}

// Finds or adds the entry that shows a numbered face in another charset; an unknown number gives
// -1. The first entry with the number serves as the model, and its family has the last word on
// symbol charsets: a symbol family turns any request into symbol, another family turns symbol into
// its own charset.
int32_t TFontManager::GetCharsetVariant(int32_t fontNumber, int32_t charset) {
  const auto numbered = FByNumber.find(fontNumber);
  if (numbered == FByNumber.end()) return -1;
  const TRegFont& head = *FTable[static_cast<size_t>(numbered->second.front())];
  if (head.Bound && head.FamilyIndex >= 0) {
    const uint8_t familyCharset = FFamilies[head.FamilyIndex].Charset;
    if (familyCharset == kSymbolCharset)
      charset = kSymbolCharset;
    else if (charset == kSymbolCharset)
      charset = familyCharset;
  }
  for (const int32_t i : numbered->second)
    if (FTable[static_cast<size_t>(i)]->Charset == charset) return i;
  auto copy = std::make_unique<TRegFont>();
  copy->Bound = head.Bound;
  copy->FamilyIndex = head.FamilyIndex;
  copy->FontNumber = head.FontNumber;
  copy->Name = head.Name;
  copy->Charset = copy->EffectiveCharset = charset;
  copy->PitchAndFamily = head.PitchAndFamily;
  return AddEntry(std::move(copy));
}

// Follows substitutes until one is installed: with Foo -> Bar -> Arial and no Bar installed, Foo
// gives Arial. A chain that ends or runs in a circle gives no substitute. Strict callers then get
// an empty string; others get the learned alias, or else the name itself.
std::string TFontManager::GetSubstituteFont(const std::string& name, bool strict) const {
  std::string result = name;
  std::vector<std::string> visited{name};
  for (;;) {
    const std::string* substitute = FSubstitutes->Find(result);
    if (!substitute) {
      result.clear();
      break;
    }
    result = *substitute;
    // Comparing with all names passed so far stops circles of any length; without it Foo -> Bar ->
    // Foo would loop for ever.
    if (std::any_of(visited.begin(), visited.end(), [&](const std::string& v) { return SameFontName(v, result); })) {
      result.clear();
      break;
    }
    if (IndexOfFamily(result) >= 0) break;
    visited.push_back(result);
  }
  if (strict || !result.empty()) return result;
  for (size_t i = 0; i < FAliasNames.size(); ++i)
    if (SameFontName(FAliasNames[i], name)) return FAliasFaces[i];
  return name;
}

// Blank names are dropped, and of names that count as the same font the first spelling stays.
void TFontManager::SetFavourites(const std::vector<std::string>& names) {
  Favourites.Clear();
  for (const std::string& name : names) {
    if (name.empty()) continue;
    bool listed = false;
    for (int i = 0; i < Favourites.Count() && !listed; ++i) listed = SameFontName(Favourites[i], name);
    if (!listed) Favourites.Add(name);
  }
  Favourites.Sort();
}

void TFontManager::LoadFavourites(const std::string& lines) { SetFavourites(SplitLines(lines)); }

// Puts a line break between names but none after the last.
std::string TFontManager::FavouriteLines() const {
  std::string lines;
  for (int i = 0; i < Favourites.Count(); ++i) lines += (i > 0 ? "\r\n" : "") + Favourites[i];
  return lines;
}

void TFontManager::GetFontNames(TStringList& strings) const { GetFontNames(strings, Options().General.FavFonts); }

// Lists installed favourites first, then the other families unless just favourites are wanted. The
// object of each item is a position in FFamilies, not a font index, so it goes stale when the
// families are enumerated again.
void TFontManager::GetFontNames(TStringList& strings, bool favouritesOnly) const {
  strings.Clear();
  auto object = [](int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); };
  for (int i = 0; i < Favourites.Count(); ++i) {
    const int32_t f = IndexOfFamily(Favourites[i]);
    if (f >= 0) strings.Add(FFamilies[f].Name, object(f));
  }
  if (favouritesOnly) return;
  for (int32_t f = 0; f < static_cast<int32_t>(FFamilies.size()); ++f) {
    bool favourite = false;
    for (int i = 0; i < Favourites.Count() && !favourite; ++i) favourite = SameFontName(Favourites[i], FFamilies[f].Name);
    if (!favourite) strings.Add(FFamilies[f].Name, object(f));
  }
}

// On success fontIndex names a table entry, or stays kUndefined if it was so and the name is
// blank, which means no font was chosen. On false it is unchanged.
bool TFontManager::ValidateFontName(int32_t& fontIndex, const std::string& name, TFontMessages& messages) {
  const bool set = fontIndex != kUndefined;
  if (set && name.empty()) {
    messages.ShowInformation("Font name cannot be blank.");
    return false;
  }
  // The system's list: the installed families (and the fonts already in the table).
  if (IndexOfFamily(name) == -1 && IndexOfFont(name) == -1 && (!name.empty() || set)) {
    const std::string text =
        "The \"" + RichLiteral(name) + "\" font is absent from the System Font List. Use this font anyway?";
    if (!messages.AskOptional(10, text)) return false;
  }
  if (set || !name.empty()) {
    // A change of name keeps the charset of the font set before; without a valid previous font it
    // is 0.
    const int32_t charset =
        set && fontIndex >= 0 && fontIndex < FontCount() ? FTable[fontIndex]->Charset : 0;
    fontIndex = GetFontIndex(name, charset, true);
  }
  return true;
}

bool TFontManager::ValidateFontName(int32_t& fontIndex, const std::string& name) {
  class TFacilityMessages : public TFontMessages {
  public:
    void ShowInformation(const std::string& text) override { ShowInfoMsg(text); }
    // Any answer other than Yes counts as a refusal.
    bool AskOptional(int optionalIndex, const std::string& text) override {
      return ShowOptionalMessage(text, mtConfirmation, static_cast<uint8_t>(optionalIndex)) == mrYes;
    }
  } messages;
  return ValidateFontName(fontIndex, name, messages);
}

// A bound entry shows its family's name, which can differ from its own: "Arial Narrow" bound to
// Arial shows "Arial". The index is not checked, so it must be valid.
std::string TFontManager::FontName(int32_t index) const {
  const TRegFont& e = *FTable[index];
  return e.Bound && e.FamilyIndex >= 0 ? FFamilies[e.FamilyIndex].Name : e.Name;
}

// The first kind noted stays; later calls fill just entries that still have 0. All charset
// variants of the face get it, since BuildLogFont reads it from the entry in use. Fonts already in
// the cache are not made anew.
void TFontManager::NoteFaceKind(int32_t index, uint8_t pitchAndFamily) {
  if (index < 0 || index >= FontCount() || pitchAndFamily == 0) return;
  for (const int32_t i : FByNumber[FTable[static_cast<size_t>(index)]->FontNumber]) {
    TRegFont& entry = *FTable[static_cast<size_t>(i)];
    if (entry.PitchAndFamily == 0) entry.PitchAndFamily = pitchAndFamily;
  }
}

bool TFontManager::SameFace(int32_t font1, int32_t font2) const {
  // Also answers true for two equal indexes outside the table, such as two undefined ones.
  if (font1 == font2) return true;
  if (font1 < 0 || font2 < 0 || font1 >= FontCount() || font2 >= FontCount()) return false;
  return FTable[font1]->FontNumber == FTable[font2]->FontNumber;
}

int32_t TFontManager::CharsetOf(int32_t font) const {
  if (font < 0 || font >= FontCount()) return 0;
  const int32_t charset = FTable[font]->EffectiveCharset;
  return charset == kUndefined ? 0 : charset & 0xFF;
}

// Makes the request from the entry as it is bound now. Without a family the name goes through the
// substitutes and learned aliases and is cut to 31 bytes. format.Font must be a valid index.
TFontRequest TFontManager::BuildLogFont(const TFontFormat& format) const {
  TFontRequest request;
  const TRegFont& entry = *FTable[format.Font];
  request.Height = format.Height;
  // Bold 0 gives weight 400, Bold 1 gives 700.
  request.Weight = format.Bold * 300 + 400;
  request.Italic = format.Italic != 0;
  request.Charset = static_cast<uint8_t>(entry.EffectiveCharset & 0xFF);
  request.PitchAndFamily = entry.PitchAndFamily;
  request.FaceName = entry.Bound && entry.FamilyIndex >= 0 ? FFamilies[entry.FamilyIndex].Name
                                                           : CutTo31(GetSubstituteFont(entry.Name, false));
  return request;
}

// The two lists run in parallel, a name and its face sharing one position, so they must be
// extended and cleared together.
void TFontManager::AddAlias(const std::string& name, const std::string& face) {
  FAliasNames.push_back(name);
  FAliasFaces.push_back(face);
}

// Makes the font, then compares the face the system chose with the one asked for. A different face
// leads to a learned alias or a second try with the default charset; the same face for a name
// nothing here can resolve is replaced. The request is altered step by step, so a width or charset
// set early also holds for later tries.
std::unique_ptr<TSharedFont> TFontManager::CreateSharedFont(const TFontFormat& format, bool keepCharset) {
  const TRegFont& entry = *FTable[format.Font];
  const bool bound = entry.Bound && entry.FamilyIndex >= 0;
  const uint8_t familyCharset = bound ? FFamilies[entry.FamilyIndex].Charset : 0;
  // A name the font system has already given a face for (a learned alias) is resolved too, so
  // that every size of it takes the same face.
  // So is a symbol font the font system draws through the font's table of characters.
  const bool resolved = bound || !GetSubstituteFont(entry.Name, true).empty() ||
                        std::find(FAliasNames.begin(), FAliasNames.end(), entry.Name) != FAliasNames.end() ||
                        HasSymbolFontMap(entry.Name);
  TFontRequest request = BuildLogFont(format);
  if (bound && IsFarEastBoundCharset(familyCharset)) request.Charset = kDefaultCharset;
  // The font's handle is not offered to the encryption entropy pool: it would leak memory
  // addresses into key material and adds no real randomness.
  std::unique_ptr<TPlatformFont> font = FSystem->CreateFont(request);
  if (format.Scale != 100 && format.Scale != kUndefined) {
    // The unscaled font is made first because its average width is the base: width 7 at scale 150
    // gives (1050 + 50) / 100 = 11. The 50 rounds to nearest, and the lower bound keeps a tiny
    // result from becoming 0.
    const int64_t average = font->Metrics().AveCharWidth;
    request.Width = std::max<int32_t>(1, static_cast<int32_t>((average * format.Scale + 50) / 100));
    font = FSystem->CreateFont(request);
  }
  if (SameFontName(font->FaceName(), request.FaceName)) {
    // The system reports the name asked for although it is not bound, substituted, learned or
    // mapped, so that name is not relied on and Arial Unicode MS is asked for instead.
    if (!resolved) {
      request.FaceName = "Arial Unicode MS";
      font = FSystem->CreateFont(request);
    }
  } else if (!keepCharset) {
    // An unbound name asked for with the ANSI charset passes both tests, and its alias is learned
    // at once. Bound Arial with the ANSI charset fails the second test, and an unresolved name
    // with charset 204 the first; both are tried again with the default charset.
    const bool lenient = request.Charset == kAnsiCharset || request.Charset == kDefaultCharset || resolved;
    const bool acceptable = request.Charset != kAnsiCharset || !bound || familyCharset == kSymbolCharset;
    if (lenient && acceptable) {
      AddAlias(request.FaceName, font->FaceName());
    } else {
      request.Charset = kDefaultCharset;
      font = FSystem->CreateFont(request);
      if (!SameFontName(font->FaceName(), request.FaceName)) AddAlias(request.FaceName, font->FaceName());
    }
  } else if ((request.Charset != kAnsiCharset && request.Charset != kDefaultCharset && !resolved) ||
             (request.Charset == kAnsiCharset && bound && familyCharset != kSymbolCharset)) {
    // With keepCharset the same two cases are tried again, but no alias is learned from the
    // outcome.
    request.Charset = kDefaultCharset;
    font = FSystem->CreateFont(request);
  }
  return std::make_unique<TSharedFont>(format, std::move(font));
}

// The height argument replaces the one in format. keepCharset is not part of the key, so a cached
// font is returned as it was first made. The reference holds until FontsChanged clears the cache.
TSharedFont& TFontManager::SelectFont(const TFontFormat& format, int32_t height, bool keepCharset) {
  TFontFormat key = format;
  key.Height = height;
  if (!FCurrent || !FCurrent->Format().SameFont(key)) {
    auto it = std::find_if(FCache.begin(), FCache.end(), [&](const auto& font) {
      return font.get() != FCurrent && font->Format().SameFont(key);
    });
    if (it != FCache.end()) {
      FCurrent = it->get();
    } else {
      FCache.insert(FCache.begin(), CreateSharedFont(key, keepCharset));
      FCurrent = FCache.front().get();
      FCurrent->UseCount = 1;
      return *FCurrent;
    }
  }
  // Counts uses for SortFontCache; a new font starts at 1 and has already returned above.
  ++FCurrent->UseCount;
  return *FCurrent;
}

// Brings the most used fonts to the front, where the linear search in SelectFont meets them first.
// Just the owning pointers move, so FCurrent and references handed out stay valid.
void TFontManager::SortFontCache() {
  std::stable_sort(FCache.begin(), FCache.end(),
                   [](const auto& a, const auto& b) { return a->UseCount > b->UseCount; });
}

// The order matters: rescan, list, then bind. Cached fonts, aliases and kerning pairs stem from
// the old set and are dropped, and the follower is told last, when the new state is complete.
void TFontManager::FontsChanged() {
  FSystem->Rescan();
  EnumerateFamilies();
  BindFamilies();
  FCurrent = nullptr;
  FCache.clear();
  FAliasNames.clear();
  FAliasFaces.clear();
  if (KerningManager) KerningManager->Clear();
  if (FFollower) FFollower->FontListChanged();
}

// ---------------------------------------------------------------------------------------------

void GetFontCoveredChars(const TPlatformFont& font, std::vector<char16_t>& list, bool& found) {
  list.clear();
  std::vector<TCmapSegment> segments = ReadCmapFormat4Segments(font.FontTable(FontTableTag('c', 'm', 'a', 'p')), found);
  // Without a usable table the font is taken to cover codes 0 to 255. After the filters below that
  // leaves 32 to 127, 161 to 172 and 174 to 255, 190 characters in all.
  if (!found) segments = {{0, 255}, {0xFFFF, 0xFFFF}};
  for (const TCmapSegment& s : segments) {
    // Skips segments made up of control codes and the one ending at 0xFFFF, which closes a format
    // 4 table. A segment that begins below 32 but reaches further is clipped in the loop.
    if ((s.Start <= 31 && s.End <= 31) || s.End == 0xFFFF) continue;
    for (uint32_t code = std::max<uint32_t>(32, s.Start); code <= s.End; ++code)
      if ((code < 128 || code > 160) && code != 173) list.push_back(static_cast<char16_t>(code));
  }
}
