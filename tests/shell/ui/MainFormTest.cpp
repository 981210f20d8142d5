#include "shell/ui/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QHelpEvent>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QDesktopServices>

#include <cstdlib>
#include <functional>
#include <string>
#include <iostream>

#include "core/Options.h"
#include "core/OptionsHost.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "document/DocObject.h"
#include "files/EncryptionManager.h"
#include "platform/SystemInfo.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/MenuUpdate.h"
#include "shell/ui/EncPswdForOpeningForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/startup/Teardown.h"
#include "support/NoProgramEnvironment.h"
#include "support/RecordingCommandFamily.h"
#include "support/ScriptedMenuStates.h"
#include "support/ScriptedStateSource.h"
#include "support/TestSupport.h"

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

std::vector<int32_t> TagsOf(const QMenu& menu) {
  std::vector<int32_t> tags;
  for (const QAction* action : menu.actions()) tags.push_back(action->isSeparator() ? -1 : action->data().toInt());
  return tags;
}

QMenu* TopMenu(QMainWindow& window, int index) { return window.menuBar()->actions().at(index)->menu(); }

// The program started as a user starts it, with its folders in a temporary home.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    app = std::make_unique<QApplication>(gArgc, gArgv);
  }
  void TearDown() override {
    Shutdown();
    app.reset();
  }

  // Starts the program; the paths it is asked to open are collected in opened.
  void StartRecordingOpens() {
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    MainForm().ProvideDocuments(&recorded);
  }

  testsupport::TempDir home;
  std::unique_ptr<QApplication> app;
  // Stands in for the open documents: the paths the window asks to open (drops one by one), with
  // the count of open documents and the mouse-following state the test sets.
  struct TRecordedDocuments final : IMainFormDocuments {
    std::vector<std::string> Opened;
    int Count = 0;
    bool Tracking = false;
    bool OpenPath(const std::string& path) override {
      Opened.push_back(path);
      return true;
    }
    void DropFiles(const std::vector<std::string>& files, int) override {
      for (const std::string& file : files) OpenPath(file);
    }
    void OpenRecent(int) override { ADD_FAILURE() << "no recent document is opened here"; }
    int OpenDocumentCount() override { return Count; }
    bool ActiveDocumentTracksMouse() override { return Tracking; }
  } recorded;
  std::vector<std::string>& opened = recorded.Opened;
  // Stands in for the active document's values the status bar shows.
  struct TScriptedStatusValues final : IMainFormStatusValues {
    TStatusValues Values;
    TStatusValues StatusValues() override { return Values; }
  } status;
};

