// Sections, notes and the table of contents in the real program: the Columns dialog behind its
// command, and a table of contents over formatted headings in the document window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ColumnEditForm.h"
#include "dialogs/ui/FootnoteForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/NoteCommands.h"
#include "editing/TableOfContents.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace {

// Runs the Columns and Footnote dialogs and the table of contents inside the started program, then
// checks the document model and saves pictures of the result. A test opens or types a document,
// queues an answer for the coming dialog and only then runs the command, because the command does
// not return until the modal dialog has closed. The queued answer sets a shared bool, which proves
// that the dialog appeared at all. Undo then shows that the whole change was one step.
class SectionDialogsProgramTest : public programtest::TProgramTest {
protected:
  SectionDialogsProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  // Opens an RTF document written from text and leaves it the only one.
  TDoc* Open(const char* name, const std::string& rtf) {
    const std::filesystem::path path = home / name;
    testsupport::WriteFileBytes(path, rtf);
    if (!Documents().OpenDocumentFile(path, 7, 1)) return nullptr;
    // Taken straight after opening, while the new document is the active one; the loop below
    // compares against this pointer to know which document to spare.
    TDoc* doc = Documents().ActiveDoc();
    while (Documents().DocCount() > 1)
      for (const auto& open : Documents().Docs())
        if (open->Doc.get() != doc) {
          // Closing changes the list that the inner loop walks, so the loop is left at once and
          // the outer one starts a fresh walk until one document remains.
          Documents().CloseDocument(*open->Doc);
          break;
        }
    return doc;
  }
  static void SaveShot(const char* name) {
    // A picture that cannot be written fails the test but does not stop it, so the checks after it
    // still run.
    EXPECT_TRUE(MainForm().grab().toImage().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
};

// Answers the next modal dialog of type Form: act sets its controls, then OK or Cancel.
template <typename Form>
void AnswerNextDialog(bool ok, std::function<void(Form&)> act, bool* shown) {
  // A zero timer fires from the next event loop to run, which is the dialog's own, so this must be
  // called before the command. The lambda copies act and the pointer shown; the bool behind it has
  // to outlive the dialog.
  QTimer::singleShot(0, [=] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    // The cast gives null when no modal widget is up or it is of another type. The assert leaves
    // only this lambda, so the caller learns of it from shown, which stays false.
    ASSERT_NE(form, nullptr);
    *shown = true;
    // An empty act is allowed: the dialog is then answered as it opened. An assert that fails
    // inside act ends act alone, and the button below is still pressed.
    if (act) act(*form);
    form->DlgButtons()->Buttons[ok ? dbkOK : dbkCancel]->Click();
  });
}

std::string Paragraphs(int count) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 ";
  // The text counts from 1 while the document counts from 0, so "Paragraph 2" is ParAt(1).
  for (int i = 0; i < count; ++i)
    rtf += "Paragraph " + std::to_string(i + 1) + " runs on and on so that its text fills a few lines of a column. \\par ";
  return rtf + "}";
}

TEST_F(SectionDialogsProgramTest, TheColumnsDialogSetsTheSectionsColumnsInOneUndoStep) {
  TDoc* doc = Open("columns.rtf", Paragraphs(12));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionAt(0)->Format.ColumnCount, 1);
  // Starts in draft view so that the later check for page layout proves that accepting the dialog
  // switched the view.
  FirstView(*doc)->SetViewMode(vmDraft1);
  bool shown = false;
  // Two columns are picked before Cancel; without a pending choice the check that nothing changed
  // would prove little.
  AnswerNextDialog<TColumnEditForm>(false, [](TColumnEditForm& form) { QTest::mouseClick(form.PresetLstBx[1], Qt::LeftButton); },
                                    &shown);
  CommandDispatcher().ExecuteCommand(15600);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 1) << "Cancel changes nothing";
  // Still true from the cancelled dialog, so it is reset or the next check would pass without a
  // second dialog.
  shown = false;
  AnswerNextDialog<TColumnEditForm>(
      true,
      [](TColumnEditForm& form) {
        // The dialog opens again from the document's single column, so the cancelled choice of two
        // was not kept.
        EXPECT_EQ(form.Choice().Count(), 1);
        QTest::mouseClick(form.PresetLstBx[1], Qt::LeftButton);  // "T&wo"
        QTest::mouseClick(form.LineBetweenChkBx, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/columns-program-dialog.png")));
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15600);
  EXPECT_TRUE(shown);
  // This reference is read only up to the undo; the checks after it ask SectionAt again.
  const TSectFormat& format = doc->SectionAt(0)->Format;
  EXPECT_EQ(format.ColumnCount, 2);
  EXPECT_EQ(format.EqualWidths, 1);
  EXPECT_EQ(format.LineBetween, 1);
  EXPECT_EQ(doc->ViewMode(), vmPageLayout);
  doc->PaginateRest();
  // Gives the event loop time to paint the new layout before the window is grabbed.
  QTest::qWait(50);
  SaveShot("columns-program.png");
  // One undo has to take back both the second column and the line between, since one OK set them.
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 1);
  EXPECT_EQ(doc->SectionAt(0)->Format.LineBetween, 0);

  // Three columns typed into the count, of unequal widths.
  shown = false;
  AnswerNextDialog<TColumnEditForm>(
      true,
      [](TColumnEditForm& form) {
        form.ColCountUpDnEdt->setFocus();
        // With the old value selected, the typed 3 replaces it; otherwise the digit would join the
        // 1 already there.
        form.ColCountUpDnEdt->selectAll();
        QTest::keyClicks(form.ColCountUpDnEdt, QStringLiteral("3"));
        // The choice follows the keystroke at once, without the focus leaving the field.
        EXPECT_EQ(form.Choice().Count(), 3);
        ASSERT_TRUE(form.EqualWidthChkBx->isChecked());
        form.EqualWidthChkBx->click();
        EXPECT_FALSE(form.EqualWidthChkBx->isChecked());
        EXPECT_TRUE(form.ColWidthUpDnEdt[1]->isEnabled()) << "each column's width is its own";
      },
      &shown);
  CommandDispatcher().ExecuteCommand(15600);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 3);
  EXPECT_EQ(doc->SectionAt(0)->Format.EqualWidths, 0);
}

