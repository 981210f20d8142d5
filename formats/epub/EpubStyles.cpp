// The e-book's style sheet: the base format of every tag group found by frequency, classes for
// the paragraph and character formats the pages use, lengths in em of the group's base size,
// cell classes, page margins and embedded fonts.
#include <algorithm>
#include <map>
#include <set>

#include "core/FontManager.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "core/MeasureUnits.h"
#include "document/DeviceUnits.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "formats/epub/EpubBook.h"
#include "formats/html/HtmlText.h"
#include "platform/FontSystem.h"
#include "platform/WholeFiles.h"

namespace {

// Indexed by psAlignment after a clamp to 0..3, so the order of the words is part of the format:
// NormalizePar sets 1 to centre a picture page.
constexpr const char* kAlignWords[4] = {"left", "center", "right", "justify"};
// Indexed by Settings.MarginUnit after a clamp to 0..5; reordering the units would change the
// meaning of stored settings.
constexpr const char* kMarginUnits[6] = {"%", "in", "cm", "em", "pt", "px"};

// The CSS builders end each declaration with ";". This takes one off before the closing brace and
// leaves an empty string alone.
void DropLastSemicolon(std::string& text) {
  if (!text.empty() && text.back() == ';') text.pop_back();
}

// A face name as CSS takes it: characters that could end the declaration or the rule dropped.
std::string CssFace(const std::string& name) {
  // Stays empty when no character survives; both callers then leave the font out.
  std::string out;
  for (char c : name) {
    // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed, and
    // the test against 0x20 would drop them.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\"'<>&;{}\\:").find(c) != std::string_view::npos) continue;
    out += c;
  }
  return out;
}

// Works byte by byte, for comparing face names without regard to case. The cast is needed because
// tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Maps a font index to the entry with the same FontNumber and the lowest charset, so text that
// differs only in the charset variant shares one format. With variants of charsets 204, 0 and 238,
// all three map to the one with 0. An index out of range comes back unchanged.
int32_t TEpubBook::NormalFont(int32_t font) const {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return font;
  const int32_t number = FontManager->Font(font).FontNumber;
  int32_t best = font;
  int32_t bestCharset = 0x7FFFFFFF;
  for (int32_t i = 0; i < FontManager->FontCount(); ++i) {
    const TRegFont& entry = FontManager->Font(i);
    if (entry.FontNumber != number) continue;
    const int32_t charset = entry.Charset == kUndefined ? 0 : entry.Charset;
    // Strictly less, so the first entry wins among equal charsets.
    if (charset < bestCharset) {
      best = i;
      bestCharset = charset;
    }
  }
  return best;
}

// Reduces a character format to what the style sheet can express, so that formats with the same
// look compare equal as map keys. It reads UniformSpacing, which Analyse must have set before the
// first call.
TEpubCharRecord TEpubBook::NormalizeChars(const TCharFormat& attrs, const TPar& par) const {
  TEpubCharRecord r{};
  for (int slot = 0; slot < kCharSlotCount; ++slot) r[static_cast<size_t>(slot)] = attrs[slot];
  r[csFont] = Settings.FontSave == efsDontSave || !IsDefined(r[csFont]) ? kUndefined : NormalFont(r[csFont]);
  // CharacterCss knows a single line-through only, so a double strike becomes a plain one.
  if (r[csDoubleStrike] == 1) r[csStrike] = 1;
  if (r[csShadow] == 1) r[csBold] = 1;
  // Automatic colour, emboss and engrave all end as colour 0, which StyleSheet later leaves out of
  // the group rules.
  if (r[csColor] == static_cast<int32_t>(kAutoColor) || r[csEmboss] == 1 || r[csEngrave] == 1) r[csColor] = 0;
  // Undefined slots compare equal, so a difference in one of these never splits a count or makes a
  // second class.
  for (int slot : {5, 7, 8, 11, 12, 13, 14, 18, 21, 22}) r[static_cast<size_t>(slot)] = kUndefined;
  // Capitals are said in the style sheet; the text keeps the letters as they were typed.
  for (int slot : {csSmallCaps, csAllCaps}) r[static_cast<size_t>(slot)] = attrs[slot] == 1 ? 1 : 0;
  const TParFormat& format = par.Format;
  // Kept only for spacing given as a multiple, and only when the book mixes spacings; otherwise
  // the slot would split equal formats.
  r[kLineHeightSlot] = format[psLineMultiple] != 0 && IsDefined(format[psLineMultiple]) && !UniformSpacing ? format[psLineSpacing] : kUndefined;
  return r;
}

// Gives the paragraph format of one unit, which may be just a piece of its paragraph. Picture
// pages lose their vertical space and are centred; other units take the spacing held in the
// paragraph itself rather than in its format.
TParFormat TEpubBook::NormalizePar(int32_t unit, bool picturePage) const {
  const TEpubUnit& u = Units[static_cast<size_t>(unit)];
  const TPar& par = *Doc.ParAt(u.Par);
  TParFormat f = par.Format;
  for (int slot : {8, 10, 13, 14, 15, 16, 17, 18, 19}) f[slot] = kUndefined;
  if (picturePage) {
    f[psSpaceBefore] = 0;
    f[psSpaceAfter] = 0;
    f[psAlignment] = 1;
  } else {
    const bool firstOfStory = u.Par == Doc.StoryStart(Doc.StoryOfPar(u.Par));
    // A space before of -20 counts as 0 on the first paragraph of a story; elsewhere the
    // paragraph's own SpaceBefore is used.
    f[psSpaceBefore] = par.Format[psSpaceBefore] == -20 && firstOfStory ? 0 : par.SpaceBefore;
    // The indent goes too, or the rest of a cut paragraph would look like a new one. With 100
    // characters cut at 60, piece 0..60 keeps the space before and piece 60..100 keeps the space
    // after.
    f[psSpaceAfter] = par.SpaceAfter;
    // A piece after a cut continues its paragraph: no space between the pieces.
    if (u.From > 0) f[psSpaceBefore] = 0, f[psFirstIndent] = 0;
    if (u.To < par.CharCount()) f[psSpaceAfter] = 0;
  }
  return f;
}

// Finds the base character format of each heading level by counting characters, then numbers the
// automatic notes. The spacing check has to come first, because NormalizeChars uses its result
// while counting.
void TEpubBook::Analyse() {
  UniformSpacing = true;
  for (int32_t u = 0; u < NoteUnitsEnd && UniformSpacing; ++u) {
    // Uniform means that each unit has multiple spacing of 240, which is 100%. One exception ends
    // the loop and turns line heights on in the character records.
    const TParFormat& f = ParOf(u).Format;
    UniformSpacing = f[psLineMultiple] == 1 && f[psLineSpacing] == 240;
  }
  // The most frequent character record of each group (the first to reach the highest count).
  std::array<std::map<TEpubCharRecord, int64_t>, 10> counts;
  std::array<std::pair<TEpubCharRecord, int64_t>, 10> best{};
  // Adds n characters to the record's total and keeps the leader up to date. If A has 5 and B
  // reaches 5, A stays; at 6, B takes over. The equality test refreshes the leader's own total.
  const auto record = [&](int g, const TEpubCharRecord& r, int64_t n) {
    // Empty runs must not mark a group as used.
    if (n <= 0) return;
    const int64_t total = counts[static_cast<size_t>(g)][r] += n;
    auto& b = best[static_cast<size_t>(g)];
    if (!AnalysedUsed[static_cast<size_t>(g)] || b.first == r || total > b.second) b = {r, total};
    AnalysedUsed[static_cast<size_t>(g)] = true;
  };
  for (int32_t u = 0; u < NoteUnitsEnd; ++u) {
    const TEpubUnit& unit = Units[static_cast<size_t>(u)];
    TPar& par = *Doc.ParAt(unit.Par);
    const int g = HeadingLevel(unit.Par);
    // The walk starts at the head of the stream even when the unit starts later, since attributes
    // set before unit.From still apply inside it.
    TCharFormat attrs = DefaultCharAttrs;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    int32_t ch = 0;
    int64_t run = 0;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        // Counts only the overlap with the unit: for a unit 10..20, a text item of 10 characters
        // at position 5 adds 15 - 10 = 5.
        const int32_t from = std::max(ch, unit.From);
        const int32_t to = std::min(ch + item.Length, unit.To);
        if (from < to) run += to - from;
        ch += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (IsAttrCode(item.Code)) {
        // The run so far belongs to the old attributes, so it is counted before the new value is
        // stored.
        record(g, NormalizeChars(attrs, par), run);
        run = 0;
        attrs[item.Code] = item.Value;
        continue;
      }
      // Markers take no character position; the other records that reach the lines below take one
      // each.
      if (IsMarkerCode(item.Code)) continue;
      if (ch >= unit.From && ch < unit.To) ++run;
      ++ch;
    }
    // No attribute record closes the last run, so it is counted here.
    record(g, NormalizeChars(attrs, par), run);
    // A group with only empty paragraphs so far still gets a base, from the default attributes
    // with a weight of one character.
    if (!AnalysedUsed[static_cast<size_t>(g)]) record(g, NormalizeChars(DefaultCharAttrs, par), 1);
  }
  for (int g = 0; g < 10; ++g) {
    if (!AnalysedUsed[static_cast<size_t>(g)]) continue;
    TEpubCharRecord base = best[static_cast<size_t>(g)].first;
    // Decoration and background stay out of the base: a span cannot cancel a line drawn by its
    // block, and a transparent span would still show the block's background. They are left to the
    // character classes.
    base[csUnderline] = 0;
    base[csStrike] = 0;
    base[csHighlight] = static_cast<int32_t>(kAutoColor);
    AnalysedBase[static_cast<size_t>(g)] = base;
  }

