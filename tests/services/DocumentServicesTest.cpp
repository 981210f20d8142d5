// The document services of the program, the developer tools and the benchmarks, as they start up
// for real: the installed fonts, the reader, the layout and the writers work together without any
// test fake.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/DocTestSupport.h"
#include "document/layout/LayoutDump.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/Pagination.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/rtf/RtfReaderSupport.h"
#include "platform/FakeFileService.h"
#include "platform/FileService.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The plain text a corpus file saves as, with the services of a real start-up.
std::string SavedPlainText(const fs::path& file) {
  TDoc doc(true);
  TSilentLoadUi ui;
  TLoadServices loadServices;
  loadServices.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions opening;
  opening.FileName = file;
  if (!LoadDocument(target, opening, loadServices)) return "#unread";
  TFakeFileService files;
  TSaveServices saveServices;
  saveServices.Files = &files;
  TDocSavingOptions saving;
  saving.Format = kFormatPlainText;
  saving.Flags = sfCopy;
  saving.FileName = "/out.txt";
  saving.Range = MainTextRange(doc);
  if (WriteDocument(doc, saving, saveServices) != srSaved) return "#unsaved";
  return files.Find("/out.txt")->Data;
}

std::string ExpectedText(const std::string& stem) {
  std::string text = testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "rtf-text" / (stem + ".txt"));
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return rtftest::NormalizeWhiteSpace(text);
}

// 8-bit text in fonts of Central European and Cyrillic charsets reads in their code pages, and a
// last paragraph without a mark keeps its last letter: the plain text equals the one another word
// processor extracts from the same files.
TEST(DocumentServices, PlainTextOfFilesInOtherCharsetsMatchesTheOtherProgram) {
  QUILLORA_NEEDS_CORPUS();
  const TDocumentServices services;
  for (const char* stem : {"testFontAfterBufferedText", "testRTFWindowsCodepage1250", "testRTFWordPadCzechCharacters",
                           "testRTFUmlautSpaces2"}) {
    SCOPED_TRACE(stem);
    const std::string text = SavedPlainText(testsupport::CorpusDir() / "rtf" / (std::string(stem) + ".rtf"));
    EXPECT_EQ(rtftest::NormalizeWhiteSpace(text), ExpectedText(stem));
  }
}

// The same in a file of our own: each font's charset picks the code page of its 8-bit text, and
// the last paragraph, which has no mark, keeps its last letter.
TEST(DocumentServices, PlainTextOfOwnFileInOtherCharsetsReadsInTheirCodePages) {
  const TDocumentServices services;
  const std::string text = SavedPlainText(testsupport::DataDir() / "rtf" / "charsets.rtf");
  EXPECT_EQ(rtftest::NormalizeWhiteSpace(text),
            rtftest::NormalizeWhiteSpace("Western: caf\u00E9\nCzech: \u0161\u0165astn\u00FD \u017Elu\u0165ou\u010Dk\u00FD "
                                         "k\u016F\u0148\nRussian: \u041F\u0440\u0438\u0432\u0435\u0442 "
                                         "\u043C\u0438\u0440\nLast"));
}

// Fonts that are not installed take a face of the kind the font table gives (\\froman serif,
// \\fswiss sans serif, \\fmodern fixed pitch), in every charset and at every size; the names
// other programs often write for the metric-compatible faces find those.
TEST(DocumentServices, FontsNotInstalledTakeAFaceOfTheirKind) {
  const TDocumentServices services;
  struct Case {
    const char* entry;
    const char* face;
  };
  const Case cases[] = {
      {"\\froman Quillora Serif Test", "Liberation Serif"},
      {"\\froman\\fcharset238 Quillora Serif Test", "Liberation Serif"},
      {"\\fswiss\\fcharset204 Quillora Sans Test", "Liberation Sans"},
      {"\\fmodern Quillora Fixed Test", "Liberation Mono"},
      {"\\fnil\\fprq1 Quillora Pitch Test", "Liberation Mono"},
      {"\\fswiss Helvetica", "Helvetica"},
      {"\\fswiss\\fcharset238 Arial CE", "Liberation Sans"},
      {"\\froman\\fcharset238 Times New Roman CE", "Liberation Serif"},
      {"\\froman Times", "Times"},
      {"\\fmodern Courier", "Courier"},
      {"\\fswiss\\fcharset238 Calibri CE", "Carlito"},
  };
  std::string table, body;
  for (size_t i = 0; i < std::size(cases); ++i) {
    table += "{\\f" + std::to_string(i) + cases[i].entry + ";}";
    body += "\\f" + std::to_string(i) + " x\\par ";
  }
  rtftest::TRtfRun run("{\\rtf1\\ansi{\\fonttbl" + table + "}" + body + "}");
  ASSERT_TRUE(run.Ok);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].entry);
    TCharFormat attrs;
    run.Document.ParAt(static_cast<int32_t>(i))->CharAttrsAt(0, attrs);
    TFontFormat format;
    format.Font = attrs[csFont];
    for (int32_t height : {-16, -21, -16}) EXPECT_EQ(FontManager->SelectFont(format, height).Font().FaceName(), cases[i].face);
  }
}

}  // namespace

