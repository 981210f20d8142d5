// Document-wide tables of the Word writer: font numbers and the font table, style indexes and
// the style sheet, the list tables, the document properties (DOP) and the document
// information (SttbfAssoc and the SummaryInformation property set).
#include <algorithm>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "files/SaveContext.h"
#include "formats/PropertySetWriter.h"
#include "formats/doc/WordDateTime.h"
#include "formats/doc/WordWriter.h"
#include "platform/ByteOrder.h"

namespace {

// Indexes below 15 are fixed slots: 0 to 9 take the document style whose BuiltinId is the same
// number, 10 to 12 the writer's own character styles, and 13 and 14 stay empty. Other styles are
// numbered from 15 on.
constexpr int32_t kFirstUserIstd = 15;
// These are values of TStyleEntry::Own. They tell WriteStyleSheet which style to make up for a
// slot that no document style fills; a negative value means none.
constexpr int32_t kOwnDefaultParagraphFont = 0;
constexpr int32_t kOwnFootnoteReference = 1;
constexpr int32_t kOwnEndnoteReference = 2;
constexpr int32_t kOwnNormal = 3;  // stands in when the document has no Normal style

WideString Wide(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  return wide;
}

// The text is stored as a 16-bit count of UTF-16 units and then the units, without a terminator.
// Longer text is cut at the limit, which must not exceed 0xFFFF or the count would no longer match
// the units.
void AppendXst(std::vector<uint8_t>& out, const WideString& text, size_t limit) {
  const size_t count = std::min(text.size(), limit);
  AppendWord(out, static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) AppendWord(out, text[i]);
}

// Evenness is counted from the start of the buffer, so the buffer itself has to land on an even
// offset for the alignment to hold in the file.
void PadEven(std::vector<uint8_t>& out) {
  if (out.size() % 2 != 0) out.push_back(0);
}

}  // namespace

// --- Fonts -----------------------------------------------------------------------------------

void TWordWriter::NumberFonts() {
  // Fills two tables that mirror each other: FFontNumbers maps a font manager index to its number
  // in the file, and FFontOrder lists the indexes by that number. Serif 4, symbol 7 and used fonts
  // 9, 4, 2 give 4→0, 7→1, 2→2, 9→3.
  FFontNumbers.clear();
  FFontOrder.clear();
  if (FontManager == nullptr) return;
  const auto add = [&](int32_t font) {
    // Out-of-range indexes and fonts already numbered are passed over here, so the callers below
    // need not filter their lists.
    if (font < 0 || font >= FontManager->FontCount() || FFontNumbers.count(font) != 0) return;
    FFontNumbers[font] = static_cast<int32_t>(FFontOrder.size());
    FFontOrder.push_back(font);
  };
  // These two go in before the sorted fonts, so they hold the lowest numbers whatever the document
  // uses.
  add(FontManager->SerifFont());
  add(FontManager->SymbolFont());
  std::vector<int32_t> used = Context.UsedFonts;
  // The font of a symbol field is named only in the field's instruction text, so it is looked up
  // here and joined to the fonts of the context.
  for (int32_t i = 0; i < Doc.FieldCount(); ++i) {
    const TField* field = Doc.FieldAt(i);
    if (field == nullptr || field->Type != rtField || field->Kind != fkSymbol) continue;
    AnsiString fontName;
    ParseSymbolInstruction(field->Text, fontName);
    if (!fontName.empty()) used.push_back(FontManager->GetFontIndex(fontName, 1, false));
  }
  // Sorting makes the numbers depend on the set of fonts and not on the order in which they were
  // met.
  std::sort(used.begin(), used.end());
  for (int32_t font : used) add(font);
}

// FontManager is used here without a check, because NumberFonts leaves FFontOrder empty when there
// is none and the loop then does not run. NumberFonts must therefore have run first.
void TWordWriter::WriteFontTable() {
  std::vector<uint8_t> sttb;
  AppendWord(sttb, static_cast<uint16_t>(FFontOrder.size()));
  AppendWord(sttb, 0);
  for (int32_t font : FFontOrder) {
    const TRegFont& entry = FontManager->Font(font);
    // The cut at 100 units keeps the entry length below within its single byte: 2 * 100 + 41 is
    // 241.
    const WideString name = Wide(entry.Name).substr(0, 100);
    // The length leaves out its own byte. The 41 is made of 39 fixed bytes before the name (1 + 2
    // + 1 + 1 + 34) and the 2 bytes of the terminator after it, so a name of 15 units gives 71. A
    // change to the fields below has to change this sum.
    AppendByte(sttb, static_cast<uint8_t>(2 * name.size() + 41));
    AppendByte(sttb, 0);
    AppendWord(sttb, 0);
    int32_t charset = FontManager->CharsetOf(font);
    if (charset == kUndefined || charset < 0) charset = 0;
    AppendByte(sttb, static_cast<uint8_t>(charset));
    AppendByte(sttb, 0);
    sttb.insert(sttb.end(), 10 + 24, 0);
    for (char16_t unit : name) AppendWord(sttb, unit);
    AppendWord(sttb, 0);
  }
  TableBlock(wfSttbfFfn, sttb);
}

