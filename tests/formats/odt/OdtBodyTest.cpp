// Paragraphs, runs, text, frames, tables and settings of OpenDocument files.
#include <gtest/gtest.h>

#include "OdtSupport.h"
#include "core/FontManager.h"
#include "document/DocFlags.h"
#include "document/FormatDefaults.h"
#include "document/DocObject.h"
#include "document/StyleList.h"
#include "support/DocPropertiesSamples.h"

using odttest::Package;
using odttest::TOdtParts;
using odttest::TOdtRun;

namespace {

// Gives the form in which run.Pars() shows a format record, so expected strings can be put
// together from codes: code 5 with value 1 becomes "[5:1]".
std::string Record(int code, int value) { return "[" + std::to_string(code) + ":" + std::to_string(value) + "]"; }

// In the expected strings {9} stands for a tab, {7} for a line break and | for the end of a
// paragraph.
TEST(OdtBody, SpacesTabsAndBreaks) {
  TOdtParts parts;
  // The first paragraph expects four blanks before "world": the one typed after "Hello" and three
  // from text:s. In the second, a count of zero adds nothing before "!", and the three elements
  // after it (no count, a negative one, one that is no number) give a single blank together.
  parts.Body = "<text:p>Hello <text:s text:c='3'/>world<text:tab/>x<text:line-break/>y</text:p>"
               "<text:p>two<text:s text:c='0'/>!<text:s/><text:s text:c='-4'/><text:s text:c='x'/></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Hello    world{9}x{7}y|", "two! |"}));
}

// Levels are stored from zero, so outline level 1 becomes 0 and level 2 becomes 1, while 9 is what
// a body paragraph holds.
TEST(OdtBody, HeadingsTakeTheirStyleAndLevel) {
  TOdtParts parts;
  parts.Styles = "<style:style style:name='Standard' style:family='paragraph'/>"
                 "<style:style style:name='Heading 1' style:family='paragraph' style:default-outline-level='1'/>"
                 "<style:style style:name='Own' style:family='paragraph'/>";
  parts.Body = "<text:h>plain heading</text:h>"
               "<text:h text:style-name='Own' text:outline-level='12'>deep</text:h>"
               "<text:h text:outline-level='2'>second</text:h>"
               "<text:p>body</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TStyleList& styles = run.Document.Styles();
  // The heading without any attributes takes "Heading 1" and level 0. Level 12 ends as 9, the
  // value of body text, though the named style "Own" stays. The heading of level 2 has no "Heading
  // 2" style to go to, so it falls back to "Standard" but keeps its own level.
  struct TCase {
    int Par;
    const char* Style;
    int Level;
  } cases[] = {{0, "Heading 1", 0}, {1, "Own", 9}, {2, "Standard", 1}, {3, "Standard", 9}};
  for (const TCase& c : cases) {
    const TPar& par = *run.Document.ParAt(c.Par);
    // The paragraph format holds the style as an index into the document's style list, so the name
    // has to be looked up there.
    EXPECT_EQ(styles[par.Format[psStyle]]->Name, c.Style) << c.Par;
    EXPECT_EQ(par.Format[psOutlineLevel], c.Level) << c.Par;
  }
}

// Italic comes from the paragraph style and bold from the span's style, so the test can tell which
// of the two caused a record.
TEST(OdtBody, SpansWriteOnlyTheChangesOfTheirFormat) {
  TOdtParts parts;
  parts.Styles = "<style:style style:name='Standard' style:family='paragraph'>"
                 "<style:text-properties fo:font-style='italic'/></style:style>";
  parts.AutomaticStyles = "<style:style style:name='T1' style:family='text'>"
                          "<style:text-properties fo:font-weight='bold'/></style:style>";
  parts.Body = "<text:p>a<text:span text:style-name='T1'>b</text:span>c"
               "<text:span text:style-name='missing'>d</text:span></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const std::string italic = Record(csItalic, 1);
  const std::vector<std::string> pars = run.Pars();
  // Guards the pars[0] below, which would be undefined on an empty list.
  ASSERT_GE(pars.size(), 1u);
  // Italic once at the start; bold on before "b" and off after it; the unknown style changes nothing.
  EXPECT_NE(pars[0].find(italic + "a" + Record(csBold, 1) + "b" + Record(csBold, 0) + "cd|"), std::string::npos)
      << pars[0];
  // Searches again from one place after the first hit, so a second italic record anywhere in the
  // paragraph fails. Were there no first hit, npos + 1 would wrap to 0 and this check would pass,
  // but the one above has failed by then.
  EXPECT_EQ(pars[0].find(italic, pars[0].find(italic) + 1), std::string::npos) << pars[0];
}

