// Line painting of a whole document's paragraphs: what the document's line-paint host answers
// from the model, and marks that need the document's sections.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PaginationFixture.h"
#include "document/DocPainter.h"
#include "document/LinePainter.h"
#include "document/PaintContext.h"
#include "document/StyleList.h"
#include "platform/RecordingCanvas.h"

namespace {

using pagination::PaginationTest;
using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

using LinePaintDocTest = PaginationTest;

TEST_F(LinePaintDocTest, NoteMarksShareTheirCellWhenTheirSectionNumbersNotesWithSymbols) {
  TPar* par = Par("text");
  TField* foot = Doc->NewField(rtNoteRef);
  TField* end = Doc->NewField(rtNoteRef);
  TField* endText = Doc->NewField(rtNoteText);
  endText->Endnote = 1;
  end->NoteText = endText;
  foot->Start = end->Start = TDocPos{par->Index, 0};
  TSection& section = *Doc->SectionAt(0);
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(*Doc);
  struct Case {
    int32_t footnotes, endnotes;
    bool foot, end;
  };
  const Case cases[] = {{9, 0, true, false}, {0, 9, false, true}, {0, 2, false, false}};
  for (const Case& c : cases) {
    section.Footnotes.NumberFormat = c.footnotes;
    section.Endnotes.NumberFormat = c.endnotes;
    EXPECT_EQ(host->NoteUsesSymbols(foot->Handle), c.foot) << c.footnotes << "/" << c.endnotes;
    EXPECT_EQ(host->NoteUsesSymbols(end->Handle), c.end) << c.footnotes << "/" << c.endnotes;
  }
  // A handle that names no note reference.
  section.Footnotes.NumberFormat = section.Endnotes.NumberFormat = 9;
  EXPECT_FALSE(host->NoteUsesSymbols(endText->Handle));
  EXPECT_FALSE(host->NoteUsesSymbols(0));
}

TEST_F(LinePaintDocTest, TheFirstStylesFontComesFromTheStyleSheet) {
  // Without styles the text's own default stands.
  Doc->Styles().Clear();
  EXPECT_EQ(MakeDocLinePaintHost(*Doc)->FirstStyleFont(), -1);
  TStyle* normal = Doc->Styles().AddNew();
  normal->CharFormat[csFont] = 3;
  Doc->Styles().AddNew()->CharFormat[csFont] = 4;
  EXPECT_EQ(MakeDocLinePaintHost(*Doc)->FirstStyleFont(), 3);
}

TEST_F(LinePaintDocTest, AnOddPageSectionBreakShowsItsLabelBetweenDoubleDottedLinesOnlyWithMarks) {
  TPar* par = Par("ab");
  BreakSection(par, sbOddPage);
  Par("next");
  PaginateAll();
  TLine& line = *(*par->Lines)[0];
  ASSERT_EQ(line.CharCount, 3);
  const std::string label = "Section Break (Odd Page)";
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Zoom = Doc->ZoomPercent;
  for (const bool marks : {true, false}) {
    canvas.ClearOps();
    context.SpecialSymbols = marks;
    PaintLine(line, context, {0, 0, 2000, 0});
    const TOp* run = nullptr;
    for (const TOp& op : canvas.Ops())
      if (op.Kind == TKind::GlyphRun && op.Glyphs.size() == label.size()) run = &op;
    const std::vector<TPoint> pixels = canvas.PixelsSet();
    if (!marks) {
      EXPECT_EQ(run, nullptr);
      EXPECT_TRUE(pixels.empty());
      continue;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::string(run->Glyphs.begin(), run->Glyphs.end()), label);
    const int32_t labelLeft = run->Points.front().X;
    const int32_t labelRight = run->Points.back().X + (run->Points[1].X - run->Points[0].X);
    // Each side has dots on two rows, the second 2 pixels lower, and they keep clear of the label.
    std::map<bool, std::set<int32_t>> rows;
    for (const TPoint& p : pixels) {
      EXPECT_TRUE(p.X <= labelLeft - 2 || p.X >= labelRight + 2) << p.X;
      rows[p.X > labelLeft].insert(p.Y);
    }
    for (const bool right : {false, true}) {
      ASSERT_EQ(rows[right].size(), 2u) << right;
      EXPECT_EQ(*rows[right].rbegin() - *rows[right].begin(), 2) << right;
    }
    EXPECT_EQ(rows[false], rows[true]);
  }
}

}  // namespace
