#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ParText.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "files/DocBuilder.h"

namespace {

class DocBuilderTest : public ::testing::Test {
protected:
  std::vector<std::string> Story(int32_t story) const {
    int32_t start = 0;
    for (int32_t before = stMain; before < story; ++before) start += FDoc.StoryCount(before);
    std::vector<std::string> out;
    for (int32_t i = start; i < start + FDoc.StoryCount(story); ++i) out.push_back(ParText(*FDoc.ParAt(i)));
    return out;
  }
  static std::string Mark(uint8_t code, const TField& field) {
    return "[" + std::to_string(code) + ":" + std::to_string(field.Handle) + "]";
  }

  TDoc FDoc{true};
  TDocBuilder FBuilder{FDoc, DefaultCharAttrs};
};

TEST_F(DocBuilderTest, NewParagraphsRestateTheCharacterFormatInForce) {
  FBuilder.SetChar(csBold, 1);
  FBuilder.SetChar(csBold, 1);  // no second record
  FBuilder.AppendText("a");
  FBuilder.AppendSpecial(ccParMark);
  TParFormat centred = DefaultParFormat;
  centred[psAlignment] = paCentre;
  FBuilder.StartParagraph(centred);
  FBuilder.AppendText("b");
  FBuilder.RestoreChar(DefaultCharAttrs);
  FBuilder.AppendText("c");
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{"[2:1]a|", "[2:1]b[2:0]c"}));
  EXPECT_EQ(FDoc.ParAt(1)->Format[psAlignment], paCentre);
}

TEST_F(DocBuilderTest, PendingFormatChangesLandInTheParagraphTheyWereMadeFor) {
  // Changes made through the pending copy show in Par(), and a paragraph started from it.
  TParFormat& pending = FBuilder.PendingParFormat();
  pending[psAlignment] = paRight;
  FBuilder.PendingParFormat()[psLeftIndent] = 720;
  EXPECT_EQ(FBuilder.Par().Format[psAlignment], paRight);
  // A change through the same copy after a read (a control word that reads the paragraph half
  // way) goes on landing in the same paragraph.
  pending[psSpaceAfter] = 120;
  FBuilder.AppendSpecial(ccParMark);
  FBuilder.StartParagraph(FBuilder.Par().Format);
  // The next paragraph's changes stay out of the ended one.
  FBuilder.PendingParFormat()[psAlignment] = paCentre;
  FBuilder.AppendText("b");
  // A story opened meanwhile takes the changes as they stand; its own changes stay in it.
  FBuilder.PendingParFormat()[psRightIndent] = 360;
  FBuilder.OpenStory(FBuilder.Par().Format);
  FBuilder.PendingParFormat()[psFirstIndent] = -200;
  FBuilder.AppendSpecial(ccParMark);
  FBuilder.CloseStory(stFootnotes);
  // Changes still pending at the end are stored by Finish.
  FBuilder.PendingParFormat()[psSpaceBefore] = 240;
  ASSERT_TRUE(FBuilder.Finish());

  ASSERT_EQ(FDoc.StoryCount(stMain), 2);
  const TParFormat& first = FDoc.ParAt(0)->Format;
  EXPECT_EQ(first[psAlignment], paRight);
  EXPECT_EQ(first[psLeftIndent], 720);
  EXPECT_EQ(first[psSpaceAfter], 120);
  EXPECT_EQ(first[psRightIndent], DefaultParFormat[psRightIndent]);
  EXPECT_EQ(first[psSpaceBefore], DefaultParFormat[psSpaceBefore]);
  const TParFormat& second = FDoc.ParAt(1)->Format;
  EXPECT_EQ(second[psAlignment], paCentre);
  EXPECT_EQ(second[psLeftIndent], 720);
  EXPECT_EQ(second[psSpaceAfter], 120);
  EXPECT_EQ(second[psRightIndent], 360);
  EXPECT_EQ(second[psSpaceBefore], 240);
  EXPECT_EQ(second[psFirstIndent], DefaultParFormat[psFirstIndent]);
  ASSERT_EQ(FDoc.StoryCount(stFootnotes), 1);
  const TParFormat& note = FDoc.ParAt(2)->Format;
  EXPECT_EQ(note[psFirstIndent], -200);
  EXPECT_EQ(note[psRightIndent], 360);
  EXPECT_EQ(note[psSpaceBefore], DefaultParFormat[psSpaceBefore]);
}

