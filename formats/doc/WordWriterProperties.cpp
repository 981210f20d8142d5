// Property lists of the Word writer: character runs (CHPX), paragraphs (PAPX) with their tab
// operands and the huge-PAPX move into the Data stream, table rows (TAP) and sections (SEPX).
#include <algorithm>
#include <array>
#include <memory>

#include "core/TabTables.h"
#include "core/Types.h"
#include "core/WordCodes.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "files/SaveContext.h"
#include "formats/doc/WordDateTime.h"
#include "formats/doc/WordWriter.h"

namespace {

// Appends the code alone; the caller must append the operand straight after it, with its own
// length byte or word where the operand has one.
void Sprm(std::vector<uint8_t>& out, uint16_t sprm) { AppendWord(out, sprm); }
// The value keeps its low eight bits, so -1 goes out as 0xFF.
void SprmByte(std::vector<uint8_t>& out, uint16_t sprm, int32_t value) {
  AppendWord(out, sprm);
  AppendByte(out, static_cast<uint8_t>(value));
}
// The value keeps its low sixteen bits, so a negative indent goes out in two's complement: -360
// becomes 0xFE98.
void SprmWord(std::vector<uint8_t>& out, uint16_t sprm, int32_t value) {
  AppendWord(out, sprm);
  AppendWord(out, static_cast<uint16_t>(value));
}
void SprmLong(std::vector<uint8_t>& out, uint16_t sprm, uint32_t value) {
  AppendWord(out, sprm);
  AppendLong(out, value);
}

// Null stands for "no table" and the callers test for it, so property lists can be built while
// TabManager is not set up.
const TTabTable* TabTableOf(int32_t number) { return TabManager != nullptr ? TabManager->GetTable(number) : nullptr; }

// Positions without kind and leader, as a deletion in the tab operand needs nothing more. A number
// without a table gives an empty list, so callers loop over the result without a test.
std::vector<int32_t> TabPositions(int32_t number) {
  std::vector<int32_t> positions;
  if (const TTabTable* table = TabTableOf(number))
    for (TTabStop stop : table->Stops) positions.push_back(TabPosition(stop));
  return positions;
}

bool HasPosition(const std::vector<int32_t>& positions, int32_t position) {
  return std::find(positions.begin(), positions.end(), position) != positions.end();
}

// Resolves the style through GetFormats, so stops taken over from a base style count as well. An
// index without a style gives -1, the same value a format uses for "no stops".
int32_t StyleTabs(const TDoc& doc, int32_t styleIndex) {
  const TStyle* style = doc.Styles().At(styleIndex);
  if (style == nullptr) return -1;
  TParFormat resolved;
  style->GetFormats(nullptr, &resolved, 0);
  return resolved[psTabs];
}

}  // namespace

// A lookup that adds nothing: a font missing from FFontNumbers gets number 0, so the map has to be
// filled before the property lists are built.
int32_t TWordWriter::FontNumber(int32_t font) const {
  const auto it = FFontNumbers.find(font);
  return it != FFontNumbers.end() ? it->second : 0;
}

// A negative index, or one past the end of the table, falls back to istd 0 instead of reading
// outside FIstdOfStyle.
int32_t TWordWriter::IstdOfStyle(int32_t styleIndex) const {
  if (styleIndex < 0 || styleIndex >= static_cast<int32_t>(FIstdOfStyle.size())) return 0;
  return FIstdOfStyle[static_cast<size_t>(styleIndex)];
}

// --- Characters ------------------------------------------------------------------------------

void TWordWriter::BuildChpx(const TCharFormat& f, std::vector<uint8_t>& out) const {
  // Earlier contents of the buffer are dropped. The sprms follow in slot order, and an undefined
  // slot leaves no bytes, so the reader keeps what the style gives for it.
  out.clear();
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    const int32_t v = f[slot];
    if (!IsDefined(v)) continue;
    switch (slot) {
      case csFont:
        // The same font number goes out under both codes; a change to one line belongs in the
        // other too.
        SprmWord(out, 0x4A4F, FontNumber(v));
        SprmWord(out, 0x4A51, FontNumber(v));
        break;
      case csSize: SprmWord(out, 0x4A43, v); break;
      case csBold: SprmByte(out, 0x0835, v); break;
      case csItalic: SprmByte(out, 0x0836, v); break;
      case csStrike: SprmByte(out, 0x0837, v); break;
      case csDoubleStrike: SprmByte(out, 0x2A53, v); break;
      case csUnderline: SprmByte(out, 0x2A3E, v); break;
      case csUnderlineColor: SprmLong(out, 0x6877, static_cast<uint32_t>(v)); break;
      case csCharStyle: break;
      case csSmallCaps: SprmByte(out, 0x083A, v); break;
      case csAllCaps: SprmByte(out, 0x083B, v); break;
      case csShadow: SprmByte(out, 0x0839, v); break;
      case csOutline: SprmByte(out, 0x0838, v); break;
      case csEmboss: SprmByte(out, 0x0858, v); break;
      case csEngrave: SprmByte(out, 0x0854, v); break;
      case csColor:
        // The nearest palette index goes first and the full colour after it: a reader that knows
        // both ends with the exact colour, one that knows the index alone still gets a close one.
        SprmByte(out, 0x2A42, NearestColorIndex(static_cast<uint32_t>(v), 0x80000000u));
        SprmLong(out, 0x6870, static_cast<uint32_t>(v));
        break;
      // Here the palette index is all that is stored, so a highlight outside the palette is
      // rounded to its nearest entry.
      case csHighlight: SprmByte(out, 0x2A0C, NearestColorIndex(static_cast<uint32_t>(v), 0xFFFFFFu)); break;
      case csVertPos: SprmByte(out, 0x2A48, v); break;
      case csScale: SprmWord(out, 0x4852, v); break;
      case csSpacing: SprmWord(out, 0x8840, v); break;
      // The file counts the raise in half points, hence the doubling: 3 becomes 6, and -3 becomes
      // 0xFFFA.
      case csRaise: SprmWord(out, 0x4845, v * 2); break;
      case csKerning: SprmWord(out, 0x484B, v); break;
      case csLanguage:
        SprmWord(out, 0x486D, v);
        SprmWord(out, 0x4873, v);
        break;
      default: break;
    }
  }
}

