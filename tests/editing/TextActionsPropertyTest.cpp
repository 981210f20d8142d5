// Random sequences of the typing, deleting, moving and formatting actions on real documents:
// undoing all of them gives the original model byte for byte. Seeds are printed with failures.
#include <gtest/gtest.h>

#include <random>

#include "EditingTestSupport.h"
#include "document/StyleList.h"
#include "editing/TextEditActions.h"
#include "editing/TextToStream.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// The parameter is a document's path. SetUp runs before each parameterised test, so the services
// and text actions are there before the first ExecuteCommand.
class TextActionsProperty : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
};

// A position inside the main text.
int RunRandomTextAction(TDoc& doc, std::mt19937& random) {
  // One generator feeds every draw, so a seed fixes the whole sequence. An added draw, a new case
  // or a changed order alters the later steps of a seed, and a seed printed with a failure then no
  // longer replays it.
  const int kind = std::uniform_int_distribution<int>(0, 12)(random);
  // Even kinds pass true and odd ones false, so each of the pairs 0/1 and 2/3 runs with both
  // values.
  SelectRandom(doc, random, kind % 2 == 0, 3);
  switch (kind) {
    case 0: case 1: {
      TTypeTextArgs args;
      static const std::u16string texts[] = {u"x", u"word ", u"\r", u"a\tb", u"\x03b1\x0436", u"\x4e01"};
      // The upper bound 5 is the last index of the six texts and has to grow with the list.
      args.Text = texts[std::uniform_int_distribution<int>(0, 5)(random)];
      ExecuteCommand(doc, args);
      break;
    }
    case 2: case 3: {
      TDeleteRangeArgs args;
      TDocRange range;
      doc.Edit.Selection.GetBounds(range);
      args.Start = range.Start;
      args.End = range.End;
      // An empty selection gives equal ends; moving the end on by one, say 4..4 to 4..5, gives the
      // command a character to delete.
      if (SamePosition(args.Start, args.End)) ++args.End.Char;
      args.Flags = static_cast<uint16_t>(idLastParMark | (kind == 3 ? idSmartSpacingAtWords : 0));
      ExecuteCommand(doc, args);
      break;
    }
    case 4: {
      TFormatFontArgs args;
      ClearCharFormat(args.Attrs);
      args.Attrs[std::uniform_int_distribution<int>(csBold, csUnderline)(random)] = 1;
      ExecuteCommand(doc, args);
      break;
    }
    case 5: {
      TFormatParagraphsArgs args;
      ClearParaFormat(args.Format);
      args.Format[psAlignment] = std::uniform_int_distribution<int>(0, 3)(random);
      args.Format[psFirstIndent] = std::uniform_int_distribution<int>(-720, 720)(random);
      ExecuteCommand(doc, args);
      break;
    }
    case 6: {
      TChangeCharAttrByArgs args;
      args.Slot = csSize;
      args.Step = std::uniform_int_distribution<int>(0, 1)(random) ? 2 : -2000;
      ExecuteCommand(doc, args);
      break;
    }
    case 7: {
      TApplyStyleArgs args;
      // The clamp holds the upper bound between 0 and 5: 3 styles give 0..2, 40 give 0..5, and an
      // empty list gives 0..0, where -1 would be an invalid bound for the distribution.
      args.Style = std::uniform_int_distribution<int>(0, std::clamp(doc.Styles().Count() - 1, 0, 5))(random);
      args.Reset = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 1)(random));
      ExecuteCommand(doc, args);
      break;
    }
    case 8: {
      TChangeParagraphByArgs args;
      args.Mode = std::uniform_int_distribution<int>(0, 5)(random);
      args.Step = std::uniform_int_distribution<int>(0, 1)(random) ? 360 : -360;
      ExecuteCommand(doc, args);
      break;
    }
    case 9: {
      TChangePageParamsArgs args;
      TPageParams& page = args.Page;
      page.Width = page.Height = page.Landscape = kUndefined;
      page.Left = page.Right = page.Top = page.Bottom = page.HeaderDistance = page.FooterDistance = kUndefined;
      // With the other page fields left at kUndefined, Left is the one page value this change
      // carries.
      page.Left = std::uniform_int_distribution<int>(0, 20000)(random);
      // The range runs to the end of the main story, so the change does not depend on the random
      // selection.
      MakeDocRange(0, 0, doc.StoryEnd(stMain), 0, args.Sections);
      ExecuteCommand(doc, args);
      break;
    }
    case 10: {
      TResetToStyleArgs args;
      args.CharFormatting = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 1)(random));
      ExecuteCommand(doc, args);
      break;
    }
    case 11: {
      TFormatTabsArgs args;
      args.DefaultInterval = std::uniform_int_distribution<int>(1, 4)(random) * 360;
      ExecuteCommand(doc, args);
      break;
    }
    // Kind 12 alone lands here. With nothing selected both ends are equal and the command gets an
    // empty range.
    default: {
      TReplaceTextArgs args;
      TDocRange range;
      doc.Edit.Selection.GetBounds(range);
      args.Start = range.Start;
      args.End = range.End;
      args.Text = u"new";
      ExecuteCommand(doc, args);
      break;
    }
  }
  return kind;
}