// Columns for a selection inside one page: the sections made around it join the text before and
// after on the same page, whatever break the document's section has.
TEST_F(SectionDialogsProgramTest, ColumnsForTheSelectedTextStayOnThePageOfTheTextAroundThem) {
  TDoc* doc = Open("columns-selection.rtf", Paragraphs(3));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionCount(), 1);
  ASSERT_EQ(doc->SectionAt(0)->Format.BreakKind, sbNewPage);
  doc->PaginateRest();
  ASSERT_EQ(doc->PageCount(), 1);
  // The second paragraph without its mark.
  const int32_t end = doc->ParAt(1)->CharCount() - 1;
  doc->Edit.Selection.SetRange(1, 0, 1, end);
  doc->Edit.Caret = TDocPos{1, end, 0, 0};
  bool shown = false;
  AnswerNextDialog<TColumnEditForm>(
      true,
      [](TColumnEditForm& form) {
        const int selected = form.ApplyToCmbBx->findText(QStringLiteral("Selected text"));
        // findText returns -1 when the list lacks the entry, which would make the choice below
        // meaningless.
        ASSERT_GE(selected, 0);
        programtest::ChooseItem(form.ApplyToCmbBx, selected);
        QTest::mouseClick(form.PresetLstBx[1], Qt::LeftButton);  // "T&wo"
      },
      &shown);
  QAction* columns = programtest::MainMenuItem(15600);
  ASSERT_NE(columns, nullptr);
  columns->trigger();
  ASSERT_TRUE(shown);
  // One section becomes three: the text before, the selected paragraph, and the text after.
  ASSERT_EQ(doc->SectionCount(), 3);
  EXPECT_EQ(doc->SectionAt(1)->Format.ColumnCount, 2);
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 1);
  EXPECT_EQ(doc->SectionAt(2)->Format.ColumnCount, 1);
  // A section's BreakKind describes the break at its end. Sections 0 and 1 therefore carry the two
  // new continuous breaks, while section 2 holds the original new-page kind.
  EXPECT_EQ(doc->SectionAt(0)->Format.BreakKind, sbContinuous) << "the break before the selection";
  EXPECT_EQ(doc->SectionAt(1)->Format.BreakKind, sbContinuous) << "the break after the selection";
  EXPECT_EQ(doc->SectionAt(2)->Format.BreakKind, sbNewPage) << "the document's own section keeps its break";
  doc->PaginateRest();
  EXPECT_EQ(doc->PageCount(), 1) << "no text moved to a new page";
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc->SectionCount(), 1);
}

TEST_F(SectionDialogsProgramTest, TheFootnoteDialogSetsTheOptionsAndInsertsANoteInOneUndoStep) {
  TDoc* doc = Open("notes.rtf", Paragraphs(3));
  ASSERT_NE(doc, nullptr);
  // Offset 9 lies right behind the nine letters of "Paragraph", so the note goes in before the
  // space and the number.
  doc->Edit.Caret = TDocPos{0, 9, 0, 0};
  doc->Edit.Selection.SetRange(0, 9, 0, 9);
  bool shown = false;
  // Queued by hand rather than through AnswerNextDialog, because this dialog is finished with its
  // Insert button and not with OK or Cancel.
  QTimer::singleShot(0, [&shown] {
    auto* form = qobject_cast<TFootnoteFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = true;
    EXPECT_TRUE(form->InsBtn->isEnabled());
    EXPECT_FALSE(form->ConvertBtn->isEnabled()) << "no notes yet";
    form->NumFmtCmbBx->setCurrentIndex(2);  // i, ii, iii
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent here for the dialog to react as it would to a person.
    emit form->NumFmtCmbBx->activated(2);
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/footnote-program-dialog.png")));
    form->InsBtn->click();
  });
  CommandDispatcher().ExecuteCommand(5050);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->SectionAt(0)->Footnotes.NumberFormat, 2);
  ASSERT_EQ(GetNotes(*doc, 1).size(), 1u);
  doc->PaginateRest();
  QTest::qWait(50);
  SaveShot("footnote-program.png");
  CommandDispatcher().ExecuteCommand(3840);  // Undo: the note and the options together
  EXPECT_EQ(GetNotes(*doc, 1).size(), 0u);
  EXPECT_EQ(doc->SectionAt(0)->Footnotes.NumberFormat, 0);
}

