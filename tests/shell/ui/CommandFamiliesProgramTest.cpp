// The window and view commands and the background work in the real program: tiling the
// document windows, and the emergency close of a document whose sensitive operation failed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QEventLoop>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/DateTimeForm.h"
#include "dialogs/ui/EditDateFmtForm.h"
#include "editing/TextQueries.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/MessageServices.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "shell/ui/CommandProgramFixture.h"
#include "language/WrongLanguageCheck.h"
#include "window/MouseTestSupport.h"

namespace {

using namespace programtest;

TEST_F(CommandFamiliesProgramTest, DocumentPropertiesChangesTheDocumentOnlyAfterOk) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Modified, 0);
  bool shown = false;
  AnswerNextDialog<TDocPropertiesForm>(
      false, [](TDocPropertiesForm& form) { form.TitleEdt->setText(QStringLiteral("Discarded")); }, &shown);
  CommandDispatcher().ExecuteCommand(240);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->Properties.Title, u"");
  EXPECT_EQ(doc->Modified, 0);
  shown = false;
  AnswerNextDialog<TDocPropertiesForm>(
      true,
      [](TDocPropertiesForm& form) {
        form.TitleEdt->setText(QStringLiteral("Quarterly report"));
        // The other four boxes typed into as a person does.
        QTest::keyClicks(form.SubjEdt, QStringLiteral("Sales"));
        form.AuthorEdt->selectAll();  // a new document names the user as its author
        QTest::keyClicks(form.AuthorEdt, QStringLiteral("Ann Smith"));
        QTest::keyClicks(form.KeywordsEdt, QStringLiteral("north, south"));
        QTest::keyClicks(form.CommentMemo, QStringLiteral("First draft"));
      },
      &shown);
  CommandDispatcher().ExecuteCommand(240);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->Properties.Title, u"Quarterly report");
  EXPECT_EQ(doc->Properties.Subject, u"Sales");
  EXPECT_EQ(doc->Properties.Author, u"Ann Smith");
  EXPECT_EQ(doc->Properties.Keywords, u"north, south");
  EXPECT_EQ(doc->Properties.Comments, u"First draft");
  EXPECT_NE(doc->Modified, 0);
}

TEST_F(CommandFamiliesProgramTest, FontFormatBoldsTheSelectionInOneUndoStep) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TTypeTextArgs typing;
  typing.Text = u"plain words";
  ExecuteCommand(*doc, typing);
  SetSelection(*doc, 0, 0, 0, 5, 0);
  const auto boldOf = [doc](int32_t from, int32_t to) {
    TCharFormat attrs{};
    GetCommonCharAttrs(*doc, TDocRange{{0, from, 0, 0}, {0, to, 0, 0}}, attrs);
    return attrs[csBold];
  };
  ASSERT_EQ(boldOf(0, 5), 0);
  bool shown = false;
  AnswerNextDialog<TFontFormatForm>(
      true,
      [](TFontFormatForm& form) {
        EXPECT_EQ(form.SelectionText, QStringLiteral("plain"));
        form.BoldChkBx->click();
        form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/font-format-program.png"));
      },
      &shown);
  CommandDispatcher().ExecuteCommand(12000);
  EXPECT_TRUE(shown);
  EXPECT_EQ(boldOf(0, 5), 1);
  EXPECT_EQ(boldOf(5, 10), 0);
  ASSERT_TRUE(CanUndo(*doc));
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(boldOf(0, 5), 0);
}

TEST_F(CommandFamiliesProgramTest, ParagraphFormatJustifiesTheParagraphInOneUndoStep) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TTypeTextArgs typing;
  typing.Text = u"a paragraph of words";
  ExecuteCommand(*doc, typing);
  ASSERT_NE(doc->ParAt(0)->Format[psAlignment], 3);
  bool shown = false;
  AnswerNextDialog<TParFormatForm>(
      true,
      [](TParFormatForm& form) {
        form.AlignCmbBx->setCurrentIndex(3);
        emit form.AlignCmbBx->activated(3);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(9000);
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], 3);
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_NE(doc->ParAt(0)->Format[psAlignment], 3);
}

