// Line formatting with a real face: Liberation Serif found through the project's fonts.conf.
// Layout measures from the font's own tables at a fixed resolution, so the breaks are the same
// on every machine, and painting's per-character widths add up to the layout width.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "DocumentFakes.h"
#include "LayoutFakes.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "platform/FontSystem.h"
#include "platform/RecordingCanvas.h"
#include "support/FontFileGlyph.h"
#include "support/TestSupport.h"

using docfakes::Stream;
using namespace layoutfakes;

namespace {

class RealFontLayoutTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("FONTCONFIG_FILE", (testsupport::SourceDir() / "fonts.conf").c_str(), 1);
    System = CreateFontconfigFontSystem().release();
  }
  static void TearDownTestSuite() {
    delete System;
    System = nullptr;
  }
  void SetUp() override {
    SetProcessFontSystem(System);
    TServiceBitmap::SetLargestScreenSize(64, 64);
    CreateGlobalManagers();
    BuildCharClasses(false);
    InitDocumentModel(0x0409);
    RegisterLineFormatter(&TextLineFormatter());
    Serif = FontManager->GetFontIndex("Liberation Serif", static_cast<int32_t>(kUndefined), false);
    ASSERT_GE(FontManager->IndexOfFamily("Liberation Serif"), 0) << "fonts-liberation2 is not installed";
  }
  void TearDown() override {
    Pars.clear();
    RegisterLineFormatter(nullptr);
    DoneDocumentModel();
    FreeGlobalManagers();
    SetProcessFontSystem(nullptr);
    TServiceBitmap::SetLargestScreenSize(1920, 1080);
  }
  TPar& MakePar(const Stream& body, int32_t font) {
    auto par = std::make_unique<TPar>(&Doc);
    par->Format = DefaultParFormat;
    Stream stream;
    stream.Rec(csFont, font);
    stream.Raw(body.Bytes());
    EXPECT_TRUE(par->AssignStream(stream.Data(), stream.Size()));
    Pars.push_back(std::move(par));
    return *Pars.back();
  }

  static TFontSystem* System;
  LayoutDoc Doc;
  int32_t Serif = 0;
  std::vector<std::unique_ptr<TPar>> Pars;
};

TFontSystem* RealFontLayoutTest::System = nullptr;

const char kText[] =
    "It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
    "foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, "
    "it was the season of Darkness, it was the spring of hope, it was the winter of despair.";

TEST_F(RealFontLayoutTest, AFixedParagraphBreaksAtTheSameCharacters) {
  TPar& par = MakePar(Stream().Text(kText).ParMark(), Serif);
  FormatLines(par, 4320);  // three inches
  std::vector<int32_t> starts;
  for (int32_t i = 0; i < par.LineCount(); ++i) {
    starts.push_back(LineOf(par, i).FirstChar);
  }
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 46, 90, 130, 178, 220, 264}));
  EXPECT_EQ(LineText(LineOf(par, 0)), "It was the best of times, it was the worst of ");
  // Every line but the last ends in a space that may hang over the edge; what precedes it fits.
  for (int32_t i = 0; i + 1 < par.LineCount(); ++i) {
    const TLine& line = LineOf(par, i);
    EXPECT_EQ(line.CodeAt(line.CharCount - 1), ' ');
    EXPECT_LE(LinePositions(line)[static_cast<size_t>(line.CharCount - 1)], line.Width);
  }
}

TEST_F(RealFontLayoutTest, ScreenWidthsAddUpToTheLayoutWidth) {
  std::mt19937 random(20240611);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ .,;:!?-'0123456789 ";
  int32_t lines = 0;
  for (int round = 0; round < 40; ++round) {
    Stream body;
    const int32_t size = 12 + static_cast<int32_t>(random() % 50);  // 6 to 30.5 points
    body.Rec(csSize, size);
    if (random() % 3 == 0) body.Rec(csBold, 1);
    if (random() % 3 == 0) body.Rec(csItalic, 1);
    if (random() % 4 == 0) body.Rec(csKerning, 2);
    std::string text;
    const int length = 100 + static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) text += letters[random() % letters.size()];
    body.Text(text).ParMark();
    TPar& par = MakePar(body, Serif);
    FormatLines(par, 2000 + static_cast<int32_t>(random() % 8000));
    for (int32_t i = 0; i < par.LineCount(); ++i) {
      TLine& line = *par.Lines[static_cast<size_t>(i)];
      const std::vector<int32_t>& widths = ComputeScreenWidths(line).Widths;
      ASSERT_EQ(static_cast<int32_t>(widths.size()), line.CharCount);
      const int64_t total = std::accumulate(widths.begin(), widths.end(), int64_t{0});
      const std::vector<int32_t> positions = LinePositions(line);
      const int64_t layout = positions.back() - positions.front();
      EXPECT_LE(std::abs(total * 8 - layout), 8) << "round " << round << " line " << i << ": " << total << " vs "
                                                  << layout << "/8";
      for (int32_t w : widths) EXPECT_GE(w, 0);
      ++lines;
    }
  }
  EXPECT_GT(lines, 200);
}

// Wingdings has no installed face: its check mark, as a byte of the font and as U+F0FC, is
// measured and painted as the check mark U+2713 of a face that has one, not as a missing glyph's
// box or as the letter the byte is in a Western code page.
TEST_F(RealFontLayoutTest, AWingdingsCheckMarkIsMeasuredAndPaintedAsACheckMark) {
  const int32_t wingdings = FontManager->GetFontIndex("Wingdings", 2, false);
  TPar& par = MakePar(Stream().Text("a").Rec(csFont, wingdings).Text("\xFC").Rec(rcWideChar, 0xF0FC).Rec(csFont, Serif).Text("b").ParMark(),
                      Serif);
  FormatLines(par, 4320);
  TLine& line = *par.Lines[0];
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Zoom = Doc.Zoom;
  PaintLine(line, context, {0, 0, 400, 0});
  TCharFormat slots = DefaultCharAttrs;
  slots[csFont] = wingdings;
  const TPlatformFont& font = FontManager->SelectFont(TFontFormat::FromSlots(slots.Slots, -16), -16).Font();
  const uint32_t check = testsupport::FontFileGlyph(font.OutlineSource(), U'\u2713');
  ASSERT_NE(check, 0u) << font.OutlineSource().FileName;
  std::vector<uint32_t> painted;
  for (const TRecordingCanvas::TOp& op : canvas.Ops())
    if (op.Kind == TRecordingCanvas::TKind::GlyphRun && op.FaceName == "Wingdings")
      painted.insert(painted.end(), op.Glyphs.begin(), op.Glyphs.end());
  EXPECT_EQ(painted, (std::vector<uint32_t>{check, check}));
  // Both are as wide as the check mark, and the line's positions say so.
  const std::vector<int32_t>& widths = ComputeScreenWidths(line).Widths;
  ASSERT_GE(widths.size(), 3u);
  EXPECT_GT(widths[1], 0);
  EXPECT_EQ(widths[1], widths[2]);
}

}  // namespace
