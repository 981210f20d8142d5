// Undo memory is bounded by what changed: the history of the same typing weighs the same in a
// short document and in a long one.
#include <gtest/gtest.h>

#include "tests/editing/EditingTestSupport.h"

namespace {

using namespace edittest;

// A document of pages: each paragraph fills a few lines and ends its page with a page break.
std::unique_ptr<TDoc> PagesDoc(int pages) {
  std::vector<std::string> texts(static_cast<size_t>(pages),
                                 "Every page of this generated document holds one paragraph of plain text that ends with a "
                                 "page break, so that the number of pages is known without laying them out.");
  auto doc = MakeDoc(texts);
  for (int32_t p = 0; p < doc->ParCount() - 1; ++p) {
    TPar& par = *doc->ParAt(p);
    par.InsertRecord(par.CharToOffset(par.CharCount() - 1), rcSpecialChar, ccPageBreak);
  }
  return doc;
}

TEST(UndoMemory, TheHistoryOfTheSameTypingWeighsTheSameInShortAndLongDocuments) {
  edittest::EnsureServices();
  int64_t used[2] = {};
  int i = 0;
  for (int pages : {50, 5000}) {
    auto doc = PagesDoc(pages);
    ASSERT_EQ(doc->ParCount(), pages);
    doc->Edit.Caret = TDocPos{3, 10, 0, 0};
    doc->Edit.Selection.SetRange(3, 10, 3, 10);
    TTyping typing;
    typing.Keys(*doc, "undo keeps what changed");
    ASSERT_EQ(doc->Edit.LastDoneIndex, 22);
    used[i++] = UndoMemoryUsed(*doc);
  }
  EXPECT_EQ(used[0], used[1]);
  EXPECT_GT(used[0], 0);
  EXPECT_LT(used[0], 64 * 1024) << "a few hundred bytes an operation";
}

}  // namespace