TEST_F(CommandFamiliesProgramTest, DateAndTimeInsertsTheChosenPicture) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  Options().DateTime.UpdDtTm = false;
  bool shown = false;
  int32_t chosenIndex = -1;
  AnswerNextDialog<TDateTimeForm>(
      true,
      [&chosenIndex](TDateTimeForm& form) {
        // The ISO picture of the list.
        for (int row = 0; row < form.FmtLstBx->count(); ++row)
          if (form.Model().Entries()[row].Index >= 0 &&
              form.FmtLstBx->item(row)->text().contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")))) {
            form.FmtLstBx->setCurrentRow(row);
            chosenIndex = form.Model().Entries()[row].Index;
            break;
          }
        // The picture made the language's default date; the automatic update tried and left off.
        ASSERT_TRUE(form.DefDateFmtBtn->isEnabled());
        form.DefDateFmtBtn->click();
        const bool field = form.AutoUpdateChkBx->isChecked();
        form.AutoUpdateChkBx->click();
        EXPECT_EQ(form.Model().Field, !field);
        form.AutoUpdateChkBx->click();
        EXPECT_EQ(form.Model().Field, field);
      },
      &shown);
  CommandDispatcher().ExecuteCommand(3520);
  ASSERT_TRUE(shown);
  ASSERT_GE(chosenIndex, 0);
  const TPar* par = doc->ParAt(0);
  ASSERT_NE(par, nullptr);
  const std::string text(reinterpret_cast<const char*>(par->CharCodes().Data()), 10);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[0])) && text[4] == '-' && text[7] == '-') << text;
  EXPECT_EQ(Options().DateTime.GetLangInfo(static_cast<uint32_t>(GetCaretLanguage(*doc))).LastUsed, chosenIndex);
  EXPECT_EQ(Options().DateTime.GetLangInfo(static_cast<uint32_t>(GetCaretLanguage(*doc))).DefaultDate, chosenIndex);
}

// Insert > Date & Time: picture 2 of the list edited to the picture in the format editor, then
// OK inserts the date in it; screenshots named after the prefix.
void EditPictureTwoAndInsert(const QString& picture, const QString& previewStart, const std::string& shots) {
  bool shown = false, edited = false;
  // The format editor from "&Edit...": the picture previewed before OK.
  TOnNextModal<TEditDateFmtForm> editor([&](TEditDateFmtForm& form) {
    form.FormatEdt->setText(picture);
    EXPECT_TRUE(form.PreviewEdt->text().startsWith(previewStart)) << form.PreviewEdt->text().toStdString();
    form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/edit-date-format" + shots + ".png"));
    edited = true;
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  AnswerNextDialog<TDateTimeForm>(
      true,
      [&](TDateTimeForm& form) {
        for (int row = 0; row < form.FmtLstBx->count(); ++row)
          if (form.Model().Entries()[row].Index == 2) form.FmtLstBx->setCurrentRow(row);
        ASSERT_TRUE(form.EditBtn->isEnabled());
        form.EditBtn->click();
        for (int i = 0; i < 200 && !edited; ++i) QTest::qWait(20);
        EXPECT_TRUE(form.FmtLstBx->currentItem()->text().startsWith(previewStart));
        EXPECT_TRUE(form.RestoreBtn->isEnabled());
        form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/date-time" + shots + ".png"));
      },
      &shown);
  // Insert > Date & Time from the main window's menu.
  QAction* item = MainForm().FindMenuAction(3520);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(edited);
}

TEST_F(CommandFamiliesProgramTest, DateAndTimeEditsAPictureAndInsertsTheDateInIt) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  Options().DateTime.UpdDtTm = false;
  EditPictureTwoAndInsert(QStringLiteral("'Week' yyyy"), QStringLiteral("Week 20"), "-program");
  EXPECT_EQ(QString::fromStdU16String(GetParagraphTextW(*doc, 0)).left(7), QStringLiteral("Week 20"));
}

// Picture 2 edited in a run that keeps its settings is the picture the next start offers.
TEST_F(CommandFamiliesProgramTest, AnEditedDatePictureSurvivesARestart) {
  RestartWithSettings();
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  const uint32_t language = static_cast<uint32_t>(GetCaretLanguage(*doc));
  EditPictureTwoAndInsert(QStringLiteral("'Day' d"), QStringLiteral("Day "), "-restart");
  ASSERT_EQ(Options().DateTime.GetLangInfo(language).Picture(2), "'Day' d");
  SetMessagePresenter(nullptr);
  Shutdown();
  Options().DateTime = TDateTimeFormatInfo();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  EXPECT_EQ(Options().DateTime.GetLangInfo(language).Picture(2), "'Day' d");
  EXPECT_EQ(Options().DateTime.GetLangInfo(language).LastUsed, 2);
}

TEST_F(CommandFamiliesProgramTest, TilingPutsTheWindowsSideBySideWithoutOverlap) {
  CommandDispatcher().ExecuteCommand(100);
  CommandDispatcher().ExecuteCommand(100);
  const int count = Documents().DocCount();
  ASSERT_GE(count, 2);
  for (const bool vertical : {true, false}) {
    CommandDispatcher().ExecuteCommand(vertical ? 90040 : 90020);
    QTest::qWait(20);
    const QList<QMdiSubWindow*> windows = MainForm().MdiArea().subWindowList();
    ASSERT_EQ(windows.size(), count);
    const QRect area = MainForm().MdiArea().viewport()->rect();
    int64_t covered = 0;
    for (int i = 0; i < windows.size(); ++i) {
      EXPECT_FALSE(windows[i]->isMaximized());
      EXPECT_TRUE(area.contains(windows[i]->geometry())) << vertical;
      covered += static_cast<int64_t>(windows[i]->width()) * windows[i]->height();
      for (int j = i + 1; j < windows.size(); ++j)
        EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << vertical << i << j;
    }
    // The sub-windows may round their sizes a little.
    EXPECT_GT(covered, static_cast<int64_t>(area.width()) * area.height() * 98 / 100);
    if (vertical) {
      QImage shot = MainForm().grab().toImage();
      EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/tiled-windows.png")));
    }
  }
  // Minimise all and undo it through the menu's enabled states.
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(90080));
  CommandDispatcher().ExecuteCommand(90060);
  for (QMdiSubWindow* window : MainForm().MdiArea().subWindowList()) EXPECT_TRUE(window->isMinimized());
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(90080));
  CommandDispatcher().ExecuteCommand(90080);
  for (QMdiSubWindow* window : MainForm().MdiArea().subWindowList()) EXPECT_FALSE(window->isMinimized());
}