// A footnote in a new document: its reference mark stands raised in the text and in the note,
// and the saved file says so; the note's paragraph is saved without a made-up language.
TEST_F(SectionDialogsProgramTest, ANewDocumentsFootnoteMarkIsRaisedOnThePageAndInTheSavedFile) {
  while (Documents().DocCount() > 0) Documents().CloseDocument(*Documents().Docs().front()->Doc);
  TypeInDocument("Noted here");
  TDoc& doc = ActiveDocument();
  // Has to be set up before the command, which blocks while the dialog is open.
  WhenModal<TFootnoteFrm>([](TFootnoteFrm& form) { form.InsBtn->click(); });
  CommandDispatcher().ExecuteCommand(5050);
  const std::vector<TField*> notes = GetNotes(doc, 1);
  ASSERT_EQ(notes.size(), 1u);
  TCharFormat mark;
  // The flag is pushed for this one query and popped right after, so the pagination and saving
  // below run without it.
  doc.PushFlagOn(dfStoredAttrs);
  // The ten characters of "Noted here" take offsets 0 to 9 and the mark takes 10, which makes 11
  // the position just past it.
  GetParCharAttrs(doc, *doc.ParAt(0), 11, mark);  // the mark's own, behind it
  doc.PopFlag();
  EXPECT_EQ(mark[csVertPos], 1) << "the reference mark is superscript";
  doc.PaginateRest();
  QTest::qWait(50);
  SaveShot("footnote-new-document.png");

  const std::filesystem::path file = home / "noted.rtf";
  bool asked = false;
  // The answer to the file question must be in place before Ctrl+S raises it.
  SaveNextFileAs(file, &asked);
  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  // Waits at most 100 times 20 ms, about two seconds, and stops as soon as the file exists.
  for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i) QTest::qWait(20);
  EXPECT_TRUE(asked);
  const std::string rtf = testsupport::ReadFileBytes(file);
  size_t reference = rtf.find("\\chftn");
  // The control word is six characters long, so the character at reference + 6 is the one after
  // it. A letter there means a longer word, and the search goes on one character further.
  while (reference != std::string::npos && std::isalpha(static_cast<unsigned char>(rtf[reference + 6])))
    reference = rtf.find("\\chftn", reference + 1);  // not \chftnsep
  ASSERT_NE(reference, std::string::npos) << rtf;
  // Takes the 40 bytes before the mark, or fewer near the start: a mark at 25 gives the bytes from
  // 0 to 24, which avoids an unsigned wrap below zero.
  const std::string before = rtf.substr(reference < 40 ? 0 : reference - 40, std::min<size_t>(reference, 40));
  EXPECT_NE(before.find("\\super"), std::string::npos) << before;
  EXPECT_EQ(rtf.find("\\lang-"), std::string::npos) << "no language is written as a negative number";
}

TEST_F(SectionDialogsProgramTest, ATableOfContentsOverFormattedHeadingsShowsInTheWindow) {
  const std::filesystem::path source = testsupport::SourceDir() / "tests" / "data" / "editing" / "formatted-headings.rtf";
  // Works on a copy written to the home folder, so the data file itself stays as it is.
  TDoc* doc = Open("headings.rtf", testsupport::ReadFileBytes(source));
  ASSERT_NE(doc, nullptr);
  doc->PaginateRest();
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  TTocRequest request;
  request.Options.PageNum = true;
  request.Options.RightAlign = true;
  request.Options.TabLeader = 1;
  request.Options.Levels = 3;
  request.Options.ShowTitle = true;
  request.Options.Title = "Contents";
  TInsertTableOfContentsArgs toc;
  // The arguments hold only a pointer, so request must stay alive until the command has run.
  toc.Options = &request;
  ExecuteCommand(*doc, toc);
  // The command reports the number of entries through the same argument object.
  ASSERT_EQ(toc.Entries, 3);
  // Entries are read from paragraph 1 on, since the table begins with its title. The closing 1 is
  // the page number that PageNum asked for.
  EXPECT_EQ(GetParagraphTextW(*doc, 1), u"Introduction 1");
  EXPECT_EQ(GetParagraphTextW(*doc, 2), u"Bold details in code 1");
  int bookmarksNamedKept = 0;
  // Each match adds 1. A total of 2 would mean that building the table had duplicated the
  // bookmark.
  for (int32_t i = 0; i < doc->FieldCount(); ++i)
    bookmarksNamedKept += doc->FieldAt(i)->Type == rtBookmark && doc->FieldAt(i)->Text == "Kept";
  EXPECT_EQ(bookmarksNamedKept, 1);
  doc->PaginateRest();
  doc->RepaintViews();
  QTest::qWait(80);
  SaveShot("toc-formatted-headings.png");
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Contents go here");
}

}  // namespace
