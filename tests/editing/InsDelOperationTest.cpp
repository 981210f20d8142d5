// Insertion and deletion records: the same record deletes and re-inserts content, stored
// content keeps paragraph formats, objects and range markers, and damaged content is refused
// before anything changes.
#include <gtest/gtest.h>

#include "core/Memory.h"
#include "document/CharFormat.h"
#include "editing/InsDelOperation.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

using namespace edittest;

// Applies a record as the history does, and checks that applying it again brings the model
// back.
void ApplyAndRevert(TDoc& doc, TInsDelOperation& op, const std::string& before) {
  // Undo switches the record between its two states: the first call carries out the change, the
  // second takes it back and the third repeats it. The record must be in its unapplied state on
  // entry, and the document is left changed on return.
  op.Undo();
  const std::string after = SerializeModel(doc);
  // Without this check a record that did nothing would pass the comparisons below.
  EXPECT_NE(after, before);
  op.Undo();
  EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
  op.Undo();
  EXPECT_EQ(SerializeModel(doc), after) << FirstDifference(after, SerializeModel(doc));
}

// The arguments are paragraph and character for the start, then for the end. The end is exclusive:
// 7 to 12 covers five characters.
TDocRange Range(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
  TDocRange range;
  MakeDocRange(p1, c1, p2, c2, range);
  return range;
}

TEST(InsDelOperation, DeletingAcrossParagraphsKeepsTheirFormatsForUndo) {
  auto doc = MakeDoc({"first paragraph", "second", "third one", "last"});
  doc->ParAt(1)->Format.Set(psAlignment, paCentre);
  doc->ParAt(2)->Format.Set(psLeftIndent, 0x1D1E1F);  // format bytes that look like separators
  doc->ParAt(1)->InsertRecord(doc->ParAt(1)->CharToOffset(2), csBold, 1);
  doc->ParAt(2)->InsertRecord(doc->ParAt(2)->CharToOffset(3), csColor, 0x1F1E1D);
  const std::string before = SerializeModel(*doc);
  // Making the record deletes nothing. The content leaves the document with the first Undo.
  auto op = TInsDelOperation::ForDeletion(*doc, Range(0, 6, 3, 2));
  op->Undo();
  // "first " remains of paragraph 0 and "st" of paragraph 3, and they become one paragraph.
  EXPECT_EQ(MainText(*doc), "first st<2>\n");
  // The range crosses the ends of paragraphs 0, 1 and 2.
  EXPECT_EQ(op->Breaks, 3);
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 0) << "the joined paragraph takes the last one's format";
  op->Undo();
  EXPECT_EQ(MainText(*doc), "first paragraph<2>\nsecond<2>\nthird one<2>\nlast<2>\n");
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  EXPECT_EQ(doc->ParAt(2)->Format[psLeftIndent], 0x1D1E1F);
  ApplyAndRevert(*doc, *op, before);
}