// A new document opens in the view mode of the document window the user activated last.
TEST_F(CommandFamiliesProgramTest, ANewDocumentOpensInTheViewModeOfTheWindowActivatedLast) {
  CommandDispatcher().ExecuteCommand(100);
  TDoc* draft = Documents().ActiveDoc();
  ASSERT_NE(draft, nullptr);
  CommandDispatcher().ExecuteCommand(8100);
  ASSERT_EQ(draft->ViewMode(), vmDraft1);
  CommandDispatcher().ExecuteCommand(100);
  TDoc* layout = Documents().ActiveDoc();
  ASSERT_NE(layout, draft);
  CommandDispatcher().ExecuteCommand(8101);
  ASSERT_EQ(layout->ViewMode(), vmPageLayout);
  // Back to the draft document's window, as a click on it does.
  TDocFormWidget* window = DocFormWidgetOf(*draft);
  ASSERT_NE(window, nullptr);
  MainForm().MdiArea().setActiveSubWindow(window);
  QTest::qWait(20);
  ASSERT_EQ(Documents().ActiveDoc(), draft);
  CommandDispatcher().ExecuteCommand(100);
  TDoc* fresh = Documents().ActiveDoc();
  ASSERT_NE(fresh, draft);
  ASSERT_NE(fresh, layout);
  EXPECT_EQ(fresh->ViewMode(), vmDraft1);
}

TEST_F(CommandFamiliesProgramTest, AFailedSensitiveOperationClosesItsDocumentFromTheEventLoop) {
  CommandDispatcher().ExecuteCommand(100);
  const int count = Documents().DocCount();
  ASSERT_GE(count, 1);
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  presenter.Click(mbkOK);
  OpenDocList().SensitiveOperationFailed(*doc, "broken");
  EXPECT_EQ(Documents().DocCount(), count) << "closed only once the failed operation has unwound";
  // The event loop waits for events: the idle pass runs.
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(Documents().DocCount(), count - 1);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown[0].Text.find("raised while executing sensitive operation"), std::string::npos);
  EXPECT_FALSE(MainForm().isMinimized()) << "the main window is restored";
}

// While the emergency close tells the user, its document is going: the command states are not
// refreshed from it meanwhile, and another instance is told this one takes nothing; both as
// before once the close is over.
TEST_F(CommandFamiliesProgramTest, CommandStatesAndInstanceRequestsWaitForTheEmergencyCloseToEnd) {
  CommandDispatcher().ExecuteCommand(100);
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(MainForm().HandleInstanceRequest(1, ""), 1);
  bool refreshedDuring = true;
  int takesDocuments = -1;
  presenter.During([&refreshedDuring, &takesDocuments] {
    MainForm().InvalidateCommandStates();
    MainForm().UpdateCommandStates();
    refreshedDuring = !MainForm().CommandStatesInvalid();
    takesDocuments = MainForm().HandleInstanceRequest(1, "");
  });
  presenter.Click(mbkOK);
  OpenDocList().SensitiveOperationFailed(*doc, "broken");
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_FALSE(refreshedDuring);
  EXPECT_EQ(takesDocuments, 0);
  EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm().CommandStatesInvalid(); }, 5000)) << "refreshed after the close";
  EXPECT_EQ(MainForm().HandleInstanceRequest(1, ""), 1);
}

