// Books built from small documents: the small pieces (em lengths, names, languages, the author's
// sort form, the GUID, XML text), the division into page files and the navigation, the package
// document, the style sheet, the pages, tables and pictures, and the document left as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <regex>
#include <sys/resource.h>
#include <string>

#include "EpubTestSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "formats/epub/EpubText.h"
#include "formats/xml/Xml.h"
#include "pictures/JpegImage.h"
#include "pictures/PngImage.h"
#include "platform/WholeFiles.h"
#include "support/TestSupport.h"

using namespace epubtest;

namespace {

// Gives two lower-case digits for a byte, high half first, so the byte 0xD8 becomes "d8". The
// picture tests put the result straight after the control words of a \pict group, where RTF
// expects the picture's data as hexadecimal text.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // The loop variable has to be unsigned: where plain char is signed, 0xFF would be -1, and the
  // shift would give a negative index into kDigits.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A picture of one colour (0xRRGGBB) as PNG or JPEG bytes.
template <typename TImage>
std::string PictureBytes(int32_t width, int32_t height, uint32_t color) {
  // Any image class will do that can be built without arguments and has SetFormat, SetPixel and
  // SaveToStream. The size must be set before the pixels are, and the bytes that come out are a
  // whole encoded file in the format of TImage.
  TImage image;
  image.SetFormat(width, height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.SetPixel(x, y, color);
  std::vector<uint8_t> bytes;
  image.SaveToStream(bytes);
  return std::string(bytes.begin(), bytes.end());
}

// A numbered list (1., 2. ... with a hanging indent), a bulleted list of two levels with a
// Wingdings bullet, and another numbered list: \ls1, \ls2 and \ls3.
const std::string kLists =
    "{\\*\\listtable"
    "{\\list\\listsimple{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720}\\listid1}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}\\f3\\fi-360\\li720}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}\\f3\\fi-360\\li1440}\\listid2}"
    "{\\list\\listsimple{\\listlevel\\levelnfc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720}\\listid3}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}{\\listoverride\\listid3\\ls3}}";

}  // namespace

TEST(EpubText, SmallPieces) {
  // The figures show the rule: the length is divided by ten times the size. 240 / (24 * 10) is 1,
  // 120 / 240 is .5, -60 / 240 is -.25 and 156 / 240 is .65. So the length is in twentieths of a
  // point and the size in half points, as in RTF. The text has no zero before the point, and a
  // zero length has no unit.
  EXPECT_EQ(EpubEm(240, 24), "1em");
  EXPECT_EQ(EpubEm(120, 24), ".5em");
  EXPECT_EQ(EpubEm(-60, 24), "-.25em");
  EXPECT_EQ(EpubEm(0, 24), "0");
  EXPECT_EQ(EpubEm(156, 24), ".65em");
  // Three digits are the least, not the most: page 1000 gets a fourth digit and is not cut. Below
  // 1000 the names have equal length, so they sort in reading order as text.
  EXPECT_EQ(EpubPageFileName(1), "001.html");
  EXPECT_EQ(EpubPageFileName(12), "012.html");
  EXPECT_EQ(EpubPageFileName(1000), "1000.html");
  EXPECT_EQ(EpubLanguageCode(26), "hr") << "\"hr\" comes before \"sh\"";
  EXPECT_EQ(EpubLanguageCode(7), "de");
  EXPECT_EQ(EpubLanguageCode(4), "zh");
  // 0x3FF is the largest value ten bits can hold, and it stands here for a language without a code
  // of its own: the answer is English, not an empty string, so a book still has a language to
  // declare.
  EXPECT_EQ(EpubLanguageCode(0x3FF), "en");
  // The last word goes to the front with a comma. A capitalised "La" goes with it while a
  // lower-case "de" stays behind, and "Jr." keeps its place at the end. A name that already has a
  // comma is turned round at the comma, a single word stays as it is, and blanks alone give an
  // empty string.
  const struct {
    const char16_t* Author;
    const char16_t* FileAs;
  } authors[] = {
      {u"First Middle Last", u"Last, First Middle"},
      {u"First de La Last", u"La Last, First de"},
      {u"First Middle Last Jr.", u"Last, First Middle Jr."},
      {u"Last, First", u"First, Last"},
      {u"Anonymous", u"Anonymous"},
      {u"  ", u""},
  };
  for (const auto& c : authors) EXPECT_EQ(AuthorFileAs(c.Author), WideString(c.FileAs));
  // XML text: no named entity but XML's own, no character XML forbids.
  EXPECT_EQ(EpubXmlText(u"a\u00A0b & <c> \"d\""), "a&#160;b &amp; &lt;c&gt; &quot;d&quot;");
  // Both characters are dropped without a replacement: x, U+0001, y, U+FFFE, z leaves three
  // letters.
  EXPECT_EQ(EpubXmlText(std::u16string(u"x\u0001y\uFFFEz")), "xyz");
  EXPECT_EQ(EpubXmlText(std::u16string(1, char16_t(0xD800)) + u"!"), "\xEF\xBF\xBD!");
  // A complete surrogate pair must be joined before it is encoded: one character of four UTF-8
  // bytes, not two of three bytes.
  EXPECT_EQ(EpubXmlText(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // Standards strings from the resources.
  EXPECT_EQ(EpubStandard("opf-namespace"), "http://www.idpf.org/2007/opf");
  // The path in this file must agree with where the builder puts the package document. Other tests
  // here read it as Ops/content.opf, so moving it means changing both places.
  EXPECT_EQ(EpubContainerXml(),
            "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
            "<rootfiles><rootfile full-path=\"Ops/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
            "</container>");
}

TEST(EpubText, GuidsAreFreshVersionFourInUpperCase) {
  // The 4 is the version digit of a random GUID, and the digit after the next dash is 8, 9, A or B
  // because its top two bits are fixed at 10. regex_match has to match the whole string, so braces
  // or lower-case letters would fail.
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  const std::string a = NewEpubGuid();
  const std::string b = NewEpubGuid();
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_TRUE(std::regex_match(b, form)) << b;
  EXPECT_NE(a, b);
}

TEST(EpubBuilder, ADocumentWithoutHeadingsIsOnePageTitledByTheBook) {
  const TEpubFiles files = BookOf("\\pard One.\\par\\pard Two.\\par");
  // Stops the test on an empty book, since front() on an empty vector is undefined.
  ASSERT_FALSE(files.Entries.empty());
  EXPECT_EQ(files.Entries.front().first, "mimetype");
  EXPECT_EQ(files.Entries.front().second, "application/epub+zip");
  EXPECT_EQ(files.SoftBreaks, 0);
  EXPECT_NE(files.Find("Ops/001.html"), nullptr);
  EXPECT_EQ(files.Find("Ops/002.html"), nullptr);
  const std::string ncx = EntryOf(files, "Ops/toc.ncx");
  // Without headings the navigation still needs an entry, so it gets one named after the book. Its
  // target is the plain file name, with no anchor, because it means the start of the page.
  EXPECT_NE(ncx.find("<navLabel><text>Book</text></navLabel>\r\n<content src=\"001.html\"/>"), std::string::npos) << ncx;
  const std::string page = EntryOf(files, "Ops/001.html");
  EXPECT_NE(page.find("<title>Book</title>"), std::string::npos);
  EXPECT_NE(page.find(">One.</p>"), std::string::npos) << page;
  // The archive order: mimetype, then the paths without regard to case.
  for (size_t i = 2; i < files.Entries.size(); ++i) {
    // The loop starts at 2 so that the first comparison is between entries 1 and 2: mimetype is
    // exempt, as a path under META-INF would sort before it. Lower-cased copies are compared, and
    // the strict order also rules out two paths that differ only in case.
    std::string a = files.Entries[i - 1].first, b = files.Entries[i].first;
    for (char& c : a) c = static_cast<char>(std::tolower(c));
    for (char& c : b) c = static_cast<char>(std::tolower(c));
    EXPECT_LT(a, b);
  }
  // With the size limit the first build is kept (no soft break).
  auto doc = DocOfRtf("\\pard One.\\par\\pard Two.\\par");
  const std::filesystem::path file = htmltest::ScratchFolder("nohead") / "book.epub";
  std::string error;
  TEpubReport report;
  ASSERT_TRUE(SaveDocAsEpub(*doc, file, Titled(u"Book"), PlainSettings(), error, &report)) << error;
  // The report counts the builds the save needed. One means that the first result was written and
  // no second build with a smaller budget followed.
  EXPECT_EQ(report.Builds, 1);
}

TEST(EpubBuilder, PageDivisionCases) {
  // The first two cases have headings but one page file: a heading alone starts no new file. In
  // the other three a break in the document does it, whether it is a paragraph property, a
  // character inside a paragraph or a section's start.
  const struct {
    const char* Name;
    const char* Body;
    int Pages;            // page files of the main text
    const char* NcxHas;   // in the navigation, or nullptr
  } cases[] = {
      {"chapter and section share a file", "\\pard\\s1 Chapter\\par\\pard\\s2 Section\\par\\pard Text.\\par", 1,
       "<content src=\"001.html#ncx1\"/>"},
      {"two chapters under a small budget", "\\pard\\s1 One\\par\\pard Text one.\\par\\pard\\s1 Two\\par\\pard Text two.\\par", 1,
       "<text>Two</text>"},
      {"a page break starts a page file", "\\pard One.\\par\\pard\\pagebb Two.\\par", 2, nullptr},
      {"a page break inside a paragraph splits it", "\\pard One.\\page Two.\\par", 2, nullptr},
      {"a section break to a new page", "\\pard One.\\par\\sect\\sectd\\sbkpage\\pard Two.\\par", 2, nullptr},
  };
  for (const auto& c : cases) {
    const TEpubFiles files = BookOf(c.Body);
    // Counts the numbered page files only. In "Ops/001.html" the folder takes 4 characters, the
    // number 3 and the ending 5, which makes 12 with ".html" at position 7. Names such as
    // Ops/notes.html or Ops/cover.html are 14 long and are left out.
    int pages = 0;
    for (const auto& [name, bytes] : files.Entries)
      if (name.size() == 12 && name.rfind("Ops/", 0) == 0 && name.find(".html") == 7) ++pages;
    EXPECT_EQ(pages, c.Pages) << c.Name;
    if (c.NcxHas != nullptr) {
      EXPECT_NE(EntryOf(files, "Ops/toc.ncx").find(c.NcxHas), std::string::npos) << c.Name << EntryOf(files, "Ops/toc.ncx");
    }
  }
  // The section nests in the chapter's navigation point.
  const std::string ncx = EntryOf(BookOf("\\pard\\s1 Chapter\\par\\pard\\s2 Section\\par\\pard Text.\\par"), "Ops/toc.ncx");
  const size_t chapter = ncx.find("<text>Chapter</text>");
  const size_t section = ncx.find("<text>Section</text>");
  // Both positions must be real before they are subtracted below; npos in the subtraction would
  // give a meaningless length.
  ASSERT_NE(chapter, std::string::npos);
  ASSERT_NE(section, std::string::npos);
  // No closing tag between the two titles means that the chapter's point is still open when the
  // section's begins, so the section is its child and not its neighbour. The depth of 2 checked
  // next follows from the same nesting.
  EXPECT_EQ(Count(ncx.substr(chapter, section - chapter), "</navPoint>"), 0u) << ncx;
  EXPECT_NE(ncx.find("<meta name=\"dtb:depth\" content=\"2\"/>"), std::string::npos);
  const std::string page = EntryOf(BookOf("\\pard\\s1 Chapter\\par\\pard\\s2 Section\\par\\pard Text.\\par"), "Ops/001.html");
  // The section starts in the middle of a file it shares with the chapter, so its navigation entry
  // points at ncx1, and that anchor must stand in the page right before the heading's text.
  EXPECT_NE(page.find("<a id=\"ncx1\"></a>Section"), std::string::npos) << page;
}

TEST(EpubBuilder, ABudgetCutsLongTextAtParagraphsButNeverInsideATable) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "\\pard Paragraph number " + std::to_string(i) + " of the long text.\\par";
  const TEpubFiles cut = BookOf(body, PlainSettings(), "", 400);
  // The last argument of BookOf is the budget. The 40 paragraphs have 36 or 37 characters each,
  // 1470 in all, against a budget of 400, so a third file must appear. Both checks are lower
  // bounds, so the exact number of files may change without failing the test.
  EXPECT_NE(cut.Find("Ops/003.html"), nullptr);
  EXPECT_GE(cut.SoftBreaks, 2);
  // A table longer than the budget stays in one file.
  std::string table;
  for (int r = 0; r < 6; ++r)
    table += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Cell text of row " + std::to_string(r) + "\\cell\\pard\\intbl more\\cell\\row";
  // The cells' text alone is 6 rows of 18 + 4 characters, 132 in all and more than twice the
  // budget of 60. The paragraphs before and after give the builder places where it may cut.
  const TEpubFiles whole = BookOf("\\pard Before.\\par" + table + "\\pard After.\\par", PlainSettings(), "", 60);
  std::string pages;
  for (const auto& [name, bytes] : whole.Entries)
    if (name.find(".html") != std::string::npos) pages += bytes;
  // The pages are searched as one string: a table divided between two files would have to open
  // again in the second one and would be counted twice.
  EXPECT_EQ(Count(pages, "<table"), 1u);
  for (const auto& [name, bytes] : whole.Entries)
    if (bytes.find("<table") != std::string::npos) {
      // This looks at the file that holds the table, so the six rows are known to be together
      // there, not merely present somewhere in the book.
      EXPECT_EQ(Count(bytes, "<tr"), 6u) << name << "six rows; every row has every column, so no skeleton row";
    }
}

TEST(EpubBuilder, NotesGoToNotesPagesLinkedBothWays) {
  const std::string body =
      "\\pard Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note.\\par}} after.\\par"
      "\\pard\\s1 Notes\\par";
  // In the body, the first \chftn is the reference in the text and the second is the number at the
  // start of the note itself. The heading "Notes" with nothing after it is the place the notes go
  // to.
  const TEpubFiles files = BookOf(body);
  const std::string notes = EntryOf(files, "Ops/notes.html");
  EXPECT_NE(notes.find("The note."), std::string::npos) << notes;
  EXPECT_NE(notes.find(">Notes</h1>"), std::string::npos) << "the heading page became the start of the notes";
  EXPECT_NE(EntryOf(files, "Ops/toc.ncx").find("<text>Notes</text>"), std::string::npos);
  // The page needs a named string: the match below keeps iterators into it, so link would dangle
  // if the text were a temporary.
  const std::string text = EntryOf(files, "Ops/001.html");
  const std::smatch none;
  std::smatch link;
  // Group 1 is the anchor at the reference, the place to come back to, and group 2 the anchor it
  // leads to in the notes file. The braces around the number are escaped because they would
  // otherwise be read as a repeat count. The assertion stops the test here, as both groups are
  // used below.
  ASSERT_TRUE(std::regex_search(text, link, std::regex("<a id=\"a(\\d+)\"></a><a href=\"notes.html#a(\\d+)\">\\{1\\}</a>"))) << text;
  EXPECT_NE(notes.find("<a id=\"a" + link[2].str() + "\"></a>"), std::string::npos) << notes;
  // The way back: the note's own number links to the anchor beside the reference. The two ids are
  // taken from the page because their numbers are not fixed by this test.
  EXPECT_NE(notes.find("<a href=\"001.html#a" + link[1].str() + "\">{1}</a>"), std::string::npos) << notes;
  // Without brackets.
  TEpubSettings plain = PlainSettings();
  plain.EncloseNoteRef = false;
  // The pattern goes from the end of the opening tag to the closing tag, so a reference still
  // written as {1} would not match.
  EXPECT_NE(EntryOf(BookOf(body, plain), "Ops/001.html").find("\">1</a>"), std::string::npos);
}

TEST(EpubBuilder, PackageMetadataCases) {
  auto doc = DocOfRtf("\\pard Text.\\par");
  ASSERT_TRUE(doc);
  TSaveDocAsEbook_Options options = Titled(u"A & B");
  const TEpubFiles anonymous = BuildEpub(*doc, options, PlainSettings(), kEpubNoBudget);
  const std::string opf = EntryOf(anonymous, "Ops/content.opf");
  EXPECT_NE(opf.find("<dc:title>A &amp; B</dc:title>"), std::string::npos);
  // With no author given, the placeholder is written as the name and as the sort form, since a
  // single word is its own sort form.
  EXPECT_NE(opf.find("<dc:creator opf:file-as=\"Anonymous\" opf:role=\"aut\">Anonymous</dc:creator>"), std::string::npos);
  EXPECT_NE(opf.find("<dc:identifier id=\"BookId\">QRW-01234567-89AB-4CDE-8F01-23456789ABCD</dc:identifier>"),
            std::string::npos);
  // The navigation's uid must repeat the identifier of the package document, since readers use the
  // two to match the files. PlainSettings supplies a fixed GUID, which lets both be compared with
  // a literal.
  EXPECT_NE(EntryOf(anonymous, "Ops/toc.ncx").find("<meta name=\"dtb:uid\" content=\"QRW-01234567-89AB-4CDE-8F01-23456789ABCD\"/>"),
            std::string::npos);
  EXPECT_EQ(opf.find("dc:publisher"), std::string::npos) << "empty fields are left out";
  EXPECT_NE(EntryOf(anonymous, "Ops/001.html").find("<title>A &amp; B</title>"), std::string::npos);
  options.Author = u"Jean de La Fontaine";
  options.Publisher = u"P";
  options.Date = u"2012-07-31";
  options.Identifier = u"ISBN 1";
  options.Price = u"USD 2.99";
  // The same options object now has the optional fields filled in. The checks below cover the
  // order of the elements too, as publisher, date and identifier are matched as one run of text.
  const std::string full = EntryOf(BuildEpub(*doc, options, PlainSettings(), kEpubNoBudget), "Ops/content.opf");
  EXPECT_NE(full.find("opf:file-as=\"La Fontaine, Jean de\""), std::string::npos) << full;
  // An identifier from the user takes the place of the generated GUID and gets no QRW- prefix.
  EXPECT_NE(full.find("<dc:publisher>P</dc:publisher>\r\n<dc:date>2012-07-31</dc:date>\r\n<dc:identifier id=\"BookId\">ISBN 1<"),
            std::string::npos);
  EXPECT_NE(full.find("<meta name=\"price\" content=\"USD 2.99\"/>"), std::string::npos);
  // Language 26 (Croatian) gives "hr".
  auto croatian = DocOfRtf("\\pard\\lang1050 Tekst na hrvatskom.\\par");
  // The document says \lang1050, which is 1024 + 26; the low ten bits are the language and the
  // rest its regional form. The code must reach the package document and the page alike.
  const TEpubFiles hr = BuildEpub(*croatian, options, PlainSettings(), kEpubNoBudget);
  EXPECT_NE(EntryOf(hr, "Ops/content.opf").find("<dc:language>hr</dc:language>"), std::string::npos);
  EXPECT_NE(EntryOf(hr, "Ops/001.html").find("xml:lang=\"hr\""), std::string::npos);
  // A fresh GUID each build without an injected source.
  TEpubSettings fresh;
  const std::string one = EntryOf(BuildEpub(*doc, Titled(u"T"), fresh, kEpubNoBudget), "Ops/content.opf");
  const std::string two = EntryOf(BuildEpub(*doc, Titled(u"T"), fresh, kEpubNoBudget), "Ops/content.opf");
  // Forty characters are the prefix of 4 and the GUID of 36. If the prefix were missing, substr
  // would throw at npos, so two books without an identifier cannot pass as different.
  EXPECT_NE(one.substr(one.find("QRW-"), 40), two.substr(two.find("QRW-"), 40));
}

TEST(EpubStyles, StyleSheetCases) {
  // Arial 12 only: the base rule in percent of the reader's size, no classes for plain text.
  const TEpubFiles arial = BookOf("\\pard\\f1\\fs24 Plain text in Arial.\\par");
  const std::string css = EntryOf(arial, "Ops/style.css");
  EXPECT_NE(css.find("p{font-family:Arial,sans-serif;font-size:109%}"), std::string::npos) << css;
  // Text that looks like the base rule needs no span, so no class beginning with t may be in the
  // style sheet.
  EXPECT_EQ(css.find(".t"), std::string::npos) << css;
  EXPECT_NE(css.find(".p0{text-indent:0;margin-left:0;margin-right:0;"), std::string::npos) << css;
  // Superscript in a 12-point group: .65em and super.
  const std::string super = EntryOf(BookOf("\\pard\\fs24 Twelve point text{\\super 2}\\par"), "Ops/style.css");
  // The size is relative to the surrounding text: .65em of 12 points is 7.8 points, the value
  // EpubEm gives for 156 at size 24.
  EXPECT_NE(super.find("font-size:.65em;vertical-align:super"), std::string::npos) << super;
  // Small capitals and all capitals: the letters as typed, the capitals said by the span's class
  // (a reader that searches or copies the text gets what was typed).
  struct TCapsCase {
    const char* Control;
    const char* Declaration;
  };
  for (const TCapsCase& c : {TCapsCase{"scaps", "font-variant:small-caps"}, TCapsCase{"caps", "text-transform:uppercase"}}) {
    // The body is mostly plain words, so the base rule is taken from them and the one capitalised
    // word has to get a span with a class of its own.
    const TEpubFiles caps = BookOf(std::string("\\pard\\fs20 Normal words and {\\") + c.Control + " Small} words.\\par");
    const std::string page = EntryOf(caps, "Ops/001.html");
    const std::string sheet = EntryOf(caps, "Ops/style.css");
    const size_t open = page.find("<span class=\"t");
    ASSERT_NE(open, std::string::npos) << page;
    // Compares the 12 characters after the end of the opening tag: five of the word and seven of
    // the closing tag. The word is therefore alone in its span, with its letters as typed.
    EXPECT_EQ(page.compare(page.find('>', open) + 1, 12, "Small</span>"), 0) << page;
    EXPECT_EQ(page.find("MALL"), std::string::npos) << page;
    // The text before the class name is 13 characters long, so the name runs from open + 13 to the
    // next quotation mark.
    const std::string name = page.substr(open + 13, page.find('"', open + 13) - open - 13);
    // The brace belongs to the search: without it the rule of a class such as t1 could be found in
    // that of t10.
    const size_t rule = sheet.find("." + name + "{");
    ASSERT_NE(rule, std::string::npos) << sheet;
    EXPECT_NE(sheet.substr(rule, sheet.find('}', rule) - rule).find(c.Declaration), std::string::npos) << sheet;
    // The paragraph's base rule says nothing of capitals.
    const std::string base = sheet.substr(sheet.find("\np{") + 1, sheet.find('}', sheet.find("\np{")) - sheet.find("\np{"));
    // The base rule is cut out from the line that begins with "p{" up to its closing brace. A
    // capital declaration in it would reach the plain words around the span as well.
    EXPECT_EQ(base.find("font-variant"), std::string::npos) << sheet;
    EXPECT_EQ(base.find("text-transform"), std::string::npos) << sheet;
  }
  // The three font modes.
  TEpubSettings none = PlainSettings();
  none.FontSave = efsDontSave;
  EXPECT_EQ(EntryOf(BookOf("\\pard\\f1 Text.\\par", none), "Ops/style.css").find("font-family"), std::string::npos);
  const TEpubFiles saved = BookOf("\\pard\\f1 Text.\\par");
  // The default of PlainSettings is the middle way: the style sheet names the font but carries no
  // face, so the reader's device has to have it.
  EXPECT_NE(EntryOf(saved, "Ops/style.css").find("font-family:Arial"), std::string::npos);
  EXPECT_EQ(EntryOf(saved, "Ops/style.css").find("@font-face"), std::string::npos);
  TEpubSettings embed = PlainSettings();
  embed.FontSave = efsSaveAndEmbed;
  const TEpubFiles embedded = BookOf("\\pard\\f1 Text.\\par", embed);
  EXPECT_NE(EntryOf(embedded, "Ops/style.css").find("@font-face{font-family:\"Arial\";font-style:normal;font-weight:normal;src:url(fonts/"),
            std::string::npos)
      << EntryOf(embedded, "Ops/style.css");
  bool fontFile = false;
  // The size is checked too, so that an empty or cut-off entry does not count as a font; a real
  // face is far larger than 1000 bytes.
  for (const auto& [name, bytes] : embedded.Entries) fontFile = fontFile || (name.rfind("Ops/fonts/", 0) == 0 && bytes.size() > 1000);
  EXPECT_TRUE(fontFile);
  EXPECT_NE(EntryOf(embedded, "Ops/content.opf").find("media-type=\"application/vnd.ms-opentype\""), std::string::npos);
  // The names are separated by bars, and the empty place between the two bars must not keep Arial,
  // which follows it, from being found.
  embed.EmbedExceptions = "Times New Roman||Arial";
  const TEpubFiles excepted = BookOf("\\pard\\f1 Text.\\par", embed);
  // An exception stops the embedding only: the name stays in the style sheet, and the reader can
  // use an installed Arial.
  EXPECT_NE(EntryOf(excepted, "Ops/style.css").find("font-family:Arial"), std::string::npos);
  EXPECT_EQ(EntryOf(excepted, "Ops/style.css").find("@font-face"), std::string::npos) << "Arial is an exception";
  // Margins typed with a comma.
  TEpubSettings margins = PlainSettings();
  margins.SaveMargins = true;
  margins.MarginLeft = "1,5";
  margins.MarginUnit = 2;
  // The comma typed by the user must come out as a point, since CSS reads no other decimal sign.
  // Unit 2 is written as cm. The right margin is not set here and comes from PlainSettings.
  EXPECT_NE(EntryOf(BookOf("\\pard Text.\\par", margins), "Ops/style.css").find("@page{margin-left:1.5cm;margin-right:0.5cm;"),
            std::string::npos);
}

TEST(EpubPages, ParagraphTextCases) {
  const struct {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"\\pard one  two   three\\par", ">one&#160; two&#160;&#160; three</p>"},
      {"\\pard   lead\\par", ">&#160;&#160;lead</p>"},  // the first blank ends the control word
      {"\\pard a\\line\\line b\\par", "a<br/>&#160;<br/>b"},
      {"\\pard a<b & c\\par", "a&lt;b &amp; c"},
      {"\\pard a\\emdash b\\endash c\\~d\\par", "a&#8212;b&#8211;c&#160;d"},
      {"\\pard text\\par\\pard\\par\\pard more\\par", "\">&#160;</p>"},
      {"{\\field{\\*\\fldinst HYPERLINK \"www.example.com\"}{\\fldrslt site}}\\par", "<a href=\"http://www.example.com\">site</a>"},
      {"{\\field{\\*\\fldinst HYPERLINK \"mailto:a@b.c\"}{\\fldrslt mail}}\\par", "<a href=\"mailto:a@b.c\">mail</a>"},
  };
  for (const auto& c : cases) {
    const std::string page = EntryOf(BookOf(c.Body), "Ops/001.html");
    EXPECT_NE(page.find(c.Expected), std::string::npos) << c.Body << "\n" << BodyOf(page);
    EXPECT_EQ(page.find("&nbsp;"), std::string::npos) << "no named entity a reader without the DTD refuses";
  }
  // Links that must not reach the book: local files and scripts, however they hide.
  for (const char* target : {"C:\\\\secret.doc", "javascript:alert('x@y')", "file:///etc/passwd", " javascript:x@y"}) {
    // Two of the targets contain an at sign and one begins with a blank, so neither a test for
    // mail addresses nor a look at the first letters alone is enough to sort them out.
    const std::string page = EntryOf(BookOf(std::string("{\\field{\\*\\fldinst HYPERLINK \"") + target +
                                            "\"}{\\fldrslt click}}\\par"),
                                     "Ops/001.html");
    EXPECT_EQ(page.find("<a href"), std::string::npos) << target << BodyOf(page);
    // Dropping the link must not drop its words: the text stays on the page as plain text.
    EXPECT_NE(page.find("click"), std::string::npos);
  }
  // A bookmark on another page: a link to that file and its anchor.
  const TEpubFiles linked = BookOf(
      "{\\field{\\*\\fldinst HYPERLINK \\\\l \"there\"}{\\fldrslt go}}\\par\\pard\\pagebb {\\*\\bkmkstart there}Target{\\*\\bkmkend there}\\par");
  // The \pagebb before the bookmark puts it in the second file, so the link needs the file name as
  // well as the anchor. The anchor's number is taken from the match and then looked up in the
  // second page.
  std::smatch link;
  const std::string first = EntryOf(linked, "Ops/001.html");
  ASSERT_TRUE(std::regex_search(first, link, std::regex("<a href=\"002.html#a(\\d+)\">go</a>"))) << BodyOf(first);
  EXPECT_NE(EntryOf(linked, "Ops/002.html").find("<a id=\"a" + link[1].str() + "\"></a>"), std::string::npos);
}

TEST(EpubPages, TablesAndPictures) {
  // A 2x2 table with equal borders: one border declaration, the class shared.
  const std::string cells = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
  const std::string row = "\\trowd" + cells + "\\cellx2000" + cells + "\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row";
  const TEpubFiles table = BookOf(row + row + "\\pard\\par");
  const std::string page = EntryOf(table, "Ops/001.html");
  // The four cells look alike, so they share one class; differing borders or padding would need
  // further ones.
  EXPECT_EQ(Count(page, "class=\"td0\""), 4u) << page;
  EXPECT_NE(EntryOf(table, "Ops/style.css").find(".td0{padding-left:"), std::string::npos);
  // The expression stays inside one rule because [^}]* cannot pass a closing brace, and it wants
  // the short border declaration to be the last one. Four declarations, one for each side, would
  // not match.
  EXPECT_TRUE(std::regex_search(EntryOf(table, "Ops/style.css"), std::regex("\\.td0\\{[^}]*;border:solid black\\}")))
      << EntryOf(table, "Ops/style.css");

  // The same logo twice: one file, two img elements; a JPEG keeps its bytes.
  const std::string png = PictureBytes<TPNGImage>(24, 16, 0xFF0000);
  const std::string jpeg = PictureBytes<TJpegImage>(24, 16, 0xFF0000);
  // The goal sizes are in twips at 15 to the pixel: 24 * 15 is 360 and 16 * 15 is 240. The picture
  // is thus shown at its own size for 96 pixels to the inch.
  const std::string logo = "{\\pict\\pngblip\\picw24\\pich16\\picwgoal360\\pichgoal240 " + Hex(png) + "}";
  const std::string photo = "{\\pict\\jpegblip\\picw24\\pich16\\picwgoal360\\pichgoal240 " + Hex(jpeg) + "}";
  const TEpubFiles pictures = BookOf("\\pard Text " + logo + " and " + logo + " and " + photo + "\\par");
  const std::string text = EntryOf(pictures, "Ops/001.html");
  EXPECT_EQ(Count(text, "<img src=\"images/img1.png\""), 2u) << text;
  // The manifest may name a file once only, however often the pages show it.
  EXPECT_EQ(Count(EntryOf(pictures, "Ops/content.opf"), "href=\"images/img1.png\""), 1u);
  // Pictures are numbered in one series whatever their format: the repeated logo takes no new
  // number, so the photo is the second. Comparing all the bytes shows that it was not decoded and
  // compressed again, which would cost quality.
  EXPECT_EQ(EntryOf(pictures, "Ops/images/img2.jpg"), jpeg);
  EXPECT_NE(text.find("alt=\"img1.png\"/>"), std::string::npos);

  // A large PNG alone in the first paragraph is the cover: a JPEG named cover.jpg on a page of
  // its own, with the cover style sheet and the guide.
  const std::string bigPng = PictureBytes<TPNGImage>(400, 600, 0x0000FF);
  const std::string cover = "{\\pict\\pngblip\\picw400\\pich600\\picwgoal6000\\pichgoal9000 " + Hex(bigPng) + "}";
  const TEpubFiles book = BookOf("\\pard " + cover + "\\par\\pard Story.\\par");
  // FF D8 opens every JPEG file, so this proves that the PNG was converted and not just renamed.
  EXPECT_EQ(EntryOf(book, "Ops/images/cover.jpg").substr(0, 2), "\xFF\xD8");
  const std::string opf = EntryOf(book, "Ops/content.opf");
  EXPECT_NE(opf.find("<meta name=\"cover\" content=\"cover\"/>"), std::string::npos) << opf;
  EXPECT_NE(opf.find("<reference type=\"cover\" title=\"Cover\" href=\"001.html\"/>"), std::string::npos) << opf;
  // The cover's page stands outside the linear reading order, so a reader may begin with the
  // story; the guide entry above still leads to it.
  EXPECT_NE(opf.find("<itemref idref=\"id001\" linear=\"no\"/>"), std::string::npos);
  EXPECT_NE(EntryOf(book, "Ops/001.html").find("href=\"cover.css\""), std::string::npos);
  EXPECT_NE(EntryOf(book, "Ops/001.html").find("style=\"height:100%;max-width:100%\""), std::string::npos);
  EXPECT_NE(book.Find("Ops/002.html"), nullptr) << "the story after the cover page";
  EXPECT_NE(book.Find("Ops/cover.css"), nullptr);
  // A book that is only its cover reads it in order: a spine without such a page is invalid.
  const std::string alone = EntryOf(BookOf("\\pard " + cover + "\\par"), "Ops/content.opf");
  EXPECT_NE(alone.find("<itemref idref=\"id001\"/>"), std::string::npos) << alone;
  EXPECT_EQ(alone.find("linear="), std::string::npos) << alone;

  // A character of a symbol font without a table of characters becomes a picture named in its
  // alt text.
  const std::string symbol =
      EntryOf(BookOf("\\pard Sign {\\f4 a}\\par"), "Ops/001.html");
  // The \1 refers back to the file name found in src, so the alt text must repeat that very name,
  // whatever number the picture got.
  EXPECT_TRUE(std::regex_search(symbol, std::regex("<img src=\"images/(img\\d+\\.png)\" alt=\"\\1\"/>"))) << symbol;
}

// Wingdings has no installed face: its characters are written as the characters they stand for, as
// bytes of the font and as private-use characters alike.
TEST(EpubPages, SymbolFontCharactersWithoutTheirFaceAreTheCharactersTheyStandFor) {
  struct TCase {
    const char* Rtf;
    const char* Text;
  };
  const TCase cases[] = {
      {"\\pard Done {\\f3 \\'fc} here\\par", "Done \xE2\x9C\x93 here"},        // a check mark
      {"\\pard Done {\\f3 \\u61692?} here\\par", "Done \xE2\x9C\x93 here"},    // the same at U+F0FC
      {"\\pard Post {\\f3 \\'2a} here\\par", "Post \xE2\x9C\x89 here"},          // an envelope
      {"\\pard File {\\f3 \\'30} here\\par", "File \xF0\x9F\x93\x81 here"},     // a folder, beyond the basic plane
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rtf);
    const TEpubFiles book = BookOf(c.Rtf);
    const std::string page = EntryOf(book, "Ops/001.html");
    std::string text;
    bool tag = false;
    // Takes the tags out, so that words on both sides of a span can be compared as one string. The
    // order of the three tests matters: the flag is set before the character is added and cleared
    // after it, so neither bracket gets into the text.
    for (const char ch : page.substr(page.find("<body"))) {
      if (ch == '<') tag = true;
      if (!tag) text += ch;
      if (ch == '>') tag = false;
    }
    EXPECT_NE(text.find(c.Text), std::string::npos) << page;
    EXPECT_EQ(page.find("<img"), std::string::npos) << page;
    // Checks the book as well as the page: a picture could have been drawn and packed although no
    // page shows it.
    EXPECT_EQ(book.Find("Ops/images/img1.png"), nullptr);
  }
}

