// The undo history: typing runs merged into one step, linked operations, the three marks and
// the modified state.
#include <gtest/gtest.h>

#include "core/Options.h"
#include "editing/Operation.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

using namespace edittest;

// Sets the global group-undo option for one scope and puts the earlier value back on leaving, so a
// setting tried here does not carry over into later tests.
class GroupUndo {
public:
  explicit GroupUndo(bool on) : FSaved(Options().Edit.GroupUndo) { Options().Edit.GroupUndo = on; }
  ~GroupUndo() { Options().Edit.GroupUndo = FSaved; }

private:
  bool FSaved;
};

// Typed keys: "|" moves the caret one paragraph down, "<" deletes the character before the
// caret (each its own operation).
int StepsAfter(const std::string& keys, bool group) {
  const GroupUndo option(group);
  auto doc = MakeDoc({"", "", ""});
  TTyping typing;
  // While this is in scope, a command with TDeleteRangeArgs runs DeleteBeforeCaret, so each "<"
  // passes through the command path and is recorded.
  const TScopedEditAction deleting(static_cast<TDeleteRangeArgs*>(nullptr),
                                   std::function<void(TDoc&, TDeleteRangeArgs&)>(
                                       [](TDoc& d, TDeleteRangeArgs&) { DeleteBeforeCaret(d); }));
  for (char key : keys) {
    if (key == '|') {
      doc->Edit.Caret = TDocPos{doc->Edit.Caret.Par + 1, 0, 0, 0};
      // The caret is set by hand, so the selection is collapsed onto it by hand too. The three
      // empty paragraphs leave room for two moves.
      doc->Edit.Selection.SetRange(doc->Edit.Caret.Par, 0, doc->Edit.Caret.Par, 0);
    } else if (key == '<') {
      TDeleteRangeArgs args;
      ExecuteCommand(*doc, args);
    } else {
      typing.Key(*doc, key);
    }
  }
  return UndoSteps(*doc);
}

