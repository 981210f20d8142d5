// Developer check, run by hand where tidy and LibreOffice are installed (build/test/tools/html_check;
// not part of ctest or CI): every corpus RTF, DOCX and OpenDocument file is written as a web page;
// tidy (tidy -e -q) must report no error in any page, and the text LibreOffice reads from each
// page (soffice --headless --infilter="HTML (StarWriter)" --convert-to txt) must be the text of
// our document (main text, then the notes), white space normalised, list labels passed over, bar
// the files listed with their reasons. The pages are kept in build/html-check/ for a look in a
// browser beside the program's own page image, e.g. for a table, a list and pictures:
//   chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,1300
//     --screenshot=build/browser-check/list_complex_rtf.png file://$PWD/build/html-check/list_complex_rtf.htm
//   build/test/tools/render_page corpus/rtf/list_complex.rtf --zoom 75 --out build/browser-check/list_complex.png
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Par.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/rtf/RtfReaderSupport.h"
#include "formats/LibreOfficeText.h"
#include "formats/html/HtmlPageText.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"
#include "ToolPrograms.h"

namespace fs = std::filesystem;

namespace {

// Why LibreOffice's text of a page differs from our document's text.
const char* kEndnoteMarks =
    "endnote marks in the document's own number format (i, ii ...); the text compared numbers each story's notes 1, 2 ...";
const char* kListLabels =
    "list labels LibreOffice writes that the comparison does not pass over: bullets of symbol fonts, labels of several "
    "levels (1st.2, (a)), numbers inside table cells and worded outline labels (SECTION 1)";

// Pages whose text LibreOffice shows differently, each with the reason (each looked at).
const std::map<std::string, std::string> kLibreOfficeExceptions = {
    {"Bug54849_docx.htm", kEndnoteMarks},
    {"testWORD_embedded_pics_docx.htm", kEndnoteMarks},
    {"testWORD_endnote_table_docx.htm", kEndnoteMarks},
    {"0_level_headers_docx.htm", kListLabels},
    {"NumberingWOverrides_docx.htm", kListLabels},
    {"Numbering_docx.htm", kListLabels},
    {"bug59058_docx.htm", kListLabels},
    {"delins_docx.htm", kListLabels},
    {"lists_multiple_initial_docx.htm", kListLabels},
    {"testWORD_override_list_numbering_docx.htm", kListLabels},
    {"stress010_docx.htm", "a tab leader of dots in right-to-left text: LibreOffice's leader ends in a dot of its own"},
    {"stress011_docx.htm",
     "the parentheses around each note's own mark are in the note-reference character style, and the DOCX "
     "reader makes each a note label of its own; a label shows the note's number, so the page reads \"3(33)\" "
     "where the document's text reads \"(3)\" (a reader matter)"},
};

TEST(HtmlPages, TidyFindsNoErrorAndLibreOfficeReadsOurText) {
  static TDocumentServices services;
  testsupport::TempDir dir;
  // The pages stay in build/html-check/ for a look in a browser.
  const fs::path written = testsupport::SourceDir() / "build" / "html-check";
  const fs::path converted = written / "libreoffice-text";
  fs::create_directories(written);
  std::map<std::string, std::string> expected;  // page name -> text
  int tidyErrors = 0;
  for (const char* folder : {"rtf", "docx", "odt"}) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string extension = file.extension().string();
      if (extension != ".rtf" && extension != ".docx" && extension != ".odt") continue;
      TDoc doc(true);
      if (!ReadDocumentFile(doc, file)) continue;
      const std::string page = file.stem().string() + "_" + extension.substr(1) + ".htm";
      TDocSavingOptions options;
      options.Flags = sfHtml | sfCopy;
      options.FileName = written / page;
      options.Range = MainTextRange(doc);
      TSaveServices saving;
      ASSERT_EQ(WriteDocument(doc, options, saving), srSaved) << file;
      const fs::path report = dir / (page + ".tidy");
      const int status = RunToolProgram({"tidy", "-e", "-q", (written / page).string()}, report);
      if (status >= 2) {
        ++tidyErrors;
        ADD_FAILURE() << "tidy finds errors in the page of " << file.filename() << ":\n" << testsupport::ReadFileBytes(report);
      }
      expected[page] = htmltest::DocumentText(doc);
    }
  }
  std::printf("%zu pages written, %d with tidy errors\n", expected.size(), tidyErrors);
  ASSERT_GE(expected.size(), 100u);
  // LibreOffice converts the pages in groups; a group it stopped in (it sometimes quits part way
  // through a long list) is converted again page by page.
  const std::vector<std::string> convert = {"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                            "--headless", "--infilter=HTML (StarWriter)", "--convert-to",
                                            "txt:Text (encoded):UTF8", "--outdir", converted.string()};
  const auto textOf = [&](const std::string& page) { return converted / (fs::path(page).stem().string() + ".txt"); };
  std::vector<std::string> group;
  for (auto it = expected.begin(); it != expected.end();) {
    group.push_back(it->first);
    ++it;
    if (group.size() < 30 && it != expected.end()) continue;
    std::vector<std::string> args = convert;
    for (const std::string& page : group) args.push_back((written / page).string());
    RunToolProgram(args);
    for (const std::string& page : group) {
      if (fs::exists(textOf(page))) continue;
      std::vector<std::string> one = convert;
      one.push_back((written / page).string());
      RunToolProgram(one);
    }
    group.clear();
  }
  int differing = 0;
  for (const auto& [page, text] : expected) {
    const fs::path txt = textOf(page);
    if (!fs::exists(txt)) {
      ADD_FAILURE() << "LibreOffice did not open our " << page;
      continue;
    }
    const bool listed = kLibreOfficeExceptions.count(page) != 0;
    std::string seen = testsupport::ReadFileBytes(txt);
    if (seen.compare(0, 3, "\xEF\xBB\xBF") == 0) seen.erase(0, 3);
    // Tab leaders and soft hyphens are passed over on both sides.
    seen = htmltest::WithoutLeaders(seen);
    testsupport::WriteFileBytes(written / (fs::path(page).stem().string() + ".ours.txt"), text);
    const bool same = libreofficetext::MatchesBarListLabels(text, seen);
    EXPECT_FALSE(listed && same) << page << " reads equal: it leaves the list";
    if (!same && !listed) {
      ++differing;
      ADD_FAILURE() << page << "\nours:        " << text.substr(0, 800)
                    << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(seen).substr(0, 800);
    }
  }
  std::printf("%d pages whose text LibreOffice reads differently, %zu listed\n", differing, kLibreOfficeExceptions.size());
}

}  // namespace
