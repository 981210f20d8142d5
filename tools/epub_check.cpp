// Developer check, run by hand where epubcheck (Debian's jar) and pandoc are installed
// (build/test/tools/epub_check; not part of ctest or CI): every corpus RTF, DOCX, OpenDocument and
// Word document is written as an e-book, as Save As eBook writes it. Every page, the package file
// and the navigation must parse with our XML reader; epubcheck must report no error; and the text
// pandoc reads from the book (pandoc -f epub -t plain --wrap=none) must be our document's text
// (main text, then the notes), white space normalised and list labels passed over, bar the books
// listed below with their reasons. epubcheck runs once over all books (tools/EpubcheckMany.java).
// The books and the table of results go to build/epub-roundtrip/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "formats/LibreOfficeText.h"
#include "formats/epub/EpubBuilder.h"
#include "formats/html/HtmlPageText.h"
#include "formats/xml/Xml.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"
#include "ToolPrograms.h"

namespace fs = std::filesystem;

namespace {

// Why a book's text as pandoc reads it differs from our document's text.
const char* kEndnoteMarks =
    "endnote marks in the document's own number format (i, ii ...); the text compared numbers each story's notes 1, 2 ...";
const char* kListLabels =
    "list labels the book writes as text and pandoc keeps: bullets such as the middle dot, numbers of several levels "
    "(1st.2, (a)), outline numbers and worded labels (SECTION 1)";
const char* kTableCells =
    "table rows whose cells hold several lines: pandoc sets a row's cells side by side and breaks their lines, so the "
    "words of neighbouring cells interleave";

// Books whose text pandoc reads differently, each with the reason (each looked at).
const std::map<std::string, std::string> kPandocExceptions = {
    {"docx/Bug54849.docx", kEndnoteMarks},
    {"docx/testWORD_embedded_pics.docx", kEndnoteMarks},
    {"docx/testWORD_endnote_table.docx", kEndnoteMarks},
    {"doc/endingnote.doc", kEndnoteMarks},
    {"doc/footnote.doc", kEndnoteMarks},
    {"doc/test-fields.doc", kEndnoteMarks},
    {"docx/0_level_headers.docx", kListLabels},
    {"docx/Numbering.docx", kListLabels},
    {"docx/NumberingWOverrides.docx", kListLabels},
    {"docx/lists_multiple_initial.docx", kListLabels},
    {"docx/pandoc-docx-table_with_list_cell.docx", kListLabels},
    {"docx/testWORD_override_list_numbering.docx", kListLabels},
    {"odt/testODT-TIKA-6000.odt", kListLabels},
    {"doc/Bug33519.doc", kListLabels},
    {"doc/Bug50936_3.doc", kListLabels},
    {"doc/Bug53380_1.doc", kListLabels},
    {"doc/FloatingPictures.doc", kListLabels},
    {"doc/testMSEquation-govdocs-863534.doc", kListLabels},
    {"docx/bug59058.docx", kTableCells},
    {"docx/bug65649.docx", kTableCells},
    {"docx/form_footnotes.docx", kTableCells},
    {"docx/stress005.docx", kTableCells},
    {"docx/testWORD_emptyParaInTextbox.docx", kTableCells},
    {"doc/53379.doc", kTableCells},
    {"doc/Bug49933.doc", "tables inside table cells: pandoc's plain text shows each as \"[TABLE]\""},
    {"doc/Bug47742.doc", "the text's own vertical bars, which the comparison takes for the lines of pandoc's tables"},
    {"docx/special_punctuation.docx", "\"[]\" around a soft hyphen, which the comparison takes for a picture's empty alt text"},
    {"doc/TestInvertedClassID.doc",
     "text in a font of the Macintosh character set: the book has the right quotation mark (U+2019), the text compared "
     "decodes its byte as Windows-1252 (\"\u00f5\")"},
    {"docx/stress011.docx",
     "the parentheses around each note's own mark are in the note-reference character style, and the DOCX "
     "reader makes each a note label of its own; a label shows the note's number, so the book reads \"3(33)\" "
     "where the document's text reads \"(3)\" (a reader matter)"},
};

const char* kEpubcheckJar = "/usr/share/java/epubcheck.jar";

// What pandoc's plain text of a book says, set as our text is: without the lines its tables
// draw, the alt texts it shows for pictures ("[img1.png]"), the braces our books put around note
// marks, tab leaders and soft hyphens.
std::string PandocText(const std::string& plain) {
  std::string out;
  size_t start = 0;
  while (start <= plain.size()) {
    size_t end = plain.find('\n', start);
    if (end == std::string::npos) end = plain.size();
    std::string line = plain.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" -+=|:") == std::string::npos) continue;
    std::replace(line.begin(), line.end(), '|', ' ');
    out += line + "\n";
  }
  // "[img1.png]" and "[]" go, "{1}" keeps its mark.
  std::string plainer;
  for (size_t i = 0; i < out.size(); ++i) {
    const char open = out[i];
    const size_t close = open == '[' ? out.find(']', i) : open == '{' ? out.find('}', i) : std::string::npos;
    if (close != std::string::npos) {
      const std::string inner = out.substr(i + 1, close - i - 1);
      const bool oneWord = inner.find_first_of(" \t\n[]{}") == std::string::npos;
      const auto endsWith = [&](const char* tail) {
        const std::string t = tail;
        return inner.size() > t.size() && inner.compare(inner.size() - t.size(), t.size(), t) == 0;
      };
      if (open == '[' && oneWord && (inner.empty() || endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg") || endsWith(".gif"))) {
        plainer += ' ';
        i = close;
        continue;
      }
      if (open == '{' && oneWord && !inner.empty() && inner.size() <= 8 &&
          inner.find_first_not_of("0123456789ivxlcdmIVXLCDM*") == std::string::npos) {
        plainer += inner;
        i = close;
        continue;
      }
    }
    plainer += open;
  }
  out = plainer;
  return htmltest::WithoutLeaders(out);
}

