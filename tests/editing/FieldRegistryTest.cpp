// The field registry: lookups by position over nested fields, field marks kept consistent by
// deletions and typing, lazy refresh over the changed paragraphs only, and the field commands.
#include <gtest/gtest.h>

#include <functional>

#include "EditingTestSupport.h"
#include "core/BuiltinNames.h"
#include "document/Field.h"
#include "document/Services.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "editing/EditingHost.h"
#include "editing/FieldCommands.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Checks that the positions of fields and bookmarks stay right while the text around them changes,
// and that lookups, painting and field commands agree on them. AddField places marks at chosen
// positions through Run, which wraps a routine as a recorded operation; the tests then edit the
// text and ask again. The positions stored in a field can lag behind an edit, so ranges are read
// through GetFieldRange, which brings the index up to date first. Handles tell whether a field is
// still in the text.
class FieldRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  // Runs a routine as one recorded operation through the dispatcher.
  static void Run(TDoc& doc, const std::function<void(TDoc&)>& routine) {
    // Borrows the TShrinkPageCountArgs command: the null pointer only names the argument type, and
    // the handler ignores its arguments and calls the routine. The lambda captures by reference,
    // which holds because the command runs before this function returns.
    TScopedEditAction action(static_cast<TShrinkPageCountArgs*>(nullptr),
                             std::function<void(TDoc&, TShrinkPageCountArgs&)>(
                                 [&](TDoc& d, TShrinkPageCountArgs&) { routine(d); }));
    TShrinkPageCountArgs args;
    ExecuteCommand(doc, args);
  }
  // Marks take up no characters, so positions stay those of the plain text however many fields
  // were added before. Kind and text are filled in before the marks go in, and the field made
  // inside the operation is handed out through the captured pointer.
  static TField* AddField(TDoc& doc, uint8_t type, uint8_t kind, const std::string& text, TDocPos start, TDocPos end) {
    TField* field = nullptr;
    Run(doc, [&](TDoc& d) {
      field = d.NewField(type);
      field->Kind = kind;
      field->Text = text;
      InsertFieldMarks(d, field, start, end);
    });
    return field;
  }
  // Gives the first match in index order. The type is compared as well, because bookmarks also
  // carry a Kind; AddField is called with 0 for them.
  static TField* FieldOfKind(TDoc& doc, int kind) {
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == kind) return doc.FieldAt(i);
    return nullptr;
  }
};

TEST_F(FieldRegistryTest, WithoutFieldsEveryLookupAnswersNone) {
  auto doc = MakeDoc({"one", "two"});
  // Starting from 0 shows that the lookup itself writes the -1 for no field.
  int32_t first = 0, last = 0;
  FindFieldsAround(*doc, TDocRange{{0, 0, 0, 0}, {1, 2, 0, 0}}, first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{0, 1, 0, 0}, nullptr), nullptr);
  EXPECT_EQ(FindFieldAtCaret(*doc, nullptr), nullptr);
  std::vector<TField*> list;
  TCompoundFragment all;
  all.SetRange(0, 0, 1, 3);
  GetFieldsInFragment(*doc, all, rtField, list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(HasNotesInRange(*doc, *all.GetRange(0)));
  EXPECT_TRUE(BookmarkNames(*doc).empty());
}

TEST_F(FieldRegistryTest, InnermostFieldOfNestedFieldsIsFound) {
  // A table of contents over both paragraphs, a PAGEREF over "12" in the second.
  auto doc = MakeDoc({"Intro 7", "Chapter 12"});
  TField* toc = AddField(*doc, rtField, fkToc, "TOC \\o \"1-3\"", {0, 0, 0, 0}, {1, 10, 0, 0});
  TField* pageRef = AddField(*doc, rtField, fkPageRef, "PAGEREF _Toc1", {1, 8, 0, 0}, {1, 10, 0, 0});
  ASSERT_TRUE(toc && pageRef);
  TDocRange range;
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{1, 9, 0, 0}, &range), pageRef);
  EXPECT_TRUE(SamePosition(range.Start, TDocPos{1, 8, 0, 0}));
  EXPECT_TRUE(SamePosition(range.End, TDocPos{1, 10, 0, 0}));
  // Asking for a kind passes over the inner PAGEREF, which also covers this position, and goes on
  // to the table around it.
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{1, 9, 0, 0}, nullptr, nullptr, fkToc), toc);
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{1, 3, 0, 0}, nullptr), toc);
  // The end is excluded, kinds can be left out.
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{1, 10, 0, 0}, nullptr), nullptr);
  // The set lists the kinds to leave out, not the ones to look for.
  TFieldKindSet noPageRefs;
  noPageRefs.set(fkPageRef);
  EXPECT_EQ(FindFieldAt(*doc, TDocPos{1, 9, 0, 0}, nullptr, &noPageRefs), toc);
  EXPECT_TRUE(pageRef->StartsNested);
  // Both fields end at (1,10), and the PAGEREF still counts as ending inside the table.
  EXPECT_TRUE(pageRef->EndsNested);
  EXPECT_FALSE(toc->StartsNested);
}

