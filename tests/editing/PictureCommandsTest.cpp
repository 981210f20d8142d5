// The picture commands through the edit dispatcher: new size and scale for the selected or
// listed objects, and colour reduction through the program's reducer; each one undo step, nothing
// recorded when nothing changes.
#include <gtest/gtest.h>

#include <numeric>

#include "EditingTestSupport.h"
#include "document/PictureServices.h"
#include "tests/document/DocTestSupport.h"
#include "editing/PictureCommands.h"
#include "support/RecordingColourReducer.h"
#include "support/ScriptedEditingHost.h"

using namespace edittest;

namespace {

// Puts a recording colour reducer in place for each test and builds documents around small grey
// pictures whose number of colours the test chooses. A test runs a command, then compares object
// fields, stored image bytes and the serialised model across undo and redo.
class PictureCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterPictureCommandActions();
    RegisterPictureColourReducer(&Reducer);
  }
  // Reducer is a member of the fixture and dies with it, so the registration must be cleared first
  // or it would point to a destroyed object.
  void TearDown() override { RegisterPictureColourReducer(nullptr); }

  // A PNG picture of width x height pixels with the given number of colours (greys).
  static TDocPicture* Picture(TDoc& doc, int32_t width, int32_t height, int32_t colours) {
    TDecodedPicture pixels(width, height);
    for (int32_t i = 0; i < width * height; ++i) {
      // Spreads the greys evenly over 0 to 255: with 16 colours the step is 17 (0, 17, ... 255),
      // with 2 colours the pixels alternate between 0 and 255. An 8 x 8 picture has 64 pixels, so
      // each of 16 greys occurs four times. The max keeps one colour from dividing by zero.
      const uint8_t v = static_cast<uint8_t>((i % colours) * 255 / std::max(colours - 1, 1));
      pixels.Pixels[static_cast<size_t>(i) * 4 + 0] = v;
      pixels.Pixels[static_cast<size_t>(i) * 4 + 1] = v;
      pixels.Pixels[static_cast<size_t>(i) * 4 + 2] = v;
      pixels.Pixels[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(PictureServices().EncodePng(pixels, png));
    TDocPicture* picture = doc.NewPicture();
    picture->Image->Kind = pkPng;
    EXPECT_TRUE(picture->Image->StoreData({}, png.data(), png.size()));
    picture->Width = width * 15;
    picture->Height = height * 15;
    return picture;
  }
  // "a<picture>b<picture>c" in paragraph 0, both pictures selected.
  std::unique_ptr<TDoc> TwoPictures(int32_t coloursFirst, int32_t coloursSecond) {
    auto doc = MakeDoc({"", "after"});
    TPar& par = *doc->ParAt(0);
    // Empties the paragraph first, because the code below appends its own paragraph mark as the
    // last record.
    par.AssignStream(nullptr, 0);
    First = Picture(*doc, 8, 8, coloursFirst);
    Second = Picture(*doc, 8, 8, coloursSecond);
    par.AppendText("a");
    // The text refers to the picture by its handle, not by pointer.
    par.AppendRecord(rcPicture, static_cast<int32_t>(First->Handle));
    par.AppendText("b");
    par.AppendRecord(rcPicture, static_cast<int32_t>(Second->Handle));
    par.AppendText("c");
    par.AppendRecord(rcSpecialChar, ccParMark);
    // Both records count as one character each, so a, picture, b, picture, c are positions 0 to 4.
    // The end, 5, is exclusive and leaves the paragraph mark outside.
    doc->Edit.Selection.SetRange(0, 0, 0, 5);
    doc->Edit.Caret = TDocPos{0, 5, 0, 0};
    return doc;
  }
  static std::vector<uint8_t> Bytes(const TDocObject& object) {
    std::vector<uint8_t> data;
    EXPECT_TRUE(object.Image->ReadData(data));
    return data;
  }

  testsupport::TRecordingColourReducer Reducer;
  // Set by TwoPictures and not owned here; use them only while the document it returned is alive.
  TDocPicture* First = nullptr;
  TDocPicture* Second = nullptr;
};

TEST_F(PictureCommandsTest, FormatObjectsChangesOnlyObjectsWhoseBlockDiffersInOneStep) {
  auto doc = TwoPictures(2, 2);
  const std::string before = SerializeModel(*doc);
  TObjectFormat firstFormat, secondFormat;
  GetObjectFormat(*First, firstFormat);
  GetObjectFormat(*Second, secondFormat);
  TObjectFormatBlocks blocks;
  TObjectFormat changed = firstFormat;
  changed.HScale = 50, changed.VScale = 60, changed.Width = firstFormat.Width * 2;
  // Blocks go by index to the objects in the selection, so the first block belongs to First and
  // the second to Second.
  blocks.Blocks = {changed, secondFormat};  // the second keeps its format
  TFormatObjectsArgs args;
  args.Blocks = &blocks;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(First->HScale, 50);
  EXPECT_EQ(First->VScale, 60);
  EXPECT_EQ(First->Width, firstFormat.Width * 2);
  EXPECT_EQ(Second->HScale, 100);
  const std::string after = SerializeModel(*doc);
  // UndoSteps takes the steps back while counting them, which is why the model must equal the
  // earlier one right after it.
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before);
  EXPECT_EQ(First->HScale, 100);
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after);
  EXPECT_EQ(First->VScale, 60);

  // The same blocks again change nothing and record nothing.
  const uint32_t serial = GetLastOperationSerial(*doc);
  blocks.Blocks = {changed, secondFormat};
  ExecuteCommand(*doc, args);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);

  // A listed object takes the block at its index, whatever is selected.
  doc->Edit.Selection.Clear();
  // With a list, index 0 means the first listed object: the single block goes to Second although
  // it is the later picture in the text. args.Blocks still points to blocks, so the new content is
  // seen.
  std::vector<TDocObject*> listed = {Second};
  TObjectFormat wide = secondFormat;
  wide.Width = 9000;
  blocks.Blocks = {wide};
  args.Objects = &listed;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(Second->Width, 9000);
  EXPECT_EQ(First->Width, firstFormat.Width * 2) << "unlisted, unchanged";
  Undo(*doc);
  EXPECT_EQ(Second->Width, secondFormat.Width);
}