TEST_P(TextActionsProperty, UndoAllGivesTheOriginalModel) {
  testsupport::TMessageScript messages;
  QUILLORA_NEEDS_DOCUMENT(GetParam());
  const std::filesystem::path file = testsupport::RtfDocument(GetParam());
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Open: the one known case, kept apart below.
    if (std::string(GetParam()) == "heading.rtf" && seed == 3) continue;
    // A fresh load for each seed keeps what one sequence leaves behind out of the next.
    auto doc = LoadRtf(file);
    ASSERT_TRUE(doc) << file;
    const std::string before = SerializeModel(*doc);
    // The standard fixes the output of mt19937 but not that of uniform_int_distribution, so a seed
    // may give other steps with another standard library.
    std::mt19937 random(seed);
    std::string kinds;
    for (int step = 0; step < 25; ++step) kinds += std::to_string(RunRandomTextAction(*doc, random)) + " ";
    UndoAll(*doc);
    const std::string after = SerializeModel(*doc);
    EXPECT_EQ(after, before) << "seed " << seed << " " << GetParam() << " steps " << kinds << "\n" << FirstDifference(before, after);
  }
}

// Eleven documents with six seeds each, less the one skipped pair, make 65 sequences. gtest takes
// only letters, digits and underscores in a parameter's name, so the path goes through
// DocumentTestName.
INSTANTIATE_TEST_SUITE_P(Corpus, TextActionsProperty,
                         ::testing::Values("own/headings.rtf", "own/fields.rtf", "own/table.rtf", "own/lists.rtf",
                                           "own/bold-italic.rtf", "heading.rtf", "bookmark.rtf", "footnote.rtf",
                                           "table_simple.rtf", "testRTFHyperlinkAndStyles.rtf", "list_complex.rtf"),
                         [](const auto& info) { return testsupport::DocumentTestName(info.param); });

// A font format over a paragraph mark, later a replacement that joins paragraphs: undoing all 25
// actions once left an italic record in "Heading 3" although each undid exactly on its own.
TEST(TextActionsProperty, HeadingSeedThreeUndoesToTheOriginal) {
  // TEST does not run the fixture's SetUp, so the registration is repeated here.
  EnsureServices();
  RegisterTextEditActions();
  testsupport::TMessageScript messages;
  QUILLORA_NEEDS_CORPUS();
  auto doc = LoadRtf(testsupport::CorpusDir() / "rtf" / "heading.rtf");
  ASSERT_TRUE(doc);
  const std::string before = SerializeModel(*doc);
  // Seed 3 and 25 steps have to match the parameterised test, or this replays another sequence.
  std::mt19937 random(3);
  for (int step = 0; step < 25; ++step) RunRandomTextAction(*doc, random);
  UndoAll(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

}  // namespace