// Both sides as they are compared: capitals set by formatting are capitals in pandoc's text, so
// letters without case; the private-use characters of symbol fonts (bullets, Greek letters of
// Symbol) left out.
std::string Folded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+E000 to U+F8FF: EE 80 80 to EF A3 BF.
    if ((c == 0xEE || (c == 0xEF && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0xA3)) &&
        i + 2 < text.size()) {
      i += 2;
      continue;
    }
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : text[i];
  }
  return out;
}

// "equal", "same words" when only their order differs (pandoc sets the cells of a table row side
// by side), else empty.
std::string CompareWithPandoc(const std::string& ours, const std::string& pandocPlain) {
  const std::string theirs = Folded(PandocText(pandocPlain));
  if (libreofficetext::MatchesBarListLabels(Folded(ours), theirs)) return "equal";
  const auto words = [](const std::string& text) {
    std::vector<std::string> list;
    std::string word;
    for (const char c : rtftest::NormalizeWhiteSpace(text) + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        list.push_back(word);
        word.clear();
      }
    }
    std::sort(list.begin(), list.end());
    return list;
  };
  return words(Folded(ours)) == words(theirs) ? "same words" : "";
}

// The book's XML files that do not parse with our reader (their document type declaration
// aside: the reader refuses any).
std::vector<std::string> UnparsedFiles(const TEpubFiles& files) {
  std::vector<std::string> bad;
  for (const auto& [name, bytes] : files.Entries) {
    const std::string extension = fs::path(name).extension().string();
    if (extension != ".html" && extension != ".xhtml" && extension != ".opf" && extension != ".ncx" &&
        extension != ".xml")
      continue;
    std::string text = bytes;
    const size_t doctype = text.find("<!DOCTYPE");
    if (doctype != std::string::npos) text.erase(doctype, text.find('>', doctype) - doctype + 1);
    TXmlRun run;
    TXmlLoadStatus status = TXmlLoadStatus::Empty;
    LoadXmlBuffer(run, text, name, &status);
    if (status != TXmlLoadStatus::Ok) bad.push_back(name);
  }
  return bad;
}

struct TBook {
  std::string Key;  // folder/name of the document
  fs::path File;
  std::string Text;
  std::vector<std::string> Unparsed;
};