TEST_F(PictureCommandsTest, ReducingColoursReplacesOnlyPicturesWithTooManyAndUndoesToTheOldImage) {
  auto doc = TwoPictures(16, 2);
  const std::vector<uint8_t> firstBytes = Bytes(*First);
  const std::vector<uint8_t> secondBytes = Bytes(*Second);
  testsupport::TScriptedEditingHost host;
  // Declared after host and so destroyed before it.
  testsupport::TEditingHostRegistration registration(host);
  TReducePictureColoursArgs args;
  args.ColourDepth = 1;  // four colours: the two-colour picture is left alone
  ExecuteCommand(*doc, args);
  // First has 16 colours, over the limit of four, and Second has 2, so the reducer is called once.
  EXPECT_EQ(Reducer.Calls, 1);
  // The progress moves row by row while the picture is counted and mapped (8 rows, twice).
  ASSERT_EQ(host.ProgressSteps, (std::vector<int32_t>{16}));
  EXPECT_EQ(host.Progress[0], "Processing image 1 of 2 ...");
  std::vector<int32_t> rising(16);
  std::iota(rising.begin(), rising.end(), 1);
  // Stops the test before the next line could form a range past the end of a shorter vector.
  ASSERT_GE(host.Steps.size(), 16u);
  EXPECT_EQ(std::vector<int32_t>(host.Steps.begin(), host.Steps.begin() + 16), rising);
  EXPECT_EQ(Reducer.LastDepth, 1);
  EXPECT_NE(Bytes(*First), firstBytes);
  EXPECT_EQ(First->Image->ColorCount(), 4);
  EXPECT_EQ(First->Image->Kind, pkPng);
  EXPECT_EQ(Bytes(*Second), secondBytes);
  const std::vector<uint8_t> reduced = Bytes(*First);
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(Bytes(*First), firstBytes);
  EXPECT_EQ(First->Image->ColorCount(), 16);
  Redo(*doc);
  EXPECT_EQ(Bytes(*First), reduced);

  // Nothing left with too many colours: no call, no step.
  const uint32_t serial = GetLastOperationSerial(*doc);
  // After the redo the pictures hold 4 and 2 colours, so the command finds nothing to replace.
  args.ColourDepth = 7;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);
}

TEST_F(PictureCommandsTest, ReducingWithoutAReducerNamesTheMissingProviderAndChangesNothing) {
  // Takes away the reducer that SetUp registered.
  RegisterPictureColourReducer(nullptr);
  doctest::FakeHost host;
  RegisterDocHost(&host);
  auto doc = TwoPictures(16, 16);
  const std::vector<uint8_t> firstBytes = Bytes(*First);
  const uint32_t serial = GetLastOperationSerial(*doc);
  TReducePictureColoursArgs args;
  args.ColourDepth = 0;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);
  EXPECT_EQ(Bytes(*First), firstBytes);
  // Unregistered before the ASSERT below, which returns from the test on failure and would leave a
  // pointer to the local host behind. One failure is expected for the command, although both
  // pictures have 16 colours.
  RegisterDocHost(nullptr);
  ASSERT_EQ(host.Failures.size(), 1u);
  EXPECT_NE(host.Failures[0].find("colour reducer"), std::string::npos) << host.Failures[0];
}

}  // namespace
