#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <cstdlib>
#include <unistd.h>

#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/DocArea.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "window/ui/DocFormPlacement.h"
#include "document/Par.h"
#include "window/ui/DocFormWidget.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

// The program started from a folder of documents, as a user starts it there.
class DocumentStartUpTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    fs::create_directories(home / "docs");
    testsupport::WriteFileBytes(home / "docs/a.rtf", "{\\rtf1 Alpha\\par}");
    testsupport::WriteFileBytes(home / "docs/b.rtf", "{\\rtf1 Beta\\par}");
    launchFolder = fs::current_path();
    fs::current_path(home / "docs");
    app = std::make_unique<QApplication>(gArgc, gArgv);
  }
  void TearDown() override {
    Shutdown();
    app.reset();
    fs::current_path(launchFolder);
  }
  std::vector<std::string> SubWindowTitles() {
    std::vector<std::string> titles;
    for (QMdiSubWindow* window : MainForm().MdiArea().subWindowList()) titles.push_back(window->windowTitle().toStdString());
    return titles;
  }

  testsupport::TempDir home;
  fs::path launchFolder;
  std::unique_ptr<QApplication> app;
};

TEST_F(DocumentStartUpTest, CommandLineDocumentsOpenInOrderFromTheLaunchFolder) {
  ASSERT_TRUE(Startup({"-dls", "-dss", "a.rtf", "b.rtf"}));
  TDocDispatcher& documents = *DocDispatcherInstance();
  ASSERT_EQ(documents.DocCount(), 2);  // no empty new document beside them
  EXPECT_EQ(documents.Docs()[0]->Doc->FileName, home / "docs/a.rtf");
  EXPECT_EQ(documents.Docs()[1]->Doc->FileName, home / "docs/b.rtf");
  EXPECT_EQ(documents.ActiveDoc(), documents.Docs()[1]->Doc.get());
  EXPECT_EQ(SubWindowTitles(), (std::vector<std::string>{"a.rtf", "b.rtf"}));
  QMdiSubWindow* active = MainForm().MdiArea().activeSubWindow();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->windowTitle().toStdString(), "b.rtf");
  // The document's own window stands there.
  EXPECT_EQ(active, DocFormWidgetOf(*documents.Docs()[1]->Doc));
  EXPECT_TRUE(MainForm().isVisible());
  QApplication::processEvents();
  const QPixmap shot = MainForm().grab();
  EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/startup-documents.png")));

  // The user activates the first window: it becomes the active document.
  MainForm().MdiArea().setActiveSubWindow(MainForm().MdiArea().subWindowList()[0]);
  EXPECT_EQ(documents.ActiveDoc(), documents.Docs()[0]->Doc.get());
  // Dropping an open file only activates it.
  EXPECT_FALSE(MainForm().OpenPath((home / "docs/b.rtf").string()));
  EXPECT_EQ(documents.DocCount(), 2);
  EXPECT_EQ(documents.ActiveDoc(), documents.Docs()[1]->Doc.get());
}

// A web page named on the command line is opened like any document: its content decides the
// format, and a page is no format of its own, so it is read as plain text under its own name.
TEST_F(DocumentStartUpTest, AWebPageNamedOnTheCommandLineOpensAsATextDocument) {
  testsupport::WriteFileBytes(home / "docs/page.html", "<p>Named <i>page</i></p>");
  ASSERT_TRUE(Startup({"-dls", "-dss", "page.html"}));
  TDocDispatcher& documents = *DocDispatcherInstance();
  ASSERT_EQ(documents.DocCount(), 1);
  TDoc& doc = *documents.Docs()[0]->Doc;
  EXPECT_EQ(doc.FileName, home / "docs/page.html");
  TPar* par = doc.ParAt(0);
  par->BuildUnicodeText();
  const std::u16string text(par->UnicodeChars(), par->UnicodeChars() + par->CharCount());
  EXPECT_EQ(text.rfind(u"<p>Named <i>page</i></p>", 0), 0u) << "the tags are the text";
  EXPECT_EQ(SubWindowTitles(), (std::vector<std::string>{"page.html"}));
}

TEST_F(DocumentStartUpTest, TheSwitchesDecideWhatStartUpOpens) {
  struct TCase {
    std::vector<std::string> Args;
    int Documents;
    std::vector<int32_t> Printed;
  };
  const TCase cases[] = {
      {{"-dls", "-dss"}, 1, {}},                  // nothing given: one new document
      {{"-dls", "-dss", "-n"}, 0, {}},            // DontCreateNewDoc
      {{"-dls", "-dss", "-sd", "a.rtf"}, 1, {}},  // ShutDown closes after start-up
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Startup(c.Args));
    EXPECT_EQ(DocDispatcherInstance()->DocCount(), c.Documents) << c.Args.back();
    Shutdown();
  }
}

}  // namespace
