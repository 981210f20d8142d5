/*
 * Translates between the strings of WordprocessingML and the numbers the program works with.
 * Element and attribute value names become enum positions by bisection in two sorted tables.
 * Highlight, underline, border and number format names go through name and code tables scanned
 * from the top, in either direction. Colours, integers and switches have their own parsers, which
 * answer unreadable text with a fallback value. The tables are constant; the shared state touched
 * is TabManager, where merging paragraph formats may register a new tab table.
 */
#include "formats/docx/DocxVocabulary.h"

#include <algorithm>
#include <charconv>

#include "core/NumberWords.h"
#include "core/TabTables.h"
#include "core/Types.h"

namespace {

// Both tables are sorted by byte value, so bisection with std::string_view's ordinal compare
// finds a name; entry 0 (empty) sorts below every name.
constexpr std::string_view kElementNames[deElementCount] = {
    "", "autoHyphenation", "b", "bookmarkEnd", "bookmarkStart", "br", "caps", "col", "color", "cols",
    "contextualSpacing", "defaultTabStop", "doNotHyphenateCaps", "docDefaults", "drawing", "dstrike", "emboss",
    "endnotePr", "endnoteRef", "endnoteReference", "evenAndOddHeaders", "fldChar", "fldSimple", "footerReference",
    "footnotePr", "footnoteRef", "footnoteReference", "headerReference", "highlight", "hyperlink", "hyphenationZone",
    "i", "imprint", "ind", "instrText", "isLgl", "jc", "keepLines", "keepNext", "kerning", "lang", "lvl", "lvlJc",
    "lvlPicBulletId", "lvlRestart", "lvlText", "mirrorMargins", "noBreakHyphen", "noEndnote", "noProof", "numFmt",
    "numPr", "numRestart", "numStart", "numStyleLink", "object", "outline", "outlineLvl", "p", "pPr", "pStyle",
    "pageBreakBefore", "pgMar", "pgNum", "pgNumType", "pgSz", "pict", "pos", "position", "ptab", "r", "rFonts", "rPr",
    "rStyle", "sectPr", "shadow", "shd", "smallCaps", "softHyphen", "spacing", "start", "strike", "style", "suff",
    "suppressAutoHyphens", "sym", "sz", "t", "tab", "tabs", "tbl", "tc", "titlePg", "tr", "trPr", "type", "u",
    "vertAlign", "w", "widowControl", "zoom"};

// Each position must match the TDocxValue enumerator of that name: "begin" is entry 2 and dvBegin
// is 2. A new value goes into both lists at its sorted place, or later names answer with a
// neighbour's number.
constexpr std::string_view kValueNames[dvValueCount] = {
    "", "bar", "begin", "beneathText", "bestFit", "both", "bullet", "cardinalText", "center", "character",
    "chicago", "clear", "column", "continuous", "decimal", "decimalZero", "default", "docEnd", "dot", "eachPage",
    "eachSect", "end", "even", "evenPage", "first", "fullPage", "heavy", "hyphen", "left", "lowerLetter",
    "lowerRoman", "middleDot", "none", "nothing", "numbering", "oddPage", "ordinal", "ordinalText", "page",
    "pageBottom", "paragraph", "right", "sectEnd", "separate", "space", "subscript", "superscript", "textFit",
    "textWrapping", "underscore", "upperLetter", "upperRoman"};

// Checks order and, indirectly, completeness: a missing name leaves an empty string at the end of
// the fixed-size array, which sorts below "zoom" and stops the build. It does not notice two
// enumerators swapped in the header.
static_assert(std::is_sorted(std::begin(kElementNames), std::end(kElementNames)));
static_assert(std::is_sorted(std::begin(kValueNames), std::end(kValueNames)));

// Skips entry 0 so that its position can mean "not found". lower_bound only gives the first entry
// not below the name, hence the equality test: "center1" lands on "character", differs from it and
// yields 0.
int FindSorted(const std::string_view* table, int count, std::string_view name) {
  if (name.empty()) return 0;
  const auto* end = table + count;
  const auto* at = std::lower_bound(table + 1, end, name);
  return at != end && *at == name ? static_cast<int>(at - table) : 0;
}

}  // namespace