TEST_F(DocBuilderTest, SlotsChangedDirectlyKeepTheirValuesUnlessThePendingCopyChangesThem) {
  FBuilder.PendingParFormat()[psAlignment] = paRight;
  // Changed in the stored format behind the pending copy's back.
  FDoc.ParAt(0)->Format.Set(psInTable, 1);
  FDoc.ParAt(0)->Format.Set(psKeepNext, 1);
  // The pending copy reads the direct change; its own change of the same slot wins.
  TParFormat& pending = FBuilder.PendingParFormat();
  EXPECT_EQ(pending[psInTable], 1);
  EXPECT_EQ(pending[psAlignment], paRight);
  pending[psKeepNext] = 0;
  const TParFormat& format = FBuilder.Par().Format;
  EXPECT_EQ(format[psInTable], 1);
  EXPECT_EQ(format[psAlignment], paRight);
  EXPECT_EQ(format[psKeepNext], 0);
  // A slot set directly after a read is kept when the pending copy changes others.
  FBuilder.Par().Format.Set(psKeepTogether, 1);
  FBuilder.PendingParFormat()[psSpaceAfter] = 60;
  EXPECT_EQ(FBuilder.ParAt(0)->Format[psKeepTogether], 1);
  EXPECT_EQ(FBuilder.ParAt(0)->Format[psSpaceAfter], 60);
}

TEST_F(DocBuilderTest, FinishedParagraphsHoldNoRoomBeyondTheirBytes) {
  FBuilder.AppendText(std::string(300, 'a'));
  FBuilder.AppendSpecial(ccParMark);
  FBuilder.StartParagraph(DefaultParFormat);
  FBuilder.AppendText("b");
  ASSERT_TRUE(FBuilder.Finish());
  for (int32_t i = 0; i < FDoc.ParCount(); ++i) {
    const TPar& par = *FDoc.ParAt(i);
    EXPECT_EQ(par.Stream.Capacity(), par.Stream.Size()) << i;
    // The character codes are built when something first asks for them.
    EXPECT_EQ(par.BuiltCharCodes(), nullptr) << i;
  }
  EXPECT_EQ(ParText(*FDoc.ParAt(0)), std::string(300, 'a') + "|");
  // The buffers grow again as before.
  TMemory& stream = FDoc.ParAt(0)->Stream;
  const std::string before(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size()));
  stream.AppendByte('x');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size())), before + "x");
}

TEST_F(DocBuilderTest, StoriesGoBehindTheMainTextAndDroppedOnesTakeTheirFields) {
  FBuilder.AppendText("main");
  FBuilder.OpenStory(DefaultParFormat);
  FBuilder.AppendText("note");
  TField* inNote = FBuilder.OpenField(rtBookmark);
  FBuilder.AppendText("x");
  EXPECT_EQ(FBuilder.ParCount(), 1);
  FBuilder.CloseStory(stFootnotes);  // the bookmark still waiting ends in the note

  FBuilder.OpenStory(DefaultParFormat);
  TField* dropped = FBuilder.OpenField(rtBookmark);
  dropped->Text = "gone";
  FBuilder.AppendText("scratch");
  FBuilder.CloseStory(TDocBuilder::kDropStory);

  FBuilder.AppendText(" text");  // back in the main paragraph
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{"main text"}));
  EXPECT_EQ(Story(stFootnotes),
            (std::vector<std::string>{"note" + Mark(rcRangeStart, *inNote) + "x" + Mark(rcRangeEnd, *inNote)}));
  EXPECT_EQ(FDoc.FindBookmark("gone"), nullptr);
  ASSERT_EQ(FDoc.FieldCount(), 1);
  EXPECT_EQ(inNote->Start.Par, 1);  // positions follow the marks
  EXPECT_EQ(inNote->Start.Char, 4);
}

TEST_F(DocBuilderTest, AFieldClosedAtAnEmptyParagraphEndsInTheOneBefore) {
  TField* before = FBuilder.OpenField(rtBookmark);
  FBuilder.AppendText("a");
  FBuilder.AppendSpecial(ccParMark);
  FBuilder.StartParagraph(DefaultParFormat);
  FBuilder.CloseField(*before, false);
  // A field that starts in the empty paragraph ends there: a range never ends before it starts.
  TField* here = FBuilder.OpenField(rtBookmark);
  FBuilder.CloseField(*here, false);
  EXPECT_TRUE(FBuilder.OpenFields().empty());
  FBuilder.AppendText("b");
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{Mark(rcRangeStart, *before) + "a|" + Mark(rcRangeEnd, *before),
                                                     Mark(rcRangeStart, *here) + Mark(rcRangeEnd, *here) + "b"}));
}

