// The "Bookmarks" dialog's model: the names in the sort order asked for, the list scrolled to the
// first name beginning with what is typed, Up and Down in the edit, the sort buttons, and OK's
// two refusals and its acceptance of a name that differs from an item only in case.
#include "dialogs/BookmarkFormModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Options.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "support/MessageScript.h"

namespace {

// Gives each test three bookmarks whose document order (Zulu, Mike, alpha) is the reverse of their
// order by name. Mike is in the middle both ways, and the small "alpha" comes before "Mike" only
// when case is ignored.
class BookmarkFormModelTest : public editingtest::EditingTest {
protected:
  void SetUp() override {
    EditingTest::SetUp();
    edittest::EnsureServices();
    keptSort = Options().Internal.BkmkSort;
    // 1 sorts by place in the document, 0 by name. The option is process-wide, so the earlier
    // value is kept and restored.
    Options().Internal.BkmkSort = 1;
    MakeDoc({"One two", "three four", "five six"}, false);
    // In document order: Zulu, Mike, alpha.
    Mark("Zulu", 0);
    Mark("Mike", 1);
    Mark("alpha", 2);
  }
  void TearDown() override {
    Options().Internal.BkmkSort = keptSort;
    EditingTest::TearDown();
  }
  // Selects the first three characters of the paragraph, with the caret at the end of the
  // selection, and bookmarks them through the same command dispatch the editor uses.
  void Mark(const char* name, int32_t par) {
    Doc->Edit.Caret = TDocPos{par, 3, 0, 0};
    Doc->Edit.Selection.SetRange(par, 0, par, 3);
    TInsertBookmarkArgs bookmark;
    bookmark.Name = name;
    ExecuteCommand(*Doc, bookmark);
  }
  // The sort commands as the program's set the option.
  std::function<void(int32_t)> Sorting() {
    // Notes the command and turns its number into the option: 4534 gives 0, by name, and 4535
    // gives 1, by location. The returned function captures the fixture and must not outlive it.
    return [this](int32_t command) {
      sorts.push_back(command);
      Options().Internal.BkmkSort = command - 4534;
    };
  }

  int32_t keptSort = 1;
  std::vector<int32_t> sorts;
  testsupport::TMessageScript Script;
};

TEST_F(BookmarkFormModelTest, FillsInTheSortOrderAndSelectsTheNameOrTheFirst) {
  TBookmarkFormModel model(*Doc, Sorting());
  model.FillList("Mike");
  EXPECT_EQ(model.Names(), (std::vector<AnsiString>{"Zulu", "Mike", "alpha"}));
  EXPECT_EQ(model.ItemIndex(), 1);
  EXPECT_TRUE(model.SortedByLocation());
  // A name that is not in the list falls back to the first item.
  model.FillList("nobody");
  EXPECT_EQ(model.ItemIndex(), 0);
  EXPECT_TRUE(model.OkEnabled());
  // By name, the selected name kept.
  model.Pick(1);
  // The result is the item to scroll to, found from the text in the edit: Mike is at 1 in the new
  // order too.
  const int32_t top = model.SortBy(false);
  EXPECT_EQ(sorts, std::vector<int32_t>{4534});
  EXPECT_EQ(model.Names(), (std::vector<AnsiString>{"alpha", "Mike", "Zulu"}));
  EXPECT_EQ(model.ItemIndex(), 1);
  EXPECT_EQ(top, 1) << "the edit holds Mike";
}

TEST_F(BookmarkFormModelTest, TypingScrollsToTheFirstNameWithThatBeginningAndArrowsStep) {
  TBookmarkFormModel model(*Doc, Sorting());
  model.FillList("");
  struct Case {
    const char* Typed;
    int32_t Top;
  };
  // The search ignores case: "m" and "MI" both reach Mike at 1. No match gives -1, and an empty
  // text matches the first name.
  for (const Case c : {Case{"m", 1}, Case{"MI", 1}, Case{"al", 2}, Case{"q", -1}, Case{"", 0}}) {
    EXPECT_EQ(model.SetText(c.Typed), c.Top) << c.Typed;
    EXPECT_EQ(model.ItemIndex(), 0) << "the selected item stays";
  }
  EXPECT_FALSE(model.Step(-1)) << "nothing above the first";
  // Steps start from the selected item, still Zulu at 0, and not from the item last scrolled to. A
  // step past either end is refused and leaves the text as it was.
  EXPECT_TRUE(model.Step(1));
  EXPECT_EQ(model.Text(), "Mike");
  EXPECT_TRUE(model.Step(1));
  EXPECT_FALSE(model.Step(1));
  EXPECT_EQ(model.Text(), "alpha");
}

TEST_F(BookmarkFormModelTest, OkRefusesAnEmptyOrUnknownNameAndAcceptsAnotherCase) {
  TBookmarkFormModel model(*Doc, Sorting());
  model.FillList("");
  struct Case {
    const char* Typed;
    bool FromDoubleClick;
    bool Accepted;
    const char* Message;
  };
  // "Mikey" appears twice: typed, it is looked up and refused; from a double click it is accepted
  // without a lookup.
  const Case cases[] = {
      {"", false, false, "Please specify a name for the bookmark."},
      {"Mikey", false, false, "The \"Mikey\" bookmark could not be found in this document."},
      {"mIKE", false, true, ""},
      {"Mikey", true, true, ""},
  };
  for (const Case& c : cases) {
    // Messages add up over the rounds, so the count of one below holds only after clearing.
    Script.Presenter.Shown.clear();
    model.SetText(c.Typed);
    EXPECT_EQ(model.Accept(c.FromDoubleClick), c.Accepted) << c.Typed;
    if (c.Accepted) {
      // The name is handed on as typed, so "mIKE" stays "mIKE" although the bookmark is called
      // Mike.
      EXPECT_EQ(model.Chosen(), c.Typed);
      EXPECT_TRUE(Script.Presenter.Shown.empty());
    } else {
      ASSERT_EQ(Script.Presenter.Shown.size(), 1u);
      EXPECT_EQ(Script.Presenter.Shown[0].Text, c.Message);
    }
  }
}

TEST_F(BookmarkFormModelTest, ADocumentWithoutBookmarksLeavesOkGrey) {
  // Replaces the document made in SetUp, and its three bookmarks with it; the model has to be
  // built afterwards, on the new one.
  MakeDoc({"Plain"}, false);
  TBookmarkFormModel model(*Doc, Sorting());
  model.FillList("");
  EXPECT_TRUE(model.Names().empty());
  EXPECT_EQ(model.ItemIndex(), -1);
  EXPECT_FALSE(model.OkEnabled());
}

}  // namespace