// --- Styles ----------------------------------------------------------------------------------

void TWordWriter::NumberStyles() {
  // Builds both directions of the mapping, FStyles from file index to style and FIstdOfStyle from
  // document index to file index. It has to finish before the sheet is written, since a style may
  // name a base or next style that comes later in the list.
  const TStyleList& styles = Doc.Styles();
  FStyles.assign(kFirstUserIstd, TStyleEntry{});
  FIstdOfStyle.assign(static_cast<size_t>(styles.Count()), 0);
  int32_t next = kFirstUserIstd;
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const TStyle* style = styles[i];
    int32_t istd = -1;
    // The first style with a built-in id from 0 to 9 takes the slot of that number, and a second
    // one with the same id is numbered as a user style. BuiltinIds of -1, 0, 1, 0 become 15, 0, 1,
    // 16.
    if (style->BuiltinId >= 0 && style->BuiltinId <= 9 && FStyles[style->BuiltinId].Style == nullptr)
      istd = style->BuiltinId;
    if (istd < 0) {
      istd = next++;
      FStyles.resize(static_cast<size_t>(next));
    }
    FStyles[istd] = TStyleEntry{style, i, -1};
    FIstdOfStyle[static_cast<size_t>(i)] = istd;
  }
  // Slot 0 must not stay empty, so the writer supplies a Normal when no document style took it.
  // Slots 10 to 12 can be set without a check, because document styles land only in 0 to 9 or from
  // 15 up.
  if (FStyles[0].Style == nullptr) FStyles[0].Own = kOwnNormal;
  FStyles[10].Own = kOwnDefaultParagraphFont;
  FStyles[11].Own = kOwnFootnoteReference;
  FStyles[12].Own = kOwnEndnoteReference;
}

// A style's UPXs carry the slots the style sets itself, as a reader of the file takes them: a
// slot the style leaves unset follows its base, and the program's defaults under a style with
// no base. Two defaults the file cannot leave to the reader, who gives a style without base
// Word's 10 points and widow control: such a style gets the program's size and no widow
// control. Without a style (the writer's own Normal), the program's font and size.
bool TWordWriter::BaseStyleIsNumbered(const TStyle* style) const {
  // No style means the writer's own Normal, which has no base to inherit a list from.
  if (style == nullptr) return false;
  std::vector<int32_t> chain;
  Doc.Styles().GetBasedOnChain(style->Index(), chain);
  // One numbered style anywhere in the chain is enough; the nearest base need not be the one with
  // the list.
  return std::any_of(chain.begin(), chain.end(), [this](int32_t index) { return Doc.Styles()[index]->HasList(); });
}

// Both formats are overwritten completely, whatever the caller passes in.
void TWordWriter::StyleOwnFormats(const TStyle* style, TCharFormat& chars, TParFormat& par) const {
  ClearCharFormat(chars);
  ClearParaFormat(par);
  if (style == nullptr) {
    chars[csFont] = DefaultCharAttrs[csFont];
    chars[csSize] = DefaultCharAttrs[csSize];
    par[psWidowControl] = 0;
    return;
  }
  chars = style->CharFormat;
  par = style->ParFormat;
  chars[csCharStyle] = kUndefined;
  // With a valid base the unset slots stay unset, so that they follow the base. The two defaults
  // below would otherwise override what the base says.
  if (Doc.Styles().At(style->BasedOn) != nullptr) return;
  if (!IsDefined(chars[csSize])) chars[csSize] = DefaultCharAttrs[csSize];
  if (!IsDefined(par[psWidowControl])) par[psWidowControl] = 0;
}

