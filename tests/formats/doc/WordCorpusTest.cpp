// Real Word binary documents made by other programs, and damaged ones: every one opens or is
// refused cleanly, and the main text of each matches LibreOffice's text of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "WordTestSupport.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "files/LoadFixups.h"
#include "files/LoadMessages.h"
#include "formats/LibreOfficeText.h"
#include "support/TestSupport.h"

using wordread::TWordRun;
namespace fs = std::filesystem;

namespace {

// Also works as a key: the test compares the reason in kRefused with this text to choose which
// message it expects.
constexpr const char* kEncrypted = "encrypted (the FIB says so): the message, no document";
constexpr const char* kEarlyWord =
    "a Word for Windows 2.0 document (its FIB at the start of the file, no compound file), which no reader here "
    "reads: the message that says so, no question about plain text";

// Files of the Word folder that give no document, each with the reason.
const std::map<std::string, std::string> kRefused = {
    {"PasswordProtected.doc", kEncrypted},
    {"password_password_cryptoapi.doc", kEncrypted},
    {"word2.doc", kEarlyWord},
};

// Damaged files that open, each with the reason.
const std::map<std::string, std::string> kDamagedButReadable = {
    {"51921-Word-Crash067.doc", "made another program crash; its FIB, piece table and text lie inside their streams"},
    {"Fuzzed.doc", "fuzzed bytes land in text and tables the reader checks; the piece table and text stay readable"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-4892412469968896.doc",
     "damaged property pages: runs outside their page give no properties, the text reads"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-4947285593948160.doc",
     "its piece table is damaged past its end: a piece table that ends early gives no text"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-4951943183990784.doc",
     "damaged tables beside a sound piece table; checked counts leave them out"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-5050208641482752.doc",
     "its piece table is damaged past its end: a piece table that ends early gives no text"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-5440721166139392.doc",
     "damaged tables beside a sound piece table; checked counts leave them out"},
    {"clusterfuzz-testcase-minimized-POIHWPFFuzzer-6610789829836800.doc",
     "damaged tables beside a sound piece table; checked counts leave them out"},
};

// Looks at the folder itself, not at folders below it. The iterator throws when the folder does
// not exist, so callers test for that first.
std::vector<fs::path> WordFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    // The comparison is case-sensitive: a file ending in ".DOC" is left out.
    if (entry.is_regular_file() && (extension == ".doc" || extension == ".dot" || extension == ".docm"))
      files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes each run take the files, and report failures, in
  // the same order.
  std::sort(files.begin(), files.end());
  return files;
}

// Checks the model of a document after reading: the stream of each paragraph in all stories, then
// the range objects. It uses EXPECT throughout, so one bad paragraph does not hide the next.
void ExpectWellFormed(const TWordRun& run, const std::string& name) {
  const TDoc& doc = run.Document;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const TPar& par = *doc.ParAt(i);
    uint32_t flags = scHandles;
    // The last paragraph of the main story is let off the paragraph check but still has its
    // handles checked. With 5 main paragraphs that is index 4; index 5 and up belong to other
    // stories and get both checks.
    if (i != doc.StoryCount(stMain) - 1) flags |= scParagraph;
    EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &doc).Ok()) << name << " paragraph " << i;
  }
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    // The table of range objects can have empty slots, which are passed over.
    if (field != nullptr) {
      // Start may equal End, so an empty range is accepted; only a reversed one fails.
      EXPECT_LE(ComparePositions(field->Start, field->End), 0) << name << " range object " << i;
    }
  }
}