// The developer tools read their input read-only with a shared lock: while another run reads
// the file (holding its shared lock) two more reads both succeed, where an open for writing is
// kept out; the documents keep no lock. A file held for writing is read from a copy.
TEST(DocumentServices, ToolsReadAFileThatAnotherRunIsReading) {
  const TDocumentServices services;
  const testsupport::TempDir folder;
  const fs::path file = folder / "shared.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi shared text\\par}");
  TFileOpenResult otherRun = SystemFileService().OpenReadOnly(file);
  ASSERT_EQ(otherRun.Status, TFileOpenStatus::Ok);
  EXPECT_EQ(SystemFileService().OpenReadWrite(file).Status, TFileOpenStatus::InUse);

  TDoc first(true);
  TDoc second(true);
  ASSERT_TRUE(ReadDocumentFile(first, file));
  ASSERT_TRUE(ReadDocumentFile(second, file));
  for (TDoc* doc : {&first, &second}) {
    const TPar& par = *doc->ParAt(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(par.CharCodes().Data()), 11), "shared text");
  }
  otherRun.File.reset();
  // Neither read left a lock behind: the file can be opened for writing again.
  TFileOpenResult program = SystemFileService().OpenReadWrite(file);
  ASSERT_EQ(program.Status, TFileOpenStatus::Ok);

  // While a program holds it for writing, a tool reads it from a copy without asking.
  TDoc third(true);
  ASSERT_TRUE(ReadDocumentFile(third, file));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(third.ParAt(0)->CharCodes().Data()), 11), "shared text");
}

// A file that another program holds for writing is read from a copy of it, and lays out as the
// file itself does: a table as wide as the text (a percent width) is scaled to the text either way.
TEST(DocumentServices, AFileReadFromACopyLaysOutAsTheFileItself) {
  const TDocumentServices services;
  const testsupport::TempDir folder;
  const fs::path file = folder / "table.rtf";
  testsupport::WriteFileBytes(file,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\margl1440\\margr1440\n"
                              "\\trowd\\trftsWidth2\\trwWidth5000\\cellx1000\\cellx2000\\cellx3000\n"
                              "\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}");
  const auto laidOut = [&](TDoc& doc) {
    EXPECT_TRUE(ReadDocumentFile(doc, file));
    doc.Paginate(0, TDoc::kPaginateAll);
    return DumpLayout(doc, 1);
  };
  TDoc own(true);
  const std::string fromFile = laidOut(own);
  ASSERT_FALSE(own.Flag(dfTemporaryCopy));
  const TTableRow* row = own.GetTableRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Cells[2].RightBoundary, 9360);  // the text's width, from 3000 twips of cells

  TFileOpenResult program = SystemFileService().OpenReadWrite(file);
  ASSERT_EQ(program.Status, TFileOpenStatus::Ok);
  TDoc copy(true);
  const std::string fromCopy = laidOut(copy);
  EXPECT_TRUE(copy.Flag(dfTemporaryCopy));
  EXPECT_EQ(fromCopy, fromFile);
}

// A damaged table whose first row has no cells lays out in a few pages and ends.
TEST(DocumentServices, ATableWithADamagedFirstRowLaysOutAndEnds) {
  const TDocumentServices services;
  TDoc doc(true);
  ASSERT_TRUE(ReadDocumentFile(doc, testsupport::SourceDir() / "tests" / "data" / "rtf" / "table-damaged-first-row.rtf"));
  doc.Paginate(0, 50);
  EXPECT_TRUE(doc.Flag(dfLayoutComplete));
  EXPECT_EQ(doc.PageCount(), 2);
}