void TWordWriter::WriteStyleSheet() {
  // The start is taken after the padding, so that the offset stored in the FIB points at the sheet
  // and not at the fill bytes.
  FTable.PadTo(512);
  const uint32_t start = FTable.Position();
  const auto cstd = static_cast<uint16_t>(std::max<size_t>(FStyles.size(), kFirstUserIstd));
  std::vector<uint8_t> stsh;
  // The byte length of the ten words that follow, itself not counted. Adding or removing one of
  // them changes this number.
  AppendWord(stsh, 20);
  AppendWord(stsh, cstd);
  AppendWord(stsh, 10);   // cbSTDBaseInFile
  AppendWord(stsh, 1);    // fStdStylenamesWritten
  AppendWord(stsh, 105);  // stiMaxWhenSaved
  AppendWord(stsh, 15);   // istdMaxFixedWhenSaved
  AppendWord(stsh, 3);    // nVerBuiltInNamesWhenSaved
  AppendWord(stsh, 0);
  AppendWord(stsh, 0);
  AppendWord(stsh, 0);
  AppendWord(stsh, 0);    // ftcBi

  const TStyleList& styles = Doc.Styles();
  for (size_t istd = 0; istd < cstd; ++istd) {
    PadEven(stsh);
    const TStyleEntry entry = istd < FStyles.size() ? FStyles[istd] : TStyleEntry{};
    if (entry.Style == nullptr && entry.Own < 0) {
      // An empty slot is written as a zero length. It cannot be left out, because a style's index
      // is its position in the sheet.
      AppendWord(stsh, 0);
      continue;
    }
    const bool character = entry.Own == kOwnDefaultParagraphFont || entry.Own == kOwnFootnoteReference ||
                           entry.Own == kOwnEndnoteReference;
    int32_t sti = 0;
    // 0xFFF stands for no base style. The next style starts as the style itself and is replaced
    // only when the document names a valid one.
    int32_t istdBase = 0xFFF;
    int32_t istdNext = static_cast<int32_t>(istd);
    AnsiString name;
    if (entry.Style != nullptr) {
      const TStyle& style = *entry.Style;
      // These three ids belong to the character styles the writer makes itself in slots 10 to 12.
      // A document style with one of them is written as a user style, 4094, so that no id occurs
      // twice through them.
      const bool ownBuiltin = style.BuiltinId == 38 || style.BuiltinId == 42 || style.BuiltinId == 65;
      sti = style.BuiltinId >= 0 && style.BuiltinId <= 90 && !ownBuiltin ? style.BuiltinId : 4094;
      if (styles.At(style.BasedOn) != nullptr) istdBase = IstdOfStyle(style.BasedOn);
      if (styles.At(style.NextStyle) != nullptr) istdNext = IstdOfStyle(style.NextStyle);
      name = !style.DisplayName.empty() ? style.DisplayName : style.Name;
    } else {
      switch (entry.Own) {
        case kOwnDefaultParagraphFont: sti = 65; name = "Default Paragraph Font"; break;
        case kOwnFootnoteReference: sti = 38; istdBase = 10; name = "Footnote Reference"; break;
        case kOwnEndnoteReference: sti = 42; istdBase = 10; name = "Endnote Reference"; break;
        default: sti = 0; name = "Normal"; break;
      }
    }
    std::vector<uint8_t> std;
    AppendWord(std, 0);  // cbStd, patched
    // Built-in ids carry the flag 0x4000 and user styles do not: 65 is written as 0x4041, a user
    // style as plain 4094.
    AppendWord(std, static_cast<uint16_t>(sti == 4094 ? 4094 : (sti | 0x4000)));
    // The low four bits hold the kind, 1 for paragraph and 2 for character, and the upper twelve
    // the base. Footnote Reference based on index 10 gives 0xA2, and a paragraph style without a
    // base gives 0xFFF1.
    AppendWord(std, static_cast<uint16_t>((character ? 2 : 1) | (istdBase << 4)));
    // The low four bits count the format blocks that follow the name: one for a character style,
    // two for a paragraph style (paragraph, then character). Style 15 followed by itself gives
    // 0xF2.
    AppendWord(std, static_cast<uint16_t>((character ? 1 : 2) | (istdNext << 4)));
    AppendWord(std, 0);  // bchUpe, patched
    AppendWord(std, 0);  // grfstd
    const WideString wideName = Wide(name);
    AppendWord(std, static_cast<uint16_t>(wideName.size()));
    for (char16_t unit : wideName) AppendWord(std, unit);
    AppendWord(std, 0);
    std::vector<uint8_t> grpprl;
    if (character) {
      TCharFormat own;
      ClearCharFormat(own);
      if (entry.Own != kOwnDefaultParagraphFont) own = NoteRefStyleOwn(entry.Own == kOwnEndnoteReference ? 1 : 0);
      BuildChpx(own, grpprl);
      PadEven(std);
      AppendWord(std, static_cast<uint16_t>(grpprl.size()));
      std.insert(std.end(), grpprl.begin(), grpprl.end());
    } else {
      TCharFormat chars;
      TParFormat par;
      StyleOwnFormats(entry.Style, chars, par);
      par[psStyle] = entry.Index >= 0 ? entry.Index : kUndefined;
      par[psList] = entry.Style != nullptr ? entry.Style->ParFormat[psList] : kUndefined;
      // A style's list is its own: a style that names none but is based on a numbered style
      // names list 0, which keeps it out of the list (a reader of the file takes the list from
      // the base). Other styles name none.
      if (par[psList] == 0 || par[psList] == kUndefined) par[psList] = BaseStyleIsNumbered(entry.Style) ? 0 : kUndefined;
      BuildPapx(par, grpprl, true, entry.Index);
      // Only the writer's own Normal gets here without a document index. Its istd is 0, hence two
      // zero bytes, which must be in place before the block's size is taken below.
      if (entry.Index < 0) {
        grpprl.insert(grpprl.begin(), {0, 0});  // the istd of Normal
      }
      PadEven(std);
      AppendWord(std, static_cast<uint16_t>(grpprl.size()));
      std.insert(std.end(), grpprl.begin(), grpprl.end());
      BuildChpx(chars, grpprl);
      PadEven(std);
      AppendWord(std, static_cast<uint16_t>(grpprl.size()));
      std.insert(std.end(), grpprl.begin(), grpprl.end());
    }
    PadEven(std);
    // The padding comes first so that both lengths include it. Neither counts the leading length
    // word: a style of 60 bytes stores 58 at offset 0 and again at offset 8, the fifth word.
    WriteLE16(std.data(), static_cast<uint16_t>(std.size() - 2));
    WriteLE16(std.data() + 8, static_cast<uint16_t>(std.size() - 2));
    stsh.insert(stsh.end(), std.begin(), std.end());
  }
  FTable.Write(stsh);
  SetFibPair(wfStshf, start, static_cast<uint32_t>(stsh.size()));
}

