// The navigation dialogs in the running program: New Bookmark (Shift+Alt+B) through the string
// dialog, the Go To window from Ctrl+G and from the status bar's panels, moving by number, by
// step and to a bookmark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ScrollBar95.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/GoToForm.h"
#include "dialogs/ui/StrEditForm.h"
#include "dialogs/ui/WindowListForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/Ruler.h"
#include "window/ui/DocFormWidget.h"
#include "window/ui/RulerWidget.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;
using namespace programtest;

namespace {

// A corpus document of several pages.
const fs::path kLongCorpusFile = testsupport::CorpusDir() / "rtf" / "testRTFTIKA_2899.rtf";

class NavigationDialogsProgramTest : public TProgramTest {
protected:
  // The Go To window once Ctrl+G or a panel made it.
  static TGoToForm* GoToWindow() { return MainForm().findChild<TGoToForm*>(); }
  int32_t CaretPage() {
    TDocPos caret = ActiveDocument().Edit.Caret;
    ActiveDocument().LocatePosition(caret, false);
    return caret.Page;
  }
  static void ChooseKind(TGoToForm& form, const char* line) {
    const QList<QListWidgetItem*> found = form.GoToLstBx->findItems(QString::fromUtf8(line), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line;
    form.GoToLstBx->setCurrentItem(found.front());
  }
  static void TypeNumber(TGoToForm& form, const char* text) {
    form.NumUpDnEdt->selectAll();
    QTest::keyClicks(form.NumUpDnEdt, QString::fromUtf8(text));
  }
};

TEST_F(NavigationDialogsProgramTest, ShiftAltBNamesABookmarkThatGoToFinds) {
  ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(ActiveDocument().Edit.HasSelection());
  int asked = 0;
  TOnNextModal<TStrEditForm> naming([&](TStrEditForm& form) {
    ++asked;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New bookmark"));
    EXPECT_FALSE(form.StrEdt->text().isEmpty()) << "a name is proposed from the selection";
    // A 41st character cannot be typed.
    form.StrEdt->selectAll();
    QTest::keyClicks(form.StrEdt, QString(45, QLatin1Char('q')));
    EXPECT_EQ(form.StrEdt->text().size(), 40);
    // A name the check refuses keeps the dialog open.
    form.StrEdt->setText(QStringLiteral("9lives"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    form.StrEdt->setText(QStringLiteral("Chapter_One"));
    KeepPicture(form, "string-dialog-new-bookmark.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier);
  for (int i = 0; i < 200 && asked == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(asked, 1);
  ASSERT_FALSE(presenter.Shown.empty()) << "the refusal said why";
  const TField* bookmark = ActiveDocument().FindBookmark("Chapter_One");
  ASSERT_NE(bookmark, nullptr);

  // Go To ▸ Bookmark from the end of the document takes the caret back to it.
  PressInDocument(Qt::Key_End, Qt::ControlModifier);
  PressInDocument(Qt::Key_G, Qt::ControlModifier);
  TGoToForm* form = GoToWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  ChooseKind(*form, "Bookmark");
  EXPECT_TRUE(form->NameCmbBx->isVisible());
  EXPECT_FALSE(form->NumUpDnEdt->isVisible());
  const int index = form->NameCmbBx->findText(QStringLiteral("Chapter_One"));
  ASSERT_GE(index, 0);
  form->NameCmbBx->setCurrentIndex(index);
  EXPECT_EQ(form->GoToBtn->text(), QStringLiteral("&Go"));
  QTest::mouseClick(form->GoToBtn, Qt::LeftButton);
  EXPECT_EQ(ComparePositions(ActiveDocument().Edit.Caret, bookmark->Start), 0);
  EXPECT_TRUE(ActiveDocument().Edit.HasSelection());
  KeepPicture(*form, "go-to-bookmark.png");
}

TEST_F(NavigationDialogsProgramTest, CtrlGStepsByPagesAndTheStatusBarOpensItOnTheirKind) {
  if (!fs::exists(kLongCorpusFile)) GTEST_SKIP() << "no corpus folder " << kLongCorpusFile.parent_path();
  ASSERT_NE(OpenCopyWithCtrlO(kLongCorpusFile), nullptr);
  ActiveDocument().PaginateRest();
  const int32_t pages = ActiveDocument().PageCount();
  ASSERT_GE(pages, 3) << "the document has pages to step over";
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_G, Qt::ControlModifier);
  TGoToForm* form = GoToWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  ChooseKind(*form, "Page");
  EXPECT_EQ(form->NumLbl->text(), QStringLiteral("&Enter page number:"));
  EXPECT_EQ(form->GoToBtn->text(), QStringLiteral("&Next"));
  EXPECT_FALSE(form->PrevBtn->isEnabled()) << "on the first page";

  TypeNumber(*form, "2");
  EXPECT_EQ(form->GoToBtn->text(), QStringLiteral("&Go"));
  QTest::keyClick(form->NumUpDnEdt, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(CaretPage(), 1);
  TypeNumber(*form, "+3");
  QTest::mouseClick(form->GoToBtn, Qt::LeftButton);
  EXPECT_EQ(CaretPage(), std::min(4, pages - 1));
  EXPECT_EQ(form->NumUpDnEdt->text(), QStringLiteral("+3")) << "the step stays for the next time";
  QTest::qWait(50);
  KeepPicture(*form, "go-to-page.png");
  KeepPicture(MainForm(), "go-to-page-main-window.png");

  // A page past the last moves nothing and says the range.
  const TDocPos before = ActiveDocument().Edit.Caret;
  TypeNumber(*form, std::to_string(pages + 1).c_str());
  QTest::mouseClick(form->GoToBtn, Qt::LeftButton);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text, "The number must be between 1 and " + std::to_string(pages) + ".");
  EXPECT_EQ(ComparePositions(ActiveDocument().Edit.Caret, before), 0);

  // The status bar: the page panel's left half opens Go To on "Page", the line panel on "Line".
  QTest::mouseClick(form->CloseBtn, Qt::LeftButton);
  ASSERT_FALSE(form->isVisible());
  ChooseKind(*form, "Section");
  QWidget* pagePanel = MainForm().StatusPanel(0);
  ASSERT_NE(pagePanel, nullptr);
  QTest::mouseDClick(pagePanel, Qt::LeftButton, {}, QPoint(3, pagePanel->height() / 2));
  QApplication::processEvents();
  ASSERT_TRUE(form->isVisible());
  ASSERT_NE(form->GoToLstBx->currentItem(), nullptr);
  EXPECT_EQ(form->GoToLstBx->currentItem()->text(), QStringLiteral("Page"));
  EXPECT_TRUE(form->NumUpDnEdt->text().isEmpty()) << "a kind chosen from outside empties the box";
  QWidget* linePanel = MainForm().StatusPanel(1);
  ASSERT_NE(linePanel, nullptr);
  QTest::mouseDClick(linePanel, Qt::LeftButton, {}, QPoint(3, linePanel->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(form->GoToLstBx->currentItem()->text(), QStringLiteral("Line"));
  EXPECT_EQ(form->NumLbl->text(), QStringLiteral("&Enter line number:"));
  KeepPicture(*form, "go-to-line.png");

  // Closing the last document hides the window.
  PressInDocument(Qt::Key_W, Qt::ControlModifier);
  for (int i = 0; i < 100 && DocDispatcherInstance()->DocCount() > 0; ++i) QTest::qWait(20);
  EXPECT_FALSE(form->isVisible());
}

// Alt+0 lists the open documents and activates the one chosen; View Side by Side With ... from
// the Window menu chooses the partner from the same list, the active document left out.
// Go To on "Paragraph" counts only paragraphs that hold text: paragraph 2 is the one after the
// empty one; "Previous" (with the box empty) goes back to the one before, and "Next" is refused
// on the last.
TEST_F(NavigationDialogsProgramTest, GoToParagraphSkipsEmptyParagraphsAndStepsBack) {
  DocDispatcherInstance()->NewDocumentQuietly();
  TypeInDocument("one");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  TypeInDocument("two");
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  TypeInDocument("three");
  TDoc& doc = ActiveDocument();
  const int32_t start = doc.StoryStart(stMain);
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_G, Qt::ControlModifier);
  TGoToForm* form = GoToWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  ChooseKind(*form, "Paragraph");
  QApplication::processEvents();
  EXPECT_EQ(form->NumLbl->text(), QStringLiteral("&Enter paragraph number:"));
  EXPECT_FALSE(form->PrevBtn->isEnabled()) << "on the first paragraph";

  TypeNumber(*form, "2");
  QTest::mouseClick(form->GoToBtn, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(doc.Edit.Caret.Par, start + 2) << "the empty paragraph is not counted";
  EXPECT_EQ(doc.Edit.Caret.Char, 0);

  form->NumUpDnEdt->clear();
  QApplication::processEvents();
  ASSERT_TRUE(form->PrevBtn->isEnabled());
  QTest::mouseClick(form->PrevBtn, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(doc.Edit.Caret.Par, start) << "back to the first paragraph";

  TypeNumber(*form, "+5");
  QTest::mouseClick(form->GoToBtn, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(doc.Edit.Caret.Par, start + 3) << "a step past the end stops at the last paragraph";
  form->NumUpDnEdt->clear();
  QApplication::processEvents();
  EXPECT_EQ(form->GoToBtn->text(), QStringLiteral("&Next"));
  EXPECT_FALSE(form->GoToBtn->isEnabled()) << "no paragraph after the last";
  form->close();
}

TEST_F(NavigationDialogsProgramTest, TheWindowListActivatesAndPairsTheChosenDocument) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  TDoc* census = OpenCopyWithCtrlO(CensusDocument());
  ASSERT_NE(census, nullptr);
  ASSERT_TRUE(documents.NewDocumentQuietly());
  ASSERT_TRUE(documents.NewDocumentQuietly());
  QApplication::processEvents();
  ASSERT_GE(documents.DocCount(), 3);
  TDoc* last = documents.ActiveDoc();
  ASSERT_NE(last, census);
  int shown = 0;
  TOnNextModal<TWindowListForm> activate([&](TWindowListForm& form) {
    ++shown;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Activate Window"));
    EXPECT_EQ(form.HelpTopic(), 35000);
    EXPECT_EQ(form.WndLstBx->count(), documents.DocCount());
    EXPECT_EQ(form.Model().Chosen(), last) << "the active document is chosen at first";
    int censusRow = -1;
    for (int row = 0; row < form.WndLstBx->count(); ++row)
      if (form.Model().Lines()[static_cast<size_t>(row)].Doc == census) censusRow = row;
    ASSERT_GE(censusRow, 0);
    form.WndLstBx->setCurrentRow(censusRow);
    KeepPicture(form, "window-list-activate.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  PressInDocument(Qt::Key_0, Qt::AltModifier);
  for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(shown, 1);
  QApplication::processEvents();
  EXPECT_EQ(documents.ActiveDoc(), census);

  // Side by side from the census document: the others are offered, a double click chooses.
  QAction* sideBySide = MainForm().FindMenuAction(90400);
  ASSERT_NE(sideBySide, nullptr);
  MainForm().UpdateCommandStates();
  ASSERT_TRUE(sideBySide->isEnabled()) << "three documents choose their partner";
  int paired = 0;
  TOnNextModal<TWindowListForm> partner([&](TWindowListForm& form) {
    ++paired;
    EXPECT_EQ(form.WndLstBx->count(), documents.DocCount() - 1);
    for (const TWindowListLine& line : form.Model().Lines()) EXPECT_NE(line.Doc, census) << "the active document is left out";
    QListWidgetItem* item = form.WndLstBx->item(form.WndLstBx->count() - 1);
    const QRect rect = form.WndLstBx->visualItemRect(item);
    QTest::mouseClick(form.WndLstBx->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(form.WndLstBx->viewport(), Qt::LeftButton, {}, rect.center());
  });
  sideBySide->trigger();
  for (int i = 0; i < 200 && paired == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(paired, 1);
  QApplication::processEvents();
  EXPECT_EQ(documents.SideBySidePartner(*census), last);
  KeepPicture(MainForm(), "window-list-side-by-side.png");
}

// Header/footer editing and Go To exclude each other: starting it hides the window, and Ctrl+G
// leaves it before the window shows again.
TEST_F(NavigationDialogsProgramTest, GoToHidesForHeaderFooterEditingAndLeavesIt) {
  ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
  PressInDocument(Qt::Key_G, Qt::ControlModifier);
  TGoToForm* form = GoToWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  CommandDispatcher().ExecuteCommand(7200);
  QApplication::processEvents();
  ASSERT_TRUE(ActiveDocument().IsEditingHeaderFooter());
  for (int i = 0; i < 50 && form->isVisible(); ++i) QTest::qWait(20);
  EXPECT_FALSE(form->isVisible());
  PressInDocument(Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(ActiveDocument().IsEditingHeaderFooter());
  EXPECT_TRUE(form->isVisible());
}

// The document window's own buttons: the three view buttons above the vertical scroll bar switch
// the view, the pressed one showing which (the draft views drop the vertical ruler, the draft
// wrapped to the window the horizontal one too); the step buttons below the bar go to the next
// and the previous page.
TEST_F(NavigationDialogsProgramTest, TheWindowsViewButtonsSwitchTheViewAndItsStepButtonsGoByPages) {
  const fs::path source = home / "source" / "pages.rtf";
  fs::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 First page.\\par\\page "
                                      "Second page.\\par\\page Third page.\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  TDocFormWidget* window = DocFormWidgetOf(*doc);
  ASSERT_NE(window, nullptr);
  const auto button = [window](int32_t command) -> QToolButton* {
    for (QToolButton* found : window->findChildren<QToolButton*>())
      if (found->property("Command").toInt() == command) return found;
    return nullptr;
  };
  const auto rulerShown = [window](bool vertical) {
    for (TRulerWidget* ruler : window->findChildren<TRulerWidget*>())
      if (ruler->Ruler().Vertical() == vertical) return ruler->isVisible();
    return false;
  };
  constexpr int32_t kDraft = 8100, kPrintLayout = 8101, kDraftWrapped = 8102;
  struct TCase {
    int32_t Command, ViewMode;
  };
  for (const TCase& each : {TCase{kDraft, 1}, TCase{kDraftWrapped, 2}, TCase{kPrintLayout, 0}}) {
    SCOPED_TRACE(each.Command);
    QToolButton* pressed = button(each.Command);
    ASSERT_NE(pressed, nullptr);
    ASSERT_TRUE(pressed->isVisible());
    QTest::mouseClick(pressed, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(doc->ViewMode(), each.ViewMode);
    for (int32_t other : {kDraft, kPrintLayout, kDraftWrapped})
      EXPECT_EQ(button(other)->isChecked(), other == each.Command) << other;
    // The window arranges its bars once the view's change has been handled and laid out, which on
    // a loaded machine with the sanitizers can be seconds after the click.
    if (each.ViewMode != 0) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !rulerShown(true); }, 10000)) << "no vertical ruler in a draft view";
    }
    if (each.ViewMode == 2) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !rulerShown(false); }, 10000)) << "nor a horizontal one wrapped to the window";
    }
  }
  KeepPicture(*window, "document-window-buttons.png");

  // The step buttons, browsing by pages.
  const int32_t kind = Options().Internal.NavObjType;
  Options().Internal.NavObjType = 4;
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  ASSERT_EQ(CaretPage(), 0);
  QToolButton* next = button(4226);
  QToolButton* previous = button(4225);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(previous, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(CaretPage(), 1);
  QTest::mouseClick(next, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(CaretPage(), 2);
  QTest::mouseClick(previous, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(CaretPage(), 1);
  Options().Internal.NavObjType = kind;
}

// Moving the view with the window's scroll bar is the user's doing: the work that waits for the
// user to pause (background pagination, the spelling offers) starts its wait again.
TEST_F(NavigationDialogsProgramTest, ScrollingWithTheWindowsBarCountsAsTheUsersDoing) {
  const fs::path source = home / "source" / "scrolled.rtf";
  fs::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 First page.\\par\\page "
                                      "Second page.\\par\\page Third page.\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  QTest::qWait(50);
  TDocFormWidget* window = DocFormWidgetOf(*doc);
  ASSERT_NE(window, nullptr);
  TScrollBar95* bar = nullptr;
  for (TScrollBar95* found : window->findChildren<TScrollBar95*>())
    if (found->orientation() == Qt::Vertical && found->isVisible()) bar = found;
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->maximum(), bar->value());
  QTest::qWait(150);
  ASSERT_TRUE(CommandDispatcher().UserIdleFor(100));
  const int before = bar->value();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // what a click below the thumb does
  QApplication::processEvents();
  ASSERT_GT(bar->value(), before);
  EXPECT_FALSE(CommandDispatcher().UserIdleFor(100));
}

}  // namespace