TEST(EpubBuilder, CoverChoices) {
  const std::string bigPng = PictureBytes<TPNGImage>(400, 600, 0x0000FF);
  const std::string cover = "{\\pict\\pngblip\\picw400\\pich600\\picwgoal6000\\pichgoal9000 " + Hex(bigPng) + "}";
  auto doc = DocOfRtf("\\pard Opening words.\\par\\pard " + cover + "\\par\\pard Story.\\par");
  ASSERT_TRUE(doc);
  TEpubSettings settings = PlainSettings();
  // The picture is not first: no cover of its own accord.
  EXPECT_EQ(BuildEpub(*doc, Titled(u"T"), settings, kEpubNoBudget).Find("Ops/images/cover.jpg"), nullptr);
  // Chosen in the dialog: it is the cover, on a page of its own.
  settings.Cover = ecPicture;
  // Positions count from 0, so this is the second paragraph, and its first character is the
  // picture itself.
  settings.CoverPosition.Par = 1;
  settings.CoverPosition.Char = 0;
  const TEpubFiles chosen = BuildEpub(*doc, Titled(u"T"), settings, kEpubNoBudget);
  EXPECT_NE(chosen.Find("Ops/images/cover.jpg"), nullptr);
  // The opening words keep the first page file and the cover gets the second: choosing a picture
  // does not move it to the front.
  EXPECT_NE(EntryOf(chosen, "Ops/content.opf").find("<reference type=\"cover\" title=\"Cover\" href=\"002.html\"/>"),
            std::string::npos)
      << EntryOf(chosen, "Ops/content.opf");
  // "(None)": no cover even for a large picture at the start.
  auto first = DocOfRtf("\\pard " + cover + "\\par\\pard Story.\\par");
  settings.Cover = ecNone;
  // The document now begins with the picture that would be taken as the cover by itself, so the
  // setting is the one thing that prevents it.
  EXPECT_EQ(BuildEpub(*first, Titled(u"T"), settings, kEpubNoBudget).Find("Ops/images/cover.jpg"), nullptr);
  // A picture file: a cover page before the text, the document unchanged.
  const std::filesystem::path file = htmltest::ScratchFolder("coverfile") / "cover.png";
  WriteWholeFile(file, bigPng, TWholeFileOpen::Replace);
  settings.Cover = ecFile;
  settings.CoverFile = file;
  const int32_t pars = first->ParCount();
  const TEpubFiles fromFile = BuildEpub(*first, Titled(u"T"), settings, kEpubNoBudget);
  EXPECT_EQ(EntryOf(fromFile, "Ops/images/cover.jpg").substr(0, 2), "\xFF\xD8");
  // This cover has a page named cover.html, outside the numbered series, so the text still begins
  // with page 001.
  EXPECT_NE(EntryOf(fromFile, "Ops/cover.html").find("<img src=\"images/cover.jpg\""), std::string::npos);
  const std::string opf = EntryOf(fromFile, "Ops/content.opf");
  // A missing cover entry would make the first find return npos, the largest value, and the
  // comparison would fail, so presence and order are checked together.
  EXPECT_LT(opf.find("<itemref idref=\"idcover\" linear=\"no\"/>"), opf.find("<itemref idref=\"id001\""));
  EXPECT_EQ(first->ParCount(), pars);
}

