// The list preview: levels shown and centred on the selected one, the truncation it reports and
// the full size an untruncated preview needs, label sizes capped at 18 points, the bars after
// each label, the empty cases, the bullet box and the default mark, drawn on a recording canvas;
// the copy of the composed bitmap; the picture bullet's size and the levels' label formats.
#include "dialogs/ListPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/FontManager.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "platform/RecordingCanvas.h"
#include "platform/ServiceBitmap.h"
#include "services/DocumentServices.h"

namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

constexpr TColor kWhite = RgbColor(255, 255, 255);
constexpr TColor kBlack = RgbColor(0, 0, 0);
constexpr TColor kGrey = RgbColor(192, 192, 192);

// The fixture draws previews of lists made in a new document on a canvas that only records. The
// tests then read levels, positions and colours from the recorded glyph runs and fills, so no
// pixels are compared.
class ListPreviewTest : public ::testing::Test {
protected:
  ListPreviewTest() {
    Doc = std::make_unique<TDoc>(true);
    Doc->InitNew();
  }

  // A nine-level list whose level k shows the numbers of levels 1 to k + 1 ("1.1.1."), so that
  // a label's glyph count names its level; indents as the gallery's outline lists have them.
  TAutoList& Outline(int32_t size = kUndefined) {
    // Level 2, for example, gets the text 0 . 1 . 2 . in which the characters 0 to 2 are
    // placeholders for the numbers of those levels. It is drawn as "1.1.1.", six glyphs, and 6 / 2
    // - 1 gives level 2 again.
    TAutoList& list = *Doc->NewList();
    list.Type = ltMultiLevel;
    for (int k = 0; k < kListLevels; ++k) {
      TListLevel& level = list.Levels[k];
      level.LevelText.clear();
      for (int up = 0; up <= k; ++up) {
        level.LevelText += static_cast<char16_t>(up);
        level.LevelText += u'.';
      }
      level.NumberFormat = nfArabic;
      level.Follow = lfTab;
      level.ParFormat[psFirstIndent] = -360;
      // With the first-line indent of -360 the label of level k starts at 360 * k twips and its
      // text at 360 * (k + 1).
      level.ParFormat[psLeftIndent] = 360 * (k + 1);
      // Without an argument the size stays unset, so that the level takes it from its base format.
      level.CharFormat[csSize] = size;
    }
    return list;
  }

  // The label starts at 720 - 360 = 360 twips, the text at 720.
  TAutoList& Simple(int32_t format, const WideString& text) {
    TAutoList& list = *Doc->NewList();
    list.Type = ltSingleLevel;
    TListLevel& level = list.Levels[0];
    level.NumberFormat = format;
    level.LevelText = text;
    level.ParFormat[psFirstIndent] = -360;
    level.ParFormat[psLeftIndent] = 720;
    return list;
  }

  TListPreviewMetrics Draw(const TAutoList* list, int32_t level, const TRect& rect, uint32_t flags = 0,
                           int32_t lineCount = kUndefined) {
    // Drops the previous drawing first, so Ops and Bars speak of the latest call alone.
    Canvas.ClearOps();
    TListPreviewMetrics metrics;
    DrawListPreview(list, level, *Doc, &metrics, nullptr, flags, lineCount, rect, Canvas);
    return metrics;
  }