TEST(InsDelOperation, DeletingWithinAParagraphGivesTheRestItsOwnAttributes) {
  auto doc = MakeDoc({"plain bold plain"});
  TPar& par = *doc->ParAt(0);
  // Bold runs from 6 to 9 and italic from 8 to the end. The range deleted below, 7 to 12, holds
  // the record that starts the italic and the one that ends the bold, so the text behind it would
  // get the wrong attributes if they simply vanished.
  par.InsertRecord(par.CharToOffset(6), csBold, 1);
  par.InsertRecord(par.CharToOffset(8), csItalic, 1);
  par.InsertRecord(par.CharToOffset(10), csBold, 0);
  const std::string before = SerializeModel(*doc);
  auto op = TInsDelOperation::ForDeletion(*doc, Range(0, 7, 0, 12));
  op->Undo();
  EXPECT_EQ(ParText(*doc, 0), "plain blain<2>");
  TCharFormat attrs{};
  doc->ParAt(0)->CharAttrsAt(7, attrs);
  // Character 7 is now the "l" that stood at 12, where bold had already ended.
  EXPECT_EQ(attrs[csBold], 0);
  EXPECT_EQ(attrs[csItalic], 1) << "the italic that reached past the range stays";
  // The attributes at the start of the deletion are kept aside in the document: character 7 was
  // bold, although the text now standing there is not.
  EXPECT_EQ(doc->Edit.DeletionStartAttrs[csBold], 1);
  op->Undo();
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

TEST(InsDelOperation, InsertingStoredContentMakesParagraphsWithTheirFormats) {
  auto doc = MakeDoc({"head tail"});
  const std::string before = SerializeModel(*doc);
  TMemory content;
  content.Append("one", 3);
  AppendControlRecord(content, csColor, 0x1D1E1F1D);  // a value holding the separator bytes
  content.Append("x", 1);
  // A paragraph in stored content is its text, its mark record and kPieceEnd. A format may follow,
  // introduced by kPieceFormat, and belongs to the piece just ended and not to the one after it.
  AppendControlRecord(content, rcSpecialChar, ccParMark);
  content.AppendByte(kPieceEnd);
  content.AppendByte(kPieceFormat);
  TParFormat format = doc->ParAt(0)->Format;
  format[psAlignment] = paRight;
  AppendParFormat(content, format);
  content.Append("two", 3);
  AppendControlRecord(content, rcSpecialChar, ccParMark);
  content.AppendByte(kPieceEnd);
  // The last piece has no mark and no end byte, so it makes no paragraph of its own and joins the
  // text behind the insertion point.
  content.Append("three", 5);
  // Position 5 splits "head tail" in front of "tail". The content is checked here, and a null
  // result would mean that it was refused.
  auto op = TInsDelOperation::ForInsertion(*doc, TDocPos{0, 5, 0, 0}, content.Data(), content.Size());
  ASSERT_TRUE(op);
  op->Undo();
  EXPECT_EQ(MainText(*doc), "head onex<2>\ntwo<2>\nthreetail<2>\n");
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], paRight);
  EXPECT_EQ(doc->ParAt(1)->Format[psAlignment], paRight) << "a piece without a format takes the one before it";
  EXPECT_EQ(doc->ParAt(2)->Format[psAlignment], paLeft) << "the split paragraph's rest keeps its format";
  EXPECT_EQ(op->Breaks, 2);
  // The end lies behind the five characters of "three" in the paragraph that also took in "tail".
  EXPECT_TRUE(SamePosition(op->End, TDocPos{2, 5, 0, 0}));
  op->Undo();
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  // Taking the insertion back moves the content into the record again, and its size shows that
  // nothing was lost or added on the way.
  EXPECT_EQ(op->Content.Size(), content.Size());
}

TEST(InsDelOperation, DamagedContentIsRefusedWhole) {
  auto doc = MakeDoc({"text"});
  auto other = MakeDoc({"other"});
  // A field that exists, but in another document: a valid handle is not enough, it has to belong
  // to the document that receives the content.
  TField* foreign = other->NewField(rtBookmark);
  const std::string before = SerializeModel(*doc);
  // Returns the bytes as a string of explicit length, so zero bytes inside records do not cut them
  // short.
  auto make = [](auto fill) {
    TMemory m;
    fill(m);
    return std::string(reinterpret_cast<const char*>(m.Data()), static_cast<size_t>(m.Size()));
  };
  // Each case breaks one rule of the stored form; the third announces a paragraph format and
  // supplies just three bytes of it. In the first, the literal is split after \x01 because the hex
  // escape would otherwise take in the "c".
  const std::string cases[] = {
      make([](TMemory& m) { m.Append("ab\x01" "c", 4); }),                               // control byte
      make([](TMemory& m) { AppendControlRecord(m, csBold, 1); m.SetSize(m.Size() - 2); }),  // truncated
      make([](TMemory& m) { m.Append("a", 1); m.AppendByte(kPieceEnd); m.AppendByte(kPieceFormat); m.Append("abc", 3); }),
      make([foreign](TMemory& m) { AppendControlRecord(m, rcRangeStart, static_cast<int32_t>(foreign->Handle)); }),
      make([](TMemory& m) { AppendControlRecord(m, rcPicture, 0x123457); }),             // no such picture
      make([](TMemory& m) { m.Append("a", 1); m.AppendByte(kPieceEnd); m.AppendByte(kPieceEnd); m.AppendByte(0x7); }),
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(testing::PrintToString(content));
    // The refusal comes when the record is made, before there is anything to apply, so the
    // document needs no repair afterwards.
    EXPECT_FALSE(TInsDelOperation::ForInsertion(*doc, TDocPos{0, 1, 0, 0}, reinterpret_cast<const uint8_t*>(content.data()),
                                                static_cast<int32_t>(content.size())));
    EXPECT_EQ(SerializeModel(*doc), before);
  }
}