// Variable and expression fields keep the result the file shows, and every kind of index its
// stored body, not its source templates (these were lost before, though the table of contents kept
// its body).
TEST(OdtBody, FieldResultsAndIndexBodiesAreReadInPlace) {
  // Builds an index element of the given kind with both a source and a body. The source holds the
  // word "Template", which would turn up in the text if the templates were read as content.
  const auto index = [](const std::string& kind) {
    return "<text:" + kind + "><text:" + kind + "-source><text:index-title-template>Template</text:index-title-template>"
           "</text:" + kind + "-source><text:index-body><text:index-title><text:p>Title</text:p></text:index-title>"
           "<text:p>Entry<text:tab/>1</text:p></text:index-body></text:" + kind + ">";
  };
  // Each field shows a different digit, so "12345" proves that none is lost, doubled or out of
  // order. The formula a+1 is there with the stored result 3, which is not what it would give from
  // a = 1, so working it out anew would show.
  const std::string fields =
      "<text:p><text:variable-set text:name='a'>1</text:variable-set><text:variable-get text:name='a'>2</text:variable-get>"
      "<text:expression text:formula='ooow:a+1'>3</text:expression><text:variable-input>4</text:variable-input>"
      "<text:user-field-input>5</text:user-field-input></text:p>";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {fields, "12345"},
      {index("illustration-index"), "Title\nEntry\t1"},
      {index("alphabetical-index"), "Title\nEntry\t1"},
      {index("object-index"), "Title\nEntry\t1"},
      {index("user-index"), "Title\nEntry\t1"},
      {index("bibliography"), "Title\nEntry\t1"},
      {index("table-index"), "Title\nEntry\t1"},
  };
  for (const auto& [body, text] : cases) {
    TOdtParts parts;
    parts.Body = body;
    TOdtRun run(Package(parts));
    ASSERT_TRUE(run.Ok) << body;
    // Both sides pass through the same normalising, so the comparison rests on the words and their
    // order and not on the exact breaks and tabs.
    EXPECT_EQ(rtftest::NormalizeWhiteSpace(run.PlainText()), rtftest::NormalizeWhiteSpace(text)) << body;
  }
}

// The text on both sides of the frame stays one paragraph, "anchor end", and the box's paragraphs
// come after it. Each visible cell becomes a paragraph of its own. The covered cell, the
// annotation, the picture that is not in the package and the soft page break leave no text.
TEST(OdtBody, TextBoxParagraphsFollowTheirAnchorAndTablesFlatten) {
  TOdtParts parts;
  parts.Body = "<text:p>anchor<draw:frame svg:width='1in' svg:height='1in'>"
               "<draw:image xlink:href='Pictures/missing.png'/>"
               "<draw:text-box><text:p>box one</text:p><text:p>box two</text:p></draw:text-box></draw:frame>"
               " end</text:p>"
               "<table:table><table:table-row><table:table-cell><text:p>c1</text:p></table:table-cell>"
               "<table:covered-table-cell><text:p>hidden</text:p></table:covered-table-cell>"
               "<table:table-cell><text:p>c2</text:p></table:table-cell>"
               "<table:table-cell><text:p>c3</text:p></table:table-cell></table:table-row></table:table>"
               "<text:p>note<office:annotation><text:p>comment</text:p></office:annotation> after"
               "<text:soft-page-break/></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"anchor end|", "box one|", "box two|", "c1|", "c2|", "c3|",
                                                   "note after|"}));
}