// A document opened as the program and the tools open it, without the line formatter or the
// paginated layout registered, fails to lay out with an error that names the missing provider,
// never with pages that hold nothing; with both it lays out.
TEST(DocumentServices, ADocumentOpenedWithoutALayoutProviderFailsNamingIt) {
  const TDocumentServices services;
  const testsupport::TempDir folder;
  const fs::path file = folder / "text.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi one paragraph\\par}");
  struct Case {
    const char* name;
    bool lineFormatter, layoutFactory;
    const char* missing;  // nullptr: nothing is missing
  };
  const Case cases[] = {
      {"no line formatter", false, true, "line formatter"},
      {"no layout factory", true, false, "layout factory"},
      {"both registered", true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doctest::FakeHost host;
    const doctest::ScopedDocHost registered(&host);
    RegisterLineFormatter(c.lineFormatter ? &TextLineFormatter() : nullptr);
    RegisterDocLayoutFactory(c.layoutFactory ? &PaginatedLayoutFactory() : nullptr);
    {
      TDoc doc(true);
      const bool read = ReadDocumentFile(doc, file);
      if (read) doc.Paginate(0, TDoc::kPaginateAll);
      if (c.missing) {
        ASSERT_EQ(host.Failures.size(), 1u);
        EXPECT_NE(host.Failures[0].find(c.missing), std::string::npos) << host.Failures[0];
        EXPECT_FALSE(doc.Flag(dfLayoutComplete));
      } else {
        EXPECT_TRUE(read);
        EXPECT_TRUE(host.Failures.empty());
        EXPECT_TRUE(doc.Flag(dfLayoutComplete));
        EXPECT_EQ(doc.PageCount(), 1);
      }
    }
    RegisterLineFormatter(&TextLineFormatter());
    RegisterDocLayoutFactory(&PaginatedLayoutFactory());
  }
}

// Numbers no page can take (tests/data/rtf/hostile-values.rtf: line spacing of 2147483648 twips
// in the text and in a footnote, margins wider than the paper, 32 columns with a gap of
// 2147483647, cells beyond the page) are held in range on reading: the document lays out whole,
// under the sanitizers, and keeps its text.
TEST(DocumentServices, ValuesBeyondAnyPageLayOut) {
  const TDocumentServices services;
  TDoc doc(true);
  TSilentLoadUi ui;
  TLoadServices loadServices;
  loadServices.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions opening;
  opening.FileName = testsupport::DataDir() / "rtf" / "hostile-values.rtf";
  ASSERT_TRUE(LoadDocument(target, opening, loadServices));
  doc.Paginate(0, TDoc::kPaginateAll);
  EXPECT_GE(doc.PageCount(), 2);
  const std::string text = rtftest::MainPlainText(doc);
  for (const char* words : {"Line spacing beyond any page.", "Raised and spaced.", "Second section."})
    EXPECT_NE(text.find(words), std::string::npos) << words;
}

namespace {

// Right-to-left Arabic paragraphs of a DOCX whose Normal style sets an exact line height of 20
// points, with complex-script sizes and font hints on every run and six-point spacer paragraphs
// (tests/data/docx/arabic-exact-lines.docx, as a United Nations report of the corpus is made):
// laid out, every line of the text is at least its exact height, each line starts where the one
// above ends (none is drawn over another) and the twelve paragraphs fill three to four pages.
TEST(DocumentServices, ExactLinesOfRightToLeftDocxTextStandBelowOneAnother) {
  const TDocumentServices services;
  TDoc doc(true);
  ASSERT_TRUE(ReadDocumentFile(doc, testsupport::DataDir() / "docx" / "arabic-exact-lines.docx"));
  doc.Paginate(0, TDoc::kPaginateAll);
  EXPECT_GE(doc.PageCount(), 3);
  EXPECT_LE(doc.PageCount(), 4);
  std::istringstream dump(DumpLayout(doc));
  const std::regex lineOf(R"(^( *)line (-?[0-9]+) \+(-?[0-9]+) par ([0-9]+)\.)");
  std::string row;
  int32_t textLines = 0;
  int32_t below = -1;  // where the line above ends in its flow, -1 at a flow's start
  while (std::getline(dump, row)) {
    std::smatch found;
    if (!std::regex_search(row, found, lineOf)) {
      below = -1;
      continue;
    }
    const int32_t top = std::stoi(found[2].str()), height = std::stoi(found[3].str()), par = std::stoi(found[4].str());
    if (below >= 0) {
      EXPECT_GE(top, below) << row;
    }
    below = top + height;
    if (par % 2 == 0) {  // a paragraph of text; the odd ones are the spacers
      ++textLines;
      EXPECT_GE(height, 400) << row;
    } else {
      EXPECT_GE(height, 120) << row;
    }
  }
  EXPECT_GE(textLines, 12 * 3);
}

}  // namespace