TEST(EpubBuilder, TheDocumentAndItsHistoryStayAsTheyWere) {
  auto doc = DocOfRtf("\\pard\\s1 Head\\par\\pard Before\\page after the break.\\par");
  ASSERT_TRUE(doc);
  // Copies the raw bytes of each paragraph, with pointer and length, so that zero bytes inside a
  // stream are kept and compared too.
  std::vector<std::string> before;
  for (int32_t i = 0; i < doc->ParCount(); ++i)
    before.emplace_back(reinterpret_cast<const char*>(doc->ParAt(i)->Stream.Data()), doc->ParAt(i)->Stream.Size());
  const size_t operations = UndoHistory(*doc).Operations.size();
  // The document contains \page in the middle of a paragraph, which has to be split between two
  // files. That would be easy to do by editing the document, and the comparisons below show that
  // nothing of it remains.
  const TEpubFiles files = BuildEpub(*doc, Titled(u"T"), PlainSettings(), kEpubNoBudget);
  EXPECT_NE(files.Find("Ops/002.html"), nullptr) << "the page break started a file";
  EXPECT_NE(EntryOf(files, "Ops/002.html").find("after the break."), std::string::npos);
  // The loop below indexes the saved copies by paragraph number, so a changed count must end the
  // test before it reads past them.
  ASSERT_EQ(doc->ParCount(), static_cast<int32_t>(before.size()));
  for (int32_t i = 0; i < doc->ParCount(); ++i)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc->ParAt(i)->Stream.Data()), doc->ParAt(i)->Stream.Size()),
              before[static_cast<size_t>(i)]);
  EXPECT_EQ(UndoHistory(*doc).Operations.size(), operations);
  // Taking an edit back would restore the text and the number of operations but leave something to
  // redo; this catches it.
  EXPECT_FALSE(CanRedo(*doc));
}