  // Continuous note numbers in text order.
  int32_t counters[2] = {0, 0};
  for (int32_t p = 0; p < Doc.StoryStart(stFootnotes) && p < Doc.ParCount(); ++p) {
    TStreamWalker walker(Doc.ParAt(p)->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
      const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
      // The count test keeps a field that is met again from taking a second number.
      if (field == nullptr || field->Type != rtNoteRef || !field->Automatic || NoteNumbers.count(field)) continue;
      const bool endnote = field->NoteText != nullptr && field->NoteText->Endnote;
      NoteNumbers[field] = ++counters[endnote ? 1 : 0];
    }
  }
}

// The pointer leads into ListItems and is valid only until FindNativeLists clears it. Null means
// that no list item is recorded for the paragraph.
const TEpubBook::TListItem* TEpubBook::ListItemOf(int32_t par) const {
  const auto found = ListItems.find(par);
  return found != ListItems.end() ? &found->second : nullptr;
}

// Records the list item of each numbered paragraph, then picks the lists that HTML can number by
// itself: one pass collects candidates, a second strikes out those with an unsuitable item. Run it
// before ListItemOf or IsNativeListItem.
void TEpubBook::FindNativeLists() {
  NativeLists.clear();
  ListItems.clear();
  // The numbers the last numbering pass gave, for the paragraphs that still name that list.
  for (int32_t i = 0; i < Doc.ListCount(); ++i) {
    const TAutoList* list = Doc.ListAt(i);
    if (list == nullptr || list->Handle == 0) continue;
    // ChainCount may differ from the size of the vector, so the smaller one bounds the loop.
    const int32_t count = std::min<int32_t>(list->ChainCount, static_cast<int32_t>(list->Chain.size()));
    for (int32_t k = 0; k < count; ++k) {
      const TAutoList::TChainEntry& entry = list->Chain[static_cast<size_t>(k)];
      if (entry.Par < 0 || entry.Par >= Doc.ParCount()) continue;
      // A chain can still name a paragraph that has since moved to another list or to none.
      if (Doc.ParAt(entry.Par)->Format[psList] != static_cast<int32_t>(list->Handle)) continue;
      ListItems[entry.Par] = {list, entry.Level, entry.Number};
    }
  }
  // ListItems is already filled here, so numbers are available even when no list may be native.
  if (Settings.ForceManualLists || NoteUnitsEnd <= 0) return;
  const int32_t lastPar = Units[static_cast<size_t>(NoteUnitsEnd - 1)].Par;
  // Candidates: numbered 1, 2, 3 ... on level 0 in a plain format, the number followed by "."
  // and a tab.
  for (int32_t p = 0; p <= lastPar; ++p) {
    const TListItem* item = ListItemOf(p);
    if (item == nullptr || NativeLists.count(item->List)) continue;
    const TListLevel& level = item->List->Level(0);
    const int32_t format = level.NumberFormat;
    // These number formats are the ones StyleSheet can name as a list-style-type. A start other
    // than 1 or a text such as "1)" would not match what a plain HTML list shows.
    if (item->List->IsNumberedLevel(0) && level.StartValue == 1 && ((format >= 0 && format <= 4) || format == 22) &&
        level.LevelText == std::u16string{char16_t(0), u'.'} && level.Follow == lfTab)
      NativeLists.insert(item->List);
  }
  // A list stays native only when every item is on level 0 with a hanging indent and follows the
  // item before it directly.
  for (int32_t p = lastPar; p >= 0 && !NativeLists.empty(); --p) {
    const TListItem* item = ListItemOf(p);
    if (item == nullptr || !NativeLists.count(item->List)) continue;
    const int32_t indent = Doc.ParAt(p)->Format[psFirstIndent];
    const bool follows = p > 0 && Doc.ParAt(p - 1)->Format[psList] == Doc.ParAt(p)->Format[psList];
    // One bad item removes the whole list, including items already passed. An item numbered 3
    // after a paragraph outside the list fails; an item numbered 1 needs nothing before it.
    if (item->Level > 0 || !IsDefined(indent) || indent >= 0 || (item->Number > 1 && !follows))
      NativeLists.erase(item->List);
  }
}