TEST_F(MainWindowTest, StartupBuildsTheMainWindowWithItsMenusAndStatusBar) {
  ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));  // no new document
  TMainForm& form = MainForm();
  EXPECT_TRUE(form.isVisible());
  // The document area fills the central widget below the toolbars.
  EXPECT_TRUE(form.centralWidget()->isAncestorOf(&form.MdiArea()));
  EXPECT_TRUE(form.centralWidget()->isAncestorOf(&form.ToolbarArea()));

  // Nine top-level menus, in "MAIN"'s order.
  const QList<QAction*> tops = form.menuBar()->actions();
  ASSERT_EQ(tops.size(), 9);
  QStringList captions;
  for (QAction* top : tops) captions << top->text();
  EXPECT_EQ(captions.join(QLatin1Char('|')), QStringLiteral("&File|&Edit|&View|&Insert|F&ormat|T&able|&Tools|&Window|&Help"));

  // The File menu's order, with the commands in data().
  const std::vector<int32_t> file = {0, 120, 0, 1245, 1310, 140, 160, -1, 180, 200, 0, -1, 240, 260, 125, 290, 280, 0, -1, 360};
  EXPECT_EQ(TagsOf(*TopMenu(form, 0)), file);
  // The recent-documents placeholder is hidden; the window list's too.
  QAction* recent = form.FindMenuAction(1300);
  ASSERT_NE(recent, nullptr);
  EXPECT_FALSE(recent->isVisible());
  ASSERT_NE(form.FindMenuAction(90300), nullptr);
  EXPECT_FALSE(form.FindMenuAction(90300)->isVisible());
  // Placeholder submenus come from their own layouts.
  ASSERT_NE(form.FindMenuAction(3380), nullptr);
  ASSERT_NE(form.FindMenuAction(6040), nullptr);

  // Decoded pictures share a sixteenth of the physical memory.
  EXPECT_EQ(PictureMemory().Limit, GetTotalPhysicalMemory() / 16);

  // Without a document: New is enabled, Save and Copy are not; Undo says there is nothing.
  form.UpdateCommandStates();
  EXPECT_TRUE(form.FindMenuAction(100)->isEnabled());
  EXPECT_FALSE(form.FindMenuAction(180)->isEnabled());
  EXPECT_FALSE(form.FindMenuAction(3340)->isEnabled());
  EXPECT_TRUE(form.FindMenuAction(3840)->text().startsWith(QStringLiteral("No operation to undo")));
  EXPECT_EQ(form.FindMenuAction(16150)->text(), QStringLiteral("Delete Cells..."));

  // Status panels and the progress bar.
  form.SetStatusPanels(0x1FFF);
  form.SetStatusPanelText(0, QStringLiteral("Page 1/1   Sec 1/1"));
  form.SetStatusPanelText(3, QStringLiteral("Ins"));
  form.SetStatusPanelText(9, QStringLiteral("Words: 1,234"));
  EXPECT_EQ(form.StatusPanel(3)->text(), QStringLiteral(" Ins"));
  EXPECT_TRUE(form.StatusPanel(12)->isVisible());
  EXPECT_GE(form.StatusPanel(0)->width(), 50);
  form.StartProgress(100, "Loading letter.rtf");
  form.SetProgress(50);
  EXPECT_TRUE(form.ProgressBar().isVisible());
  EXPECT_EQ(form.ProgressBar().value(), 25);
  EXPECT_FALSE(form.StatusPanel(0)->isVisible());
  form.EndProgress(true);
  EXPECT_FALSE(form.ProgressBar().isVisible());
  EXPECT_TRUE(form.StatusPanel(0)->isVisible());

  form.resize(900, 600);
  QTest::qWait(50);
  TopMenu(form, 0)->popup(form.mapToGlobal(QPoint(4, form.menuBar()->height())));
  QTest::qWait(50);
  QImage shot = form.grab().toImage();
  QPainter painter(&shot);
  painter.drawPixmap(TopMenu(form, 0)->mapTo(&form, QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)) +
                         TopMenu(form, 0)->pos(),
                     TopMenu(form, 0)->grab());
  painter.end();
  EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/main-window.png")));
  TopMenu(form, 0)->hide();
}

TEST_F(MainWindowTest, TheAfterStartUpWorkRunsFromTheEventLoop) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  EXPECT_FALSE(MainForm().StartUpDone());
  QCoreApplication::processEvents();
  EXPECT_TRUE(MainForm().StartUpDone());
}

// What one subsystem answers is asked of it; asked while none is registered (before it stands or
// after it withdrew), the window names what is missing instead of answering empty.
TEST_F(MainWindowTest, QuestionsWithoutTheirAnswererAreAnErrorNamingIt) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));  // with the empty start-up document
  TMainForm& form = MainForm();
  QCoreApplication::processEvents();
  ASSERT_TRUE(form.StartUpDone());
  struct TCase {
    const char* Question;
    std::function<void()> Withdraw;
    std::function<void()> Ask;
    const char* Names;
  };
  const TCase cases[] = {
      {"the status bar's values", [&form] { form.ProvideStatusValues(nullptr); },
       [&form] { form.UpdateCommandStates(); }, "status bar values"},
      {"a panel's double click", [&form] { form.ProvideStatusValues(nullptr); },
       [&form] { form.StatusPanelDoubleClicked(3, true); }, "status bar values"},
      {"the work after start-up", [&form] { form.ProvideStartUpWork(nullptr); }, [&form] { form.PostAfterStartUp(); },
       "work after start-up"},
  };
  for (const TCase& c : cases) {
    c.Withdraw();
    try {
      c.Ask();
      ADD_FAILURE() << c.Question << ": answered without an answerer";
    } catch (const std::logic_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.Names), std::string::npos) << c.Question << ": " << error.what();
    }
  }
  EXPECT_FALSE(form.OverwriteMode()) << "the failed double click changed nothing";
  // The values provided are the ones the panels show.
  status.Values.Modified = true;
  form.ProvideStatusValues(&status);
  form.SetStatusPanels(0x1FFF);
  form.UpdateCommandStates();
  EXPECT_EQ(form.StatusPanel(2)->text(), QStringLiteral(" Modified"));
}

