// The Vavuro Ruze's commands in the real program: Append to Vavuro Ruze gathers a selection,
// Paste from Vavuro Ruze puts it into another document window, Empty Vavuro Ruze leaves nothing
// to paste; the commands are enabled as their rules say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "files/SaveCommands.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"
#include "ProgramTestSupport.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class VavuroRuzeProgramTest : public programtest::TProgramTest {
protected:
  TDoc& NewDocument(const WideString& text) {
    CommandDispatcher().ExecuteCommand(100);
    TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(doc, typing);
    QTest::qWait(20);
    return doc;
  }
  static std::string FirstParagraph(const TDoc& doc) { return ParagraphText(doc, doc.StoryStart(stMain)); }
  static std::string ParagraphText(const TDoc& doc, int32_t index) {
    const TPar* par = doc.ParAt(index);
    return std::string(reinterpret_cast<const char*>(par->CharCodes().Data()), static_cast<size_t>(par->CharCount() - 1));
  }
  // The event loop runs (and empties, so that the idle pass runs) for a while.
  static void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  }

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

// Command 6400 shows the Vavuro Ruze in a window of its own in the document area (no tab of its
// own, checked in the menus), Save writes its own file, and 6400 again hides the window while
// the collection stays for pasting.
TEST_F(VavuroRuzeProgramTest, ItsWindowShowsTheCollectionSavesItsFileAndHidesAgain) {
  TCommandDispatcher& commands = CommandDispatcher();
  TDoc& source = NewDocument(u"Gathered words stay behind");
  source.Edit.Selection.SetRange(0, 0, 0, 14);
  source.Edit.Caret = TDocPos{0, 14, 0, 0};
  commands.ExecuteCommand(3440);
  TDocDispatcher& documents = *DocDispatcherInstance();
  const int open = documents.DocCount();
  EXPECT_FALSE(CommandManager().IsCommandChecked(6400));

  commands.ExecuteCommand(6400);
  QTest::qWait(50);
  TDoc* held = documents.ShownVavuroRuze();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(documents.ActiveDoc(), held);
  EXPECT_EQ(documents.DocCount(), open) << "not in the document list";
  TDocFormWidget* widget = DocFormWidgetOf(*held);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->mdiArea(), &MainForm().MdiArea());
  EXPECT_EQ(widget->windowTitle(), QStringLiteral("Vavuro Ruze"));
  EXPECT_TRUE(CommandManager().IsCommandChecked(6400));
  EXPECT_FALSE(commands.IsCommandEnabled(3480)) << "never pasted into itself";
  EXPECT_EQ(FirstParagraph(*held), "Gathered words");
  // Gathered and not saved, it is modified; the status bar's panel never says so.
  ASSERT_NE(held->Modified, 0);
  MainForm().SetStatusPanels(0x1FFF);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(MainForm().StatusPanel(2)->text(), QString()) << "the status bar never calls it modified";
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/vavuro-ruze-window.png")));

  commands.ExecuteCommand(180);
  const std::filesystem::path file = VavuroRuzeFileName();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(testsupport::ReadFileBytes(file).find("Gathered words"), std::string::npos);
  EXPECT_EQ(held->FileName, file) << "it keeps its own name";
  EXPECT_EQ(held->Modified, 0);

  commands.ExecuteCommand(6400);
  QTest::qWait(20);
  EXPECT_EQ(documents.ShownVavuroRuze(), nullptr);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(widget->mdiArea(), nullptr);
  ASSERT_NE(documents.ActiveDoc(), nullptr);
  EXPECT_NE(documents.Entry(*documents.ActiveDoc()), nullptr) << "one of the open documents is the active one again";
  EXPECT_FALSE(CommandManager().IsCommandChecked(6400));
  EXPECT_TRUE(commands.IsCommandEnabled(3480)) << "the collection stays";
  // Shown once more, the same window comes back.
  commands.ExecuteCommand(6400);
  QTest::qWait(20);
  EXPECT_EQ(documents.ShownVavuroRuze(), held);
  EXPECT_EQ(DocFormWidgetOf(*held), widget);
  EXPECT_TRUE(widget->isVisible());
}

// Collecting in the running program: what another document copies goes into the main text of
// the Vavuro Ruze at the next idle pass, header editing in it ended first. A failure of a
// sensitive operation in the Vavuro Ruze closes its window and frees it; 6400 then shows a new one.
TEST_F(VavuroRuzeProgramTest, CollectingLeavesHeaderEditingAndAFailureInItFreesIt) {
  TCommandDispatcher& commands = CommandDispatcher();
  TDoc& source = NewDocument(u"Copied words stay behind");
  TDocDispatcher& documents = *DocDispatcherInstance();
  commands.ExecuteCommand(6400);
  QTest::qWait(50);
  TDoc* held = documents.ShownVavuroRuze();
  ASSERT_NE(held, nullptr);
  // Emptied first (a collection an earlier run saved may be there), the caret at its end.
  if (commands.IsCommandEnabled(3460)) commands.ExecuteCommand(3460);
  commands.ExecuteCommand(7200);
  QTest::qWait(20);
  ASSERT_TRUE(held->IsEditingHeaderFooter());
  // What the clipboard held before collecting was switched on is not collected.
  RunEventLoop(50);
  commands.ExecuteCommand(3485);
  ASSERT_TRUE(CommandManager().IsCommandChecked(3485));
  documents.ActivateDoc(source);
  RunEventLoop(50);
  ASSERT_EQ(documents.ActiveDoc(), &source);
  source.Edit.Selection.SetRange(0, 0, 0, 12);
  source.Edit.Caret = TDocPos{0, 12, 0, 0};
  commands.ExecuteCommand(3340);
  RunEventLoop(200);
  EXPECT_FALSE(held->IsEditingHeaderFooter()) << "header editing ended";
  EXPECT_EQ(ParagraphText(*held, held->StoryEnd(stMain)), "Copied words") << "collected at the end of the main text";
  documents.ActivateDoc(*held);
  RunEventLoop(50);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/vavuro-ruze-collected.png")));

  presenter.Click(mbkOK);
  documents.EnterSensitiveOperation(*held);
  OpenDocList().SensitiveOperationFailed(*held, "broken");
  RunEventLoop(100);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown.back().Text.find("raised while executing sensitive operation"), std::string::npos);
  EXPECT_EQ(documents.ShownVavuroRuze(), nullptr);
  EXPECT_FALSE(ClipboardManager().VavuroRuzeLoaded()) << "freed";
  EXPECT_FALSE(documents.InSensitiveOperation());
  commands.ExecuteCommand(6400);
  QTest::qWait(20);
  ASSERT_NE(documents.ShownVavuroRuze(), nullptr);
  EXPECT_NE(documents.ShownVavuroRuze(), held) << "a new one";
}

// The Vavuro Ruze's window goes with its document when the program shuts down, though no event
// loop runs afterwards to carry out its deferred deletion.
TEST_F(VavuroRuzeProgramTest, ShutDownFreesItsWindow) {
  TDoc& source = NewDocument(u"Gathered words stay behind");
  source.Edit.Selection.SetRange(0, 0, 0, 14);
  source.Edit.Caret = TDocPos{0, 14, 0, 0};
  CommandDispatcher().ExecuteCommand(3440);
  ASSERT_TRUE(ClipboardManager().VavuroRuzeLoaded());
  QPointer<TDocFormWidget> window = DocFormWidgetOf(ClipboardManager().GetVavuroRuze().Document());
  ASSERT_FALSE(window.isNull());
  Shutdown();
  EXPECT_TRUE(window.isNull());
}

}  // namespace