// Headings never count as native items. Numbered items depend on the whole list, through
// NativeLists, while bullets are judged one item at a time from their own level.
bool TEpubBook::IsNativeListItem(int32_t par) {
  if (Settings.ForceManualLists || HeadingLevel(par) != 0) return false;
  const TListItem* item = ListItemOf(par);
  if (item == nullptr) return false;
  if (NativeLists.count(item->List)) return true;
  const TListLevel& level = item->List->Level(item->Level);
  // Besides being a single character, the bullet must be a picture or come from a symbol font;
  // other bullets are not native.
  if (!IsBulletFormat(level.NumberFormat) || level.LevelText.size() != 1) return false;
  return level.BulletPicture != nullptr || (IsDefined(level.CharFormat[csFont]) && IsSymbolFont(level.CharFormat[csFont]));
}

// Writes a declaration for each defined slot it handles and none for undefined ones, so callers
// clear a slot to leave it out. Lengths are in em of base.
std::string TEpubBook::ParagraphCss(const TParFormat& f, int32_t base) const {
  std::string css;
  const auto em = [&](int32_t twips) { return EpubEm(twips, base); };
  if (IsDefined(f[psFirstIndent])) css += "text-indent:" + em(f[psFirstIndent]) + ";";
  if (IsDefined(f[psLeftIndent])) css += "margin-left:" + em(f[psLeftIndent]) + ";";
  if (IsDefined(f[psLineSpacing])) {
    const int32_t value = f[psLineSpacing];
    // A multiple of 240 is 100%, so 360 gives 150%. Otherwise a negative value is an exact height,
    // -300 being written as the em of 300, and the rest get a line-height of 1.
    if (f[psLineMultiple] != 0 && IsDefined(f[psLineMultiple])) css += "line-height:" + std::to_string(MulDiv(value, 100, 240)) + "%;";
    else if (value < 0) css += "line-height:" + em(-value) + ";";
    else css += "line-height:1;";
  }
  if (IsDefined(f[psRightIndent])) css += "margin-right:" + em(f[psRightIndent]) + ";";
  if (IsDefined(f[psAlignment])) css += std::string("text-align:") + kAlignWords[std::clamp(f[psAlignment], 0, 3)] + ";";
  if (IsDefined(f[psKeepNext])) css += std::string("page-break-after:") + (f[psKeepNext] ? "avoid" : "auto") + ";";
  if (IsDefined(f[psKeepTogether])) css += std::string("page-break-inside:") + (f[psKeepTogether] ? "avoid" : "auto") + ";";
  if (IsDefined(f[psWidowControl])) {
    const std::string n = std::to_string(f[psWidowControl] ? 2 : 1);
    css += "widows:" + n + ";orphans:" + n + ";";
  }
  // Negative spacing is written as 0, never as a negative margin.
  if (IsDefined(f[psSpaceBefore])) css += "margin-top:" + em(std::max(f[psSpaceBefore], 0)) + ";";
  if (IsDefined(f[psSpaceAfter])) css += "margin-bottom:" + em(std::max(f[psSpaceAfter], 0)) + ";";
  return css;
}