// The close question goes to the program's closing once it stands. Before it (a close asked
// during start-up, from a message shown then) nobody can ask about the documents: the window
// stays open rather than closing unasked. Only an agreed close tells the window's followers.
TEST_F(MainWindowTest, TheWindowClosesOnlyWhenItsCloseQuestionIsAgreed) {
  ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));
  TMainForm& form = MainForm();
  ASSERT_TRUE(form.isVisible());
  int told = 0;
  TTeardown following;
  TMainFormEvents events;
  events.CloseAccepted = [&told] { ++told; };
  form.Follow(std::move(events), following);
  struct TScriptedClosing final : IMainFormClosing {
    explicit TScriptedClosing(bool answer) : Answer(answer) {}
    bool Answer;
    int Asked = 0;
    bool QueryClose() override {
      ++Asked;
      return Answer;
    }
  } refusing(false), agreeing(true);
  struct TCase {
    const char* Situation;
    TScriptedClosing* Closing;
    bool Closes;
  };
  const TCase cases[] = {
      {"before the program's closing stands", nullptr, false},
      {"the closing refuses", &refusing, false},
      {"the closing agrees", &agreeing, true},
  };
  for (const TCase& c : cases) {
    form.ProvideClosing(c.Closing);
    EXPECT_EQ(form.close(), c.Closes) << c.Situation;
    EXPECT_EQ(form.isVisible(), !c.Closes) << c.Situation;
    EXPECT_EQ(told, c.Closes ? 1 : 0) << c.Situation;
    if (c.Closing) {
      EXPECT_EQ(c.Closing->Asked, 1) << c.Situation;
    }
  }
  form.ProvideClosing(nullptr);
}

// Followers of the command states run after every refresh, in the order they began to follow,
// until their teardown passes; one may end another's following (or its own) while the refresh runs.
TEST_F(MainWindowTest, CommandStateFollowersRunAfterEveryRefreshUntilTheyWithdraw) {
  ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));
  TMainForm& form = MainForm();
  std::string ran;
  TTeardown first, second, third;
  const auto follow = [&form](std::function<void()> follower, TTeardown& made) {
    TMainFormEvents events;
    events.CommandStatesUpdated = std::move(follower);
    form.Follow(std::move(events), made);
  };
  follow([&ran] { ran += 'a'; }, first);
  follow([&] {
    ran += 'b';
    third.Unwind();
  }, second);
  follow([&ran] { ran += 'c'; }, third);
  // A follower of other events only is not told of the refresh.
  TTeardown otherEvents;
  TMainFormEvents closing;
  closing.CloseAccepted = [&ran] { ran += 'x'; };
  form.Follow(std::move(closing), otherEvents);
  form.UpdateCommandStates();
  EXPECT_EQ(ran, "ab") << "the third withdrew during the refresh";
  first.Unwind();
  form.UpdateCommandStates();
  EXPECT_EQ(ran, "abb");
  second.Unwind();
  form.UpdateCommandStates();
  EXPECT_EQ(ran, "abb") << "no follower is left";
}

TEST_F(MainWindowTest, HotKeyTextsFollowShowHotKeys) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  form.SetShowHotKeys(true);
  form.WireMainMenu();
  EXPECT_TRUE(form.FindMenuAction(100)->text().contains(QLatin1Char('\t')));
  form.SetShowHotKeys(false);
  form.WireMainMenu();
  form.UpdateCommandStates();
  for (int32_t tag : {100, 120, 3840, 3360, 360})
    EXPECT_FALSE(form.FindMenuAction(tag)->text().contains(QLatin1Char('\t'))) << tag;
}

TEST_F(MainWindowTest, KeyTextsFollowChangedHotKeys) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  QMenu* docBar = form.GetPopupMenu("DOCBAR");
  auto closeText = [&] {
    for (QAction* action : docBar->actions())
      if (action->data().toInt() == 140) return action->text();
    return QString();
  };
  ASSERT_TRUE(closeText().contains(QLatin1Char('\t')));
  HotKeyManager().SetKeysOfCommand(140, {});
  HotKeyManager().SetKeysOfCommand(100, {});
  form.RebuildMenus();
  EXPECT_EQ(closeText(), QStringLiteral("&Close"));
  EXPECT_EQ(form.FindMenuAction(100)->text(), QStringLiteral("&New Document"));
  HotKeyManager().DeleteOverride(140);
  HotKeyManager().DeleteOverride(100);
  form.RebuildMenus();
  EXPECT_TRUE(closeText().contains(QLatin1Char('\t')));
}

