// The DOCX writer's formats: style ids, the styles part, the numbering part, paragraph
// properties and tab stops.
#include <gtest/gtest.h>

#include <regex>

#include "DocxWriterSupport.h"
#include "document/AutoList.h"
#include "editing/DocumentSettingsCommands.h"
#include "files/SaveOutput.h"

using namespace docxwritetest;

namespace {

// Returns the ids in the order the styles part declares them, so a test can match them by position
// with the styles it added. The regex is a named local because the iterators keep a pointer to it
// while they walk the text.
std::vector<std::string> StyleIdsOf(const std::string& styles) {
  std::vector<std::string> ids;
  const std::regex id("w:styleId=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(styles.begin(), styles.end(), id); it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1]);
  return ids;
}

// "A-B" and "AB" both come down to "AB". The style later in the list keeps that id and the earlier
// one gets a generated "Style" number, as if ids were handed out from the end of the list. In the
// last row the name "Style0" already holds that id, so "A-B" moves on to "Style1".
TEST(DocxWriterStyles, StyleIdsAreTheNamesLettersAndDigitsAndNeverRepeat) {
  struct TCase {
    const char* What;
    std::vector<std::string> Names;
    std::vector<std::string> Ids;
  };
  const TCase cases[] = {
      {"a name with a blank", {"Normal", "Heading 1"}, {"Normal", "Heading1"}},
      {"the later style is met first", {"Normal", "A-B", "AB"}, {"Normal", "Style0", "AB"}},
      {"no Latin letters", {"Normal", "\xC4\xE9\xF6"}, {"Normal", "Style0"}},
      {"case is ignored", {"Normal", "ab", "AB"}, {"Normal", "Style0", "AB"}},
      {"a generated id is taken by a name", {"Normal", "A-B", "AB", "Style0"}, {"Normal", "Style1", "AB", "Style0"}},
  };
  // Each case has its own document, so numbers generated for one cannot shift those of the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    TDoc doc(true);
    for (const std::string& name : c.Names) {
      TStyle* style = doc.Styles().AddNew();
      style->Name = style->DisplayName = name;
    }
    MakeDoc(doc, {"x"});
    const std::string styles = TPackageView(WritePackage(doc, sfCopy)).Part("word/styles.xml");
    EXPECT_EQ(StyleIdsOf(styles), c.Ids) << styles;
  }
}

// Derived repeats the bold of its base and adds italic, so only italic may be written for it.
// Plain turns the inherited bold off, which differs from the base and so needs an explicit
// w:val="0"; leaving it out would make Plain bold on reading.
TEST(DocxWriterStyles, OnOffPropertiesThatTheBaseHasAlreadyAreLeftOut) {
  TEnvironment environment;
  TDoc doc(true);
  ASSERT_TRUE(ReadRtf(doc, "{\\stylesheet{\\s0\\b Normal;}{\\s1\\sbasedon0\\b\\i Derived;}{\\s2\\sbasedon0\\b0 Plain;}}"
                           "\\pard\\s1\\b\\i x\\par"));
  const std::string styles = TPackageView(WritePackage(doc, sfCopy)).Part("word/styles.xml");
  // The tag is passed together with its attributes so that ElementText picks this one style out of
  // several "w:style" elements.
  const std::string derived = ElementText(styles, "w:style w:type=\"paragraph\" w:styleId=\"Derived\"");
  EXPECT_EQ(derived.find("<w:b/>"), std::string::npos) << derived;
  EXPECT_NE(derived.find("<w:i/>"), std::string::npos) << derived;
  EXPECT_NE(derived.find("<w:basedOn w:val=\"Normal\"/>"), std::string::npos) << derived;
  const std::string plain = ElementText(styles, "w:style w:type=\"paragraph\" w:styleId=\"Plain\"");
  EXPECT_NE(plain.find("<w:b w:val=\"0\"/>"), std::string::npos) << plain;
  EXPECT_NE(styles.find("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"), std::string::npos);
  EXPECT_NE(styles.find("<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts "), std::string::npos) << styles;
}

// The style has stops at 720 and 1440. The first paragraph has the same ones and writes nothing;
// the second has none and must clear both; the third keeps 720 silently, clears 1440 and adds a
// right stop at 3000.
TEST(DocxWriterStyles, TabsOfTheStyleAreClearedWhereTheParagraphHasNone) {
  TEnvironment environment;
  TDoc doc(true);
  ASSERT_TRUE(ReadRtf(doc, "{\\stylesheet{\\s0\\tx720\\tx1440 Normal;}}"
                           "\\pard\\s0\\tx720\\tx1440 same\\par\\pard\\s0 none\\par\\pard\\s0\\tx720\\tqr\\tx3000 more\\par"));
  const std::string bytes = WritePackage(doc, sfCopy);
  const std::string body = TPackageView(bytes).Part("word/document.xml");
  const std::string same = ElementText(body, "w:p");
  // "<w:tab" is the beginning of both "<w:tabs>" and "<w:tab ", so one search rules out the list
  // and its items.
  EXPECT_EQ(same.find("<w:tab"), std::string::npos) << same;
  // 6 is the length of "</w:p>", so the next search starts just behind the first paragraph and
  // cannot find it again. The third paragraph is reached in the same way from the second.
  const size_t second = body.find("</w:p>") + 6;
  const std::string none = ElementText(body, "w:p", second);
  EXPECT_NE(none.find("<w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/><w:tab w:val=\"clear\" w:pos=\"1440\"/></w:tabs>"),
            std::string::npos)
      << none;
  const std::string more = ElementText(body, "w:p", body.find("</w:p>", second) + 6);
  EXPECT_NE(more.find("<w:tabs><w:tab w:val=\"clear\" w:pos=\"1440\"/><w:tab w:val=\"right\" w:pos=\"3000\" "
                      "w:leader=\"none\"/></w:tabs>"),
            std::string::npos)
      << more;
  // The clears must also work on reading: each paragraph has to end up with the stops it had in
  // the RTF.
  docxtest::TDocxRun run(bytes);
  EXPECT_EQ(CompareDocs(doc, run.Document), "");
}

// A style that adds stops to its base's (as Word writes a header style) comes back from our
// package with the stops its paragraphs had: its base's and its own; a style of many stops based
// on a style with the same stops keeps them all (cleared and set again they would pass the most
// stops a table holds).
TEST(DocxWriterStyles, AStyleThatAddsStopsToItsBasesKeepsAllOfThem) {
  TEnvironment environment;
  // 34 left stops, from 284 to 9656 in steps of 284. Clearing and setting each of them again would
  // take 68 entries.
  std::string many;
  for (int position = 284; position <= 284 * 34; position += 284)
    many += "<w:tab w:val=\"left\" w:pos=\"" + std::to_string(position) + "\"/>";
  struct Case {
    const char* name;
    std::string base, derived;  // "w:tabs" children of the base and of the derived style
  };
  // The second row tests the opposite of adding: Header clears the 709 it would inherit and keeps
  // 8640 alone. In the third row Header gives no tabs, so all 34 must reach it through its base.
  const Case cases[] = {
      {"stops added", "<w:tab w:val=\"left\" w:pos=\"709\"/>",
       "<w:tab w:val=\"center\" w:pos=\"4320\"/><w:tab w:val=\"right\" w:pos=\"8640\"/>"},
      {"a stop cleared", "<w:tab w:val=\"left\" w:pos=\"709\"/>",
       "<w:tab w:val=\"clear\" w:pos=\"709\"/><w:tab w:val=\"right\" w:pos=\"8640\"/>"},
      {"34 stops of the base", many, ""},
  };
  for (const Case& c : cases) {
    // Empty stops leave out the whole "w:pPr", so that the style says nothing about tabs and
    // simply inherits, rather than carrying an empty list.
    const auto tabs = [](const std::string& stops) {
      return stops.empty() ? std::string() : "<w:pPr><w:tabs>" + stops + "</w:tabs></w:pPr>";
    };
    // One paragraph uses the derived style and one its base, so a stop that moved from one style
    // to the other would show in the comparison. The package written by hand is read first, and
    // what the writer makes of it is read second; the two documents should not differ.
    docxtest::TDocxRun first(
        docxtest::TPackage()
            .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Default\"><w:name w:val=\"Default\"/>"
                    "<w:basedOn w:val=\"Normal\"/>" + tabs(c.base) + "</w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Header\"><w:name w:val=\"header\"/>"
                    "<w:basedOn w:val=\"Default\"/>" + tabs(c.derived) + "</w:style>")
            .Body("<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr><w:r><w:t>a\tb</w:t></w:r></w:p>"
                  "<w:p><w:pPr><w:pStyle w:val=\"Default\"/></w:pPr><w:r><w:t>c</w:t></w:r></w:p>")
            .Build());
    ASSERT_TRUE(first.Ok) << c.name;
    docxtest::TDocxRun second(WritePackage(first.Document, sfCopy));
    ASSERT_TRUE(second.Ok) << c.name;
    EXPECT_EQ(CompareDocs(first.Document, second.Document), "") << c.name;
  }
}

