// The page-number command: PAGE fields in every odd, even and (when shown) first-page footer or
// header, aligned as chosen, as one undo step; refused over headers that hold other text; page
// numbers already there replaced without a question.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "EditingTestSupport.h"
#include "core/Options.h"
#include "editing/EditingHost.h"
#include "editing/FieldMarks.h"
#include "editing/PageNumbering.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "support/MessageScript.h"
#include "support/ScriptedEditingHost.h"
#include "support/ScriptedPageNumberDialog.h"

using namespace edittest;

namespace {

// The model with the results of PAGE fields masked: layout writes them without recording.
std::string Model(const TDoc& doc) {
  // The pattern takes digits or question marks, so ",12m31," and ",?m31," both become ",#m31,".
  // Without this, a layout run between two snapshots would look like a change made by the command.
  return std::regex_replace(SerializeModel(doc), std::regex(",[0-9?]+m31,"), ",#m31,");
}

// The tests run the page-number commands on a two-paragraph document and look at the header and
// footer containers of its first section. Messages collects what the commands show, so a test can
// tell a silent success from a refusal. Dialogs and hosts are registered globally by pointer: a
// test that registers one must clear it again before the local object goes away.
class PageNumbersTest : public ::testing::Test {
protected:
  void SetUp() override { Doc = MakeDoc({"one", "two"}); }

  // The PAGE fields standing in the container's paragraphs.
  int PageFields(const TField* container) {
    // Positions are compared below, so they are refreshed first; a command may just have moved the
    // fields.
    RefreshFieldPositions(*Doc);
    int count = 0;
    for (int32_t i = 0; i < Doc->FieldCount(); ++i) {
      const TField* field = Doc->FieldAt(i);
      // Counts by paragraph, both ends included, and reads the container's range, so the container
      // must not be null.
      if (field->Type == rtField && field->Kind == fkPage && field->Start.Par >= container->Start.Par &&
          field->Start.Par <= container->End.Par)
        ++count;
    }
    return count;
  }
  // Looks at the container's first paragraph only. In these tests 0 is left, 1 centred and 2
  // right.
  int32_t Alignment(const TField* container) { return Doc->ParAt(container->Start.Par)->Format[psAlignment]; }
  TSection& Section() { return *Doc->SectionAt(0); }

  testsupport::TMessageScript Messages;
  std::unique_ptr<TDoc> Doc;
};

TEST_F(PageNumbersTest, CentredFooterNumbersGoIntoEverySlotAsOneStep) {
  const std::string before = Model(*Doc);
  TPageNumOptions options;
  // Position 1 means the footer and 0 the header; alignment 1 is centred.
  options.PageNumPos = 1, options.PageNumAlign = 1, options.FirstPage = true;
  ASSERT_TRUE(InsertPageNumbersAs(*Doc, options));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  // All three footers get a number even though the section does not yet tell odd, even and first
  // pages apart, so the numbers stay if that is switched on later.
  for (int slot : {hfOddFooter, hfEvenFooter, hfFirstFooter}) {
    const TField* container = Section().HeaderFooter[slot];
    ASSERT_TRUE(container) << slot;
    EXPECT_EQ(PageFields(container), 1) << slot;
    EXPECT_EQ(Alignment(container), 1) << slot;
  }
  for (int slot : {hfOddHeader, hfEvenHeader, hfFirstHeader}) EXPECT_EQ(PageFields(Section().HeaderFooter[slot]), 0);
  // A centred number on every page looks the same everywhere, so neither flag needs to be set.
  EXPECT_EQ(Section().Page.DiffOddEven, 0);
  EXPECT_EQ(Section().Page.DiffFirstPage, 0);
  EXPECT_TRUE(Doc->IsEditingHeaderFooter());
  EXPECT_EQ(Doc->EditedHeaderFooter, Section().HeaderFooter[hfOddFooter]) << "the mode moved to the footers";

  // Taken before the undo, as the state that Redo has to restore.
  const std::string after = Model(*Doc);
  // UndoSteps undoes everything and returns how many steps that took, so the model below is the
  // fully undone one.
  EXPECT_EQ(UndoSteps(*Doc), 1);
  EXPECT_EQ(Model(*Doc), before) << FirstDifference(before, Model(*Doc));
  Redo(*Doc);
  EXPECT_EQ(Model(*Doc), after);
}

TEST_F(PageNumbersTest, NumberOnlyFootersAreReplacedAndInsideAlternatesTheSides) {
  TPageNumOptions options;
  options.PageNumPos = 1, options.PageNumAlign = 2, options.FirstPage = true;
  ASSERT_TRUE(InsertPageNumbersAs(*Doc, options));
  const std::string numbered = Model(*Doc);
  // The second run differs in both alignment and first page, so it must replace the old numbers
  // and also change the section's flags.
  options.PageNumAlign = 3, options.FirstPage = false;  // inside, no number on the first page
  ASSERT_TRUE(InsertPageNumbersAs(*Doc, options));
  EXPECT_TRUE(Messages.Presenter.Shown.empty()) << "page numbers alone are replaced silently";
  // One field and not two: the old number was replaced, not joined by another.
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfOddFooter]), 1);
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfEvenFooter]), 1);
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfFirstFooter]), 0);
  // Inside is the left edge on odd pages and the right edge on even ones, hence 0 here and 2 in
  // the even footer.
  EXPECT_EQ(Alignment(Section().HeaderFooter[hfOddFooter]), 0);
  EXPECT_EQ(Alignment(Section().HeaderFooter[hfEvenFooter]), 2);
  // The sides now differ between odd and even pages, and the first page has no number, so both
  // flags must be on for layout to use the separate footers.
  EXPECT_EQ(Section().Page.DiffOddEven, 1);
  EXPECT_EQ(Section().Page.DiffFirstPage, 1);
  // One undo returns to the right-aligned numbers of the first run, so the replacement is a step
  // of its own.
  Undo(*Doc);
  EXPECT_EQ(Model(*Doc), numbered) << FirstDifference(numbered, Model(*Doc));
}

