// The Field dialog's instructions: the switches each kind writes (date pictures with case,
// filename with path, page numbers and references with or without a number format), OK refused
// without bookmarks, a note reference's hidden bookmark made once and reused, names holding a
// quote or a backslash kept whole, and an existing field's instruction read back into the choices.
#include "dialogs/FieldFormModel.h"

#include <gtest/gtest.h>

#include "core/DateTimeText.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "services/DocumentServices.h"
#include "document/StyleList.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

constexpr uint32_t kEnglish = 0x0409;

// Several rows can share a kind and differ only in their switch, so both must match. An empty
// switch finds the plain row, and -1 means there is no such row.
int32_t RowOf(uint8_t kind, const char* switchText = "") {
  for (int32_t row = 0; row < kFieldKindCount; ++row)
    if (kFieldKinds[row].Kind == kind && AnsiString(kFieldKinds[row].Switch) == switchText) return row;
  return -1;
}

class FieldFormModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The last chosen row is kept outside the models and outlives a test. Without the reset, a row
    // accepted in an earlier test would decide where a new field starts here.
    TFieldFormModel::RememberedRow() = 0;
    ASSERT_TRUE(ReadDocumentFile(Doc, testsupport::DataDir() / "dialogs" / "field-targets.rtf"));
    // The note lists quote page numbers, so the document is laid out to its end first.
    Doc.PaginateRest();
  }
  // A model for a new field with the row chosen.
  std::unique_ptr<TFieldFormModel> New(TDoc& doc, int32_t row) {
    // Kind 255 with a single empty instruction stands for a new field. The tests that edit a field
    // pass its kind and its instruction instead.
    auto model = std::make_unique<TFieldFormModel>(doc, 255, std::vector<AnsiString>{""}, kEnglish, 45000.5, false);
    model->SelectRow(row);
    return model;
  }
  static AnsiString Accept(TFieldFormModel& model, uint8_t* kind = nullptr) {
    uint8_t chosen = 0;
    std::vector<AnsiString> instructions;
    model.Accept(chosen, instructions);
    if (kind) *kind = chosen;
    // Only the first instruction is compared. The text "(none)" keeps a missing instruction apart
    // from an empty one.
    return instructions.empty() ? AnsiString("(none)") : instructions.front();
  }
  int Bookmarks(const AnsiString& prefix) {
    int count = 0;
    // Counts the bookmarks whose name begins with the prefix; rfind from position 0 matches
    // nowhere but at the start.
    for (int32_t i = 0; i < Doc.FieldCount(); ++i)
      count += Doc.FieldAt(i)->Type == rtBookmark && Doc.FieldAt(i)->Text.rfind(prefix, 0) == 0;
    return count;
  }

  // Declared before the document, so the services exist before it is built and are still there
  // when it is destroyed.
  TDocumentServices Services;
  TDoc Doc{true};
};

TEST_F(FieldFormModelTest, EachKindWritesItsSwitchesAndMergeFormat) {
  struct TCase {
    uint8_t Kind;
    const char* Switch;
    int32_t CaseRow, NumberRow;
    const char* Expected;
  };
  // The parts come in a fixed order: the row's own switch or the bookmark, the case, the number
  // format and last MERGEFORMAT. Case row 0 and the default numbering write nothing. A number row
  // counts only for kinds that have numbers: kind 29 with number row 0 gets no Arabic, while kind
  // 26 does.
  const TCase cases[] = {
      {29, "\\p", 0, 0, "\\p \\* MERGEFORMAT"},
      {29, "", 3, 0, "\\* FirstCap \\* MERGEFORMAT"},
      {69, "\\k", 1, 3, "\\k \\* Upper \\* roman \\* MERGEFORMAT"},
      {15, "", 4, 0, "\\* Caps \\* MERGEFORMAT"},
      {26, "", 0, 0, "\\* Arabic \\* MERGEFORMAT"},
      {33, "", 2, kDefaultNumbering, "\\* Lower \\* MERGEFORMAT"},
      {33, "", 0, 4, "\\* ROMAN \\* MERGEFORMAT"},
      {37, "", 0, kDefaultNumbering, "\"Intro\" \\* MERGEFORMAT"},
      {37, "", 0, 1, "\"Intro\" \\* alphabetic \\* MERGEFORMAT"},
  };
  for (const TCase& c : cases) {
    auto model = New(Doc, RowOf(c.Kind, c.Switch));
    // Set after New has selected the row, so that a starting value which comes with the row is
    // replaced.
    model->CaseRow = c.CaseRow;
    model->NumberRow = c.NumberRow;
    uint8_t kind = 0;
    EXPECT_EQ(Accept(*model, &kind), c.Expected) << static_cast<int>(c.Kind) << c.Switch;
    EXPECT_EQ(kind, c.Kind);
  }
}