// --- Lists -----------------------------------------------------------------------------------

void TWordWriter::WriteLists() {
  const std::vector<TAutoList*>& lists = Context.UsedLists;
  // Without lists none of the three list blocks is written.
  if (lists.empty()) return;
  std::vector<uint8_t> plf;
  AppendWord(plf, static_cast<uint16_t>(lists.size()));
  for (const TAutoList* list : lists) {
    // The list's id in the file. The same sum is written again in the second block below, which
    // finds its list by it, so the two must change together.
    AppendLong(plf, static_cast<uint32_t>(list->ListNumber + 65535));
    AppendLong(plf, 0);
    for (int i = 0; i < 9; ++i) AppendWord(plf, 0x0FFF);
    AppendByte(plf, list->IsSingleLevel() ? 1 : 0);
    AppendByte(plf, 0);
  }
  // The levels follow only after the headers of all the lists, in the same list order. No offsets
  // are stored, so a reader finds a level by counting, and order and number of levels must fit the
  // headers.
  for (const TAutoList* list : lists) {
    for (int32_t l = 0; l < list->CountedLevels(); ++l) {
      const TListLevel& level = list->Levels[l];
      std::vector<uint8_t> papx;
      TParFormat format = level.ParFormat;
      // Tabs are taken out of the format because they are written by hand just below, and the
      // style because a level's properties name none.
      format[psTabs] = kUndefined;
      format[psStyle] = kUndefined;
      BuildPapx(format, papx, false, -1);
      if (const TTabTable* tabs = TabManager != nullptr ? TabManager->GetTable(level.ParFormat[psTabs]) : nullptr) {
        // At most 84 stops fit the one-byte size: 2 + 3 * 84 is 254.
        const size_t stops = std::min<size_t>(tabs->Stops.size(), 84);
        AppendWord(papx, 0xC615);
        // The size counts the two count bytes (stops deleted, always 0 here, and stops added) plus
        // two bytes of position and one of kind for each stop. Three stops give 11.
        AppendByte(papx, static_cast<uint8_t>(2 + 3 * stops));
        AppendByte(papx, 0);
        AppendByte(papx, static_cast<uint8_t>(stops));
        for (size_t i = 0; i < stops; ++i) AppendWord(papx, static_cast<uint16_t>(TabPosition(tabs->Stops[i])));
        // All the positions come before all the descriptor bytes. A descriptor has the kind in its
        // low three bits and the leader above them: kind 1 with leader 2 is 17.
        for (size_t i = 0; i < stops; ++i)
          AppendByte(papx, static_cast<uint8_t>(TabKind(tabs->Stops[i]) + 8 * TabLeader(tabs->Stops[i])));
      }
      std::vector<uint8_t> chpx;
      BuildChpx(level.CharFormat, chpx);
      const auto bullet = level.BulletPicture != nullptr ? FBulletIndex.find(static_cast<const TDocObject*>(level.BulletPicture)) : FBulletIndex.end();
      // Both properties are written for each level, the picture's index and the switch that turns
      // it on. A level with no picture, or one not in FBulletIndex, gets 0 for both.
      AppendWord(chpx, 0x6887);
      AppendLong(chpx, bullet != FBulletIndex.end() ? static_cast<uint32_t>(bullet->second) : 0u);
      AppendWord(chpx, 0x4888);
      AppendWord(chpx, bullet != FBulletIndex.end() ? 1 : 0);
      // The sizes are stored in one byte each. A block that is too long is dropped whole, since
      // cutting it could leave half a property at its end.
      if (papx.size() > 255) papx.resize(0);
      if (chpx.size() > 255) chpx.resize(0);

      AppendLong(plf, static_cast<uint32_t>(level.StartValue));
      AppendByte(plf, static_cast<uint8_t>(level.NumberFormat));
      // Bits 0 and 1 hold the alignment, bit 2 the legal flag and bit 3 the no-restart flag:
      // alignment 2 with both flags is 14.
      AppendByte(plf, static_cast<uint8_t>((level.Alignment & 3) + 4 * (level.Legal ? 1 : 0) + 8 * (level.NoRestart ? 1 : 0)));
      const WideString positions = GetLevelNumberPositions(level.LevelText);
      for (size_t i = 0; i < 9; ++i) AppendByte(plf, i < positions.size() ? static_cast<uint8_t>(positions[i]) : 0);
      AppendByte(plf, level.Follow);
      AppendLong(plf, 0);
      AppendLong(plf, 0);
      // The sizes are stored character block first, but the blocks themselves follow paragraph
      // block first. Swapping either pair would make a reader split them at the wrong byte.
      AppendByte(plf, static_cast<uint8_t>(chpx.size()));
      AppendByte(plf, static_cast<uint8_t>(papx.size()));
      AppendByte(plf, 0);
      AppendByte(plf, 0);
      plf.insert(plf.end(), papx.begin(), papx.end());
      plf.insert(plf.end(), chpx.begin(), chpx.end());
      AppendXst(plf, level.LevelText, 0xFFFF);
    }
  }
  TableBlock(wfPlfLst, plf);

  std::vector<uint8_t> lfo;
  AppendLong(lfo, static_cast<uint32_t>(lists.size()));
  for (const TAutoList* list : lists) {
    AppendLong(lfo, static_cast<uint32_t>(list->ListNumber + 65535));
    // The zero bytes bring each entry to 16 and state no level overrides; each list then gets one
    // closing value of 0xFFFFFFFF after all the entries.
    lfo.insert(lfo.end(), 12, 0);
  }
  for (size_t i = 0; i < lists.size(); ++i) AppendLong(lfo, 0xFFFFFFFFu);
  TableBlock(wfPlfLfo, lfo);

  std::vector<uint8_t> names;
  AppendWord(names, 0xFFFF);
  AppendWord(names, static_cast<uint16_t>(lists.size()));
  AppendWord(names, 0);
  // A zero length per list: the names stay empty, but their number has to match the lists.
  for (size_t i = 0; i < lists.size(); ++i) AppendWord(names, 0);
  TableBlock(wfSttbListNames, names);
}