  // Returns copies, so a result stays usable after the next Draw has cleared the canvas.
  std::vector<TOp> Ops(TKind kind) const {
    std::vector<TOp> ops;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == kind) ops.push_back(op);
    return ops;
  }

  // The bars: every fill after the background.
  std::vector<TOp> Bars() const {
    // Relies on the background being the first rectangle filled; a fill drawn ahead of it would
    // turn the background into a bar here.
    std::vector<TOp> fills = Ops(TKind::FillRect);
    if (!fills.empty()) fills.erase(fills.begin());
    return fills;
  }

  // The font of a label formatted by the program's default format.
  const TSharedFont& LabelFont(int32_t halfPoints) {
    const int32_t height = Doc->FontHeight(halfPoints);
    TFontFormat format = TFontFormat::FromSlots(DefaultCharAttrs.Slots, height);
    // Labels are expected without the emphasis of the default format and at normal width. The
    // requested font must match what the preview asks for, or the widths and heights compared with
    // it mean nothing.
    format.Bold = format.Italic = format.Strike = format.DoubleStrike = format.Underline = 0;
    format.Scale = 100;
    return FontManager->SelectFont(format, height);
  }

  const TSharedFont& Arial(int32_t halfPoints) {
    TFontFormat format;
    format.Font = FontManager->DefaultFont();
    const int32_t height = Doc->FontHeight(halfPoints);
    format.Height = height;
    return FontManager->SelectFont(format, height);
  }

  // Declared before Doc, so the services are set up before the constructor makes the document and
  // are destroyed after it.
  TDocumentServices Services;
  std::unique_ptr<TDoc> Doc;
  TRecordingCanvas Canvas;
};

TEST_F(ListPreviewTest, AnOutlineBoxShowsTheLevelsAroundTheSelectedOneAndReportsWhatItCuts) {
  struct TCase {
    int32_t Size;  // half-points of every level
    int32_t Height;
  };
  // Half-points, so 36 is 18 points and 144 is 72. The smallest size is paired with a taller box
  // to cover a view that holds more levels.
  const TCase cases[] = {{20, 170}, {36, 170}, {144, 170}, {16, 170}, {12, 400}};
  for (const TCase& c : cases) {
    TAutoList& list = Outline(c.Size);
    for (int32_t selected = 0; selected < kListLevels; ++selected) {
      const std::string where = "size " + std::to_string(c.Size) + " height " + std::to_string(c.Height) +
                                " level " + std::to_string(selected);
      const TListPreviewMetrics metrics = Draw(&list, selected, {0, 0, 120, c.Height});
      const std::vector<TOp> labels = Ops(TKind::GlyphRun);
      ASSERT_GE(labels.size(), 2u) << where;
      ASSERT_LE(labels.size(), 9u) << where;
      std::vector<int32_t> levels;
      // Every level contributes two glyphs to a label, its number and a dot: 8 glyphs are level 3.
      for (const TOp& label : labels) levels.push_back(static_cast<int32_t>(label.Glyphs.size()) / 2 - 1);
      for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i - 1] + 1) << where << ": levels in order";
      EXPECT_NE(std::find(levels.begin(), levels.end(), selected), levels.end()) << where << ": the selected level is shown";
      const int32_t shown = static_cast<int32_t>(levels.size());
      if (shown < kListLevels) {
        // Centred: the selected level sits in the middle unless an end of the list is reached.
        const int32_t expectedFirst = std::min(kListLevels - shown, std::max(0, selected - shown / 2));
        EXPECT_EQ(levels.front(), expectedFirst) << where;
      }
      // Two rows a level: the label lines are 2R apart; the full height holds nine levels.
      const int32_t twoRows = labels[1].Points[0].Y - labels[0].Points[0].Y;
      // If label lines stand 30 pixels apart, nine levels need 9 * 30 + 14 = 284 pixels, more than
      // a box of 170. A view that starts at level 4 is then scrolled by 4 * 30 = 120.
      EXPECT_EQ(metrics.FullRect.Bottom, std::max(c.Height, 9 * twoRows + 14)) << where;
      EXPECT_EQ(metrics.ScrollOffset, twoRows * levels.front()) << where;
      if (shown < kListLevels) {
        EXPECT_EQ(metrics.Truncated, 1) << where;
        EXPECT_GT(metrics.FullRect.Bottom, c.Height) << where;
      }
      // The selected level's two bars are black, every other bar grey.
      int black = 0;
      for (const TOp& bar : Bars()) {
        EXPECT_TRUE(bar.Color == kBlack || bar.Color == kGrey) << where;
        black += bar.Color == kBlack;
        EXPECT_EQ(bar.Rect.Height(), 3) << where;
        EXPECT_EQ(bar.Rect.Right, 120 - 7) << where;
      }
      // A bar with no room left after a deep indent is not drawn.
      EXPECT_GE(black, 1) << where;
      EXPECT_LE(black, 2) << where;
    }
  }
  // Nothing selected: the first levels, all bars grey.
  TAutoList& list = Outline(20);
  Draw(&list, kUndefined, {0, 0, 120, 170});
  // Two glyphs are "1.", the label of level 0: without a selected level the view starts at the
  // top.
  EXPECT_EQ(Ops(TKind::GlyphRun).front().Glyphs.size(), 2u);
  for (const TOp& bar : Bars()) EXPECT_EQ(bar.Color, kGrey);
}

