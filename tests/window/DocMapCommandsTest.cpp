// The document map's commands on the document: new levels in one undoable step, headings made
// body text, deleted with or without their body text, and selected.
#include "window/DocMapCommands.h"

#include <gtest/gtest.h>

#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "window/DocMapItems.h"

namespace {

using edittest::MainText;
using edittest::MakeDoc;

// A paragraph at this outline level gets no map entry, so the six paragraphs of OutlinedDoc give
// three entries: 0, 1 and 2 stand for paragraphs 0, 2 and 4.
constexpr int32_t kBodyLevel = 9;

// Intro (0), Chapter (0) and Section (1), each with a body paragraph.
std::unique_ptr<TDoc> OutlinedDoc() {
  auto doc = MakeDoc({"Intro", "body one", "Chapter", "body two", "Section", "body three"});
  const int32_t levels[] = {0, kBodyLevel, 0, kBodyLevel, 1, kBodyLevel};
  for (int32_t par = 0; par < 6; ++par) doc->ParAt(par)->Format.Set(psOutlineLevel, levels[par]);
  return doc;
}

int32_t LevelOf(TDoc& doc, int32_t par) { return doc.ParAt(par)->Format[psOutlineLevel]; }

TEST(DocMapCommands, LevelsChangeInOneUndoableStepKeepingTheCaret) {
  auto doc = OutlinedDoc();
  TDocMapItems map;
  map.Build(*doc);
  map.Items[1].Selected = map.Items[2].Selected = true;  // Chapter and Section
  doc->Edit.Caret = TDocPos{5, 3, 0, 0};

  ASSERT_FALSE(map.ShiftLevels(-1, 8)) << "Chapter is at the top level already";
  // The shift only notes new levels in the map's entries, Chapter 0 to 1 and Section 1 to 2; the
  // document changes when they are applied.
  ASSERT_TRUE(map.ShiftLevels(+1, 8));
  ASSERT_TRUE(ApplyDocMapLevels(*doc, map, false));
  EXPECT_EQ(LevelOf(*doc, 2), 1);
  EXPECT_EQ(LevelOf(*doc, 4), 2);
  EXPECT_EQ(LevelOf(*doc, 0), 0) << "not selected";
  EXPECT_EQ(doc->Edit.Caret.Par, 5);
  EXPECT_EQ(doc->Edit.Caret.Char, 3);
  Undo(*doc);
  EXPECT_EQ(LevelOf(*doc, 2), 0);
  EXPECT_EQ(LevelOf(*doc, 4), 1);
  // OutlinedDoc sets its levels directly on the paragraphs, so the one Undo must have emptied the
  // history.
  EXPECT_FALSE(CanUndo(*doc)) << "one step";

  // Made body text, they leave the map.
  ASSERT_TRUE(ApplyDocMapLevels(*doc, map, true));
  EXPECT_EQ(LevelOf(*doc, 2), kBodyLevel);
  EXPECT_EQ(LevelOf(*doc, 4), kBodyLevel);
  map.Build(*doc);
  EXPECT_EQ(map.Items.size(), 1u);
  // Nothing left to change: no step.
  map.Items[0].Selected = true;
  // A shift by 0 succeeds and leaves Intro's new level equal to its present 0, so applying it
  // finds no difference.
  ASSERT_TRUE(map.ShiftLevels(0, 8));
  EXPECT_FALSE(ApplyDocMapLevels(*doc, map, false));
}

TEST(DocMapCommands, HeadingsAreDeletedOrSelectedAloneOrWithTheirBodyText) {
  struct Case {
    bool withBody;
    std::vector<std::string> parsAfterDelete;
    // The least paragraph the last selected range may end in: Chapter is paragraph 2, its body
    // text 3.
    int32_t selectionEndPar;
  };
  const Case cases[] = {
      {false, {"Intro", "body one", "body two", "Section", "body three"}, 2},
      {true, {"Intro", "body one", "Section", "body three"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withBody);
    auto doc = OutlinedDoc();
    TDocMapItems map;
    map.Build(*doc);
    map.Items[1].Selected = true;  // Chapter
    SelectDocMapEntries(*doc, map, c.withBody, 8);
    ASSERT_TRUE(doc->Edit.HasSelection());
    EXPECT_EQ(doc->Edit.Caret.Par, 2) << "the caret at the selection's start";
    EXPECT_EQ(doc->Edit.Caret.Char, 0);
    const TDocRange* last = doc->Edit.Selection.GetRange(doc->Edit.Selection.Count() - 1);
    EXPECT_GE(last->End.Par, c.selectionEndPar);

    // Selecting moved no paragraphs, so the same map and its mark on Chapter still fit the
    // document.
    DeleteDocMapEntries(*doc, map, c.withBody, 8);
    EXPECT_EQ(MainText(*doc), MainText(*MakeDoc(c.parsAfterDelete)));
    Undo(*doc);
    EXPECT_EQ(MainText(*doc), MainText(*OutlinedDoc()));
  }
}

}  // namespace