TEST(UndoHistory, TypingRunsUndoInTheStepsOfGroupUndo) {
  struct Case {
    const char* keys;
    int grouped;
    int single;
  };
  // Grouped, "ab cd" gives "ab" and " cd"; "abc<<<" gives one typed run and three deletions, 4,
  // against 3 + 3 = 6 ungrouped; "a|b" stays at 2 because the caret move ends the run.
  const Case cases[] = {
      {"ab", 1, 2},       {"ab cd", 2, 5},      {"ab ", 1, 3},
      {"abc<<<", 4, 6},   {"a|b", 2, 2},        {"a  b", 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(StepsAfter(c.keys, true), c.grouped);
    EXPECT_EQ(StepsAfter(c.keys, false), c.single);
  }
}

TEST(UndoHistory, UndoAndRedoRestoreTheTypedText) {
  auto doc = MakeDoc({"xy"});
  TTyping typing;
  typing.Keys(*doc, "ab cd");
  EXPECT_EQ(ParText(*doc, 0), "ab cdxy<2>");
  Undo(*doc);
  EXPECT_EQ(ParText(*doc, 0), "abxy<2>");
  EXPECT_EQ(doc->Edit.Caret.Char, 2);
  Undo(*doc);
  EXPECT_EQ(ParText(*doc, 0), "xy<2>");
  EXPECT_FALSE(CanUndo(*doc));
  Redo(*doc);  // redo takes the space with the word before it
  EXPECT_EQ(ParText(*doc, 0), "ab xy<2>");
  Redo(*doc);
  EXPECT_EQ(ParText(*doc, 0), "ab cdxy<2>");
  EXPECT_FALSE(CanRedo(*doc));
}

TEST(UndoHistory, ALinkedOperationGoesWithTheOneBeforeIt) {
  auto doc = MakeDoc({"", ""});
  TTyping typing;
  typing.Key(*doc, 'a');
  doc->Edit.Caret = TDocPos{1, 0, 0, 0};
  TTypeTextArgs args;
  args.Text = u"z";
  ASSERT_TRUE(ExecuteLinkedCommand(*doc, okInsertField, args));
  EXPECT_EQ(UndoHistory(*doc).Operations.back()->Kind, okInsertField);
  // UndoSteps counts by undoing, so the text check after it finds both paragraphs empty though one
  // step covered them.
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(MainText(*doc), "<2>\n<2>\n");
}

TEST(UndoHistory, MarksFollowSavesUndoAndNewEdits) {
  auto doc = MakeDoc({""});
  TTyping typing;
  typing.Keys(*doc, "a b");
  // One operation per key puts "a b" at index 2.
  doc->Edit.SaveIndex = doc->Edit.LastDoneIndex;  // saved here
  doc->Modified = 0;
  typing.Keys(*doc, " c");
  EXPECT_EQ(doc->Modified, 1);
  Undo(*doc);
  EXPECT_EQ(doc->Modified, 0) << "back at the save point";
  Redo(*doc);
  EXPECT_EQ(doc->Modified, 1);
  Undo(*doc);
  Undo(*doc);
  EXPECT_EQ(doc->Modified, 1);
  // Two undos went past index 2, so typing frees the operations after the current one, the saved
  // one included. No undo or redo can reach the saved state again, hence the mark becomes
  // undefined and Modified stays 1.
  typing.Key(*doc, 'x');  // the saved state is in the freed redo tail
  EXPECT_EQ(doc->Edit.SaveIndex, static_cast<int32_t>(kUndefined));
  Undo(*doc);
  EXPECT_EQ(doc->Modified, 1);
}

TEST(UndoHistory, DiscardingTheUndoHistoryRebasesTheMarks) {
  auto doc = MakeDoc({""});
  TTyping typing;
  typing.Keys(*doc, "a b c d");  // four steps
  ASSERT_EQ(doc->Edit.LastDoneIndex, 6);
  Undo(*doc);  // current 4: "a b c" done, " d" redoable
  ASSERT_EQ(doc->Edit.LastDoneIndex, 4);
  // Discarding drops operations 0 to 4, and 5 and 6 become 0 and 1. Each mark moves down by 5: 6
  // becomes 1, while 2 falls to -3 and 4 to -1, and both of those become undefined.
  doc->Edit.SaveIndex = 6;
  doc->Edit.SafeCopyIndex = 2;
  doc->Edit.BackupIndex = 4;
  DiscardUndoHistory(*doc);
  EXPECT_EQ(doc->Edit.LastDoneIndex, -1);
  EXPECT_EQ(doc->Edit.SaveIndex, 1);
  EXPECT_EQ(doc->Edit.SafeCopyIndex, static_cast<int32_t>(kUndefined));
  EXPECT_EQ(doc->Edit.BackupIndex, static_cast<int32_t>(kUndefined));
  EXPECT_FALSE(CanUndo(*doc));
  Redo(*doc);
  EXPECT_EQ(ParText(*doc, 0), "a b c d<2>");
  EXPECT_EQ(doc->Modified, 0) << "the redone state is the saved one";
  DiscardRedoHistory(*doc);
  EXPECT_FALSE(CanRedo(*doc));
}

TEST(UndoHistory, SerialsIdentifyTheStateOfTheText) {
  auto doc = MakeDoc({""});
  TTyping typing;
  EXPECT_EQ(GetLastOperationSerial(*doc), 0u);
  typing.Keys(*doc, "a ");
  const uint32_t last = GetLastOperationSerial(*doc);
  EXPECT_EQ(GetNextRedoSerial(*doc), 0u);
  Undo(*doc);
  // The undo took back both keys, yet the last serial stays; only the next redo serial changes
  // from 0.
  EXPECT_EQ(GetLastOperationSerial(*doc), last);
  EXPECT_NE(GetNextRedoSerial(*doc), 0u);
}

TEST(UndoHistory, OperationNamesAreTheTable) {
  EXPECT_STREQ(OperationName(0), "operation");
  EXPECT_STREQ(OperationName(15), "text input");
  EXPECT_STREQ(OperationName(21), "Drag & Drop");
  EXPECT_STREQ(OperationName(32), "change case (sentence)");
  EXPECT_STREQ(OperationName(46), "Table Of Contents");
  EXPECT_STREQ(OperationName(62), "format table");
  EXPECT_STREQ(OperationName(63), "operation");
}

}  // namespace
