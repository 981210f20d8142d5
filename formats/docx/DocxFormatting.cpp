// The DOCX reader's formatting properties: paragraph properties ("pPr") into the 20-slot
// paragraph format, run properties ("rPr") into the 23-slot character format, tab stops, the
// merging of paragraph formats and the note options.
#include <algorithm>

#include "core/FontManager.h"
#include "core/LangTags.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// Kind given to a stop whose value is "clear". It is packed like a real kind, so the marker stays
// in the stored table until DropClearedTabs filters it out.
constexpr int kTabCleared = 5;

}  // namespace

// The charset passed along with the name comes from the font table when the name is listed there,
// otherwise from the user's charset if OwnCharsets is set, and from the default charset failing
// both. Without a font manager the result is kUndefined, so the slot it is stored in counts as not
// set.
int32_t TDocxReader::FontIndexOf(const AnsiString& name) const {
  if (FontManager == nullptr) return kUndefined;
  const auto charset = FontCharsets.find(name);
  return FontManager->GetFontIndex(name, charset != FontCharsets.end() ? charset->second : OwnCharsets ? FontManager->UserCharset() : kDefaultCharset, false);
}

// An element with no "val" attribute counts as on, so a bare "w:b" turns bold on. Off is 0
// everywhere. On is 1, or 129 (1 plus 128) while the run properties of a style are read, which
// keeps a style's "on" apart from a direct one.
int32_t TDocxReader::ReadOnOff(const TXML& element) const {
  std::string value;
  const bool on = !GetWAttr(element, "val", value) || DocxIsTrue(value);
  if (!on) return 0;
  return InStyleRunProps ? 129 : 1;
}

int32_t TDocxReader::FindStyleById(const AnsiString& id) const {
  if (id.empty()) return -1;
  // Searching from the end makes the last of several styles with the same id win. The result is an
  // index into StyleIds, or -1 when the id is empty or unknown.
  for (size_t i = StyleIds.size(); i-- > 0;)
    if (StyleIds[i] == id) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocxReader::FindSideStyle(const std::vector<TDocxSideStyle>& list, const AnsiString& id) const {
  if (id.empty()) return -1;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].Id == id) return static_cast<int32_t>(i);
  return -1;
}

// Turns a numbering id of the document into the handle of the model's list, with the last entry
// winning for a repeated id. An unknown id gives 0, which ListLevelOf takes as no list.
uint32_t TDocxReader::FindList(int32_t id) const {
  for (auto it = Lists.rbegin(); it != Lists.rend(); ++it)
    if (it->Id == id) return it->List->Handle;
  return 0;
}

// The result points into the document's own list and is not a copy. It is null when the list or
// level slot is undefined, the list is 0, the handle is unknown, or the level lies outside the
// list's array, so callers need no range check of their own.
const TListLevel* TDocxReader::ListLevelOf(const TParFormat& format) const {
  if (!IsDefined(format[psList]) || format[psList] == 0 || !IsDefined(format[psListLevel])) return nullptr;
  const TAutoList* list = Doc.ListOfHandle(static_cast<uint32_t>(format[psList]));
  if (list == nullptr || format[psListLevel] < 0 || format[psListLevel] >= kListLevels) return nullptr;
  return &list->Levels[format[psListLevel]];
}