TEST_F(ListPreviewTest, LargerLabelsShowFewerLevelsAndTallBoxesShowAllNine) {
  const TRect box{0, 0, 120, 170};
  // Only the label size differs between the two drawings, so the number of labels tells how the
  // row height follows it.
  Draw(&Outline(16), 0, box);
  const size_t small = Ops(TKind::GlyphRun).size();
  Draw(&Outline(36), 0, box);
  const size_t large = Ops(TKind::GlyphRun).size();
  EXPECT_LT(large, small);

  TAutoList& list = Outline(16);
  const TListPreviewMetrics metrics = Draw(&list, 4, {0, 0, 300, 600});
  EXPECT_EQ(Ops(TKind::GlyphRun).size(), 9u);
  EXPECT_EQ(metrics.Truncated, 0);
  EXPECT_EQ(metrics.FullRect, (TRect{0, 0, 300, 600}));
  EXPECT_EQ(metrics.ScrollOffset, 0);

  // A label wider than the box: the full width covers it and adds 20 pixels.
  list.Levels[8].ParFormat[psLeftIndent] = 20000;
  const TListPreviewMetrics wide = Draw(&list, 4, {0, 0, 300, 600});
  EXPECT_EQ(wide.Truncated, 1);
  // Only a lower bound, because the width of the label itself comes on top.
  EXPECT_GT(wide.FullRect.Right, Doc->TwipsToDev(20000 - 360) / 5 + 14 + 20);
}

TEST_F(ListPreviewTest, ASingleLevelListShowsAtLeastTwoRowsOfItsLevel) {
  const WideString bullet(1, u'\u2022');
  TAutoList& list = Simple(nfBullet, bullet);
  struct TCase {
    int32_t Height;
    int32_t LineCount;
    size_t Shown;
  };
  // A count of 0 means that the number of rows isn't checked, as it depends on the font. The last
  // two cases set the number of lines: 3 gives three rows, and 1 goes below the minimum of two
  // that otherwise holds even in a box 20 pixels high.
  const TCase cases[] = {{20, kUndefined, 2}, {60, kUndefined, 2}, {170, kUndefined, 0}, {170, 3, 3}, {170, 1, 1}};
  for (const TCase& c : cases) {
    const TListPreviewMetrics metrics = Draw(&list, 0, {0, 0, 120, c.Height}, 0, c.LineCount);
    const std::vector<TOp> labels = Ops(TKind::GlyphRun);
    if (c.Shown) {
      EXPECT_EQ(labels.size(), c.Shown) << c.Height;
    }
    ASSERT_GE(labels.size(), 1u);
    for (const TOp& label : labels) EXPECT_EQ(label.Glyphs.size(), 1u) << "every line is level 0";
    const TRect& full = metrics.FullRect;
    // The distance between rows can only be measured with two labels; with one, the check below
    // still holds that the full height is never less than the box.
    if (labels.size() >= 2) {
      const int32_t twoRows = labels[1].Points[0].Y - labels[0].Points[0].Y;
      EXPECT_EQ(full.Bottom, std::max(c.Height, std::max<int32_t>(2, static_cast<int32_t>(labels.size())) * twoRows + 14))
          << c.Height;
    }
    EXPECT_GE(full.Bottom, c.Height);
  }
  // The tiny box counts as truncated.
  EXPECT_EQ(Draw(&list, 0, {0, 0, 120, 20}).Truncated, 1);
  EXPECT_EQ(Draw(&list, 0, {0, 0, 120, 170}).Truncated, 0);
}