TEST_F(DocBuilderTest, FieldsWaitingOutsideAStoryStayOpenInIt) {
  TField* outer = FBuilder.OpenField(rtBookmark);
  FBuilder.OpenStory(DefaultParFormat);
  TField* inner = FBuilder.OpenField(rtBookmark);
  FBuilder.EndOpenFields();
  EXPECT_EQ(FBuilder.OpenFields(), (std::vector<TField*>{outer}));
  FBuilder.CloseStory(stEndnotes);
  FBuilder.EndOpenFields();
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{Mark(rcRangeStart, *outer) + Mark(rcRangeEnd, *outer)}));
  EXPECT_EQ(Story(stEndnotes), (std::vector<std::string>{Mark(rcRangeStart, *inner) + Mark(rcRangeEnd, *inner)}));
}

TEST_F(DocBuilderTest, AnEmptyLastStoryParagraphGivesItsEndMarksToTheOneBefore) {
  FBuilder.OpenStory(DefaultParFormat);
  TField* field = FBuilder.OpenField(rtBookmark);
  FBuilder.AppendText("h");
  FBuilder.AppendSpecial(ccParMark);
  FBuilder.StartParagraph(DefaultParFormat);
  FBuilder.EndOpenFields();
  FBuilder.DropEmptyLastParagraph();
  EXPECT_EQ(FBuilder.StoryPars().size(), 1u);
  EXPECT_EQ(ParText(FBuilder.Par()), Mark(rcRangeStart, *field) + "h|" + Mark(rcRangeEnd, *field));
  FBuilder.CloseStory(stHeadersFooters);
  ASSERT_TRUE(FBuilder.Finish());
}

TEST_F(DocBuilderTest, TextBecomesBytesOrUtf16Records) {
  // Multi-byte text: a lead byte at the end waits for its trail byte.
  FBuilder.AppendMultiByteText(932, "A\x82");
  FBuilder.AppendMultiByteText(932, "\xA0\tB");
  // Decoded characters: one byte where the code page of the font has it (1252 here).
  FBuilder.AppendChar(U'\u00E9');
  FBuilder.AppendChar(U'\u0416');
  FBuilder.AppendChar(U'\U0001F600');
  FBuilder.AppendWide(u'\u2014');
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{"A[24:12354][23:9]B\xE9[24:1046][24:55357][24:56832][23:14]"}));
}

TEST_F(DocBuilderTest, ListNumbersNameTheLastListGivenThem) {
  TAutoList* first = FDoc.NewList();
  TAutoList* second = FDoc.NewList();
  EXPECT_FALSE(FBuilder.AddListNumber(7, 2));
  FBuilder.AddListOverride(7, 1, *first);
  EXPECT_TRUE(FBuilder.AddListNumber(7, 2));
  FBuilder.AddListOverride(8, 2, *second);
  EXPECT_EQ(FBuilder.ListOfNumber(1), first);
  EXPECT_EQ(FBuilder.ListOfNumber(2), second);
  EXPECT_EQ(FBuilder.ListOfNumber(3), nullptr);
}

TEST_F(DocBuilderTest, RowsSectionsAndPicturesAreRegisteredWithTheirRecords) {
  FBuilder.AppendText("cell");
  FBuilder.EndCell();
  FBuilder.StartParagraph(FBuilder.Par().Format);
  TTableRowFormat format;
  format.CellCount = 1;
  TTableRow* row = FBuilder.EndRow(format);
  FBuilder.StartParagraph(DefaultParFormat);
  TDocPicture* picture = FBuilder.PlacePicture(std::make_unique<TDocPicture>(&FDoc));
  TSection* section = FDoc.SectionAt(0);
  FBuilder.EndSection();
  ASSERT_TRUE(FBuilder.Finish());
  EXPECT_EQ(FDoc.SectionCount(), 2);
  EXPECT_EQ(Story(stMain), (std::vector<std::string>{"cell[26:0]", "[27:" + std::to_string(row->Handle) + "]",
                                                     "[28:" + std::to_string(picture->Handle) + "][25:" +
                                                         std::to_string(section->Handle) + "]"}));
  EXPECT_EQ(FDoc.ParAt(1)->Format[psInTable], 1);
}

TEST_F(DocBuilderTest, FinishReportsAStreamWithADeadHandle) {
  FBuilder.AppendText("a");
  FBuilder.AppendRecord(rcPicture, 123456);
  EXPECT_FALSE(FBuilder.Finish());
}

}  // namespace