std::string Paragraphs(const std::string& word, int count) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 ";
  for (int i = 0; i < count; ++i) rtf += word + " paragraph " + std::to_string(i + 1) + "\\par ";
  return rtf + "}";
}

TEST_F(CommandFamiliesProgramTest, FullScreenCoversTheScreenWithoutTheStatusBarAndComesBack) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(20);
  const QRect before = MainForm().geometry();
  ASSERT_TRUE(MainForm().statusBar()->isVisible());
  auto* form = dynamic_cast<TDocForm*>(Documents().ActiveDoc()->Window());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Bars().RulerVisible);
  ASSERT_TRUE(form->Bars().VerBarVisible);
  Options().View.FS_GUI = 128 | 8;  // scroll bars kept, rulers not
  CommandDispatcher().ExecuteCommand(7000);
  QTest::qWait(50);
  EXPECT_TRUE(MainForm().isFullScreen());
  EXPECT_FALSE(MainForm().statusBar()->isVisible()) << "\"FS_GUI\" keeps no status bar";
  form = dynamic_cast<TDocForm*>(Documents().ActiveDoc()->Window());
  EXPECT_FALSE(form->Bars().RulerVisible) << "nor rulers";
  EXPECT_FALSE(form->Bars().VerRulerVisible);
  EXPECT_TRUE(form->Bars().VerBarVisible) << "but the scroll bars";
  ASSERT_NE(MainForm().MdiArea().activeSubWindow(), nullptr);
  EXPECT_TRUE(MainForm().MdiArea().activeSubWindow()->isMaximized());
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(7000));
  SaveShot("full-screen.png");
  CommandDispatcher().ExecuteCommand(7000);
  QTest::qWait(50);
  EXPECT_FALSE(MainForm().isFullScreen());
  EXPECT_EQ(MainForm().geometry(), before);
  EXPECT_TRUE(MainForm().statusBar()->isVisible());
  form = dynamic_cast<TDocForm*>(Documents().ActiveDoc()->Window());
  EXPECT_TRUE(form->Bars().RulerVisible) << "the rulers come back";
  // The ruler command hides the ruler of the open window at once.
  CommandDispatcher().ExecuteCommand(6060);
  EXPECT_FALSE(form->Bars().RulerVisible);
  CommandDispatcher().ExecuteCommand(6060);
  EXPECT_TRUE(form->Bars().RulerVisible);
}

TEST_F(CommandFamiliesProgramTest, TwoDocumentsSideBySideScrollTogether) {
  const std::filesystem::path left = home / "left.rtf", right = home / "right.rtf";
  testsupport::WriteFileBytes(left, Paragraphs("Left", 120));
  testsupport::WriteFileBytes(right, Paragraphs("Right", 120));
  ASSERT_TRUE(Documents().OpenDocumentFile(left, 7, 1));
  ASSERT_TRUE(Documents().OpenDocumentFile(right, 7, 1));
  // Only the two documents stay open.
  while (Documents().DocCount() > 2) Documents().CloseDocument(*Documents().Docs().front()->Doc);
  ASSERT_EQ(Documents().DocCount(), 2);
  TDoc* first = Documents().ActiveDoc();
  ASSERT_NE(first, nullptr);
  CommandDispatcher().ExecuteCommand(90400);
  QTest::qWait(50);
  ASSERT_NE(Documents().SideBySidePartner(*first), nullptr);
  TDoc* second = Documents().SideBySidePartner(*first);
  const QList<QMdiSubWindow*> windows = MainForm().MdiArea().subWindowList();
  ASSERT_EQ(windows.size(), 2);
  const QRect area = MainForm().MdiArea().viewport()->rect();
  for (QMdiSubWindow* window : windows) {
    EXPECT_FALSE(window->isMaximized());
    EXPECT_NEAR(window->width(), (area.width() - 4) / 2, 2);
    EXPECT_TRUE(area.contains(window->geometry()));
  }
  EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
  // The active one scrolls, the other follows.
  TDocView* firstView = FirstView(*first);
  TDocView* secondView = FirstView(*second);
  ASSERT_TRUE(firstView && secondView);
  first->PaginateRest();
  second->PaginateRest();
  firstView->ScrollTo(firstView->ScrollX, 600);
  QTest::qWait(50);
  EXPECT_EQ(secondView->ScrollY, firstView->ScrollY);
  EXPECT_GT(secondView->ScrollY, 0);
  SaveShot("side-by-side.png");
  CommandDispatcher().ExecuteCommand(90400);
  QTest::qWait(20);
  EXPECT_EQ(Documents().SideBySidePartner(*first), nullptr);
}