// --- Paragraphs ------------------------------------------------------------------------------

void TWordWriter::BuildTabsOperand(const TParFormat& format, bool styleMode, int32_t styleIndex,
                                   std::vector<uint8_t>& out) const {
  // The operand holds a difference, not the full list. For a paragraph, the style's positions it
  // lacks are deleted and the stops the style lacks are added: with style stops at 720 and 1440
  // and own stops at 1440 and 2160, 720 is deleted and 2160 added, provided the two stops at 1440
  // are equal. For a style, the positions its ancestors set are deleted and its own stops all
  // added.
  std::vector<int32_t> deletions;
  const int32_t own = format[psTabs];
  const std::vector<int32_t> ownPositions = TabPositions(own);
  int32_t styleTabs = -1;
  if (styleMode) {
    std::vector<int32_t> chain;
    Doc.Styles().GetBasedOnChain(styleIndex, chain);
    for (int32_t ancestor : chain) {
      const TStyle* style = Doc.Styles().At(ancestor);
      if (style == nullptr) continue;
      // Each ancestor's own table is read, not the resolved one, so the positions of the whole
      // chain are gathered; the test keeps a position shared by two ancestors from being listed
      // twice.
      for (int32_t position : TabPositions(style->ParFormat[psTabs]))
        if (!HasPosition(deletions, position)) deletions.push_back(position);
    }
  } else {
    // A negative style index means no style to compare with: nothing is deleted and all own stops
    // are added.
    styleTabs = styleIndex >= 0 ? StyleTabs(Doc, styleIndex) : -1;
    for (int32_t position : TabPositions(styleTabs))
      if (!HasPosition(ownPositions, position) && !HasPosition(deletions, position)) deletions.push_back(position);
  }
  std::vector<TTabStop> additions;
  if (const TTabTable* table = TabTableOf(own)) {
    // Left null in style mode, so no stop is held back there. That matters because an ancestor's
    // position is deleted even when the style sets it again, and the addition has to restore it.
    const TTabTable* styleTable = styleMode ? nullptr : TabTableOf(styleTabs);
    for (TTabStop stop : table->Stops) {
      // Compares the whole packed stop, while the deletions above compare positions alone. A stop
      // at the style's position with another kind or leader is therefore not deleted but added,
      // and takes the place of the style's.
      const bool inStyle = styleTable != nullptr &&
                           std::find(styleTable->Stops.begin(), styleTable->Stops.end(), stop) != styleTable->Stops.end();
      if (!inStyle) additions.push_back(stop);
    }
  }
  // The operand's length byte holds at most 255: deletions first, then additions, as far as
  // they fit.
  const size_t maxDeletions = 126;
  if (deletions.size() > maxDeletions) deletions.resize(maxDeletions);
  // Three bytes for each addition in what the deletions leave: 10 deletions leave (255 - 2 - 20) /
  // 3 = 77 additions, 126 deletions leave none. Entries at the end of a list are the ones cut.
  const size_t room = (255 - 2 - 2 * deletions.size()) / 3;
  if (additions.size() > room) additions.resize(room);
  // Counts the two count bytes and the entries, but not itself: one deletion and two additions
  // give 2 + 2 + 6 = 10. Both lists must have their final size by now.
  AppendByte(out, static_cast<uint8_t>(2 + 2 * deletions.size() + 3 * additions.size()));
  AppendByte(out, static_cast<uint8_t>(deletions.size()));
  for (int32_t position : deletions) AppendWord(out, static_cast<uint16_t>(position));
  AppendByte(out, static_cast<uint8_t>(additions.size()));
  // All positions come first and then all descriptor bytes, so the two loops cannot be merged into
  // one.
  for (TTabStop stop : additions) AppendWord(out, static_cast<uint16_t>(TabPosition(stop)));
  // The kind takes the low three bits and the leader the bits above: kind 2 with leader 1 gives
  // 10.
  for (TTabStop stop : additions) AppendByte(out, static_cast<uint8_t>(TabKind(stop) + 8 * TabLeader(stop)));
}