// --- Document properties and information ----------------------------------------------------

void TWordWriter::WriteDop() {
  // Fields not set below stay zero, which is also what the section-dependent ones hold in a
  // document without sections.
  uint8_t dop[500] = {};
  // These settings exist once per document in the file, so the first section speaks for all of
  // them.
  const TSection* first = Doc.SectionCount() > 0 ? Doc.SectionAt(0) : nullptr;
  if (first != nullptr) {
    dop[0x00] = static_cast<uint8_t>((first->Page.DiffOddEven ? 1 : 0) | ((first->Footnotes.Position & 3) << 5));
    // The restart rule takes the low two bits and the first number the fourteen above: restart 1
    // with first number 5 gives 21.
    WriteLE16(dop + 0x02, static_cast<uint16_t>((first->Footnotes.Restart & 3) | ((first->Footnotes.FirstNumber & 0x3FFF) << 2)));
    dop[0x06] = static_cast<uint8_t>(first->Page.MirrorMargins ? 0x20 : 0);
    WriteLE16(dop + 0x34, static_cast<uint16_t>((first->Endnotes.Restart & 3) | ((first->Endnotes.FirstNumber & 0x3FFF) << 2)));
    WriteLE16(dop + 0x36, static_cast<uint16_t>(first->Endnotes.Position & 3));
    WriteLE16(dop + 0x1EC, static_cast<uint16_t>(first->Footnotes.NumberFormat));
    WriteLE16(dop + 0x1EE, static_cast<uint16_t>(first->Endnotes.NumberFormat));
  }
  dop[0x05] = static_cast<uint8_t>((Doc.HyphenateCaps ? 0x08 : 0) | (Doc.AutoHyphenation ? 0x10 : 0));
  WriteLE16(dop + 0x0A, static_cast<uint16_t>(Doc.DefaultTabWidth));
  WriteLE16(dop + 0x0E, static_cast<uint16_t>(Doc.HyphenationZone));
  WriteLE16(dop + 0x10, static_cast<uint16_t>(Doc.ConsecutiveHyphens));
  // The document's own default language (the program's when the document has none).
  const int32_t language = Doc.DefaultAttrs[csLanguage] > 0 && Doc.DefaultAttrs[csLanguage] != kUndefined
                               ? Doc.DefaultAttrs[csLanguage]
                               : DefaultCharAttrs[csLanguage];
  WriteLE16(dop + 0x12, static_cast<uint16_t>(language));
  WriteLE32(dop + 0x14, DateTimeToWordDttm(Doc.Properties.Created));
  WriteLE32(dop + 0x18, DateTimeToWordDttm(Doc.Properties.Revised));
  WriteLE32(dop + 0x1C, DateTimeToWordDttm(Doc.Properties.Printed));
  const int32_t fit = Doc.SavedView.Fit;
  const int32_t zk = fit == 0 ? 0 : fit == 1 ? 2 : fit == 2 ? 3 : 1;
  // The scale takes nine bits from bit 3 and the fit code the bits from 12: scale 100 with Fit 1,
  // which maps to code 2, gives 800 + 8192 = 8992.
  WriteLE16(dop + 0x52, static_cast<uint16_t>(((Doc.SavedView.Scale & 0x1FF) << 3) | (zk << 12)));
  WriteLE16(dop + 0x19A, 18);
  TableBlock(wfDop, std::vector<uint8_t>(dop, dop + sizeof dop));
}

