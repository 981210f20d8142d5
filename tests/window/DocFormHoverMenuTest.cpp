// The pointer over a document window: the cursor each zone shows in each point mode with and
// without Ctrl, the table handles shown on hover, and the context menu composed for the place of
// a right click or of the Menu key.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/ViewGeometry.h"
#include "editing/Selection.h"
#include "window/DocFormCursors.h"

namespace windowtest {
namespace {

// HoverCursor is tested on hand-made states, without a document or window, so a failure here lies
// in the choice of cursor and not in the hit testing.
TEST(HoverCursor, EachZoneShowsItsCursorByPointModeAndCtrl) {
  struct Case {
    const char* name;
    // A plain function pointer, so the zone lambdas below must not capture anything.
    void (*zone)(THoverState&);
    int32_t mode;
    bool ctrl, ctrlFollows;
    int32_t cursor;
  };
  // Setting the paragraph to 0 puts the pointer over the text of a paragraph. Zones that are not
  // in text, such as the table strips and borders, leave it at its default.
  const auto text = [](THoverState& s) { s.Hit.Position.Par = 0; };
  const auto italic = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.Italic = true;
  };
  const auto bar = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.Hit.InSelectionBar = true;
  };
  // A list label lies within the selection bar, so both flags are set; the expected crSelBul shows
  // that the label wins over the bar's crSelLine.
  const auto label = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.Hit.InSelectionBar = s.Hit.OnListLabel = true;
  };
  const auto link = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.OverHyperlink = true;
  };
  const auto address = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.Hit.OverAddress = true;
  };
  const auto cell = [](THoverState& s) { s.Hit.InCellStrip = true; };
  const auto row = [](THoverState& s) { s.Hit.InRowStrip = true; };
  const auto column = [](THoverState& s) { s.Hit.InColumnStrip = true; };
  // A right border gives the vertical split cursor and a bottom border the horizontal one, so one
  // case of each kind is needed.
  const auto border = [](THoverState& s) { s.Hit.BorderKind = hbRight; };
  const auto bottom = [](THoverState& s) { s.Hit.BorderKind = hbBottom; };
  const auto move = [](THoverState& s) { s.Hit.OnMoveHandle = true; };
  // The object has to count as selected for its handle to matter, hence OverSelection along with
  // OverObject.
  const auto object = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.Hit.OverObject = s.Hit.OverSelection = true;
    s.Hit.ObjectHandle = 3;
  };
  const auto gap = [](THoverState& s) { s.Hit.AtPageGap = true; };
  const auto note = [](THoverState& s) {
    s.Hit.Position.Par = 0;
    s.OverNote = true;
  };
  // After the zone come the point mode, whether Ctrl is down and whether following a link needs
  // Ctrl. The three hyperlink rows show the rule: (false, true) keeps the text cursor, while
  // (true, true) and (false, false) both give the finger.
  const Case cases[] = {
      {"text", text, 0, false, true, crNormCar},
      {"italic text", italic, 0, false, true, crItCar},
      {"text, format brush", text, 2, false, true, crFBrNormCar},
      {"italic text, highlighter", italic, 4, false, true, crHltItCar},
      {"text, font colour", text, 5, false, true, crFntClrNormCar},
      {"text, format pick", text, 6, false, true, crFmtPick},
      {"bar", bar, 0, false, true, crSelLine},
      {"bar, format brush", bar, 2, false, true, crFBrSelLine},
      {"bar, highlighter", bar, 4, false, true, crHltSelLine},
      {"list label", label, 0, false, true, crSelBul},
      {"hyperlink, Ctrl to follow, no Ctrl", link, 0, false, true, crNormCar},
      {"hyperlink, Ctrl to follow, Ctrl", link, 0, true, true, crFinger},
      {"hyperlink, plain click follows", link, 0, false, false, crFinger},
      {"address without Ctrl", address, 0, false, true, crNormCar},
      {"address with Ctrl", address, 0, true, true, crFinger},
      {"note reference", note, 0, false, true, crFootnote},
      {"cell strip", cell, 0, false, true, crSelectTableCell},
      {"row strip", row, 0, false, true, crSelLine},
      {"column strip", column, 0, false, true, crSelectTableCol},
      {"cell border", border, 0, false, true, crVSplit},
      {"row border", bottom, 0, false, true, crHSplit},
      {"move handle", move, 0, false, true, crMoveTable},
      {"object handle 3", object, 0, false, true, crSizeNESW},
      {"page gap", gap, 0, false, true, crHideWhiteSpace},
  };
  for (const Case& c : cases) {
    // A new state for each case, so that flags set by one zone do not leak into the next.
    THoverState state;
    c.zone(state);
    state.PointMode = c.mode;
    state.CtrlDown = c.ctrl;
    state.CtrlClickFollows = c.ctrlFollows;
    EXPECT_EQ(HoverCursor(state), c.cursor) << c.name;
  }
}

class HoverMenuTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // Without the recording double a click changes the document's own caret and selection, which
    // the menu tests read back. The base TearDown clears the registration anyway, so nothing has
    // to be restored.
    RegisterWindowEditing(nullptr);
  }
  // dx shifts the point sideways in pixels from the character boundary; a negative value at
  // character 0 leads into the selection bar.
  TPoint At(int32_t par, int32_t ch, int32_t dx = 0) { return mousetest::CharBoundaryPoint(Form(), *Doc, par, ch, dx); }
  void Hover(TPoint point, uint16_t keys = 0) { Form().MouseMove({point, keys, false, 0}); }
  std::string Menu(TPoint point) {
    Host().Popups.clear();
    // The press alone opens the menu, so no button-up is sent.
    Form().RButtonDown({point, mkRButton, false, 0});
    std::string out;
    // Kept apart from an empty string, which would mean a popup that opened without parts.
    if (Host().Popups.empty()) return "(none)";
    for (const std::string& part : Host().Popups.back().Parts) out += (out.empty() ? "" : " ") + part;
    return out;
  }
};

TEST_F(HoverMenuTest, ThePointerSetsTheCursorOfItsZoneAndShowsTheHandlesOfTheTableUnderIt) {
  Par("plain text");
  Row({{"aaaa"}, {"bbbb"}}, {1200, 2400});
  Par("after");
  Show();
  Hover(At(0, 3));
  EXPECT_EQ(Host().Cursor, crNormCar);
  // Twenty pixels left of the first character is outside the text and inside the selection bar.
  Hover(At(0, 0, -20));
  EXPECT_EQ(Host().Cursor, crSelLine);
  // Checked before the pointer enters the table, so that the later non-null box is known to come
  // from the hover.
  EXPECT_EQ(Form().View().CurrentTableBox(), nullptr);
  // Paragraph 0 is the plain text, so paragraph 1 is the first cell of the row.
  Hover(At(1, 2));
  EXPECT_EQ(Host().Cursor, crNormCar);
  EXPECT_NE(Form().View().CurrentTableBox(), nullptr) << "the table's handles show";
}

TEST(ContextMenu, ThePartsJoinWithSeparatorsExceptBetweenFieldHyperlinkAndTableOfContents) {
  const auto joined = [](uint32_t mask) {
    std::string out;
    for (const std::string& part : ComposeContextMenu(mask)) out += (out.empty() ? "" : " ") + part;
    return out;
  };
  // The expectations give the bits: 1 CLIPBRD, 2 TXTFMT, 4 OBJ, 8 FIELD, 16 HLINK, 32 TOC, 64
  // NOTEREF, 128 NOTE, 256 LIST and 512 TABLE.
  EXPECT_EQ(joined(1 | 2), "CLIPBRD - TXTFMT");
  EXPECT_EQ(joined(1 | 8 | 16 | 32), "CLIPBRD - FIELD HLINK TOC");
  EXPECT_EQ(joined(1 | 16 | 32), "CLIPBRD - HLINK TOC");
  EXPECT_EQ(joined(1 | 2 | 256 | 512), "CLIPBRD - TXTFMT - LIST - TABLE");
  EXPECT_EQ(joined(1 | 4 | 64 | 128), "CLIPBRD - OBJ - NOTEREF - NOTE");
}

TEST_F(HoverMenuTest, ARightClickComposesTheMenuOfItsPlaceAndTheMenuKeyOpensAtTheLastSelectedCharacter) {
  Par("some words here");
  Row({{"cell"}, {"more"}}, {1200, 2400});
  Par("after");
  Show();
  // Boundary 6 lies inside "words", after its "w", and there is no selection yet, so the plain
  // text menu is expected.
  EXPECT_EQ(Menu(At(0, 6)), "CLIPBRD - TXTFMT");
  EXPECT_EQ(Caret().Char, 6) << "the caret goes to the click";
  EXPECT_EQ(Menu(At(1, 2)), "CLIPBRD - TXTFMT - TABLE");
  // The Menu key with the caret outside the selection: the caret goes to the last selected
  // character and the menu opens there.
  SetSelection(*Doc, 0, 0, 0, 4, 0);
  // Position 12 is well outside the selection 0 to 4. The end of a range is exclusive, so the last
  // selected character is 4 - 1 = 3, where the caret is expected below.
  Doc->Edit.Caret = {0, 12, 0, 0};
  Host().Popups.clear();
  Form().ContextMenuKey();
  ASSERT_EQ(Host().Popups.size(), 1u);
  EXPECT_EQ(Caret().Char, 3);
  const TPoint last = At(0, 3);
  // The menu may open at the top or the bottom of the line, so a difference of up to one caret
  // height is accepted.
  EXPECT_NEAR(Host().Popups[0].Point.Y, last.Y, Form().View().CaretShape.Height);
  EXPECT_NEAR(Host().Popups[0].Point.X, last.X, 3);
  EXPECT_TRUE(Doc->Edit.HasSelection()) << "the selection stays";
}

