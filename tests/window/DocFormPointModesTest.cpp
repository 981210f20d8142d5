// Point modes, the other mouse buttons and what the mouse leaves on the surface in a document
// window without a display: the magnifier's steps, the brushes after a selection, the middle
// button's icon, the resize frame that keeps a picture's aspect, bullet picking, header and
// footer switching, note double clicks and the objects a hit test lists.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/ParLines.h"
#include "document/view/DocView.h"
#include "editing/Selection.h"
#include "window/DocFormCursors.h"

namespace windowtest {
namespace {

// Drives the form through direct mouse messages, without a display. What the form asks of its
// surroundings collects in the recorders Shell, Host, Helpers and Editing, so a test usually
// clears a recorder, sends one gesture and compares what was added. Shell.Mode chooses the point
// mode the form sees, and 0 means none.
class PointModesTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // Tests start with no window editing registered; the row marker test registers the Editing
    // recorder itself.
    RegisterWindowEditing(nullptr);
  }
  // The mode goes back to 0 first, so that the base fixture's teardown does not run in a point
  // mode.
  void TearDown() override {
    Shell.Mode = 0;
    DocFormTest::TearDown();
  }
  // The window point at a character boundary, shifted by dx pixels: -6 at character 0 reaches a
  // list label left of the text, and -2 reaches into the character before the boundary.
  TPoint At(int32_t par, int32_t ch, int32_t dx = 0) { return mousetest::CharBoundaryPoint(Form(), *Doc, par, ch, dx); }
  // Each message is stamped 1000 later than the last one made here, so separate clicks do not join
  // into a double or triple click. Tests that want them joined write their time stamps by hand.
  TMouseMessage Message(TPoint point, uint16_t keys) {
    Clock += 1000;
    return {point, keys, false, Clock};
  }
  // The button's bit is in the keys of the press but not of the release, while modifier keys stay
  // in both.
  void Click(TPoint point, uint16_t keys = 0) {
    Form().LButtonDown(Message(point, mkLButton | keys));
    Form().LButtonUp(Message(point, keys));
  }
  // A list paragraph whose first line shows the label "9.".
  TPar* ListPar(const std::string& text, int32_t list) {
    // The list number in the paragraph's format is what later tells the items of list 1 from those
    // of list 2.
    TParFormat format = DefaultParFormat;
    format[psList] = list;
    TPar* par = Par(text, format);
    // The label is a paragraph of its own, owned by the list paragraph, so it is filled through a
    // reference taken after the handover.
    par->SetListLabel(std::make_unique<TPar>(Doc.get()));
    TPar& label = *par->ListLabel();
    label.Flags |= pfListLabel;
    label.Format = DefaultParFormat;
    label.AppendText("9.");
    // The label's lines are laid out separately from the body text; a width of 30000 leaves the
    // two characters on a single line.
    FormatLines(label, 30000);
    return par;
  }
  // The last time stamp given out. Message adds to it before use, so the first message carries
  // 2000; hand-written messages count from it without advancing it.
  uint32_t Clock = 1000;
};