TEST(InsDelOperation, RangeObjectsAndSectionsLeaveWithTheirContentAndComeBack) {
  auto doc = MakeDoc({"one", "two", "three", "four"});
  // A bookmark over "wo" and a section break ending paragraph 1.
  TField* bookmark = doc->NewField(rtBookmark);
  bookmark->Text = "mark";
  TPar& two = *doc->ParAt(1);
  two.InsertRecord(two.CharToOffset(3), rcRangeEnd, static_cast<int32_t>(bookmark->Handle));
  two.InsertRecord(two.CharToOffset(1), rcRangeStart, static_cast<int32_t>(bookmark->Handle));
  TSection* section = doc->AddSection(0);
  // The record at character 3 is the paragraph mark. It is removed and the section break takes its
  // place, since the break itself ends the paragraph.
  two.DeleteStream(two.CharToOffset(3), kRecordSize);
  two.AppendRecord(rcSectionBreak, static_cast<int32_t>(section->Handle));
  // The sections were changed by hand, so their bounds have to be worked out again before the
  // count and the snapshot are used.
  doc->UpdateSectionBounds();
  ASSERT_EQ(doc->SectionCount(), 2);
  const std::string before = SerializeModel(*doc);
  auto op = TInsDelOperation::ForDeletion(*doc, Range(0, 1, 2, 1));
  op->Undo();
  // "o" of the first paragraph joins "hree" of the third; the paragraph with the bookmark and the
  // section break goes completely.
  EXPECT_EQ(MainText(*doc), "ohree<2>\nfour<2>\n");
  EXPECT_EQ(doc->SectionCount(), 1);
  EXPECT_EQ(doc->FieldCount(), 0);
  // The section no longer counts in the document, but its handle still leads to the same object,
  // because the record needs it to restore the content.
  EXPECT_EQ(SectionFromHandle(section->Handle), section) << "kept alive for undo";
  op->Undo();
  EXPECT_EQ(doc->SectionCount(), 2);
  EXPECT_EQ(doc->FieldCount(), 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  // A record freed while it holds the content frees what only it held.
  op->Undo();
  // The handles are copied first, because both pointers are invalid once the record is gone.
  const uint32_t sectionHandle = section->Handle, bookmarkHandle = bookmark->Handle;
  op.reset();
  EXPECT_EQ(SectionFromHandle(sectionHandle), nullptr);
  EXPECT_EQ(FieldFromHandle(bookmarkHandle), nullptr);
}

TEST(InsDelOperation, DeletingTheStoryEndStoresWholeParagraphs) {
  auto doc = MakeDoc({"main"});
  TParFormat format = doc->ParAt(0)->Format;
  for (const char* text : {"note one", "note two"}) {
    TPar* par = doc->AppendPar(stFootnotes, format);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    // Changes the format for the next round, so the two notes differ and a mix-up of their formats
    // would show.
    format[psAlignment] = paJustify;
  }
  const std::string before = SerializeModel(*doc);
  const int32_t first = doc->StoryStart(stFootnotes);
  // The range ends at the start of the paragraph after the last note, so no rest of a paragraph is
  // left in the story to join with. Both notes are stored whole, with their marks.
  auto op = TInsDelOperation::ForDeletion(*doc, Range(first, 0, first + 2, 0));
  op->Undo();
  EXPECT_EQ(doc->StoryCount(stFootnotes), 0);
  op->Undo();
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

TEST(InsDelOperation, RetainedMarkersStayWhereTheyStood) {
  auto doc = MakeDoc({"abcdef"});
  TField* a = doc->NewField(rtBookmark);
  TField* b = doc->NewField(rtBookmark);
  TPar& par = *doc->ParAt(0);
  // Both markers stand in front of character 2. The end of one bookmark comes first, then the
  // start of the other, and their order decides which is kept.
  par.InsertRecord(par.CharToOffset(2), rcRangeEnd, static_cast<int32_t>(b->Handle));
  par.InsertRecord(par.CharToOffset(2), rcRangeStart, static_cast<int32_t>(a->Handle));
  const std::string before = SerializeModel(*doc);
  // The last argument is the number of markers at the start of the range that stay in the document
  // instead of leaving with the text.
  auto op = TInsDelOperation::ForDeletion(*doc, Range(0, 2, 0, 4), 1);
  op->Undo();
  // The records stand as "ab [end of b][start of a] cdef".
  EXPECT_GE(FindObjectRecord(*doc->ParAt(0), rcRangeEnd, b->Handle), 0) << "the first marker stays";
  // A negative result means that the record is not in the paragraph: the second marker has moved
  // into the stored content.
  EXPECT_LT(FindObjectRecord(*doc->ParAt(0), rcRangeStart, a->Handle), 0);
  op->Undo();
  // The number still stands after the content has been put back, so a repeated deletion would keep
  // the same marker.
  EXPECT_EQ(op->RetainedMarkers, 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

}  // namespace