TEST_F(FieldFormModelTest, ACurrentDateWithTheSecondPictureAndUppercaseQuotesThePicture) {
  auto model = New(Doc, RowOf(31));
  ASSERT_GE(model->Pictures(false).size(), 2u);
  EXPECT_TRUE(model->Pictures(true).size() > 0);
  model->DateRow = 1;
  model->CaseRow = 1;
  const AnsiString instruction = Accept(*model);
  AnsiString picture;
  // The instruction holds the expanded picture and not the list's own format, so the expected text
  // is built the same way and then escaped for the quotes.
  ExpandDateTimeFormat(model->Pictures(false)[1].first, picture, true);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(instruction, "\\@ \"" + EscapeFieldText(picture) + "\" \\* Upper \\* MERGEFORMAT");
  // Read back as the field's date picture.
  EXPECT_EQ(GetDateFormatSwitch("DATE " + instruction), picture);
  // The samples show the moment in each picture.
  EXPECT_FALSE(model->Sample(false, 1).empty());
  EXPECT_EQ(model->Description(), "The system current date.");
}

TEST_F(FieldFormModelTest, APageReferenceNeedsABookmarkAndKeepsItsSwitches) {
  TDoc empty(true);
  empty.InitNew();
  auto none = New(empty, RowOf(37));
  EXPECT_FALSE(none->OkEnabled()) << "no bookmarks";
  // The same empty document still allows a date: only the kinds that need a bookmark are held
  // back.
  auto date = New(empty, RowOf(31));
  EXPECT_TRUE(date->OkEnabled());

  auto model = New(Doc, RowOf(37));
  EXPECT_TRUE(model->OkEnabled());
  EXPECT_EQ(model->NumberRow, kDefaultNumbering) << "page references start with the default numbering";
  model->Hyperlink = true;
  model->RelativePosition = true;
  // The bookmark was not chosen by the test; the model starts on "Intro". The default numbering
  // adds no switch between the name and \h.
  EXPECT_EQ(Accept(*model), "\"Intro\" \\h \\p \\* MERGEFORMAT");
}

TEST_F(FieldFormModelTest, ANoteReferenceMakesItsBookmarkOnceAndReusesIt) {
  // The numbering below depends on this: with no such bookmark in the file, the first one made is
  // _Ref1.
  ASSERT_EQ(Bookmarks("_Ref"), 0);
  auto first = New(Doc, RowOf(72));
  EXPECT_FALSE(first->OkEnabled()) << "no note chosen";
  ASSERT_EQ(first->Notes(0).size(), 2u);
  ASSERT_EQ(first->Notes(1).size(), 1u);
  // A long note is cut after 24 characters and gets dots, while a short one is shown whole. The
  // page is added in both cases.
  EXPECT_EQ(first->Notes(0)[0].Text, u"Why the first remark mat... (page 1)");
  EXPECT_EQ(first->Notes(0)[1].Text, u"Short. (page 1)");
  first->NoteRow = 1;
  EXPECT_TRUE(first->OkEnabled());
  // \f is written without being asked for, because a new reference starts with Formatted on.
  EXPECT_EQ(Accept(*first), "\"_Ref1\" \\f \\* MERGEFORMAT");
  EXPECT_EQ(Bookmarks("_Ref"), 1);
  // The same note again: its bookmark is reused.
  auto again = New(Doc, RowOf(72));
  again->NoteRow = 1;
  again->NoteHyperlink = true;
  again->Formatted = false;
  // Only the switches follow the new choices. The name is still _Ref1, and the count below shows
  // that no second bookmark was made.
  EXPECT_EQ(Accept(*again), "\"_Ref1\" \\h \\* MERGEFORMAT");
  EXPECT_EQ(Bookmarks("_Ref"), 1);
  // Another note takes the next free number; an end note is chosen from its own list.
  auto end = New(Doc, RowOf(72));
  end->NoteKind = 1;
  end->NoteRow = 0;
  EXPECT_EQ(Accept(*end), "\"_Ref2\" \\f \\* MERGEFORMAT");
  EXPECT_EQ(Bookmarks("_Ref"), 2);
  // Editing a reference finds its note through the bookmark.
  TFieldFormModel edit(Doc, fkNoteRef, {"_Ref2 \\h"}, kEnglish, 45000.5, false);
  EXPECT_EQ(edit.Row(), RowOf(72));
  // The instruction names just the bookmark. The model has to find the note it marks to know that
  // it is the first one in the end note list.
  EXPECT_EQ(edit.NoteKind, 1);
  EXPECT_EQ(edit.NoteRow, 0);
  EXPECT_TRUE(edit.NoteHyperlink);
  EXPECT_FALSE(edit.Formatted);
}

