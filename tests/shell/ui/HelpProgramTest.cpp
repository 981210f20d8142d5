// Help in the running program: F1 in a dialog opens the dialog's help page, F1 in a document the
// help's first page, Help ▸ Hot Keys its page; the pages come from the help installed with the
// program and open in the desktop's browser (here a recording one). Help ▸ Quillora Tips and
// About, and the tip a start-up shows once the program has been used a while.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QDialog>
#include <QTest>

#include <filesystem>
#include <string>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "core/Vocabulary.h"
#include "core/ui/RichViewerWidget.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/TipForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/RecordingBrowser.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class HelpProgramTest : public programtest::TProgramTest {
protected:
  void OpenText() {
    testsupport::WriteFileBytes(home / "text.rtf",
                                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain words\\par}");
    ASSERT_TRUE(DocDispatcherInstance()->OpenPath((home / "text.rtf").string()));
    QApplication::processEvents();
  }
  // The page the browser was asked for: a file of the installed help.
  static fs::path HelpFile(const QUrl& url) {
    EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    const fs::path file = url.toLocalFile().toStdString();
    EXPECT_EQ(file.parent_path().filename(), "help");
    EXPECT_EQ(file.parent_path().parent_path().filename(), "en");
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    return file;
  }
  // What the event loop does before it waits: the queued work, then the idle pass.
  static void IdlePass() {
    QApplication::processEvents();
    QApplication::processEvents();
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) emit events->aboutToBlock();
  }
};

TEST_F(HelpProgramTest, F1InADialogOpensItsPageOnceWhenPressedTwice) {
  OpenText();
  testsupport::TRecordingBrowser browser;
  QAction* item = MainForm().FindMenuAction(870);
  ASSERT_NE(item, nullptr);
  bool shown = false;
  programtest::TOnNextModal<QDialog> answer([&](QDialog& dialog) {
    shown = true;
    QTest::keyClick(&dialog, Qt::Key_F1);
    QTest::keyClick(&dialog, Qt::Key_F1);  // a double press opens one page
    QApplication::processEvents();
    dialog.reject();
  });
  item->trigger();  // Tools ▸ Hyphenation...
  EXPECT_TRUE(shown);
  ASSERT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(HelpFile(browser.Opened[0]).filename(), "_hyphenation.htm");
  EXPECT_EQ(browser.PageTitle().toStdString(), "Hyphenation - Quillora Help");
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;
}

