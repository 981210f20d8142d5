// The Insert menu's field dialogs in the real program: Table Of Contents over the corpus heading
// document, from its menu item, with the dialog's choices and one undo; Insert Field's current
// date, kept current by Shift+F9; its number formats, page reference switches, style search
// direction and references to a footnote and an endnote, each put in from the menu item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <functional>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FieldForm.h"
#include "dialogs/ui/TocForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Positions.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Computed before main runs. The tests that open this file check that it exists and skip
// themselves when it doesn't, so a machine without the corpus still passes.
const fs::path kHeadingDocument = testsupport::CorpusDir() / "rtf" / "heading.rtf";

// Fixture for tests that drive the program's dialogs. Each test builds a TOnNextModal answer, then
// triggers the command, then waits for `shown`. The answer must exist before the command, because
// a modal dialog holds up the code that opened it and only the answer's lambda can work its
// controls. Results wanted after the dialog closes travel out through variables the lambda
// captures by reference.
class FieldDialogsProgramTest : public programtest::TProgramTest {
protected:
  FieldDialogsProgramTest() : TProgramTest(1000, 700) {}
  // Events are processed first so that pending layout and painting reach the picture. Nothing
  // compares the image; the only failure here is one that cannot be saved, for instance because
  // the output folder is absent.
  static void Shot(QWidget& widget, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // The menu item, enabled, triggered as a click on it does.
  static void Choose(int32_t command) {
    // A failed ASSERT leaves this helper only, not the calling test. The caller then finds out
    // through its own `ASSERT_TRUE(shown)`, as no dialog has come up.
    QAction* item = MainForm().FindMenuAction(command);
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
  }
  // A click on a check box's box (its middle may lie beyond its caption).
  static void Click(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); }
  // Collects the fields of one kind in the document's own field order, which need not be the order
  // in the text; callers that want the first one in the text compare positions. The pointers
  // belong to the document, so tests fetch them again after a change.
  static std::vector<TField*> Fields(TDoc& doc, int kind) {
    std::vector<TField*> found;
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == kind) found.push_back(doc.FieldAt(i));
    return found;
  }
};