// Red sits in the lowest byte, so "blue" is 0xFF0000 and "darkRed" 0x000080. Code is signed, which
// is why the automatic colour is cast here and cast back in DocxHighlightFromName.
const TDocxNamedCode DocxHiliteColors[kDocxHiliteColorCount] = {
    {"black", 0x000000},       {"blue", 0xFF0000},      {"cyan", 0xFFFF00},
    {"darkBlue", 0x800000},    {"darkCyan", 0x808000},  {"darkGray", 0x808080},
    {"darkGreen", 0x008000},   {"darkMagenta", 0x800080}, {"darkRed", 0x000080},
    {"darkYellow", 0x008080},  {"green", 0x00FF00},     {"lightGray", 0xC0C0C0},
    {"magenta", 0xFF00FF},     {"none", static_cast<int32_t>(kAutoColor)}, {"red", 0x0000FF},
    {"white", 0xFFFFFF},       {"yellow", 0x00FFFF}};

const TDocxNamedCode DocxUnderlineTypes[kDocxUnderlineTypeCount] = {
    {"dash", 7},       {"dashDotDotHeavy", 26}, {"dashDotHeavy", 25}, {"dashedHeavy", 23}, {"dashLong", 39},
    {"dashLongHeavy", 55}, {"dotDash", 9},     {"dotDotDash", 10},   {"dotted", 4},       {"dottedHeavy", 20},
    {"double", 3},     {"none", 0},            {"single", 1},        {"thick", 6},        {"wave", 11},
    {"wavyDouble", 43}, {"wavyHeavy", 27},     {"words", 2}};

// DocxNameOfCode takes the first match, so code 255 turns back into "nil"; moving "none" above it
// would change that answer.
const TDocxNamedCode DocxBorderTypes[kDocxBorderTypeCount] = {
    {"dashDotStroked", 23},         {"dashed", 7},
    {"dashSmallGap", 22},           {"dotDash", 8},
    {"dotDotDash", 9},              {"dotted", 6},
    {"double", 3},                  {"doubleWave", 21},
    {"inset", 27},                  {"nil", 255},
    {"none", 255},                  {"outset", 26},
    {"single", 1},                  {"thick", 2},
    {"thickThinLargeGap", 18},      {"thickThinMediumGap", 15},
    {"thickThinSmallGap", 12},      {"thinThickLargeGap", 17},
    {"thinThickMediumGap", 14},     {"thinThickSmallGap", 11},
    {"thinThickThinLargeGap", 19},  {"thinThickThinMediumGap", 16},
    {"thinThickThinSmallGap", 13},  {"threeDEmboss", 24},
    {"threeDEngrave", 25},          {"triple", 10},
    {"wave", 20}};

const TDocxNamedCode DocxNumFormats[kDocxNumFormatCount] = {
    {"bullet", 23},      {"cardinalText", 6}, {"decimal", 0}, {"decimalZero", 22}, {"lowerLetter", 4},
    {"lowerRoman", 2},   {"none", 255},       {"ordinal", 5}, {"ordinalText", 7},  {"upperLetter", 3},
    {"upperRoman", 1}};

const std::string_view DocxTableConditions[kDocxTableConditionCount] = {
    "band1Horz", "band1Vert", "band2Horz", "band2Vert", "firstCol", "firstRow", "lastCol",
    "lastRow",   "neCell",    "nwCell",    "seCell",    "swCell",   "wholeTable"};

std::string_view DocxElementName(int index) {
  return index >= 0 && index < deElementCount ? kElementNames[index] : std::string_view();
}

std::string_view DocxValueName(int index) {
  return index >= 0 && index < dvValueCount ? kValueNames[index] : std::string_view();
}

// The length test comes first, so name[0] and name[1] exist when they are read. For "w:br" the
// search gets "br" and returns 5, the value of deBr.
int DocxElementIndex(std::string_view name) {
  if (name.size() <= 2 || name[0] != 'w' || name[1] != ':') return 0;
  return FindSorted(kElementNames, deElementCount, name.substr(2));
}

