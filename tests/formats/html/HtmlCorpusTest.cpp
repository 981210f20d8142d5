// Every corpus RTF, DOCX and OpenDocument file written as a web page: the writer succeeds, the
// page is one html element with balanced tables, and the text our own HTML reading finds in the
// page is the document's text (main text, then the notes), white space normalised, list labels
// passed over, bar the listed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HtmlPageText.h"
#include "HtmlTestSupport.h"
#include "core/CodePages.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/rtf/RtfReaderSupport.h"
#include "formats/LibreOfficeText.h"
#include "platform/CfHtml.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace htmltest;

namespace {

// Files whose page text differs from their model text, with the reason.
const std::map<std::string, std::string> kHtmlTextExceptions = {
    {"Bug54849.docx", "endnote numbers are written in the endnotes' number format (i, ii); the model text counts 1, 2"},
    {"testWORD_embedded_pics.docx", "endnote numbers in the endnotes' number format (i)"},
    {"testWORD_endnote_table.docx", "endnote numbers in the endnotes' number format (i)"},
    {"0_level_headers.docx", "the heading's list label is two words (\"SECTION 1\")"},
    {"Numbering.docx", "labels of private-use bullet characters and a label of words (\"NEW-1-FORMAT\")"},
    {"NumberingWOverrides.docx", "labels of letters run into the text's own letters"},
    {"lists_multiple_initial.docx", "an empty list paragraph leaves its label alone on a line"},
    {"testWORD_override_list_numbering.docx", "labels of words (\"1st.2\")"},
    {"bug59058.docx", "a list label in a table cell follows the cell before it on the same line"},
    {"delins.docx", "bullets of a symbol font are characters of the private-use area in a page held in memory"},
    {"form_footnotes.docx", "labels of hyphens (\"-\") in a form's lists"},
    {"stress010.docx", "a label of one period in right-to-left text"},
    {"stress011.docx", "notes whose own mark is text before the automatic number"},
};

// The page's text, lines kept: a list label is known by its place at a line's start.
std::string PageText(const std::string& page) {
  const std::u16string wide = HtmlFragmentText(page);
  AnsiString utf8;
  WideToUtf8(WideString(wide.begin(), wide.end()), utf8);
  return WithoutLeaders(utf8);
}

// Where two texts part, with some of each around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = at > 120 ? at - 120 : 0;
  return "\nmodel: ..." + a.substr(from, 300) + "\npage:  ..." + b.substr(from, 300);
}

std::string Normalized(const std::string& text) { return rtftest::NormalizeWhiteSpace(text);
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A part of the sweep: every Parts-th file of a folder, from the Part-th on, and how many pages
// it writes at least. The parts, which the test shards share out, add up to the whole corpus
// and to at least 100 pages.
struct THtmlCorpusPart {
  const char* Name;
  const char* Folder;
  const char* Extension;
  size_t Part, Parts;
  size_t Pages;
};

const THtmlCorpusPart kHtmlCorpusParts[] = {
    {"docx0", "docx", ".docx", 0, 4, 19}, {"docx1", "docx", ".docx", 1, 4, 19}, {"docx2", "docx", ".docx", 2, 4, 19},
    {"docx3", "docx", ".docx", 3, 4, 19}, {"odt0", "odt", ".odt", 0, 3, 5},    {"odt1", "odt", ".odt", 1, 3, 5},
    {"odt2", "odt", ".odt", 2, 3, 5},     {"rtf", "rtf", ".rtf", 0, 1, 10},
};

class HtmlCorpus : public ::testing::TestWithParam<THtmlCorpusPart> {};

TEST_P(HtmlCorpus, EveryDocumentWritesAPageWithItsText) {
  const THtmlCorpusPart& part = GetParam();
  const fs::path corpus = testsupport::CorpusDir();
  if (!fs::exists(corpus / part.Folder)) GTEST_SKIP() << "no corpus folder " << corpus / part.Folder;
  Services();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus / part.Folder))
    if (entry.path().extension() == part.Extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  size_t pages = 0;
  for (size_t index = part.Part; index < files.size(); index += part.Parts) {
    const fs::path& file = files[index];
    auto doc = std::make_unique<TDoc>(true);
    if (!ReadDocumentFile(*doc, file)) continue;  // refused files are the readers' tests
    const std::string page = PageOf(*doc);
    ASSERT_NE(page, "#failed") << file;
    ++pages;
    EXPECT_EQ(page.rfind("<html>", 0), 0u) << file;
    EXPECT_EQ(CountOf(page, "<table"), CountOf(page, "</table>")) << file;
    EXPECT_EQ(CountOf(page, "<p>") + CountOf(page, "<p style"), CountOf(page, "</p>")) << file;
    const std::string name = file.filename().string();
    if (kHtmlTextExceptions.count(name) != 0) continue;
    const std::string ours = DocumentText(*doc);
    const std::string shown = PageText(page);
    EXPECT_TRUE(libreofficetext::MatchesBarListLabels(ours, shown)) << name << FirstDifference(ours, Normalized(shown));
  }
  EXPECT_GE(pages, part.Pages);
}

INSTANTIATE_TEST_SUITE_P(Parts, HtmlCorpus, ::testing::ValuesIn(kHtmlCorpusParts),
                         [](const ::testing::TestParamInfo<THtmlCorpusPart>& info) { return std::string(info.param.Name); });