TEST_F(PointModesTest, TheMagnifierZoomsByTheStepOfItsKeysAroundTheClick) {
  Par("some text to look at");
  Show();
  Shell.Mode = 3;
  struct Case {
    const char* name;
    bool right;
    uint16_t keys;
    bool in;
    int32_t step;
  };
  // The fourth row fixes the order of the key checks: with Ctrl and Shift both held, Ctrl wins and
  // the step is 10, not 100.
  const Case cases[] = {
      {"plain click", false, 0, true, 25},
      {"Ctrl", false, mkControl, true, 10},
      {"Shift", false, mkShift, true, 100},
      {"Ctrl before Shift", false, mkControl | mkShift, true, 10},
      {"right button", true, 0, false, 25},
  };
  const TPoint point = At(0, 5);
  for (const Case& c : cases) {
    // Emptied for each case, so that the size check below proves one press asks for exactly one
    // zoom.
    Shell.Zooms.clear();
    Helpers.Played.clear();
    if (c.right)
      Form().RButtonDown(Message(point, mkRButton | c.keys));
    else
      Form().LButtonDown(Message(point, mkLButton | c.keys));
    ASSERT_EQ(Shell.Zooms.size(), 1u) << c.name;
    EXPECT_EQ(Shell.Zooms[0].In, c.in) << c.name;
    EXPECT_EQ(Shell.Zooms[0].Step, c.step) << c.name;
    // The shell gets the click relative to the text area, not to the window, so the area's left
    // edge is subtracted.
    EXPECT_EQ(Shell.Zooms[0].Point.X, point.X - Form().TextArea().Left) << c.name;
    EXPECT_EQ(Shell.Zooms[0].Page, 0) << c.name;
    ASSERT_FALSE(Helpers.Played.empty()) << c.name;
    EXPECT_EQ(Helpers.Played.back().first, c.in ? 10120 : 10100) << c.name;
    if (!c.right) Form().LButtonUp(Message(point, 0));
  }
  // The point within the page, and the centre of the text area.
  Shell.Zooms.clear();
  // The constant takes the place of a real point, and the handler turns it into half the width and
  // half the height of the text area.
  Form().HandlePointModeClick(kCentreOfTextArea, 0, true, 0);
  ASSERT_EQ(Shell.Zooms.size(), 1u);
  EXPECT_EQ(Shell.Zooms[0].Point.X, Form().TextArea().Width() / 2);
  EXPECT_EQ(Shell.Zooms[0].Point.Y, Form().TextArea().Height() / 2);
  EXPECT_EQ(Doc->Edit.Caret.Char, 0) << "the magnifier leaves the caret";
}

TEST_F(PointModesTest, TheBrushesApplyToWhatTheMouseSelected) {
  Par("paint these words");
  Show();
  // Each tuple holds the mode, the command the shell must receive and whether the selection
  // outlives it: mode 2 keeps the selection, 4 and 5 drop it.
  for (const auto& [mode, command, keepsSelection] :
       {std::tuple{2, 15550, true}, std::tuple{4, 12500, false}, std::tuple{5, 12520, false}}) {
    Shell.Mode = mode;
    Shell.Commands.clear();
    // Mode 2 leaves its selection standing. Collapsing it here keeps the next press at character 6
    // from landing inside selected text.
    Doc->Edit.Selection.SetRange(0, 0, 0, 0);
    Form().LButtonDown(Message(At(0, 6), mkLButton));
    Form().MouseMove(Message(At(0, 11), mkLButton));
    Form().LButtonUp(Message(At(0, 11), 0));
    EXPECT_EQ(Shell.Commands, std::vector<int32_t>{command}) << mode;
    EXPECT_EQ(Doc->Edit.HasSelection(), keepsSelection) << mode;
  }
  // Without a point mode a selection applies nothing.
  Shell.Mode = 0;
  Shell.Commands.clear();
  Form().LButtonDown(Message(At(0, 6), mkLButton));
  Form().MouseMove(Message(At(0, 11), mkLButton));
  Form().LButtonUp(Message(At(0, 11), 0));
  EXPECT_TRUE(Shell.Commands.empty());
  EXPECT_TRUE(Doc->Edit.HasSelection());
}

TEST_F(PointModesTest, PickNewFormatAddsTheFormatUnderThePointToThePaletteAndEndsTheTool) {
  TPar* par = Par("plain ");
  // The stream is rebuilt from empty so that the bold record can stand between the two words with
  // the paragraph mark still last.
  par->DeleteStream(0, par->Stream.Size());
  par->AppendText("plain ");
  par->AppendRecord(csBold, 1);
  par->AppendText("bold");
  par->AppendRecord(rcSpecialChar, ccParMark);
  Show();
  Shell.Mode = 6;
  // "plain " fills characters 0 to 5, so character 8 lies inside "bold" and the format picked
  // there must have bold set.
  Form().LButtonDown(Message(At(0, 8), mkLButton));
  ASSERT_EQ(Shell.PaletteFormats.size(), 1u);
  EXPECT_EQ(Shell.PaletteFormats[0][csBold], 1);
  EXPECT_EQ(Shell.Commands, std::vector<int32_t>{700});
  EXPECT_FALSE(Form().IsTrackingMouse()) << "no selection starts";
  Form().LButtonUp(Message(At(0, 8), 0));
  Shell.Mode = 0;
}