TEST_F(PageNumbersTest, AFooterWithOtherTextRefusesWithTheMessageAndChangesNothing) {
  // Switching on and off again leaves the containers in place and the mode off, which the check
  // after the refusal relies on.
  ToggleHeaderFooter(*Doc, -1, nullptr);  // makes the containers
  ToggleHeaderFooter(*Doc, -1, nullptr);
  // Only the even footer gets text: one filled slot is enough to refuse the whole command.
  TField* footer = Section().HeaderFooter[hfEvenFooter];
  ASSERT_TRUE(footer);
  {
    TPar& par = *Doc->ParAt(footer->Start.Par);
    const std::string text = "Confidential";
    // Writes straight into the paragraph, outside any recorded operation. The last character is
    // the paragraph mark, so inserting at CharCount() - 1 puts the text in front of it.
    par.InsertStream(par.CharToOffset(par.CharCount() - 1), reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  }
  const std::string before = Model(*Doc);
  // An equal model would not reveal an operation recorded without effect; an equal serial does.
  const uint32_t serial = GetLastOperationSerial(*Doc);
  TPageNumOptions options;
  options.PageNumPos = 1;
  EXPECT_FALSE(InsertPageNumbersAs(*Doc, options));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(Messages.Presenter.Shown[0].Text.rfind("This document contains one or more nonempty headers or footers.", 0), 0u);
  EXPECT_EQ(Model(*Doc), before);
  EXPECT_EQ(GetLastOperationSerial(*Doc), serial);
  EXPECT_FALSE(Doc->IsEditingHeaderFooter());
  // The headers are empty: numbers at the top are allowed.
  options.PageNumPos = 0;
  EXPECT_TRUE(InsertPageNumbersAs(*Doc, options));
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfOddHeader]), 1);
}