// Changes only the slots whose elements are present; the others keep what the caller put there.
// With mergeList the list level's format is merged in last, because "numPr" has to be read before
// the level can be known.
void TDocxReader::ReadParaProps(TParFormat& format, const TXML& pPr, bool mergeList) {
  for (const auto& child : pPr.Children()) {
    const TXML& element = *child;
    switch (ElementOf(element)) {
      case deContextualSpacing: format[psNoSpaceSameStyle] = ReadOnOff(element); break;
      case deInd:
        if (HasWAttr(element, "left")) format[psLeftIndent] = WInt(element, "left", 0);
        if (HasWAttr(element, "right")) format[psRightIndent] = WInt(element, "right", 0);
        if (HasWAttr(element, "firstLine")) format[psFirstIndent] = WInt(element, "firstLine", 0);
        // Read after "firstLine", so a hanging indent wins when both are given. It shares the
        // first-line slot with the sign turned: hanging 360 is stored as -360.
        if (HasWAttr(element, "hanging")) format[psFirstIndent] = -WInt(element, "hanging", 0);
        break;
      case deJc:
        switch (DocxValueIndex(Val(element))) {
          case dvBoth: format[psAlignment] = paJustify; break;
          case dvCenter: format[psAlignment] = paCentre; break;
          case dvLeft: format[psAlignment] = paLeft; break;
          case dvRight: format[psAlignment] = paRight; break;
          default: break;
        }
        break;
      case deKeepLines: format[psKeepTogether] = ReadOnOff(element); break;
      case deKeepNext: format[psKeepNext] = ReadOnOff(element); break;
      case deNumPr:
        // A missing or unknown "numId" stores 0 and does not leave the slot undefined, so the
        // paragraph states that it has no list.
        format[psList] = static_cast<int32_t>(FindList(DocxToInt(Val(element.FindChild("w:numId")), 0)));
        // A level outside the range is pulled to the nearest valid one, which keeps it usable as
        // an index into the list's levels.
        format[psListLevel] = std::clamp(DocxToInt(Val(element.FindChild("w:ilvl")), 0), 0, kListLevels - 1);
        break;
      case deOutlineLvl: format[psOutlineLevel] = DocxToInt(Val(element), 0); break;
      // An unknown style id gives -1 from the lookup and falls back to style 0.
      case dePStyle: format[psStyle] = std::max(0, FindStyleById(Val(element))); break;
      case dePageBreakBefore: format[psPageBreakBefore] = ReadOnOff(element); break;
      case deSpacing: {
        std::string flag;
        // Automatic spacing takes precedence over a given number: with before 100 and
        // beforeAutospacing on, -20 is stored and the 100 is ignored. Spacing after works the same
        // way.
        if (GetWAttr(element, "beforeAutospacing", flag) && DocxIsTrue(flag)) format[psSpaceBefore] = -20;
        else if (HasWAttr(element, "before")) format[psSpaceBefore] = WInt(element, "before", 0);
        if (GetWAttr(element, "afterAutospacing", flag) && DocxIsTrue(flag)) format[psSpaceAfter] = -20;
        else if (HasWAttr(element, "after")) format[psSpaceAfter] = WInt(element, "after", 0);
        if (HasWAttr(element, "line")) {
          const int32_t line = WInt(element, "line", 0);
          // A line value of 0 is replaced by 240, which under the "auto" rule is single spacing,
          // as that rule counts in 240ths of a line.
          format[psLineSpacing] = line == 0 ? 240 : line;
        }
        // Spacing before or after alone says nothing about the line.
        std::string rule;
        const bool ruled = GetWAttr(element, "lineRule", rule);
        if (ruled && rule != "auto") {
          format[psLineMultiple] = 0;
          if (rule == "exact" && IsDefined(format[psLineSpacing])) format[psLineSpacing] = -format[psLineSpacing];
        } else if (ruled || HasWAttr(element, "line")) {
          format[psLineMultiple] = 1;
        }
        break;
      }
      case deShd: {
        std::string color;
        // A "solid" pattern shows its foreground, so its colour comes from "color"; other patterns
        // use "fill". A missing or automatic colour, or the pattern "nil", switches the shading
        // off.
        const bool given = Val(element) == "solid" ? GetWAttr(element, "color", color) : GetWAttr(element, "fill", color);
        const uint32_t rgb = given ? DocxParseColor(color) : kAutoColor;
        SetParShading(format, rgb != kAutoColor && Val(element) != "nil", rgb);
        break;
      }
      case deSuppressAutoHyphens: format[psNoHyphenation] = ReadOnOff(element); break;
      case deTabs: ReadTabs(element, format); break;
      case deWidowControl: format[psWidowControl] = ReadOnOff(element); break;
      default: break;
    }
  }
  if (const TXML& borders = pPr.FindChild("w:pBdr"); !borders.IsNull()) ReadParBorders(borders, format);
  if (mergeList) {
    if (const TListLevel* level = ListLevelOf(format)) MergeParaFormat(format, level->ParFormat);
  }
}