TEST_F(PointModesTest, TheMiddleButtonDrawsItsIconAtThePressAndErasesItAtTheRelease) {
  Par("middle");
  Show();
  const TPoint press{120, 80};
  Form().MButtonDown(Message(press, mkMButton));
  EXPECT_TRUE(Form().Mouse().MiddleScrolling);
  EXPECT_TRUE(Form().IsTrackingMouse());
  ASSERT_EQ(Host().CursorImages.size(), 1u);
  EXPECT_EQ(Host().CursorImages[0].first, crWheelStationary);
  // The icon's top left corner is 15 pixels left of and above the press: 120 - 15 = 105 and 80 -
  // 15 = 65.
  EXPECT_EQ(Host().CursorImages[0].second.X, 105);
  EXPECT_EQ(Host().CursorImages[0].second.Y, 65);
  EXPECT_EQ(Shell.TabHovers, 1) << "the main window activates a tab the pointer rests on";
  // Cleared after the press, so that the first rectangle found below comes from the release. It
  // must cover the icon's 32 by 32 pixels at the same corner.
  Host().Invalidated.clear();
  Form().MButtonUp(Message(press, 0));
  EXPECT_FALSE(Form().IsTrackingMouse());
  ASSERT_FALSE(Host().Invalidated.empty());
  const TRect erased = Host().Invalidated.front();
  EXPECT_EQ(erased.Left, 105);
  EXPECT_EQ(erased.Top, 65);
  EXPECT_EQ(erased.Width(), 32);
  EXPECT_EQ(erased.Height(), 32);
}

TEST_F(PointModesTest, ACornerResizeKeepsThePicturesAspectWithinItsLimits) {
  Par("x");
  Show();
  // The resize state is filled in by hand instead of by a press, which gives the cases known
  // frames and limits. Frames are in view units, so the pointer is converted to window points
  // before each call.
  TObjectResize& resize = Form().MouseState().Resize;
  // A picture twice as wide as high, shown at 100 x 50 view pixels.
  resize.NaturalWidth = 2880;
  resize.NaturalHeight = 1440;
  resize.KeepAspect = true;
  resize.Handle = 8;
  resize.Start = resize.Frame = {100, 100, 200, 150};
  resize.MinWidth = resize.MinHeight = 10;
  resize.MaxWidth = resize.MaxHeight = 400;
  Form().MouseState().ResizingObject = true;
  const auto pointer = [&](int32_t x, int32_t y) { return Form().DocToWindowPoint({x, y}); };
  struct Case {
    const char* name;
    uint8_t handle;
    TPoint to;  // view point
    TRect frame;
  };
  // With the aspect locked, the side that asks for more decides. In the first case the pointer
  // asks for 120 x 100 from the fixed corner (100, 100); a height of 100 needs a width of 200, so
  // the right edge goes to 300. For handle 1 the fixed corner is (200, 150): 140 x 60 becomes 140
  // x 70, and the top goes to 80. A pull to 1 x 1 is first raised to 10 x 10, then widened to 20 x
  // 10.
  const Case cases[] = {
      {"too tall: the width follows", 8, {220, 200}, {100, 100, 300, 200}},
      {"too wide: the height follows", 8, {300, 160}, {100, 100, 300, 200}},
      {"the left top corner", 1, {60, 90}, {60, 80, 200, 150}},
      {"below the minimum", 8, {101, 101}, {100, 100, 120, 110}},
      {"a side handle keeps the other side", 5, {260, 400}, {100, 100, 260, 150}},
  };
  for (const Case& c : cases) {
    resize.Handle = c.handle;
    Host().Inverted.clear();
    const TPoint at = pointer(c.to.X, c.to.Y);
    // Start is not reset between cases, and each expected frame is measured from it, not from the
    // frame the previous case left.
    Form().TrackObjectResize(at.X, at.Y);
    EXPECT_EQ(resize.Frame.Left, c.frame.Left) << c.name;
    EXPECT_EQ(resize.Frame.Top, c.frame.Top) << c.name;
    EXPECT_EQ(resize.Frame.Right, c.frame.Right) << c.name;
    EXPECT_EQ(resize.Frame.Bottom, c.frame.Bottom) << c.name;
    // Side handles change one dimension only, so the aspect does not hold for them. Multiplying
    // crosswise compares the ratios without division: 200 * 1440 equals 100 * 2880.
    if (c.handle != 5 && c.handle != 4) {
      EXPECT_EQ(resize.Frame.Width() * resize.NaturalHeight, resize.Frame.Height() * resize.NaturalWidth)
          << c.name << ": never narrower than the aspect allows";
    }
    EXPECT_TRUE(resize.FrameDrawn) << c.name;
  }
  // The percentages are of the natural size, with the fraction dropped: 2400 / 2880 is 83.3 % and
  // 750 / 1440 is 52.1 %.
  EXPECT_EQ(Shell.Status.back(), "Picture size: 83% on width, 52% on height")
      << "the last frame, 160 x 50 pixels at 96 dpi: 2400 x 750 twips";
  // The release ends the tracking; the frame leaves the surface.
  Host().Inverted.clear();
  Form().CancelMode();
  EXPECT_FALSE(resize.FrameDrawn);
  EXPECT_EQ(Host().Inverted.size(), 4u) << "the frame's four edges inverted back";
}