TEST(WordCorpus, EveryDocumentOpensOrIsRefusedForItsReason) {
  rtftest::TFontEnvironment fonts;
  const fs::path folder = testsupport::CorpusDir() / "doc";
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  const std::vector<fs::path> files = WordFilesIn(folder);
  // A loop over too few files would pass without testing much, so the number found has a floor.
  ASSERT_GE(files.size(), 100u);
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // A steady clock is not moved by changes of the system time. The span takes in reading the
    // file from disk as well as opening it, and the limit holds for refused files too.
    const auto started = std::chrono::steady_clock::now();
    TWordRun run(testsupport::ReadFileBytes(file));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 20.0) << name;
    const auto refused = kRefused.find(name);
    if (refused != kRefused.end()) {
      EXPECT_FALSE(run.Ok) << name;
      // Exactly one message: a refusal that also asks or reports something else fails.
      EXPECT_EQ(run.Messages.Count(), 1u) << name;
      if (refused->second == kEncrypted) {
        // An encrypted document is still recognised as Word binary before it is refused, whereas
        // the early Word file in the other branch must not be.
        EXPECT_EQ(run.Document.FormatId, kFormatWordBinary) << name;
        // The text is looked for with its %s still in place, not with a document name filled in.
        EXPECT_TRUE(run.Messages.Shown("Document \"%s\" cannot be opened because Quillora")) << name;
      } else {
        EXPECT_NE(run.Document.FormatId, kFormatWordBinary) << name;
        // A further reason added to kRefused would have its format and message count checked, but
        // not which message was shown, unless it gets a branch of its own.
        if (refused->second == kEarlyWord) {
          EXPECT_TRUE(run.Messages.Shown(kMsgEarlyWordForWindows)) << name;
        }
      }
      continue;
    }
    // Ends the whole test at the first document that should open and does not.
    ASSERT_TRUE(run.Ok) << name;
    EXPECT_EQ(run.Document.FormatId, kFormatWordBinary) << name;
    // A document that opens must do so without any message.
    EXPECT_EQ(run.Messages.Count(), 0u) << name;
    ExpectWellFormed(run, name);
  }
}

TEST(WordCorpus, DamagedDocumentsAreRefusedOrReadForTheirReason) {
  rtftest::TFontEnvironment fonts;
  const fs::path folder = testsupport::CorpusDir() / "bad";
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  int refused = 0;
  for (const fs::path& file : WordFilesIn(folder)) {
    const std::string name = file.filename().string();
    TWordRun run(testsupport::ReadFileBytes(file));
    // A listed file must open and be well formed, but its messages are not checked. A file not
    // listed must be refused, so a new damaged file that opens needs an entry with its reason.
    if (kDamagedButReadable.count(name) != 0) {
      EXPECT_TRUE(run.Ok) << name;
      ExpectWellFormed(run, name);
      continue;
    }
    EXPECT_FALSE(run.Ok) << name;
    EXPECT_GE(run.Messages.Count(), 1u) << name;
    ++refused;
  }
  // Keeps the test from passing when the folder holds hardly any files that are refused.
  EXPECT_GE(refused, 3);
}

// The main text equals LibreOffice's text conversion in tests/data/doc-text (white space
// normalised, list labels passed over), bar the files listed with their reasons in
// LibreOfficeText.h, which must still differ.
TEST(WordCorpus, MainTextEqualsTheTextConversion) {
  rtftest::TFontEnvironment fonts;
  const fs::path folder = testsupport::CorpusDir() / "doc";
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  int compared = 0;
  for (const fs::path& file : WordFilesIn(folder)) {
    const std::string name = file.filename().string();
    // The fixture takes the stem, so "a.doc" looks for "a.txt", and an "a.dot" beside it would
    // share that fixture.
    const fs::path fixture = testsupport::SourceDir() / "tests" / "data" / "doc-text" / (file.stem().string() + ".txt");
    // A document without a fixture is passed over silently; the floor on compared at the end
    // notices if too many are.
    if (!fs::exists(fixture) || kRefused.count(name) != 0) continue;
    TWordRun run(testsupport::ReadFileBytes(file));
    ASSERT_TRUE(run.Ok) << name;
    const std::string libreOffice = testsupport::ReadFileBytes(fixture);
    const std::string seen = run.MainPlainText();
    // Worked out before the exception list is consulted, because both outcomes need it.
    const bool matches = libreofficetext::MatchesBarListLabels(seen, libreOffice);
    if (libreofficetext::DocTextExceptions().count(name) != 0) {
      // Once the reader gives the same text for a listed file, this fails until the entry is taken
      // off the list, so the exceptions cannot go stale.
      EXPECT_FALSE(matches) << name << " is listed as differing but matches now";
      continue;
    }
    // substr cuts to what is there, so texts shorter than 2000 characters print whole.
    EXPECT_TRUE(matches) << name << "\nours:        " << seen.substr(0, 2000)
                         << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(libreOffice).substr(0, 2000);
    // Counts the comparisons made, including failed ones, but not the listed exceptions.
    ++compared;
  }
  EXPECT_GE(compared, 60);
}

}  // namespace
