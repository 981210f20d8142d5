// The Sections page of the side panel in the real program: the list of a document's sections
// and the summary of the highlighted one, whose links open the page settings (for that section
// only, one "format sections" step that Ctrl+Z undoes), the columns, page numbering and note
// options dialogs; creating headers and footers from the summary (a question first where an
// option is needed; undone and explained where no page could show it); and the page's merge
// command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <string>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ColumnEditForm.h"
#include "dialogs/ui/FootnoteForm.h"
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/PgnFmtForm.h"
#include "dialogs/ui/SectionPanel.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ControlBoard.h"
#include "support/Fixtures.h"
#include "window/SectionSummary.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

using namespace programtest;

// Found before any test starts the program, which changes the current folder.
const std::filesystem::path kCorpusTwoSections = testsupport::CorpusDir() / "docx" / "table_variable_width.docx";
// Two sections: the merge test sees the list go from two rows to one and back.
const std::filesystem::path kTwoPages = testsupport::DataDir() / "shell" / "two-pages.rtf";
const std::filesystem::path kOnePage = testsupport::DataDir() / "shell" / "one-page.rtf";

// Tests here act on the panel as a person would. ShowSectionsPage gives the panel, ClickRow
// highlights a section, and ClickLink presses a link in its summary, which acts on the highlighted
// section, so the row comes first. A dialog's answer or a message's button is set up before the
// click, because the click does not return until the dialog is done. Results are read from the
// document and from the summary text, and CtrlZ sends the undo key to the document's own surface.
class SectionsPageProgramTest : public CommandFamiliesProgramTest {
protected:
  static TControlBoard* Board() {
    // Null when no widget has that object name or it is of another class, so callers can use it to
    // ask whether the panel exists yet.
    return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  }
  static void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  static void Settle() {
    // Five rounds of at least 20 ms each, so that work queued by an earlier event, such as
    // refreshing the panel, also gets its turn.
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
  }
  // The side panel on its Sections page, as a person opens it: its page button.
  TSectionPanel* ShowSectionsPage() {
    // Runs the command only when the panel is missing or hidden; one that is already open is left
    // alone.
    if (!Board() || !Board()->isVisible()) CommandDispatcher().ExecuteCommand(6500);
    // Looked up again, because the board may not have existed before the command.
    TControlBoard* board = Board();
    if (!board) return nullptr;
    EXPECT_TRUE(board->PageButton(cbpSections)->isEnabled());
    QTest::mouseClick(board->PageButton(cbpSections), Qt::LeftButton);
    Settle();
    // Gives null if the page's content is not a section panel, which the tests check before using
    // it.
    return dynamic_cast<TSectionPanel*>(board->PageContent(cbpSections));
  }
  static void ClickRow(TSectionPanel& panel, int row) {
    QListWidgetItem* item = panel.SectionList->item(row);
    // A failed assert leaves this helper only; the calling test carries on.
    ASSERT_NE(item, nullptr);
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(panel.SectionList->viewport(), Qt::LeftButton, {}, panel.SectionList->visualItemRect(item).center());
    Settle();
  }
  // Scrolls the box, as a person does, until the link shows; then clicks it.
  static void ClickLink(TSectionPanel& panel, int32_t code) {
    QScrollBar* bar = panel.PropBox->ScrollBar;
    // LinkPoint has a negative x while the link is out of sight. The bar moves one step at a time
    // from the top and stops at the first position that shows the link.
    if (bar->isVisible() && panel.PropBox->LinkPoint(code).x() < 0)
      for (int value = bar->minimum(); value <= bar->maximum() && panel.PropBox->LinkPoint(code).x() < 0; ++value)
        bar->setValue(value);
    // Asked again after scrolling, since the link's place depends on the scroll position.
    const QPoint at = panel.PropBox->LinkPoint(code);
    ASSERT_GE(at.x(), 0) << "link " << code << " is not shown";
    QTest::mouseClick(panel.PropBox, Qt::LeftButton, {}, at);
    Settle();
  }
  static std::string Summary(TSectionPanel& panel) { return panel.PropBox->Text(); }
  void CtrlZ(TDoc& doc) {
    QWidget& surface = DocFormWidgetOf(doc)->Surface();
    // The clicks before this went to the side panel, so the focus is moved to the document before
    // the key is sent.
    surface.setFocus();
    QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
    Settle();
  }
};