TEST_F(MainWindowTest, TheWindowListChecksOtherForTheTenthDocument) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  std::vector<AnsiString> captions;
  for (int i = 1; i <= 10; ++i) captions.push_back("Document " + std::to_string(i));
  form.SetOpenWindows(captions, 9);
  form.UpdateCommandStates();
  QAction* other = form.FindMenuAction(90100);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isChecked());
  EXPECT_EQ(form.FindMenuAction(90105)->text(), QStringLiteral("&1 Document 1"));
  EXPECT_FALSE(form.FindMenuAction(90105)->isChecked());
  // A rebuild replaces the generated items instead of adding to them.
  form.SetOpenWindows({"Only"}, 0);
  form.UpdateCommandStates();
  EXPECT_EQ(form.FindMenuAction(90100), nullptr);
  EXPECT_TRUE(form.FindMenuAction(90105)->isChecked());
  int count = 0;
  for (QAction* action : TopMenu(form, 7)->actions()) count += action->data().toInt() == 90105;
  EXPECT_EQ(count, 1);
}

// Recent documents and open windows show at most 300 pixels of text: a long path gives up its
// middle folders and keeps its file name, ampersands doubled; without full paths the file name
// alone; a long window caption is cut in the middle.
TEST_F(MainWindowTest, RecentAndWindowItemsAreFittedToThreeHundredPixels) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  const std::string folder = "/home/writer/" + std::string(60, 'f') + "/middle folder/" + std::string(40, 'g');
  const std::string path = folder + "/notes & plans.rtf";
  const QFontMetrics metrics(form.menuBar()->font());
  auto recentText = [&form]() -> QString {
    form.UpdateCommandStates();
    QString text;
    for (QAction* action : TopMenu(form, 0)->findChildren<QAction*>())
      if (action->property("Recent").toBool()) text = action->text();
    return text;
  };
  Options().General.FullPaths = true;
  form.SetRecentDocuments({path});
  QString shown = recentText();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/notes && plans.rtf"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("..."))) << shown.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(QString(shown).replace(QStringLiteral("&&"), QStringLiteral("&"))), 300);
  Options().General.FullPaths = false;
  form.SetRecentDocuments({path});
  EXPECT_EQ(recentText(), QStringLiteral("notes && plans.rtf"));

  const std::string caption = std::string(200, 'w') + " (read-only)";
  form.SetOpenWindows({caption}, 0);
  form.UpdateCommandStates();
  const QString window = form.FindMenuAction(90105)->text();
  ASSERT_TRUE(window.startsWith(QStringLiteral("&1 "))) << window.toStdString();
  EXPECT_TRUE(window.endsWith(QStringLiteral("(read-only)"))) << window.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(window.mid(3)), 300);
}

// The progress bar counts fifty steps over the total, rounded, and only moves forward; a new progress
// starts again from the left, and the end fills it when asked.
TEST_F(MainWindowTest, TheProgressBarMovesOnlyForward) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  form.StartProgress(7, "Saving letter.rtf");
  struct TStep {
    int64_t Done;
    int Shown;
  };
  const TStep steps[] = {{0, 0}, {1, 7}, {3, 21}, {2, 21}, {6, 43}, {7, 49}, {9, 49}};
  for (const TStep& step : steps) {
    form.SetProgress(step.Done);
    EXPECT_EQ(form.ProgressBar().value(), step.Shown) << step.Done;
  }
  form.EndProgress(false);
  form.StartProgress(1000, "Loading letter.rtf");
  EXPECT_EQ(form.ProgressBar().value(), 0);
  form.SetProgress(500);
  EXPECT_EQ(form.ProgressBar().value(), 25);
  form.EndProgress(true);
  EXPECT_EQ(form.ProgressBar().value(), 49);
  EXPECT_EQ(form.StatusMode(), 0);
}

// A step reported with no progress started (before the first, or after one ended) shows nothing
// and leaves the status bar's panels; the next progress counts from the left as usual.
TEST_F(MainWindowTest, AProgressStepWithoutAStartedProgressShowsNothing) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  const auto expectIdle = [&form](const char* when) {
    EXPECT_EQ(form.StatusMode(), 0) << when;
    EXPECT_TRUE(form.ProgressBar().isHidden()) << when;
  };
  const int untouched = form.ProgressBar().value();
  form.SetProgress(3);
  expectIdle("before any progress");
  EXPECT_EQ(form.ProgressBar().value(), untouched);

  form.StartProgress(10, "Loading letter.rtf");
  form.SetProgress(2);
  EXPECT_EQ(form.ProgressBar().value(), 10);
  form.EndProgress(false);
  form.SetProgress(9);
  expectIdle("after the progress ended");
  EXPECT_EQ(form.ProgressBar().value(), 10) << "the ended progress is not moved on";

  form.StartProgress(4, "Saving letter.rtf");
  EXPECT_EQ(form.ProgressBar().value(), 0);
  form.SetProgress(1);
  EXPECT_EQ(form.ProgressBar().value(), 13);
  EXPECT_FALSE(form.ProgressBar().isHidden());
  form.EndProgress(true);
}