// With psStyle defined the list begins with a bare two-byte istd, ahead of any sprm. Paragraph
// lists need it, since MoveHugePapx keeps exactly those two bytes. In style mode styleIndex names
// the style being written, otherwise the paragraph's style.
void TWordWriter::BuildPapx(const TParFormat& f, std::vector<uint8_t>& out, bool styleMode, int32_t styleIndex) const {
  out.clear();
  if (IsDefined(f[psStyle])) AppendWord(out, static_cast<uint16_t>(IstdOfStyle(f[psStyle])));
  if (IsDefined(f[psListLevel])) SprmByte(out, 0x260A, f[psListLevel]);
  // Three cases: a list with a number writes that number, handle 0 writes 0 to say "in no list",
  // and a handle that leads to no numbered list writes nothing.
  if (IsDefined(f[psList])) {
    const TAutoList* list = f[psList] != 0 ? Doc.ListOfHandle(static_cast<uint32_t>(f[psList])) : nullptr;
    if (list != nullptr && list->ListNumber > 0)
      SprmWord(out, 0x460B, list->ListNumber);
    else if (f[psList] == 0)
      SprmWord(out, 0x460B, 0);
  }
  // The first, left and right indents and the alignment each go out under two codes with the same
  // value; the pairs have to stay in step.
  if (IsDefined(f[psFirstIndent])) {
    SprmWord(out, 0x8411, f[psFirstIndent]);
    SprmWord(out, 0x8460, f[psFirstIndent]);
  }
  if (IsDefined(f[psLeftIndent])) {
    SprmWord(out, 0x840F, f[psLeftIndent]);
    SprmWord(out, 0x845E, f[psLeftIndent]);
  }
  if (IsDefined(f[psLineSpacing]) || IsDefined(f[psLineMultiple])) {
    // One sprm holds both halves: a half the format leaves unset is the one its style shows
    // (for a style, the one its base gives).
    TParFormat shown = DefaultParFormat;
    // The style is resolved just when one half is missing. If the format sets the spacing to 360
    // and the style shows a multiple of 1, the pair written is 360 and 1.
    if (const TStyle* style = Doc.Styles().At(styleIndex); style != nullptr && !(IsDefined(f[psLineSpacing]) && IsDefined(f[psLineMultiple])))
      style->GetFormats(nullptr, &shown);
    // The format's own value wins, then the one the style shows, then the fallback if that is
    // undefined too.
    const auto half = [&](int slot, int32_t fallback) {
      return IsDefined(f[slot]) ? f[slot] : IsDefined(shown[slot]) ? shown[slot] : fallback;
    };
    Sprm(out, 0x6412);
    AppendWord(out, static_cast<uint16_t>(half(psLineSpacing, 240)));
    AppendWord(out, static_cast<uint16_t>(half(psLineMultiple, 1)));
  }
  if (IsDefined(f[psRightIndent])) {
    SprmWord(out, 0x840E, f[psRightIndent]);
    SprmWord(out, 0x845D, f[psRightIndent]);
  }
  if (IsDefined(f[psAlignment])) {
    SprmByte(out, 0x2403, f[psAlignment]);
    SprmByte(out, 0x2461, f[psAlignment]);
  }
  if (IsDefined(f[psKeepNext])) SprmByte(out, 0x2406, f[psKeepNext]);
  if (IsDefined(f[psKeepTogether])) SprmByte(out, 0x2405, f[psKeepTogether]);
  if (IsDefined(f[psPageBreakBefore])) SprmByte(out, 0x2407, f[psPageBreakBefore]);
  if (IsDefined(f[psWidowControl])) SprmByte(out, 0x2431, f[psWidowControl]);
  if (IsDefined(f[psNoHyphenation])) SprmByte(out, 0x242A, f[psNoHyphenation]);
  const auto spacing = [&](int slot, uint16_t sprm, uint16_t autoSprm) {
    if (!IsDefined(f[slot])) return;
    // -20 is the model's mark for automatic spacing and never goes out as a distance: 280 is
    // written with the flag set to 1. Other values clear the flag, or a paragraph with a fixed
    // distance would keep the automatic spacing of its style.
    const bool automatic = f[slot] == -20;
    SprmWord(out, sprm, automatic ? 280 : f[slot]);
    SprmByte(out, autoSprm, automatic ? 1 : 0);
  };
  spacing(psSpaceBefore, 0xA413, 0x245B);
  spacing(psSpaceAfter, 0xA414, 0x245C);
  if (IsDefined(f[psNoSpaceSameStyle])) SprmByte(out, 0x246D, f[psNoSpaceSameStyle]);
  if (IsDefined(f[psOutlineLevel])) {
    // The format's own style decides if it names one, otherwise the style passed in. Under a
    // heading style no level is written, as the style itself brings it.
    const int32_t styleOf = IsDefined(f[psStyle]) ? f[psStyle] : styleIndex;
    const TStyle* style = Doc.Styles().At(styleOf);
    if (style == nullptr || !style->IsHeading()) SprmByte(out, 0x2640, f[psOutlineLevel]);
  }
  if (IsDefined(f[psTabs])) {
    // Table numbers start at 0 and -1 means "no stops". A number that leads to no table writes no
    // operand.
    const bool ownTable = f[psTabs] >= 0 && TabTableOf(f[psTabs]) != nullptr;
    // "No stops of its own" in a paragraph or a style whose style or base has stops: they are
    // deleted (a reader starts from those).
    bool clearStyleTabs = false;
    // In this case BuildTabsOperand finds no own table, so the additions stay empty and all
    // positions of the style become deletions.
    if (f[psTabs] == -1 && !styleMode) clearStyleTabs = styleIndex >= 0 && StyleTabs(Doc, styleIndex) >= 0;
    if (f[psTabs] == -1 && styleMode)
      if (const TStyle* style = Doc.Styles().At(styleIndex)) clearStyleTabs = !TabPositions(StyleTabs(Doc, style->BasedOn)).empty();
    if (ownTable || clearStyleTabs) {
      // The sprm has no length of its own here; BuildTabsOperand writes the length byte first and
      // must follow directly.
      Sprm(out, 0xC60D);
      BuildTabsOperand(f, styleMode, styleIndex, out);
    }
  }
  // The paragraph's border, a line for each side (an empty one where the side has none), and its
  // shading behind it.
  const TParDecoration decoration = ParDecoration(f);
  if (IsDefined(f[psBorder]) || IsDefined(f[psBorderColor])) {
    // Pairs each side's code with its bit in decoration.Sides. Sides without a line are written as
    // zeros, which also overrides a line the style would give.
    constexpr std::pair<uint16_t, uint32_t> kSides[] = {{0xC64E, pbTop}, {0xC64F, pbLeft}, {0xC650, pbBottom}, {0xC651, pbRight}};
    for (const auto& [sprm, side] : kSides) {
      Sprm(out, sprm);
      // Length of what follows: 4 bytes of colour, 1 of width, 1 of style and a zero word.
      AppendByte(out, 8);
      const bool drawn = (decoration.Sides & side) != 0;
      AppendLong(out, drawn ? decoration.Color : 0u);
      // Twentieths of a point become eighths, rounded: 20 gives 170 / 20 = 8 and 15 gives 130 / 20
      // = 6. A width of 1 would round to 0 and is raised to 1, so a drawn line does not vanish;
      // the upper bound keeps the value within its byte.
      AppendByte(out, drawn ? static_cast<uint8_t>(std::clamp((decoration.Width * 8 + 10) / 20, 1, 255)) : 0);
      AppendByte(out, drawn ? static_cast<uint8_t>(decoration.Style) : 0);
      AppendWord(out, 0);
    }
  }
  // A defined but unshaded setting still writes the operand with both colours automatic, so that
  // it replaces shading from the style.
  if (IsDefined(f[psShading])) {
    Sprm(out, 0xC64D);
    AppendByte(out, 10);
    AppendLong(out, kAutoColor);
    AppendLong(out, decoration.Shaded ? decoration.Shading : kAutoColor);
    AppendWord(out, 0);
  }
  // When the table structure is not kept, the paragraphs of a table go out as ordinary ones,
  // without this mark and without the row properties that would need it.
  if (IsDefined(f[psInTable]) && f[psInTable] != 0 && Context.TableStructureKept) SprmByte(out, 0x2416, 1);
}

