// The wheel of a document window (line steps, pages, zoom, touchpad parts of a notch), the
// middle-button cursor, links followed by a click released on its press pixel, and the tool tips
// over links and the page gap.
#include <gtest/gtest.h>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "core/Options.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/Par.h"

namespace windowtest {
namespace {

std::string Narrow(const WideString& text) { return std::string(text.begin(), text.end()); }

class WheelTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    for (int i = 0; i < 120; ++i) Par("line of text");
    Show(0, 0);
    Form().View().ScrollTo(0, 400);
    ASSERT_EQ(Form().View().ScrollY, 400);
  }
  void Wheel(int32_t delta, uint16_t keys = 0, bool alt = false) { Form().MouseWheel({{50, 50}, delta, keys, alt}); }
  int32_t ScrollY() { return Form().View().ScrollY; }
};

TEST_F(WheelTest, ANotchScrollsThreeLinesOfSixteenPixelsBackwardDownForwardUp) {
  Wheel(-120);
  EXPECT_EQ(ScrollY(), 448);
  Wheel(120);
  Wheel(120);
  EXPECT_EQ(ScrollY(), 352);
  // Two notches at once scroll twice.
  Wheel(-240);
  EXPECT_EQ(ScrollY(), 448);
  EXPECT_TRUE(Shell.Commands.empty());
}

TEST_F(WheelTest, SmallDeltasAddUpToANotchAndATurnBackStartsAfresh) {
  for (int i = 0; i < 3; ++i) Wheel(-30);
  EXPECT_EQ(ScrollY(), 400);
  Wheel(-30);
  EXPECT_EQ(ScrollY(), 448);
  // Parts left over in one direction do not count for the other.
  Wheel(-90);
  Wheel(30);
  EXPECT_EQ(ScrollY(), 448);
  for (int i = 0; i < 3; ++i) Wheel(30);
  EXPECT_EQ(ScrollY(), 400);
}

TEST_F(WheelTest, ShiftOrAWholePageOfLinesScrollsAPage) {
  const int32_t page = Form().TextArea().Height();
  Wheel(-120, mkShift);
  EXPECT_EQ(ScrollY(), 400 + page);
  Host().WheelLines = -1;
  Wheel(120);
  EXPECT_EQ(ScrollY(), 400);
  // Lines that fill the text area scroll a page too.
  Host().WheelLines = page / kScrollLineStep + 1;
  Wheel(-120);
  EXPECT_EQ(ScrollY(), 400 + page);
}

TEST_F(WheelTest, CtrlZoomsOtherKeysDoNothingAndTheListsClose) {
  Wheel(120, mkControl);
  Wheel(-120, mkControl);
  EXPECT_EQ(Shell.Commands, (std::vector<int32_t>{6196, 6195}));
  const int closes = Helpers.CloseRequests;
  Wheel(-120, mkControl | mkShift);
  Wheel(-120, 0, true);
  EXPECT_EQ(ScrollY(), 400);
  EXPECT_EQ(Shell.Commands.size(), 2u);
  EXPECT_EQ(Helpers.CloseRequests, closes);
  Wheel(-120);
  EXPECT_EQ(Helpers.CloseRequests, closes + 1);
}

TEST(MiddleScrollCursor, RowAndColumnAroundThePressPoint) {
  const TPoint press{100, 100};
  struct Case {
    TPoint Point;
    bool Sideways;
    int32_t Cursor;
  };
  const Case cases[] = {
      {{100, 100}, true, 34}, {{116, 116}, true, 34}, {{117, 100}, true, 35}, {{83, 100}, true, 33},
      {{100, 117}, true, 37}, {{100, 83}, true, 31},  {{83, 83}, true, 30},   {{117, 117}, true, 38},
      {{83, 83}, false, 31},  {{200, 150}, false, 37},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MiddleScrollCursor(press, c.Point, c.Sideways), c.Cursor) << c.Point.X << "," << c.Point.Y;
}