TEST_F(ListPreviewTest, LabelSizesAreCappedAt18Points) {
  int32_t heights[2] = {};
  const int32_t sizes[2] = {144, 36};
  for (int i = 0; i < 2; ++i) {
    // The zero character is the placeholder for the number of level 0.
    TAutoList& list = Simple(nfArabic, WideString{u'\0', u'.'});
    list.Levels[0].CharFormat[csSize] = sizes[i];
    Draw(&list, 0, {0, 0, 200, 400});
    heights[i] = Ops(TKind::GlyphRun).front().FontHeight;
  }
  EXPECT_EQ(heights[0], heights[1]);
  EXPECT_EQ(heights[1], LabelFont(36).Metrics().Height);
  // Shows that the cap did the work: without it the 72-point label would be taller than the
  // 18-point one.
  EXPECT_LT(heights[0], LabelFont(144).Metrics().Height);
}

TEST_F(ListPreviewTest, TheFirstBarFollowsTheLabelWithAGapUnlessNothingFollowsIt) {
  std::map<uint8_t, int32_t> gaps;
  for (const uint8_t follow : {uint8_t(lfTab), uint8_t(lfSpace), uint8_t(lfNothing)}) {
    TAutoList& list = Simple(nfArabic, WideString{u'\0', u')'});
    list.Levels[0].Follow = follow;
    Draw(&list, 0, {0, 0, 160, 80});
    // Copied, not bound to a reference: Ops returns a temporary, and a reference to its first
    // element would dangle after this line.
    const TOp label = Ops(TKind::GlyphRun).front();
    const TSharedFont& font = LabelFont(20);
    // A point is where a glyph starts, so the end of the label is the start of its last glyph plus
    // the width of the closing parenthesis.
    const int32_t labelEnd = label.Points.back().X + font.Font().CharWidth(u')');
    gaps[follow] = Bars().front().Rect.Left - labelEnd;
    // The second bar starts at the text indent.
    EXPECT_EQ(Bars()[1].Rect.Left, Doc->TwipsToDev(720) / 5 + 7);
    // Both indents are converted and divided by 5 on their own and then added. Dividing their sum
    // could round differently and miss by a pixel.
    EXPECT_EQ(label.Points.front().X, (Doc->TwipsToDev(720) / 5 + Doc->TwipsToDev(-360) / 5) + 7);
  }
  EXPECT_EQ(gaps[lfTab], 7);
  EXPECT_EQ(gaps[lfSpace], 7);
  EXPECT_EQ(gaps[lfNothing], 0);
}

TEST_F(ListPreviewTest, NoListAndAMixedSelectionSayWhatTheyAre) {
  struct TCase {
    const TAutoList* List;
    std::u16string Text;
  };
  // kMixedListPreview is a marker passed in place of a list, for a selection that has no single
  // one.
  const TCase cases[] = {{nullptr, u"(No list)"}, {kMixedListPreview, u"(None)"}};
  for (const TCase& c : cases) {
    // The box doesn't start at 0, so a text centred without regard to the left edge would be
    // noticed.
    const TListPreviewMetrics metrics = Draw(c.List, 0, {10, 20, 130, 190});
    const std::vector<TOp> runs = Ops(TKind::GlyphRun);
    ASSERT_EQ(runs.size(), 1u);
    std::vector<uint32_t> expected;
    int32_t width = 0;
    const TPlatformFont& drawn = Arial(16).Font();
    for (const char16_t c16 : c.Text) {
      expected.push_back(drawn.GlyphOfChar(c16));
      width += drawn.CharWidth(c16);
    }
    EXPECT_EQ(runs[0].Glyphs, expected);
    EXPECT_EQ(runs[0].Points[0].X, 10 + (120 - width) / 2) << "centred";
    EXPECT_EQ(runs[0].Color, kBlack);
    EXPECT_EQ(metrics.Truncated, 0);
  }
}