// The documents are what the window's recent items, favourites, drops and other instances open
// through; asked while none are registered, the window says so instead of opening nothing.
TEST_F(MainWindowTest, WithoutItsDocumentsTheWindowsOpeningRequestsAreAnError) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  EXPECT_TRUE(form.OpenPath("/tmp/a.rtf"));
  form.ProvideDocuments(nullptr);
  EXPECT_THROW(form.OpenPath("/tmp/b.rtf"), std::logic_error);
  EXPECT_THROW(form.OpenRecent(0), std::logic_error);
  EXPECT_THROW(form.HandleInstanceRequest(1, {}), std::logic_error);
  form.ProvideDocuments(&recorded);
  EXPECT_EQ(form.HandleInstanceRequest(2, "/tmp/c.rtf"), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"/tmp/a.rtf", "/tmp/c.rtf"}));
}

TEST_F(MainWindowTest, InstanceRequestsAreAnsweredByTheirCodes) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  int& documents = recorded.Count;
  EXPECT_EQ(form.HandleInstanceRequest(1, {}), 1);
  // Not while a modal dialog is up, nor while the active document follows the mouse.
  {
    QDialog modal(&form);
    modal.setModal(true);
    modal.show();
    QApplication::processEvents();
    EXPECT_EQ(form.HandleInstanceRequest(1, {}), 0) << "a modal dialog is up";
  }
  QApplication::processEvents();
  EXPECT_EQ(form.HandleInstanceRequest(1, {}), 1);
  bool& tracking = recorded.Tracking;
  tracking = true;
  EXPECT_EQ(form.HandleInstanceRequest(1, {}), 0) << "the document follows the mouse";
  tracking = false;
  EXPECT_EQ(form.HandleInstanceRequest(1, {}), 1);
  documents = 100;
  EXPECT_EQ(form.HandleInstanceRequest(1, {}), 0);
  EXPECT_EQ(form.HandleInstanceRequest(2, "/tmp/a.rtf"), 1);
  EXPECT_EQ(opened, std::vector<std::string>{"/tmp/a.rtf"});
  EXPECT_EQ(form.HandleInstanceRequest(4, {}), 0);
  EXPECT_EQ(form.HandleInstanceRequest(6, {}), 1);  // -dls and -dss
  EXPECT_EQ(form.HandleInstanceRequest(7, {}), 0);
  EXPECT_EQ(form.HandleInstanceRequest(0, {}), 1);
  form.SetPrintMode(true);
  for (int code = 0; code <= 6; ++code) EXPECT_EQ(form.HandleInstanceRequest(code, "/tmp/b.rtf"), 0) << code;
  form.SetPrintMode(false);
  form.SetEnding(true);
  EXPECT_EQ(form.HandleInstanceRequest(2, "/tmp/c.rtf"), 0);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MainWindowTest, ADamagedStoredMenuIsReportedOnceAndTheDefaultIsUsed) {
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  TCommandDispatcher dispatcher;
  TNoProgramEnvironment environment;
  dispatcher.SetEnvironment(&environment);
  testsupport::TScriptedMenuStates states;
  {
    TMainForm form(dispatcher, states);
    std::vector<uint8_t> stored = {5, 'F', 'i', 'l', 'e', 0, 0, 0, 0, 254, 9, 'x'};  // cut short
    form.BuildMainMenu(stored);
    EXPECT_EQ(presenter.Shown.size(), 1u);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(form.menuBar()->actions().size(), 9);
    form.BuildMainMenu(stored);
    EXPECT_EQ(presenter.Shown.size(), 1u);
  }
  SetMessagePresenter(nullptr);
}

TEST_F(MainWindowTest, AStoredMenuWithPlaceholderChildrenIsWrittenBackWithoutThem) {
  TCommandDispatcher dispatcher;
  TNoProgramEnvironment environment;
  dispatcher.SetEnvironment(&environment);
  testsupport::TScriptedMenuStates states;
  TMainForm form(dispatcher, states);
  std::vector<uint8_t> stored;
  auto record = [&](const std::string& caption, int32_t tag) {
    stored.push_back(static_cast<uint8_t>(caption.size()));
    stored.insert(stored.end(), caption.begin(), caption.end());
    for (int shift = 0; shift < 32; shift += 8) stored.push_back(static_cast<uint8_t>(static_cast<uint32_t>(tag) >> shift));
  };
  record("&Mine", 0);
  stored.push_back(254);
  record("Toolbars", 6030);
  stored.push_back(254);
  record("Old", 6040);
  stored.push_back(255);
  record("E&xit", 360);
  stored.push_back(255);
  const std::vector<uint8_t> before = stored;
  form.BuildMainMenu(stored);
  EXPECT_NE(stored, before);
  EXPECT_LT(stored.size(), before.size());
  ASSERT_EQ(form.menuBar()->actions().size(), 1);
  // The toolbar submenu comes from its own layout.
  EXPECT_NE(form.FindMenuAction(6250), nullptr);
}

