// The Vavuro Ruze's commands in the real program: Append to Vavuro Ruze gathers a selection,
// Paste from Vavuro Ruze puts it into another document window, Empty Vavuro Ruze leaves nothing
// to paste; the commands are enabled as their rules say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"

namespace {

int gArgc = 1;
char gName[] = "tests";
char* gArgv[] = {gName, nullptr};

class VavuroRuzeProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    app = std::make_unique<QApplication>(gArgc, gArgv);
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    SetMessagePresenter(&presenter);
    MainForm().resize(900, 600);
    MainForm().show();
    QTest::qWait(50);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    Shutdown();
    app.reset();
  }
  TDoc& NewDocument(const WideString& text) {
    CommandDispatcher().ExecuteCommand(100);
    TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(doc, typing);
    QTest::qWait(20);
    return doc;
  }
  static std::string FirstParagraph(const TDoc& doc) {
    const TPar* par = doc.ParAt(doc.StoryStart(stMain));
    return std::string(reinterpret_cast<const char*>(par->CharCodes().Data()), static_cast<size_t>(par->CharCount() - 1));
  }

  testsupport::TempDir home;
  std::unique_ptr<QApplication> app;
  TScriptedMessagePresenter presenter;
};

TEST_F(VavuroRuzeProgramTest, AnAppendedSelectionPastesIntoAnotherWindowUntilEmptied) {
  TCommandDispatcher& commands = CommandDispatcher();
  TDoc& source = NewDocument(u"Gathered words stay behind");
  source.Edit.Selection.SetRange(0, 0, 0, 14);
  source.Edit.Caret = TDocPos{0, 14, 0, 0};
  EXPECT_TRUE(commands.IsCommandEnabled(3440));
  EXPECT_FALSE(commands.IsCommandEnabled(3480)) << "nothing gathered yet";
  commands.ExecuteCommand(3440);
  EXPECT_EQ(FirstParagraph(source), "Gathered words stay behind") << "appending copies";
  EXPECT_TRUE(commands.IsCommandEnabled(3460));

  TDoc& target = NewDocument(u"Into: ");
  ASSERT_NE(&target, &source);
  EXPECT_TRUE(commands.IsCommandEnabled(3480));
  commands.ExecuteCommand(3480);
  QTest::qWait(50);
  EXPECT_EQ(FirstParagraph(target), "Into: Gathered words");
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/vavuro-ruze-paste.png")));

  commands.ExecuteCommand(3460);
  EXPECT_FALSE(commands.IsCommandEnabled(3480));
  EXPECT_FALSE(commands.IsCommandEnabled(3460));
}

}  // namespace