// Writes the defined slots as CSS. With percent set, the font size is a percentage in which 22 is
// 100%, as the group rules need; without it, the size is in em of base, as the character classes
// need.
std::string TEpubBook::CharacterCss(const TEpubCharRecord& r, bool percent, int32_t base) const {
  std::string css;
  const int32_t size = IsDefined(r[csSize]) ? r[csSize] : base;
  int32_t s = size * 10;  // twips
  // Positions 1 and 2 are set smaller: size 22 is 220 twips and becomes 143.
  if (r[csVertPos] == 1 || r[csVertPos] == 2) s = PercentOf(s, 65);
  // An em in letter-spacing or vertical-align refers to the element's own font size, so these
  // lengths are divided by the reduced size and not by base. The minimum of 1 keeps the divisor
  // above zero.
  const int32_t own = std::max(s / 10, 1);
  if (IsDefined(r[csFont]) && FontManager != nullptr && r[csFont] >= 0 && r[csFont] < FontManager->FontCount()) {
    const TRegFont& entry = FontManager->Font(r[csFont]);
    const std::string face = CssFace(FontManager->FontName(r[csFont]));
    if (!face.empty()) {
      css += "font-family:" + (face.find(' ') != std::string::npos ? "\"" + face + "\"" : face);
      uint8_t pitch = entry.PitchAndFamily;
      bool symbol = false;
      // When the font belongs to a family, the family's pitch replaces the entry's own.
      if (entry.FamilyIndex >= 0) {
        pitch = FontManager->Family(entry.FamilyIndex).PitchAndFamily;
        symbol = FontManager->Family(entry.FamilyIndex).Charset == 2;
      }
      // A symbol font gets no generic fallback, since another face would show its codes as
      // unrelated characters.
      if (!symbol) {
        // Only the high four bits choose the generic family, so 0x12 and 0x10 both give serif.
        switch (pitch & 0xF0) {
          case 0x10: css += ",serif"; break;
          case 0x20: css += ",sans-serif"; break;
          case 0x30: css += ",monospace"; break;
          case 0x40: css += ",cursive"; break;
          case 0x50: css += ",fantasy"; break;
          default: break;
        }
      }
      css += ";";
    }
  }
  if (IsDefined(r[csSize])) {
    css += "font-size:" + (percent ? std::to_string(MulDiv(100, r[csSize], 22)) + "%;" : EpubEm(s, base) + ";");
    if (IsDefined(r[kLineHeightSlot])) css += "line-height:" + std::to_string(MulDiv(r[kLineHeightSlot], 100, 240)) + "%;";
  }
  if (IsDefined(r[csBold])) css += r[csBold] ? "font-weight:bold;" : "font-weight:normal;";
  if (IsDefined(r[csItalic])) css += r[csItalic] ? "font-style:italic;" : "font-style:normal;";
  if (IsDefined(r[csSmallCaps])) css += r[csSmallCaps] == 1 ? "font-variant:small-caps;" : "font-variant:normal;";
  if (IsDefined(r[csAllCaps])) css += r[csAllCaps] == 1 ? "text-transform:uppercase;" : "text-transform:none;";
  if (IsDefined(r[csColor]))
    css += "color:" + HtmlColorText(r[csColor] == static_cast<int32_t>(kAutoColor) ? 0 : r[csColor]) + ";";
  if (IsDefined(r[csHighlight]))
    css += "background:" + (r[csHighlight] == static_cast<int32_t>(kAutoColor) ? std::string("transparent") : HtmlColorText(r[csHighlight])) + ";";
  if (IsDefined(r[csVertPos])) css += std::string("vertical-align:") + (r[csVertPos] == 0 ? "baseline;" : r[csVertPos] == 1 ? "super;" : "sub;");
  if (IsDefined(r[csSpacing])) css += "letter-spacing:" + EpubEm(r[csSpacing], own) + ";";
  // The later declaration wins in CSS, so a defined raise overrides the position written just
  // before it, even when the raise is 0.
  if (IsDefined(r[csRaise])) css += r[csRaise] == 0 ? "vertical-align:baseline;" : "vertical-align:" + EpubEm(r[csRaise] * 20, own) + ";";
  // Both lines share one property, and a second declaration would replace the first. A slot left
  // undefined counts as off.
  if (IsDefined(r[csUnderline]) || IsDefined(r[csStrike])) {
    const bool underline = IsDefined(r[csUnderline]) && r[csUnderline] > 0;
    const bool strike = IsDefined(r[csStrike]) && r[csStrike] > 0;
    css += std::string("text-decoration:") +
           (!underline && !strike ? "none;" : !underline ? "line-through;" : !strike ? "underline;" : "underline line-through;");
  }
  return css;
}