// "Open Hyperlink" of the hyperlink menu: offered for the one hyperlink under the mouse and
// followed with the checks of every followed link (a link to an open document brings it to the
// front).
TEST_F(CommandFamiliesProgramTest, OpenHyperlinkFollowsTheLinkUnderTheMouse) {
  const std::filesystem::path target = home / "target.rtf", source = home / "source.rtf";
  testsupport::WriteFileBytes(target, Paragraphs("Target", 3));
  testsupport::WriteFileBytes(
      source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 See {\\field{\\*\\fldinst HYPERLINK \"" +
                  target.string() + "\"}{\\fldrslt the target}} here\\par Plain text\\par}");
  ASSERT_TRUE(Documents().OpenDocumentFile(target, 7, 1));
  TDoc* targetDoc = Documents().ActiveDoc();
  ASSERT_TRUE(Documents().OpenDocumentFile(source, 7, 1));
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, targetDoc);
  QTest::qWait(20);
  auto* form = dynamic_cast<TDocForm*>(doc->Window());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4545));
  // Over plain text: no hyperlink, nothing offered.
  TDocHitInfo hit;
  TPoint point = mousetest::CharBoundaryPoint(*form, *doc, 1, 2);
  form->HitTest(point.X, point.Y, hit);
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4545));
  // Over the link's text.
  point = mousetest::CharBoundaryPoint(*form, *doc, 0, 7);
  form->HitTest(point.X, point.Y, hit);
  ASSERT_EQ(form->Objects().Hyperlinks.size(), 1u);
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(4545));
  CommandDispatcher().ExecuteCommand(4545);
  QTest::qWait(20);
  EXPECT_EQ(Documents().ActiveDoc(), targetDoc);
  SaveShot("open-hyperlink.png");
}