TEST_F(MainWindowTest, DoubleClickedPanelsRunTheirCommands) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  form.SetStatusPanels(0x1FFF);
  form.resize(1400, 500);
  testsupport::TRecordingCommandFamily edit, file;
  CommandDispatcher().RegisterExecutor(3720, 3720, &edit);
  CommandDispatcher().RegisterExecutor(600, 600, &file);
  TDoc* const doc = reinterpret_cast<TDoc*>(alignof(std::max_align_t));
  CommandManager().PushCommandDoc(doc);
  QTest::mouseDClick(form.StatusPanel(3), Qt::LeftButton);
  QTest::mouseDClick(form.StatusPanel(9), Qt::LeftButton);
  QTest::mouseDClick(form.StatusPanel(11), Qt::LeftButton);  // writing time: nothing
  CommandManager().PopCommandDoc();
  EXPECT_EQ(edit.Ran, std::vector<int32_t>{3720});
  EXPECT_EQ(file.Ran, std::vector<int32_t>{600});
  EXPECT_EQ(form.StatusPanel(3)->toolTip(), QStringLiteral("Insert/Overwrite mode (double click to toggle)"));
  CommandDispatcher().UnregisterExecutor(&edit);
  CommandDispatcher().UnregisterExecutor(&file);
}

TEST_F(MainWindowTest, TheStatusIconsAreDrawnSideBySideWithAHintEach) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));  // with the empty start-up document
  TMainForm& form = MainForm();
  form.SetStatusPanels(0x1FFF);
  form.resize(1400, 500);
  form.show();
  status.Values.SafeCopyCreated = true;
  status.Values.Encrypted = true;
  form.ProvideStatusValues(&status);
  form.UpdateCommandStates();
  QLabel& panel = *form.StatusPanel(4);
  const QPixmap icons = panel.pixmap();
  ASSERT_FALSE(icons.isNull());
  EXPECT_EQ(icons.width(), 2 + 2 * kStatusIconSpacing);
  // The first icon's middle and the second's name their icons; beyond them there is no hint.
  const int left = panel.contentsRect().left() + 2;
  const auto hintAt = [&](int x) {
    QHelpEvent help(QEvent::ToolTip, QPoint(left + x, panel.height() / 2), panel.mapToGlobal(QPoint(left + x, 2)));
    // Straight to the main window's filter: the offscreen tip window keeps later tip events away.
    static_cast<QObject&>(form).eventFilter(&panel, &help);
    return panel.toolTip();
  };
  EXPECT_EQ(hintAt(7), QStringLiteral("Safe Copy created"));
  EXPECT_EQ(hintAt(22), QStringLiteral("Encrypted"));
  EXPECT_EQ(hintAt(40), QString());
  // The icons are drawn: pixels of both differ from the see-through background.
  const QImage drawn = icons.toImage();
  const auto drawnIn = [&](int from) {
    for (int x = from; x < from + 14; ++x)
      for (int y = 0; y < drawn.height(); ++y)
        if (qAlpha(drawn.pixel(x, y)) != 0) return true;
    return false;
  };
  EXPECT_TRUE(drawnIn(2));
  EXPECT_TRUE(drawnIn(2 + kStatusIconSpacing));
  EXPECT_TRUE(form.statusBar()->grab().save(
      QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/status-icons.png")));
}

TEST_F(MainWindowTest, AddToFavoritesShowsTheDocumentInTheFavoritesMenu) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  const std::filesystem::path document = home / "Letter & Notes.rtf";
  CommandDispatcher().ExecuteCommandWithData(200600, TAddToFavoritesOptions{document, "Work"});
  form.UpdateCommandStates();
  QAction* favorites = form.FindMenuAction(1245);
  ASSERT_NE(favorites, nullptr);
  QAction* folder = nullptr;
  for (QAction* action : favorites->menu()->actions())
    if (action->data().toInt() == 1000001000) folder = action;
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QStringLiteral("Work"));
  ASSERT_EQ(folder->menu()->actions().size(), 1);
  QAction* link = folder->menu()->actions().front();
  EXPECT_EQ(link->text(), QStringLiteral("Letter && Notes.rtf"));
  link->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{document.string()});
  // A second refresh replaces the items instead of adding to them.
  CommandManager().Flags |= 0x20;
  form.UpdateCommandStates();
  int folders = 0;
  for (QAction* action : favorites->menu()->actions()) folders += action->data().toInt() == 1000001000;
  EXPECT_EQ(folders, 1);
}

