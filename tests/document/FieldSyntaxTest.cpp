/*
 * Checks how field instructions, the text that says what a field shows, are split into arguments,
 * read into options and built from them, and how field results and note marks are formatted. Most
 * tests run a table of instructions or a few direct calls; those for hyperlinks and tables of
 * contents build an instruction first and then parse it, so that writer and reader must agree on
 * quoting. Several parse calls reuse the output variables of the call before, which also shows
 * that old values are replaced. The last test feeds the parsers thousands of short texts made of
 * quotes, backslashes, blanks and a few plain characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Section.h"
#include "document/StyleList.h"

namespace {

using Tokens = std::vector<std::string>;

// The first word is the field's keyword and is not among the tokens, so "PAGE" gives none. Inside
// quotes a backslash escapes a quote or another backslash; outside them it stays, as in \l. A
// closing quote ends its token even with no blank after it, and an empty pair of quotes gives no
// token at all.
TEST(FieldInstruction, SplitHandlesQuotesEscapesAndBlanks) {
  const struct {
    std::string instruction;
    Tokens expect;
  } cases[] = {
      {R"(HYPERLINK "http://a.example/x y" \l "say \"hi\"")", {"http://a.example/x y", "\\l", "say \"hi\""}},
      {"PAGE", {}},
      {"", {}},
      {"TOC  \\o   \"1-3\"  ", {"\\o", "1-3"}},
      {R"(REF "quoted"tail)", {"quoted", "tail"}},
      {R"(INCLUDEPICTURE "C:\\pics\\a.png")", {"C:\\pics\\a.png"}},
      {R"(SYMBOL 183 \f "Symbol" \s 10)", {"183", "\\f", "Symbol", "\\s", "10"}},
      {R"(REF "")", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitFieldInstruction(c.instruction), c.expect) << c.instruction;
}

TEST(FieldInstruction, HyperlinksSurviveBuildAndParse) {
  const struct {
    std::string target, bookmark, tooltip;
    std::string instruction;
    std::string parsedTarget;
  } cases[] = {
      {"http://a.example/", "", "", R"(HYPERLINK "http://a.example/")", "http://a.example/"},
      {"someone@a.example", "", "", R"(HYPERLINK "mailto:someone@a.example")", "mailto:someone@a.example"},
      {"http://u@a.example/", "", "", R"(HYPERLINK "http://u@a.example/")", "http://u@a.example/"},
      {"", "Chapter 2", "", R"(HYPERLINK \l "Chapter 2")", ""},
      {"doc.rtf", "b\"q", "Say \"hi\"", R"(HYPERLINK "doc.rtf" \l "b\"q" \o "Say \"hi\"")", "doc.rtf"},
      {"C:\\dir\\f.rtf", "", "", R"(HYPERLINK "C:\\dir\\f.rtf")", "C:\\dir\\f.rtf"},
  };
  for (const auto& c : cases) {
    const std::string built = BuildHyperlinkInstruction(c.target, c.bookmark, c.tooltip);
    EXPECT_EQ(built, c.instruction);
    std::string target, bookmark, tooltip;
    ParseHyperlinkInstruction(built, target, bookmark, tooltip);
    EXPECT_EQ(target, c.parsedTarget) << built;
    EXPECT_EQ(bookmark, c.bookmark) << built;
    EXPECT_EQ(tooltip, c.tooltip) << built;
  }
}

TEST(FieldInstruction, TocOptionsSurviveBuildAndParse) {
  // The defaults show page numbers that are not right-aligned, hence \p with a blank and no \r.
  EXPECT_EQ(BuildTocInstruction(TTocOptions{}), R"(TOC \h \o "1-3" \p " ")");

  TTocOptions options;
  options.RightAligned = 1;
  options.Leader = 2;
  options.OutlineLevels = 5;
  options.HasSeparator = 1;
  options.Separator = "a\"b";
  const std::string built = BuildTocInstruction(options);
  // The leader is written one higher than it is stored: 2 becomes \r3, and parsing takes the one
  // off again. Right alignment puts \r where the default has \p.
  EXPECT_EQ(built, R"(TOC \h \o "1-5" \r3 \e "a\"b")");
  TTocOptions parsed;
  ParseTocInstruction(built, parsed);
  EXPECT_EQ(parsed.ShowPageNumbers, 1);
  EXPECT_EQ(parsed.RightAligned, 1);
  EXPECT_EQ(parsed.Leader, 2);
  EXPECT_EQ(parsed.OutlineLevels, 5);
  EXPECT_EQ(parsed.HasSeparator, 1);
  EXPECT_EQ(parsed.Separator, "a\"b");

  ParseTocInstruction(R"(TOC \n \o "1-12")", parsed);  // 2 is the last character
  EXPECT_EQ(parsed.ShowPageNumbers, 0);
  EXPECT_EQ(parsed.OutlineLevels, 2);
  // An upper level of 0 is raised to 1, the least the options may hold.
  ParseTocInstruction(R"(TOC \o "1-0")", parsed);
  EXPECT_EQ(parsed.OutlineLevels, 1);
  // The 3 is the default, not a value left over: the call before set 1, so parsing resets the
  // options before it reads the switches.
  ParseTocInstruction(R"(TOC \o "2-4" \h)", parsed);  // not a span from 1: passed over
  EXPECT_EQ(parsed.OutlineLevels, 3);
}

TEST(FieldInstruction, SymbolCodeAndFont) {
  std::string font;
  EXPECT_EQ(ParseSymbolInstruction(R"(SYMBOL 8364 \f "Arial" \u)", font), 8364);
  EXPECT_EQ(font, "Arial");
  // Without a code the result is 63, the question mark, and the font left by the call before is
  // cleared.
  EXPECT_EQ(ParseSymbolInstruction("SYMBOL", font), 63);
  EXPECT_EQ(font, "");
  // A code too large for 32 bits stops at the largest value and does not wrap round.
  EXPECT_EQ(ParseSymbolInstruction("SYMBOL 99999999999999", font), INT32_MAX);
  // A quote that is never closed runs to the end of the instruction.
  EXPECT_EQ(ParseSymbolInstruction(R"(SYMBOL 1 \f "unterminated)", font), 1);
  EXPECT_EQ(font, "unterminated");

  EXPECT_EQ(BuildSymbolInstruction(183, "Symbol"), R"(SYMBOL 183 \f "Symbol")");
  const std::string wide = BuildSymbolInstruction(8364, "Arial");
  EXPECT_EQ(wide, R"(SYMBOL 8364 \f "Arial" \u)");
  EXPECT_EQ(ParseSymbolInstruction(wide, font), 8364);
  EXPECT_EQ(font, "Arial");
}

TEST(FieldInstruction, ReferenceSwitchesAndBookmark) {
  bool hyperlink = false, other = false;
  std::string bookmark;
  ParsePageRefInstruction(R"(PAGEREF _Toc123 \h \p)", hyperlink, other, bookmark);
  EXPECT_TRUE(hyperlink);
  EXPECT_TRUE(other);
  EXPECT_EQ(bookmark, "_Toc123");
  // The hyperlink flag is still true from the call before, so this also checks that parsing clears
  // it. The bookmark is found after a switch as well as before one.
  ParseNoteRefInstruction(R"(NOTEREF \f "Note 1")", hyperlink, other, bookmark);
  EXPECT_FALSE(hyperlink);
  EXPECT_TRUE(other);
  EXPECT_EQ(bookmark, "Note 1");
  ParseNoteRefInstruction("NOTEREF", hyperlink, other, bookmark);
  EXPECT_EQ(bookmark, "");
}

TEST(FieldInstruction, FormatSwitches) {
  EXPECT_EQ(GetNumberFormatSwitch(R"(PAGE \* roman)", 0), 3);
  EXPECT_EQ(GetNumberFormatSwitch(R"(PAGE \* ROMAN)", 0), 4);
  EXPECT_EQ(GetNumberFormatSwitch(R"(PAGE \* ALPHABETIC)", 0), 2);
  // A switch that matches no known spelling leaves the caller's default, here 2.
  EXPECT_EQ(GetNumberFormatSwitch(R"(PAGE \* Roman)", 2), 2);  // exact case only
  // A default of 255 is not handed back: without a switch it gives 0.
  EXPECT_EQ(GetNumberFormatSwitch("PAGE", 255), 0);
  // Where the picture switch is repeated, the last one counts.
  EXPECT_EQ(GetDateFormatSwitch(R"(DATE \@ "d MMM" \@ "yyyy")"), "yyyy");
  EXPECT_EQ(GetDateFormatSwitch(R"(DATE \@)"), "");
  EXPECT_EQ(GetDateFormatSwitch("DATE"), "");
}

// FirstCap and Caps also lower the remaining letters. For Caps a word starts after a blank, an
// apostrophe or a hyphen but not after a digit, so "2nd-try" becomes "2nd-Try".
TEST(FieldInstruction, CaseSwitches) {
  const struct {
    std::string instruction;
    std::u16string text, expect;
  } cases[] = {
      {R"(TITLE \* FirstCap)", u"hELLO world", u"Hello world"},
      {R"(TITLE \* Caps)", u"hELLO world", u"Hello World"},
      {R"(TITLE \* Caps)", u"o'neil 2nd-try", u"O'Neil 2nd-Try"},
      {R"(TITLE \* Upper)", u"mixed Text", u"MIXED TEXT"},
      {R"(TITLE \* Lower)", u"MIXED Text", u"mixed text"},
      {R"(TITLE \* Upper \* Lower)", u"aB", u"AB"},  // Upper is looked for first
      {"TITLE", u"aB", u"aB"},
      {R"(TITLE \* Caps)", u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyFieldCaseSwitch(c.instruction, c.text), c.expect) << c.instruction;
}

TEST(FieldInstruction, NumberResultsTakeBothSwitches) {
  TField field;
  field.Kind = fkPage;
  field.Text = R"(PAGE \* roman \* Upper)";
  // The number format is applied first, giving "xiv", and the case switch then raises it.
  EXPECT_EQ(FormatNumberFieldResult(field, 14, 0), u"XIV");
  field.Text = "PAGE";
  // With no switch the default format 1 counts in letters, and the fourteenth is n.
  EXPECT_EQ(FormatNumberFieldResult(field, 14, 1), u"n");
}

TEST(FieldInstruction, DateResultsAreEmptyForZero) {
  TField field;
  field.Kind = fkDate;
  field.Text = R"(DATE \@ "yyyy")";
  EXPECT_EQ(FormatDateFieldResult(field, 0x0409, 0), u"");
  TDateTime date = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
  EXPECT_EQ(FormatDateFieldResult(field, 0x0409, date), u"2024");

  // Without a picture switch: the first picture of the language's date or time list.
  TDateTime time = 0;
  ASSERT_TRUE(TryEncodeTime(13, 45, 0, 0, time));
  // A case switch is no picture, so the date still falls back to the language's list.
  field.Text = R"(DATE \* Upper)";
  const std::u16string dateText = FormatDateFieldResult(field, 0x0409, date + time);
  // In 13:45 on 5 March 2024 the digits 24 can come only from the year and 45 only from the
  // minutes, which tells a date text from a time text without fixing the exact picture.
  EXPECT_NE(dateText.find(u"24"), std::u16string::npos) << std::string(dateText.begin(), dateText.end());
  EXPECT_EQ(dateText.find(u"45"), std::u16string::npos);
  field.Kind = fkTime;
  field.Text = "TIME";
  const std::u16string timeText = FormatDateFieldResult(field, 0x0409, date + time);
  EXPECT_NE(timeText.find(u"45"), std::u16string::npos) << std::string(timeText.begin(), timeText.end());
  EXPECT_EQ(timeText.find(u"24"), std::u16string::npos);
}

TEST(FieldInstruction, StyleReferencesFindTheirStyle) {
  TStyleList styles;
  for (const char* name : {"Normal", "Heading 1", "Body Text", "MyStyle"}) {
    TStyle* style = styles.AddNew();
    style->Name = name;
    style->DisplayName = name;
  }
  // This style's two names differ, so the case that looks for "My Style" shows that a match by
  // display name still reports the name "MyStyle".
  styles[3]->DisplayName = "My Style";
  struct Case {
    const char* instruction;
    bool fromBottom, paragraphNumber;
    int32_t index;
    const char* name;
  } const cases[] = {
      {R"(STYLEREF "Heading 1" \l)", true, false, 1, "Heading 1"},
      {R"(STYLEREF "heading 1,Titre" \n)", false, true, 1, "Heading 1"},  // cut at the comma, case ignored
      {R"(STYLEREF "Titre 1")", false, false, 1, "Heading 1"},             // a French built-in name
      {R"(STYLEREF "Corps de texte" \* MERGEFORMAT)", false, false, 2, "Body Text"},
      {R"(STYLEREF "My Style")", false, false, 3, "MyStyle"},              // by its display name
      {R"(STYLEREF \* Normal Missing \l \n)", true, true, -1, "Missing"},  // \* takes its argument
      {R"(STYLEREF "Heading 1" "Body Text")", false, false, 1, "Heading 1"},  // the first name counts
      {"STYLEREF", false, false, -1, ""},
      {R"(STYLEREF \l)", true, false, -1, ""},
  };
  for (const Case& c : cases) {
    // The outputs start with values no case expects, so a parser that leaves one untouched fails.
    // An unknown style must give -1 and the name as written.
    int32_t index = 7;
    bool number = !c.paragraphNumber;
    AnsiString name = "stale";
    EXPECT_EQ(ParseStyleRefInstruction(styles, c.instruction, index, number, name), c.fromBottom) << c.instruction;
    EXPECT_EQ(number, c.paragraphNumber) << c.instruction;
    EXPECT_EQ(index, c.index) << c.instruction;
    EXPECT_EQ(name, c.name) << c.instruction;
  }
}

TEST(Field, DisplayNameFallsBackToTheInstruction) {
  TField field;
  field.Kind = fkPage;
  EXPECT_EQ(field.GetDisplayName(), "Current Page Number");
  field.Kind = fkRef;
  field.Text = "REF bm1 \\h";
  EXPECT_EQ(field.GetDisplayName(), "REF");
  field.Text = " leading";
  // With a blank in front there is no first word to show, and the whole text is returned.
  EXPECT_EQ(field.GetDisplayName(), " leading");
}

TEST(Field, HyperlinkSwitchOnlyForPageAndNoteReferences) {
  TField field;
  field.Text = R"(PAGEREF x \h)";
  field.Kind = fkPageRef;
  EXPECT_TRUE(field.HasHyperlinkSwitch());
  // The text still holds \h; only the kind has changed, and that alone turns the answer.
  field.Kind = fkRef;
  EXPECT_FALSE(field.HasHyperlinkSwitch());
}

TEST(Field, NoteNumberFormatsTheMarkBySection) {
  TSection section(nullptr);
  section.InitDefaults();
  section.Footnotes.NumberFormat = 9;
  TField reference, text;
  reference.Type = rtNoteRef;
  reference.NoteText = &text;
  // The result says whether the mark changed: the same number set a second time returns false.
  EXPECT_TRUE(SetNoteNumber(reference, &section, 6));
  EXPECT_EQ(reference.Mark, "\x86\x86");
  EXPECT_FALSE(SetNoteNumber(reference, &section, 6));
  // The flag is read from the note's text, not from the reference, and switches numbering to the
  // section's endnote settings.
  text.Endnote = 1;  // endnotes default to lower-case roman
  EXPECT_TRUE(SetNoteNumber(reference, &section, 4));
  EXPECT_EQ(reference.Mark, "iv");
  EXPECT_EQ(reference.Number, 4);
}

}  // namespace

namespace {

// Every text of up to five characters from an alphabet of the characters the syntax treats
// specially.
std::vector<std::string> AllShortTexts() {
  static const char kAlphabet[] = {'"', '\\', ' ', 'a', '@', '/'};
  std::vector<std::string> texts = {""};
  // Each round extends the texts of the last length, those from begin to end, by each of the six
  // characters. That makes 1 + 6 + 36 + 216 + 1296 + 7776 = 9331 texts.
  for (size_t begin = 0, length = 0; length < 5; ++length) {
    // The end is taken before the loop because the list grows inside it; reading the size anew
    // each time would never let the loop finish.
    const size_t end = texts.size();
    for (size_t k = begin; k < end; ++k)
      for (char c : kAlphabet) texts.push_back(texts[k] + c);
    begin = end;
  }
  return texts;
}

TEST(FieldInstruction, AnyTextParsesAndBuiltArgumentsComeBack) {
  for (const std::string& text : AllShortTexts()) {
    for (const std::string& token : SplitFieldInstruction("REF " + text)) EXPECT_FALSE(token.empty()) << text;
    TTocOptions toc;
    ParseTocInstruction("TOC " + text, toc);
    EXPECT_GE(toc.OutlineLevels, 1);
    std::string font;
    // The result is not compared: the call only has to come back for such input.
    ParseSymbolInstruction("SYMBOL " + text, font);

    // A built argument reads back as it was, unless it ends in a backslash: the syntax then
    // takes the closing quote for an escaped one.
    if (text.empty() || text.back() == '\\') continue;
    std::string target, bookmark, tooltip;
    ParseHyperlinkInstruction(BuildHyperlinkInstruction("x", text, text), target, bookmark, tooltip);
    EXPECT_EQ(bookmark, text);
    EXPECT_EQ(tooltip, text);
    TTocOptions options;
    options.HasSeparator = 1;
    options.Separator = text;
    // The options parsed from the raw text above are reused, so a separator found there must give
    // way to the built one.
    ParseTocInstruction(BuildTocInstruction(options), toc);
    EXPECT_EQ(toc.Separator, text);
  }
}

}  // namespace
