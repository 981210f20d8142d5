// Closing a document window: which documents ask whether to save, what each answer and each
// save result leaves, and the view the window takes with it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "DocFormFixture.h"
#include "core/Messages.h"
#include "core/MessageServices.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"

namespace windowtest {
namespace {

class ClosingTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    SetMessagePresenter(&Presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    DocFormTest::TearDown();
  }
  TScriptedMessagePresenter Presenter;
};

TEST_F(ClosingTest, TheCloseQuestionFollowsTheDocumentTheAnswerAndTheSave) {
  struct Case {
    bool modified, vavuroRuze, headerFooterOnly;
    int answer;  // button kind, -1: not asked
    int32_t saveResult;
    bool closes, saved;
  };
  const Case cases[] = {
      {false, false, false, -1, 0, true, false},
      {true, true, false, -1, 0, true, false},
      {true, false, true, -1, 0, true, false},
      {true, false, false, mbkCancel, 0, false, false},
      {true, false, false, mbkNo, 0, true, false},
      {true, false, false, mbkYes, 0, true, true},
      {true, false, false, mbkYes, 2, false, true},
  };
  Par("text");
  Show();
  for (const Case& c : cases) {
    const std::string name = std::to_string(&c - cases);
    Doc->Modified = c.modified ? 1 : 0;
    Shell.VavuroRuze = c.vavuroRuze;
    Shell.SaveResult = c.saveResult;
    Shell.Saves = 0;
    UndoHistory(*Doc).Operations.clear();
    if (c.headerFooterOnly) {
      // "Header and Footer".
      UndoHistory(*Doc).Operations.push_back(std::make_unique<TOperation>(*Doc, 51));
    }
    Presenter.Shown.clear();
    if (c.answer >= 0) Presenter.Click(static_cast<uint8_t>(c.answer));
    EXPECT_EQ(Form().FormCloseQuery(), c.closes) << name;
    EXPECT_EQ(Presenter.Shown.size(), c.answer >= 0 ? 1u : 0u) << name;
    if (!Presenter.Shown.empty()) {
      EXPECT_EQ(Presenter.Shown[0].Text, "Document \"" + Doc->FileName.string() + "\" has been modified. Save changes?")
          << name;
    }
    EXPECT_EQ(Shell.Saves, c.saved ? 1 : 0) << name;
  }
  // A caret in the file name is part of the name the question shows.
  Doc->FileName = "/docs/a^b^p.rtf";
  Doc->Modified = 1;
  Shell.VavuroRuze = false;
  Presenter.Shown.clear();
  Presenter.Click(mbkCancel);
  EXPECT_FALSE(Form().FormCloseQuery());
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(RichMessagePlainText(Presenter.Shown[0].Text), "Document \"/docs/a^b^p.rtf\" has been modified. Save changes?");
  Doc->Modified = 0;
  UndoHistory(*Doc).Operations.clear();
  // Closing goes through the dispatcher with its sound.
  Form().FormClose();
  EXPECT_EQ(Shell.Closes, 1);
  ASSERT_FALSE(Helpers.Played.empty());
  EXPECT_EQ(Helpers.Played.back().first, 2040);
}

// A window shows the view its opener handed it and frees it when it goes; without a view there
// is no window.
TEST_F(DocFormTest, TheWindowShowsTheViewItWasHandedAndFreesItWhenItGoes) {
  EXPECT_EQ(FirstView(*Doc), &Form().View());
  EXPECT_EQ(Form().View().Window(), &Form());
  EXPECT_EQ(Form().View().Metrics.Resolution, Host().ScreenResolution());

  TDoc other(false);
  auto view = std::make_unique<TDocView>(other, 96);
  TDocView* handed = view.get();
  RecordingHost host;
  {
    TDocForm form(std::move(view), host);
    EXPECT_EQ(form.Document(), &other);
    EXPECT_EQ(&form.View(), handed);
    EXPECT_EQ(handed->Window(), &form);
    EXPECT_EQ(other.Views(), std::vector<TDocViewLink*>{handed});
  }
  EXPECT_TRUE(other.Views().empty()) << "the window freed its view";
  EXPECT_THROW(TDocForm(nullptr, host), std::invalid_argument);
}

}  // namespace
}  // namespace windowtest