// A link to a bookmark of a document that is not open yet: with links opening in the program,
// the document opens and its caret stands at the bookmark.
TEST_F(CommandFamiliesProgramTest, OpenHyperlinkToABookmarkOfAClosedDocumentGoesToTheBookmark) {
  const std::filesystem::path target = home / "marked.rtf", source = home / "linking.rtf";
  testsupport::WriteFileBytes(target,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 First\\par Second\\par "
                              "Third {\\*\\bkmkstart End}mark{\\*\\bkmkend End}\\par}");
  testsupport::WriteFileBytes(
      source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 See {\\field{\\*\\fldinst HYPERLINK \"" +
                  target.string() + "\" \\\\l \"End\"}{\\fldrslt the mark}} here\\par}");
  Options().LoadSave.OpenHLinksInPlace = true;
  ASSERT_TRUE(Documents().OpenDocumentFile(source, 7, 1));
  TDoc* doc = Documents().ActiveDoc();
  QTest::qWait(20);
  auto* form = dynamic_cast<TDocForm*>(doc->Window());
  ASSERT_NE(form, nullptr);
  TDocHitInfo hit;
  const TPoint point = mousetest::CharBoundaryPoint(*form, *doc, 0, 7);
  form->HitTest(point.X, point.Y, hit);
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(4545));
  CommandDispatcher().ExecuteCommand(4545);
  QTest::qWait(20);
  TDoc* opened = Documents().ActiveDoc();
  ASSERT_NE(opened, doc) << "the linked document opened";
  EXPECT_EQ(opened->FileName, target);
  EXPECT_EQ(opened->Edit.Caret.Par, 2) << "at the bookmark";
}

// The commands' clock while the wrong-language test runs (it outlives the test: the program's
// timers read it until the program has shut down).
uint32_t gFakeTicks = 0;

// The wrong-language check in the program: French text marked as English gets, once the
// background spellcheck has ended and the user stays away, the question naming French, once; Yes
// gives the text French.
TEST_F(CommandFamiliesProgramTest, FrenchTextMarkedAsEnglishBringsTheWrongLanguageQuestionOnce) {
  gFakeTicks = 1000000;
  CommandDispatcher().SetClock([] { return gFakeTicks; });
  CommandDispatcher().MarkUserAction();
  const std::filesystem::path file = home / "french.rtf";
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\lang1033\\fs28 ";
  for (int i = 0; i < 6; ++i) rtf += "le petit chat est sur une grande table dans le jardin avec la maison\\par ";
  testsupport::WriteFileBytes(file, rtf + "}");
  ASSERT_TRUE(Documents().OpenDocumentFile(file, 7, 1));
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(GetLanguageAt(*doc, 0, 3), 1033);
  presenter.Click(mbkYes);
  // The user stays away: a second passes between two looks at the event loop.
  bool marked = false;
  for (int i = 0; i < 400 && presenter.Shown.empty(); ++i) {
    gFakeTicks += 1000;
    QTest::qWait(10);
    // The background spellcheck has ended: the French words are underlined as English ones.
    if (!marked && doc->BackgroundSpelling == 4) {
      marked = true;
      EXPECT_GE(TWrongLanguageCheck::OwnMisspellings(*doc), 10);
      QTest::qWait(10);
      SaveShot("wrong-language-marked.png");
    }
  }
  EXPECT_TRUE(marked);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  const std::string& question = presenter.Shown[0].Text;
  EXPECT_NE(question.find("belonging exclusively to the following language/dialect:"), std::string::npos);
  EXPECT_NE(question.find("French"), std::string::npos)
      << question;
  EXPECT_EQ(GetLanguageAt(*doc, 0, 3), 1036);
  EXPECT_EQ(GetLanguageAt(*doc, 5, 10), 1036);
  for (int i = 0; i < 40; ++i) {
    gFakeTicks += 1000;
    QTest::qWait(10);
  }
  EXPECT_EQ(presenter.Shown.size(), 1u) << "asked once";
  EXPECT_TRUE(doc->ParAt(0)->IsSpellChecked(0, 1) && doc->ParAt(5)->IsSpellChecked(0, 1));
  EXPECT_EQ(TWrongLanguageCheck::OwnMisspellings(*doc), 0) << "checked again in French";
  // No red underline is left.
  SaveShot("wrong-language-answered.png");
}

// Sort Paragraphs from the menu offers to select the paragraphs that repeat the one before them;
// Yes selects each as a range of its own. Move Paragraph Down then carries the caret's paragraph
// down while it stays at the same height in the window.
TEST_F(CommandFamiliesProgramTest, SortingSelectsTheDuplicatesAndAMovedParagraphKeepsItsPlace) {
  TDoc* doc = Documents().ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TTypeTextArgs typing;
  typing.Text = u"pear\rfig\rpear\rfig\rapple";
  ExecuteCommand(*doc, typing);
  ASSERT_EQ(doc->ParCount(), 5);
  SetSelection(*doc, 0, 0, 0, 5, 4);
  presenter.Click(mbkYes);
  CommandDispatcher().ExecuteCommand(3930);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("identical text"), std::string::npos);
  ASSERT_EQ(doc->Edit.Selection.Count(), 2);
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->Start.Par, 2);
  EXPECT_EQ(doc->Edit.Selection.GetRange(1)->Start.Par, 4);
  SaveShot("sort-duplicates-program.png");
  // Many paragraphs below, the caret a third down the window.
  TTypeTextArgs more;
  std::u16string lines;
  for (int i = 0; i < 60; ++i) lines += u"\rline " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  more.Text = lines;
  SetCaretPos(*doc, TDocPos{4, 4, 0, 0}, cmDeselect);
  ExecuteCommand(*doc, more);
  TDocView& view = *FirstView(*doc);
  ASSERT_NE(view.Window(), nullptr);
  SetCaretPos(*doc, TDocPos{30, 0, 0, 0}, cmDeselect);
  view.ScrollTo(0, view.CaretY - view.Window()->TextArea().Height() / 3);
  ASSERT_TRUE(view.IsCaretVisible());
  const int32_t offset = view.CaretY - view.ScrollY;
  const int32_t scrolled = view.ScrollY;
  CommandDispatcher().ExecuteCommand(3936);
  EXPECT_EQ(doc->Edit.Caret.Par, 31);
  EXPECT_EQ(view.CaretY - view.ScrollY, offset);
  EXPECT_GT(view.ScrollY, scrolled);
  SaveShot("move-paragraph-program.png");
}

}  // namespace