TEST_F(FieldFormModelTest, NamesWithAQuoteOrABackslashGoInEscapedAndReadBackWhole) {
  const AnsiString odd = "a\"b\\c";
  Doc.Edit.Selection.SetRange(1, 0, 1, 5);
  TInsertBookmarkArgs insert;
  insert.Name = odd;
  ExecuteCommand(Doc, insert);
  ASSERT_NE(FindBookmarkByName(Doc, odd), nullptr);
  auto model = New(Doc, RowOf(37));
  // -1 marks the name as not found, so the check after the loop fails if the list shows it in any
  // changed form.
  model->BookmarkRow = -1;
  for (size_t k = 0; k < model->Bookmarks().size(); ++k)
    if (model->Bookmarks()[k] == odd) model->BookmarkRow = static_cast<int32_t>(k);
  ASSERT_GE(model->BookmarkRow, 0);
  const AnsiString instruction = Accept(*model);
  // The quote and the backslash in a"b\c each get a backslash in front; otherwise the quote would
  // end the name early.
  EXPECT_EQ(instruction, "\"a\\\"b\\\\c\" \\* MERGEFORMAT");
  // Both start as true, so a false afterwards must come from the parser.
  bool hyperlink = true, relative = true;
  AnsiString bookmark;
  // Accept returns the instruction without the field's name, which the parser expects in front.
  ParsePageRefInstruction("PAGEREF " + instruction, hyperlink, relative, bookmark);
  EXPECT_EQ(bookmark, odd);
  EXPECT_FALSE(hyperlink);
  // Editing the field selects the same bookmark again.
  TFieldFormModel edit(Doc, fkPageRef, {instruction}, kEnglish, 45000.5, false);
  EXPECT_EQ(edit.BookmarkRow, model->BookmarkRow);
  EXPECT_EQ(edit.NumberRow, kDefaultNumbering);

  // A style reference to a style with a quote in its name.
  TStyle& quoted = *Doc.Styles().AddNew();
  // Both names are set alike, because the list below is searched by the display name.
  quoted.Name = quoted.DisplayName = "Say \"hi\"";
  quoted.BasedOn = 0;
  TFieldFormModel styleRef(Doc, 255, {""}, kEnglish, 45000.5, false);
  styleRef.SelectRow(RowOf(10, "\\n"));
  for (size_t k = 0; k < styleRef.Styles().size(); ++k)
    if (styleRef.Styles()[k] == quoted.DisplayName) styleRef.StyleRow = static_cast<int32_t>(k);
  styleRef.FromBottom = true;
  const AnsiString styled = Accept(styleRef);
  // The row's own \n stands before the style name, and \l, which FromBottom adds, comes after it.
  EXPECT_EQ(styled, "\\n \"Say \\\"hi\\\"\" \\l \\* MERGEFORMAT");
  TFieldFormModel back(Doc, fkStyleRef, {styled}, kEnglish, 45000.5, false);
  EXPECT_EQ(back.Row(), RowOf(10, "\\n"));
  EXPECT_EQ(back.StyleRow, styleRef.StyleRow);
  EXPECT_TRUE(back.FromBottom);
}

TEST_F(FieldFormModelTest, AnExistingFieldsInstructionChoosesTheRowAndTheFormats) {
  struct TCase {
    uint8_t Kind;
    const char* Instruction;
    int32_t Row, CaseRow, NumberRow;
  };
  // Number row -1 means the number format is not checked for that row. Upper and lower case matter
  // in the switches: ROMAN selects row 4, while roman is row 3. MERGEFORMAT is not a number
  // format, so on its own it leaves the default numbering.
  const TCase cases[] = {
      {29, "\\p \\* Lower \\* MERGEFORMAT", RowOf(29, "\\p"), 2, -1},
      {29, "\\* MERGEFORMAT", RowOf(29), 0, -1},
      {69, "\\k \\* ROMAN", RowOf(69, "\\k"), 0, 4},
      {69, "\\* Caps \\* Arabic", RowOf(69), 4, 0},
      {10, "\\n \"heading 1\"", RowOf(10, "\\n"), 0, -1},
      {33, "\\* MERGEFORMAT", RowOf(33), 0, kDefaultNumbering},
  };
  for (const TCase& c : cases) {
    TFieldFormModel model(Doc, c.Kind, {c.Instruction}, kEnglish, 45000.5, false);
    EXPECT_EQ(model.Row(), c.Row) << c.Instruction;
    EXPECT_EQ(model.CaseRow, c.CaseRow) << c.Instruction;
    if (c.NumberRow >= 0) {
      EXPECT_EQ(model.NumberRow, c.NumberRow) << c.Instruction;
    }
  }
  // A new field starts at the row chosen last.
  auto chosen = New(Doc, RowOf(65));
  // The instruction itself is not needed here; accepting the dialog is what hands the row on to
  // the next new field.
  Accept(*chosen);
  TFieldFormModel next(Doc, 255, {""}, kEnglish, 45000.5, false);
  EXPECT_EQ(next.Row(), RowOf(65));
}

}  // namespace