// The paragraph's border: the sides drawn, with the line of the first of them (the model has one
// line for every side).
void TDocxReader::ReadParBorders(const TXML& borders, TParFormat& format) {
  // The order of this table decides which line is kept: a drawn top border sets style, width and
  // colour for the whole frame, and the left one does so only if the top is absent.
  constexpr std::pair<const char*, uint32_t> kSides[] = {
      {"w:top", pbTop}, {"w:left", pbLeft}, {"w:bottom", pbBottom}, {"w:right", pbRight}};
  uint32_t sides = 0;
  int32_t style = 0, width = 0;
  uint32_t color = 0;
  for (const auto& [name, side] : kSides) {
    const TXML& element = borders.FindChild(name);
    if (element.IsNull()) continue;
    const int32_t code = DocxCodeOfName(DocxBorderTypes, kDocxBorderTypeCount, Val(element), 1);
    // Code 255 marks a side that is not drawn. It is skipped before the line is taken, so it can't
    // supply the style for the others.
    if (code == 255) continue;
    if (sides == 0) {
      style = code;
      // The size is in eighths of a point and the width in twips: the default 4 gives 4 * 20 / 8 =
      // 10. The product is formed in 64 bits so that a huge size can't overflow before it is
      // limited to 640, which is reached at size 256.
      width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{WInt(element, "sz", 4)} * 20 / 8, 0, 640));
      std::string value;
      const uint32_t parsed = GetWAttr(element, "color", value) ? DocxParseColor(value) : kAutoColor;
      color = parsed == kAutoColor ? 0 : parsed;
    }
    sides |= side;
  }
  SetParBorder(format, sides, style, width, color);
}

void TDocxReader::ReadTabs(const TXML& tabs, TParFormat& format) {
  // Tabs is a member reused for each "tabs" element, so stops left from the previous paragraph
  // must go first.
  Tabs.Stops.clear();
  for (const auto& child : tabs.Children()) {
    const TXML& element = *child;
    if (element.Name != "w:tab" || !HasWAttr(element, "pos")) continue;
    int kind = -1;
    switch (DocxValueIndex(Val(element))) {
      case dvBar: kind = tkBar; break;
      case dvCenter: kind = tkCenter; break;
      case dvClear: kind = kTabCleared; break;
      case dvDecimal: kind = tkDecimal; break;
      case dvLeft: kind = tkLeft; break;
      case dvRight: kind = tkRight; break;
      default: break;
    }
    // A stop of an unrecognised kind is dropped entirely, while an unrecognised leader below only
    // means no leader.
    if (kind < 0) continue;
    int leader = tlNone;
    switch (DocxValueIndex(WAttr(element, "leader"))) {
      case dvDot: case dvMiddleDot: leader = tlDots; break;
      case dvHyphen: leader = tlHyphens; break;
      case dvHeavy: case dvUnderscore: leader = tlUnderline; break;
      default: break;
    }
    // Positions far outside any page are no stops (the packed position has 24 bits).
    const int32_t position = std::clamp(WInt(element, "pos", 0), 0, 0xFFFFFF);
    Tabs.AddTab(PackTabStop(position, kind, leader));
  }
  if (Tabs.Count() > 0 && TabManager != nullptr) {
    Tabs.Sort();
    format[psTabs] = TabManager->FindOrAdd(Tabs);
  } else {
    // With no usable stop, or no tab manager, the slot is reset, even if it held a table before.
    format[psTabs] = kUndefined;
  }
}

void TDocxReader::MergeParaFormat(TParFormat& target, const TParFormat& source) {
  DocxMergeParaFormat(target, source);
}