// A link put into the Favorites folder while the program was in the background shows in the
// menu once the program is active again.
TEST_F(MainWindowTest, TheFavoritesMenuIsReadAgainWhenTheProgramIsActivated) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  const std::filesystem::path favorites = form.FavoritesFolder();
  ASSERT_FALSE(favorites.empty());
  EXPECT_EQ(favorites, CommandDispatcher().Environment().FavoritesFolder()) << "where Add to Favorites writes";
  QApplication::processEvents();  // the start's own activation
  form.UpdateCommandStates();
  const auto linkItems = [&form] {
    QStringList captions;
    for (QAction* action : form.FindMenuAction(1245)->menu()->actions())
      if (action->property("Favorite").toBool()) captions << action->text();
    return captions;
  };
  ASSERT_TRUE(linkItems().isEmpty());
  const std::filesystem::path target = home / "Plans.rtf";
  testsupport::WriteFileBytes(target, "{\\rtf1 Plans\\par}");
  std::filesystem::create_directories(favorites);
  std::filesystem::create_symlink(target, favorites / "Plans.lnk");
  form.UpdateCommandStates();
  EXPECT_TRUE(linkItems().isEmpty()) << "read only when asked";
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(form.CommandStatesInvalid());
  form.UpdateCommandStates();
  EXPECT_TRUE(linkItems().isEmpty()) << "not when the program goes to the background";
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(form.CommandStatesInvalid());
  form.UpdateCommandStates();
  EXPECT_EQ(linkItems(), QStringList{QStringLiteral("Plans.rtf")});
}

TEST_F(MainWindowTest, EachPanelHasItsContextMenu) {
  ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));
  TMainForm& form = MainForm();
  EXPECT_EQ(form.StatusBarMenu(6), nullptr);  // no document
  testsupport::TScriptedStateSource source;
  source.Doc = reinterpret_cast<TDoc*>(alignof(std::max_align_t));
  ICommandStateSource& program = CommandManager().StateSource();
  CommandManager().SetStateSource(&source);
  QMenu* spelling = form.StatusBarMenu(6);
  QMenu* writing = form.StatusBarMenu(12);
  QMenu* plain = form.StatusBarMenu(-1);
  CommandManager().SetStateSource(&program);
  ASSERT_TRUE(spelling && writing && plain);
  EXPECT_EQ(TagsOf(*writing), (std::vector<int32_t>{1400, 1401}));
  EXPECT_EQ(TagsOf(*plain), (std::vector<int32_t>{6140}));
  EXPECT_EQ(TagsOf(*spelling).front(), 828);
  EXPECT_EQ(form.StatusBarMenu(11), nullptr);
}

TEST_F(MainWindowTest, HyperlinksToDocumentsOpenInTheProgramWhenAsked) {
  StartRecordingOpens();
  MainForm();  // the window must stand for the command to open a document in
  const std::filesystem::path document = home / "target.rtf";
  testsupport::WriteFileBytes(document, "{\\rtf1 x}");
  Options().LoadSave.OpenHLinksInPlace = true;
  CommandDispatcher().ExecuteCommandWithText(202500, document.string());
  Options().LoadSave.OpenHLinksInPlace = false;
  EXPECT_EQ(opened, std::vector<std::string>{document.string()});
}

// A link to a picture kind that the program opens as a picture of its own (PNG) opens in place;
// one of a kind it does not (".dib") goes to the desktop, not to OpenPath, which would take it
// for a document.
TEST_F(MainWindowTest, AHyperlinkToAPictureOpensInPlaceOnlyWhenTheProgramOpensItAsOne) {
  StartRecordingOpens();
  MainForm();
  const std::filesystem::path png = home / "scan.png", dib = home / "scan.dib";
  testsupport::WriteFileBytes(png, "png");
  testsupport::WriteFileBytes(dib, "BM");
  QTextBrowser desktop;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
  Options().LoadSave.OpenHLinksInPlace = true;
  CommandDispatcher().ExecuteCommandWithText(202500, png.string());
  CommandDispatcher().ExecuteCommandWithText(202500, dib.string());
  Options().LoadSave.OpenHLinksInPlace = false;
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(opened, std::vector<std::string>{png.string()});
  EXPECT_EQ(desktop.source().toLocalFile().toStdString(), dib.string());
}