TEST(EpubBuilder, AnUnwritableTargetKeepsThePreviousBook) {
  auto doc = DocOfRtf("\\pard Text.\\par");
  ASSERT_TRUE(doc);
  const std::filesystem::path folder = htmltest::ScratchFolder("unwritable");
  const std::filesystem::path book = folder / "book.epub";
  // The old book must be in place before the folder loses its write permission.
  WriteWholeFile(book, std::string("previous book"), TWholeFileOpen::Replace);
  // Readable and searchable by anyone, writable by nobody but its owner: the save runs as an
  // ordinary user, so the folder holds whoever runs the tests.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // The ordinary user also has to pass through the parent folder to reach this one. Adding the
  // bits keeps the permissions the parent already has.
  std::filesystem::permissions(folder.parent_path(), std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  // The outcome comes back as a number, not through test macros: 0 is the expected refusal with
  // the right message, and the other values are explained at the check below.
  const int saved = testsupport::AsOrdinaryUser([&] {
    std::string error;
    if (SaveDocAsEpub(*doc, book, Titled(u"T"), PlainSettings(), error)) return 1;
    // The reason is the system's: the folder may not be written.
    return error == "Error writing file \"" + book.string() + "\".\r" + std::strerror(EACCES) + "." ? 0 : 2;
  });
  // Given back before the first check, so that a failed assertion can't leave behind a folder that
  // later runs are unable to clear.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(saved, 0) << "1: the book was written; 2: another error text; 100: root could not be given up";
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(book, 1 << 20, kept));
  EXPECT_EQ(kept, "previous book");
  // One entry is the old book alone: a temporary file left by the failed save would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A disk that takes no more: the archive cannot be written, whoever runs the test.
TEST(EpubBuilder, AFullDiskLeavesThePreviousBookAndNothingElse) {
  auto doc = DocOfRtf("\\pard Text.\\par");
  ASSERT_TRUE(doc);
  const std::filesystem::path folder = htmltest::ScratchFolder("full");
  const std::filesystem::path book = folder / "book.epub";
  WriteWholeFile(book, std::string("previous book"), TWholeFileOpen::Replace);
  std::vector<std::string> before;
  for (int32_t i = 0; i < doc->ParCount(); ++i)
    before.emplace_back(reinterpret_cast<const char*>(doc->ParAt(i)->Stream.Data()), doc->ParAt(i)->Stream.Size());
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG instead, and the save can report it.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // No book fits in 64 bytes: the mimetype entry takes 58 of them, a header of 30, a name of 8 and
  // 20 bytes of content. Only the soft limit is lowered, because an ordinary process may raise it
  // again up to the hard one.
  small.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  // The limit holds for the whole process, including test output sent to a file, so nothing else
  // is done before it is lifted; the result is kept in a variable and checked afterwards.
  const bool written = SaveDocAsEpub(*doc, book, Titled(u"T"), PlainSettings(), error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Error writing file \"" + book.string() + "\".\r" + std::strerror(EFBIG) + ".");
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(book, 1 << 20, kept));
  EXPECT_EQ(kept, "previous book");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
      << "no temporary file left behind";
  ASSERT_EQ(doc->ParCount(), static_cast<int32_t>(before.size()));
  for (int32_t i = 0; i < doc->ParCount(); ++i)
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc->ParAt(i)->Stream.Data()), doc->ParAt(i)->Stream.Size()),
              before[static_cast<size_t>(i)]);
  // A failed save must not leave a step to undo either.
  EXPECT_FALSE(CanUndo(*doc));
}