TEST_F(HelpProgramTest, F1InADocumentOpensTheHelpsFirstPage) {
  OpenText();
  testsupport::TRecordingBrowser browser;
  PressInDocument(Qt::Key_F1, Qt::NoModifier);
  ASSERT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(HelpFile(browser.Opened[0]).filename(), "index.htm");
  EXPECT_EQ(browser.PageTitle().toStdString(), "Quillora Help");
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(HelpProgramTest, TheHelpMenusHotKeysItemOpensTheHotKeysPage) {
  testsupport::TRecordingBrowser browser;
  QAction* help = MainForm().FindMenuAction(100000);
  QAction* keys = MainForm().FindMenuAction(100070);
  ASSERT_NE(help, nullptr);
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(help->isEnabled());
  ASSERT_TRUE(keys->isEnabled());
  keys->trigger();
  ASSERT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(HelpFile(browser.Opened[0]).filename(), "hotkeys.htm");
  EXPECT_EQ(browser.PageTitle().toStdString(), "Hot Keys - Quillora Help");
}

// "Quillora on The Web" and "How to Get Support" open the maker's web site, the one address the
// program knows it by, and its support page.
TEST_F(HelpProgramTest, TheWebAndSupportItemsOpenTheMakersSite) {
  testsupport::TRecordingBrowser browser;
  const std::string site(WebSiteAddress);
  ASSERT_EQ(site.rfind("https://", 0), 0u) << site;
  struct TCase {
    int32_t Command;
    std::string Address;
  };
  for (const TCase& c : {TCase{101120, site}, TCase{100090, site + "support"}}) {
    SCOPED_TRACE(c.Command);
    QAction* item = MainForm().FindMenuAction(c.Command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    browser.Opened.clear();
    item->trigger();
    QApplication::processEvents();
    ASSERT_EQ(browser.Opened.size(), 1u);
    EXPECT_EQ(browser.Opened[0].toString().toStdString(), c.Address);
  }
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(HelpProgramTest, TheTipsWindowGoesForwardAndBackAndRemembersTheStartUpChoice) {
  testsupport::TRecordingBrowser browser;
  QAction* item = MainForm().FindMenuAction(101100);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  ASSERT_TRUE(Options().Internal.AdviseAtStartUp);
  bool shown = false;
  QString first, second, back;
  bool prevAtFirst = true, prevAfterNext = false, prevBack = true;
  WhenModal<TTipForm>([&](TTipForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "Quillora Tips");
    EXPECT_EQ(form.size(), QSize(490, 260));
    EXPECT_TRUE(form.StartUpChkBx->isChecked()) << "from the option";
    first = form.Viewer->ShownText();
    prevAtFirst = form.PrevBtn->isEnabled();
    KeepPicture(form, "tips-window.png");
    QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    second = form.Viewer->ShownText();
    prevAfterNext = form.PrevBtn->isEnabled();
    QTest::mouseClick(form.PrevBtn, Qt::LeftButton);
    back = form.Viewer->ShownText();
    prevBack = form.PrevBtn->isEnabled();
    // More... opens the tip's help page when it has one; step on until a tip does.
    for (int i = 0; i < 40 && !form.DetailsBtn->isEnabled(); ++i) QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    EXPECT_TRUE(form.DetailsBtn->isEnabled());
    QTest::mouseClick(form.DetailsBtn, Qt::LeftButton);
    form.StartUpChkBx->setChecked(false);
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  item->trigger();
  for (int i = 0; i < 400 && !shown; ++i) QTest::qWait(25);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(first.isEmpty());
  EXPECT_FALSE(first.contains(QLatin1Char('^'))) << "the markup is not shown";
  EXPECT_FALSE(prevAtFirst) << "nothing before the first tip";
  EXPECT_NE(second, first);
  EXPECT_TRUE(prevAfterNext);
  EXPECT_EQ(back, first) << "Previous returns to the same first tip";
  EXPECT_FALSE(prevBack);
  ASSERT_EQ(browser.Opened.size(), 1u) << "More... opened the tip's page";
  EXPECT_TRUE(fs::is_regular_file(HelpFile(browser.Opened[0])));
  EXPECT_FALSE(Options().Internal.AdviseAtStartUp) << "the box's state is the option";
  Options().Internal.AdviseAtStartUp = true;
}

TEST_F(HelpProgramTest, AboutNamesTheVersionTheCipherAndTheLibraries) {
  QAction* item = MainForm().FindMenuAction(101220);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool shown = false;
  std::string text;
  WhenModal<TAboutForm>([&](TAboutForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "About Quillora");
    text = form.Lbl->text().toStdString();
    KeepPicture(form, "about-box.png");
    // The picture stands at 10,10 in its frame: silver at the top left, dark grey at the bottom right.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixelColor(9, 9), QColor(192, 192, 192));
    EXPECT_EQ(shot.pixelColor(140, 278), QColor(64, 64, 64));
    QTest::mouseClick(form.OkBtn, Qt::LeftButton);
  });
  item->trigger();
  for (int i = 0; i < 400 && !shown; ++i) QTest::qWait(25);
  ASSERT_TRUE(shown);
  EXPECT_EQ(text.substr(0, text.find("\n\n")), "Quillora Word Processor (version 2.0.1.0)\nCipher strength: 256-bit");
  for (const char* credit : {"PC1", "Qt", "libjpeg", "zlib", "giflib", "FreeType", "Fontconfig", "ICU", "Expat",
                             "Hunspell", "MyThes", "xkbcommon", "libcurl"})
    EXPECT_NE(text.find(credit), std::string::npos) << credit;
}

// After five runs, a start without documents shows a tip once it is under way; a start that the
// user asked for no tips does not.
TEST_F(HelpProgramTest, AProgramUsedAWhileShowsATipAtStartUp) {
  RestartWithSettings();
  RestartWithSettings();  // the first run with settings wrote them
  fs::path settings;
  for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
    if (entry.is_regular_file() && testsupport::ReadFileBytes(entry.path()).find("\"RunCount\"=dword:") != std::string::npos)
      settings = entry.path();
  ASSERT_FALSE(settings.empty()) << "the settings file holds the run count";
  auto startWithRunCount = [&](const char* count, bool advise) {
    SetMessagePresenter(nullptr);
    Shutdown();
    std::string bytes = testsupport::ReadFileBytes(settings);
    const size_t at = bytes.find("\"RunCount\"=dword:");
    bytes.replace(at, std::string("\"RunCount\"=dword:00000000").size(), std::string("\"RunCount\"=dword:") + count);
    const size_t advice = bytes.find("\"AdviseAtStartUp\"=dword:");
    EXPECT_NE(advice, std::string::npos) << "the settings hold the tips option";
    if (advice != std::string::npos)
      bytes.replace(advice, std::string("\"AdviseAtStartUp\"=dword:00000000").size(),
                    std::string("\"AdviseAtStartUp\"=dword:") + (advise ? "00000001" : "00000000"));
    testsupport::WriteFileBytes(settings, bytes);
    ASSERT_TRUE(Startup({}));
    SetMessagePresenter(&presenter);
  };
  bool shown = false;
  std::string firstTip;
  WhenModal<TTipForm>([&](TTipForm& form) {
    shown = true;
    firstTip = form.Viewer->ShownText().toStdString();
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  startWithRunCount("00000006", true);
  IdlePass();
  for (int i = 0; i < 400 && !shown; ++i) QTest::qWait(25);  // the tip is up within the pass already
  EXPECT_TRUE(shown) << "a tip at start-up";
  EXPECT_FALSE(firstTip.empty());
  // Shown once: the idle passes after it show no other.
  shown = false;
  WhenModal<TTipForm>([&](TTipForm& form) {
    shown = true;
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  IdlePass();
  IdlePass();
  EXPECT_FALSE(shown);
  startWithRunCount("00000006", false);
  IdlePass();
  IdlePass();
  EXPECT_FALSE(shown) << "no tip when the option is off";
  startWithRunCount("00000002", true);
  IdlePass();
  IdlePass();
  EXPECT_FALSE(shown) << "no tip in the first runs";
}

}  // namespace
