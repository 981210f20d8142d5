// The Paragraph Format dialog's rules on its working record: the leftmost-edge indent box under
// outdents, automatic spacing, line spacing by choice and by value, patterns and Paste.
#include "dialogs/ParaFormatModel.h"

#include <gtest/gtest.h>

#include "core/FormatSlots.h"
#include "core/Types.h"

namespace {

// Tests the Paragraph Format model, which works on a plain array of format slots and derives from
// it what the dialog's boxes show. The tests start from this ordinary paragraph: single line
// spacing, stored as 240 with the multiple flag on, outline level 9, no tabs, the rest zero. They
// type or choose values and read the slots, where measures are twips, while typed amounts of
// spacing are hundredths of a point, five to a twip. Copy and Paste use the global
// CopiedParaFormat, which the last test resets.
TParFormat Plain() {
  TParFormat format;
  for (int slot = 0; slot < kParSlotCount; ++slot) format[slot] = 0;
  format[psLineSpacing] = 240;
  format[psLineMultiple] = 1;
  format[psOutlineLevel] = 9;
  format[psTabs] = -1;
  return format;
}

TEST(ParaFormatModel, TheLeftBoxShowsTheLeftmostEdgeWhateverTheFirstLineDoes) {
  TParFormat format = Plain();
  format[psLeftIndent] = 1440;
  format[psFirstIndent] = -720;
  TParaFormatModel model(format, 0);
  // The box shows 1440 - 720 = 720, where the outdented first line begins, and not the body's
  // indent.
  EXPECT_EQ(model.LeftShown(), 720);
  EXPECT_EQ(model.FirstLineChoice(), TFirstLine::Outdent);
  EXPECT_EQ(model.FirstLineAmount(), 720);
  model.ChooseFirstLine(TFirstLine::None);
  // Removing the outdent must not move the leftmost edge, so the body comes back to 720.
  EXPECT_EQ(model.Format[psLeftIndent], 720);
  EXPECT_EQ(model.Format[psFirstIndent], 0);
  EXPECT_EQ(model.LeftShown(), 720);
  EXPECT_EQ(model.FirstLineAmount(), std::nullopt);
  // Indent with an empty amount: half an inch.
  model.ChooseFirstLine(TFirstLine::Indent);
  EXPECT_EQ(model.Format[psFirstIndent], 720);
  model.ChooseFirstLine(TFirstLine::Outdent);
  EXPECT_EQ(model.Format[psFirstIndent], -720);
  // The reverse step: the body moves right by the outdent, 720 + 720, and the edge stays at 720.
  EXPECT_EQ(model.Format[psLeftIndent], 1440);
  EXPECT_EQ(model.LeftShown(), 720);
  // A typed outdent amount keeps the leftmost edge; a typed left edge moves the body with it.
  model.TypeFirstLineAmount(360);
  EXPECT_EQ(model.Format[psFirstIndent], -360);
  // Edge 720 plus the new outdent of 360.
  EXPECT_EQ(model.Format[psLeftIndent], 1080);
  model.TypeLeft(1440);
  // The typed edge 1440 plus the outdent of 360 that stays in force.
  EXPECT_EQ(model.Format[psLeftIndent], 1800);
  EXPECT_EQ(model.LeftShown(), 1440);
  // Zero typed: no first line.
  model.TypeFirstLineAmount(0);
  EXPECT_EQ(model.FirstLineChoice(), TFirstLine::None);
  // Without the outdent the body returns to the edge, 1800 - 360.
  EXPECT_EQ(model.Format[psLeftIndent], 1440);
  model.TypeFirstLineAmount(288);
  // A positive amount typed while no first line is chosen selects Indent by itself.
  EXPECT_EQ(model.FirstLineChoice(), TFirstLine::Indent);
}

TEST(ParaFormatModel, SpacingBelowZeroIsAutomatic) {
  TParaFormatModel model(Plain(), 0);
  struct Case {
    int32_t Pt100, Twips;
  } cases[] = {{-50, -20}, {-100, -20}, {-5, -20}, {0, 0}, {600, 120}, {1250, 250}};
  // From zero up, the amount is divided by five: 1250 (12.5 points) gives 250 twips. Negative
  // amounts are not converted: -5 gives the same -20 as -100.
  for (const Case& c : cases) {
    model.TypeSpacing(psSpaceBefore, c.Pt100);
    EXPECT_EQ(model.Format[psSpaceBefore], c.Twips) << c.Pt100;
  }
  EXPECT_EQ(TParaFormatModel::SpacingPt100(kAutoSpacing), -100);
  model.TypeSpacing(psSpaceAfter, std::nullopt);  // not without patterns
  EXPECT_EQ(model.Format[psSpaceAfter], 0);
}

TEST(ParaFormatModel, LineSpacingByChoiceAndByValue) {
  // With rule 1 the value counts lines of 240, so 300 shows as 125 hundredths of a line. With rule
  // 0 it is a height in twips whose sign tells the kind: -300 is exactly 15 points, 280 at least
  // 14. Double and one and a half need no number, so none is shown.
  struct Case {
    int32_t Value, Rule;
    TLineSpacing Choice;
    std::optional<int32_t> Shown;
    bool Lines;
  } cases[] = {{300, 1, TLineSpacing::Multiple, 125, true},
               {480, 1, TLineSpacing::Double, std::nullopt, true},
               {360, 1, TLineSpacing::OneAndAHalf, std::nullopt, true},
               {-300, 0, TLineSpacing::Exactly, 1500, false},
               {280, 0, TLineSpacing::AtLeast, 1400, false}};
  for (const Case& c : cases) {
    TParFormat format = Plain();
    format[psLineSpacing] = c.Value;
    format[psLineMultiple] = c.Rule;
    const TParaFormatModel model(format, 0);
    EXPECT_EQ(model.LineSpacingChoice(), c.Choice) << c.Value;
    EXPECT_EQ(model.LineSpacingValue(), c.Shown) << c.Value;
    EXPECT_EQ(model.LinesMode(), c.Lines) << c.Value;
  }
  TParaFormatModel model(Plain(), 0);
  model.ChooseLineSpacing(TLineSpacing::Exactly);
  // The height stays 240; the minus sign makes it exact and the cleared flag makes it a height.
  EXPECT_EQ(model.Format[psLineSpacing], -240);
  EXPECT_EQ(model.Format[psLineMultiple], 0);
  model.TypeLineSpacing(1800);  // 18 points, exactly
  EXPECT_EQ(model.Format[psLineSpacing], -360);
  model.ChooseLineSpacing(TLineSpacing::AtLeast);
  model.TypeLineSpacing(1800);
  EXPECT_EQ(model.Format[psLineSpacing], 360);
  model.ChooseLineSpacing(TLineSpacing::Multiple);
  // Three lines of 240; the 18 points typed before are not carried over as lines.
  EXPECT_EQ(model.Format[psLineSpacing], 720);
  model.TypeLineSpacing(100);  // one line, but Multiple stays chosen
  EXPECT_EQ(model.Format[psLineSpacing], 240);
  // A multiple of exactly one line looks like single spacing in the slots, so the model has to
  // remember the user's choice. Otherwise the box would jump away while a number is being typed.
  EXPECT_EQ(model.LineSpacingChoice(), TLineSpacing::Multiple);
  EXPECT_EQ(model.LineSpacingValue(), 100);
}

TEST(ParaFormatModel, PatternsUndefinedSlotsTheFixedOutlineAndPaste) {
  TParaFormatModel pattern(Plain(), pfPatterns | pfOutlineFixed);
  pattern.SetUndefined(psLineMultiple);
  // The spacing value and its rule mean something only as a pair, so clearing the rule clears the
  // value too.
  EXPECT_EQ(pattern.Format[psLineSpacing], kUndefined);
  EXPECT_EQ(pattern.LineSpacingChoice(), std::nullopt);
  EXPECT_TRUE(pattern.LinesMode());
  pattern.SetSlot(psOutlineLevel, 2);
  EXPECT_EQ(pattern.Format[psOutlineLevel], 9) << "the outline level stays as it came";
  pattern.SetSlot(psKeepNext, std::nullopt);
  // With patterns on, an empty value is stored as undefined; without them it was ignored, as the
  // spacing test shows.
  EXPECT_EQ(pattern.Format[psKeepNext], kUndefined);

  TParFormat source = Plain();
  source[psAlignment] = 3;
  source[psStyle] = 4;
  source[psList] = 7;
  source[psLeftIndent] = 500;
  // The model is a temporary, so the copy must outlive it in the global clipboard.
  TParaFormatModel(source, 0).Copy();
  ASSERT_TRUE(TParaFormatModel::CanPaste());
  TParFormat target = Plain();
  target[psStyle] = 2;
  target[psListLevel] = 1;
  TParaFormatModel model(target, 0);
  model.Paste();
  EXPECT_EQ(model.Format[psAlignment], 3);
  EXPECT_EQ(model.Format[psLeftIndent], 500);
  EXPECT_EQ(model.Format[psStyle], 2) << "no style comes in";
  // The target keeps its own list and level; the 7 copied from the source is left behind, as is
  // its style.
  EXPECT_EQ(model.Format[psList], 0);
  EXPECT_EQ(model.Format[psListLevel], 1);
  // The clipboard is global and would otherwise still be filled for tests that run later.
  CopiedParaFormat = TParFormatClipboard();
}

}  // namespace