// A list below the limit stays where it is. A longer one moves to the Data stream and shrinks to 8
// bytes here: the istd, the code and the offset. The list must start with the istd, so it has to
// be a paragraph's.
void TWordWriter::MoveHugePapx(std::vector<uint8_t>& grpprl) {
  if (grpprl.size() < static_cast<size_t>(kHugePapxSize)) return;
  const std::vector<uint8_t> body(grpprl.begin() + 2, grpprl.end());
  uint32_t offset = 0;
  // Equal bodies share one copy in the stream, which helps when many rows have the same
  // properties. FHugePapx and FHugePapxOffsets are parallel: an entry's index in one is its index
  // in the other, so both must grow together.
  const auto it = std::find(FHugePapx.begin(), FHugePapx.end(), body);
  if (it != FHugePapx.end()) {
    offset = FHugePapxOffsets[static_cast<size_t>(it - FHugePapx.begin())];
  } else {
    TWordStream& data = DataStream();
    data.SeekToEnd();
    // Taken after the seek and before the write, so the offset points at the length word, which
    // counts the body without itself or the istd.
    offset = data.Position();
    data.PutWord(static_cast<uint16_t>(body.size()));
    data.Write(body);
    FHugePapx.push_back(body);
    FHugePapxOffsets.push_back(offset);
  }
  grpprl.resize(2);
  SprmLong(grpprl, 0x6646, offset);
}

