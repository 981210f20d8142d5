// The Formatting toolbar's style box in the real program: a name typed into it that no style
// has makes a new style of the caret's formats after a question, and the box's list follows the
// style sheet through the undo and the redo of that step.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/Messages.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/ToolbarControls.h"

namespace {

using namespace programtest;

class StyleBoxProgramTest : public CommandFamiliesProgramTest {};

TEST_F(StyleBoxProgramTest, ANewStyleTypedIntoTheBoxIsListedAndUndoAndRedoTakeItOutAndBack) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  MainForm().UpdateCommandStates();
  auto* style = qobject_cast<TToolbarBoxPanel*>(Toolbars().FindControl(209050));
  ASSERT_NE(style, nullptr);
  ASSERT_EQ(style->Box->findText(QStringLiteral("Memo")), -1);

  presenter.Click(mbkYes);  // "Create a style of that name?"
  style->Box->setEditText(QStringLiteral("Memo"));
  Toolbars().BoxClick(*style);
  ASSERT_EQ(presenter.Shown.size(), 1u) << "the question was asked";
  const int32_t memo = doc->Styles().IndexOfName("Memo");
  ASSERT_GE(memo, 0);
  EXPECT_EQ(doc->ParAt(0)->Format[psStyle], memo);

  struct TStep {
    int32_t Command;
    bool Listed;
    const char* What;
  };
  const TStep steps[] = {{0, true, "made"}, {3840, false, "undone"}, {3860, true, "redone"}};
  for (const TStep& step : steps) {
    if (step.Command) CommandDispatcher().ExecuteCommand(step.Command);
    EXPECT_EQ(doc->Styles().IndexOfName("Memo") >= 0, step.Listed) << "the sheet, " << step.What;
    MainForm().UpdateCommandStates();
    EXPECT_EQ(style->Box->findText(QStringLiteral("Memo")) >= 0, step.Listed) << "the box, " << step.What;
    EXPECT_EQ(style->Box->currentText() == QStringLiteral("Memo"), step.Listed) << step.What;
  }
}

}  // namespace