// Builds a new table without the cleared markers and points the format at it. The stored table is
// left unchanged, since other formats may refer to the same index. A format with no markers keeps
// its index.
void TDocxReader::DropClearedTabs(TParFormat& format) {
  if (!IsDefined(format[psTabs]) || format[psTabs] < 0 || TabManager == nullptr) return;
  const TTabTable* table = TabManager->GetTable(format[psTabs]);
  if (table == nullptr) return;
  const bool cleared = std::any_of(table->Stops.begin(), table->Stops.end(),
                                   [](TTabStop stop) { return TabKind(stop) == kTabCleared; });
  if (!cleared) return;
  TTabTable kept;
  for (const TTabStop stop : table->Stops)
    if (TabKind(stop) != kTabCleared) kept.AddTab(stop);
  format[psTabs] = TabManager->FindOrAdd(kept);
}

void TDocxReader::ReadRunProps(TCharFormat& format, const TXML& rPr) {
  // Held back until all children are read, because the font it applies to may come from an
  // "rFonts" element further on. -1 means none was given.
  int32_t charset = -1;
  for (const auto& child : rPr.Children()) {
    const TXML& element = *child;
    if (element.Name == docx_private::Hilite) {
      format[csHighlight] = DocxToInt(AnsiText(element.Text), static_cast<int32_t>(kAutoColor));
      continue;
    }
    if (element.Name == docx_private::Charset) {
      charset = DocxToInt(AnsiText(element.Text), -1);
      continue;
    }
    switch (ElementOf(element)) {
      case deB: format[csBold] = ReadOnOff(element); break;
      case deI: format[csItalic] = ReadOnOff(element); break;
      case deStrike: format[csStrike] = ReadOnOff(element); break;
      case deDstrike: format[csDoubleStrike] = ReadOnOff(element); break;
      case deCaps: format[csAllCaps] = ReadOnOff(element); break;
      case deSmallCaps: format[csSmallCaps] = ReadOnOff(element); break;
      case deShadow: format[csShadow] = ReadOnOff(element); break;
      case deOutline: format[csOutline] = ReadOnOff(element); break;
      case deEmboss: format[csEmboss] = ReadOnOff(element); break;
      case deImprint: format[csEngrave] = ReadOnOff(element); break;
      case deColor: format[csColor] = static_cast<int32_t>(DocxParseColor(Val(element))); break;
      case deHighlight: format[csHighlight] = static_cast<int32_t>(DocxHighlightFromName(Val(element))); break;
      case deShd: {
        // Character shading colours the background behind the characters, the one place the
        // model has for it; a highlight of the same run wins, as it is drawn over the shading.
        if (!rPr.FindChild("w:highlight").IsNull()) break;
        std::string color;
        if (Val(element) == "solid" ? GetWAttr(element, "color", color) : GetWAttr(element, "fill", color))
          format[csHighlight] = static_cast<int32_t>(DocxParseColor(color));
        break;
      }
      case deKerning: format[csKerning] = DocxToInt(Val(element), 0); break;
      case deLang: {
        const uint32_t lcid = LangTagToLcid(Val(element));
        // Only identifiers above 1024 are taken, such as 1033 for "en-US"; 1024 itself is what
        // "noProof" stores. A tag that gives a smaller value leaves the language as it was.
        if (lcid > 1024) format[csLanguage] = static_cast<int32_t>(lcid);
        break;
      }
      case deNoProof:
        if (ReadOnOff(element) == 1) format[csLanguage] = 1024;
        break;
      // The file counts in half points, so 6 becomes 3. Integer division drops the odd half toward
      // zero: -5 becomes -2.
      case dePosition: format[csRaise] = DocxToInt(Val(element), 0) / 2; break;
      // Later steps override earlier ones: the plain "ascii" name, then the theme font, then the
      // East Asian font if the hint asks for it. Each step applies only when it has a name, so an
      // unknown theme leaves the "ascii" font in place.
      case deRFonts: {
        const AnsiString ascii = WAttr(element, "ascii");
        if (!ascii.empty()) format[csFont] = FontIndexOf(ascii);
        // The first East Asian name met is kept in the reader, so a later run can carry the hint
        // without naming a font itself.
        if (EastAsiaFont.empty()) EastAsiaFont = WAttr(element, "eastAsia");
        std::string theme;
        if (GetWAttr(element, "asciiTheme", theme)) {
          // The last branch makes a temporary, so the whole expression yields a new string;
          // binding it to a const reference keeps it alive to the end of this block.
          const AnsiString& name = theme == "minorHAnsi" ? MinorFont : theme == "majorHAnsi" ? MajorFont : AnsiString();
          if (!name.empty()) format[csFont] = FontIndexOf(name);
        }
        if (WAttr(element, "hint") == "eastAsia" && !EastAsiaFont.empty()) format[csFont] = FontIndexOf(EastAsiaFont);
        break;
      }
      // An unknown character style stores -1, unlike an unknown paragraph style, which becomes 0.
      case deRStyle: format[csCharStyle] = FindSideStyle(CharStyles, Val(element)); break;
      case deSpacing: format[csSpacing] = DocxToInt(Val(element), 0); break;
      case deSz: {
        const int32_t size = DocxToInt(Val(element), 0);
        // Sizes are in half points, so the range is 1 to 1000 points. A size outside it, or an
        // unreadable one, is ignored and the earlier size stays.
        if (size >= 2 && size <= 2000) format[csSize] = size;
        break;
      }
      case deU: {
        // The current value is passed as the fallback, so an unknown underline name leaves the
        // underline as it was.
        format[csUnderline] = DocxCodeOfName(DocxUnderlineTypes, kDocxUnderlineTypeCount, Val(element),
                                             format[csUnderline]);
        std::string color;
        if (GetWAttr(element, "color", color)) format[csUnderlineColor] = static_cast<int32_t>(DocxParseColor(color));
        break;
      }
      case deVertAlign:
        switch (DocxValueIndex(Val(element))) {
          case dvSuperscript: format[csVertPos] = 1; break;
          case dvSubscript: format[csVertPos] = 2; break;
          // Any other value, "baseline" included, stores 0, which lets a run cancel a raised or
          // lowered position from elsewhere.
          default: format[csVertPos] = 0; break;
        }
        break;
      case deW: {
        const int32_t scale = DocxToInt(Val(element), 100);
        if (scale >= 1 && scale <= 600) format[csScale] = scale;
        break;
      }
      default: break;
    }
  }
  // The font's own charset where the font table gives its face another.
  if (charset >= 0 && charset <= 255 && IsDefined(format[csFont])) format[csFont] = State.FontVariantOf(format[csFont], charset);
}