TEST_F(ListPreviewTest, TheBulletBoxShowsOnlyTheSelectedLevelCentred) {
  TAutoList& list = Outline(20);
  // The drawing leaves out the other levels but keeps the whole label of the selected one, with
  // the numbers of the levels above it.
  Draw(&list, 3, {0, 0, 40, 30}, lpfBulletBox);
  const std::vector<TOp> runs = Ops(TKind::GlyphRun);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Glyphs.size(), 8u) << "level 4's label 1.1.1.1.";
  int32_t width = 0;
  const TPlatformFont& font = LabelFont(20).Font();
  for (const char16_t c : std::u16string(u"1.1.1.1.")) width += font.CharWidth(c);
  EXPECT_EQ(runs[0].Points[0].X, (40 - width) / 2);
  EXPECT_EQ(runs[0].FaceName, font.FaceName());
  // Glyph points lie on the baseline. A font 16 high with an ascent of 13 would have its top at
  // (30 - 16) / 2 = 7 and its baseline at 20.
  EXPECT_EQ(runs[0].Points[0].Y, (30 - font.Metrics().Height) / 2 + font.Metrics().Ascent);
  EXPECT_TRUE(Bars().empty()) << "no bars in the bullet box";
}

TEST_F(ListPreviewTest, TheDefaultMarkIsColouredByListKind) {
  struct TCase {
    TAutoList* List;
    TColor Color;
  };
  const TCase cases[] = {{&Simple(nfBullet, WideString(1, u'\u2022')), RgbColor(255, 0, 0)},
                         {&Simple(nfArabic, WideString{u'\0', u'.'}), RgbColor(0, 128, 0)},
                         {&Outline(), RgbColor(0, 0, 255)}};
  for (const TCase& c : cases) {
    // One height on each side of 120, where the mark changes from 14 to 16 half-points.
    for (const int32_t height : {100, 170}) {
      Draw(c.List, 0, {0, 0, 120, height}, lpfDefaultMark);
      // The mark is drawn after the labels, so it is the last glyph run. Its letter D ends 3
      // pixels from the right edge and its top is 1 pixel below the upper one.
      const TOp mark = Ops(TKind::GlyphRun).back();
      ASSERT_EQ(mark.Glyphs.size(), 1u);
      EXPECT_EQ(mark.Color, c.Color);
      TFontFormat request;
      request.Font = FontManager->SerifFont();
      request.Bold = 1;
      const int32_t fontHeight = Doc->FontHeight(height < 120 ? 14 : 16);
      const TSharedFont& font = FontManager->SelectFont(request, fontHeight);
      EXPECT_EQ(mark.FontHeight, font.Metrics().Height) << height;
      EXPECT_EQ(mark.Points[0].X, 120 - font.Font().CharWidth(u'D') - 3);
      EXPECT_EQ(mark.Points[0].Y, 1 + font.Metrics().Ascent);
    }
    Draw(c.List, 0, {0, 0, 120, 170});
    for (const TOp& run : Ops(TKind::GlyphRun)) EXPECT_NE(run.Color, c.Color) << "no mark without the flag";
  }
}

TEST_F(ListPreviewTest, ThePreviewIsComposedOffScreenAndCopiedInOnePiece) {
  // Gives the off-screen bitmap a canvas that records, so what is drawn there stays apart from
  // what reaches the target.
  TServiceBitmap::SetCanvasFactory([](TServiceBitmap&) { return std::make_unique<TRecordingCanvas>(); });
  TRecordingCanvas target;
  TListPreviewMetrics metrics;
  GenerateListPreview(&Outline(20), 2, *Doc, &metrics, nullptr, 0, kUndefined, {30, 40, 150, 210}, target);
  // The factory is shared by all bitmaps. It is reset before the first ASSERT, which would leave
  // the test early and let later tests run with it.
  TServiceBitmap::SetCanvasFactory(nullptr);
  // A single operation means that no label or bar was drawn on the target directly. The metrics
  // still come through from the drawing inside the bitmap.
  ASSERT_EQ(target.Ops().size(), 1u);
  EXPECT_EQ(target.Ops()[0].Kind, TKind::Image);
  EXPECT_EQ(target.Ops()[0].Rect, (TRect{30, 40, 150, 210}));
  EXPECT_EQ(metrics.Truncated, 1);
}