TEST_F(SectionsPageProgramTest, MarginsOfTheSecondSectionChangeInOneStepThatCtrlZUndoes) {
  // The corpus may be absent on a machine; the test is then skipped rather than failed.
  if (!std::filesystem::exists(kCorpusTwoSections)) GTEST_SKIP() << "no corpus at " << kCorpusTwoSections.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(kCorpusTwoSections);
  ASSERT_NE(doc, nullptr);
  doc->UpdateSectionBounds();
  ASSERT_EQ(doc->SectionCount(), 2);
  TSectionPanel* panel = ShowSectionsPage();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->SectionList->count(), 2);
  // Rows count from 0 and names from 1, so row 1 is Section 2.
  EXPECT_EQ(panel->SectionList->item(1)->text(), "Section 2");
  ClickRow(*panel, 1);
  EXPECT_EQ(panel->Highlighted(), 1);
  // The raw summary text has a \x01 character right after "break", so the search has to include it
  // to match.
  EXPECT_NE(Summary(*panel).find(" section break\x01 before."), std::string::npos) << "the break before it";
  EXPECT_NE(Summary(*panel).find("first page of Section 2."), std::string::npos);
  Shot(*Board(), "sections-page.png");
  SaveShot("sections-page-window.png");

  // Both pages are copied by value, so they still hold the old margins after the dialog has
  // changed the sections.
  const TPageParams firstBefore = doc->SectionAt(0)->Page;
  const TPageParams secondBefore = doc->SectionAt(1)->Page;
  // 720 twips are half an inch, far more than the tolerance used below, so an unchanged margin
  // cannot pass.
  const int32_t left = secondBefore.Left + 720;
  bool shown = false;
  // This object must exist before the link is clicked. Its lambda refers to locals of the test,
  // which outlive the dialog because the click returns after it closes.
  TOnNextModal<TPageFormatForm> dialog([&](TPageFormatForm& form) {
    shown = true;
    EXPECT_EQ(form.PageControl->currentIndex(), 0) << "Margins";
    EXPECT_EQ(form.ApplyToCmbBx->count(), 1);
    EXPECT_EQ(form.ApplyToCmbBx->currentText(), "This section");
    EXPECT_FALSE(form.ApplyToCmbBx->isEnabled());
    // The first section's margin here would mean that the dialog had read the wrong section.
    EXPECT_EQ(form.Page().Left, secondBefore.Left) << "the second section's own page";
    form.LeftMarginUpDnEdt->selectAll();
    // The field takes the user's measurement unit, with the converted value in hundredths. In
    // inches, 2160 twips become 150 and are typed as "1.50".
    QTest::keyClicks(form.LeftMarginUpDnEdt, QString::number(TwipsToMeasurement(left) / 100.0, 'f', 2));
    Shot(form, "sections-page-settings.png");
    // Drops earlier messages, so the loop after the dialog sees only those that OK raised.
    presenter.Shown.clear();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ClickLink(*panel, slMargins);
  EXPECT_TRUE(shown);
  for (const TMessageRequest& asked : presenter.Shown)
    EXPECT_EQ(asked.Text.find("continuous"), std::string::npos) << "no continuous-sections question";
  // Two typed decimals cannot hold every twip value: a hundredth of an inch is 14.4 twips, so an
  // exact comparison could fail.
  EXPECT_NEAR(doc->SectionAt(1)->Page.Left, left, 20);
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, firstBefore.Left) << "the first section keeps its margins";
  // The link narrows the dialog to one section through command manager flags, and both bits must
  // be clear again once it has closed.
  EXPECT_EQ(CommandManager().Flags & (cmfSingleSection | cmfNoContinuousCheck), 0u) << "the flags are back";
  CtrlZ(*doc);
  EXPECT_EQ(doc->SectionAt(1)->Page.Left, secondBefore.Left) << "one Ctrl+Z takes the step back";
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, firstBefore.Left);
}

