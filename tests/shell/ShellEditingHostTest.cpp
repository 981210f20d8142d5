// Editing's requests answered by the program: progress in the main window, activation through the
// document dispatcher; and the caret of a document the dispatcher places.
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "support/NoProgramEnvironment.h"
#include "shell/ShellDocumentsTest.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/ShellEditingHost.h"
#include "support/RecordingExecutor.h"
#include "support/ScriptedLoadUi.h"

namespace {

namespace fs = std::filesystem;

class ShellEditingHostTest : public ShellDocumentsTest {
protected:
  void SetUp() override {
    ShellDocumentsTest::SetUp();
    // Spelling as you type and the tool commands register as the program makes them.
    editingHost.ProvideSpellingRestart([this](TDoc& doc) { spellingRestartedFor.push_back(&doc); });
    editingHost.ProvideMouseTool([this] { return mouseTool; });
    RegisterEditingHost(&editingHost);
  }
  void TearDown() override {
    RegisterEditingHost(nullptr);
    ShellDocumentsTest::TearDown();
  }
  testsupport::TScriptedLoadUi progress;
  TNoProgramEnvironment environment;  // the main window's insert/overwrite switch
  std::vector<TDoc*> findWindowsClosedFor;
  std::vector<TDoc*> spellingRestartedFor;
  int32_t mouseTool = 0;
  TShellEditingHost editingHost{dispatcher, progress, environment,
                                [this](TDoc& doc) { findWindowsClosedFor.push_back(&doc); }};
};

TEST_F(ShellEditingHostTest, ProgressGoesToTheMainWindowAndEndsOnce) {
  EXPECT_FALSE(EditingHost().ShowingProgress());
  EditingHost().ShowProgress("Undoing Typing ...", 60);
  EXPECT_TRUE(EditingHost().ShowingProgress());
  EditingHost().StepProgress(5);
  EditingHost().EndProgress();
  EditingHost().EndProgress();
  EditingHost().StepProgress(6);
  EXPECT_FALSE(EditingHost().ShowingProgress());
  EXPECT_EQ(progress.Log, (std::vector<std::string>{"start 60 Undoing Typing ...", "step 5", "end"}));
}

TEST_F(ShellEditingHostTest, ADocumentIsActivatedThroughTheDispatcher) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 Alpha\\par}").string()));
  ASSERT_TRUE(dispatcher.OpenPath(Write("b.rtf", "{\\rtf1 Beta\\par}").string()));
  TDoc& first = *dispatcher.Docs()[0]->Doc;
  EditingHost().ActivateDocument(first);
  EXPECT_EQ(dispatcher.ActiveDoc(), &first);
  EXPECT_EQ(placement.Active, &first);
}

// Typing at the caret of a freshly opened document continues the text there: the caret's
// attributes are those of its first character, not an empty set (which typed invisible text).
TEST_F(ShellEditingHostTest, TheCaretOfAPlacedDocumentTakesTheAttributesOfItsText) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("big.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40\\i Big\\par}").string()));
  TDoc& doc = *dispatcher.Docs()[0]->Doc;
  TCharFormat first{};
  GetCharAttrsAt(doc, TDocPos{0, 1, 0, 0}, first);
  EXPECT_TRUE(doc.Edit.CurrentCharAttrs == first);
  EXPECT_TRUE(doc.Edit.TypingAttrs == first);
}

TEST_F(ShellEditingHostTest, OverwriteModeIsTheMainWindowsSwitch) {
  EXPECT_FALSE(EditingHost().OverwriteMode());
  environment.ToggleOverwriteMode();
  EXPECT_TRUE(EditingHost().OverwriteMode());
  environment.ToggleOverwriteMode();
  EXPECT_FALSE(EditingHost().OverwriteMode());
}

TEST_F(ShellEditingHostTest, TheDispatchersOptionKeepsAnEmptyDocumentsSections) {
  EXPECT_TRUE(EditingHost().MayTakeSourceSections());
  dispatcher.Flags |= dfKeepOwnSections;
  EXPECT_FALSE(EditingHost().MayTakeSourceSections());
  dispatcher.Flags &= static_cast<uint16_t>(~dfKeepOwnSections);
  EXPECT_TRUE(EditingHost().MayTakeSourceSections());
}