// Builds the list as a difference from what a reader would give the paragraph anyway. The order
// matters: add the list's tab stop, work out the style's values, clear the equal slots, put back
// those a list would override, then append the row properties and last move a long list out.
void TWordWriter::WriteParagraphProperties(int32_t index, uint32_t /*firstFc*/, bool extraMark,
                                           std::vector<uint8_t>& out) {
  const TPar& par = *Doc.ParAt(index);
  TParFormat f = par.Format;
  const int32_t styleIndex = f[psStyle];
  const TAutoList* list = f[psList] != 0 ? Doc.ListOfHandle(static_cast<uint32_t>(f[psList])) : nullptr;
  // A hanging list paragraph needs a stop where its text begins: with a first indent of -360 and a
  // left indent of 720, a stop at 720 is added unless one stands there. The change is made to the
  // copy f; the document's paragraph keeps its format, though TabManager may gain a table.
  if (list != nullptr && f[psFirstIndent] < 0 && f[psLeftIndent] > 0 && TabManager != nullptr) {
    TTabTable tabs;
    if (const TTabTable* own = TabTableOf(f[psTabs])) tabs.Assign(*own);
    if (!tabs.HasTabAt(f[psLeftIndent])) {
      tabs.AddTab(PackTabStop(f[psLeftIndent], 6, 0));
      tabs.Sort();
      f[psTabs] = TabManager->FindOrAdd(tabs);
    }
  }
  TParFormat stylePar = DefaultParFormat;
  if (const TStyle* style = Doc.Styles().At(styleIndex)) {
    // For an extra mark the comparison starts from undefined slots instead of the defaults, so a
    // default value the style does not set itself is not taken as already given.
    if (extraMark) ClearParaFormat(stylePar);
    style->GetFormats(nullptr, &stylePar, extraMark ? static_cast<uint32_t>(sfFromUndefined) : 0u);
    // A numbered style's paragraphs take its level's settings where the style sets none (as a
    // reader of the file gives them), and so do the paragraphs of the styles based on it: a
    // paragraph out of the list writes its own against them. Nearest style first: a slot a
    // style sets, or its level gives, hides its bases'.
    std::vector<int32_t> chain{styleIndex};
    Doc.Styles().GetBasedOnChain(styleIndex, chain);
    // Covers the slots before psTabs, so tabs and the slots after them are not taken from a list
    // level here.
    std::array<bool, psTabs> settled{};
    for (const int32_t index : chain) {
      const TStyle& link = *Doc.Styles()[index];
      const TAutoList* styleList = link.HasList() ? Doc.ListOfHandle(static_cast<uint32_t>(link.ParFormat[psList])) : nullptr;
      const TParFormat* given = nullptr;
      // A style that names a list but no level counts as level 0.
      if (styleList != nullptr)
        given = &styleList->Level(IsDefined(link.ParFormat[psListLevel]) ? link.ParFormat[psListLevel] : 0).ParFormat;
      // If a style sets a left indent of 360 and its base is in a list whose level gives 720, the
      // nearer style settles the slot first and 360 stays. A first indent that neither sets is
      // taken from the level.
      for (int slot = 0; slot < psTabs; ++slot) {
        if (settled[static_cast<size_t>(slot)]) continue;
        if (IsDefined(link.ParFormat[slot])) {
          settled[static_cast<size_t>(slot)] = true;
        } else if (given != nullptr && IsDefined((*given)[slot])) {
          stylePar[slot] = (*given)[slot];
          settled[static_cast<size_t>(slot)] = true;
        }
      }
    }
  }
  // The clearing below loses which values were merely equal to the style's; the later steps take
  // them back from this copy.
  const TParFormat full = f;
  ClearUnchangedParFormat(f, stylePar);
  // "In no list" is said only against a style that names a list: other programs take it for a
  // paragraph taken out of its style's list and drop the indents of its style with the list.
  if (f[psList] == 0 && (!IsDefined(stylePar[psList]) || stylePar[psList] == 0)) f[psList] = kUndefined;
  // A list paragraph's list and level go into the file together, though its style gives one of
  // them: other programs take a level without its list, or a list without its level, for the
  // style's, and number a heading at another level than its style's at the style's level.
  if (list != nullptr && (IsDefined(f[psList]) || IsDefined(f[psListLevel]))) {
    f[psList] = full[psList];
    f[psListLevel] = full[psListLevel];
  }
  if (list != nullptr) {
    // The level's settings lie over the style's when the file is read, so equality with the style
    // is not enough to leave a slot out. With 720 in both style and paragraph but 360 in the
    // level, an omitted indent would be read as 360.
    const TParFormat& level = list->Level(full[psListLevel] == kUndefined ? int32_t{0} : full[psListLevel]).ParFormat;
    for (int slot = 0; slot < kParSlotCount; ++slot)
      if (IsDefined(level[slot])) f[slot] = full[slot];
  }
  // Set again after the clearing, since BuildPapx writes the leading istd from this slot.
  f[psStyle] = styleIndex;
  // An extra mark stands after all cells and rows, outside any table.
  if (extraMark) f[psInTable] = kUndefined;
  BuildPapx(f, out, false, styleIndex);
  // Asks the copy, as psInTable in f may have been cleared for being equal to the style's. The
  // paragraph that holds the row-end record carries the properties of the whole row.
  if (!extraMark && Context.TableStructureKept && full[psInTable] != 0) {
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd)
        if (const TTableRow* row = TableRowFromHandle(static_cast<uint32_t>(item.Value))) BuildTap(index, *row, out);
  }
  // Has to come after BuildTap: the row properties are often what makes the list long, and
  // anything appended later would stay behind the pointer.
  if (!extraMark) MoveHugePapx(out);
}

// --- Table rows ------------------------------------------------------------------------------

uint32_t TWordWriter::BrcFromBorder(int32_t width, int32_t style, int32_t color) {
  // All bits set stand for "no border", which differs from a border of width 0.
  if (style == kNoBorder) return 0xFFFFFFFFu;
  // Styles 26 and 27 are replaced by 14 and 15 in the packed form; BuildTap writes the true
  // numbers in a list of their own.
  const int32_t type = style == 26 ? 14 : style == 27 ? 15 : style;
  // Width in eighths of a point in the low byte, the type above it, then the palette index: width
  // 10, type 1 and index 1 give 4 + 256 + 65536 = 0x10104. Unlike the paragraph border, the width
  // is cut off, not rounded.
  return static_cast<uint32_t>(width * 8 / 20) + 256u * static_cast<uint32_t>(type & 0xFF) +
         65536u * static_cast<uint32_t>(NearestColorIndex(static_cast<uint32_t>(color), 0x80000000u));
}