// The document's own default language goes beside the defaults and comes back from them; a
// document without one of its own writes none and reads back without one.
TEST(DocxWriterStyles, TheDocumentsDefaultLanguageComesBack) {
  // 0 stands for a document without a language of its own; the other two are Windows language ids,
  // 1031 being German and 1036 French.
  for (const int32_t language : {0, 1031, 1036}) {
    SCOPED_TRACE(language);
    TEnvironment environment;
    TDoc doc(true);
    MakeDoc(doc, {"text"});
    if (language != 0) doc.DefaultAttrs[csLanguage] = language;
    const std::string bytes = WritePackage(doc, sfCopy);
    const std::string styles = TPackageView(bytes).Part("word/styles.xml");
    // Compares two truths: the marker must be there exactly when a language was set, so a marker
    // written for 0 fails as well as one missing for 1031.
    EXPECT_EQ(styles.find("qrw:defLang") != std::string::npos, language != 0) << styles;
    docxtest::TDocxRun run(bytes);
    ASSERT_TRUE(run.Ok);
    // For 0 this shows that reading does not fill in some other language where the package names
    // none.
    EXPECT_EQ(DocumentDefaultLanguage(run.Document), language);
  }
}

// The writer's own parts, without a package around them.
struct TWriterAlone {
  // The context is built from references to the other members, which is why they are declared
  // ahead of it, and the writer comes after its context. The range is set last, in the body,
  // because it is taken from the document's text, which MakeDoc() has to put there first.
  TWriterAlone() : Out(Memory), Context(Doc, Options, Services, Out), Writer(Context) {
    MakeDoc(Doc, {"x"});
    Options.Range = MainTextRange(Doc);
  }
  // Declared first so that the tab manager exists before the document is made and goes away after
  // everything that may use it.
  TEnvironment Environment;
  TDoc Doc{true};
  TMemory Memory;
  TSaveOutput Out;
  TDocSavingOptions Options;
  TSaveServices Services;
  TSaveContext Context;
  TDocxWriter Writer;
};