TEST_F(SectionsPageProgramTest, TheSummarysLinksOpenTheColumnsNumberingAndNoteDialogsForTheSection) {
  TDoc* doc = OpenCopyWithCtrlO(kTwoPages);
  ASSERT_NE(doc, nullptr);
  TSectionPanel* panel = ShowSectionsPage();
  ASSERT_NE(panel, nullptr);
  ClickRow(*panel, 1);
  ASSERT_EQ(panel->Highlighted(), 1);

  bool columns = false;
  TOnNextModal<TColumnEditForm> columnsDialog([&](TColumnEditForm& form) {
    columns = true;
    // One entry in the list means that the dialog cannot reach past the highlighted section.
    EXPECT_EQ(form.ApplyToCmbBx->count(), 1);
    EXPECT_EQ(form.ApplyToCmbBx->currentText(), "This section");
    QTest::mouseClick(form.PresetLstBx[1], Qt::LeftButton);  // two columns
    Shot(form, "sections-page-columns.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ClickLink(*panel, slColumns);
  EXPECT_TRUE(columns);
  EXPECT_EQ(doc->SectionAt(1)->Format.ColumnCount, 2);
  EXPECT_EQ(doc->SectionAt(0)->Format.ColumnCount, 1) << "only the highlighted section";
  // Read without another click on the row: the summary refreshed itself after the dialog.
  EXPECT_NE(Summary(*panel).find("2 columns; equal column width. "), std::string::npos) << "the summary follows";

  bool numbering = false;
  TOnNextModal<TPgnFmtForm> numberingDialog([&](TPgnFmtForm& form) {
    numbering = true;
    form.NumFmtCmbBx->setCurrentIndex(3);  // lower-case roman
    // No start number is typed, so the numbering restarts at 1. Format 3 writes that as "i", which
    // is what the summary is searched for below.
    QTest::mouseClick(form.RestartRadBtn, Qt::LeftButton);
    Shot(form, "sections-page-numbering.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ClickLink(*panel, slPageNumbering);
  EXPECT_TRUE(numbering);
  EXPECT_EQ(doc->SectionAt(1)->PageNumberFormat, 3);
  EXPECT_EQ(doc->SectionAt(1)->PageNumberRestart, 1);
  EXPECT_NE(Summary(*panel).find("Default number format: i, ii, iii, iv, v, ...; numbering starts at i."),
            std::string::npos);

  bool notes = false;
  TOnNextModal<TFootnoteFrm> notesDialog([&](TFootnoteFrm& form) {
    notes = true;
    // Opened from the summary, the note dialog offers neither inserting nor a choice of where to
    // apply, and its Apply button reads OK.
    EXPECT_FALSE(form.InsBtn->isVisible()) << "options only";
    EXPECT_FALSE(form.ApplyCmbBx->isVisible());
    EXPECT_EQ(form.ApplyBtn->text(), "OK");
    form.NumberingCmbBx->setCurrentIndex(1);  // restart each section
    // As with a person's choice, activated has to follow; setCurrentIndex does not send it.
    emit form.NumberingCmbBx->activated(1);
    Shot(form, "sections-page-notes.png");
    form.ApplyBtn->click();
  });
  ClickLink(*panel, slFootnotes);
  EXPECT_TRUE(notes);
  EXPECT_EQ(doc->SectionAt(1)->Footnotes.Restart, 1);
  EXPECT_EQ(doc->SectionAt(0)->Footnotes.Restart, 0);
}

TEST_F(SectionsPageProgramTest, HeadersAreCreatedAfterTheQuestionOrUndoneWhenNoPageShowsThem) {
  // An even-page header for a section whose one page is odd: the option is switched on, the
  // header made, found on no page, undone and explained.
  TDoc* single = OpenCopyWithCtrlO(kOnePage);
  ASSERT_NE(single, nullptr);
  TSectionPanel* panel = ShowSectionsPage();
  ASSERT_NE(panel, nullptr);
  ClickRow(*panel, 0);
  // Sets the answer in advance, because the question is raised and answered inside the click
  // below.
  presenter.Click(mbkYes);
  // Header and footer links have codes four apart, starting at slHeaderFooter, so the kind times
  // four picks the link of that kind.
  ClickLink(*panel, slHeaderFooter + 4 * hfEvenHeader);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  // A find result of 0 means that the message starts with this text; the rest of it is not
  // compared.
  EXPECT_EQ(presenter.Shown[0].Text.find("You need to activate \"All the document sections have different"), 0u);
  EXPECT_EQ(presenter.Shown[1].Text,
            "This header cannot be created because currently no page of the required type belongs to Section 1.\r"
            "Please create the required page type for Section 1, and try again.");
  EXPECT_EQ(single->SectionAt(0)->HeaderFooter[hfEvenHeader], nullptr) << "undone";
  EXPECT_EQ(single->SectionAt(0)->Page.DiffOddEven, 1) << "the option stays on: a step of its own";
  EXPECT_EQ(panel->Highlighted(), 0);
  // Removing the header left the option as the latest step, so a single Ctrl+Z reaches it.
  CtrlZ(*single);
  EXPECT_EQ(single->SectionAt(0)->Page.DiffOddEven, 0) << "the option's own step";

  TDoc* doc = OpenCopyWithCtrlO(kTwoPages);
  ASSERT_NE(doc, nullptr);
  // The panel is the same object as before; this lets it switch its list to the newly opened
  // document.
  Settle();

  // A first-page header for the second section: asked, switched on, made and edited.
  presenter.Shown.clear();
  ClickRow(*panel, 1);
  presenter.Click(mbkYes);
  ClickLink(*panel, slHeaderFooter + 4 * hfFirstHeader);
  // Only the question is shown this time. Section 2 has a first page, so the header finds its
  // place and no explanation follows.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "You need to activate \"Different header and footer on the first page of Section 2\" before a First Page "
            "header can be created.\r\rWould you like Quillora to activate this option for you?");
  TSection* second = doc->SectionAt(1);
  EXPECT_EQ(second->Page.DiffFirstPage, 1);
  ASSERT_NE(second->HeaderFooter[hfFirstHeader], nullptr);
  EXPECT_TRUE(doc->IsEditingHeaderFooter());
  // The very header that was just made is the one open for editing, not one belonging to the first
  // section.
  EXPECT_EQ(doc->EditedHeaderFooter, second->HeaderFooter[hfFirstHeader]);
  EXPECT_NE(Summary(*panel).find("\rBlank First Page header. "), std::string::npos) << "made empty";
  SaveShot("sections-page-first-header.png");

  // Declining the question changes nothing.
  presenter.Shown.clear();
  presenter.Click(mbkNo);
  // The first-page option was turned on with the header above and covers the footer as well. No
  // question comes up, the prepared No is not used, and the footer is made directly.
  ClickLink(*panel, slHeaderFooter + 4 * hfFirstFooter);
  EXPECT_EQ(presenter.Shown.size(), 0u) << "the option is on already: no question";
  EXPECT_NE(second->HeaderFooter[hfFirstFooter], nullptr);
}

TEST_F(SectionsPageProgramTest, TheMergeButtonJoinsTheHighlightedSectionWithTheOneBefore) {
  TDoc* doc = OpenCopyWithCtrlO(kTwoPages);
  ASSERT_NE(doc, nullptr);
  TSectionPanel* panel = ShowSectionsPage();
  ASSERT_NE(panel, nullptr);
  QToolButton* merge = Board()->ToolbarButton(cbpSections, 15662);
  ASSERT_NE(merge, nullptr);
  ClickRow(*panel, 0);
  // The button follows the highlighted row: off for row 0, on again for row 1.
  EXPECT_FALSE(merge->isEnabled()) << "nothing before the first section";
  ClickRow(*panel, 1);
  ASSERT_TRUE(merge->isEnabled());
  QTest::mouseClick(merge, Qt::LeftButton);
  Settle();
  doc->UpdateSectionBounds();
  // The document and the list are checked separately, since the panel keeps rows of its own that
  // have to be refreshed.
  EXPECT_EQ(doc->SectionCount(), 1);
  EXPECT_EQ(panel->SectionList->count(), 1);
  CtrlZ(*doc);
  // The list is checked before the section bounds are updated here, so it has followed the undo by
  // itself.
  EXPECT_EQ(panel->SectionList->count(), 2) << "the page follows the undo";
  doc->UpdateSectionBounds();
  EXPECT_EQ(doc->SectionCount(), 2);
  CommandDispatcher().ExecuteCommand(3860);  // Redo
  // CtrlZ settles on its own, but a command run through the dispatcher does not, so the panel is
  // given time here.
  Settle();
  EXPECT_EQ(panel->SectionList->count(), 1) << "and the redo";
}

}  // namespace
