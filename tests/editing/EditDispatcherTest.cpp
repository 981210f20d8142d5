// The edit dispatcher: one action as one operation, the action table, empty and windowless
// operations, failures part-way, the painting-deferred flag and linked operations of two
// documents.
#include <gtest/gtest.h>

#include <stdexcept>

#include "editing/EditingHost.h"
#include "editing/Operation.h"
#include "support/ScriptedEditingHost.h"
#include "support/ViewWindowFactory.h"
#include "tests/document/DocTestSupport.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

using namespace edittest;

// Puts a fake document host in place for each test. GoogleTest makes a new fixture object per
// test, so failures and counts recorded by the host do not carry over, and TearDown unregisters
// the host before the member is destroyed.
class DispatcherTest : public testing::Test {
protected:
  void SetUp() override { RegisterDocHost(&Host); }
  void TearDown() override { RegisterDocHost(nullptr); }
  doctest::FakeHost Host;
};

// Some actions have no single kind: the kind then depends on the arguments, as the checks below
// the table show, so code that names an operation has to ask OperationKind rather than read the
// table entry.
TEST(EditActionTable, KindsAndHoldViewAreThoseOfTheTable) {
  struct Case {
    int action;
    uint8_t kind;
    bool holdView;
  };
  const Case cases[] = {{0, 1, true},   {1, 5, false},  {5, 4, true},   {11, 27, true}, {13, 15, false},
                        {16, 20, false}, {18, 13, false}, {31, 0, false}, {36, 46, false}, {44, 16, false},
                        {54, 36, false}, {57, 60, false}, {66, 62, false}, {74, 41, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(EditAction(c.action)->Kind, c.kind);
    EXPECT_EQ(EditAction(c.action)->HoldView, c.holdView);
  }
  EXPECT_FALSE(EditAction(24)->PaintingDeferred);
  // An action number without an entry gives null, not a default entry.
  EXPECT_EQ(EditAction(75), nullptr);
  TResetToStyleArgs reset;
  reset.CharFormatting = 1;
  EXPECT_EQ(reset.OperationKind(), 9);
  reset.CharFormatting = 0;
  EXPECT_EQ(reset.OperationKind(), 5);
  TChangeParagraphByArgs change;
  change.Mode = 7;
  EXPECT_EQ(change.OperationKind(), 58);
  TConvertTextArgs convert;
  convert.Conversion = 4;
  EXPECT_EQ(convert.OperationKind(), 32);
  EXPECT_STREQ(OperationName(convert.OperationKind()), "change case (sentence)");
}

TEST_F(DispatcherTest, AKindOverrideNamesTheEntry) {
  auto doc = MakeDoc({"text"});
  // The null pointer only tells the template which argument type, and so which action, is meant;
  // it is never read. The object must stay named and alive while commands run, because its
  // destructor puts the former routines back.
  const TScopedEditAction move(static_cast<TMoveOrCopyRangeArgs*>(nullptr),
                               std::function<void(TDoc&, TMoveOrCopyRangeArgs&)>(
                                   [](TDoc& d, TMoveOrCopyRangeArgs&) { InsertAtCaret(d, "m"); }));
  TMoveOrCopyRangeArgs args;
  ExecuteCommand(*doc, args);
  EXPECT_STREQ(UndoHistory(*doc).Operations.back()->Name(), "paste");
  // The override applies to the next committed operation only. The same command is "paste" without
  // it and "Drag & Drop" with it, and the commit sets the field back to kNoKindOverride.
  SetKindOverride(*doc, okDragDrop);
  ExecuteCommand(*doc, args);
  EXPECT_STREQ(UndoHistory(*doc).Operations.back()->Name(), "Drag & Drop");
  EXPECT_EQ(UndoHistory(*doc).KindOverride, kNoKindOverride) << "consumed by the commit";
}

TEST_F(DispatcherTest, AnEmptyOperationIsNotCommittedAndLeavesModifiedAlone) {
  auto doc = MakeDoc({"text"});
  // The routine adds no sub-operation, and that is what makes the operation empty.
  const TScopedEditAction nothing(static_cast<TFormatFontArgs*>(nullptr),
                                  std::function<void(TDoc&, TFormatFontArgs&)>([](TDoc&, TFormatFontArgs&) {}));
  // Cleared first, so that a command which wrongly marked the document as modified would show.
  doc->Modified = 0;
  TFormatFontArgs args;
  ExecuteCommand(*doc, args);
  EXPECT_FALSE(CanUndo(*doc));
  EXPECT_EQ(doc->Modified, 0);
  EXPECT_EQ(Host.Sensitive, 0);
  EXPECT_FALSE(doc->Flag(dfDispatching));
  EXPECT_FALSE(doc->Flag(dfPaintingDeferred));
}

TEST_F(DispatcherTest, AWindowlessDocumentChangesWithoutHistoryOrPostEditWork) {
  auto doc = MakeDoc({"text"}, true);
  TTyping typing;
  // Compared again after typing: flags pushed during a command must be popped by its end, in a
  // windowless document too.
  const int32_t depth = doc->FlagStackDepth();
  // Each key is a command of its own, so the caret goes from 0 to 1 to 2. TTyping marks the newest
  // history entry only when LastDoneIndex went up by one; here it must not, since the history
  // stays empty.
  typing.Keys(*doc, "ab");
  EXPECT_EQ(ParText(*doc, 0), "abtext<2>");
  EXPECT_FALSE(CanUndo(*doc));
  EXPECT_TRUE(UndoHistory(*doc).Operations.empty());
  EXPECT_EQ(doc->Edit.Caret.Char, 2);
  EXPECT_EQ(doc->Edit.PostActions.FirstPageToRepaginate, static_cast<int32_t>(kUndefined)) << "no post-edit work ran";
  EXPECT_EQ(Host.Sensitive, 0);
  EXPECT_EQ(doc->FlagStackDepth(), depth);
  EXPECT_FALSE(doc->Flag(dfDispatching));
  EXPECT_FALSE(doc->Flag(dfPaintingDeferred));
}

TEST_F(DispatcherTest, AFailurePartWayTakesBackWhatWasApplied) {
  auto doc = MakeDoc({"some text", "more"});
  TTyping typing;
  // One finished entry goes in first, so the test can also tell that a failing command leaves
  // earlier history alone.
  typing.Keys(*doc, "x");
  const std::string before = SerializeModel(*doc);
  const int32_t entries = static_cast<int32_t>(UndoHistory(*doc).Operations.size());
  const TScopedEditAction failing(static_cast<TJoinParagraphsArgs*>(nullptr),
                                  std::function<void(TDoc&, TJoinParagraphsArgs&)>([](TDoc& d, TJoinParagraphsArgs&) {
                                    // Two changes are recorded before the failure, so taking back
                                    // only the last would not be enough. The text becomes
                                    // "xonesome text", and the deletion from character 3 to
                                    // character 1 of the next paragraph joins "xon" and "ore".
                                    InsertAtCaret(d, "one");
                                    TDocRange range;
                                    MakeDocRange(0, 3, 1, 1, range);
                                    auto del = TInsDelOperation::ForDeletion(d, range);
                                    // Called before the operation is handed over, as in
                                    // InsertAtCaret and DeleteBeforeCaret; after the move, del no
                                    // longer holds it.
                                    del->Undo();
                                    AddSubOperation(d, std::move(del));
                                    throw std::runtime_error("broken");
                                  }));
  TJoinParagraphsArgs args;
  // The exception does not leave this call; its text arrives at the host's failure list instead.
  ExecuteCommand(*doc, args);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  EXPECT_EQ(static_cast<int32_t>(UndoHistory(*doc).Operations.size()), entries);
  ASSERT_EQ(Host.Failures.size(), 1u);
  EXPECT_EQ(Host.Failures[0], "broken");
  EXPECT_EQ(Host.Sensitive, 0);
  EXPECT_FALSE(doc->Flag(dfDispatching));
}

TEST_F(DispatcherTest, TheWindowsHeldCaretUpdatesSurviveACommand) {
  auto doc = MakeDoc({"text"});
  TTyping typing;
  // Pushed by the test in the window's place. The command uses the same flag, so it has to restore
  // the outer value rather than simply switch it off.
  doc->PushFlagOn(dfPaintingDeferred);  // the window holds caret updates
  typing.Keys(*doc, "a");
  EXPECT_TRUE(doc->Flag(dfPaintingDeferred));
  doc->PopFlag();
  EXPECT_FALSE(doc->Flag(dfPaintingDeferred));
}

TEST_F(DispatcherTest, LongOperationsShowTheirProgress) {
  testsupport::TScriptedEditingHost host;
  RegisterEditingHost(&host);
  // The two counts lie on either side of the limit: undoing or redoing 49 sub-operations reports
  // nothing, 50 reports progress.
  for (int count : {49, 50}) {
    auto doc = MakeDoc({""});
    const TScopedEditAction typing(static_cast<TTypeTextArgs*>(nullptr),
                                   std::function<void(TDoc&, TTypeTextArgs&)>([count](TDoc& d, TTypeTextArgs&) {
                                     for (int i = 0; i < count; ++i) InsertAtCaret(d, "x");
                                   }));
    TTypeTextArgs args;
    ExecuteCommand(*doc, args);
    // Clears whatever the command itself reported, so the lists hold only what the undo and the
    // redo add, one entry each.
    host.Progress.clear(), host.ProgressSteps.clear();
    Undo(*doc);
    Redo(*doc);
    if (count == 49) {
      EXPECT_TRUE(host.Progress.empty());
    } else {
      EXPECT_EQ(host.Progress, (std::vector<AnsiString>{"Undoing text input ...", "Redoing text input ..."}));
      EXPECT_EQ(host.ProgressSteps, (std::vector<int32_t>{50, 50}));
      EXPECT_EQ(host.LastStep, 50);
    }
  }
  // The host is a local object, so it must be unregistered before it goes out of scope.
  RegisterEditingHost(nullptr);
}

TEST_F(DispatcherTest, ALinkedMoveBetweenTwoDocumentsUndoesInBoth) {
  testsupport::TScriptedEditingHost host;
  RegisterEditingHost(&host);
  auto source = MakeDoc({"moved text"});
  auto target = MakeDoc({"target"});
  const std::string sourceBefore = SerializeModel(*source), targetBefore = SerializeModel(*target);
  TOperation* deletion = nullptr;
  // One routine serves both documents and tells them apart by address. The source has to run
  // first, because its branch sets the deletion pointer that the target's branch dereferences.
  const TScopedEditAction move(static_cast<TMoveOrCopyRangeArgs*>(nullptr),
                               std::function<void(TDoc&, TMoveOrCopyRangeArgs&)>([&](TDoc& d, TMoveOrCopyRangeArgs&) {
                                 if (&d == source.get()) {
                                   // Character 5 is just behind the "d" of "moved", so the
                                   // deletion leaves "move text".
                                   d.Edit.Caret.Char = 5;
                                   DeleteBeforeCaret(d);
                                   // Taken while the source's operation is still the current one,
                                   // but used during the next command, so the operation must live
                                   // on in the source's history until then.
                                   deletion = UndoHistory(d).Current;
                                 } else {
                                   InsertAtCaret(d, "d");
                                   UndoHistory(d).Current->LinkWith(*deletion);
                                   UndoHistory(d).Current->ActivateAfterUndo = source.get();
                                 }
                               }));
  TMoveOrCopyRangeArgs args;
  ExecuteCommand(*source, args);
  ExecuteCommand(*target, args);
  EXPECT_EQ(ParText(*source, 0), "move text<2>");
  EXPECT_EQ(ParText(*target, 0), "dtarget<2>");
  // Undo is asked of the target alone; the link carries it over to the source, which then has
  // nothing left to undo. ActivateAfterUndo is what makes the host activate the source document.
  Undo(*target);
  EXPECT_EQ(SerializeModel(*source), sourceBefore);
  EXPECT_EQ(SerializeModel(*target), targetBefore);
  EXPECT_FALSE(CanUndo(*source));
  EXPECT_EQ(host.Activated, std::vector<TDoc*>{source.get()});
  Redo(*target);
  EXPECT_EQ(ParText(*source, 0), "move text<2>");
  RegisterEditingHost(nullptr);
}

}  // namespace