void TWordWriter::BuildTap(int32_t parIndex, const TTableRow& row, std::vector<uint8_t>& out) const {
  // Describes the cells that are written, which may be part of the row when the saved range starts
  // or ends inside it. A row without used cells adds nothing.
  const int32_t cells = row.UsedCells();
  if (cells <= 0) return;
  const TDocRange& range = Context.Options.Range;
  int32_t firstCell = 0;
  int32_t lastCell = cells - 1;
  // The row's paragraphs: back from its end over the table paragraphs of the row.
  const int32_t story = Doc.StoryOfPar(parIndex);
  int32_t rowStart = parIndex;
  while (rowStart > Doc.StoryStart(story) && Doc.IsTablePar(rowStart - 1) && !Doc.IsRowEndPar(rowStart - 1)) --rowStart;
  // The range is given in paragraphs of the main story, so rows of other stories go out whole. A
  // range edge on the row-end paragraph itself does not cut the row either.
  if (story == stMain) {
    if (range.Start.Par >= rowStart && range.Start.Par < parIndex)
      firstCell = std::clamp(Doc.GetCellIndex(range.Start.Par), 0, cells - 1);
    if (range.End.Par >= rowStart && range.End.Par < parIndex)
      lastCell = std::clamp(Doc.GetCellIndex(range.End.Par), firstCell, cells - 1);
  }
  const int32_t written = lastCell - firstCell + 1;
  // Moves the remaining cells to the row's left edge. With the edge at -100, boundaries at 1900,
  // 3900 and 5900 and a range starting in the second cell, the shift is 2000 and the boundaries
  // written are 1900 and 3900.
  const int32_t shift = firstCell > 0 ? row.Cells[firstCell - 1].RightBoundary - row.LeftEdge : 0;

  SprmByte(out, 0x2417, 1);
  SprmWord(out, 0x9602, row.CellMargins[0]);
  Sprm(out, 0xD608);
  // Each cell takes 22 bytes: 2 for its boundary, 4 for flags and width and 16 for four borders.
  // The format wants one more than the bytes that follow, so two cells give 48 for 47 bytes.
  AppendWord(out, static_cast<uint16_t>(22 * (written - 1) + 26));
  AppendByte(out, static_cast<uint8_t>(written));
  AppendWord(out, static_cast<uint16_t>(row.LeftEdge));
  for (int32_t c = firstCell; c <= lastCell; ++c) AppendWord(out, static_cast<uint16_t>(row.Cells[c].RightBoundary - shift));
  for (int32_t c = firstCell; c <= lastCell; ++c) {
    const TTableCell& cell = row.Cells[c];
    // Adding works as combining bits because the fields do not overlap: vertical alignment 1 with
    // a merge start gives 128 + 64 = 192.
    AppendWord(out, static_cast<uint16_t>(cell.VerticalAlignment * 128 + cell.MergeStart * 64 + cell.Merged * 32 +
                                          cell.RelativeWidth * 16384));
    AppendWord(out, 0);  // wWidth
    const int order[4] = {1, 0, 3, 2};  // top, left, bottom, right
    for (int side : order) {
      const TTableBorder& border = cell.Borders[side];
      AppendLong(out, BrcFromBorder(border.Width, border.Style, border.Color));
    }
  }
  SprmWord(out, 0x9407, row.RowHeight);
  // The whole table lies in the range (or the row stands in a note or header story).
  bool wholeTable = story != stMain;
  if (!wholeTable) {
    int32_t first = rowStart;
    int32_t last = parIndex;
    while (first > Doc.StoryStart(story) && Doc.IsTablePar(first - 1)) --first;
    while (last < Doc.StoryEnd(story) && Doc.IsTablePar(last + 1)) ++last;
    // For a table in paragraphs 10 to 20, a range starting at paragraph 10, character 0 holds it
    // whole, one starting at character 3 does not. Part of a table gets no preferred width, as
    // that measures the full one.
    wholeTable = (first > range.Start.Par || (first == range.Start.Par && range.Start.Char == 0)) && last <= range.End.Par;
  }
  if (wholeTable && row.PreferredWidth != 0) {
    Sprm(out, 0xF614);
    AppendByte(out, 2);
    AppendWord(out, static_cast<uint16_t>(row.PreferredWidth));
  }
  if (row.CantSplit) SprmByte(out, 0x3403, 1);
  if (row.HeaderRow) SprmByte(out, 0x3404, 1);
  SprmWord(out, 0x5400, row.Alignment);
  SprmWord(out, 0x548A, row.Alignment);
  const auto shaded = [](const TTableCell& cell) { return static_cast<uint32_t>(cell.Background) != kAutoColor; };
  // Reaches up to the last shaded cell and is not a count of shaded ones: with only the third of
  // five cells shaded it is 3. Cells after it are left out, unshaded ones before it get index 0.
  int32_t shadedCount = 0;
  for (int32_t c = firstCell; c <= lastCell; ++c)
    if (shaded(row.Cells[c])) shadedCount = c - firstCell + 1;
  if (shadedCount > 0) {
    Sprm(out, 0xD609);
    AppendByte(out, static_cast<uint8_t>(2 * shadedCount));
    for (int32_t i = 0; i < shadedCount; ++i) {
      const TTableCell& cell = row.Cells[firstCell + i];
      const int index = shaded(cell) ? NearestColorIndex(static_cast<uint32_t>(cell.Background), 0xFFFFFFu) : 0;
      // The colour index starts at bit 5, so index 7 gives 224.
      AppendWord(out, static_cast<uint16_t>(index * 32));
    }
  }
  if (static_cast<uint32_t>(row.Background) != kAutoColor) {
    Sprm(out, 0xD660);
    AppendByte(out, 10);
    AppendLong(out, 0xFF000000u);
    AppendLong(out, static_cast<uint32_t>(row.Background));
    AppendWord(out, 0);
  }
  const int marginOrder[4][2] = {{1, 1}, {0, 2}, {3, 4}, {2, 8}};  // model side, grfbrc
  for (int32_t c = firstCell; c <= lastCell; ++c) {
    const TTableCell& cell = row.Cells[c];
    for (const auto& side : marginOrder) {
      // An undefined margin leaves the cell with the row's, which is written further down; a
      // defined 0 is written, as it may differ from the row's.
      if (!IsDefined(cell.Margins[side[0]])) continue;
      Sprm(out, 0xD632);
      AppendByte(out, 6);
      // First cell and the one after the last, counted from the first written cell and not from
      // the row's first.
      AppendByte(out, static_cast<uint8_t>(c - firstCell));
      AppendByte(out, static_cast<uint8_t>(c - firstCell + 1));
      AppendByte(out, static_cast<uint8_t>(side[1]));
      AppendByte(out, 3);
      AppendWord(out, static_cast<uint16_t>(cell.Margins[side[0]]));
    }
  }
  for (const auto& side : marginOrder) {
    if (row.CellMargins[side[0]] == 0) continue;
    Sprm(out, 0xD634);
    AppendByte(out, 6);
    AppendByte(out, 0);
    AppendByte(out, 1);
    AppendByte(out, static_cast<uint8_t>(side[1]));
    AppendByte(out, 3);
    AppendWord(out, static_cast<uint16_t>(row.CellMargins[side[0]]));
  }
  const TTableCell& first = row.Cells[0];
  Sprm(out, 0xF661);
  AppendByte(out, 3);
  // Adds the left margin of the row's first cell, its own or else the row's, to the left edge:
  // -108 with a margin of 108 gives 0.
  AppendWord(out, static_cast<uint16_t>(row.LeftEdge + (IsDefined(first.Margins[0]) ? first.Margins[0] : row.CellMargins[0])));
  // The packed borders above cannot hold styles 26 and 27 or a colour outside the palette. One
  // such border among the written cells is enough to add the full lists below.
  bool insetOutset = false;
  bool nonIndex = false;
  for (int32_t c = firstCell; c <= lastCell; ++c)
    for (const TTableBorder& border : row.Cells[c].Borders) {
      insetOutset = insetOutset || border.Style == 26 || border.Style == 27;
      nonIndex = nonIndex || (border.Style != kNoBorder && IsNonIndexColor(static_cast<uint32_t>(border.Color)));
    }
  const int order[4] = {1, 0, 3, 2};
  if (insetOutset) {
    Sprm(out, 0xD662);
    AppendByte(out, static_cast<uint8_t>(4 * written));
    for (int32_t c = firstCell; c <= lastCell; ++c)
      for (int side : order) AppendByte(out, static_cast<uint8_t>(row.Cells[c].Borders[side].Style));
  }
  if (nonIndex) {
    // One list for each side, in the sequence of the array order; the two arrays are matched by
    // index and must change together.
    const uint16_t sprms[4] = {0xD61A, 0xD61B, 0xD61C, 0xD61D};
    for (int k = 0; k < 4; ++k) {
      Sprm(out, sprms[k]);
      AppendByte(out, static_cast<uint8_t>(4 * written));
      for (int32_t c = firstCell; c <= lastCell; ++c) AppendLong(out, static_cast<uint32_t>(row.Cells[c].Borders[order[k]].Color));
    }
  }
  if (shadedCount > 0) {
    for (uint16_t sprm : {uint16_t{0xD612}, uint16_t{0xD670}}) {
      Sprm(out, sprm);
      AppendByte(out, static_cast<uint8_t>(10 * shadedCount));
      for (int32_t i = 0; i < shadedCount; ++i) {
        AppendLong(out, 0xFF000000u);
        AppendLong(out, static_cast<uint32_t>(row.Cells[firstCell + i].Background));
        AppendWord(out, 0);
      }
    }
  }
}