TEST(EpubBuilder, PagesAreWellFormedAndTheBookPassesEpubcheck) {
  const std::string png = PictureBytes<TPNGImage>(300, 300, 0x00FF00);
  const std::string body =
      "\\pard {\\pict\\pngblip\\picw300\\pich300\\picwgoal4500\\pichgoal4500 " + Hex(png) + "}\\par"
      "\\pard\\s1 Chapter & one\\par\\pard\\s2 Section\\par\\pard Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Note.\\par}} "
      "{\\*\\bkmkstart mark}here{\\*\\bkmkend mark} {\\b bold} {\\f2 a} {\\field{\\*\\fldinst HYPERLINK \\\\l \"mark\"}{\\fldrslt back}}\\par"
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
      "\\pard\\pagebb\\s1 Chapter two\\par\\pard More  text.\\par"
      "\\pard\\ls1\\fi-360\\li720 One\\par\\pard\\ls1\\fi-360\\li720 Two\\par"
      "\\pard\\ls2\\fi-360\\li720 Dot\\par\\pard\\ls2\\ilvl1\\fi-360\\li1440 Inner\\par\\pard End.\\par";
  // The list tables go in along with the body, since \ls1 and \ls2 in it refer to lists defined
  // there.
  auto doc = DocOfRtf(body, kLists);
  ASSERT_TRUE(doc);
  const std::filesystem::path file = htmltest::ScratchFolder("check") / "Book with 'quote'.epub";
  std::string error;
  TSaveDocAsEbook_Options options = Titled(u"Checked");
  options.Date = u"2012-02";
  ASSERT_TRUE(SaveDocAsEpub(*doc, file, options, PlainSettings(), error)) << error;
  // A second build from the same document gives the entries in memory, where they can be read one
  // by one; the saved file is used for the checks of the archive at the end.
  const TEpubFiles files = BuildEpub(*doc, options, PlainSettings(), kEpubNoBudget);
  std::string pages;
  for (const auto& [name, bytes] : files.Entries) pages += bytes;
  EXPECT_NE(pages.find("<ol>"), std::string::npos) << "the lists are HTML lists";
  EXPECT_NE(pages.find("<li class=\"linone\">"), std::string::npos);
  for (const auto& [name, bytes] : files.Entries) {
    // Only the pages, the package document and the navigation go to the XML reader; style sheets,
    // pictures and the mimetype are not XML.
    if (name.size() < 5 || (name.find(".html") == std::string::npos && name.find(".opf") == std::string::npos &&
                            name.find(".ncx") == std::string::npos))
      continue;
    // Our XML reader refuses document type declarations: the page without it.
    std::string text = bytes;
    // Cuts from the declaration's start to the first closing bracket. That is its end as long as
    // the declaration has no internal subset, whose own brackets would come earlier.
    const size_t doctype = text.find("<!DOCTYPE");
    if (doctype != std::string::npos) text.erase(doctype, text.find('>', doctype) - doctype + 1);
    TXmlRun run;
    // Starts with a value other than Ok, so a load that never set the status would fail the check.
    TXmlLoadStatus status = TXmlLoadStatus::Empty;
    LoadXmlBuffer(run, text, name, &status);
    EXPECT_EQ(status, TXmlLoadStatus::Ok) << name << "\n" << text;
  }
  const std::string archive = testsupport::ReadFileBytes(file);
  ASSERT_GT(archive.size(), 60u);
  // A ZIP entry starts with a fixed header of 30 bytes, followed by the name, any extra field and
  // the data. The 8 characters of the name and the 20 of the content stand directly together, so
  // there is no extra field, and they are readable, so they are not compressed.
  EXPECT_EQ(archive.substr(30, 28), "mimetypeapplication/epub+zip") << "stored, first, without extra field";
  // Skips what is left of the test when the tool is missing; the checks above have run by then and
  // their failures still count.
  if (!HasEpubcheck()) GTEST_SKIP() << "epubcheck is not installed";
  EXPECT_EQ(EpubcheckErrors(file), "");
}