// Changes only the options whose elements are present, so the caller's values serve as defaults.
// An unknown number format or restart rule falls back to 0, whereas an unknown position leaves the
// option untouched.
void TDocxReader::ReadNoteProps(TNoteOptions& options, const TXML& element) {
  for (const auto& child : element.Children()) {
    const TXML& item = *child;
    const int value = DocxValueIndex(Val(item));
    switch (ElementOf(item)) {
      case deNumFmt:
        switch (value) {
          case dvChicago: options.NumberFormat = 9; break;
          case dvLowerLetter: options.NumberFormat = 4; break;
          case dvLowerRoman: options.NumberFormat = 2; break;
          case dvUpperLetter: options.NumberFormat = 3; break;
          case dvUpperRoman: options.NumberFormat = 1; break;
          default: options.NumberFormat = 0; break;
        }
        break;
      case deNumRestart:
        options.Restart = static_cast<uint8_t>(value == dvEachPage ? 2 : value == dvEachSect ? 1 : 0);
        break;
      case deNumStart: options.FirstNumber = DocxToInt(Val(item), 1); break;
      case dePos:
        switch (value) {
          case dvBeneathText: options.Position = 2; break;
          case dvDocEnd: options.Position = 3; break;
          case dvPageBottom: options.Position = 1; break;
          case dvSectEnd: options.Position = 0; break;
          default: break;
        }
        break;
      default: break;
    }
  }
}