TEST_F(PageNumbersTest, TheCommandAsksTheDialogAndACancelChangesNothing) {
  const std::string before = Model(*Doc);
  TPageNumOptions options;
  // This needs an empty registration, which is why each test that registers a dialog clears it
  // again.
  EXPECT_THROW(InsertPageNumbers(*Doc, options), std::logic_error) << "no dialog registered is an error";
  EXPECT_EQ(Model(*Doc), before);
  testsupport::TScriptedPageNumberDialog dialog;  // header, left
  dialog.Confirm = false;
  RegisterPageNumberDialog(&dialog);
  EXPECT_FALSE(InsertPageNumbers(*Doc, options)) << "cancelled";
  EXPECT_EQ(Model(*Doc), before);
  dialog.Confirm = true;
  EXPECT_TRUE(InsertPageNumbers(*Doc, options));
  // The registration points at a local object and must be gone before that object is destroyed.
  RegisterPageNumberDialog(nullptr);
  // The choice made in the dialog comes back through the options argument.
  EXPECT_EQ(options.PageNumPos, 0);
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfOddHeader]), 1);
  EXPECT_EQ(Alignment(Section().HeaderFooter[hfOddHeader]), 0);
}

// The page-numbering format command: the dialog sees the caret section's format; a confirmed
// change is one undo step, an unchanged or cancelled one records nothing.
TEST_F(PageNumbersTest, TheFormatCommandAppliesAConfirmedChangeAsOneStep) {
  testsupport::TScriptedPageNumberDialog dialog;
  // The scripted answer stays the same for each call, so the second confirmed call below offers
  // the format the section already has.
  dialog.Chosen = TPageNumbering{pnUpperRoman, 4};
  const std::string before = Model(*Doc);
  EXPECT_THROW(EditPageNumbering(*Doc), std::logic_error) << "no dialog registered is an error";
  EXPECT_EQ(Model(*Doc), before);
  RegisterPageNumberDialog(&dialog);
  dialog.Confirm = false;
  EXPECT_FALSE(EditPageNumbering(*Doc));
  EXPECT_EQ(Model(*Doc), before);
  dialog.Confirm = true;
  EXPECT_TRUE(EditPageNumbering(*Doc));
  // A start of -1 stands for continuing the previous numbers; the dialog was given the section's
  // state from before the change.
  EXPECT_EQ(dialog.Seen.Start, -1) << "the section continued its numbers";
  EXPECT_EQ(Section().PageNumberFormat, pnUpperRoman);
  EXPECT_EQ(Section().PageNumberRestart, 4);
  // LastDoneIndex counts from zero, so 0 means that exactly one step is done.
  EXPECT_EQ(Doc->Edit.LastDoneIndex, 0) << "one undo step";
  EXPECT_FALSE(EditPageNumbering(*Doc)) << "the same format again changes nothing";
  EXPECT_EQ(Doc->Edit.LastDoneIndex, 0);
  RegisterPageNumberDialog(nullptr);
  Undo(*Doc);
  EXPECT_EQ(Model(*Doc), before);
}

}  // namespace

namespace {

// The main window switches header/footer editing on (command 7200).
TEST_F(PageNumbersTest, HeaderFooterEditingIsSwitchedOnThroughTheMainWindowsCommand) {
  testsupport::TScriptedEditingHost host;
  RegisterEditingHost(&host);
  TPageNumOptions options;
  options.PageNumPos = 0, options.PageNumAlign = 0, options.FirstPage = true;
  // Results are gathered in locals and checked only after the host is unregistered, so no check
  // can leave a pointer to the local host behind.
  const bool inserted = InsertPageNumbersAs(*Doc, options);
  // A copy, because the list is cleared before the second run.
  const std::vector<int32_t> first = host.ModeCommands;
  const bool editing = Doc->IsEditingHeaderFooter();
  // Already editing: no second switch.
  host.ModeCommands.clear();
  const bool again = InsertPageNumbersAs(*Doc, options);
  const std::vector<int32_t> second = host.ModeCommands;
  RegisterEditingHost(nullptr);
  EXPECT_TRUE(inserted);
  // The command was sent once, and sending it was enough to have the mode on when the insertion
  // returned.
  EXPECT_EQ(first, std::vector<int32_t>{kModeHeaderFooter});
  EXPECT_TRUE(editing);
  EXPECT_EQ(Doc->EditedHeaderFooter, Section().HeaderFooter[hfOddHeader]);
  EXPECT_TRUE(again);
  EXPECT_TRUE(second.empty());
  // Two runs still leave one number, since the second replaced the first.
  EXPECT_EQ(PageFields(Section().HeaderFooter[hfOddHeader]), 1);
}

}  // namespace