TEST(EpubPages, HeadingsBelowTheSixthAreH6ElementsWithTheirGroupAsAClass) {
  // XHTML has no h7 to h9: a book with them fails its check.
  auto doc = htmltest::ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}{\\stylesheet{\\s0 Normal;}{\\s8 heading 8;}}"
      "\\pard\\s8 Deep\\par\\pard Text\\par}",
      htmltest::ScratchFolder("epub") / "deep.rtf");
  ASSERT_TRUE(doc);
  const TEpubFiles book = BuildEpub(*doc, Titled(u"Book"), PlainSettings(), kEpubNoBudget);
  std::string pages;
  for (const auto& [name, bytes] : book.Entries)
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0) pages += bytes;
  // The element is the deepest heading XHTML has, and the first class keeps the real level, so the
  // style sheet can still tell level 8 from level 6. The second class holds the paragraph's own
  // formatting.
  EXPECT_NE(pages.find("<h6 class=\"h8 h80\">Deep</h6>"), std::string::npos) << pages;
  EXPECT_EQ(pages.find("<h8"), std::string::npos) << pages;
  const std::string css = EntryOf(book, "Ops/style.css");
  // The line break and the brace make this the rule for h8 alone; a search for ".h8" would also be
  // satisfied by ".h80".
  EXPECT_NE(css.find("\n.h8{"), std::string::npos) << css;
  EXPECT_NE(css.find("\n.h80{"), std::string::npos) << css;
}

