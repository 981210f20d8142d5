// The page-number command in the running program: the command asks its dialog (scripted here:
// centred numbers at the bottom), puts a PAGE field into every footer of the document and shows
// it in header and footer mode; one undo takes it all back.
#include <gtest/gtest.h>

#include <QApplication>

#include "DocWindowFixture.h"
#include "core/Options.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/FieldMarks.h"
#include "editing/PageNumbering.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "support/ScriptedPageNumberDialog.h"

namespace {

class DocWindowPageNumbersTest : public DocWindowTest {};

TEST_F(DocWindowPageNumbersTest, TheCommandPutsCentredNumbersIntoEveryFooter) {
  Open("headings.rtf");
  testsupport::TScriptedPageNumberDialog dialog;  // centred footer numbers, on the first page too
  dialog.Position = 1, dialog.Alignment = 1, dialog.FirstPage = true;
  RegisterPageNumberDialog(&dialog);
  const TPageNumOptions saved = Options().PageNum;
  CommandManager().PushCommandDoc(Doc);
  CommandDispatcher().ExecuteCommand(15750);
  CommandManager().PopCommandDoc();
  RegisterPageNumberDialog(nullptr);
  EXPECT_EQ(dialog.Shown, 1);
  EXPECT_EQ(Options().PageNum.PageNumAlign, 1) << "the choice is remembered";
  Options().PageNum = saved;

  RefreshFieldPositions(*Doc);
  const TSection& section = *Doc->SectionAt(0);
  for (int slot : {hfOddFooter, hfEvenFooter, hfFirstFooter}) {
    const TField* footer = section.HeaderFooter[slot];
    ASSERT_TRUE(footer) << slot;
    EXPECT_EQ(Doc->ParAt(footer->Start.Par)->Format[psAlignment], 1) << slot;
    int pages = 0;
    for (int32_t i = 0; i < Doc->FieldCount(); ++i)
      if (const TField* field = Doc->FieldAt(i);
          field->Type == rtField && field->Kind == fkPage && field->Start.Par == footer->Start.Par)
        ++pages;
    EXPECT_EQ(pages, 1) << slot;
    // The number is written in the footer paragraph's own attributes.
    const TPar& par = *Doc->ParAt(footer->Start.Par);
    TCharFormat number, mark;
    par.CharAttrsAt(0, number);
    par.CharAttrsAt(par.CharCount() - 1, mark);
    EXPECT_EQ(number[csSize], mark[csSize]) << slot;
    EXPECT_GT(number[csSize], 10) << slot;
  }
  EXPECT_TRUE(Doc->IsEditingHeaderFooter());
  QApplication::processEvents();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-page-numbers.png")));

  // One undo step takes the numbers, the page settings and the new footers back.
  Undo(*Doc);
  EXPECT_FALSE(CanUndo(*Doc));
}

}  // namespace
