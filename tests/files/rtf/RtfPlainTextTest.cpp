// The text of every RTF file of the corpus as this reader reads it, compared with the text
// another word processor extracts from the same file (tests/data/rtf-text, made once with
// LibreOffice's text export). White space is normalised: the two programs lay out paragraph
// ends, tabs and cells differently, but the characters must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "support/TestSupport.h"

using rtftest::TFontEnvironment;
using rtftest::TRtfRun;
namespace fs = std::filesystem;

namespace {

// Files whose extracted text is not expected to match, each with the reason.
const std::map<std::string, std::string> kExceptions = {
    {"image.rtf", "the other program refuses the file (hex picture data after \\bin), so there is no text to compare"},
    // List labels are made by list numbering when the document is laid out; they are no
    // characters of the paragraphs. The other program writes them into its text.
    {"list_complex.rtf", "list labels (1., a., i.) are written as text by the other program"},
    {"list_multiparagraph.rtf", "bullet labels are written as text by the other program"},
    {"testRTFListLibreOffice.rtf", "list labels (numbers and bullets) are written as text by the other program"},
    {"testRTFJapanese.rtf", "list labels (1., 2., white bullet) are written as text by the other program"},
    {"testRTFTIKA_2899.rtf", "bullet labels, and labels of levels without text as U+2006, are written by the other program"},
    {"testRTFListOverride.rtf", "labels of list levels without text are written as U+2006 by the other program"},
    {"table_simple.rtf", "rows that define one cell but end four: this reader adds the missing cell definitions and "
                         "keeps all four cells, the other program keeps only the first cell of each row"},
    {"table_nested_malformed_itap.rtf", "nesting levels that skip a level: the other program drops the whole table, "
                                        "this reader keeps the text of every cell"},
    {"testRTFHyperlinkAndStyles.rtf", "fonts of \\fcharset1 (the default charset) under \\ansicpg1252: this reader reads "
                                      "\\'94 as the right double quote of code page 1252, the other program gives U+FFFD"},
};

std::string ExpectedText(const fs::path& file) {
  std::string text = testsupport::ReadFileBytes(file);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return rtftest::NormalizeWhiteSpace(text);
}

std::string MainText(const TRtfRun& run) {
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) pars.push_back(run.Document.ParAt(i));
  return rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
}

TEST(RtfPlainText, CorpusTextEqualsTheTextAnotherProgramExtracts) {
  TFontEnvironment fonts;
  const fs::path expectedDir = testsupport::SourceDir() / "tests" / "data" / "rtf-text";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "rtf")) {
    const fs::path file = entry.path();
    if (file.extension() != ".rtf") continue;
    const std::string name = file.filename().string();
    if (kExceptions.count(name) != 0) continue;
    const fs::path expected = expectedDir / (file.stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(expected)) << "no expected text for " << name;
    TRtfRun run(testsupport::ReadFileBytes(file), true);
    ASSERT_TRUE(run.Ok) << name;
    EXPECT_EQ(MainText(run), ExpectedText(expected)) << name;
    ++compared;
  }
  EXPECT_GE(compared, 30);
}

TEST(RtfPlainText, EveryExceptionNamesACorpusFile) {
  for (const auto& [name, reason] : kExceptions) {
    EXPECT_TRUE(fs::exists(testsupport::CorpusDir() / "rtf" / name)) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
}

}  // namespace