// Lists numbered 1., 2., 3. with a hanging indent, and bullets of one symbol character, become
// HTML lists; every other list keeps its numbers as text.
TEST(EpubPages, ListsBecomeHtmlListsWhereTheyCan) {
  // Each prefix makes a complete paragraph start: \pard clears what came before, \ls picks the
  // list and \fi-360 with \li720 hangs the number in the margin. The nested one adds \ilvl1 for
  // the second level.
  const std::string one = "\\pard\\ls1\\fi-360\\li720 ";
  const std::string bullet = "\\pard\\ls2\\fi-360\\li720 ";
  const std::string nested = "\\pard\\ls2\\ilvl1\\fi-360\\li1440 ";
  // In the nested case the inner list sits in an item of class linone, because a ul may hold only
  // li elements. In the last case the first list goes on with 3 after another list has come
  // between. An HTML list would begin again at 1, so all of that list stays text, its first two
  // items included, while the list in between becomes an ol.
  const struct {
    const char* Name;
    std::string Body;
    bool Manual;
    std::vector<std::string> Expected;  // in this order in the page's body
  } cases[] = {
      {"numbered then bulleted",
       one + "First\\par" + one + "Second\\par" + bullet + "Dot\\par\\pard Plain\\par",
       false,
       {"<ol>", "<li class=\"li0\">First</li>", "<li class=\"li0\">Second</li>", "</ol>", "<ul>",
        "<li class=\"li1\">Dot</li>", "</ul>", "<p class=\"p", ">Plain</p>"}},
      {"nested bullets",
       bullet + "Outer\\par" + nested + "Inner\\par" + bullet + "Back\\par",
       false,
       {"<ul>", ">Outer</li>", "<li class=\"linone\">", "<ul>", ">Inner</li>", "</ul>", "</li>", ">Back</li>", "</ul>"}},
      {"numbers as text when asked", one + "First\\par" + one + "Second\\par", true, {"<p class=\"p", "1.", "First</p>"}},
      {"a first-line indent that is not hanging", "\\pard\\ls1\\fi0\\li720 First\\par\\pard\\ls1\\fi0\\li720 Second\\par",
       false, {"<p class=\"p", "1.", "First</p>", "2.", "Second</p>"}},
      {"an item broken off from the one before",
       one + "First\\par" + one + "Second\\par\\pard\\ls3\\fi-360\\li720 Other\\par" + one + "Third\\par",
       false, {"1.", "First</p>", "2.", "Second</p>", "<ol>", ">Other</li>", "</ol>", "3.", "Third</p>"}},
  };
  for (const auto& c : cases) {
    TEpubSettings settings = PlainSettings();
    settings.ForceManualLists = c.Manual;
    const TEpubFiles book = BookOf(c.Body, settings, kLists);
    const std::string body = BodyOf(EntryOf(book, "Ops/001.html"));
    // Each search starts behind the last match, so the parts must come in the given order, and a
    // part listed twice, such as the opening of the two nested lists, must really be there twice.
    size_t at = 0;
    for (const std::string& part : c.Expected) {
      const size_t found = body.find(part, at);
      ASSERT_NE(found, std::string::npos) << c.Name << ": " << part << " after " << at << "\n" << body;
      at = found + part.size();
    }
    const std::string css = EntryOf(book, "Ops/style.css");
    const bool html = body.find("<li") != std::string::npos;
    // The rule that clears the list margins is expected exactly when the page has list items:
    // missing with them or present without them are both failures.
    EXPECT_EQ(css.find("ol,ul{margin:0}") != std::string::npos, html) << c.Name << "\n" << css;
    if (c.Manual) {
      EXPECT_FALSE(html) << c.Name;
    }
  }
  // The classes: the list style by the level's format, the paragraph's indents in em.
  const std::string css = EntryOf(BookOf(one + "First\\par" + bullet + "Dot\\par" + nested + "Inner\\par", PlainSettings(), kLists),
                                  "Ops/style.css");
  EXPECT_NE(css.find(".linone{list-style-type:none}"), std::string::npos) << css;
  EXPECT_NE(css.find(".li0{list-style-type:decimal;margin-left:"), std::string::npos) << css;
  EXPECT_NE(css.find(".li1{list-style-type:disc;"), std::string::npos) << css;
  // Both bullet levels use the same character in the list table, yet the first gets a disc and the
  // second a circle: the style follows the level, not the character.
  EXPECT_NE(css.find(".li2{list-style-type:circle;"), std::string::npos) << css;
  // The number stands in the margin: an item's class has no first-line indent.
  const size_t li0 = css.find(".li0{");
  ASSERT_NE(li0, std::string::npos);
  // Only the text up to the closing brace is searched, as other rules in the sheet may well have
  // an indent.
  EXPECT_EQ(css.substr(li0, css.find('}', li0) - li0).find("text-indent"), std::string::npos) << css;

  // A list cut by a page file: the part on the next page cannot start an HTML list counting
  // from 1, so its numbers stay text there.
  const TEpubFiles cut = BookOf(one + "First item of the list\\par" + one + "Second item of the list\\par", PlainSettings(),
                                kLists, 30);
  // The items have 22 and 23 characters. Either fits the budget of 30 but both together, 45, do
  // not, so the cut falls between them and the second page begins with item 2.
  const std::string second = BodyOf(EntryOf(cut, "Ops/002.html"));
  EXPECT_NE(BodyOf(EntryOf(cut, "Ops/001.html")).find("<ol>"), std::string::npos) << EntryOf(cut, "Ops/001.html");
  EXPECT_EQ(second.find("<ol>"), std::string::npos) << second;
  EXPECT_NE(second.find("2."), std::string::npos) << second;
}