// Adds the font files for the formats in use to the book and its manifest, and puts one @font-face
// rule per face and style into rules. Fonts that are excluded, not installed or only synthesized
// are passed over.
void TEpubBook::EmbedFonts(std::vector<std::string>& rules) {
  std::set<std::string> exceptions;
  {
    std::string list = Settings.EmbedExceptions;
    size_t at = 0;
    // Splits at "||" and skips empty parts: "A||||B" gives a and b. After the last part, at
    // becomes size + 2, which ends the loop.
    while (at <= list.size()) {
      size_t end = list.find("||", at);
      if (end == std::string::npos) end = list.size();
      if (end > at) exceptions.insert(Lower(list.substr(at, end - at)));
      at = end + 2;
    }
  }
  std::set<std::pair<std::string, int32_t>> done;
  std::set<std::string> copied;
  int32_t number = 0;
  for (const TEpubStyleGroup& group : Groups) {
    for (const TEpubCharRecord& r : group.CharFormats.Items()) {
      if (!IsDefined(r[csFont]) || FontManager == nullptr || r[csFont] < 0 || r[csFont] >= FontManager->FontCount()) continue;
      const std::string face = CssFace(FontManager->FontName(r[csFont]));
      // Bit 1 is bold and bit 2 italic, so bold italic is 3.
      const int32_t style = (r[csBold] == 1 ? 1 : 0) + (r[csItalic] == 1 ? 2 : 0);
      // The pair is entered before the font is looked up, so a face that cannot be found is not
      // tried again.
      if (face.empty() || exceptions.count(Lower(face)) || !done.insert({Lower(face), style}).second) continue;
      // The installed file of exactly that face and style, through the font system.
      TFontRequest request;
      request.FaceName = face;
      request.Height = -16;
      request.Weight = style & 1 ? 700 : 400;
      request.Italic = (style & 2) != 0;
      const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request);
      // A font system may answer with a substitute, whose file must not be embedded under the
      // requested name.
      if (!font || Lower(font->FaceName()) != Lower(face)) continue;
      const TFontOutlineSource& source = font->OutlineSource();
      // Emboldened or slanted outlines are made from another style's file, which does not hold the
      // style asked for.
      if (source.FileName.empty() || source.Embolden || source.Oblique) continue;
      std::string name = std::filesystem::path(source.FileName).filename().string();
      // The archive path, the manifest and the src url all use this name without spaces.
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      if (copied.insert(name).second) {
        std::string bytes;
        if (!ReadWholeFile(source.FileName, 64 << 20, bytes)) continue;
        Files.emplace_back("Ops/fonts/" + name, std::move(bytes));
        ManifestItems.push_back("<item id=\"idfont" + std::to_string(++number) + "\" href=\"fonts/" + EpubXmlTextAnsi(name) +
                                "\" media-type=\"application/vnd.ms-opentype\"/>\r\n");
      }
      rules.push_back("@font-face{font-family:\"" + face + "\";font-style:" + (style & 2 ? "italic" : "normal") +
                      ";font-weight:" + (style & 1 ? "bold" : "normal") + ";src:url(fonts/" + name + ")}");
    }
  }
}