TEST_F(ListPreviewTest, PictureBulletsTakeMostOfTheLineHeightWithinTheirBox) {
  struct TCase {
    int32_t Width, Height;  // twips
    int32_t Size;           // half-points
    int32_t BoxWidth, BoxHeight;
    int32_t ExpectedWidth, ExpectedHeight;
  };
  // 10 points: 13 pixels high, 85 % of it 11.
  const TCase cases[] = {
      {600, 600, 20, 60, 60, 11, 11},
      {1200, 600, 20, 60, 60, 22, 11},
      {1200, 600, 144, 60, 60, 60, 30},   // 82 high, 164 wide: fitted to 60 wide
      {600, 1200, 144, 60, 60, 30, 60},
      {1200, 600, 144, 36, 27, 36, 18},   // a bullet box's 90 %
      {1, 100, 20, 60, 60, 2, 11},        // never narrower than 2 pixels
  };
  // The height follows the font and the width keeps the picture's proportions; a side too long for
  // the box then shrinks both. The 600 x 1200 picture at 144 would be 41 wide and 82 high, and 60
  // pixels of height leave it 30 wide. The 18-point cap of the labels plays no part here.
  for (const TCase& c : cases) {
    TDocPicture& picture = *Doc->NewPicture();
    picture.Width = c.Width;
    picture.Height = c.Height;
    int32_t width = 0, height = 0;
    GetBulletPictureSize(picture, c.Size, width, height, c.BoxWidth, c.BoxHeight);
    EXPECT_EQ(width, c.ExpectedWidth) << c.Width << "x" << c.Height << " at " << c.Size;
    EXPECT_EQ(height, c.ExpectedHeight) << c.Width << "x" << c.Height << " at " << c.Size;
  }
}

TEST_F(ListPreviewTest, LevelFormatsFillUnsetSlotsFromTheBaseButBulletsDropAttributes) {
  TCharFormat bases[kListLevels];
  for (TCharFormat& base : bases) {
    base = DefaultCharAttrs;
    base[csBold] = 1;
    base[csItalic] = 1;
    base[csSize] = 28;
    base[csAllCaps] = 1;
  }
  // Differs from the other bases, so that the size of level 1 shows that a level uses the base
  // with its own index.
  bases[1][csSize] = 40;
  TAutoList& outline = Outline();
  outline.Levels[1].NumberFormat = nfBullet;
  // 0 is a set value, italic off, and must win over the base's 1; only an undefined slot is
  // filled.
  outline.Levels[2].CharFormat[csItalic] = 0;
  struct TCase {
    int32_t Level;
    int Slot;
    int32_t Expected;
  };
  // Level 1 is the bullet: it loses bold and capitals but still takes its size, 40, from the base.
  // Level 2 keeps its own italic and gets bold from the base.
  const TCase cases[] = {{0, csBold, 1},  {0, csAllCaps, 1}, {0, csSize, 28},   {1, csBold, 0}, {1, csAllCaps, 0},
                         {1, csSize, 40}, {1, csFont, DefaultCharAttrs[csFont]}, {2, csItalic, 0}, {2, csBold, 1}};
  for (const TCase& c : cases) {
    TCharFormat format;
    GetLevelCharFormat(outline, c.Level, format, bases);
    EXPECT_EQ(format[c.Slot], c.Expected) << "level " << c.Level << " slot " << c.Slot;
  }
}

TEST_F(ListPreviewTest, BaseFormatsComeFromTheListsParagraphsAndFillEmptyLevels) {
  TAutoList& list = Outline();
  TGenerateListPreviewOptions options;
  options.List = &list;
  TCharFormat bases[kListLevels];
  GetLevelBaseCharFormats(*Doc, list, bases, &options);
  // All nine levels are filled even though no paragraph uses the list, so a caller can read any of
  // them.
  for (const TCharFormat& base : bases) EXPECT_EQ(base, DefaultCharAttrs) << "no paragraph in the list: the default";
}

}  // namespace