TEST_F(FieldDialogsProgramTest, TableOfContentsFromTheInsertMenuListsTwoLevelsOfTheCorpusHeadings) {
  if (!fs::exists(kHeadingDocument)) GTEST_SKIP() << "no corpus folder " << kHeadingDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kHeadingDocument);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(GetParagraphTextW(*doc, 0), u"Heading 1");
  // Taken before the table goes in, for the comparison after the undo.
  const int32_t parsBefore = doc->ParCount();
  // Caret and empty selection at the very start, so the table lands above the first heading. The
  // paragraph numbers checked further down, 0 for the title and 3 for the old first heading,
  // depend on this.
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  bool shown = false, refused = false;
  programtest::TOnNextModal<TTOCForm> answer([&](TTOCForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Of Contents"));
    EXPECT_EQ(form.FormatCmbBx->itemText(0), QStringLiteral("This document"));
    EXPECT_EQ(form.LevelUpDnEdt->text(), QStringLiteral("3"));
    EXPECT_EQ(form.PreviewEntries(), 3) << "the preview's table shows three levels";
    // Ten levels cannot be confirmed: the dialog stays open and says why.
    form.LevelUpDnEdt->setFocus();
    // Selecting the old "3" makes the typed digits replace it; otherwise they would be added to it
    // and the number tested would not be 10.
    form.LevelUpDnEdt->selectAll();
    QTest::keyClicks(form.LevelUpDnEdt, QStringLiteral("10"));
    // Counted before OK is pressed, so that only a message caused by this press counts as the
    // refusal.
    const size_t messages = presenter.Shown.size();
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    // Both halves matter: a dialog that closes has accepted the number, and one that stays open
    // without a message leaves the user without a reason.
    refused = form.isVisible() && presenter.Shown.size() > messages;
    // Two levels, page numbers off: the leader list goes grey with the right-align box.
    form.LevelUpDnEdt->selectAll();
    QTest::keyClicks(form.LevelUpDnEdt, QStringLiteral("2"));
    EXPECT_EQ(form.PreviewEntries(), 2);
    Click(*form.PageNumChkBx);
    EXPECT_FALSE(form.RightAlignChkBx->isEnabled());
    EXPECT_FALSE(form.LeaderCmbBx->isEnabled());
    // Page numbers are switched on again before OK, because the table's lines are later expected
    // to end in one.
    Click(*form.PageNumChkBx);
    EXPECT_TRUE(form.LeaderCmbBx->isEnabled());
    Shot(form, "toc-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(4600);
  // Up to 200 waits of 20 ms, about four seconds, with events running. The loop ends as soon as
  // the lambda has run, and is skipped if the dialog was already answered while the command ran.
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(refused) << "ten levels were taken";
  EXPECT_EQ(Options().Internal.TOC.Levels, 2) << "OK stores the options";

  // The title, then one line per heading of the first two levels with its page number.
  const std::vector<TField*> tocs = Fields(*doc, fkToc);
  // Asserted rather than expected, since the next lines read the first element.
  ASSERT_EQ(tocs.size(), 1u);
  // The instruction is parsed back instead of compared as text, so the test fixes the level count
  // without fixing the order of the other switches.
  TTocOptions instruction;
  ParseTocInstruction(tocs[0]->Text, instruction);
  EXPECT_EQ(instruction.OutlineLevels, 2);
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Table Of Contents");
  // Paragraph 0 is the title, so the entries are paragraphs 1 and 2. Nine characters is the length
  // of "Heading 1"; what follows it on the line is left unchecked except for the last character,
  // the page number 1.
  for (const auto& [line, heading] : {std::pair{1, u"Heading 1"}, std::pair{2, u"Heading 2"}}) {
    const std::u16string text = GetParagraphTextW(*doc, line);
    EXPECT_EQ(text.substr(0, 9), heading) << line;
    EXPECT_EQ(text.back(), u'1') << "the page number ends line " << line;
  }
  // With a title and two entries, paragraph 3 must be the document's own first heading. A
  // third-level entry would stand here instead and push the heading down.
  EXPECT_EQ(GetParagraphTextW(*doc, 3), u"Heading 1") << "the third level is left out";
  // One hyperlink field for each of the two entries.
  EXPECT_EQ(Fields(*doc, fkHyperlink).size(), 2u);
  // The pages are completed before the repaint, and the wait lets the event loop deliver the
  // painting before the picture is taken.
  doc->PaginateRest();
  doc->RepaintViews();
  QTest::qWait(80);
  Shot(MainForm(), "toc-corpus-headings.png");

  // One Ctrl+Z takes the whole table back.
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
  // The paragraph count, the first heading and the missing field together show that title, entries
  // and field form a single undo step; a table undone in parts would leave one of them wrong.
  EXPECT_EQ(doc->ParCount(), parsBefore);
  EXPECT_EQ(GetParagraphTextW(*doc, 0), u"Heading 1");
  EXPECT_TRUE(Fields(*doc, fkToc).empty());
}

TEST_F(FieldDialogsProgramTest, CancelInTheTableOfContentsDialogChangesNothing) {
  if (!fs::exists(kHeadingDocument)) GTEST_SKIP() << "no corpus folder " << kHeadingDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kHeadingDocument);
  ASSERT_NE(doc, nullptr);
  const int32_t pars = doc->ParCount();
  // Held by value, so it keeps the options as they were whatever the dialog does to the stored
  // ones.
  const TGenerateTOC_Options stored = Options().Internal.TOC;
  bool shown = false;
  programtest::TOnNextModal<TTOCForm> answer([&](TTOCForm& form) {
    shown = true;
    // The title box starts ticked, as the click leaves the title's edit disabled. The form
    // therefore holds a choice that differs from the stored one when Cancel is pressed, which
    // gives the last check something to catch.
    Click(*form.ShowTitleChkBx);
    EXPECT_FALSE(form.TitleEdt->isEnabled());
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(4600);
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc->ParCount(), pars);
  EXPECT_EQ(Options().Internal.TOC.ShowTitle, stored.ShowTitle);
}

TEST_F(FieldDialogsProgramTest, InsertFieldPutsACurrentDateThatShiftF9Updates) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  // A new document is made only when none is open. The checks on paragraph 0 below rely on it
  // having no text but the field's result.
  if (documents.DocCount() == 0) documents.NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* doc = documents.ActiveDoc();
  ASSERT_NE(doc, nullptr);
  bool shown = false;
  programtest::TOnNextModal<TFieldForm> answer([&](TFieldForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Field"));
    // A page reference needs a bookmark, which a new document lacks.
    form.FieldLstBx->setCurrentRow(21);
    EXPECT_FALSE(form.DlgButtons()->Buttons[dbkOK]->isEnabled());
    EXPECT_TRUE(form.BookmarkLstBx->isVisible());
    form.FieldLstBx->setCurrentRow(13);  // "Current Date"
    EXPECT_TRUE(form.DlgButtons()->Buttons[dbkOK]->isEnabled());
    EXPECT_TRUE(form.DateFmtLstBx->isVisible());
    EXPECT_FALSE(form.TimeFmtLstBx->isVisible());
    EXPECT_FALSE(form.BookmarkLstBx->isVisible());
    EXPECT_EQ(form.Desc2Lbl->text(), QStringLiteral("The system current date."));
    form.DateFmtLstBx->setCurrentRow(1);
    form.CaseLstBx->setCurrentRow(1);  // "Uppercase"
    Shot(form, "field-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(3630);
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  const std::vector<TField*> dates = Fields(*doc, fkDate);
  ASSERT_EQ(dates.size(), 1u);
  // `rfind` with start position 0 can match only at the beginning, so a result of 0 means "starts
  // with". The picture itself is not spelled out, as only its row in the list was chosen.
  EXPECT_EQ(dates[0]->Text.rfind("DATE \\@ \"", 0), 0u) << dates[0]->Text;
  // The leading quote closes the date picture, so the case switch must follow it directly and come
  // before MERGEFORMAT.
  EXPECT_NE(dates[0]->Text.find("\" \\* Upper \\* MERGEFORMAT"), std::string::npos) << dates[0]->Text;
  // Digits are untouched by the uppercase choice, so the year can be looked for as it is. The
  // second date picture has to show all four digits for this to hold.
  const std::u16string year = QString::number(QDate::currentDate().year()).toStdU16String();
  EXPECT_NE(GetParagraphTextW(*doc, 0).find(year), std::u16string::npos);
  doc->RepaintViews();
  QTest::qWait(50);
  Shot(MainForm(), "field-inserted.png");

  // The field made to show the year alone: Shift+F9 brings its result in line.
  dates[0]->Text = "DATE \\@ \"yyyy\"";
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_F9, Qt::ShiftModifier);
  // Equality, not a search: the day and month of the former result must be gone.
  EXPECT_EQ(GetParagraphTextW(*doc, 0), year);
}

// A heading, a bookmark, a footnote and an endnote; each field goes in at the document's start
// from Insert > Field..., driven as a person does, and its instruction says what was chosen. The
// note references put a bookmark round the note's mark once and name it.
TEST_F(FieldDialogsProgramTest, InsertFieldOptionControlsWriteTheirSwitches) {
  // Supplies exactly what the dialog's lists are checked for: one heading style used in the text,
  // one bookmark "Here", one footnote, and one endnote, which RTF writes as a footnote with
  // \ftnalt.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}}"
      "\\pard\\plain\\s1 Intro\\par\\pard\\plain Text {\\*\\bkmkstart Here}marked{\\*\\bkmkend Here} and a note"
      "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} The first footnote}}.\\par"
      "\\pard End{\\super\\chftn{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} An endnote}}.\\par}";
  fs::create_directories(home / "made");
  testsupport::WriteFileBytes(home / "made" / "notes.rtf", rtf);
  TDoc* doc = OpenCopyWithCtrlO(home / "made" / "notes.rtf");
  ASSERT_NE(doc, nullptr);

  // `row` is the entry in the dialog's field list, `drive` works the controls once that entry is
  // chosen, `kind` is the field type to look for afterwards and `instruction` the full text it
  // must have.
  struct TCase {
    const char* name;
    int row;
    std::function<void(TFieldForm&)> drive;
    int kind;
    const char* instruction;
  };
  // Picks by exact text and insists on a single match. A failed ASSERT returns from this lambda
  // only, so the case goes on and fails again on its instruction.
  const auto select = [](QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list.setCurrentItem(found.front());
  };
  // The order counts. The footnote's reference comes first and so gets _Ref1, the endnote's gets
  // _Ref2, and the last case must find _Ref1 again. The modifications further down also look up
  // two of these instructions by their exact text.
  const TCase cases[] = {
      {"page count in small roman numbers", 15,
       [](TFieldForm& form) {
         EXPECT_TRUE(form.NumFmtLstBx->isVisible());
         EXPECT_EQ(form.NumFmtLstBx->count(), 5) << "no default numbering for a page count";
         form.NumFmtLstBx->setCurrentRow(3);
       },
       26, "NUMPAGES \\* roman \\* MERGEFORMAT"},
      {"page reference as a hyperlink with its relative position, default numbers", 21,
       [](TFieldForm& form) {
         EXPECT_TRUE(form.DlgButtons()->Buttons[dbkOK]->isEnabled()) << "the document has a bookmark";
         EXPECT_EQ(form.BookmarkLstBx->currentItem()->text(), QStringLiteral("Here"));
         ASSERT_EQ(form.NumFmtLstBx->count(), 6);
         EXPECT_EQ(form.NumFmtLstBx->currentRow(), 5) << "Use Default Numbering";
         Click(*form.HyperlinkChkBx);
         Click(*form.RelPosChkBx);
       },
       37, "PAGEREF \"Here\" \\h \\p \\* MERGEFORMAT"},
      {"page reference in capital letters", 21,
       [](TFieldForm& form) {
         // The case before ticked this box; a newly opened dialog must not carry that over.
         EXPECT_FALSE(form.HyperlinkChkBx->isChecked());
         form.NumFmtLstBx->setCurrentRow(2);
       },
       37, "PAGEREF \"Here\" \\* ALPHABETIC \\* MERGEFORMAT"},
      {"style reference searching from the bottom", 22,
       [&](TFieldForm& form) {
         EXPECT_TRUE(form.SearchPagePanel->isVisible());
         EXPECT_TRUE(form.SearchFromTopRadBtn->isChecked());
         EXPECT_EQ(form.StyleLstBx->currentItem()->text(), QStringLiteral("Heading 1")) << "the first heading first";
         select(*form.StyleLstBx, QStringLiteral("Normal"));
         form.SearchFromBottomRadBtn->click();
       },
       10, "STYLEREF \"Normal\" \\l \\* MERGEFORMAT"},
      {"reference to the footnote, formatted", 24,
       [](TFieldForm& form) {
         EXPECT_TRUE(form.NoteRefPanel->isVisible());
         EXPECT_EQ(form.WhichNoteLbl->text(), QStringLiteral("Select foot&note:"));
         // Ticked from the start, which is where the \f in this case's instruction comes from,
         // although the case never touches the box.
         EXPECT_TRUE(form.NoteRefInsFormattedChkBx->isChecked());
         EXPECT_FALSE(form.DlgButtons()->Buttons[dbkOK]->isEnabled()) << "no note chosen yet";
         ASSERT_EQ(form.FootnoteLstBx->count(), 1);
         EXPECT_TRUE(form.FootnoteLstBx->item(0)->text().startsWith(QStringLiteral("The first footnote")))
             << form.FootnoteLstBx->item(0)->text().toStdString();
         form.FootnoteLstBx->setCurrentRow(0);
         EXPECT_TRUE(form.DlgButtons()->Buttons[dbkOK]->isEnabled());
       },
       72, "NOTEREF \"_Ref1\" \\f \\* MERGEFORMAT"},
      {"reference to the endnote as a hyperlink, unformatted", 24,
       [](TFieldForm& form) {
         const int endnote = form.NoteRefCmbBx->findText(QStringLiteral("endnote"));
         form.NoteRefCmbBx->setCurrentIndex(endnote);
         // In Qt, setCurrentIndex does not emit `activated`, which is kept for a user's choice. It
         // is emitted by hand so that the form reacts as it would to a person picking the entry.
         emit form.NoteRefCmbBx->activated(endnote);
         EXPECT_EQ(form.WhichNoteLbl->text(), QStringLiteral("Select end&note:"));
         EXPECT_TRUE(form.EndnoteLstBx->isVisible());
         EXPECT_FALSE(form.FootnoteLstBx->isVisible());
         ASSERT_EQ(form.EndnoteLstBx->count(), 1);
         form.EndnoteLstBx->setCurrentRow(0);
         // Clears the box that starts ticked, so \f is missing from the instruction while the next
         // click adds \h.
         Click(*form.NoteRefInsFormattedChkBx);
         Click(*form.NoteRefInsHLinkChkBx);
       },
       72, "NOTEREF \"_Ref2\" \\h \\* MERGEFORMAT"},
      {"a second reference to the footnote names its bookmark again", 24,
       [](TFieldForm& form) { form.FootnoteLstBx->setCurrentRow(0); }, 72, "NOTEREF \"_Ref1\" \\f \\* MERGEFORMAT"},
  };
  for (const TCase& one : cases) {
    SCOPED_TRACE(one.name);
    // Back to the start for each case, so the new field stands before those of earlier cases and
    // can be told apart by its position.
    SetCaretPos(*doc, TDocPos{0, 0, 0, 0}, cmDeselect);
    // Kinds repeat, 37 twice and 72 three times, so the check is for one more than before, not for
    // one in all.
    const size_t had = Fields(*doc, one.kind).size();
    bool shown = false;
    programtest::TOnNextModal<TFieldForm> answer([&](TFieldForm& form) {
      shown = true;
      form.FieldLstBx->setCurrentRow(one.row);
      one.drive(form);
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    Choose(3630);
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
    ASSERT_TRUE(shown);
    std::vector<TField*> made = Fields(*doc, one.kind);
    ASSERT_EQ(made.size(), had + 1) << "one field put in";
    // The new one stands at the document's start.
    TField* field = made.front();
    for (TField* f : made)
      if (ComparePositions(f->Start, field->Start) < 0) field = f;
    EXPECT_EQ(field->Text, one.instruction);
  }
  // Date and time pictures with the case list: the instruction names the picture and the case,
  // and the field shows the sample the list showed, in that case.
  struct TPictureCase {
    // `picture` is a row in the date or time list and `caseRow` one in the case list; `caseSwitch`
    // is the word that row must write into the instruction, for example row 4 gives Caps.
    const char* name;
    int row;
    bool time;
    int picture;  // -1: the last
    int caseRow;
    const char* caseSwitch;
    int kind;
  };
  const TPictureCase pictureCases[] = {
      {"current date, second picture, uppercase", 13, false, 1, 1, "Upper", 31},
      {"current date, last picture, title case", 13, false, -1, 4, "Caps", 31},
      {"current time, second picture, lowercase", 14, true, 1, 2, "Lower", 32},
      {"current time, last picture, first capital", 14, true, -1, 3, "FirstCap", 32},
  };
  for (const TPictureCase& one : pictureCases) {
    SCOPED_TRACE(one.name);
    SetCaretPos(*doc, TDocPos{0, 0, 0, 0}, cmDeselect);
    const size_t had = Fields(*doc, one.kind).size();
    bool shown = false;
    QString sample;
    programtest::TOnNextModal<TFieldForm> answer([&](TFieldForm& form) {
      shown = true;
      form.FieldLstBx->setCurrentRow(one.row);
      QListWidget& pictures = one.time ? *form.TimeFmtLstBx : *form.DateFmtLstBx;
      EXPECT_TRUE(pictures.isVisible());
      EXPECT_FALSE((one.time ? form.DateFmtLstBx : form.TimeFmtLstBx)->isVisible());
      EXPECT_TRUE(form.CaseLstBx->isVisible());
      EXPECT_EQ(form.CaseLstBx->count(), 5);
      // With a single picture `sample` stays empty and the assertion after the dialog reports it,
      // once the dialog has been closed in the normal way.
      if (pictures.count() > 1) {
        // -1 stands for the last row: in a list of 12 pictures it becomes row 11.
        pictures.setCurrentRow(one.picture < 0 ? pictures.count() - 1 : one.picture);
        sample = pictures.currentItem()->text();
      }
      form.CaseLstBx->setCurrentRow(one.caseRow);
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    Choose(3630);
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(sample.isEmpty()) << "the language offers more than one picture";
    std::vector<TField*> made = Fields(*doc, one.kind);
    ASSERT_EQ(made.size(), had + 1);
    TField* field = made.front();
    for (TField* f : made)
      if (ComparePositions(f->Start, field->Start) < 0) field = f;
    const std::string instruction = field->Text;
    EXPECT_EQ(instruction.rfind(one.time ? "TIME \\@ \"" : "DATE \\@ \"", 0), 0u) << instruction;
    const std::string tail = std::string("\" \\* ") + one.caseSwitch + " \\* MERGEFORMAT";
    // The size is compared first because the subtraction is unsigned and would wrap round for an
    // instruction shorter than the tail.
    EXPECT_TRUE(instruction.size() > tail.size() && instruction.compare(instruction.size() - tail.size(), tail.size(), tail) == 0)
        << instruction;
    const WideString shownText = GetRangeTextW(*doc, TDocRange{field->Start, field->End}, true);
    const QString result = QString::fromStdU16String(std::u16string(shownText.begin(), shownText.end())).trimmed();
    // The expected text is built from the sample by the same case rule the field should follow;
    // the four rows of the table each meet one of the conditions below.
    QString expected = sample;
    const std::string caseSwitch = one.caseSwitch;
    if (caseSwitch == "Upper") expected = sample.toUpper();
    if (caseSwitch == "Lower") expected = sample.toLower();
    // Only the first character is raised and the rest is lowered, so "monday 5 May" becomes
    // "Monday 5 may".
    if (caseSwitch == "FirstCap") expected = sample.left(1).toUpper() + sample.mid(1).toLower();
    if (caseSwitch == "Caps") {
      expected = sample.toLower();
      // A letter is raised at the start or after a space, nowhere else: "monday 5 may" becomes
      // "Monday 5 May", but in "5-may" the m stays small.
      for (int i = 0; i < expected.size(); ++i)
        if (i == 0 || expected[i - 1] == QLatin1Char(' ')) expected[i] = expected[i].toUpper();
    }
    // The clock may have ticked on since the list was filled (date pictures show times too): the
    // texts are compared without their digits, and by how many digits they hold.
    const auto withoutDigits = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("[0-9]"))); };
    // For example "10:58 AM" and "10:59 AM" both reduce to ": AM", and the next check finds four
    // digits in each.
    EXPECT_EQ(withoutDigits(result).toStdString(), withoutDigits(expected).toStdString());
    EXPECT_EQ(result.size() - withoutDigits(result).size(), expected.size() - withoutDigits(expected).size()) << result.toStdString();
  }

  // The marks of the two notes carry the two bookmarks, made once each.
  EXPECT_NE(FindBookmarkByName(*doc, "_Ref1"), nullptr);
  EXPECT_NE(FindBookmarkByName(*doc, "_Ref2"), nullptr);
  // Three note references were put in, but only two notes are referred to; a _Ref3 would mean that
  // the footnote had been marked a second time.
  EXPECT_EQ(FindBookmarkByName(*doc, "_Ref3"), nullptr);

  // Modify Properties on the hyperlinked page reference and on the endnote's reference: the boxes
  // and the note show what the fields hold, and a box cleared comes off the instruction.
  const auto fieldWith = [&](int kind, const char* text) -> TField* {
    for (TField* f : Fields(*doc, kind))
      if (f->Text == text) return f;
    return nullptr;
  };
  // `was` must equal an instruction put in by the cases above, and `becomes` is that text after
  // `drive` has changed one box.
  struct TModify {
    int kind;
    const char* was;
    std::function<void(TFieldForm&)> drive;
    const char* becomes;
  };
  const TModify modifications[] = {
      {37, "PAGEREF \"Here\" \\h \\p \\* MERGEFORMAT",
       [](TFieldForm& form) {
         EXPECT_EQ(form.FieldLstBx->currentRow(), 21);
         EXPECT_TRUE(form.HyperlinkChkBx->isChecked());
         EXPECT_TRUE(form.RelPosChkBx->isChecked());
         EXPECT_EQ(form.NumFmtLstBx->currentRow(), 5);
         // The box came up ticked from the field's \p, so this click removes that switch and
         // leaves \h alone.
         Click(*form.RelPosChkBx);
       },
       "PAGEREF \"Here\" \\h \\* MERGEFORMAT"},
      {72, "NOTEREF \"_Ref2\" \\h \\* MERGEFORMAT",
       [](TFieldForm& form) {
         EXPECT_EQ(form.FieldLstBx->currentRow(), 24);
         EXPECT_EQ(form.NoteRefCmbBx->currentText(), QStringLiteral("endnote"));
         EXPECT_TRUE(form.EndnoteLstBx->isVisible());
         EXPECT_EQ(form.EndnoteLstBx->currentRow(), 0) << "the note the bookmark is on";
         EXPECT_FALSE(form.NoteRefInsFormattedChkBx->isChecked());
         EXPECT_TRUE(form.NoteRefInsHLinkChkBx->isChecked());
         // Ticks the box that came up clear. The added \f stands before \h, so the switches follow
         // the dialog's own order and not the order in which they were chosen.
         Click(*form.NoteRefInsFormattedChkBx);
       },
       "NOTEREF \"_Ref2\" \\f \\h \\* MERGEFORMAT"},
  };
  for (const TModify& one : modifications) {
    SCOPED_TRACE(one.was);
    TField* field = fieldWith(one.kind, one.was);
    ASSERT_NE(field, nullptr);
    // The field's result selected (a note reference's may be one character long).
    SetCaretPos(*doc, field->End, cmDeselect);
    // Set after the caret has moved, because that move is made with cmDeselect.
    doc->Edit.Selection.SetRange(field->Start.Par, field->Start.Char, field->End.Par, field->End.Char);
    // Popups are made non-modal so that the test gets control back while the menu is open. The
    // setting is shared by all document windows, so it is put back once the dialog has been
    // answered.
    TDocFormWidget::SetPopupsModal(false);
    QMenu* menu = programtest::OpenContextMenu(*doc);
    ASSERT_NE(menu, nullptr);
    QAction* modify = programtest::MenuActionOf(*menu, 4930);
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(modify->isEnabled());
    bool shown = false;
    programtest::TOnNextModal<TFieldForm> answer([&](TFieldForm& form) {
      shown = true;
      one.drive(form);
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    // The menu is hidden first and its action then triggered directly, so the dialog does not open
    // over a menu that is still up.
    menu->hide();
    modify->trigger();
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
    TDocFormWidget::SetPopupsModal(true);
    ASSERT_TRUE(shown);
    // Together the two checks show that the field was changed in place: a second field put in
    // beside it would leave the old instruction to be found.
    EXPECT_NE(fieldWith(one.kind, one.becomes), nullptr);
    EXPECT_EQ(fieldWith(one.kind, one.was), nullptr);
  }
  doc->RepaintViews();
  QTest::qWait(50);
  Shot(MainForm(), "field-options-inserted.png");
}

TEST_F(FieldDialogsProgramTest, ModifyPropertiesOfTheFieldMenuChangesTheFieldInOneUndoStep) {
  // The backslashes are halved twice: four in this literal are two in the file, which RTF reads as
  // one, so the field's text is "FILENAME \* MERGEFORMAT". The undo check at the end expects
  // exactly that.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain Saved as "
      "{\\field{\\*\\fldinst FILENAME \\\\* MERGEFORMAT}{\\fldrslt old.rtf}} today.\\par}";
  fs::create_directories(home / "made");
  testsupport::WriteFileBytes(home / "made" / "fields.rtf", rtf);
  TDoc* doc = OpenCopyWithCtrlO(home / "made" / "fields.rtf");
  ASSERT_NE(doc, nullptr);
  std::vector<TField*> names = Fields(*doc, 29);
  ASSERT_EQ(names.size(), 1u);
  // Two characters past the field's start, so the menu is opened with the caret in the field and
  // without any selection, unlike the note references above.
  SetCaretPos(*doc, TDocPos{0, names[0]->Start.Char + 2, 0, 0}, cmDeselect);
  TDocFormWidget::SetPopupsModal(false);
  QMenu* menu = programtest::OpenContextMenu(*doc);
  ASSERT_NE(menu, nullptr);
  QAction* modify = programtest::MenuActionOf(*menu, 4930);
  ASSERT_NE(modify, nullptr);
  EXPECT_TRUE(modify->isVisible());
  EXPECT_TRUE(modify->isEnabled());
  bool shown = false;
  programtest::TOnNextModal<TFieldForm> answer([&](TFieldForm& form) {
    shown = true;
    EXPECT_EQ(form.FieldLstBx->currentRow(), 6) << "Document Filename";
    // Moving from row 6 to row 7 keeps the field's kind and adds \p, so the same kind is looked up
    // after the dialog.
    form.FieldLstBx->setCurrentRow(7);  // with the path
    form.CaseLstBx->setCurrentRow(1);
    Shot(form, "field-properties-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  menu->hide();
  modify->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  TDocFormWidget::SetPopupsModal(true);
  ASSERT_TRUE(shown);
  // Fetched again, as the pointer from before the dialog may no longer be the document's field.
  names = Fields(*doc, 29);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]->Text, "FILENAME \\p \\* Upper \\* MERGEFORMAT");
  // The old result "old.rtf" was never this document's path, so finding the path in capitals shows
  // that the result was worked out anew along with the instruction.
  const std::u16string path = QString::fromStdString(doc->FileName.string()).toUpper().toStdU16String();
  EXPECT_NE(GetParagraphTextW(*doc, 0).find(path), std::u16string::npos) << "the result is updated";
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Fields(*doc, 29)[0]->Text, "FILENAME \\* MERGEFORMAT");
}

}  // namespace

// A table of contents in the formats of a template: the dialog takes the template, the table
// goes in and the window paints it. (Over another program's headings, the check for the spelling
// marks of a painted line was once sent back to the word before where it stood, round and round
// for ever: the program froze.)
TEST_F(FieldDialogsProgramTest, ATableOfContentsInATemplatesFormatsGoesInAndShows) {
  if (!fs::exists(kHeadingDocument)) GTEST_SKIP() << "no corpus folder " << kHeadingDocument.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kHeadingDocument);
  ASSERT_NE(doc, nullptr);
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  bool shown = false;
  programtest::TOnNextModal<TTOCForm> answer([&](TTOCForm& form) {
    shown = true;
    // Row 0 is "This document" and findText gives -1 for a missing entry, so only a row above 0 is
    // a template.
    const int row = form.FormatCmbBx->findText(QStringLiteral("Normal"));
    ASSERT_GT(row, 0) << "the templates are offered";
    form.FormatCmbBx->setCurrentIndex(row);
    // Emitted by hand for the same reason as with the note list: setting the index alone does not
    // tell the form that a user has chosen.
    emit form.FormatCmbBx->activated(row);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(4600);
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Fields(*doc, fkToc).size(), 1u);
  // These steps are the point of the test. The whole document is laid out, and the wait then runs
  // the event loop so that the window really paints the table's lines; a painting loop without end
  // would hang here.
  doc->PaginateRest();
  doc->RepaintViews();
  QTest::qWait(50);
  Shot(MainForm(), "toc-template-formats.png");
}