// Builds the sheet in a fixed order: fonts, page margins, group rules with their paragraph
// classes, list items, character classes, cells. Class numbers are positions in the Items() lists,
// so the formats must be registered before the call and keep their order.
std::string TEpubBook::StyleSheet() {
  std::vector<std::string> lines;
  if (Settings.FontSave == efsSaveAndEmbed) EmbedFonts(lines);
  if (Settings.SaveMargins) {
    const char* unit = kMarginUnits[std::clamp(Settings.MarginUnit, 0, 5)];
    std::string line = "@page{margin-left:" + Settings.MarginLeft + unit + ";margin-right:" + Settings.MarginRight + unit +
                       ";margin-top:" + Settings.MarginTop + unit + ";margin-bottom:" + Settings.MarginBottom + unit + "}";
    // Settings may hold a decimal comma: "2,5" with unit cm comes out as 2.5cm. The fixed text of
    // the line has no comma to spoil.
    std::replace(line.begin(), line.end(), ',', '.');
    std::string clean;
    for (char c : line)
      if (c != ' ' && c != '\r' && c != '\n' && c != '<' && c != '\\') clean += c;
    lines.push_back(clean);
    // Keeps a reader's default body margin from adding to the page margins.
    lines.push_back("body{margin:0}");
  }
  const auto tagOf = [](int g) { return g == 0 ? std::string("p") : "h" + std::to_string(g); };
  for (int g = 0; g < 10; ++g) {
    const TEpubStyleGroup& group = Groups[static_cast<size_t>(g)];
    if (!group.Used) continue;
    // The group rule says only what differs from the document defaults, apart from font and size,
    // which are put back below.
    TEpubCharRecord rule = group.Base;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (rule[static_cast<size_t>(slot)] == DefaultCharAttrs[slot]) rule[static_cast<size_t>(slot)] = kUndefined;
    rule[csFont] = group.Base[csFont];
    rule[csSize] = group.Base[csSize];
    // Headings are bold by default in HTML, so one that is not bold has to say so.
    if (g > 0 && group.Base[csBold] == 0) rule[csBold] = 0;
    // Black is left out, so the reader's own text colour applies.
    if (rule[csColor] == 0) rule[csColor] = kUndefined;
    rule[csVertPos] = kUndefined;
    rule[kLineHeightSlot] = kUndefined;
    std::string css = CharacterCss(rule, true, group.BaseSize);
    DropLastSemicolon(css);
    // Groups below the deepest heading element are classes of that element.
    lines.push_back((g > kEpubDeepestHeadingElement ? "." : "") + tagOf(g) + "{" + css + "}");
    // Native items get the same character rule as p, so both kinds of text look alike.
    if (g == 0 && !ListItemFormats.Items().empty() && !Settings.ForceManualLists) {
      lines.push_back("ol,ul{margin:0}");
      lines.push_back("li{" + css + "}");
      lines.push_back(".linone{list-style-type:none}");
    }
    const auto& formats = group.ParFormats.Items();
    for (size_t k = 0; k < formats.size(); ++k) {
      TParFormat f = formats[k];
      ClearUnchangedParFormat(f, DefaultParFormat);
      // These slots are put back after the clearing, so they are written whenever defined, even
      // when equal to the default.
      for (int slot : {0, 1, 4, 9, 11, 12}) f[slot] = formats[k][slot];
      std::string par = ParagraphCss(f, group.BaseSize);
      DropLastSemicolon(par);
      // The group has a single digit, so the name is unambiguous: format 2 of h1 is .h12.
      lines.push_back("." + tagOf(g) + std::to_string(k) + "{" + par + "}");
    }
  }
  const auto& items = ListItemFormats.Items();
  for (size_t n = 0; n < items.size(); ++n) {
    const TEpubListItemRecord& item = items[n];
    const char* type = "decimal";
    switch (item.NumberFormat) {
      case 1: type = "upper-roman"; break;
      case 2: type = "lower-roman"; break;
      case 3: type = "upper-alpha"; break;
      case 4: type = "lower-alpha"; break;
      case 22: type = "decimal-leading-zero"; break;
      default:
        // Bullets change with depth and repeat every three levels: 0 is disc, 1 circle, 2 square,
        // 3 disc again.
        if (IsBulletFormat(item.NumberFormat)) type = item.Level % 3 == 1 ? "circle" : item.Level % 3 == 2 ? "square" : "disc";
        break;
    }
    TParFormat f = item.Format;
    ClearUnchangedParFormat(f, DefaultParFormat);
    for (int slot : {1, 4, 9, 11, 12}) f[slot] = item.Format[slot];
    // The li rule copies the p rule, so lengths are measured against the base size of group 0.
    std::string css = std::string("list-style-type:") + type + ";" + ParagraphCss(f, Groups[0].BaseSize);
    DropLastSemicolon(css);
    lines.push_back(".li" + std::to_string(n) + "{" + css + "}");
  }
  for (int g = 0; g < 10; ++g) {
    const TEpubStyleGroup& group = Groups[static_cast<size_t>(g)];
    const auto& formats = group.CharFormats.Items();
    // Format 0 gets no class. A format skipped below leaves a gap, so the others keep their
    // numbers: .t3 is always entry 3 of group 0.
    for (size_t j = 1; j < formats.size(); ++j) {
      const TEpubCharRecord r = SpanRecord(group, formats[j]);
      if (!HasSlots(r)) continue;
      std::string css = CharacterCss(r, false, group.BaseSize);
      DropLastSemicolon(css);
      lines.push_back(".t" + (g == 0 ? std::string() : tagOf(g)) + std::to_string(j) + "{" + css + "}");
    }
  }
  const auto& cells = CellStyles.Items();
  for (size_t n = 0; n < cells.size(); ++n) lines.push_back(".td" + std::to_string(n) + "{" + cells[n] + "}");
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Clears each slot that equals the group's base, leaving what a span must add. If only bold
// differs, only bold remains.
TEpubCharRecord SpanRecord(const TEpubStyleGroup& group, const TEpubCharRecord& record) {
  TEpubCharRecord r = record;
  for (size_t slot = 0; slot < r.size(); ++slot)
    if (r[slot] == group.Base[slot]) r[slot] = kUndefined;
  // CharacterCss writes the reduced size only when csSize is defined. Superscript of the base size
  // would otherwise lose it and appear at full size.
  if (record[csVertPos] == 1 || record[csVertPos] == 2) r[csSize] = record[csSize];
  return r;
}

// False means that the text looks like its group's base; StyleSheet then writes no class for it.
bool HasSlots(const TEpubCharRecord& record) {
  for (int32_t value : record)
    if (value != kUndefined) return true;
  return false;
}