// A grey PNG picture of 96 by 96 pixels: one inch at 96 pixels an inch.
const std::string kInchPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x60\x00\x00\x00\x60\x08\x00\x00\x00\x00\xC7\xF3\x28\xE4\x00\x00\x00\x3B\x49\x44\x41\x54\x78\xDA\xED\xCD\x31\x0D\x00\x00\x0C\x03\xA0\x4A\xAF\xF4\xAA\xD8\xB1\x04\x0C\x90\x1E\x8B\x40\x20\x10\x08\x04\x02\x81\x40\x20\x10\x08\x04\x02\x81\x40\x20\x10\x08\x04\x02\x81\x40\x20\x10\x08\x04\x02\x81\x40\x20\xF8\x1A\x0C\x54\x1D\x01\x0F\x0B\xD4\x42\xF1\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    116);

TEST(OdtBody, FramePicturesAreScaledToTheFrame) {
  TOdtParts parts;
  // Three frames, of which one can give a picture: the second points to a path that is no entry of
  // the package, and the third has no size to scale to.
  parts.Body = "<text:p>a<draw:frame svg:width='2in' svg:height='0.5in'>"
               "<draw:image xlink:href='Pictures/p.png'/></draw:frame>"
               "<draw:frame svg:width='1in' svg:height='1in'><draw:image xlink:href='/etc/passwd'/></draw:frame>"
               "<draw:frame><draw:image xlink:href='Pictures/p.png'/></draw:frame></text:p>";
  // The entry's name must equal the href in the body. The picture's bytes include zeros, which is
  // why its string is made with an explicit length of 116.
  parts.Entries = {{"Pictures/p.png", kInchPng}};
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // Has to stop the test on failure, since ObjectAt(0) is dereferenced next.
  ASSERT_EQ(run.Document.ObjectCount(), 1);  // only the frame with a size and a package entry
  const TDocObject& picture = *run.Document.ObjectAt(0);
  // Width is the picture's own size in twips, not the frame's: 96 pixels at 96 an inch are 1 inch,
  // or 1440 twips. The frame is carried by the scales in percent: 2 in over 1 in gives 200, and
  // 0.5 in over 1 in gives 50.
  EXPECT_EQ(picture.Width, 1440);
  EXPECT_EQ(picture.HScale, 200);
  EXPECT_EQ(picture.VScale, 50);
  // The record carries the object's handle. With "a" right before it and the paragraph's end right
  // after it, the two frames passed over can have left nothing behind.
  EXPECT_NE(run.Pars()[0].find("a" + Record(rcPicture, static_cast<int>(picture.Handle)) + "|"), std::string::npos)
      << run.Pars()[0];
}

TEST(OdtBody, JustifiedLineBreakGetsATabFirst) {
  TOdtParts parts;
  parts.AutomaticStyles = "<style:style style:name='J' style:family='paragraph'>"
                          "<style:paragraph-properties fo:text-align='justify'/></style:style>";
  parts.Body = "<text:p text:style-name='J'>a<text:line-break/>b<text:line-break/>c</text:p>"
               "<text:p>d<text:line-break/>e</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // In the justified paragraph the first break has a tab before it and the second has none. The
  // paragraph that is not justified gets no tab at all.
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"a{9}{7}b{7}c|", "d{7}e|"}));
}