// The main window's mode commands run on the document they are for, made the active one; a
// document outside the dispatcher has its header/footer editing toggled directly.
TEST_F(ShellEditingHostTest, ModeCommandsRunOnTheirDocumentThroughTheCommandManager) {
  testsupport::TRecordingExecutor executor;
  std::vector<std::pair<int32_t, TDoc*>> ran;
  executor.OnRun = [&](int32_t command) { ran.emplace_back(command, dispatcher.ActiveDoc()); };
  CommandManager().SetExecutor(&executor);
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 Alpha\\par}").string()));
  ASSERT_TRUE(dispatcher.OpenPath(Write("b.rtf", "{\\rtf1 Beta\\par}").string()));
  TDoc& first = *dispatcher.Docs()[0]->Doc;
  EditingHost().RunModeCommand(first, kModeSwitchHeaderFooter);
  EditingHost().RunModeCommand(first, kModeWhiteSpace);
  CommandManager().SetExecutor(nullptr);
  const std::vector<std::pair<int32_t, TDoc*>> expected = {{7350, &first}, {8110, &first}};
  EXPECT_EQ(ran, expected);

  TDoc loose(true);
  loose.InitNew();
  EditingHost().RunModeCommand(loose, kModeHeaderFooter);
  EXPECT_TRUE(loose.IsEditingHeaderFooter());
  EXPECT_EQ(findWindowsClosedFor, std::vector<TDoc*>{&loose}) << "entering header/footer editing closes them";
  EditingHost().RunModeCommand(loose, kModeHeaderFooter);
  EXPECT_FALSE(loose.IsEditingHeaderFooter());
  EXPECT_EQ(findWindowsClosedFor.size(), 1u) << "leaving it does not";
}

// After a linked undo or redo the idle work activates the document later, once it registered;
// without it the document is activated at once.
TEST_F(ShellEditingHostTest, ActivationWaitsForTheIdleWorkWhileItIsRegistered) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 Alpha\\par}").string()));
  ASSERT_TRUE(dispatcher.OpenPath(Write("b.rtf", "{\\rtf1 Beta\\par}").string()));
  TDoc& first = *dispatcher.Docs()[0]->Doc;
  TDoc& second = *dispatcher.Docs()[1]->Doc;
  ASSERT_EQ(dispatcher.ActiveDoc(), &second);
  std::vector<TDoc*> later;
  editingHost.ProvideActivation([&later](TDoc& doc) { later.push_back(&doc); });
  EditingHost().ActivateDocument(first);
  EXPECT_EQ(later, std::vector<TDoc*>{&first});
  EXPECT_EQ(dispatcher.ActiveDoc(), &second) << "the idle work activates it, not the request";
  editingHost.ProvideActivation(nullptr);
  EditingHost().ActivateDocument(first);
  EXPECT_EQ(dispatcher.ActiveDoc(), &first);
  EXPECT_EQ(later.size(), 1u);
}

// Spelling as you type and the tool commands register with the host while they stand; a request
// after they withdrew is an error that names what is missing, never a silent answer.
TEST_F(ShellEditingHostTest, SpellingAndThePointerToolAreAskedOfWhatRegistered) {
  TDoc doc(true);
  doc.InitNew();
  spellingRestartedFor.clear();
  EditingHost().RestartSpellChecking(doc);
  EXPECT_EQ(spellingRestartedFor, std::vector<TDoc*>{&doc});

  const struct {
    int32_t Tool;
    TPointerTool Expected;
  } cases[] = {{0, ptNormal}, {1, ptNormal}, {2, ptFormatBrush}, {3, ptNormal},
               {4, ptHighlight}, {5, ptFontColor}, {6, ptNormal}};
  for (const auto& c : cases) {
    mouseTool = c.Tool;
    EXPECT_EQ(EditingHost().PointerTool(), c.Expected) << "mouse tool " << c.Tool;
  }

  editingHost.ProvideSpellingRestart(nullptr);
  editingHost.ProvideMouseTool(nullptr);
  EXPECT_THROW(EditingHost().RestartSpellChecking(doc), std::logic_error);
  EXPECT_THROW(EditingHost().PointerTool(), std::logic_error);
}

TEST_F(ShellEditingHostTest, AHostWithoutTheRoutineThatClosesTheFindWindowsIsRefused) {
  EXPECT_THROW(TShellEditingHost(dispatcher, progress, environment, nullptr), std::invalid_argument);
}

}  // namespace