TEST_F(FieldRegistryTest, NestedHyperlinkAndPageReferenceFromFile) {
  auto doc = LoadRtf(testsupport::DataDir() / "rtf" / "fields.rtf");
  ASSERT_TRUE(doc);
  TField* link = FieldOfKind(*doc, fkHyperlink);
  TField* pageRef = FieldOfKind(*doc, fkPageRef);
  ASSERT_TRUE(link && pageRef);
  const TDocRange inner = GetFieldRange(*doc, *pageRef);
  EXPECT_EQ(FindFieldAt(*doc, inner.Start, nullptr), pageRef);
  EXPECT_EQ(FindFieldAt(*doc, inner.Start, nullptr, nullptr, fkHyperlink), link);
  std::vector<TField*> list;
  TCompoundFragment fragment;
  fragment.SetRange(inner.Start.Par, inner.Start.Char, inner.End.Par, inner.End.Char);
  GetFieldsInFragment(*doc, fragment, rtField, list);
  // The fragment covers only the PAGEREF, yet the hyperlink around it is listed too.
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(FieldRegistryTest, DeletingAWholeHyperlinkDeletesItAndItsStartAloneMovesTheMark) {
  auto doc = MakeDoc({"go to the link here"});
  TField* link = AddField(*doc, rtField, fkHyperlink, "HYPERLINK \"http://a.b/\"", {0, 6, 0, 0}, {0, 14, 0, 0});
  // Kept apart from the pointer so that the field can be looked up after the deletion and again
  // after undo.
  const uint32_t handle = link->Handle;
  const std::string before = SerializeModel(*doc);

  TDeleteRangeArgs whole;
  // Characters 3 to 15 are "to the link ", which holds both marks of the link at 6 and 14, so the
  // field goes with its text.
  whole.Start = TDocPos{0, 3, 0, 0};
  whole.End = TDocPos{0, 15, 0, 0};
  ExecuteCommand(*doc, whole);
  EXPECT_EQ(FieldInText(*doc, handle), nullptr);
  Undo(*doc);
  // Comparing a text with itself gives the answer for no difference, so a failure prints the place
  // where the models part.
  EXPECT_EQ(FirstDifference(before, SerializeModel(*doc)), FirstDifference(before, before));

  // Only the start mark inside: the link now starts where the deletion was.
  TDeleteRangeArgs part;
  part.Start = TDocPos{0, 3, 0, 0};
  part.End = TDocPos{0, 9, 0, 0};
  ExecuteCommand(*doc, part);
  TField* kept = FieldInText(*doc, handle);
  ASSERT_TRUE(kept);
  const TDocRange range = GetFieldRange(*doc, *kept);
  EXPECT_TRUE(SamePosition(range.Start, TDocPos{0, 3, 0, 0}));
  // The deletion takes six characters, 3 to 9, so the end moves from 14 to 8 while the start falls
  // back to 3.
  EXPECT_TRUE(SamePosition(range.End, TDocPos{0, 8, 0, 0}));
  EXPECT_EQ(ParText(*doc, 0), "go  link here<2>");
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(FieldRegistryTest, TypingAtAFieldStartGoesBeforeItAndAtABookmarkStartIntoIt) {
  auto doc = MakeDoc({"abc field", "abc mark"});
  TField* field = AddField(*doc, rtField, fkPage, "PAGE", {0, 4, 0, 0}, {0, 9, 0, 0});
  TField* bookmark = AddField(*doc, rtBookmark, 0, "mark", {1, 4, 0, 0}, {1, 8, 0, 0});
  Caret(*doc, 0, 4);
  TTypeTextArgs typed;
  typed.Text = u"xy";
  ExecuteCommand(*doc, typed);
  Caret(*doc, 1, 4);
  ExecuteCommand(*doc, typed);
  const TDocRange fieldRange = GetFieldRange(*doc, *field);
  // The two typed characters land before the field, pushing its start from 4 to 6. The bookmark
  // below keeps its start at 4 and takes them in, so its end goes from 8 to 10.
  EXPECT_TRUE(SamePosition(fieldRange.Start, TDocPos{0, 6, 0, 0})) << fieldRange.Start.Char;
  const TDocRange markRange = GetFieldRange(*doc, *bookmark);
  EXPECT_TRUE(SamePosition(markRange.Start, TDocPos{1, 4, 0, 0})) << markRange.Start.Char;
  EXPECT_TRUE(SamePosition(markRange.End, TDocPos{1, 10, 0, 0}));
}

TEST_F(FieldRegistryTest, AnEditRescansOnlyTheChangedParagraphs) {
  std::vector<std::string> texts(20, "text");
  texts[15] = "here is a field";
  auto doc = MakeDoc(texts);
  TField* field = AddField(*doc, rtField, fkPage, "PAGE", {15, 10, 0, 0}, {15, 15, 0, 0});
  // Clears what is left over from building the document, so that the count below comes from the
  // one edit alone.
  RefreshFieldIndex(*doc);
  int32_t scanned = -1;
  Run(*doc, [&](TDoc& d) {
    Caret(d, 15, 0);
    InsertAtCaret(d, "new ");
    // Called inside the running operation, and returns how many paragraphs were read again: one
    // out of twenty.
    scanned = RefreshFieldIndex(d);
  });
  EXPECT_EQ(scanned, 1);
  const TDocRange range = GetFieldRange(*doc, *field);
  EXPECT_TRUE(SamePosition(range.Start, TDocPos{15, 14, 0, 0}));
  EXPECT_TRUE(SamePosition(range.End, TDocPos{15, 19, 0, 0}));
  // A paragraph added above: the fields below move down.
  Run(*doc, [&](TDoc& d) {
    Caret(d, 2, 0);
    TypeText(d, "x\r", 0);
  });
  // The typed paragraph break moves the field from paragraph 15 to 16; its character position
  // stays 14.
  EXPECT_TRUE(SamePosition(GetFieldRange(*doc, *field).Start, TDocPos{16, 14, 0, 0}));
}

// Layout and painting read field positions through the document's field index, which is the
// registry: a paragraph changed since the last refresh is read again first.
TEST_F(FieldRegistryTest, PaintingFindsFieldsThroughTheRegistry) {
  auto doc = MakeDoc({"ab field cd", "next"});
  TField* field = AddField(*doc, rtField, fkPage, "PAGE", {0, 3, 0, 0}, {0, 8, 0, 0});
  AddField(*doc, rtField, fkHyperlink, "HYPERLINK \"x\"", {0, 9, 0, 0}, {0, 11, 0, 0});
  TField* mark = AddField(*doc, rtBookmark, 0, "b", {1, 0, 0, 0}, {1, 4, 0, 0});
  RefreshFieldIndex(*doc);
  // Text goes in before the field without a refresh: the positions the field holds are stale.
  doc->ParAt(0)->InsertStream(0, reinterpret_cast<const uint8_t*>("new "), 4);
  // InsertStream was called on the paragraph directly, not through an edit command, so the change
  // has to be reported here or the index would go on using the old positions.
  MarkFieldIndexDirty(*doc, 0, 0);
  // Makes sure the stored start is still the old one; had it been refreshed already, the checks
  // below would prove nothing about refreshing on demand.
  ASSERT_EQ(field->Start.Char, 3);
  auto host = MakeDocLinePaintHost(*doc);
  std::vector<TCharSpan> spans;
  host->FieldSpans(*doc->ParAt(0), spans);
  ASSERT_EQ(spans.size(), 1u) << "hyperlinks are not shaded";
  // The four inserted characters move the field from 3..8 to 7..12, with the end excluded.
  EXPECT_EQ(spans[0].First, 7);
  EXPECT_EQ(spans[0].Last, 12);
  EXPECT_TRUE(SamePosition(FieldIndex().GetFieldRange(*doc, *field).Start, TDocPos{0, 7, 0, 0}));
  EXPECT_EQ(FieldIndex().FindFieldAt(*doc, TDocPos{0, 11, 0, 0}, rtField), field);
  EXPECT_EQ(FieldIndex().FindFieldAt(*doc, TDocPos{0, 12, 0, 0}, rtField), nullptr) << "its end is outside";
  EXPECT_EQ(FieldIndex().FindFieldAt(*doc, TDocPos{1, 2, 0, 0}, rtBookmark), mark);
  // Emptied so that the check below sees only what the second paragraph adds.
  spans.clear();
  host->FieldSpans(*doc->ParAt(1), spans);
  EXPECT_TRUE(spans.empty()) << "bookmarks are not shaded";
}

TEST_F(FieldRegistryTest, FieldCommandsRecordOneUndoableStep) {
  auto doc = MakeDoc({"Contents 3", "more"});
  TField* toc = AddField(*doc, rtField, fkToc, "TOC \\h", {0, 0, 0, 0}, {1, 4, 0, 0});
  TField* link = AddField(*doc, rtField, fkHyperlink, "HYPERLINK \\l \"_Toc1\"", {0, 0, 0, 0}, {0, 10, 0, 0});
  TField* pageRef = AddField(*doc, rtField, fkPageRef, "PAGEREF _Toc1", {0, 9, 0, 0}, {0, 10, 0, 0});
  const std::string before = SerializeModel(*doc);
  testsupport::TMessageScript messages;
  testsupport::TScriptedEditingHost host;
  RegisterEditingHost(&host);
  // The command takes the fields to remove from the host, so the table is listed there and not
  // selected in the text.
  host.Listed = {toc};
  // The answer has to be queued before the command runs, because the question comes up while it is
  // executing.
  messages.Presenter.Click(mbkNo);
  TRemoveFieldWithLinksArgs remove;
  ExecuteCommand(*doc, remove);
  // The host is a local object, so it is unregistered before it goes out of scope.
  RegisterEditingHost(nullptr);
  // The table's bookmark "_Toc1" is offered for removal too.
  EXPECT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(FieldInText(*doc, toc->Handle), nullptr);
  // Only the table was listed; the hyperlink and PAGEREF inside it go too, while the text they
  // covered stays.
  EXPECT_EQ(FieldInText(*doc, link->Handle), nullptr);
  EXPECT_EQ(FieldInText(*doc, pageRef->Handle), nullptr);
  EXPECT_EQ(MainText(*doc), "Contents 3<2>\nmore<2>\n");
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);

  TEditFieldArgs edit;
  // The same pointer is used after removal and undo, so a removed field has to stay alive while
  // its undo step can bring it back, and undo must restore that object and not a copy.
  edit.Field = pageRef;
  edit.Text = "PAGEREF _Toc2 \\h";
  ExecuteCommand(*doc, edit);
  EXPECT_EQ(pageRef->Text, "PAGEREF _Toc2 \\h");
  Undo(*doc);
  EXPECT_EQ(pageRef->Text, "PAGEREF _Toc1");
}

TEST_F(FieldRegistryTest, InsertedFieldsHoldAPlaceholderUntilUpdated) {
  auto doc = MakeDoc({"Page  of"});
  const std::string before = SerializeModel(*doc);
  {
    // Without the update the placeholder stands.
    TScopedEditAction noUpdate(static_cast<TUpdateFieldsArgs*>(nullptr),
                               std::function<void(TDoc&, TUpdateFieldsArgs&)>([](TDoc&, TUpdateFieldsArgs&) {}));
    // Position 5 lies between the two spaces of "Page  of".
    Caret(*doc, 0, 5);
    TInsertNewFieldArgs page;
    page.FieldType = fkPage;
    ExecuteCommand(*doc, page);
    // The command hands the new field back through its arguments.
    ASSERT_TRUE(page.Field);
    EXPECT_EQ(page.Field->Text, "PAGE");
    EXPECT_EQ(ParText(*doc, 0), "Page ? of<2>");
    TDocRange range = GetFieldRange(*doc, *page.Field);
    EXPECT_TRUE(SamePosition(range.Start, TDocPos{0, 5, 0, 0}));
    EXPECT_TRUE(SamePosition(range.End, TDocPos{0, 6, 0, 0}));
    Caret(*doc, 0, 0);
    TInsertNewFieldArgs words;
    words.FieldType = 27;
    words.Text = "\\* Arabic";
    ExecuteCommand(*doc, words);
    ASSERT_TRUE(words.Field);
    // The field code is the name belonging to the type followed by the given text; with no text,
    // as for PAGE above, it is the name alone.
    EXPECT_EQ(words.Field->Text, "NUMWORDS \\* Arabic");
    // The placeholder depends on the field: "?" for PAGE, "a" for this one.
    EXPECT_EQ(ParText(*doc, 0), "aPage ? of<2>");
    UndoAll(*doc);
    EXPECT_EQ(SerializeModel(*doc), before);
  }
  // The insertion is followed by the field's update, linked to it; the caret goes behind it.
  doc->PaginateRest();
  // The block above has ended and with it the empty update handler, so this insertion runs the
  // real update, which puts the page number 1 in place of the "?".
  Caret(*doc, 0, 5);
  TInsertNewFieldArgs page;
  page.FieldType = fkPage;
  ExecuteCommand(*doc, page);
  EXPECT_EQ(ParText(*doc, 0), "Page 1 of<2>");
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{0, 6, 0, 0}));
  // One Undo takes back both the insertion and the update linked to it.
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
}

}  // namespace
