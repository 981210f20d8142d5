// The Font Format dialog's rules on its working record: sizes, exclusive boxes, relief and
// colour, the spacing page's choices, patterns and the copied format.
#include "dialogs/FontFormatModel.h"

#include <gtest/gtest.h>

namespace {

// The tests store and compare the automatic colour as a signed 32-bit number, so the cast is made
// once here.
constexpr int32_t kAuto = static_cast<int32_t>(kAutoColor);

// A fully defined format for a model to start from: 12-point text (24 half points), automatic
// colours, 100 percent scale and no character style. Only the font stays undefined.
TCharFormat Concrete() {
  TCharFormat format;
  // Zeroing comes first so that the check boxes start unchecked instead of undefined. The slots
  // for which zero would be a wrong start are set afterwards, since a later loop would wipe them.
  for (int slot = 0; slot < kCharSlotCount; ++slot) format[slot] = 0;
  format[csFont] = kUndefined;  // no font manager here
  format[csSize] = 24;
  format[csColor] = kAuto;
  format[csHighlight] = kAuto;
  format[csUnderlineColor] = kAuto;
  format[csScale] = 100;
  format[csCharStyle] = -1;
  format[csLanguage] = 1033;
  return format;
}

TEST(FontFormatModel, SizesAreTakenInHalfPointsAndAnEmptyEditOnlyClearsPatterns) {
  TCopiedCharFormat copied;
  TFontFormatModel concrete(Concrete(), 0, copied);
  // The slot counts half points and the edit tenths of a point, a factor of five: 24 * 5 = 120.
  EXPECT_EQ(concrete.SizeTenths(), 120);
  // 123 tenths are 24.6 half points, which round to 25.
  concrete.TypeSize(123);  // 12.3 points
  EXPECT_EQ(concrete.Format[csSize], 25);
  EXPECT_EQ(concrete.SizeTenths(), 125);  // shown as 12.5 on the next refresh
  concrete.TypeSize(std::nullopt);
  EXPECT_EQ(concrete.Format[csSize], 25);
  // A size chosen from the list is already in half points, so 72 is stored unchanged, whereas
  // TypeSize converts from tenths.
  concrete.ChooseSize(72);
  EXPECT_EQ(concrete.Format[csSize], 72);

  TFontFormatModel pattern(Concrete(), ffPatterns, copied);
  // With ffPatterns an empty edit means that the size is not part of the pattern, so the slot
  // becomes undefined and the edit shows nothing.
  pattern.TypeSize(std::nullopt);
  EXPECT_EQ(pattern.Format[csSize], kUndefined);
  EXPECT_EQ(pattern.SizeTenths(), std::nullopt);
  pattern.SetCheck(TFontCheck::Bold, TCheckState::Grayed);
  EXPECT_EQ(pattern.CheckOf(TFontCheck::Bold), TCheckState::Grayed);
  concrete.SetCheck(TFontCheck::Bold, TCheckState::Grayed);  // only patterns gray
  EXPECT_EQ(concrete.Format[csBold], 0);
}

TEST(FontFormatModel, ExclusiveBoxesClearTheirPartners) {
  TCopiedCharFormat copied;
  // Each pair is listed in both orders, so clearing is checked from either box.
  struct Case {
    TFontCheck First, Second;
    int FirstSlot, SecondSlot;
  } cases[] = {{TFontCheck::Strike, TFontCheck::DoubleStrike, csStrike, csDoubleStrike},
               {TFontCheck::DoubleStrike, TFontCheck::Strike, csDoubleStrike, csStrike},
               {TFontCheck::SmallCaps, TFontCheck::AllCaps, csSmallCaps, csAllCaps},
               {TFontCheck::AllCaps, TFontCheck::SmallCaps, csAllCaps, csSmallCaps}};
  for (const Case& c : cases) {
    TFontFormatModel model(Concrete(), 0, copied);
    model.SetCheck(c.First, TCheckState::Checked);
    // The second check must win: it sets its own slot to 1 and resets the partner's to 0, not to
    // undefined.
    model.SetCheck(c.Second, TCheckState::Checked);
    EXPECT_EQ(model.Format[c.SecondSlot], 1);
    EXPECT_EQ(model.Format[c.FirstSlot], 0);
    EXPECT_EQ(model.CheckOf(c.First), TCheckState::Unchecked);
  }
  // Superscript and subscript share one slot.
  TFontFormatModel model(Concrete(), ffPatterns, copied);
  // The shared slot holds 1 for superscript and 2 for subscript, so writing one value replaces the
  // other without a separate clearing step.
  model.SetCheck(TFontCheck::Subscript, TCheckState::Checked);
  EXPECT_EQ(model.Format[csVertPos], 2);
  EXPECT_EQ(model.CheckOf(TFontCheck::Superscript), TCheckState::Unchecked);
  model.SetCheck(TFontCheck::Superscript, TCheckState::Checked);
  EXPECT_EQ(model.Format[csVertPos], 1);
  EXPECT_EQ(model.CheckOf(TFontCheck::Subscript), TCheckState::Unchecked);
  // With patterns, graying small caps grays all caps as well.
  model.SetCheck(TFontCheck::SmallCaps, TCheckState::Grayed);
  EXPECT_EQ(model.Format[csAllCaps], kUndefined);
}

TEST(FontFormatModel, ReliefShadowAndOutlineKeepTheTextVisible) {
  TCopiedCharFormat copied;
  TFontFormatModel model(Concrete(), 0, copied);
  // The shadow is set first so that embossing has something to clear.
  model.SetCheck(TFontCheck::Shadow, TCheckState::Checked);
  model.SetCheck(TFontCheck::Emboss, TCheckState::Checked);
  EXPECT_EQ(model.Format[csColor], 0xFFFFFF);  // automatic becomes white
  EXPECT_EQ(model.Format[csShadow], 0);
  // Engraving replaces embossing while the colour is already white, and the white must survive the
  // change from one relief to the other.
  model.SetCheck(TFontCheck::Engrave, TCheckState::Checked);
  EXPECT_EQ(model.Format[csEmboss], 0);
  EXPECT_EQ(model.Format[csColor], 0xFFFFFF);
  model.SetCheck(TFontCheck::Engrave, TCheckState::Unchecked);
  EXPECT_EQ(model.Format[csColor], kAuto);  // white goes back to automatic
  // Embossing again brings back both the relief and the white, so the outline has both to undo.
  model.SetCheck(TFontCheck::Emboss, TCheckState::Checked);
  model.SetCheck(TFontCheck::Outline, TCheckState::Checked);
  EXPECT_EQ(model.Format[csEmboss], 0);
  EXPECT_EQ(model.Format[csEngrave], 0);
  EXPECT_EQ(model.Format[csColor], kAuto);  // white outlined text would vanish
  // A chosen colour other than white stays.
  model.ChooseValue(csColor, 0x0000FF);
  model.SetCheck(TFontCheck::Shadow, TCheckState::Checked);
  EXPECT_EQ(model.Format[csColor], 0x0000FF);
}

TEST(FontFormatModel, SpacingLocationAndKerningTakeTheirDefaults) {
  TCopiedCharFormat copied;
  TFontFormatModel model(Concrete(), 0, copied);
  EXPECT_EQ(model.SpacingChoice(), 0);
  EXPECT_EQ(model.SpacingPt100(), std::nullopt);
  // Choices 0, 1 and 2 are normal, expanded and condensed. The slot counts twentieths of a point
  // and the edit hundredths, so the default of 1 point is 20 in the slot and 100 in the edit.
  model.ChooseSpacing(1);
  EXPECT_EQ(model.Format[csSpacing], 20);  // 1 point
  EXPECT_EQ(model.SpacingPt100(), 100);
  model.ChooseSpacing(2);
  EXPECT_EQ(model.Format[csSpacing], -20);
  // -250 hundredths are -2.5 points, or -50 twentieths. The negative sign alone keeps the choice
  // at condensed.
  model.TypeSpacing(-250);
  EXPECT_EQ(model.Format[csSpacing], -50);
  EXPECT_EQ(model.SpacingChoice(), 2);
  model.ChooseSpacing(0);
  EXPECT_EQ(model.Format[csSpacing], 0);
  model.ChooseLocation(2);
  EXPECT_EQ(model.Format[csRaise], -3);
  // Choosing the other direction starts again from its own default of 3 and flips the sign of the
  // earlier -3.
  model.ChooseLocation(1);
  EXPECT_EQ(model.Format[csRaise], 3);
  EXPECT_EQ(model.LocationChoice(), 1);
  model.SetKerningCheck(TCheckState::Checked);
  EXPECT_EQ(model.Format[csKerning], 24);  // from the size
  EXPECT_EQ(model.KerningTenths(), 120);
  // Kerning is typed in tenths and kept in half points, as the size is: 145 / 5 = 29.
  model.TypeKerning(145);
  EXPECT_EQ(model.Format[csKerning], 29);
  model.SetKerningCheck(TCheckState::Unchecked);
  EXPECT_EQ(model.KerningTenths(), std::nullopt);

  TFontFormatModel pattern(Concrete(), ffPatterns, copied);
  // The size is cleared first because the kerning box would otherwise take its start value from
  // it, as above.
  pattern.TypeSize(std::nullopt);
  pattern.SetKerningCheck(TCheckState::Checked);
  EXPECT_EQ(pattern.Format[csKerning], 20);  // no size: 10 points
  pattern.ChooseSpacing(std::nullopt);
  EXPECT_EQ(pattern.SpacingChoice(), std::nullopt);
}

TEST(FontFormatModel, TheResultNeverSetsTheLanguageEvenAfterPaste) {
  TCopiedCharFormat copied;
  // Both models are given the same copied record, which is how a format gets from one dialog to
  // the next.
  TFontFormatModel first(Concrete(), 0, copied);
  EXPECT_FALSE(first.CanPaste());
  first.SetCheck(TFontCheck::Italic, TCheckState::Checked);
  first.Copy();
  EXPECT_TRUE(copied.Present);
  EXPECT_EQ(copied.Attrs[csLanguage], 1033);

  TFontFormatModel second(Concrete(), 0, copied);
  ASSERT_TRUE(second.CanPaste());
  second.Paste();
  EXPECT_EQ(second.Format[csItalic], 1);
  // Paste brings the language 1033 into the working record, yet Result leaves that slot undefined
  // while it passes on the italic.
  EXPECT_EQ(second.Result()[csLanguage], kUndefined);
  EXPECT_EQ(second.Result()[csItalic], 1);
  second.SetUndefined(csSize);
  EXPECT_EQ(second.Result()[csSize], kUndefined);
}

}  // namespace