// The Menu key at a picture: selected (the caret at either end of it) or with the caret just
// before it, the picture's own menu opens, as for a right click on it.
TEST_F(HoverMenuTest, TheMenuKeyAtAPictureOpensThePictureMenu) {
  Par("before");
  TPar* holder = Par("");
  // The paragraph is emptied and rebuilt by hand, so that the picture record stands between the
  // texts and the paragraph mark comes last. The positions become "A" 0, space 1, picture 2, space
  // 3, "B" 4 and mark 5.
  holder->DeleteStream(0, holder->Stream.Size());
  holder->AppendText("A ");
  TDocPicture* picture = Doc->NewPicture();
  picture->Width = 1440;
  picture->Height = 1440;
  // The record carries the picture's handle, which ties this place in the text to the picture
  // object.
  holder->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
  holder->AppendText(" B");
  holder->AppendRecord(rcSpecialChar, ccParMark);
  Show();
  const auto menuKey = [this] {
    Host().Popups.clear();
    Form().ContextMenuKey();
    std::string out;
    // The explicit std::string is needed because both returns of the lambda must have the same
    // type.
    if (Host().Popups.empty()) return std::string("(none)");
    for (const std::string& part : Host().Popups.back().Parts) out += (out.empty() ? "" : " ") + part;
    return out;
  };
  // (where the caret stands, selected)
  const std::pair<int32_t, bool> cases[] = {{2, true}, {3, true}, {2, false}};
  for (const auto& [caret, selected] : cases) {
    if (selected)
      SetSelection(*Doc, 1, 2, 0, 3, 1);
    else
      SetSelection(*Doc, 1, caret, 0, caret, 1);
    // Set after the selection, so that the caret can stand at either end of it: 2 is just before
    // the picture and 3 just after.
    Doc->Edit.Caret = {1, caret, 0, 0};
    EXPECT_EQ(menuKey(), "CLIPBRD - OBJ") << caret << (selected ? " selected" : "");
    // In the unselected case the range started empty at 2, so finding 2 to 3 here proves that the
    // key selected the picture itself.
    ASSERT_TRUE(Doc->Edit.HasSelection());
    EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->Start.Char, 2);
    EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->End.Char, 3);
  }
  // Beside text the text menu stays.
  SetSelection(*Doc, 1, 0, 0, 0, 1);
  // Character 0 is followed by "A", not by the picture, so the picture's menu must not appear.
  Doc->Edit.Caret = {1, 0, 0, 0};
  EXPECT_EQ(menuKey(), "CLIPBRD - TXTFMT");
}

}  // namespace
}  // namespace windowtest

namespace windowtest {
namespace {

TEST_F(HoverMenuTest, ThePanDragStopsAtTheDocumentsExtent) {
  // The document must be taller than the window by at least 60 pixels, or the first drag below
  // would already be clamped.
  for (int i = 0; i < 6; ++i) Lines(8);
  Show();
  Shell.Mode = 1;
  // Starting at 40 rather than 0 leaves room to scroll both ways.
  Form().View().ScrollTo(0, 40);
  const TPoint press{200, 150};
  Form().LButtonDown({press, mkLButton, false, 0});
  EXPECT_EQ(Host().Cursor, crFist);
  // The pointer goes up by 150 - 130 = 20, so the view scrolls down from 40 to 60.
  Form().MouseMove({{200, 130}, mkLButton, false, 0});
  EXPECT_EQ(Form().View().ScrollY, 60) << "the view follows the hand";
  // Unclamped, the origin would be 40 + (150 - 400) = -210.
  Form().MouseMove({{200, 400}, mkLButton, false, 0});
  EXPECT_EQ(Form().View().ScrollY, 0) << "not above the document's top";
  Form().MouseMove({{200, -100000}, mkLButton, false, 0});
  // A y far beyond the end is clamped in place to the largest valid origin, so the test needs no
  // fixed document height.
  int32_t x = 0, y = 1 << 30;
  Form().View().ClampScrollOrigin(x, y);
  EXPECT_EQ(Form().View().ScrollY, y) << "not below its end";
  // The release carries no button flag, and it must end the tracking even with the pointer far
  // outside the window.
  Form().LButtonUp({{200, -100000}, 0, false, 0});
  EXPECT_FALSE(Form().IsTrackingMouse());
  Shell.Mode = 0;
}

}  // namespace
}  // namespace windowtest