int DocxValueIndex(std::string_view value) { return FindSorted(kValueNames, dvValueCount, value); }

int32_t DocxCodeOfName(const TDocxNamedCode* table, int count, std::string_view name, int32_t fallback) {
  for (int i = 0; i < count; ++i)
    if (table[i].Name == name) return table[i].Code;
  return fallback;
}

std::string_view DocxNameOfCode(const TDocxNamedCode* table, int count, int32_t code) {
  for (int i = 0; i < count; ++i)
    if (table[i].Code == code) return table[i].Name;
  return {};
}

int DocxTableConditionIndex(std::string_view name) {
  for (int i = 0; i < kDocxTableConditionCount; ++i)
    if (DocxTableConditions[i] == name) return i;
  return -1;
}

// HexToInt signals unreadable text with kUndefined. Swapping the outer bytes gives the model's
// order: "FF8000" reads as 0xFF8000 and becomes 0x0080FF. The masks drop bits above the low 24.
uint32_t DocxParseColor(std::string_view value) {
  if (value == "auto") return kAutoColor;
  const int32_t rgb = HexToInt(AnsiString(value));
  if (rgb == kUndefined) return kAutoColor;
  const auto bits = static_cast<uint32_t>(rgb);
  return (bits >> 16 & 0xFF) | (bits & 0xFF00) | (bits & 0xFF) << 16;
}

// The reverse of DocxParseColor: bytes leave lowest first, so 0x0080FF gives FF, 80, 00 and the
// text "FF8000". The top byte counts only in the comparison with kAutoColor.
std::string DocxFormatColor(uint32_t color) {
  if (color == kAutoColor) return "auto";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t bytes[3] = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                            static_cast<uint8_t>(color >> 16)};
  std::string text;
  for (const uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

uint32_t DocxHighlightFromName(std::string_view name) {
  return static_cast<uint32_t>(
      DocxCodeOfName(DocxHiliteColors, kDocxHiliteColorCount, name, static_cast<int32_t>(kAutoColor)));
}

int32_t DocxToInt(std::string_view text, int32_t fallback) {
  if (text.empty()) return fallback;
  // from_chars takes no "+"; a leading plus is a sign the decimal reading accepts.
  const char* first = text.data();
  const char* last = first + text.size();
  // The plus is skipped only before something other than a minus, so "+5" is 5 while "+-5" and a
  // lone "+" give the fallback.
  if (*first == '+' && text.size() > 1 && first[1] != '-') ++first;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // A number too large for 32 bits sets error, and "12pt" stops with end at the "p"; both give the
  // fallback.
  return error == std::errc() && end == last ? value : fallback;
}

// Case counts, and an empty string is false, so a caller must deal itself with a switch element
// that has no value.
bool DocxIsTrue(std::string_view value) { return value == "on" || value == "1" || value == "true"; }

// Call it from the nearest level outwards, since a slot the target already has is not replaced.
// psTabs holds the number of a table in TabManager, so equal numbers mean the same stops and need
// no merging.
void DocxMergeParaFormat(TParFormat& target, const TParFormat& source) {
  const int32_t sourceTabs = source[psTabs];
  if (target[psTabs] == kUndefined) {
    target[psTabs] = sourceTabs;
  } else if (sourceTabs != kUndefined && sourceTabs != -1 && sourceTabs != target[psTabs] && TabManager != nullptr) {
    // The union goes into a fresh table, leaving the two registered ones as they are. With target
    // stops at 720 and 1440 and source stops at 720 and 2880, the result has 720 from the target,
    // 1440 and 2880.
    TTabTable merged;
    if (const TTabTable* own = TabManager->GetTable(target[psTabs])) merged.Assign(*own);
    if (const TTabTable* inherited = TabManager->GetTable(sourceTabs))
      for (const TTabStop stop : inherited->Stops)
        if (!merged.HasTabAt(TabPosition(stop))) merged.AddTab(stop);
    merged.Sort();
    target[psTabs] = TabManager->FindOrAdd(merged);
  }
  for (int slot = 0; slot < kParSlotCount; ++slot)
    if (slot != psTabs && target[slot] == kUndefined) target[slot] = source[slot];
}
