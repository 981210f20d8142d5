// The style box's and the outline-level box's commands on documents the dispatcher opened.
#include "shell/commands/StyleCommands.h"

#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"

namespace {

// Normal is style 0 and the bold style is 1. The second paragraph is italic by direct formatting,
// which a style made from the selection has to pick up.
constexpr const char* kStyledDoc =
    "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\b Strong Para;}}"
    "\\pard\\plain First paragraph\\par\\pard\\plain\\i Second paragraph\\par\\pard\\plain Third paragraph\\par}";

class StyleCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  TDoc& Load() { return Open("s.rtf", kStyledDoc); }
  static void SelectPars(TDoc& doc, int32_t first, int32_t last) {
    // The range runs from the start of the first paragraph to position CharCount() - 1 of the
    // last; both indexes must name existing paragraphs.
    doc.Edit.Selection.SetRange(first, 0, last, doc.ParAt(last)->CharCount() - 1);
  }
  // The value is an index into the document's style list, comparable with what IndexOfName
  // returns.
  static int32_t StyleOf(TDoc& doc, int32_t par) { return doc.ParAt(par)->Format[psStyle]; }
};

TEST_F(StyleCommandsTest, AStyleIsFoundByItsNameAndGoesOverTheSelectedParagraphs) {
  struct Case {
    AnsiString Name;
    bool Applied;
  };
  // The second name shows that outer blanks and letter case do not matter when a style is looked
  // up.
  const Case cases[] = {{"Strong Para", true}, {"  strong para ", true}, {"Normal", true}};
  // A caret: its paragraph takes the style.
  {
    TDoc& doc = Load();
    // With no selection left, the caret in paragraph 2 alone decides what is styled, so paragraph
    // 1 must stay at style 0.
    doc.Edit.Selection.Clear();
    doc.Edit.Caret = TDocPos{2, 3, 0, 0};
    EXPECT_TRUE(ApplyStyleByName(doc, "Strong Para"));
    EXPECT_EQ(StyleOf(doc, 2), doc.Styles().IndexOfName("Strong Para"));
    EXPECT_EQ(StyleOf(doc, 1), 0);
    dispatcher.CloseDocument(doc);
  }
  for (const Case& c : cases) {
    // Each name gets a freshly loaded document, so a style applied in the previous round cannot
    // satisfy the checks.
    TDoc& doc = Load();
    const int32_t strong = doc.Styles().IndexOfName("Strong Para");
    // Index 0 is Normal, so a result above 0 shows that the bold style was found and is a
    // different one.
    ASSERT_GT(strong, 0);
    SelectPars(doc, 0, 1);
    EXPECT_EQ(ApplyStyleByName(doc, c.Name), c.Applied) << c.Name;
    const int32_t wanted = c.Name == "Normal" ? 0 : strong;
    EXPECT_EQ(StyleOf(doc, 0), wanted) << c.Name;
    EXPECT_EQ(StyleOf(doc, 1), wanted) << c.Name;
    EXPECT_EQ(StyleOf(doc, 2), 0) << "outside the selection";
    EXPECT_TRUE(presenter.Shown.empty());
    dispatcher.CloseDocument(doc);
  }
}

TEST_F(StyleCommandsTest, ABlankNameIsRefusedAndAnAbsentOneIsOfferedAsANewStyle) {
  TDoc& doc = Load();
  SelectPars(doc, 1, 1);
  // Blanks alone count as no name: a message comes up and no new style is offered.
  EXPECT_FALSE(ApplyStyleByName(doc, "   "));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, kBlankStyleNameMessage);

  // No: nothing changes.
  const int32_t styles = doc.Styles().Count();
  // The answer is queued before the call that asks the question.
  presenter.Click(mbkNo);
  EXPECT_FALSE(ApplyStyleByName(doc, "Quoted"));
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text,
            "Style with name \"Quoted\" is absent from the document style list.\rAdd as new style to the document "
            "style list using the formatting of the selected text?");
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_FALSE(CanUndo(doc));

  // Yes: the style is made from the selection (italic) and applied, in one undo step.
  presenter.Click(mbkYes);
  // The new style takes italic from the second paragraph and is based on style 0, the style that
  // paragraph had.
  EXPECT_TRUE(ApplyStyleByName(doc, "Quoted"));
  ASSERT_EQ(doc.Styles().Count(), styles + 1);
  const int32_t quoted = doc.Styles().IndexOfName("Quoted");
  ASSERT_GE(quoted, 0);
  EXPECT_EQ(doc.Styles()[quoted]->CharFormat[csItalic], 1);
  EXPECT_EQ(doc.Styles()[quoted]->BasedOn, 0);
  EXPECT_EQ(doc.Styles()[quoted]->NextStyle, quoted) << "Normal is followed by itself";
  EXPECT_EQ(StyleOf(doc, 1), quoted);
  EXPECT_EQ(StyleOf(doc, 0), 0);
  // A single Undo has to take back both the added style and its use on the paragraph; otherwise
  // the paragraph would be left pointing at a style that is gone.
  Undo(doc);
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_EQ(StyleOf(doc, 1), 0);
}

TEST_F(StyleCommandsTest, TheOutlineLevelChangesOnlyParagraphsThatDifferInOneStep) {
  TDoc& doc = Load();
  SelectPars(doc, 0, 2);
  ASSERT_TRUE(SetOutlineLevelOfSelection(doc, 2));
  for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(doc.ParAt(p)->Format[psOutlineLevel], 2) << p;
  EXPECT_EQ(doc.Edit.Selection.GetRange(0)->End.Par, 2) << "the selection stays";
  // The position in the undo history is kept to show that a call which changes nothing returns
  // false and leaves no step for the user to undo.
  const int32_t done = doc.Edit.LastDoneIndex;
  EXPECT_FALSE(SetOutlineLevelOfSelection(doc, 2)) << "nothing differs";
  EXPECT_EQ(doc.Edit.LastDoneIndex, done) << "an empty step is dropped";

  SelectPars(doc, 1, 1);
  ASSERT_TRUE(SetOutlineLevelOfSelection(doc, 9));
  EXPECT_EQ(doc.ParAt(1)->Format[psOutlineLevel], 9);
  EXPECT_EQ(doc.ParAt(0)->Format[psOutlineLevel], 2);
  // Steps come back in reverse: the first Undo returns paragraph 1 from 9 to 2, the second takes
  // level 2 away from all three paragraphs.
  Undo(doc);
  EXPECT_EQ(doc.ParAt(1)->Format[psOutlineLevel], 2);
  Undo(doc);
  for (int32_t p = 0; p < 3; ++p) EXPECT_NE(doc.ParAt(p)->Format[psOutlineLevel], 2) << p;
}

}  // namespace
