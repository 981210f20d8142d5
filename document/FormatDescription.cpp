/*
 * Turns a character and a paragraph format record into one line of English phrases. DescribeFormat
 * copies the character record, fills in font and size when asked, then passes one TPhrases
 * collector through DescribeChars and DescribePar, so character phrases come before paragraph
 * phrases. Undefined slots add nothing, and the order of the tests fixes the order of the phrases.
 * Names of fonts, colors, tabs and lists are looked up in the shared managers and the handle
 * table; a font or tab table that cannot be found is left out.
 */
#include "document/FormatDescription.h"

#include <cstdio>
#include <string>

#include "core/Colors.h"
#include "core/FontManager.h"
#include "core/LangCase.h"
#include "core/MeasureUnits.h"
#include "core/TabTables.h"
#include "core/TextRoutines.h"
#include "core/Vocabulary.h"
#include "document/AutoList.h"
#include "document/CharFormat.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/ParFormat.h"

namespace {

// Special highlight values, cast to signed because the format slots are signed 32-bit integers.
constexpr int32_t kAnyColor = static_cast<int32_t>(0xFE000000u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// The underline values in the order of the vocabulary's underline names.
constexpr int32_t kUnderlineValues[18] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};

// Collects phrases and puts the separator only between them: "bold" and "italic" with "; " give
// "bold; italic", with nothing at either end.
class TPhrases {
public:
  explicit TPhrases(const AnsiString& separator) : FSeparator(separator) {}
  void Add(const AnsiString& phrase) {
    if (!FText.empty()) FText += FSeparator;
    FText += phrase;
  }
  // Lowers the whole phrase, so a color name loses its capitals too.
  void AddLower(const AnsiString& phrase) { Add(LangLowerCase(phrase)); }
  const AnsiString& Text() const { return FText; }

private:
  AnsiString FSeparator;
  AnsiString FText;
};

// The shortest decimal form (up to 15 significant digits) with the user's decimal separator.
AnsiString GeneralNumber(double value) {
  char text[40];
  // Comparing with 0 also catches negative zero, which would otherwise print as "-0".
  std::snprintf(text, sizeof text, "%.15g", value == 0 ? 0.0 : value);
  return LocalizeDecimalSeparator(text);
}

AnsiString Int(int32_t value) { return std::to_string(value); }
int32_t Magnitude(int32_t value) { return value < 0 ? -value : value; }  // never kUndefined here

// Twips as points in tenths of a point.
AnsiString Points(int32_t twips) { return GeneralNumber(TwipsToPt100(twips) / 100.0); }

AnsiString FontName(int32_t font) {
  // The face the entry is bound to when it has one (a name asked for with another case or
  // with a style word after it is described by the installed family's name).
  if (FontManager && font >= 0 && font < FontManager->FontCount()) return FontManager->FontName(font);
  // The empty name tells DescribeChars to leave out the font phrase.
  return AnsiString();
}

AnsiString ColorName(int32_t color) { return TColorManager::GetColorName(static_cast<uint32_t>(color)); }

void DescribeChars(const TCharFormat& c, TPhrases& out) {
  if (IsDefined(c[csFont])) {
    const AnsiString name = FontName(c[csFont]);
    if (!name.empty()) out.Add("font: " + name);
  }
  // Half points to points: 25 reads "12.5 pt".
  if (IsDefined(c[csSize])) out.Add("font size: " + GeneralNumber(c[csSize] / 2.0) + " pt");
  if (IsDefined(c[csBold])) out.Add(c[csBold] ? "bold" : "not bold");
  if (IsDefined(c[csItalic])) out.Add(c[csItalic] ? "italic" : "not italic");
  // "not strike" needs double strike to be explicitly off as well. With strike 0 and double strike
  // 1 only "double strike" is written, and with double strike undefined nothing is said.
  if (IsDefined(c[csStrike])) {
    if (c[csStrike] == 1)
      out.Add("strike");
    else if (c[csDoubleStrike] == 0)
      out.Add("not strike");
  }
  if (c[csDoubleStrike] == 1) out.Add("double strike");
  if (IsDefined(c[csUnderline])) {
    // The two tables run in parallel, so UnderlineNames may not hold more than the 18 values
    // listed here. Value 11 sits at index 9 and takes the tenth name; a value not in the table
    // adds no phrase.
    for (size_t i = 0; i < UnderlineNames.size(); ++i) {
      if (kUnderlineValues[i] == c[csUnderline]) out.Add(AnsiString(UnderlineNames[i]));
    }
  }
  if (IsDefined(c[csUnderlineColor])) out.AddLower("underline color: " + ColorName(c[csUnderlineColor]));
  // Only the low byte decides whether capitals are on, here and for all caps below.
  if (IsDefined(c[csSmallCaps]) && (c[csSmallCaps] & 0xFF) != 0) out.Add("small caps");
  // "no caps" needs both slots to be exactly 0, so it never follows "small caps" and is not
  // claimed while small caps is undefined.
  if (IsDefined(c[csAllCaps])) {
    if ((c[csAllCaps] & 0xFF) != 0)
      out.Add("all caps");
    else if (c[csAllCaps] == 0 && c[csSmallCaps] == 0)
      out.Add("no caps");
  }
  // Rows follow the slot order from csShadow to csEngrave and the column is off or on; a change to
  // those slots must be matched here.
  static const char* const kEffects[4][2] = {
      {"no shadow", "shadow"}, {"no outline", "outline"}, {"no emboss", "emboss"}, {"no engrave", "engrave"}};
  for (int slot = csShadow; slot <= csEngrave; ++slot) {
    if (IsDefined(c[slot])) out.Add(kEffects[slot - csShadow][c[slot] != 0 ? 1 : 0]);
  }
  if (IsDefined(c[csColor])) out.AddLower("font color: " + ColorName(c[csColor]));
  if (IsDefined(c[csHighlight])) {
    // The special values are tested before the color lookup, and their phrases go through Add so
    // that "(Any)" and "(None)" keep their capitals.
    if (c[csHighlight] == kAnyColor)
      out.Add("highlight color: (Any)");
    else if (c[csHighlight] == kNoColor)
      out.Add("highlight color: (None)");
    else
      out.AddLower("highlight color: " + ColorName(c[csHighlight]));
  }
  // An undefined slot matches no case, so no separate test is needed.
  switch (c[csVertPos]) {
    case 0: out.Add("no scripts"); break;
    case 1: out.Add("superscript"); break;
    case 2: out.Add("subscript"); break;
    default: break;
  }
  if (IsDefined(c[csScale])) out.Add(c[csScale] == 100 ? "no character scaling" : "character scale: " + Int(c[csScale]) + "%");
  if (IsDefined(c[csSpacing]))
    out.Add(c[csSpacing] == 0 ? "normal character spacing" : "character spacing: " + Points(c[csSpacing]) + " pt");
  // Whole points, positive upwards: -3 reads "vertical offset down: 3 pt". The negation is done in
  // 64 bits because the lowest 32-bit value has no positive counterpart.
  if (IsDefined(c[csRaise])) {
    if (c[csRaise] == 0)
      out.Add("no vertical offset");
    else if (c[csRaise] > 0)
      out.Add("vertical offset up: " + Int(c[csRaise]) + " pt");
    else
      out.Add("vertical offset down: " + std::to_string(-static_cast<int64_t>(c[csRaise])) + " pt");
  }
  // The threshold is in half points and the integer division drops an odd half: 25 reads "12 pt".
  if (IsDefined(c[csKerning]))
    out.Add(c[csKerning] == 0 ? "no kerning" : "kerning: " + Int(c[csKerning] / 2) + " pt and greater");
}

// Empty when there is no tab manager or no such table, which makes DescribePar skip the phrase.
// Stops are joined with ", " whatever separator the caller chose.
AnsiString TabStops(int32_t tableIndex) {
  const TTabTable* table = TabManager ? TabManager->GetTable(tableIndex) : nullptr;
  if (!table) return AnsiString();
  AnsiString text;
  for (TTabStop stop : table->Stops) {
    if (!text.empty()) text += ", ";
    const AnsiString position = TwipsToMeasurementText(TabPosition(stop));
    const int kind = TabKind(stop);
    // The kind's name is a pattern with the position put in place of "%s"; a kind beyond the table
    // shows the bare position. Every name must contain "%s", since replace throws when find comes
    // back empty-handed.
    AnsiString phrase(kind < static_cast<int>(TabKindNames.size()) ? TabKindNames[static_cast<size_t>(kind)] : "%s");
    phrase.replace(phrase.find("%s"), 2, position);
    text += phrase;
  }
  return text;
}

// Called only for a nonzero list slot. A handle that no longer resolves, a list of several levels
// and a single level without a number format all fall through to the outline phrase.
AnsiString ListPhrase(const TParFormat& p) {
  const TAutoList* list = ListFromHandle(static_cast<uint32_t>(p[psList]));
  if (list && list->IsSingleLevel()) {
    const int32_t format = list->Level(0).NumberFormat;
    if (IsBulletFormat(format)) return "simple bulleted list";
    if (format != nfNone) return "simple numbered list";
  }
  // Levels count from 0 and are shown from 1; an undefined level reads "level 1".
  const int32_t level = IsDefined(p[psListLevel]) ? p[psListLevel] : 0;
  return "outline list (level " + std::to_string(static_cast<int64_t>(level) + 1) + ")";
}

void DescribePar(const TParFormat& p, TPhrases& out) {
  const int32_t first = p[psFirstIndent];
  const bool hanging = IsDefined(first) && first < 0;
  if (IsDefined(first))
    out.Add(hanging ? "first line outdent: " + TwipsToMeasurementText(Magnitude(first))
                    : "first line indent: " + TwipsToMeasurementText(first));
  // With a hanging indent the figure given is where the first line starts: left 720 and first -360
  // give an outdent of 360 and a left indent of 360 twips.
  if (IsDefined(p[psLeftIndent]))
    out.Add("left indent: " + TwipsToMeasurementText(hanging ? p[psLeftIndent] + first : p[psLeftIndent]));
  // Both slots are needed, because psLineMultiple decides whether the spacing is a multiple of a
  // line or a height in twips.
  if (IsDefined(p[psLineSpacing]) && IsDefined(p[psLineMultiple])) {
    const int32_t spacing = p[psLineSpacing];
    if (p[psLineMultiple] != 0) {
      // As a multiple, 240 stands for one line, so 276 reads "1.15".
      if (spacing == 240)
        out.Add("single line spacing");
      else if (spacing == 360)
        out.Add("1.5 lines spacing");
      else if (spacing == 480)
        out.Add("double line spacing");
      else
        out.Add("single line spacing multiple: " + GeneralNumber(spacing / 240.0));
    } else if (spacing <= 0) {
      // The sign tells an exact height from a minimum one: -240 is exactly 12 pt, 240 at least 12
      // pt.
      out.Add("line spacing exactly: " + Points(Magnitude(spacing)) + " pt");
    } else {
      out.Add("line spacing at least: " + Points(spacing) + " pt");
    }
  }
  if (IsDefined(p[psRightIndent])) out.Add("right indent: " + TwipsToMeasurementText(p[psRightIndent]));
  static const char* const kAlignments[4] = {"left alignment", "centered alignment", "right alignment",
                                             "justified alignment"};
  // The range test keeps the index inside the table and also drops an undefined alignment.
  if (p[psAlignment] >= 0 && p[psAlignment] <= 3) out.Add(kAlignments[p[psAlignment]]);
  if (IsDefined(p[psKeepNext])) out.Add(p[psKeepNext] ? "keep with next paragraph" : "do not keep with next paragraph");
  if (IsDefined(p[psKeepTogether]))
    out.Add(p[psKeepTogether] ? "keep paragraph lines together" : "do not keep paragraph lines together");
  if (IsDefined(p[psPageBreakBefore])) out.Add(p[psPageBreakBefore] ? "page break before" : "no page break before");
  if (IsDefined(p[psWidowControl])) out.Add(p[psWidowControl] ? "widow/orphan control" : "no widow/orphan control");
  // Only an explicit 1 is described; hyphenation left on adds nothing.
  if (p[psNoHyphenation] == 1) out.Add("do not hyphenate");
  // The value -20 marks automatic spacing and is written as "Auto" without a unit.
  for (int slot : {psSpaceBefore, psSpaceAfter}) {
    if (!IsDefined(p[slot])) continue;
    const AnsiString value = p[slot] == -20 ? AnsiString("Auto") : Points(p[slot]) + " pt";
    out.Add((slot == psSpaceBefore ? "spacing before: " : "spacing after: ") + value);
  }
  if (IsDefined(p[psNoSpaceSameStyle])) {
    static const char* const kPhrase = "don't add space between paragraphs of the same style";
    out.Add(p[psNoSpaceSameStyle] ? AnsiString(kPhrase) : "reset \"" + AnsiString(kPhrase) + "\"");
  }
  // Levels 0 to 8 are shown as 1 to 9, and 9 itself means body text.
  if (IsDefined(p[psOutlineLevel]))
    out.Add("outline level: " + (p[psOutlineLevel] == 9 ? AnsiString("body text")
                                                          : std::to_string(static_cast<int64_t>(p[psOutlineLevel]) + 1)));
  // -1 means the paragraph has no tab table.
  if (IsDefined(p[psTabs]) && p[psTabs] != -1) {
    const AnsiString stops = TabStops(p[psTabs]);
    if (!stops.empty()) out.Add("tabs: " + stops);
  }
  if (IsDefined(p[psList]) && p[psList] != 0) out.Add(ListPhrase(p));
}

}  // namespace

AnsiString DescribeFormat(const TCharFormat& charFormat, const TParFormat& parFormat, const AnsiString& separator,
                          bool withDefaults) {
  // Defaults are filled into a copy, so the caller's record keeps its undefined slots.
  TCharFormat c = charFormat;
  if (withDefaults) {
    if (!IsDefined(c[csFont])) c[csFont] = ::DefaultCharAttrs[csFont];
    if (!IsDefined(c[csSize])) c[csSize] = ::DefaultCharAttrs[csSize];
  }
  TPhrases out(separator);
  DescribeChars(c, out);
  DescribePar(parFormat, out);
  return out.Text();
}
