// Round trips through our own Word file: every corpus document that opens (Word, RTF, DOCX),
// written as a Word 97-2003 file and read back by our Word reader, is the document it was, bar
// what the format cannot keep (the reviewed list below). The sweep runs in parts, which the test
// shards share out; each part's table goes to build/word-roundtrip-<part>.txt, the files and our
// main text of each to build/word-roundtrip/ for the checks with other programs
// (scripts/roundtrip-check doc).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "WordFileSupport.h"
#include "core/CodePages.h"
#include "document/DocCompare.h"
#include "files/rtf/RtfReaderSupport.h"

using namespace wordtest;
namespace fs = std::filesystem;

namespace {

// What the Word file cannot keep, by document: the start of the difference our reader finds. Each
// entry was looked at; a document that comes back equal must leave the list. All kinds but the
// last two lose no formatting (the look of the document is kept, the model differs in form), so
// the save names no loss for them; the last two are the losses it names for a Word file
// (`ListFormattingLoss`: advanced highlight colours, embedded objects saved as pictures).
// Differences of form that every document shows are set aside before comparing instead (the
// AsTheWord... steps of WordFileSupport.h).
const std::map<std::string, std::string> kReviewed = {
    // A document without a style sheet: a Word file always has one (Normal at istd 0), so the
    // reading has the reader's "Normal".
    {"rtf/accent.rtf", "0 vs 1 styles"},
    {"rtf/bookmark.rtf", "0 vs 1 styles"},
    {"rtf/footnote.rtf", "0 vs 1 styles"},
    {"rtf/image.rtf", "0 vs 1 styles"},
    {"rtf/list_multiparagraph.rtf", "0 vs 1 styles"},
    {"rtf/table_error_codes.rtf", "0 vs 1 styles"},
    {"rtf/table_nested.rtf", "0 vs 1 styles"},
    {"rtf/testFontAfterBufferedText.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTIKA_2500.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTIKA_2883.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTableCellSeparation.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUmlautSpaces.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUmlautSpaces2.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUnicodeGothic.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUnicodeUCNControlWordCharacterDoubling.rtf", "0 vs 1 styles"},
    {"rtf/testRTFWindowsCodepage1250.rtf", "0 vs 1 styles"},
    {"rtf/testRTFWordPadCzechCharacters.rtf", "0 vs 1 styles"},
    {"rtf/testRTF_nestedHyperlinkPageRef.rtf", "0 vs 1 styles"},
    {"rtf/testRTF_parInsideHyperlink.rtf", "0 vs 1 styles"},
    // Heading 1 to 9 stand at istd 1 to 9 of a Word style sheet, before every other style but
    // Normal, so a sheet with other styles before its headings reads back in another order.
    {"docx/custom_style_no_reference.docx", "style 1: name "},
    {"docx/document-properties-short-desc.docx", "style 1: name "},
    {"docx/document-properties.docx", "style 1: name "},
    {"docx/lists-compact.docx", "style 1: name "},
    {"docx/lists_multiple_initial.docx", "style 1: name "},
    {"docx/pandoc-docx-definition_list.docx", "style 1: name "},
    {"docx/pandoc-docx-inline_code.docx", "style 1: name "},
    {"docx/pandoc-golden-block_quotes.docx", "style 1: name "},
    {"docx/pandoc-golden-comments.docx", "style 1: name "},
    {"docx/pandoc-golden-definition_list.docx", "style 1: name "},
    {"docx/pandoc-golden-headers.docx", "style 1: name "},
    {"docx/pandoc-golden-image.docx", "style 1: name "},
    {"docx/pandoc-golden-inline_code.docx", "style 1: name "},
    {"docx/pandoc-golden-inline_formatting.docx", "style 1: name "},
    {"docx/pandoc-golden-inline_images.docx", "style 1: name "},
    {"docx/pandoc-golden-link_in_notes.docx", "style 1: name "},
    {"docx/pandoc-golden-links.docx", "style 1: name "},
    {"docx/pandoc-golden-lists.docx", "style 1: name "},
    {"docx/pandoc-golden-lists_continuing.docx", "style 1: name "},
    {"docx/pandoc-golden-lists_restarting.docx", "style 1: name "},
    {"docx/pandoc-golden-notes.docx", "style 1: name "},
    {"docx/pandoc-golden-task_list.docx", "style 1: name "},
    {"docx/pandoc-golden-track_changes_insertion.docx", "style 1: name "},
    {"docx/pandoc-golden-track_changes_move.docx", "style 1: name "},
    {"docx/pandoc-golden-unicode.docx", "style 1: name "},
    {"docx/special_punctuation.docx", "style 1: name "},
    {"rtf/testRTFJapanese.rtf", "style 1: name "},
    // A sheet whose first style is not Normal: a Word file's first style is always Normal (istd 0,
    // the style every other stands on), so the reading has Normal before the document's styles.
    {"docx/testWORD_1img.docx", "6 vs 7 styles"},
    {"docx/testWORD_3imgs.docx", "6 vs 7 styles"},
    // The same character in another form. A Word file holds its text in one piece, UTF-16 as
    // soon as one character needs it; the reader gives a UTF-16 character a code page claims as
    // that page's byte and any other as a UTF-16 character (or a special character): a bullet
    // byte of Windows-1252 comes back as the UTF-16 bullet, a Symbol character the DOCX file
    // names by its Latin code as the Latin byte, the no-break space and dashes of a Mac font's
    // bytes as the special characters.
    {"doc/20-Force-on-a-current-S00.doc", "paragraph 20, item 0: kind 0/0 vs 1/24"},
    {"doc/TestInvertedClassID.doc", "paragraph 83, item 12: kind 0/0 vs 1/23"},
    {"docx/pandoc-docx-unicode.docx", "paragraph 0, item 26: kind 1/24 vs 0/0"},
    // A style that sets the line spacing rule but not its value: one sprm holds both, so the
    // reading has the value the style shows (its base's) set in the style itself.
    {"docx/61787.docx", "style 4: line spacing -2147483648 vs 240"},
    // A last paragraph without a paragraph mark (an empty body in the DOCX reading) gets one:
    // every paragraph of a Word file ends in a mark.
    {"docx/Bug60341.docx", "paragraph 0: 0 vs 1 items"},
    // A document that ends with a table: the main text of a Word file ends with a paragraph mark,
    // which follows the table and reads back as an empty paragraph after it. (Their style sheets
    // differ as those above do: no style sheet in the RTF, pandoc's style names in the DOCX.)
    {"docx/pandoc-golden-table_one_row.docx", "story 0: 4 vs 5 paragraphs"},
    {"docx/pandoc-golden-tables.docx", "story 0: 39 vs 40 paragraphs"},
    {"docx/raw-blocks.docx", "story 0: 4 vs 5 paragraphs"},
    {"docx/tables-default-widths.docx", "story 0: 39 vs 40 paragraphs"},
    {"rtf/table_nested_malformed_itap.rtf", "story 0: 5 vs 6 paragraphs"},
    {"rtf/table_simple.rtf", "story 0: 11 vs 12 paragraphs"},
    {"docx/testAltChunkHTML.docx", "paragraph 0: 0 vs 1 items"},
    // Bookmarks meeting at one position: a Word file holds the positions where each starts and
    // ends, not their order at one position, so one that ends where another starts comes back
    // opening the other first (the order the DOCX file gave is kept by other documents, which
    // name the start first).
    {"docx/stress005.docx", "paragraph 65, item 46: kind 3/31 vs 2/30"},
    // A border line without a width (RTF's \\brdrdb without \\brdrw): a Word file draws its
    // thinnest line, a quarter point, which the reading gives as 2 twips.
    {"rtf/testRTFListOverride.rtf", "style 19: border 769 vs 131841"},
    // Note labels side by side in the note-reference style ("(", the number, ")"), which the DOCX
    // file keeps apart by runs without a style (empty in the reading): the Word file holds runs
    // of one formatting as one run, which reads back as one label.
    {"docx/stress011.docx", "paragraph 192, item 3: kind 3/31 vs 1/23"},
    // A highlight colour outside the sixteen a Word file can name (the loss the save reports as
    // "Advanced highlight colors"): it reads back as the nearest of them.
    {"docx/bug59058.docx", "paragraph 1038, item 1: highlight "},
    {"docx/drawing.docx", "paragraph 130, item 0: highlight "},
    // An embedded object (either kind) is written as its picture: the object's own data is not
    // written (the save names this loss as "Embedded objects (saved as pictures)"), so it comes
    // back a picture.
    {"rtf/testRTFEmbeddedFiles.rtf", "paragraph 1, item 0: kind 1/29 vs 1/28"},
    {"rtf/testRTFEmbeddedLink.rtf", "paragraph 0, item 0: kind 1/29 vs 1/28"},
};

// The reviewed documents whose difference is a loss the save names, and the item it names for
// them (a document that comes back equal has none named).
const std::map<std::string, std::string> kNamedLoss = {
    {"docx/bug59058.docx", "\r\n* Advanced highlight colors."},
    {"docx/drawing.docx", "\r\n* Advanced highlight colors."},
    {"rtf/testRTFEmbeddedFiles.rtf", "\r\n* Embedded objects (saved as pictures)."},
    {"rtf/testRTFEmbeddedLink.rtf", "\r\n* Embedded objects (saved as pictures)."},
};

// Differences not resolved yet, by document; listed so that a new difference fails and a resolved
// one must leave the list. None is open now.
const std::map<std::string, std::string> kOpen = {};

// A part of the sweep: every Parts-th file of a folder, from the Part-th on, and how many of them
// at least are written and come back equal.
struct TRoundTripPart {
  const char* Name;
  const char* Folder;
  std::vector<std::string> Extensions;
  int Part, Parts;
  int Written, Equal;
};

const TRoundTripPart kParts[] = {
    {"doc0", "doc", {".doc", ".docm", ".dot"}, 0, 2, 62, 61},
    {"doc1", "doc", {".doc", ".docm", ".dot"}, 1, 2, 62, 61},
    {"docx0", "docx", {".docx", ".dotx", ".docm"}, 0, 3, 72, 58},
    {"docx1", "docx", {".docx", ".dotx", ".docm"}, 1, 3, 73, 60},
    {"docx2", "docx", {".docx", ".dotx", ".docm"}, 2, 3, 71, 58},
    {"rtf", "rtf", {".rtf"}, 0, 1, 42, 17},
};

std::vector<fs::path> FilesIn(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The other programs read UTF-8.
std::string Utf8Of(const WideString& text) {
  AnsiString utf8;
  WideToUtf8(text, utf8);
  return utf8;
}

class WordWriterRoundTrip : public ::testing::TestWithParam<TRoundTripPart> {};

TEST_P(WordWriterRoundTrip, EveryCorpusDocumentReadsBackAsTheSameDocument) {
  const TRoundTripPart& part = GetParam();
  if (!fs::exists(testsupport::CorpusDir() / part.Folder))
    GTEST_SKIP() << "no corpus folder " << testsupport::CorpusDir() / part.Folder;
  const TDocumentServices services;
  const fs::path out = testsupport::SourceDir() / "build" / "word-roundtrip";
  std::error_code error;
  fs::create_directories(out, error);
  std::ofstream table(testsupport::SourceDir() / "build" / ("word-roundtrip-" + std::string(part.Name) + ".txt"));
  int equal = 0;
  int written = 0;
  int equalWithoutStyles = 0;
  const std::vector<fs::path> files = FilesIn(testsupport::CorpusDir() / part.Folder, part.Extensions);
  for (size_t index = static_cast<size_t>(part.Part); index < files.size(); index += static_cast<size_t>(part.Parts)) {
    const fs::path& file = files[index];
    const std::string key = std::string(part.Folder) + "/" + file.filename().string();
    SCOPED_TRACE(key);
    TDoc first(true);
    if (!ReadDocumentFile(first, file)) {
      table << key << "\tnot opened\n";
      continue;
    }
    const std::string namedLoss = ListFormattingLoss(first, nullptr, kFormatWordBinary);
    const TBytes bytes = WriteWord(first);
    if (bytes.empty()) {
      ADD_FAILURE() << key << ": the Word file was not written";
      table << key << "\tWRITE FAILED\n";
      continue;
    }
    ++written;
    const std::string stem = std::string(part.Folder) + "-" + file.stem().string();
    const std::string fileBytes(bytes.begin(), bytes.end());
    testsupport::WriteFileBytes(out / (stem + ".doc"), fileBytes);
    testsupport::WriteFileBytes(out / (stem + ".txt"), rtftest::MainPlainText(first));
    testsupport::WriteFileBytes(out / (stem + ".info"), Utf8Of(first.Properties.Title) + "\n" + Utf8Of(first.Properties.Author));
    TDoc second(true);
    if (!ReadWordBack(second, bytes)) {
      ADD_FAILURE() << key << ": our Word file was not read back";
      table << key << "\tNOT READ BACK\n";
      continue;
    }
    AsTheWordFileKeepsStyles(first);
    AsTheWordFileKeepsHeaders(first);
    AsTheWordFileKeepsLists(first);
    AsTheWordFileKeepsPictures(first);
    AsTheWordReaderBindsFonts(first);
    TDocCompareOptions options;
    options.Properties = true;
    const std::string result = CompareDocs(first, second, options);
    options.Styles = false;
    const std::string withoutStyles = CompareDocs(first, second, options);
    if (withoutStyles.empty()) ++equalWithoutStyles;
    const auto reviewed = kReviewed.find(key);
    if (result.empty()) {
      ++equal;
      table << key << "\tequal\n";
      EXPECT_EQ(reviewed, kReviewed.end()) << key << " comes back equal: it leaves the reviewed list";
      EXPECT_EQ(kOpen.find(key), kOpen.end()) << key << " comes back equal: it leaves the open list";
      EXPECT_EQ(namedLoss, "") << key << " comes back equal, yet the save names a loss";
      continue;
    }
    if (reviewed != kReviewed.end() && result.rfind(reviewed->second, 0) == 0) {
      const auto named = kNamedLoss.find(key);
      if (named != kNamedLoss.end()) {
        EXPECT_NE(namedLoss.find(named->second), std::string::npos) << key << ": the save names " << namedLoss;
      }
      table << key << "\treviewed: " << result << "\n";
      continue;
    }
    const auto open = kOpen.find(key);
    if (open != kOpen.end() && result == open->second) {
      table << key << "\topen: " << result << "\n";
      continue;
    }
    table << key << "\tDIFFERS: " << result << (withoutStyles.empty() || withoutStyles == result ? "" : " | " + withoutStyles) << "\n";
    ADD_FAILURE() << key << ": " << result;
  }
  table << "written " << written << ", equal " << equal << ", equal with styles set aside " << equalWithoutStyles << "\n";
  EXPECT_GE(written, part.Written);
  EXPECT_GE(equal, part.Equal);
}

INSTANTIATE_TEST_SUITE_P(Parts, WordWriterRoundTrip, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<TRoundTripPart>& info) { return std::string(info.param.Name); });

}  // namespace
