// Batch conversion over copies of the corpus of real files: every RTF file to plain text, its
// text compared with LibreOffice's text of the same file (tests/data/rtf-text, white space
// normalised, list labels passed over); every OpenDocument and DOCX file to RTF, each converted
// file read back with the text of its source; and RTF converted to RTF twice more, the model
// stable after the first pass. Skipped when there is no corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "document/Doc.h"
#include "document/DocCompare.h"
#include "editing/EditingTestSupport.h"
#include "files/DocLoadTarget.h"
#include "formats/LibreOfficeText.h"
#include "shell/documents/BatchConversion.h"
#include "support/Fixtures.h"
#include "support/MessageScript.h"
#include "support/RecordingBatchConversionHost.h"
#include "support/RecordingSaveCommandHost.h"
#include "support/ScriptedLoadUi.h"
#include "support/ScriptedMessageOptions.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// RTF files whose plain text is not expected to read as LibreOffice's, each with the reason.
const std::map<std::string, std::string> kTextExceptions = {
    {"image.rtf", "LibreOffice refuses the file (hex picture data after \\bin): it has no text to compare"},
    {"table_simple.rtf", "rows that define one cell but end four: this program keeps all four cells, LibreOffice only "
                         "the first cell of each row"},
    {"table_nested_malformed_itap.rtf", "nesting levels that skip a level: LibreOffice drops the whole table, this "
                                        "program keeps the text of every cell"},
    {"testRTFHyperlinkAndStyles.rtf", "fonts of \\fcharset1 under \\ansicpg1252: this program reads \\'94 as the "
                                      "right double quote of code page 1252, LibreOffice gives U+FFFD"},
};

// OpenDocument and DOCX files the program refuses to open, each with the reason.
const std::map<std::string, std::string> kRefused = {
    {"testODTEncrypted.odt", "an encrypted OpenDocument package"},
    {"bug53475-password-is-solrcell.docx", "an encrypted Word package"},
    {"testWORD_protected_passtika.docx", "an encrypted Word package"},
    {"protected_agile.docx", "an encrypted Word package (agile encryption)"},
    {"protected_upper_case.docx", "an encrypted Word package"},
};

// Files whose text does not come back the same through RTF, each with the reason.
const std::map<std::string, std::string> kRichTextExceptions = {
    {"pandoc-docx-unicode.docx", "a symbol given as w:sym char 00DA in the Symbol font is read as the wide character "
                                 "U+00DA; RTF writes it as \\u218 and reads it back as the byte 0xDA of the same font, "
                                 "one character either way (the other two symbols come back as they were)"},
};

// The main text, a non-breaking space the same whether a reader kept it as the character (the
// OpenDocument reader) or as the special character RTF reads "\~" into.
std::string ComparableText(const TDoc& doc) {
  std::string text = edittest::MainText(doc);
  for (size_t at = text.find('\xA0'); at != std::string::npos; at = text.find('\xA0', at)) text.replace(at, 1, "<12>");
  return text;
}

class BatchConversionCorpusTest : public ::testing::Test {
public:
  void SetUp() override {
    QUILLORA_NEEDS_CORPUS();
    edittest::EnsureServices();
    SetMessageOptions(&messageOptions);
    // The format-loss question of plain text is answered Yes for good, as a person converting a
    // folder to text would.
    messageOptions.Answers[2] = static_cast<uint8_t>(kOptionalAnswerStored | mbkYes);
    services.Host = &host;
    services.Load.Ui = &loadUi;
    services.Save.Dialog = &saveDialog;
    services.Save.Host = &saveHost;
    services.Save.Services.Ui = &loadUi;
  }
  void TearDown() override { SetMessageOptions(nullptr); }