// --- Sections --------------------------------------------------------------------------------

void TWordWriter::BuildSepx(const TSection& section, const TSection* previous, std::vector<uint8_t>& out) const {
  out.clear();
  const TPageParams& page = section.Page;
  if (page.Landscape) SprmByte(out, 0x301D, 2);
  SprmWord(out, 0xB01F, page.Width);
  SprmWord(out, 0xB020, page.Height);
  SprmWord(out, 0xB021, page.Left);
  SprmWord(out, 0xB022, page.Right);
  SprmWord(out, 0x9023, page.Top);
  SprmWord(out, 0x9024, page.Bottom);
  // Values equal to WordSectionDefaults are left out here and below, because a reader assumes them
  // when the sprm is missing.
  if (page.HeaderDistance != WordSectionDefaults[wsHeaderDistance]) SprmWord(out, 0xB017, page.HeaderDistance);
  if (page.FooterDistance != WordSectionDefaults[wsFooterDistance]) SprmWord(out, 0xB018, page.FooterDistance);
  if (page.DiffFirstPage) SprmByte(out, 0x300A, 1);
  if (page.SuppressEndnotes) SprmByte(out, 0x3012, 0);
  const TSectFormat& format = section.Format;
  const int32_t columns = ColumnCountOf(format);
  // Stored as columns beyond the first: three columns give 2, and a single column writes nothing.
  if (columns != 1) SprmWord(out, 0x500B, columns - 1);
  // In the model a section holds the break that ends it, in the file the one that starts it, so
  // the kind comes from the section before. The first section has none and uses its own.
  const TSection& breakOf = previous != nullptr ? *previous : section;
  const int32_t kind = breakOf.Format.BreakKind;
  const int32_t bkc = kind == sbContinuous ? 0 : kind == sbNewPage ? 2 : kind == sbEvenPage ? 3 : 4;
  if (bkc != WordSectionDefaults[wsBreakKind]) SprmByte(out, 0x3009, bkc);
  if (columns > 1) {
    if (!format.EqualWidths) SprmByte(out, 0x3005, 0);
    if (format.Spacing != WordSectionDefaults[wsColumnSpacing]) SprmWord(out, 0x900C, format.Spacing);
    if (!format.EqualWidths) {
      // Widths are written column by column, each with its index, because unequal columns cannot
      // be worked out from the page width and one spacing.
      for (int32_t m = 0; m < columns && m < kMaxColumns; ++m) {
        Sprm(out, 0xF203);
        AppendByte(out, static_cast<uint8_t>(m));
        AppendWord(out, static_cast<uint16_t>(format.Columns[m].Width));
        Sprm(out, 0xF204);
        AppendByte(out, static_cast<uint8_t>(m));
        AppendWord(out, static_cast<uint16_t>(format.Columns[m].SpaceAfter));
      }
    }
    if (format.LineBetween) SprmByte(out, 0x3019, 1);
  }
  SprmByte(out, 0x300E, NfcFromPageNumberFormat(section.PageNumberFormat));
  // -1 means the numbering runs on from the section before; 0 is a real start number and is
  // written.
  if (section.PageNumberRestart != -1) {
    SprmByte(out, 0x3011, 1);
    SprmWord(out, 0x501C, section.PageNumberRestart);
  }
  SprmByte(out, 0x303B, section.Footnotes.Position);
  SprmWord(out, 0x5040, section.Footnotes.NumberFormat);
  SprmWord(out, 0x503F, section.Footnotes.FirstNumber);
  SprmByte(out, 0x303C, section.Footnotes.Restart);
  SprmWord(out, 0x5042, section.Endnotes.NumberFormat);
  SprmWord(out, 0x5041, section.Endnotes.FirstNumber);
  SprmByte(out, 0x303E, section.Endnotes.Restart);
}