TEST(OdtBody, GreekTextIsWrittenInTheFontsGreekVariant) {
  // Set up before the package is opened and, being declared first, destroyed after the run that
  // uses its fonts.
  rtftest::TFontEnvironment fonts;
  TOdtParts parts;
  parts.FontFaces = "<style:font-face style:name='TNR' svg:font-family=\"'Times New Roman', serif\"/>";
  parts.Styles = "<style:style style:name='Standard' style:family='paragraph'>"
                 "<style:text-properties style:font-name='TNR'/></style:style>";
  // The escapes are the UTF-8 bytes of the Greek letters alpha and beta, with Latin text on both
  // sides so that the font has to change and change back.
  parts.Body = "<text:p>a \xCE\xB1\xCE\xB2 b</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // The paragraph's font is the face asked for with the default charset; the Greek letters stand
  // between a record of its Greek variant and a record back.
  const int32_t font = fonts.Font("Times New Roman", 1);
  // 161 is the Windows charset number for Greek.
  const int32_t greek = FontManagerCharsetVariant(font, 161);
  // If both were the same font, the records looked for below could not be told apart and the test
  // would prove nothing.
  ASSERT_NE(font, greek);
  EXPECT_EQ(FontManager->CharsetOf(greek), 161);
  const std::string par = run.Pars()[0];
  EXPECT_EQ(par.find(Record(csFont, font)), 0u) << par;
  // The stream holds the letters as single bytes of the Greek code page 1253, where alpha is E1
  // and beta is E2, and no longer as UTF-8.
  EXPECT_NE(par.find(Record(csFont, greek) + "\xE1\xE2" + Record(csFont, font)), std::string::npos) << par;
}

TEST(OdtBody, SettingsGiveZoomAndTabRule) {
  // Writes a whole settings part, with the zoom items inside the view settings and the tab rule in
  // the configuration settings. The values are passed as text so that a case can give one that is
  // no number.
  auto settings = [](const std::string& zoomType, const std::string& factor, const std::string& tabs) {
    return std::string("<office:document-settings") + odttest::kNamespaces +
           "><office:settings><config:config-item-set config:name='ooo:view-settings'>"
           "<config:config-item-map-indexed config:name='Views'><config:config-item-map-entry>"
           "<config:config-item config:name='ZoomType'>" + zoomType + "</config:config-item>"
           "<config:config-item config:name='ZoomFactor'>" + factor + "</config:config-item>"
           "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
           "<config:config-item-set config:name='ooo:configuration-settings'>"
           "<config:config-item config:name='TabsRelativeToIndent'>" + tabs + "</config:config-item>"
           "</config:config-item-set></office:settings></office:document-settings>";
  };
  // Zoom types 1, 2 and 3 give text width, whole page and page width. The unknown type 7 falls
  // back to a fixed zoom but keeps its factor of 80, while the factor "x" falls back to 100 and
  // keeps its type: each item is judged by itself.
  struct TCase {
    std::string Settings;
    int32_t Mode;
    int32_t Zoom;
  } cases[] = {{"", zmFixed, 100},
               {settings("1", "150", "true"), zmTextWidth, 150},
               {settings("2", "x", "true"), zmWholePage, 100},
               {settings("3", "80", "false"), zmPageWidth, 80},
               {settings("7", "80", "false"), zmFixed, 80}};
  for (const TCase& c : cases) {
    TOdtParts parts;
    parts.Settings = c.Settings;
    parts.Body = "<text:p>x</text:p>";
    TOdtRun run(Package(parts));
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Document.SavedView.Fit, c.Mode) << c.Settings;
    EXPECT_EQ(run.Document.SavedView.Scale, c.Zoom) << c.Settings;
  }
}

TEST(OdtBody, MetadataBecomesDocumentProperties) {
  TOdtParts parts;
  parts.Body = "<text:p>x</text:p>";
  // The initial creator becomes the author and the plain creator the one who saved last. The two
  // keyword elements are joined to "a, b".
  parts.Meta = "<dc:title>T</dc:title><dc:subject>S</dc:subject><meta:initial-creator>A</meta:initial-creator>"
               "<dc:creator>L</dc:creator><meta:keyword>a</meta:keyword><meta:keyword>b</meta:keyword>"
               "<dc:description>C</dc:description><meta:creation-date>2020-01-02T03:04:05</meta:creation-date>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TDocProperties& p = run.Document.Properties;
  EXPECT_EQ(p.Title, u"T");
  EXPECT_EQ(p.Subject, u"S");
  EXPECT_EQ(p.Author, u"A");
  EXPECT_EQ(p.LastSavedBy, u"L");
  EXPECT_EQ(p.Keywords, u"a, b");
  EXPECT_EQ(p.Comments, u"C");
  // Counted in days from 30 December 1899, the date is 43832 and a fraction. The loose bound
  // catches a date that was not read without depending on the exact time.
  EXPECT_GT(p.Created, 43000.0);
}