  // Copies the corpus files of a folder with the extension into In.
  void CopyCorpus(const char* folder, const char* extension) {
    fs::create_directories(in);
    for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder))
      if (entry.path().extension() == extension) fs::copy_file(entry.path(), in / entry.path().filename());
  }

  TBatchReport Convert(const fs::path& from, const fs::path& to, const std::vector<std::string>& masks,
                       const char* target) {
    TBatchRequest request;
    request.SourceFolder = from;
    request.Destination = to;
    request.Masks = masks;
    request.TargetName = target;
    std::vector<fs::path> files;
    EXPECT_EQ(PrepareBatchConversion(request, files), "");
    return RunBatchConversion(request, files, services);
  }

  static std::unique_ptr<TDoc> Read(const fs::path& file) {
    auto doc = std::make_unique<TDoc>(true);
    TSilentLoadUi ui;
    TLoadServices load;
    load.Ui = &ui;
    TDocLoadTarget target(*doc);
    // Other test processes read the same corpus files, which a document holds locked: a second
    // reader works from a copy.
    target.SetState(dlsCopyLockedWithoutAsking, true);
    TDocOpeningOptions options;
    options.FileName = file;
    if (!LoadDocument(target, options, load)) return nullptr;
    return doc;
  }

  testsupport::TempDir root;
  fs::path in = root.Path() / "In";
  testsupport::TMessageScript messages;
  testsupport::TScriptedMessageOptions messageOptions;
  testsupport::TRecordingBatchConversionHost host;
  testsupport::TScriptedLoadUi loadUi;
  testsupport::TScriptedSaveDialog saveDialog;  // cancelled: never asked when all goes well
  testsupport::TRecordingSaveCommandHost saveHost;
  TBatchServices services;
};

std::string LibreOfficeText(const fs::path& file) {
  std::string text = testsupport::ReadFileBytes(file);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // LibreOffice writes each space of a run of spaces as U+2006 and a space: white space.
  for (size_t at = text.find("\xE2\x80\x86"); at != std::string::npos; at = text.find("\xE2\x80\x86", at))
    text.replace(at, 3, " ");
  // An optional hyphen shows only where a line breaks: this program's plain text leaves it out,
  // LibreOffice keeps the character.
  for (size_t at = text.find("\xC2\xAD"); at != std::string::npos; at = text.find("\xC2\xAD", at)) text.erase(at, 2);
  return text;
}

// The plain text this program wrote, white space normalised. A bulleted paragraph starts with
// "*" there, whatever its bullet; LibreOffice writes the bullet's own character, a label the
// comparison passes over, so the "*" is taken out.
std::string OurText(const fs::path& file) {
  const std::string text = testsupport::ReadFileBytes(file);
  std::string out;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '*' && first + 1 < line.size() &&
        (line[first + 1] == ' ' || line[first + 1] == '\t'))
      line.erase(first, 1);
    out += line + "\n";
    start = end + 1;
  }
  return rtftest::NormalizeWhiteSpace(out);
}

TEST_F(BatchConversionCorpusTest, RichTextToPlainTextReadsAsLibreOfficesText) {
  CopyCorpus("rtf", ".rtf");
  const fs::path out = root.Path() / "Text";
  const TBatchReport report = Convert(in, out, {"*.rtf"}, "TXT");
  EXPECT_FALSE(report.Stopped) << report.StoppedAt;
  EXPECT_EQ(report.Failed, 0);
  const fs::path expectedDir = testsupport::SourceDir() / "tests" / "data" / "rtf-text";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(in)) {
    const std::string name = entry.path().filename().string();
    const fs::path converted = out / (entry.path().stem().string() + ".txt");
    ASSERT_TRUE(fs::is_regular_file(converted)) << name;
    if (kTextExceptions.count(name) != 0) continue;
    const std::string ours = OurText(converted);
    const std::string theirs = LibreOfficeText(expectedDir / (entry.path().stem().string() + ".txt"));
    EXPECT_TRUE(libreofficetext::MatchesBarListLabels(ours, theirs))
        << name << "\n" << libreofficetext::FirstDifference(ours, theirs);
    ++compared;
  }
  EXPECT_GE(compared, 30);
  for (const auto& [name, reason] : kTextExceptions) EXPECT_TRUE(fs::exists(in / name)) << name << ": " << reason;
}