// Writes each section's properties into the main stream and collects the table that points at
// them. There is one position more than there are entries: two sections give 3 * 4 + 2 * 12 = 36
// bytes. A reader derives the count from that size, so both parts must grow together.
void TWordWriter::WriteSectionTable() {
  std::vector<uint8_t> cps;
  std::vector<uint8_t> seds;
  AppendLong(cps, 0);
  // Made once, at the first entry without a section, and shared by later ones. It is declared
  // outside the loop because section may point into it.
  std::unique_ptr<TSection> fallback;
  for (const auto& [cp, given] : FSections) {
    const TSection* section = given;
    if (section == nullptr) {
      if (!fallback) {
        fallback = std::make_unique<TSection>(&Doc);
        fallback->InitDefaults();
      }
      section = fallback.get();
    }
    // The position is where the section ends; the 0 put in before the loop is the start of the
    // first one.
    AppendLong(cps, cp);
    // The break that starts this section ends the section before it.
    const TSection* previous = nullptr;
    // The paragraph before the first one is looked up, so a section at the document's start has no
    // previous and must not ask for paragraph -1.
    if (section->Owner == &Doc && section->Number > 0 && section->FirstPar > 0)
      previous = Doc.SectionOfPar(section->FirstPar - 1);
    std::vector<uint8_t> grpprl;
    BuildSepx(*section, previous, grpprl);
    FWord.SeekToEnd();
    // Read after the seek and before the length word, since the entry has to point at that word.
    const uint32_t at = FWord.Position();
    FWord.PutWord(static_cast<uint16_t>(grpprl.size()));
    FWord.Write(grpprl);
    AppendWord(seds, 0);
    AppendLong(seds, at);
    AppendWord(seds, 0);
    AppendLong(seds, 0);
  }
  // All positions must precede all entries in the block, hence the two buffers joined here.
  cps.insert(cps.end(), seds.begin(), seds.end());
  TableBlock(wfPlcfSed, cps);
}