TEST(EpubBooks, EveryCorpusBookIsValidAndPandocReadsOurText) {
  static TDocumentServices services;
  ASSERT_TRUE(fs::exists(kEpubcheckJar)) << "epubcheck is not installed";
  const fs::path out = testsupport::SourceDir() / "build" / "epub-roundtrip";
  fs::create_directories(out);
  std::vector<TBook> books;
  // EPUB_CHECK_AGAIN=1 compares the texts of the books an earlier run left, without writing,
  // checking or converting them again.
  const bool again = std::getenv("EPUB_CHECK_AGAIN") != nullptr;
  for (const char* folder : {"rtf", "docx", "odt", "doc"}) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string extension = file.extension().string();
      if (extension != ".rtf" && extension != ".docx" && extension != ".odt" && extension != ".doc") continue;
      TBook book;
      book.Key = std::string(folder) + "/" + file.filename().string();
      book.File = out / (std::string(folder) + "-" + file.stem().string() + ".epub");
      if (again) {
        if (!fs::exists(fs::path(book.File).replace_extension(".txt"))) continue;
        book.Text = testsupport::ReadFileBytes(fs::path(book.File).replace_extension(".txt"));
        books.push_back(book);
        continue;
      }
      TDoc doc(true);
      if (!ReadDocumentFile(doc, file)) continue;
      TSaveDocAsEbook_Options options;
      const std::string stem = file.stem().string();
      options.Title = std::u16string(stem.begin(), stem.end());
      TEpubSettings settings;
      settings.Guid = [] { return std::string("01234567-89AB-4CDE-8F01-23456789ABCD"); };
      std::string error;
      TEpubReport report;
      if (!SaveDocAsEpub(doc, book.File, options, settings, error, &report)) {
        ADD_FAILURE() << book.Key << ": " << error;
        continue;
      }
      book.Unparsed = UnparsedFiles(report.Last);
      book.Text = htmltest::DocumentText(doc);
      testsupport::WriteFileBytes(fs::path(book.File).replace_extension(".txt"), book.Text);
      books.push_back(book);
    }
  }
  ASSERT_GE(books.size(), 250u);
  // epubcheck over every book in one Java run; pandoc book by book.
  std::vector<std::string> check = {"java", "-XX:TieredStopAtLevel=1", "-cp", kEpubcheckJar,
                                    (testsupport::SourceDir() / "tools" / "EpubcheckMany.java").string()};
  for (const TBook& book : books) check.push_back(book.File.string());
  if (!again) {
    ASSERT_EQ(RunToolProgram(check, out / "epubcheck.log"), 0) << testsupport::ReadFileBytes(out / "epubcheck.log");
  }
  std::vector<int> read;
  for (const TBook& book : books)
    read.push_back(again ? 0
                         : RunToolProgram({"pandoc", "-f", "epub", "-t", "plain", "--wrap=none", book.File.string()},
                                      fs::path(book.File).replace_extension(".pandoc")));
  std::ofstream table(out / "table.txt");
  table << "document\tXML\tepubcheck\tpandoc text\n";
  int invalid = 0, unparsed = 0, differing = 0, excepted = 0;
  for (size_t i = 0; i < books.size(); ++i) {
    const TBook& book = books[i];
    const std::string report = testsupport::ReadFileBytes(fs::path(book.File).replace_extension(".epubcheck"));
    const bool valid = report.find("RESULT ") != std::string::npos && report.find("ERROR") == std::string::npos &&
                       report.find("FATAL") == std::string::npos;
    if (!valid) {
      ++invalid;
      ADD_FAILURE() << book.Key << ": epubcheck reports\n" << report.substr(0, 2000);
    }
    if (!book.Unparsed.empty()) {
      ++unparsed;
      ADD_FAILURE() << book.Key << ": our XML reader refuses " << book.Unparsed.front();
    }
    std::string verdict;
    if (read[i] != 0) {
      verdict = "pandoc failed";
      ++differing;
      ADD_FAILURE() << book.Key << ": pandoc could not read the book";
    } else if (const std::string same = CompareWithPandoc(book.Text, testsupport::ReadFileBytes(fs::path(book.File).replace_extension(".pandoc")));
               !same.empty()) {
      verdict = same == "equal" ? same : "equal words in another order (pandoc sets a table row's cells side by side)";
      EXPECT_EQ(kPandocExceptions.count(book.Key), 0u) << book.Key << " reads equal: it leaves the list";
    } else if (const auto reason = kPandocExceptions.find(book.Key); reason != kPandocExceptions.end()) {
      verdict = "listed: " + reason->second;
      ++excepted;
    } else {
      verdict = "DIFFERS";
      ++differing;
      ADD_FAILURE() << book.Key << "\nours:   " << book.Text.substr(0, 600) << "\npandoc: "
                    << rtftest::NormalizeWhiteSpace(PandocText(testsupport::ReadFileBytes(fs::path(book.File).replace_extension(".pandoc")))).substr(0, 600);
    }
    table << book.Key << "\t" << (book.Unparsed.empty() ? "ok" : "REFUSED") << "\t" << (valid ? "ok" : "ERRORS") << "\t"
          << verdict << "\n";
  }
  std::printf("%zu books: %d with epubcheck errors, %d with files our XML reader refuses, %d whose text pandoc reads "
              "differently, %d listed\n",
              books.size(), invalid, unparsed, differing, excepted);
}

}  // namespace