// A style that gives only the kind of its line spacing ("lineRule" without "line") keeps it.
TEST(DocxWriterStyles, AStyleWithOnlyALineRuleKeepsIt) {
  // The first row sets another spacing value beside the rule; the other two leave the rule as the
  // sole attribute, where a writer that looks for a line value first would drop the whole element.
  for (const char* spacing : {"w:after=\"80\" w:lineRule=\"auto\"", "w:lineRule=\"auto\"", "w:lineRule=\"atLeast\""}) {
    SCOPED_TRACE(spacing);
    TEnvironment environment;
    docxtest::TPackage package;
    package.Styles(std::string("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                               "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Heading4\"><w:name w:val=\"heading 4\"/>"
                               "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing ") +
                   spacing + "/></w:pPr></w:style>");
    package.Body("<w:p><w:pPr><w:pStyle w:val=\"Heading4\"/></w:pPr><w:r><w:t>title</w:t></w:r></w:p>");
    // An empty result means that writing and reading the package again brought no difference.
    EXPECT_EQ(SecondRoundTrip(package.Build()), "");
  }
}

// Unset slots must leave no trace, not even an empty "w:pPr", while a slot set to 0 is a value of
// its own: it turns widow control off, takes a paragraph out of its list or removes the style's
// shading.
TEST(DocxWriterFormats, ParagraphPropertiesAreWrittenOnlyForSetSlots) {
  struct TCase {
    const char* What;
    std::vector<std::pair<int, int32_t>> Slots;
    const char* Expected;
  };
  // Signs carry meaning. A first indent of -360 becomes w:hanging="360", a line spacing of -300 an
  // exact 300, and a space before of -20 automatic spacing, written with 280 as its plain value.
  // Colours turn round: 0x7D491F is written "1F497D". In the border row the width 15 becomes
  // w:sz="6", which counts eighths of a point (15 * 8 / 20), and sides without a line are written
  // as "nil". The tabs slot of -1 gives an empty list after the borders.
  const TCase cases[] = {
      {"nothing set", {}, "<root/>"},
      {"only the line kind: multiples", {{psLineMultiple, 1}},
       "<root><w:pPr><w:spacing w:lineRule=\"auto\"/></w:pPr></root>"},
      {"only the line kind: at least", {{psLineMultiple, 0}},
       "<root><w:pPr><w:spacing w:lineRule=\"atLeast\"/></w:pPr></root>"},
      {"hanging indent", {{psFirstIndent, -360}, {psLeftIndent, 720}},
       "<root><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></root>"},
      {"automatic spacing", {{psSpaceBefore, -20}, {psSpaceAfter, 120}},
       "<root><w:pPr><w:spacing w:before=\"280\" w:beforeAutospacing=\"1\" w:after=\"120\" "
       "w:afterAutospacing=\"0\"/></w:pPr></root>"},
      {"exact line", {{psLineSpacing, -300}, {psLineMultiple, 0}},
       "<root><w:pPr><w:spacing w:line=\"300\" w:lineRule=\"exact\"/></w:pPr></root>"},
      {"at least", {{psLineSpacing, 300}, {psLineMultiple, 0}},
       "<root><w:pPr><w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/></w:pPr></root>"},
      {"on and off", {{psKeepNext, 1}, {psWidowControl, 0}, {psAlignment, 3}},
       "<root><w:pPr><w:keepNext/><w:widowControl w:val=\"0\"/><w:jc w:val=\"both\"/></w:pPr></root>"},
      {"no list", {{psList, 0}, {psListLevel, 2}},
       "<root><w:pPr><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"0\"/></w:numPr></w:pPr></root>"},
      {"shading", {{psShading, kParShaded | 0x7D491F}},
       "<root><w:pPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"1F497D\"/></w:pPr></root>"},
      {"no shading where the style has one", {{psShading, 0}}, "<root><w:pPr><w:shd w:val=\"nil\"/></w:pPr></root>"},
      {"a red rule below, before the tabs", {{psBorder, pbBottom | 1 << 8 | 15 << 16}, {psBorderColor, 0x0000FF}, {psTabs, -1}},
       "<root><w:pPr><w:pBdr><w:top w:val=\"nil\"/><w:left w:val=\"nil\"/><w:bottom w:val=\"single\" w:sz=\"6\" "
       "w:space=\"0\" w:color=\"FF0000\"/><w:right w:val=\"nil\"/></w:pBdr><w:tabs/></w:pPr></root>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TWriterAlone alone;
    TXmlStreamWriter root;
    root.Start("root");
    TParFormat format;
    // Every slot has to start as unset, since the expected text is compared as a whole and one
    // stray value would add an attribute.
    ClearParaFormat(format);
    for (const auto& [slot, value] : c.Slots) format[slot] = value;
    alone.Writer.WriteParaProps(format, root, -1);
    // The root must be closed before its text is taken; closed with nothing inside, it comes out
    // as "<root/>", the expected text of the first case.
    root.End();
    EXPECT_EQ(root.Text(), c.Expected);
  }
}

// Each case sets a single slot and looks for a fragment, since the properties stand inside a
// wrapper that the rows don't spell out in full. Rows ending in "</w:rPr>" prove in addition that
// nothing follows the element.
TEST(DocxWriterFormats, RunPropertiesAndTheHighlightNames) {
  struct TCase {
    const char* What;
    int Slot;
    int32_t Value;
    const char* Expected;
  };
  // A raise of 3 is written as 6 because w:position counts half points. 0x00336699 has red 99,
  // green 66 and blue 33, hence "996633". A highlight that matches a named colour exactly is
  // written as the name alone. Any other gets a nearby name for other programs and its exact value
  // in a comment: 0xFEFFFF is 16711679 and 0x00FF01 is 65281.
  const TCase cases[] = {
      {"raised text", csRaise, 3, "<w:position w:val=\"6\"/>"},
      {"no proofing", csLanguage, 1024, "<w:noProof w:val=\"1\"/>"},
      {"a language", csLanguage, 1031, "<w:lang w:val=\"de-DE\"/>"},
      {"bold off", csBold, 0, "<w:b w:val=\"0\"/>"},
      {"double underline", csUnderline, 3, "<w:u w:val=\"double\"/>"},
      {"colour", csColor, 0x00336699, "<w:color w:val=\"996633\"/>"},
      {"pure white", csHighlight, 0xFFFFFF, "<w:highlight w:val=\"white\"/></w:rPr>"},
      {"nearly white", csHighlight, 0xFEFFFF, "<w:highlight w:val=\"lightGray\"/><!-- qrw:hilite=16711679 -->"},
      {"nearly green", csHighlight, 0x00FF01, "<w:highlight w:val=\"green\"/><!-- qrw:hilite=65281 -->"},
      {"no highlight", csHighlight, static_cast<int32_t>(kAutoColor), "<w:highlight w:val=\"none\"/></w:rPr>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TWriterAlone alone;
    TXmlStreamWriter root;
    root.Start("root");
    TCharFormat format;
    // Without this the slots that a case does not set would not count as unset and would be
    // written too.
    ClearCharFormat(format);
    format[c.Slot] = c.Value;
    alone.Writer.WriteRunProps(format, root);
    root.End();
    EXPECT_NE(root.Text().find(c.Expected), std::string::npos) << root.Text();
  }
}

// A face's charset travels in the font table: the charset of the font where no text decides it
// (a style, a tab), else that of its text; faces of the user's charset need no table. (Text
// itself comes back in the variant of its face that its code page asks for.)
TEST(DocxWriterFonts, EveryFaceKeepsItsCharsetThroughTheFontTable) {
  struct TCase {
    const char* What;
    const char* Rtf;
    const char* Entry;  // the face's entry in the font table, "" for no table
  };
  // The table writes the charset in hex: 238 is EE and 204 is CC. In the last case no style uses
  // Arial; it is there for the two Cyrillic letters alone, and must still get its entry.
  const TCase cases[] = {
      {"the face of the style and of a tab",
       "{\\fonttbl{\\f0\\fswiss\\fcharset238 Calibri;}}{\\stylesheet{\\s0\\f0 Normal;}}\\pard\\plain\\f0\\tab\\par",
       "<w:font w:name=\"Calibri\"><w:charset w:val=\"EE\"/></w:font>"},
      {"a face of the user's charset (Western here) needs no table",
       "{\\fonttbl{\\f0\\froman\\fcharset0 Times;}}{\\stylesheet{\\s0\\f0 Normal;}}\\pard\\plain\\f0 x\\par",
       ""},
      {"a face named only for Cyrillic text",
       "{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fswiss\\fcharset204 Arial;}}{\\stylesheet{\\s0 Normal;}}"
       "\\pard\\plain \\f1 \\'c0\\'c1\\par",
       "<w:font w:name=\"Arial\"><w:charset w:val=\"CC\"/></w:font>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    TDoc doc(true);
    ASSERT_TRUE(ReadRtf(doc, c.Rtf));
    const std::string package = WritePackage(doc, sfCopy);
    TPackageView view(package);
    const std::string fonts = view.Part("word/fontTable.xml");
    // When no table is needed, the part has to be missing altogether: its text reads as empty and
    // the content types don't mention it, since a type without its part would leave the package
    // inconsistent.
    if (*c.Entry == 0) {
      EXPECT_EQ(fonts, "");
      EXPECT_EQ(view.Part("[Content_Types].xml").find("fontTable"), std::string::npos);
    } else {
      EXPECT_NE(fonts.find(c.Entry), std::string::npos) << fonts;
      // The entry alone is not enough: the document part must also have a relationship to the
      // table, by which a reader finds it.
      EXPECT_NE(view.Part("word/_rels/document.xml.rels").find("Target=\"fontTable.xml\""), std::string::npos);
    }
    docxtest::TDocxRun back(package);
    ASSERT_TRUE(back.Ok);
    // The charsets have to survive reading as well, not just stand in the file.
    EXPECT_EQ(CompareDocs(doc, back.Document), "");
  }
}

// One face in two charsets where no text decides it (two styles, a tab): the font table holds
// one charset per face, so the other comes back through a value of its own.
TEST(DocxWriterFonts, OneFaceInTwoCharsetsKeepsBoth) {
  struct TCase {
    const char* What;
    const char* Body;
  };
  // The bodies use the fonts declared below: f0 is Times, while f1 and f2 are both Arial, in
  // charsets 128 and 0. The bytes \'82\'a0 are one double-byte character of charset 128. In each
  // row Arial is needed in both charsets, at least one of them at a style, tab or paragraph mark,
  // and the last two rows swap which comes first.
  const TCase cases[] = {
      {"two styles",
       "{\\stylesheet{\\s0\\f0 Normal;}{\\s1\\f1 Heading;}{\\s2\\f2 Heading 1;}}"
       "\\pard\\plain\\s1\\f1 \\'82\\'a0\\par\\pard\\plain\\s2\\f2 b\\par"},
      {"a tab in the other charset",
       "{\\stylesheet{\\s0\\f0 Normal;}{\\s1\\f1 Heading;}}\\pard\\plain\\s1\\f1 \\'82\\'a0\\f2\\tab\\par"},
      {"a paragraph mark in the other charset",
       "{\\stylesheet{\\s0\\f0 Normal;}{\\s1\\f1 Heading;}}\\pard\\plain\\s1\\f1 \\'82\\'a0\\f2\\par"},
      // The tab's run is written before the later paragraph's mark: the charset the first of
      // them gives the table is the one the other says apart from.
      {"a tab before any style or mark of the face, a mark in the other charset later",
       "{\\stylesheet{\\s0\\f0 Normal;}}\\pard\\plain\\f1\\tab\\f0 x\\par\\pard\\plain\\f2 y\\par"},
      {"a mark of the face first, a tab in the other charset later",
       "{\\stylesheet{\\s0\\f0 Normal;}}\\pard\\plain\\f2 y\\par\\pard\\plain\\f1\\tab\\f0 x\\par"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    TDoc doc(true);
    // The font table is the same for all the cases, so they differ only in where and in which
    // order the two Arial fonts are used.
    ASSERT_TRUE(ReadRtf(doc, std::string("{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fswiss\\fcharset128 Arial;}"
                                         "{\\f2\\fswiss\\fcharset0 Arial;}}") +
                                 c.Body));
    docxtest::TDocxRun back(WritePackage(doc, sfCopy));
    ASSERT_TRUE(back.Ok);
    // The check is on the document read back, not on the XML, so the way the second charset is
    // stored may change as long as both return.
    EXPECT_EQ(CompareDocs(doc, back.Document), "");
  }
}

// Follows two lists from the document through the numbering part into the body: a single-level
// one, which must write one level, and a multilevel one, which must write all nine.
TEST(DocxWriterNumbering, LevelTextsAndSingleLevelLists) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"one", "two"});
  TAutoList* single = doc.NewList();
  single->Type = ltSingleLevel;
  // A level text holds the number of a level as a character with that level's index: character 0
  // stands for the first level and is written "%1". It is appended separately because a zero
  // inside the literal would be taken as the end of the text.
  single->Levels[0].LevelText = WideString(u"(") + char16_t(0) + u")";
  single->Levels[0].StartValue = 3;
  TAutoList* multi = doc.NewList();
  // Each level shows its own number after a Cyrillic letter, which also tests the change to UTF-8:
  // U+0416 becomes the bytes D0 96, so the third level, index 2, reads "\xD0\x96%3.".
  for (int level = 0; level < kListLevels; ++level) {
    multi->Levels[level].LevelText = WideString(u"\u0416") + static_cast<char16_t>(level) + u".";
    multi->Levels[level].NumberFormat = nfLowerRoman;
  }
  // A paragraph refers to its list by handle, not by pointer or position, so the lists must be
  // made by the document before this.
  doc.ParAt(0)->Format.Set(psList, static_cast<int32_t>(single->Handle));
  doc.ParAt(1)->Format.Set(psList, static_cast<int32_t>(multi->Handle));
  // Levels count from 0, in the document as in w:ilvl, so 2 here is the third level, the one
  // checked below.
  doc.ParAt(1)->Format.Set(psListLevel, 2);
  const std::string bytes = WritePackage(doc, sfCopy);
  const std::string numbering = TPackageView(bytes).Part("word/numbering.xml");
  const std::string first = ElementText(numbering, "w:abstractNum w:abstractNumId=\"1\"");
  EXPECT_NE(first.find("<w:multiLevelType w:val=\"singleLevel\"/>"), std::string::npos) << first;
  // The list has further levels in memory, yet a single-level list must write just its first.
  EXPECT_EQ(CountOf(first, "<w:lvl "), 1) << first;
  // The number format was not set for this list, so decimal is what a new level starts with; the
  // start value 3 was set above.
  EXPECT_NE(first.find("<w:lvl w:ilvl=\"0\"><w:start w:val=\"3\"/><w:numFmt w:val=\"decimal\"/>"), std::string::npos)
      << first;
  EXPECT_NE(first.find("<w:lvlText w:val=\"(%1)\"/>"), std::string::npos) << first;
  const std::string second = ElementText(numbering, "w:abstractNum w:abstractNumId=\"2\"");
  EXPECT_EQ(CountOf(second, "<w:lvl "), 9) << second;
  EXPECT_NE(second.find("<w:lvlText w:val=\"\xD0\x96%3.\"/>"), std::string::npos) << second;
  // Two steps lead from a paragraph to its list: the body names a w:num, and that names the
  // abstract list. Both have the number 2 here, and the paragraph below must use the same one.
  EXPECT_NE(numbering.find("<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>"), std::string::npos);
  const std::string body = TPackageView(bytes).Part("word/document.xml");
  EXPECT_NE(body.find("<w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"2\"/></w:numPr>"), std::string::npos) << body;
  // Reads the written package, writes it again and expects no difference, which also covers the
  // levels not looked at one by one above.
  EXPECT_EQ(SecondRoundTrip(bytes), "");
}

}  // namespace
