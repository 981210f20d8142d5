// OpenDocument styles: the notes configuration, the default paragraph style, common and automatic
// paragraph and text styles, inheritance resolved into complete records, and date styles.
#include <algorithm>
#include <cmath>

#include "core/CodePages.h"

#include "core/FontManager.h"
#include "core/LangCase.h"
#include "core/LangTags.h"
#include "core/MeasureUnits.h"
#include "core/TabTables.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Section.h"
#include "document/StyleManager.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"
#include "formats/odt/OdtReader.h"

namespace {

// The width and type attributes modify the style only where a matching code exists: for a solid
// line double wins over bold, a wave follows the same order, and the dotted and dashed styles look
// at bold alone. A style not named here gives kUndefined, which tells ApplyProperties to leave the
// underline slot as it was.
int32_t UnderlineCode(const TXML& element, const WideString& style) {
  const bool bold = element.Attr("style:text-underline-width") == u"bold";
  const bool dbl = element.Attr("style:text-underline-type") == u"double";
  if (style == u"none") return usNone;
  if (style == u"solid") {
    if (element.Attr("style:text-line-through-mode") == u"skip-white-space") return usWords;
    return dbl ? usDouble : bold ? usThick : usSingle;
  }
  if (style == u"dotted") return bold ? usThickDotted : usDotted;
  if (style == u"dash") return bold ? usThickDash : usDash;
  if (style == u"long-dash") return bold ? usThickLongDash : usLongDash;
  if (style == u"dot-dash") return bold ? usThickDotDash : usDotDash;
  if (style == u"dot-dot-dash") return bold ? usThickDotDotDash : usDotDotDash;
  if (style == u"wave") return dbl ? usDoubleWave : bold ? usHeavyWave : usWave;
  return kUndefined;
}

// Strips spaces only; tabs and other white space stay. Text made of nothing but spaces comes back
// empty, which the font lookup in ApplyProperties relies on to fall back to the face name.
WideString Trim(const WideString& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == WideString::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// One border line as fo:border gives it: "0.06pt solid #000000" (width, style and colour in any
// order).
struct TOdtBorderLine {
  // Tells a side whose attribute is absent from one that says "none". Both have Style 0, but only
  // a given side overrides fo:border.
  bool Given = false;
  int32_t Style = 0;  // border style code, 0 none
  int32_t Width = 15;
  uint32_t Color = 0;
};

// Tokens are told apart by their form, not their place. "solid" matches no branch and keeps the
// Style 1 set at the start, as does a value that names no style. If two tokens set the same field,
// the later one wins.
TOdtBorderLine ParseBorderLine(const WideString& value) {
  TOdtBorderLine line;
  line.Given = true;
  line.Style = 1;
  size_t at = 0;
  while (at < value.size()) {
    // For the last token find gives npos, which min turns into the string's length; at then lies
    // past the end and the loop stops. Doubled spaces give empty tokens, skipped below before
    // token[0] is looked at.
    const size_t end = std::min(value.find(u' ', at), value.size());
    const WideString token = value.substr(at, end - at);
    at = end + 1;
    if (token.empty()) continue;
    if (token == u"none" || token == u"hidden") line.Style = 0;
    else if (token == u"double") line.Style = 3;
    else if (token == u"dotted") line.Style = 6;
    else if (token == u"dashed") line.Style = 7;
    else if (token == u"thin") line.Width = 15;
    else if (token == u"medium") line.Width = 30;
    else if (token == u"thick") line.Width = 60;
    else if (token[0] == u'#') {
      // A border needs a real colour, so the automatic colour is replaced by 0, the struct's own
      // default.
      const uint32_t color = OdtReader::ParseColor(token);
      line.Color = color == kAutoColor ? 0 : color;
    } else if ((token[0] >= u'0' && token[0] <= u'9') || token[0] == u'.') {
      // Held to eighths of a point, the unit the other formats keep border widths in.
      const int32_t eighths = (std::clamp(OdtReader::LengthToTwips(token), 0, 640) * 8 + 10) / 20;
      // Back to twips, rounded down. A width of 13 twips gives (13 * 8 + 10) / 20 = 5 eighths and
      // is stored as 5 * 20 / 8 = 12; 20 twips, one point, gives 8 eighths and comes back as 20.
      line.Width = eighths * 20 / 8;
    }
  }
  return line;
}

}  // namespace

// Writes only the slots whose attributes are present, so the caller's other values survive and can
// later be filled from a base style. Either target may be null: its values then land in a scratch
// record and are dropped. Attributes are handled in the order the element holds them, so where two
// write the same slot the later one wins.
void OdtReader::ApplyProperties(const TXML& properties, TParFormat* par, TCharFormat* chr) {
  TParFormat scratchPar;
  TCharFormat scratchChar;
  TParFormat& p = par != nullptr ? *par : scratchPar;
  TCharFormat& c = chr != nullptr ? *chr : scratchChar;
  // A paragraph's background and border belong to the paragraph, a text span's background to
  // its characters.
  const bool paragraph = properties.Name == "style:paragraph-properties";
  TOdtBorderLine all, sides[4];  // top, left, bottom, right
  for (int i = 0; i < properties.AttrCount(); ++i) {
    const std::string_view name = properties.AttrName(i);
    const WideString value = properties.AttrValue(i);
    if (name == "fo:background-color") {
      const uint32_t color = ParseColor(value);
      if (paragraph) SetParShading(p, color != kAutoColor, color);
      else c[csHighlight] = static_cast<int32_t>(color);
    } else if (paragraph && name == "fo:border") all = ParseBorderLine(value);
    else if (paragraph && name == "fo:border-top") sides[0] = ParseBorderLine(value);
    else if (paragraph && name == "fo:border-left") sides[1] = ParseBorderLine(value);
    else if (paragraph && name == "fo:border-bottom") sides[2] = ParseBorderLine(value);
    else if (paragraph && name == "fo:border-right") sides[3] = ParseBorderLine(value);
    else if (name == "fo:break-before") p[psPageBreakBefore] = value == u"page" ? 1 : 0;
    else if (name == "fo:color") c[csColor] = static_cast<int32_t>(ParseColor(value));
    else if (name == "fo:font-size") {
      // An absolute size is kept in half points: "12pt" becomes 24. A percentage is kept as a
      // negative number, "150%" as -150, until ReadStyles knows the base size to multiply it by.
      // Code that reads csSize before that must expect the negative form. Other units leave the
      // slot alone.
      const TMeasure size = ParseMeasure(value);
      if (size.Unit == ouPoint) c[csSize] = std::clamp(static_cast<int32_t>(std::nearbyint(size.Number * 2)), 1, 3276);
      else if (size.Unit == ouPercent) c[csSize] = -std::clamp(static_cast<int32_t>(size.Number), 1, 10000);
    } else if (name == "fo:font-style") c[csItalic] = value != u"normal" ? 1 : 0;
    else if (name == "fo:font-variant") {
      c[csSmallCaps] = value == u"small-caps" ? 1 : 0;
      // Small capitals and all capitals exclude each other, but only switching one on clears the
      // other. A plain "normal" must not wipe out what fo:text-transform has set.
      if (c[csSmallCaps] == 1) c[csAllCaps] = 0;
    } else if (name == "fo:font-weight") c[csBold] = value != u"normal" ? 1 : 0;
    else if (name == "fo:hyphenate") p[psNoHyphenation] = value != u"true" ? 1 : 0;
    else if (name == "fo:keep-together") p[psKeepTogether] = value == u"always" ? 1 : 0;
    else if (name == "fo:keep-with-next") p[psKeepNext] = value == u"always" ? 1 : 0;
    else if (name == "fo:language") {
      // "zxx" is the language tag for content without a language, so it is handled before a
      // country is asked for. Other languages need fo:country beside them, and a pair
      // LangTagToLcid does not know leaves the slot unset.
      if (value == u"zxx") {
        c[csLanguage] = 1024;
      } else if (properties.HasAttr("fo:country")) {
        const uint32_t lcid = LangTagToLcid(Narrow(value) + "-" + Narrow(properties.Attr("fo:country")));
        if (lcid != 0) c[csLanguage] = static_cast<int32_t>(lcid);
      }
    } else if (name == "fo:letter-spacing") c[csSpacing] = value == u"normal" ? 0 : LengthToTwips(value);
    else if (name == "fo:line-height") {
      // Line spacing has three forms. A percentage is a share of 240, single spacing, with
      // psLineMultiple 1: "150%" gives 360. A fixed height is stored negative with psLineMultiple
      // 0: "18pt" gives -360. The minimum height of style:line-height-at-least is stored positive,
      // also with psLineMultiple 0. The sign is thus all that separates a fixed height from a
      // minimum.
      const TMeasure height = ParseMeasure(value);
      if (height.Unit == ouPercent) {
        p[psLineSpacing] = PercentOf(240, static_cast<int32_t>(std::nearbyint(std::clamp(height.Number, 0.0, 10000.0))));
        p[psLineMultiple] = 1;
      } else if (value != u"normal") {
        p[psLineSpacing] = -LengthToTwips(value);
        p[psLineMultiple] = 0;
      }
    } else if (name == "fo:margin-bottom") p[psSpaceAfter] = LengthToTwips(value);
    else if (name == "fo:margin-left") p[psLeftIndent] = LengthToTwips(value);
    else if (name == "fo:margin-right") p[psRightIndent] = LengthToTwips(value);
    else if (name == "fo:margin-top") p[psSpaceBefore] = LengthToTwips(value);
    else if (name == "fo:orphans" || name == "fo:widows") p[psWidowControl] = ParseInt(value, 0) != 0 ? 1 : 0;
    else if (name == "fo:text-align") {
      p[psAlignment] = value == u"center"                   ? paCentre
                       : value == u"end" || value == u"right" ? paRight
                       : value == u"justify"                ? paJustify
                                                            : paLeft;
    } else if (name == "fo:text-indent") p[psFirstIndent] = LengthToTwips(value);
    else if (name == "fo:text-shadow") {
      c[csShadow] = value != u"none" ? 1 : 0;
      if (c[csShadow] == 1) c[csOutline] = 0;
    } else if (name == "fo:text-transform") {
      c[csAllCaps] = value == u"uppercase" ? 1 : 0;
      if (c[csAllCaps] == 1) c[csSmallCaps] = 0;
    } else if (name == "style:font-name") {
      // The attribute names a font face declaration, not a font. The content part is searched
      // first and the styles part second; the first family of the declaration's list is taken
      // without its apostrophes, so "'Liberation Serif', serif" gives Liberation Serif. With no
      // declaration, or one without a family, the attribute's own value serves as the font name.
      WideString family;
      for (const TXML* root : {Content, StylesRoot}) {
        const TXML& face = root->FindChild("office:font-face-decls").FindChildByAttr("style:font-face", "style:name", value);
        if (face.IsNull()) continue;
        WideString families = face.Attr("svg:font-family");
        families.erase(std::remove(families.begin(), families.end(), u'\''), families.end());
        family = Trim(families.substr(0, families.find(u',')));
        break;
      }
      if (family.empty()) family = value;
      if (FontManager != nullptr) c[csFont] = FontManager->GetFontIndex(Narrow(family), 1, false);
    } else if (name == "style:font-relief") {
      c[csEmboss] = value == u"embossed" ? 1 : 0;
      c[csEngrave] = value == u"engraved" ? 1 : 0;
    } else if (name == "style:letter-kerning") c[csKerning] = value == u"true" ? 20 : 0;
    else if (name == "style:line-height-at-least") {
      p[psLineSpacing] = LengthToTwips(value);
      p[psLineMultiple] = 0;
    } else if (name == "style:line-spacing") {
      // The distance is added to the 240 of a single line and stored as a minimum: "4pt" gives 80
      // + 240 = 320.
      p[psLineSpacing] = LengthToTwips(value) + 240;
      p[psLineMultiple] = 0;
    } else if (name == "style:tab-stop-distance") {
      const int32_t width = LengthToTwips(value);
      // This width belongs to the whole document and not to the style being read. Zero or negative
      // widths are ignored.
      if (width > 0) Doc.DefaultTabWidth = width;
    } else if (name == "style:text-line-through-style") {
      if (value == u"none") c[csStrike] = c[csDoubleStrike] = 0;
      else c[csStrike] = 1;
    } else if (name == "style:text-line-through-type") {
      c[csStrike] = value == u"double" || value == u"none" ? 0 : 1;
      c[csDoubleStrike] = value == u"double" ? 1 : 0;
    } else if (name == "style:text-outline") {
      c[csOutline] = value == u"true" ? 1 : 0;
      if (c[csOutline] == 1) c[csShadow] = 0;
    } else if (name == "style:text-position") {
      // Only the beginning of the value counts: "super 58%" gives 1 and "sub 58%" gives 2, and the
      // share of the size that follows is not used.
      c[csVertPos] = value.starts_with(u"super") ? 1 : value.starts_with(u"sub") ? 2 : 0;
    } else if (name == "style:text-scale") {
      c[csScale] = std::clamp(static_cast<int32_t>(std::nearbyint(ParseMeasure(value).Number)), 1, 600);
    } else if (name == "style:text-underline-color") c[csUnderlineColor] = static_cast<int32_t>(ParseColor(value));
    else if (name == "style:text-underline-style") {
      const int32_t code = UnderlineCode(properties, value);
      // A style UnderlineCode does not know must not overwrite the slot, or kUndefined would
      // replace a value set earlier.
      if (code != kUndefined) c[csUnderline] = code;
    } else if (name == "style:use-window-font-color") {
      if (value == u"true") c[csColor] = static_cast<int32_t>(kAutoColor);
    }
  }
  // Borders are put together after the loop, so that it does not matter whether fo:border stands
  // before or after the attributes of single sides.
  if (all.Given || sides[0].Given || sides[1].Given || sides[2].Given || sides[3].Given) {
    constexpr uint32_t kSideBits[4] = {pbTop, pbLeft, pbBottom, pbRight};
    uint32_t bits = 0;
    const TOdtBorderLine* first = nullptr;
    for (int side = 0; side < 4; ++side) {
      // A side's own attribute goes before fo:border, even when it says "none". With
      // fo:border="1pt solid #000000" and fo:border-left="none" the bits for top, bottom and right
      // are set and the left one is not.
      const TOdtBorderLine& line = sides[side].Given ? sides[side] : all;
      if (line.Style == 0) continue;
      bits |= kSideBits[side];
      // The paragraph record takes one style, width and colour for all its sides, so the first
      // visible side in the order top, left, bottom, right speaks for the others.
      if (first == nullptr) first = &line;
    }
    if (first != nullptr) SetParBorder(p, bits, first->Style, first->Width, first->Color);
    else SetParBorder(p, 0, 0, 0, 0);
  }
  if (par == nullptr) return;
  // Without a style:tab-stops child the tab slot stays as it was and can be inherited. A child
  // that is there but yields no usable stop sets it to -1, which says that the style has no tabs.
  const TXML& stops = properties.FindChild("style:tab-stops");
  if (stops.IsNull()) return;
  // ScratchTabs is a member shared with TabsRelativeToIndent, so each user empties it before
  // adding stops.
  ScratchTabs.Stops.clear();
  for (const auto& stop : stops.Children()) {
    if (stop->Name != "style:tab-stop" || !stop->HasAttr("style:position")) continue;
    const int32_t position = LengthToTwips(stop->Attr("style:position"));
    if (position <= 0) continue;
    const WideString type = stop->Attr("style:type");
    const int kind = type == u"center" ? tkCenter : type == u"right" ? tkRight : type == u"char" ? tkDecimal : tkLeft;
    const WideString leaderText = stop->Attr("style:leader-text");
    // Only the first character of the leader text chooses the leader; one other than a dot, hyphen
    // or underscore gives none.
    const char16_t first = leaderText.empty() ? 0 : leaderText[0];
    const int leader = first == u'.' ? tlDots : first == u'-' ? tlHyphens : first == u'_' ? tlUnderline : tlNone;
    ScratchTabs.AddTab(PackTabStop(std::min(position, 0xFFFFFF), kind, leader));
  }
  if (ScratchTabs.Count() > 0 && TabManager != nullptr) {
    ScratchTabs.Sort();
    p[psTabs] = TabManager->FindOrAdd(ScratchTabs);
  } else {
    p[psTabs] = -1;
  }
}

// Moves the stops of a format from positions counted from the left indent to positions counted
// from the margin: with an indent of 720 a stop at 1440 goes to 2160. The result replaces psTabs,
// so a second call on the same format would shift the stops again. The indent must be final before
// the call.
void OdtReader::TabsRelativeToIndent(TParFormat& format) {
  if (!TabsRelative || TabManager == nullptr || format[psTabs] < 0 || format[psLeftIndent] == kUndefined ||
      format[psLeftIndent] == 0)
    return;
  const TTabTable* table = TabManager->GetTable(format[psTabs]);
  if (table == nullptr) return;
  // The shifted stops are built as a new table, because the old one belongs to TabManager and
  // other formats may hold its index. Adding one indent to all stops and clamping keeps their
  // order, so no sort is needed.
  ScratchTabs.Stops.clear();
  for (const TTabStop stop : table->Stops) {
    const int32_t position = std::clamp(TabPosition(stop) + format[psLeftIndent], 0, 0xFFFFFF);
    ScratchTabs.AddTab(PackTabStop(position, TabKind(stop), TabLeader(stop)));
  }
  format[psTabs] = TabManager->FindOrAdd(ScratchTabs);
}

// Reads one paragraph or text style into the list that group selects: 0 for the common styles,
// anything else for the automatic ones. Other families and nameless styles are passed over. Links
// are kept as names only; ReadStyles turns them into indices once all styles of the document list
// are there.
void OdtReader::ReadStyle(const TXML& element, int group, bool prefix) {
  const WideString name = element.Attr("style:name");
  const WideString family = element.Attr("style:family");
  if (name.empty() || (family != u"paragraph" && family != u"text")) return;
  const bool paragraph = family == u"paragraph";
  TStyleList& list = group == 0 ? (paragraph ? Doc.Styles() : CommonTextStyles) : (paragraph ? AutoParStyles : AutoTextStyles);
  auto style = std::make_unique<TStyle>(&list);
  // Both records start out cleared, so that slots the XML does not set can be told from those it
  // does and be filled from the base later.
  ClearCharFormat(style->CharFormat);
  ClearParaFormat(style->ParFormat);
  // Automatic styles of the styles part share a list with those of the content part and may bear
  // the same names. The prefix keeps them apart: "P1" from the styles part is stored as "_qrw_P1".
  // FindStyle has to build the same string.
  style->Name = (prefix ? "_qrw_" : "") + Narrow(name);
  const WideString display = element.Attr("style:display-name");
  style->DisplayName = Narrow(display.empty() ? name : display);
  style->BasedOnName = Narrow(element.Attr("style:parent-style-name"));
  style->NextStyleName = Narrow(element.Attr("style:next-style-name"));
  // Both elements may write to both records. The text properties come second and win wherever the
  // two set the same slot.
  ApplyProperties(element.FindChild("style:paragraph-properties"), &style->ParFormat, &style->CharFormat);
  ApplyProperties(element.FindChild("style:text-properties"), &style->ParFormat, &style->CharFormat);
  // Levels count from 1 in the file and from 0 in the record: "1" becomes 0. The result is held to
  // 0 to 9, and a style without the attribute leaves the slot open to inheritance.
  if (element.HasAttr("style:default-outline-level"))
    style->ParFormat[psOutlineLevel] = std::clamp(ParseInt(element.Attr("style:default-outline-level"), 10) - 1, 0, 9);
  style->ResolvedCharFormat = style->CharFormat;
  style->ResolvedParFormat = style->ParFormat;
  // The list now owns the style and the local pointer is empty, so everything below goes through
  // added.
  TStyle* added = list.Add(std::move(style));
  added->ResolvedParFormat[psStyle] = added->ParFormat[psStyle];
  // The note-reference text styles give the formats of note marks. Their runs need no marking
  // afterwards: notes are read with their reference and label ranges.
  if (group == 0 && !paragraph) {
    // The comparison uses the display name in lower case, so "Footnote Reference" matches too.
    // What is handed on is the style's own record, before anything is inherited.
    const AnsiString shown = LangLowerCase(added->DisplayName);
    const int kind = shown == "footnote reference" ? 0 : shown == "endnote reference" ? 1 : -1;
    if (kind >= 0) Doc.NoteRefFormats[kind] = added->CharFormat;
  }
  // The key is the style's address. The map is therefore valid only as long as the styles it
  // points to, and ReadStyles clears it together with the document's list.
  if (element.HasAttr("style:master-page-name")) MasterPageOf[added] = element.Attr("style:master-page-name");
}

// Searches from the end, so of two styles with the same name the one read last is found. The
// prefix is used only while Mode is 3; in the other modes the plain name is looked up even if the
// caller asks for the prefix. An empty or unknown name gives -1.
int32_t OdtReader::FindStyle(const TStyleList& list, bool prefix, const WideString& name) const {
  if (name.empty()) return -1;
  const std::string stored = (Mode == 3 && prefix ? "_qrw_" : "") + Narrow(name);
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (list[i]->Name == stored) return i;
  return -1;
}

// The order of the passes matters. Common styles are read completely, then linked, then resolved
// against their ancestors and the defaults; only after that can automatic styles take over
// finished records from them. The note options come first and depend on none of this.
void OdtReader::ReadStyles() {
  const TXML& styles = OfficeStyles();
  // Notes configuration.
  TSection* first = Doc.SectionAt(0);
  for (const auto& child : styles.Children()) {
    if (child->Name != "text:notes-configuration" || first == nullptr) continue;
    const WideString kind = child->Attr("text:note-class");
    if (kind != u"footnote" && kind != u"endnote") continue;
    TNoteOptions& options = kind == u"footnote" ? first->Footnotes : first->Endnotes;
    const WideString format = child->Attr("style:num-format");
    // The first character alone decides, and a format not listed leaves the number format as it
    // was. The position and restart values below treat unknown words in the same way.
    if (!format.empty()) {
      switch (format[0]) {
        case u'1': options.NumberFormat = 0; break;
        case u'I': options.NumberFormat = 1; break;
        case u'i': options.NumberFormat = 2; break;
        case u'A': options.NumberFormat = 3; break;
        case u'a': options.NumberFormat = 4; break;
        default: break;
      }
    }
    const WideString position = child->Attr("text:footnotes-position");
    if (position == u"section") options.Position = 0;
    else if (position == u"page") options.Position = 1;
    else if (position == u"text") options.Position = 2;
    else if (position == u"document") options.Position = 3;
    const WideString restart = child->Attr("text:start-numbering-at");
    if (restart == u"document") options.Restart = 0;
    else if (restart == u"chapter") options.Restart = 1;
    else if (restart == u"page") options.Restart = 2;
    // The file's value lies one below the first number shown: 0 gives 1 and 4 gives 5. Clamping
    // before the addition keeps the result within 1 to 32767.
    if (child->HasAttr("text:start-value"))
      options.FirstNumber = std::clamp(ParseInt(child->Attr("text:start-value"), 0), 0, 32766) + 1;
  }

  // The default paragraph style and the common styles.
  TStyleList& document = Doc.Styles();
  document.Clear();
  MasterPageOf.clear();
  for (const auto& child : styles.Children()) {
    // The default style changes the defaults in State and makes no entry in the list. It may stand
    // after styles that depend on it, since the defaults are merged only in the resolving pass
    // further down.
    if (child->Name == "style:default-style" && child->Attr("style:family") == u"paragraph") {
      ApplyProperties(child->FindChild("style:paragraph-properties"), &State.DefaultPar, &State.DefaultChar);
      ApplyProperties(child->FindChild("style:text-properties"), &State.DefaultPar, &State.DefaultChar);
      TabsRelativeToIndent(State.DefaultPar);
    } else if (child->Name == "style:style") {
      ReadStyle(*child, 0, false);
    }
  }
  // A style may name a parent or successor that stands after it in the file, so the names are
  // looked up in a pass of their own. An unknown parent leaves BasedOn at -1, while an unknown
  // successor falls back to style 0.
  for (int32_t i = document.Count() - 1; i >= 0; --i) {
    TStyle& style = *document[i];
    WideString basedOn, next;
    AnsiToWideCP(style.BasedOnName, 0, basedOn);
    AnsiToWideCP(style.NextStyleName, 0, next);
    style.BasedOn = FindStyle(document, false, basedOn);
    const int32_t nextIndex = FindStyle(document, false, next);
    style.NextStyle = nextIndex < 0 ? 0 : nextIndex;
    style.ParFormat[psStyle] = style.ResolvedParFormat[psStyle] = i;
  }
  ResolveStyleLinks(document, State.DefaultChar);
  for (int32_t i = document.Count() - 1; i >= 0; --i) {
    TStyle& style = *document[i];
    TCharFormat& chr = style.ResolvedCharFormat;
    TParFormat& par = style.ResolvedParFormat;
    std::vector<int32_t> chain;
    document.GetBasedOnChain(i, chain);
    // Each ancestor fills only the slots still undefined, so the first one in the chain to set a
    // slot wins.
    for (const int32_t up : chain) {
      const TStyle& ancestor = *document[up];
      const int32_t own = ancestor.CharFormat[csSize];
      // A relative size is combined with each ancestor's size until an absolute one is met: -150
      // over -80 gives -120, and that over 20 gives 24. This must come before the filling below.
      // Otherwise an undefined size would first be filled with the ancestor's -80 and then be
      // multiplied by the same -80 again.
      if (chr[csSize] != kUndefined && chr[csSize] < 0 && own != kUndefined) {
        chr[csSize] = own < 0 ? MulDiv(chr[csSize], -own, 100) : MulDiv(-chr[csSize], own, 100);
      }
      FillUndefinedCharSlots(chr, ancestor.CharFormat);
      FillUndefinedParSlots(par, ancestor.ParFormat);
    }
    // No ancestor had an absolute size, so the percentage is taken of the default size: -150 of 24
    // gives 36.
    if (chr[csSize] != kUndefined && chr[csSize] < 0) chr[csSize] = MulDiv(-chr[csSize], State.DefaultChar[csSize], 100);
    FillUndefinedCharSlots(chr, State.DefaultChar);
    FillUndefinedParSlots(par, State.DefaultPar);
    // The style's own record gets the finished size too, so that it no longer holds a percentage.
    if (style.CharFormat[csSize] != kUndefined && style.CharFormat[csSize] < 0) style.CharFormat[csSize] = chr[csSize];
    // Only tabs the style sets itself are shifted here, but by the resolved indent, which may come
    // from an ancestor. The shifted table is written back so that both records name the same one.
    if (style.ParFormat[psTabs] != kUndefined && style.ParFormat[psTabs] >= 0) {
      TabsRelativeToIndent(par);
      style.ParFormat[psTabs] = par[psTabs];
    }
    par[psStyle] = i;
  }
  // Without a single common style the built-in set takes its place. The automatic styles below
  // fall back to document style 0, which needs to exist.
  if (document.Count() == 0) {
    CurrentStyleManager().AddDefaultStyles(document);
    for (int32_t i = 0; i < document.Count(); ++i) {
      document[i]->ResolvedCharFormat = DefaultCharAttrs;
      document[i]->ResolvedParFormat = DefaultParFormat;
      document[i]->ResolvedParFormat[psStyle] = i;
    }
  }
  for (const auto& child : ContentAutoStyles().Children())
    if (child->Name == "style:style") ReadStyle(*child, 1, false);
  for (const auto& child : StylesAutoStyles().Children())
    if (child->Name == "style:style") ReadStyle(*child, 1, true);
  // The outline numbering belongs to the document styles before the automatic styles take over
  // their bases: a title whose automatic style is based on "Heading" is numbered as its base.
  ReadOutlineStyle();
  // One step up is enough here: the base's resolved record already contains its whole chain and
  // the defaults. With no base found, the defaults from State are used directly.
  for (int32_t i = AutoParStyles.Count() - 1; i >= 0; --i) {
    TStyle& style = *AutoParStyles[i];
    WideString basedOn;
    AnsiToWideCP(style.BasedOnName, 0, basedOn);
    const int32_t base = FindStyle(document, false, basedOn);
    if (base >= 0) {
      FillUndefinedCharSlots(style.ResolvedCharFormat, document[base]->ResolvedCharFormat);
      FillUndefinedParSlots(style.ResolvedParFormat, document[base]->ResolvedParFormat);
      style.BasedOn = base;
    } else {
      FillUndefinedCharSlots(style.ResolvedCharFormat, State.DefaultChar);
      FillUndefinedParSlots(style.ResolvedParFormat, State.DefaultPar);
      style.BasedOn = -1;
    }
    // A relative size over its base's resolved size.
    if (style.ResolvedCharFormat[csSize] < 0) {
      // A size of -150 over a base of 20 gives 30. Only the resolved record is changed; the
      // style's own record keeps the percentage.
      const int32_t baseSize = base >= 0 ? document[base]->ResolvedCharFormat[csSize] : State.DefaultChar[csSize];
      style.ResolvedCharFormat[csSize] = MulDiv(-style.ResolvedCharFormat[csSize], baseSize, 100);
    }
    // Paragraphs name the document style their automatic style is based on.
    style.ResolvedParFormat[psStyle] = base >= 0 ? base : 0;
    // As with the common styles, only the style's own tabs are shifted. Tabs taken over from the
    // base have been handled there already, and a second shift would move them too far.
    if (style.ParFormat[psTabs] != kUndefined && style.ParFormat[psTabs] >= 0) {
      TabsRelativeToIndent(style.ResolvedParFormat);
      style.ParFormat[psTabs] = style.ResolvedParFormat[psTabs];
    }
  }
}

// Builds a picture string such as "dd.MM.yyyy" by walking through the parts of a date or time
// style in their order. In each place searched a date style goes before a time style of the same
// name, and the content part's automatic styles go before the other two places.
AnsiString OdtReader::DateStyleFormat(const WideString& name) {
  const TXML* style = &XmlNull();
  for (const TXML* root : {&ContentAutoStyles(), &StylesAutoStyles(), &OfficeStyles()}) {
    style = &root->FindChildByAttr("number:date-style", "style:name", name);
    if (style->IsNull()) style = &root->FindChildByAttr("number:time-style", "style:name", name);
    if (!style->IsNull()) break;
  }
  AnsiString picture;
  // Looked up ahead of the loop because the mark usually follows the hours, whose letter depends
  // on it: long hours, ":", long minutes and the mark give "hh:mmtt", without the mark "HH:mm".
  const bool amPm = !style->FindChild("number:am-pm").IsNull();
  for (const auto& child : style->Children()) {
    const bool isShort = child->Attr("number:style") == u"short";
    const std::string_view part = child->Name;
    if (part == "number:am-pm") picture += "tt";
    else if (part == "number:day") picture += isShort ? "d" : "dd";
    else if (part == "number:day-of-week") picture += isShort ? "ddd" : "dddd";
    else if (part == "number:hours") picture += amPm ? (isShort ? "h" : "hh") : (isShort ? "H" : "HH");
    else if (part == "number:minutes") picture += isShort ? "m" : "mm";
    else if (part == "number:month") {
      // Months take the capital M, as the small m stands for minutes. Textual months use three or
      // four letters, numeric ones one or two.
      if (child->Attr("number:textual") == u"true") picture += isShort ? "MMM" : "MMMM";
      else picture += isShort ? "M" : "MM";
    } else if (part == "number:seconds") picture += isShort ? "s" : "ss";
    else if (part == "number:text") {
      // The literal text may sit in a child element instead of in the part itself, so the child is
      // preferred when there is one.
      const TXML& text = child->FindChild("content:qrw");
      picture += Narrow(text.IsNull() ? child->Text : text.Text);
    } else if (part == "number:year") picture += isShort ? "yy" : "yyyy";
  }
  return picture;
}