void TWordWriter::WriteDocumentInfo() {
  const TDocProperties& props = Doc.Properties;
  // The last author is left empty when it equals the author, in both places that store it.
  const WideString lastAuthor = props.LastSavedBy == props.Author ? WideString() : props.LastSavedBy;
  std::vector<uint8_t> assoc;
  AppendWord(assoc, 0xFFFF);
  AppendWord(assoc, 18);
  AppendWord(assoc, 0);
  const WideString* strings[18] = {};
  const WideString empty;
  // A string's meaning is its position, so the two empty ones in front must stay, and the ten
  // after the eighth are filled up with empty strings to match the count of 18 written above.
  const WideString* given[8] = {&empty, &empty, &props.Title, &props.Subject, &props.Keywords, &props.Comments, &props.Author, &lastAuthor};
  for (int i = 0; i < 18; ++i) strings[i] = i < 8 ? given[i] : &empty;
  // Strings are cut at 256 units here, while the summary information below is handed the full
  // text.
  for (const WideString* text : strings) AppendXst(assoc, *text, 256);
  TableBlock(wfSttbfAssoc, assoc);

  TSummaryInformation info;
  info.Title = props.Title;
  info.Subject = props.Subject;
  info.Author = props.Author;
  info.Keywords = props.Keywords;
  info.Comments = props.Comments;
  info.LastAuthor = lastAuthor;
  info.AppName = u"Quillora Word Processor 2.0.1.0";
  FStorage.Stream(u"\x05SummaryInformation") = BuildSummaryInformation(info);
}