namespace {

TEST(EditActionTable, MouseTrackingIsTheWindowsAnswer) {
  // A windowless document has no window to ask, so the answer must be false.
  auto windowless = MakeDoc({"x"}, true);
  EXPECT_FALSE(IsTrackingMouse(*windowless));
  auto doc = MakeDoc({"x"});
  EXPECT_FALSE(IsTrackingMouse(*doc)) << "the built-in window tracks nothing";
  testsupport::TViewWindow view;
  view.Tracking = true;
  EXPECT_TRUE(view.IsTrackingMouse());
  EXPECT_FALSE(view.IsDraggingInWindow());
}

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the process
// they start from as simple as possible.
TEST(EditActionTableDeathTest, AnActionWithoutARoutineAssertsInDebugBuilds) {
  auto doc = MakeDoc({"x"});
  TInsertTableArgs args;
  const std::string before = SerializeModel(*doc);
  // Routines are registered for the whole process, so the check applies only while nothing has
  // registered one for this action.
  if (!EditAction(TInsertTableArgs::Action)->Routine) {
    // In a debug build the command runs in a child process and cannot touch this document. With
    // NDEBUG it runs right here, and the two checks below then show that it changed and recorded
    // nothing.
    EXPECT_DEBUG_DEATH(ExecuteCommand(*doc, args), "without a routine");
    EXPECT_EQ(SerializeModel(*doc), before);
    EXPECT_FALSE(CanUndo(*doc));
  }
}

}  // namespace
