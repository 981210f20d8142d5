// Editing's answers to the document model after the start-up call, and the text queries over
// every RTF file of the corpus: no stream the model accepts stops a word, sentence or
// statistics walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editing/EditingTestSupport.h"
#include "core/Options.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "document/WordQueries.h"
#include "editing/EditingStartUp.h"
#include "editing/EditingState.h"
#include "editing/Statistics.h"
#include "editing/TextQueries.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

using editingtest::EditingTest;

class EditingStartUpTest : public EditingTest {};

// Ties the editing services to a scope, so closing the block stops them and the lines after it see
// the document model on its own again. Leaving a test early stops them too.
class ScopedEditing {
public:
  ScopedEditing() { StartEditing(); }
  ~ScopedEditing() { StopEditing(); }
};

// Asks the same questions before, during and after the services run. Offset 7 of the first
// paragraph lies inside "report.doc" (5 to 14). Offset 10 of the second lies inside "example",
// which starts at 8, while the whole address starts at 4 and has 3+1+7+1+3 = 15 characters.
TEST_F(EditingStartUpTest, WordQueriesAnswerAddressesAndFilePathsAfterTheStartUpCall) {
  Options().Autocorrect.FileExts = {"doc", "txt"};
  Options().Edit.TreatURLsAsWords = true;
  MakeDoc({"open report.doc now", "see www.example.com now"});
  TPar& paths = *Doc->ParAt(0);
  TPar& addresses = *Doc->ParAt(1);
  int32_t start = 0, count = 0;
  EXPECT_FALSE(WordQueries().IsLinkTextAt(paths, 7));
  WordQueries().WordAt(addresses, 10, start, count);
  EXPECT_EQ(count, 7);  // "example" alone
  {
    ScopedEditing services;
    EXPECT_TRUE(WordQueries().IsLinkTextAt(paths, 7));
    EXPECT_FALSE(WordQueries().IsLinkTextAt(paths, 1));
    EXPECT_TRUE(WordQueries().IsLinkTextAt(addresses, 6));
    WordQueries().WordAt(addresses, 10, start, count);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(count, 15);
    // A paragraph of no document gets no word.
    TPar scratch(nullptr);
    scratch.AppendText("word");
    WordQueries().WordAt(scratch, 1, start, count);
    EXPECT_EQ(count, 0);
  }
  // The services stopped at the end of the block, so the same offset is no link again.
  EXPECT_FALSE(WordQueries().IsLinkTextAt(paths, 7));
}

// On its own the model ends the name at the full stop after "e.g", while with editing started the
// abbreviation no longer ends the sentence. With true the bare name comes back; with false the
// extension is kept and the folder dropped.
TEST_F(EditingStartUpTest, ANewDocumentIsNamedAfterItsFirstSentence) {
  MakeDoc({"See e.g. this one. And more text.", "Second paragraph."});
  EXPECT_EQ(Doc->SuggestName("Doc1.rtf", true), "See e.g");
  ScopedEditing services;
  EXPECT_EQ(Doc->SuggestName("Doc1.rtf", true), "See e.g. this one");
  EXPECT_EQ(Doc->SuggestName("/docs/Doc1.rtf", false), "See e.g. this one.rtf");
}

TEST_F(EditingStartUpTest, RelayingOutMovesTheCaretThroughEditing) {
  MakeDoc({"hello"});
  TDocView view(*Doc);
  Doc->Edit.Caret = Pos(0, 2);
  view.RelayoutAll();
  EXPECT_EQ(Doc->Edit.Extension, nullptr);  // the view only placed the caret
  ScopedEditing services;
  view.RelayoutAll();
  EXPECT_NE(Doc->Edit.Extension, nullptr);
  EXPECT_EQ(Doc->Edit.Caret.Char, 2);
}

TEST(EditingCorpus, WordSentenceAndStatisticsWalksEndOnEveryRtfFile) {
  QUILLORA_NEEDS_CORPUS();
  const TDocumentServices services;
  // The options are global, so a copy is taken before the extension list changes and is put back
  // after the last file.
  const TOptions saved = Options();
  Options().Autocorrect.FileExts = {"doc", "rtf", "txt"};
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::CorpusDir() / "rtf")) {
    if (entry.path().extension() != ".rtf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    TDoc doc(true);
    TDocLoadTarget target(doc);
    TSilentLoadUi ui;
    TLoadServices loadServices;
    loadServices.Ui = &ui;
    TDocOpeningOptions options;
    options.FileName = entry.path();
    // A file that does not load is passed over and not counted; the check on the count at the end
    // keeps such skips from emptying the test.
    if (!LoadDocument(target, options, loadServices)) continue;
    ++files;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      const int32_t count = doc.ParAt(p)->CharCount();
      doc.Edit.Caret = TDocPos{p, 0, 0, 0};
      // Forwards and backwards through the paragraph: every step moves.
      TDocPos pos{p, 0, 0, 0};
      int32_t steps = 0;
      // The step bound keeps a walk that circles from hanging the test. In a paragraph of 10
      // characters the loop gives up at 12 steps, and the check below allows 11.
      while (pos.Par == p && pos.Char < count && steps <= count + 1) {
        TDocPos next;
        NextWordStart(doc, pos, next);
        if (SamePosition(next, pos)) break;
        pos = next;
        ++steps;
      }
      EXPECT_LE(steps, count + 1) << p;
      pos = TDocPos{p, count > 0 ? count - 1 : 0, 0, 0};
      steps = 0;
      while (pos.Par == p && pos.Char > 0 && steps <= count + 1) {
        TDocPos previous;
        PrevWordStart(doc, pos, previous);
        // A step that does not go back ends the test here, since the loop would have no progress
        // to rely on.
        ASSERT_TRUE(ComparePositions(previous, pos) < 0) << p << ":" << pos.Char;
        pos = previous;
        ++steps;
      }
      // Samples offsets 0, 7, 14 and so on; an empty paragraph asks nothing.
      for (int32_t c = 0; c < count; c += 7) {
        TDocRange sentence;
        GetSentenceRange(doc, TDocPos{p, c, 0, 0}, sentence);
        EXPECT_LE(sentence.Start.Char, sentence.End.Char);
      }
    }
    TDocStatistics stats;
    {
      TScopedFlag quick(doc, dfQuickWordCount);
      ComputeStatistics(doc, stats);
    }
    // Kept aside because the second count, made after the quick flag's scope has closed, writes
    // into the same record. Both ways of counting must agree on the words.
    const int32_t quickWords = stats.Words;
    ComputeStatistics(doc, stats);
    EXPECT_EQ(stats.Words, quickWords);
    EXPECT_GE(stats.CharsWithSpaces, stats.CharsWithoutSpaces);
  }
  EXPECT_GT(files, 30);
  Options() = saved;
}

}  // namespace