TEST_F(PointModesTest, TheTableGuideSnapsToTheColumnBoundariesAndFindsTheCellsBesideTheBorder) {
  Par("x");
  Show();
  // The drag is set up by hand: the border at 1440 twips stands at view x 100. At 15 twips a
  // pixel, the boundary at 2880 is 96 pixels further, at x 196, where the guide must snap.
  TTablePartDrag& drag = Form().MouseState().TablePart;
  drag.Kind = tdBorder;
  drag.Part = hbRight;
  drag.Start = drag.Guide = {100, 50};
  drag.MinX = drag.MinY = 0;
  drag.MaxX = drag.MaxY = 1000;
  drag.Border = 1440;
  drag.Boundaries = {0, 1440, 2880};
  Form().MouseState().DraggingTablePart = true;
  // 95 pixels to the right: 1425 twips, 15 short of the next boundary, which takes it.
  const TPoint pointer = Form().DocToWindowPoint({195, 60});
  Host().Inverted.clear();
  Form().TrackTablePart(pointer.X, pointer.Y);
  EXPECT_EQ(drag.NewBorder, 2880);
  EXPECT_EQ(drag.Guide.X, 196);
  ASSERT_FALSE(Host().Inverted.empty());
  const int32_t guideX = Form().DocToWindowPoint({196, 0}).X;
  for (const TRect& dot : Host().Inverted) {
    EXPECT_EQ(dot.Left, guideX);
    EXPECT_EQ(dot.Width(), 1);
    EXPECT_EQ(dot.Height(), 1);
    // Only offsets 0 to 4 of each eight pixels may carry a dot; 5 to 7 stay empty as the gap.
    EXPECT_LT((dot.Top - Form().TextArea().Top) % 8, 5) << "three dots of every eight pixels";
  }
  // The same place again draws nothing; the end of the drag erases the guide.
  const size_t drawn = Host().Inverted.size();
  // One pixel on, the pointer still snaps to 2880. The guide must not be drawn again, because
  // inverting the same dots a second time would erase it.
  Form().TrackTablePart(pointer.X + 1, pointer.Y);
  EXPECT_EQ(Host().Inverted.size(), drawn);
  Form().CancelMode();
  // The recorder was not cleared, so erasing by inverting the same dots once more doubles the
  // count.
  EXPECT_EQ(Host().Inverted.size(), 2 * drawn);
  EXPECT_FALSE(drag.GuideDrawn);

  TTableRow row;
  row.LeftEdge = 0;
  row.CellCount = 2;
  row.Cells[0].RightBoundary = 1440;
  row.Cells[1].RightBoundary = 2880;
  struct Case {
    int32_t border;
    bool found;
    int32_t left, right;
  };
  // A border 2 twips off (1442) still matches the boundary at 1440. The outer edges have a cell on
  // one side only and give -1 for the other; 2000 matches nothing and gives -1 for both.
  for (const Case& c : {Case{1442, true, 0, 1}, Case{2880, true, 1, -1}, Case{0, true, -1, 0}, Case{2000, false, -1, -1}}) {
    drag.Border = c.border;
    // Starting at 5, a value no case expects, shows that the call writes both results even when it
    // finds nothing.
    int32_t left = 5, right = 5;
    EXPECT_EQ(Form().FindBoundaryCells(row, left, right), c.found) << c.border;
    EXPECT_EQ(left, c.left) << c.border;
    EXPECT_EQ(right, c.right) << c.border;
  }
}

