// Range objects of a document: finding notes at positions, the targets of reference fields, and
// the lists that keep range objects alive for undo.
#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Section.h"

using namespace doctest;

namespace {

// Gives every test the same small document: paragraphs 0 and 1 are main text and paragraph 2 is
// the footnote. The reference covers character 3 of paragraph 0, and the label covers the first
// character of the note text, so two note ranges overlap at (2,0).
class RangeObjectTest : public testing::Test {
protected:
  void SetUp() override {
    TPar* text = Doc.ParAt(0);
    text->AppendText("see it");
    text->AppendRecord(rcSpecialChar, ccParMark);
    TextPar(Doc, stMain, "more");
    TextPar(Doc, stFootnotes, "*note");
    Reference = Field(rtNoteRef, {0, 3}, {0, 4});
    NoteText = Field(rtNoteText, {2, 0}, {2, 6});
    Label = Field(rtNoteLabel, {2, 0}, {2, 1});
    // The link is set in both directions: a lookup that hits the reference mark can reach the
    // note, and deleting either side has a pointer to clear on the other.
    Reference->NoteText = NoteText;
    NoteText->Reference = Reference;
  }
  TField* Field(uint8_t type, TDocPos start, TDocPos end, const AnsiString& text = "") {
    TField* field = Doc.NewField(type);
    field->Start = start;
    field->End = end;
    field->Text = text;
    return field;
  }
  // The whole instruction goes into the field's Text, from which the bookmark name must be parsed.
  // Kind stays fkPageRef even for the NOTEREF instruction, so the lookup can't depend on the kind
  // matching the keyword.
  TField* RefField(const AnsiString& instruction) {
    TField* field = Field(rtField, {1, 0}, {1, 1}, instruction);
    field->Kind = fkPageRef;
    return field;
  }

  // The order of these members matters: they are built top down and destroyed bottom up, so the
  // host and services exist before Doc and outlive it.
  FakeHost Host;
  ScopedDocServices Services{&Host};
  TDoc Doc{true};
  TField* Reference = nullptr;
  TField* NoteText = nullptr;
  TField* Label = nullptr;
};

// Type 255 accepts all the note range types used here, and the innermost match wins; naming a type
// skips the others, so at (2,0) rtNoteText gets past the label.
TEST_F(RangeObjectTest, TheInnermostNoteRangeHoldsAPosition) {
  struct Case {
    TDocPos pos;
    int type;
    TField* expected;
  } const cases[] = {
      {{0, 3}, 255, Reference},
      {{2, 0}, 255, Label},  // the label lies inside the note text
      {{2, 0}, rtNoteText, NoteText},
      {{2, 3}, 255, NoteText},
      {{0, 4}, 255, nullptr},  // the end position is outside
      {{2, 6}, 255, nullptr},
      {{0, 0}, 255, nullptr},
      {{0, 3}, rtNoteText, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Doc.FindNoteRangeAt(c.pos, c.type), c.expected) << c.pos.Par << "," << c.pos.Char << " " << c.type;
}

// The lookup goes by the bookmark's end. "Around" ends at (0,4), right after the mark, and finds
// it; "ToNextPar" ends at (1,0), where no character precedes it in the paragraph, and finds
// nothing. Names match without regard to case, and switches or quotes around them are skipped.
TEST_F(RangeObjectTest, ReferencesFindTheNoteAtOrBeforeTheEndOfTheirBookmark) {
  Field(rtBookmark, {0, 3}, {0, 4}, "AtRef");
  Field(rtBookmark, {0, 0}, {0, 4}, "Around");      // ends right after the reference mark
  Field(rtBookmark, {0, 0}, {1, 0}, "ToNextPar");   // ends at a paragraph's first character
  Field(rtBookmark, {0, 1}, {0, 1}, "Empty");
  Field(rtBookmark, {2, 2}, {2, 4}, "InNote");
  Field(rtBookmark, {0, 0}, {0, 2}, "Plain");
  struct Case {
    const char* instruction;
    TField* expected;
  } const cases[] = {
      {"PAGEREF AtRef", Reference},
      {R"(PAGEREF \h "around" \p)", Reference},
      {"PAGEREF ToNextPar", nullptr},
      {"PAGEREF Empty", nullptr},
      {"NOTEREF InNote \\f", NoteText},
      {"PAGEREF Plain", nullptr},
      {"PAGEREF Missing", nullptr},
      {"PAGEREF", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(RefField(c.instruction)->FindRefTarget(Doc), c.expected) << c.instruction;
}

TEST_F(RangeObjectTest, FieldsKeptForUndoLeaveTheTextAndComeBack) {
  TField* bookmark = Field(rtBookmark, {0, 0}, {0, 2}, "Kept");
  const int32_t count = Doc.FieldCount();
  // Cleared first so that the later check proves that taking the field out marks the index stale.
  Doc.SetFlag(dfFieldIndexStale, false);
  Doc.KeepFieldForUndo(bookmark);
  EXPECT_EQ(Doc.FieldCount(), count - 1);
  EXPECT_EQ(Doc.FindBookmark("Kept"), nullptr);
  EXPECT_TRUE(Doc.Flag(dfFieldIndexStale));
  EXPECT_EQ(ObjectHandles().Resolve(bookmark->Handle, THandleKind::Field, &Doc), bookmark) << "still alive";
  Doc.RestoreFieldFromUndo(bookmark);
  EXPECT_EQ(Doc.FindBookmark("kept"), bookmark);

  // Freeing a range object leaves nothing pointing at it.
  TSection* section = Doc.SectionAt(0);
  // Two places point to this field, the section's header slot and the document's edited header,
  // and deleting it must clear both.
  TField* header = Field(rtHeaderFooter, {3, 0}, {3, 0});
  section->HeaderFooter[hfOddHeader] = header;
  Doc.EditedHeaderFooter = header;
  Doc.DeleteField(header);
  EXPECT_EQ(section->HeaderFooter[hfOddHeader], nullptr);
  EXPECT_FALSE(Doc.IsEditingHeaderFooter());
  // The handle is saved while the field exists, because NoteText dangles after the deletion. The
  // field is also kept for undo first, which shows that a field already out of the text can be
  // deleted and still unlinks its reference.
  const uint32_t noteHandle = NoteText->Handle;
  Doc.KeepFieldForUndo(NoteText);
  Doc.DeleteField(NoteText);
  EXPECT_EQ(Reference->NoteText, nullptr);
  EXPECT_EQ(ObjectHandles().Resolve(noteHandle, THandleKind::Field, &Doc), nullptr);
}

TEST_F(RangeObjectTest, OnlySectionsThatAreNotTheLastCanBeFreed) {
  TSection* first = Doc.SectionAt(0);
  EXPECT_FALSE(Doc.DeleteSection(first)) << "the last section stays";
  TSection* second = Doc.AddSection();
  // Copied before the deletion frees the section; the number is then used to show that the handle
  // no longer resolves.
  const uint32_t handle = second->Handle;
  EXPECT_TRUE(Doc.DeleteSection(second));
  EXPECT_EQ(Doc.SectionCount(), 1);
  EXPECT_EQ(ObjectHandles().Resolve(handle, THandleKind::Section, &Doc), nullptr);
  EXPECT_EQ(Doc.SectionOfPar(1), first);
  TDoc other(true);
  EXPECT_FALSE(Doc.DeleteSection(other.SectionAt(0))) << "a section of another document";
  EXPECT_EQ(other.SectionCount(), 1);
}

}  // namespace