class LinkTest : public DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    RegisterWindowEditing(nullptr);
    Saved = Options().Edit;
    SavedView = Options().View;
  }
  void TearDown() override {
    Options().Edit = Saved;
    Options().View = SavedView;
    DocFormTest::TearDown();
  }
  // A paragraph "before LINK after" with a field of the kind over LINK (characters 7-11).
  TField* LinkPar(uint8_t kind, const AnsiString& instruction) {
    TField* field = Doc->NewField(rtField);
    field->Kind = kind;
    field->Text = instruction;
    TPar* par = Par("");
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText("before ");
    par->AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
    par->AppendText("LINK");
    par->AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
    par->AppendText(" after");
    par->AppendRecord(rcSpecialChar, ccParMark);
    Doc->SetFlag(dfFieldIndexStale, true);
    return field;
  }
  TField* Bookmark(int32_t par, int32_t from, int32_t to, const AnsiString& name) {
    TField* mark = Doc->NewField(rtBookmark);
    mark->Text = name;
    TPar* p = Doc->ParAt(par);
    const int32_t endOffset = p->CharToOffset(to);
    p->InsertRecord(endOffset, rcRangeEnd, static_cast<int32_t>(mark->Handle));
    p->InsertRecord(p->CharToOffset(from), rcRangeStart, static_cast<int32_t>(mark->Handle));
    mark->Start = {par, from, 0, 0};
    mark->End = {par, to, 0, 0};
    Doc->SetFlag(dfFieldIndexStale, true);
    return mark;
  }
  TPoint At(int32_t par, int32_t ch, int32_t dx = 0) { return mousetest::CharBoundaryPoint(Form(), *Doc, par, ch, dx); }
  void Press(TPoint p, uint16_t keys = 0) { Form().LButtonDown({p, static_cast<uint16_t>(mkLButton | keys), false, 10}); }
  void Release(TPoint p, uint16_t keys = 0) { Form().LButtonUp({p, keys, false, 20}); }
  std::string Hint(TPoint p) {
    const TDocHint hint = Form().HintAt(p);
    return hint.Shown ? Narrow(hint.Text) : "<none>";
  }
  TEditOptions Saved;
  TViewOptions SavedView;
};

TEST_F(LinkTest, ADoubleClickOnASymbolFieldOpensTheSymbolDialogOnItsCharacter) {
  // (A font that is not installed: the dialog opens on "Symbol".)
  TField* symbol = LinkPar(fkSymbol, "SYMBOL 97 \\f \"No Such Font\" \\s 12");
  Show(0, 0);
  const TPoint p = At(symbol->Start.Par, 9, 2);
  Form().LButtonDblClk({p, mkLButton, false, 30});
  ASSERT_EQ(Shell.Symbols.size(), 1u);
  EXPECT_EQ(Shell.Symbols[0].first, "Symbol");
  EXPECT_EQ(Shell.Symbols[0].second, 97);
  TDocRange selected;
  Doc->Edit.Selection.GetBounds(selected);
  EXPECT_EQ(selected.Start.Char, 7) << "the field is selected";
  EXPECT_EQ(selected.End.Char, 11);

  // Inside a hyperlink the double click selects the word as usual.
  TField* link = Doc->NewField(rtField);
  link->Kind = fkHyperlink;
  link->Text = "HYPERLINK \"http://example.org/\"";
  TPar* par = Doc->ParAt(symbol->Start.Par);
  par->InsertRecord(par->CharToOffset(11), rcRangeEnd, static_cast<int32_t>(link->Handle));
  par->InsertRecord(par->CharToOffset(7), rcRangeStart, static_cast<int32_t>(link->Handle));
  Doc->SetFlag(dfFieldIndexStale, true);
  Form().LButtonDblClk({p, mkLButton, false, 60});
  EXPECT_EQ(Shell.Symbols.size(), 1u);
  // A field of another kind opens nothing.
  EXPECT_FALSE(Form().OpenSymbolField(*link));
}

TEST_F(LinkTest, AClickReleasedOnItsPressPixelFollowsAndOnePixelAwayDoesNot) {
  TField* link = LinkPar(fkHyperlink, "HYPERLINK \"http://example.org/\"");
  Show(0, 0);
  Options().Edit.CtrlClkToFollowHLink = false;
  const TPoint p = At(0, 9, 2);
  Press(p);
  Release({p.X + 1, p.Y});
  EXPECT_TRUE(Shell.FollowedLinks.empty());
  Press(p);
  Release(p);
  ASSERT_EQ(Shell.FollowedLinks.size(), 1u);
  EXPECT_EQ(Shell.FollowedLinks[0], link);
  EXPECT_FALSE(Form().IsTrackingMouse());
  // With Ctrl+click to follow, a plain click does not follow; a Ctrl click does.
  Options().Edit.CtrlClkToFollowHLink = true;
  Press(p);
  Release(p);
  EXPECT_EQ(Shell.FollowedLinks.size(), 1u);
  Press(p, mkControl);
  Release(p, mkControl);
  EXPECT_EQ(Shell.FollowedLinks.size(), 2u);
  // A press outside the link follows nothing.
  Press(At(0, 2, 2), mkControl);
  Release(At(0, 2, 2), mkControl);
  EXPECT_EQ(Shell.FollowedLinks.size(), 2u);
}

TEST_F(LinkTest, APageReferenceWithItsSwitchGoesToTheBookmark) {
  LinkPar(fkPageRef, "PAGEREF target \\h");
  Par("first words. The target sentence here.");
  Bookmark(1, 13, 19, "target");
  Show(0, 0);
  Options().Edit.CtrlClkToFollowHLink = false;
  const TPoint p = At(0, 9, 2);
  Press(p);
  Release(p);
  EXPECT_TRUE(Shell.FollowedLinks.empty());
  EXPECT_EQ(Doc->Edit.Caret.Par, 1);
  EXPECT_EQ(Doc->Edit.Caret.Char, 13);
}