TEST_F(PointModesTest, ListLabelsPickParagraphsAndCtrlAddsOrDropsOne) {
  ListPar("first item", 1);
  ListPar("second item", 1);
  Par("plain");
  ListPar("other list", 2);
  ListPar("third item", 1);
  Show();
  const auto label = [&](int32_t par) { return At(par, 0, -6); };
  Click(label(1));
  EXPECT_TRUE(Form().BulletPicking());
  EXPECT_EQ(Form().PickedParagraphs(), (std::vector<int32_t>{1}));
  // The selection covers the 11 characters of "second item" and its paragraph mark, hence the end
  // at 12.
  EXPECT_EQ(mousetest::SelectedRanges(*Doc), "1:0-1:12");
  EXPECT_EQ(Shell.BulletBars, (std::vector<bool>{true})) << "the toolbar shows, placed at the label";
  Click(label(4), mkControl);
  EXPECT_EQ(Form().PickedParagraphs(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(Shell.BulletBars, (std::vector<bool>{true, false})) << "a Ctrl click leaves it where it is";
  Click(label(1), mkControl);
  EXPECT_EQ(Form().PickedParagraphs(), (std::vector<int32_t>{4}));
  // Bullet mode keeps the selection out of the hit test's "over selection".
  TDocHitInfo hit;
  // Paragraph 4 is still picked and selected here, so the point does lie on selected text.
  Form().HitTest(At(4, 3).X, At(4, 3).Y, hit);
  EXPECT_FALSE(hit.OverSelection);
  // A triple click on a label picks its whole list.
  EXPECT_EQ(Shell.BulletBarsClosed, 0);
  Click(At(2, 2));
  EXPECT_FALSE(Form().BulletPicking()) << "a click in the text ends bullet mode";
  EXPECT_EQ(Shell.BulletBarsClosed, 1) << "and closes its toolbar";
  Form().LButtonDown(Message(label(0), mkLButton));
  Form().LButtonUp(Message(label(0), 0));
  // The stamps follow the last release by 10 to 40, close enough for the third press to count as a
  // triple click. Paragraph 3 belongs to list 2 and stays out of the result.
  Form().LButtonDblClk({label(0), mkLButton, false, Clock + 10});
  Form().LButtonUp({label(0), 0, false, Clock + 20});
  Form().LButtonDown({label(0), mkLButton, false, Clock + 30});
  Form().LButtonUp({label(0), 0, false, Clock + 40});
  EXPECT_EQ(Form().PickedParagraphs(), (std::vector<int32_t>{0, 1, 4}));
  EXPECT_EQ(Doc->Edit.Selection.Count(), 3);
  // The toolbar closing ends bullet mode: nothing picked or selected.
  Form().EndBulletMode();
  EXPECT_FALSE(Form().BulletPicking());
  EXPECT_FALSE(Doc->Edit.HasSelection());
}

TEST_F(PointModesTest, ADoubleClickOnANoteReferenceGoesToItsNoteAndBack) {
  TField* note = nullptr;
  ParWithNoteRef("see", note);
  Par("after");
  TPar* notePar = Doc->AppendPar(stFootnotes, DefaultParFormat);
  notePar->AppendText("the note");
  notePar->AppendRecord(rcSpecialChar, ccParMark);
  // Ties the reference to its note by hand: the field's range spans the whole footnote paragraph,
  // and the double click takes the caret to that paragraph.
  note->Start = TDocPos{notePar->Index, 0};
  note->End = TDocPos{notePar->Index, notePar->CharCount()};
  Show();
  TDocHitInfo hit;
  // "see" takes characters 0 to 2 and the reference is character 3, so two pixels before boundary
  // 4 is on the reference.
  const TPoint reference = At(0, 4, -2);
  Form().HitTest(reference.X, reference.Y, hit);
  ASSERT_NE(hit.NoteReference, nullptr);
  EXPECT_EQ(Form().Objects().NoteRefs.size(), 1u);
  Form().LButtonDblClk({reference, mkLButton, false, 5000});
  EXPECT_EQ(Caret().Par, notePar->Index) << "the caret goes to the note";
  EXPECT_FALSE(Doc->Edit.HasSelection()) << "no word is selected";
}

TEST_F(PointModesTest, TheBlockRangeAnswersTheLayoutAndARelayoutEndsTheDrag) {
  Par("aaaaaaaaaaaa");
  Par("bbbbbbbbbbbb");
  Show();
  int32_t left = 0, right = 0;
  EXPECT_FALSE(Form().ColumnBlockRange(left, right));
  // The third member of the message, true here and in the move, makes this drag a block selection;
  // ColumnBlockRange has an answer only once such a drag is under way.
  Form().LButtonDown({At(0, 2), mkLButton, true, 100});
  Form().MouseMove({At(1, 6), mkLButton, true, 110});
  ASSERT_TRUE(Form().ColumnBlockRange(left, right));
  EXPECT_EQ(right - left, 32) << "four characters of 8 pixels";
  Form().LButtonUp({At(1, 6), 0, false, 120});
  // A drag under way ends when everything is laid out again.
  Form().LButtonDown({At(0, 1), mkLButton, false, 5000});
  ASSERT_TRUE(Form().IsTrackingMouse());
  // No release is sent, so the relayout alone has to end the tracking.
  Form().View().RelayoutAll();
  EXPECT_FALSE(Form().IsTrackingMouse());
}

TEST_F(PointModesTest, APressOnARowMarkerInsertsARowThere) {
  Par("before");
  Row({{"aaaa"}, {"bbbb"}}, {1200, 2400});
  Row({{"cccc"}, {"dddd"}}, {1200, 2400});
  Par("after");
  Show();
  // Replaces the null registered in SetUp, so that the request made by the press on the marker is
  // recorded.
  RegisterWindowEditing(&Editing);
  // Hovering inside the table makes it the current one.
  Form().MouseMove({At(1, 2), 0, false, 100});
  TTableBox* table = Form().View().CurrentTableBox();
  ASSERT_NE(table, nullptr);
  // The second row's first cell: its top-left corner.
  const TCellBox* second = nullptr;
  for (int32_t i = 0; i < table->ChildCount(); ++i) {
    auto* cell = static_cast<const TCellBox*>(table->Child(i));
    // A table box also has children that are not ordinary cells, so these are filtered out. Each
    // row of two cells takes three paragraph indexes, so the rows begin at paragraphs 1 and 4.
    if (cell->IsOrdinaryCell() && cell->CellRange.Start.Par == 4) second = cell;
  }
  ASSERT_NE(second, nullptr);
  int32_t x = 0, y = 0;
  // The cell's ViewRect is relative to its parent, so the parent's origin is what must be added to
  // reach document coordinates.
  second->Parent->PointToDoc(x, y);
  const TPoint corner = Form().DocToWindowPoint({x + second->ViewRect.Left, y + second->ViewRect.Top});
  TDocHitInfo hit;
  Form().HitTest(corner.X - 4, corner.Y, hit);
  EXPECT_EQ(hit.InsertionMarker.Kind, ihNone) << "more than 3 pixels left of the cell";
  Form().HitTest(corner.X, corner.Y + 2, hit);
  ASSERT_EQ(hit.InsertionMarker.Kind, ihRow) << "on the cell's left edge, near the row's top";
  EXPECT_EQ(hit.InsertionMarker.Row, Doc->GetTableRow(4));
  Form().LButtonDown({{corner.X, corner.Y + 2}, mkLButton, false, 200});
  Form().LButtonUp({{corner.X, corner.Y + 2}, 0, false, 210});
  ASSERT_EQ(Editing.Markers.size(), 1u);
  // The request names the table by its first paragraph, 1, and the row whose marker was pressed as
  // the template, here the second row.
  EXPECT_EQ(Editing.Markers[0].TablePar, 1);
  EXPECT_EQ(Editing.Markers[0].TemplateRow, Doc->GetTableRow(4));
  EXPECT_EQ(Doc->Edit.Caret.Char, 0) << "the press selects nothing";
}

}  // namespace
}  // namespace windowtest
