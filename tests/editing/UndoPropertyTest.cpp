// Undo and redo as exact inverses: random sequences of sub-operations of every class over the
// RTF corpus, each sequence undone and redone as a whole, with the serialised model compared
// byte for byte. The seed of each file is printed; QUILLORA_UNDO_SEED replays a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "tests/editing/RandomSubOperations.h"

namespace {

using namespace edittest;

uint32_t BaseSeed() {
  const char* seed = std::getenv("QUILLORA_UNDO_SEED");
  return seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261214u;
}

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::CorpusDir() / "rtf"))
    if (entry.path().extension() == ".rtf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Records one operation of one or two random sub-operations, each applied as it is recorded.
bool RecordRandomOperation(TDoc& doc, TRandomSubOperations& random, int kind) {
  auto operation = std::make_unique<TOperation>(doc, okOperation);
  BeginOperation(doc, operation.get());
  for (int k = 0; k < 1 + random.Pick(2); ++k) {
    std::unique_ptr<TSubOperation> sub = random.Make(k == 0 ? kind : random.Pick(kSubOperationClasses));
    if (!sub) continue;
    Apply(*sub);
    AddSubOperation(doc, std::move(sub));
  }
  EndOperation(doc);
  const bool recorded = !operation->IsEmpty();
  CommitOperation(doc, std::move(operation));
  return recorded;
}

// The model once the whole document is laid out: layout writes each page's number into the PAGE
// fields of headers and footers as it lays them out, so models are compared laid out alike.
std::string LaidOutModel(TDoc& doc) {
  doc.Paginate(0, TDoc::kPaginateAll);
  return SerializeModel(doc);
}

TEST(UndoProperty, RandomSubOperationsOnTheCorpusUndoAndRedoExactly) {
  QUILLORA_NEEDS_CORPUS();
  edittest::EnsureServices();
  const uint32_t base = BaseSeed();
  uint32_t index = 0;
  for (const std::filesystem::path& file : CorpusFiles()) {
    const uint32_t seed = base + index++;
    std::cout << "undo property: seed " << seed << " " << file.filename().string() << std::endl;
    SCOPED_TRACE(file.filename().string() + " seed " + std::to_string(seed));
    auto doc = LoadRtf(file);
    if (!doc) continue;  // a file the reader refuses is the reader's business
    const std::string original = LaidOutModel(*doc);
    TRandomSubOperations random(*doc, seed);
    int recorded = 0;
    for (int step = 0; step < 24; ++step) recorded += RecordRandomOperation(*doc, random, step % kSubOperationClasses);
    const std::string edited = LaidOutModel(*doc);
    UndoAll(*doc);
    const std::string undone = LaidOutModel(*doc);
    ASSERT_EQ(undone, original) << FirstDifference(original, undone);
    EXPECT_EQ(doc->Edit.LastDoneIndex, -1);
    RedoAll(*doc);
    const std::string redone = LaidOutModel(*doc);
    ASSERT_EQ(redone, edited) << FirstDifference(edited, redone);
    EXPECT_EQ(doc->Edit.LastDoneIndex, recorded - 1);
  }
}

// Applying any sub-operation twice leaves the document as it was.
TEST(UndoProperty, EachClassAppliedTwiceChangesNothing) {
  edittest::EnsureServices();
  const uint32_t base = BaseSeed();
  std::vector<std::filesystem::path> files;
  for (const char* own : {"fields.rtf", "table.rtf", "picture.rtf", "lists.rtf", "headings.rtf"})
    files.push_back(testsupport::DataDir() / "rtf" / own);
  for (const std::filesystem::path& file :
       testsupport::CorpusFilesIfAny({"rtf/bookmark.rtf", "rtf/footnote.rtf", "rtf/table_simple.rtf", "rtf/image.rtf",
                                      "rtf/list_complex.rtf", "rtf/testRTFHyperlinkAndStyles.rtf"}))
    files.push_back(file);
  for (const std::filesystem::path& file : files) {
    const std::string name = file.filename().string();
    auto doc = LoadRtf(file);
    ASSERT_TRUE(doc) << name;
    TRandomSubOperations random(*doc, base);
    for (int kind = 0; kind < kSubOperationClasses; ++kind) {
      SCOPED_TRACE(name + " class " + std::to_string(kind));
      std::unique_ptr<TSubOperation> sub = random.Make(kind);
      if (!sub) continue;
      const std::string before = SerializeModel(*doc);
      sub->Redo();
      sub->Undo();
      EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
    }
  }
}

// A recorded sort replays its exchanges: undone and redone three times it gives the same order.
TEST(UndoProperty, ARecordedSortGivesTheSameOrderEveryTime) {
  edittest::EnsureServices();
  auto doc = MakeDoc({"pear", "apple", "fig", "apple", "Banana", "cherry", "apples", "date"});
  const std::string unsorted = MainText(*doc);
  TSortParsOperation sort(*doc, 0, 7, 0);
  sort.Redo();
  const std::string sorted = MainText(*doc);
  EXPECT_EQ(sorted, "apple<2>\napple<2>\napples<2>\nBanana<2>\ncherry<2>\ndate<2>\nfig<2>\npear<2>\n");
  for (int round = 0; round < 3; ++round) {
    sort.Undo();
    EXPECT_EQ(MainText(*doc), unsorted);
    sort.Redo();
    EXPECT_EQ(MainText(*doc), sorted);
  }
  TSortParsOperation descending(*doc, 0, 7, 1);
  descending.Redo();
  EXPECT_EQ(ParText(*doc, 0), "pear<2>");
  EXPECT_EQ(ParText(*doc, 7), "apple<2>");
}

// A paragraph mark becomes an end-of-cell mark and back.
TEST(UndoProperty, AMarkExchangeTogglesBetweenParagraphAndCellEnd) {
  edittest::EnsureServices();
  auto doc = MakeDoc({"cell"});
  TFastReplaceTextOperation2 exchange(*doc, 0, 4, ccCellEnd);
  exchange.Undo();
  EXPECT_EQ(ParText(*doc, 0), "cell<4>");
  EXPECT_EQ(exchange.Code, ccParMark);
  exchange.Undo();
  EXPECT_EQ(ParText(*doc, 0), "cell<2>");
}

}  // namespace