TEST_F(LinkTest, HintTextsOfLinks) {
  Options().Edit.CtrlClkToFollowHLink = false;
  const std::pair<AnsiString, std::string> cases[] = {
      {"HYPERLINK \"http://a.org/\" \\o \"Read this\"", "Read this"},
      {"HYPERLINK \"http://a.org/\"", "http://a.org/"},
      {"HYPERLINK \"http://a.org/\" \\l \"part\"", "http://a.org/#part"},
      {"HYPERLINK \\l \"missing\"", "#missing"},
  };
  for (const auto& [instruction, expected] : cases) LinkPar(fkHyperlink, instruction);
  Show(0, 0);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Hint(At(i, 9, 2)), cases[i].second) << i;
  // With Ctrl+click to follow the hint says so, and gives none while something is selected.
  Options().Edit.CtrlClkToFollowHLink = true;
  EXPECT_EQ(Hint(At(1, 9, 2)), "http://a.org/\r\rUse Ctrl+Click to follow hyperlink");
  EXPECT_EQ(Form().HintAt(At(1, 9, 2)).AskAgainAfter, 50);
  Doc->Edit.Selection.SetRange(0, 0, 0, 3);
  EXPECT_EQ(Hint(At(1, 9, 2)), "<none>");
  // Plain text has no hint.
  Doc->Edit.Selection.SetRange(0, 0, 0, 0);
  EXPECT_EQ(Hint(At(1, 2, 2)), "<none>");
}

TEST_F(LinkTest, AnInternalLinkShowsTheSentenceAtItsBookmarkCutTo128Characters) {
  Options().Edit.CtrlClkToFollowHLink = false;
  LinkPar(fkHyperlink, "HYPERLINK \\l \"short\"");
  LinkPar(fkHyperlink, "HYPERLINK \\l \"long\"");
  LinkPar(fkHyperlink, "HYPERLINK \\l \"near\"");
  std::string longText;
  while (longText.size() < 300) longText += "word ";
  Par("Intro words. Short target sentence. " + longText);
  Par(longText);
  Par("Intro words. Near the end. Last one.");
  Bookmark(3, 13, 18, "short");
  Bookmark(4, 0, 4, "long");
  Bookmark(5, 13, 17, "near");
  Show(0, 0);
  // The sentence without its last character, trimmed; within 128 characters of the paragraph's
  // end it reaches that end.
  EXPECT_EQ(Hint(At(0, 9, 2)), "Short target sentence");
  EXPECT_EQ(Hint(At(2, 9, 2)), "Near the end. Last one");
  const std::string cut = Hint(At(1, 9, 2));
  EXPECT_EQ(cut.size(), 128u);
  EXPECT_EQ(cut, longText.substr(0, 128));
}

TEST_F(LinkTest, ThePageGapAsksToHideOrShowWhiteSpace) {
  for (int i = 0; i < 40; ++i) Par("line of text");
  Show(0, 0);
  // Find a point in the gap above the second page.
  TPoint gap{-1, -1};
  for (int32_t y = 0; y < 2000 && gap.X < 0; ++y) {
    TDocHitInfo hit;
    Form().View().ScrollTo(0, 0);
    const TPoint p = Form().DocToWindowPoint({100, y});
    Form().HitTest(p.X, p.Y, hit);
    if (hit.AtPageGap && !hit.LineBox && y > 20) gap = {100, y};
  }
  ASSERT_GE(gap.X, 0);
  const int32_t scroll = std::max(0, gap.Y - 100);
  Form().View().ScrollTo(0, scroll);
  const TPoint p = Form().DocToWindowPoint(gap);
  Options().View.HideWhiteSpace = false;
  EXPECT_EQ(Hint(p), "Double-click to hide white space");
  Options().View.HideWhiteSpace = true;
  EXPECT_EQ(Hint(p), "Double-click to show white space");
  EXPECT_EQ(Form().HintAt(p).AskAgainAfter, 200);
}

// The side panel under the pointer is asked first: a turn it takes does not scroll the
// document, and one it leaves does.
TEST_F(WheelTest, ASidePanelUnderThePointerTakesTheTurnFirst) {
  Shell.PanelTakesWheel = true;
  Wheel(-120);
  EXPECT_EQ(ScrollY(), 400);
  Wheel(120, mkControl);
  EXPECT_TRUE(Shell.Commands.empty()) << "no zoom either";
  EXPECT_EQ(Shell.WheelsOffered, (std::vector<int32_t>{-120, 120}));
  Shell.PanelTakesWheel = false;
  Wheel(-120);
  EXPECT_EQ(ScrollY(), 448);
}

}  // namespace
}  // namespace windowtest