TEST_F(MainWindowTest, DroppedFilesGoToOpenPath) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/docs/a.rtf")), QUrl(QStringLiteral("https://example.com/b.rtf")),
                QUrl::fromLocalFile(QStringLiteral("/docs/c d.rtf"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_EQ(opened, (std::vector<std::string>{"/docs/a.rtf", "/docs/c d.rtf"}));  // local files only
}

TEST_F(MainWindowTest, TheOptionStorePlacesTheMainWindowAndKeepsItsPlace) {
  ASSERT_TRUE(Startup({"-dls"}));  // saves at the end
  OptionsHost().PlaceMainWindow(40, 50, 700, 480, 0);
  EXPECT_EQ(MainForm().size(), QSize(700, 480));
  EXPECT_FALSE(MainForm().isMaximized());
  const std::optional<std::array<int32_t, 5>> placement = OptionsHost().MainWindowPlacement();
  ASSERT_TRUE(placement);
  EXPECT_EQ((*placement)[2], 700);
  EXPECT_EQ((*placement)[3], 480);
  EXPECT_EQ((*placement)[4], 0);
  OptionsHost().PlaceMainWindow(kUndefined, kUndefined, 0, 0, 2);
  EXPECT_TRUE(MainForm().isMaximized());
  EXPECT_EQ((*OptionsHost().MainWindowPlacement())[4], 2);
  // Once the window is gone the host answers nothing, so the loaded place is kept.
  Shutdown();
  EXPECT_FALSE(OptionsHost().MainWindowPlacement());
}

// Runs the program as a second process with the same folders; -1 when it does not end in time.
int RunSecondInstance(const QStringList& args, const std::filesystem::path& folder) {
  QProcess child;
  child.setWorkingDirectory(QString::fromStdString(folder.string()));
  QEventLoop loop;
  QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  child.start(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/app/quillora"), args);
  if (!child.waitForStarted(10000)) return -2;
  loop.exec();  // the first instance answers while the child runs
  const bool timedOut = child.state() != QProcess::NotRunning;
  if (timedOut) {
    child.kill();
    child.waitForFinished();
  }
  // What the child says goes to the log, bar the offscreen platform's notices about window calls
  // it cannot carry out (as QtMessages.cpp keeps them out of the test processes' own logs).
  for (const QByteArray& line : child.readAllStandardError().split('\n'))
    if (!line.isEmpty() && !line.startsWith("This plugin does not support ")) std::cerr << line.toStdString() << '\n';
  if (timedOut) return -1;
  return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -3;
}

TEST_F(MainWindowTest, ASecondStartHandsItsDocumentOverAndEnds) {
  StartRecordingOpens();
  TMainForm& form = MainForm();
  int& documents = recorded.Count;
  // No -sd: a child that made its own window would not end.
  EXPECT_EQ(RunSecondInstance({"-dls", "-dss", "a.rtf"}, home.Path()), 0);
  EXPECT_EQ(opened, std::vector<std::string>{(home / "a.rtf").string()});

  // With 100 documents open, or with the first one printing, the second runs on its own.
  testsupport::WriteFileBytes(home / "b.rtf", "{\\rtf1 b\\par}");
  testsupport::WriteFileBytes(home / "c.rtf", "{\\rtf1 c\\par}");
  documents = 100;
  EXPECT_EQ(RunSecondInstance({"-dls", "-dss", "-sd", "b.rtf"}, home.Path()), 0);
  documents = 0;
  form.SetPrintMode(true);
  EXPECT_EQ(RunSecondInstance({"-dls", "-dss", "-sd", "c.rtf"}, home.Path()), 0);
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace


namespace {

TEST_F(MainWindowTest, TheLoaderAsksForAPasswordThroughTheMainWindow) {
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TMainForm& form = MainForm();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TEncPswdForOpeningForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    QTest::keyClicks(dialog->PasswordEdt, "typed secret");
    dialog->DlgButtons()->Buttons[dbkOK]->Click();
  });
  TLoadUi& ui = form;
  std::string password;
  EXPECT_TRUE(ui.AskPasswordForOpening(password));
  EXPECT_TRUE(shown);
  EXPECT_EQ(password, "typed secret");
  WipeSecret(RememberedOpenPassword);
}

}  // namespace