// Converts every part-th file (of parts, in name order) of a corpus folder to RTF and compares
// the converted text with the source's, read once when the file is checked to be readable.
void ConvertToRichTextAndCompare(BatchConversionCorpusTest& test, const char* folder, const char* extension, size_t part,
                                 size_t parts, int minimum) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  fs::create_directories(test.in);
  std::map<std::string, std::string> sourceTexts;
  std::set<std::string> refused;
  for (size_t i = part; i < files.size(); i += parts) {
    const std::string name = files[i].filename().string();
    // A file the program refuses (an encrypted package) would stop the run.
    const std::unique_ptr<TDoc> source = BatchConversionCorpusTest::Read(files[i]);
    if (source == nullptr) {
      refused.insert(name);
      continue;
    }
    sourceTexts[name] = ComparableText(*source);
    fs::copy_file(files[i], test.in / name);
  }
  for (const auto& [name, reason] : kRefused)
    if (refused.count(name) == 0 && fs::path(name).extension() == extension) {
      const auto at = std::find_if(files.begin(), files.end(), [&](const fs::path& f) { return f.filename() == name; });
      if (at != files.end() && static_cast<size_t>(at - files.begin()) % parts == part) ADD_FAILURE() << name << " opens: " << reason;
    }
  for (const std::string& name : refused) EXPECT_EQ(kRefused.count(name), 1u) << name << " is refused";
  const fs::path out = test.root.Path() / "Rtf";
  const TBatchReport report = test.Convert(test.in, out, {std::string("*") + extension}, "RTF");
  EXPECT_FALSE(report.Stopped) << report.StoppedAt;
  EXPECT_EQ(report.Failed, 0);
  EXPECT_TRUE(report.LeftOut.empty());
  int compared = 0;
  for (const auto& [name, sourceText] : sourceTexts) {
    const std::unique_ptr<TDoc> converted = BatchConversionCorpusTest::Read(out / (fs::path(name).stem().string() + ".rtf"));
    ASSERT_TRUE(converted != nullptr) << name;
    if (kRichTextExceptions.count(name) == 0) {
      EXPECT_EQ(ComparableText(*converted), sourceText) << name;
    }
    ++compared;
  }
  EXPECT_GE(compared, minimum);
}

TEST_F(BatchConversionCorpusTest, OpenDocumentToRichTextKeepsTheText) {
  ConvertToRichTextAndCompare(*this, "odt", ".odt", 0, 1, 40);
}

// The Word packages in two halves, so that each stays a test of moderate length.
TEST_F(BatchConversionCorpusTest, DocxToRichTextKeepsTheTextFirstHalf) {
  ConvertToRichTextAndCompare(*this, "docx", ".docx", 0, 2, 100);
}

TEST_F(BatchConversionCorpusTest, DocxToRichTextKeepsTheTextSecondHalf) {
  ConvertToRichTextAndCompare(*this, "docx", ".docx", 1, 2, 100);
}

TEST_F(BatchConversionCorpusTest, RichTextThroughRichTextIsStableAfterTheFirstPass) {
  CopyCorpus("rtf", ".rtf");
  const fs::path first = root.Path() / "First", second = root.Path() / "Second", third = root.Path() / "Third";
  for (const auto& [from, to] : {std::pair{in, first}, std::pair{first, second}, std::pair{second, third}}) {
    const TBatchReport report = Convert(from, to, {"*.rtf"}, "RTF");
    EXPECT_FALSE(report.Stopped) << report.StoppedAt;
    EXPECT_EQ(report.Failed, 0);
  }
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(second)) {
    const std::string name = entry.path().filename().string();
    const std::unique_ptr<TDoc> secondDoc = Read(entry.path());
    const std::unique_ptr<TDoc> thirdDoc = Read(third / name);
    ASSERT_TRUE(secondDoc != nullptr && thirdDoc != nullptr) << name;
    TDocCompareOptions compare;
    compare.Properties = true;
    EXPECT_EQ(CompareDocs(*secondDoc, *thirdDoc, compare), "") << name;
    ++compared;
  }
  EXPECT_GE(compared, 30);
}

}  // namespace