// meta.xml in Greek and Japanese (UTF-8, with the characters XML escapes) reads as written.
TEST(OdtBody, MetadataInAnyScriptKeepsItsCharacters) {
  // Works byte by byte on the UTF-8 text, which is sound because the bytes of a character beyond
  // ASCII are all 0x80 or above and cannot equal one of the three escaped signs. Each byte is
  // replaced once, so the & of an escape is not escaped again.
  const auto xml = [](const WideString& text) {
    std::string out;
    for (const char c : WideToUtf8String(text)) {
      if (c == '&') out += "&amp;";
      else if (c == '<') out += "&lt;";
      else if (c == '"') out += "&quot;";
      else out += c;
    }
    return out;
  };
  for (const testsupport::TPropertiesSample& sample : testsupport::ScriptPropertiesSamples()) {
    SCOPED_TRACE(sample.What);
    const TDocProperties& given = sample.Properties;
    TOdtParts parts;
    parts.Body = "<text:p>x</text:p>";
    // All the keywords go into a single element, so they must come back as given, without any
    // joining.
    parts.Meta = "<dc:title>" + xml(given.Title) + "</dc:title><dc:subject>" + xml(given.Subject) +
                 "</dc:subject><meta:initial-creator>" + xml(given.Author) + "</meta:initial-creator><dc:creator>" +
                 xml(given.LastSavedBy) + "</dc:creator><meta:keyword>" + xml(given.Keywords) +
                 "</meta:keyword><dc:description>" + xml(given.Comments) + "</dc:description>";
    TOdtRun run(Package(parts));
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(testsupport::PropertiesTextDifference(given, run.Document.Properties), "") << parts.Meta;
  }
}

TEST(OdtBody, DamagedPartsOpenAsFarAsTheyGo) {
  // Content that breaks off in the second paragraph still opens, and the paragraph finished before
  // the break must be there. A document type declaration is refused even though the XML around it
  // is well formed, and text without any markup fails as well.
  struct TCase {
    const char* Name;
    std::string Content;
    bool Opens;
  } cases[] = {
      {"cut short", std::string("<office:document-content") + odttest::kNamespaces +
                        "><office:body><office:text><text:p>kept</text:p><text:p>cut", true},
      {"document type", "<!DOCTYPE x [<!ENTITY e 'boom'>]><office:document-content/>", false},
      {"not xml", "garbage", false},
  };
  for (const TCase& c : cases) {
    // The package is put together by hand, because the content part has to go in exactly as given,
    // damage included.
    testsupport::TZipBuilder zip;
    zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    zip.Add("content.xml", c.Content);
    TOdtRun run(zip.Build());
    EXPECT_EQ(run.Ok, c.Opens) << c.Name;
    if (c.Opens) {
      EXPECT_EQ(run.Texts()[0], "kept|") << c.Name;
    } else {
      // The message is looked for by its format string, with %s still in place and not the file's
      // name.
      EXPECT_TRUE(run.Messages.Shown("Error opening document \"%s\".")) << c.Name;
    }
  }
}

TEST(OdtBody, MissingContentFailsWithTheMessage) {
  testsupport::TZipBuilder zip;
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  // The package is a readable zip with the right mimetype and another part, so the lack of
  // content.xml is what makes it fail.
  zip.Add("styles.xml", "<x/>");
  TOdtRun run(zip.Build());
  EXPECT_FALSE(run.Ok);
  EXPECT_TRUE(run.Messages.Shown("Error opening document \"%s\"."));
}

}  // namespace
