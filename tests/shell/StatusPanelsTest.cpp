/*
 * Checks the functions that turn one set of status values into what the status bar shows: panel
 * texts, hints, icon positions, animation frames, double click actions and menu names. The tests
 * fill a TStatusValues by hand and pass it in, so no document or window is needed. Panels are
 * chosen by a kind number, and a panel with nothing to say gives an empty text. Several tests
 * change one TStatusValues step by step, so later checks depend on the fields set earlier.
 */
#include "shell/StatusPanels.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusPanels, TextsOfEveryTextPanel) {
  TStatusValues v;
  v.CaretPage = 3;
  v.PageCount = 12;
  v.Section = 2;
  v.SectionCount = 4;
  v.VerticalPosition = "2.5\"";
  v.Line = 7;
  v.Column = 15;
  v.Modified = true;
  v.InsertMode = false;
  v.Language = "English (United States)";
  v.CharsWithoutSpaces = 1234567;
  v.CharsWithSpaces = 999;
  v.Words = 1000;
  v.FileSize = 48213;
  // 3723 seconds are 3600 + 2 * 60 + 3. The same time gives the typing speed: 6205 characters in
  // 62.05 minutes make 100 a minute.
  v.WritingTimeMs = 3723000;  // 1:02:03
  v.TypedChars = 6205;
  const struct {
    int kind;
    const char* text;
  } cases[] = {{0, "Page 3/12   Sec 2/4"},   {1, "At 2.5\"  Line 7  Col 15"}, {2, "Modified"},
               {3, "Ovr"},                   {5, "English (United States)"}, {7, "Chars: 1,234,567"},
               {8, "Chars: 999"},            {9, "Words: 1,000"},            {10, "48,213 bytes"},
               {11, "01:02:03"},             {12, "100 chars/min"},          {4, ""},
               {6, ""}};
  for (const auto& c : cases) EXPECT_EQ(StatusPanelText(c.kind, v), c.text) << c.kind;

  // Draft views, a selection, the Vavuro Ruze document, no file, little writing time.
  v.PageLayout = false;
  // Page numbers and the vertical position need page layout, so without it just the section, line
  // and column remain.
  EXPECT_EQ(StatusPanelText(0, v), "Sec 2/4");
  EXPECT_EQ(StatusPanelText(1, v), "Line 7   Col 15");
  v.HasSelection = true;
  EXPECT_EQ(StatusPanelText(1, v), "");
  v.IsVavuroRuzeDoc = true;
  EXPECT_EQ(StatusPanelText(2, v), "");
  v.FileSize.reset();
  EXPECT_EQ(StatusPanelText(10, v), "");
  // The speed appears from 15 seconds on; one millisecond less leaves the panel empty. At the
  // limit, 100 characters in a quarter of a minute make 400.
  v.WritingTimeMs = 14999;
  EXPECT_EQ(StatusPanelText(12, v), "");
  v.WritingTimeMs = 15000;
  v.TypedChars = 100;
  EXPECT_EQ(StatusPanelText(12, v), "400 chars/min");
}

TEST(StatusPanels, GroupsOfThreeDigits) {
  EXPECT_EQ(GroupThousands(0, ","), "0");
  EXPECT_EQ(GroupThousands(100, ","), "100");
  EXPECT_EQ(GroupThousands(1000, "."), "1.000");
  EXPECT_EQ(GroupThousands(-1234567, ","), "-1,234,567");
  // The smallest 64-bit value has no positive counterpart in its type, so the digits cannot be had
  // by simply negating it.
  EXPECT_EQ(GroupThousands(INT64_MIN, ","), "-9,223,372,036,854,775,808");
}

TEST(StatusPanels, Hints) {
  EXPECT_STREQ(StatusPanelHint(3), "Insert/Overwrite mode (double click to toggle)");
  // A kind or state without a hint gives an empty string and not a null pointer, which
  // EXPECT_STREQ would tell apart.
  EXPECT_STREQ(StatusPanelHint(9), "");
  EXPECT_STREQ(SpellcheckStateHint(2), "Automatic spellchecking: operation complete. No misspelling to report.");
  EXPECT_STREQ(SpellcheckStateHint(6), "");
}

TEST(StatusPanels, TheStatusIconsStandFifteenPixelsApartAndNameThemselves) {
  TStatusValues v;
  EXPECT_TRUE(StatusIcons(v).empty());
  EXPECT_STREQ(StatusIconHint(v, 3), "");
  v.SafeCopyCreated = true;
  v.Encrypted = true;
  // Icons are listed in ascending order and packed without holes: with 0 and 2 shown, icon 2 takes
  // the second place, from x = 15. An icon answers for 14 pixels, 0 to 13 and 15 to 28, and the
  // pixel between belongs to none.
  EXPECT_EQ(StatusIcons(v), (std::vector<int>{0, 2}));
  struct Case {
    int X;
    const char* Hint;
  } cases[] = {{-1, ""}, {0, "Safe Copy created"}, {13, "Safe Copy created"}, {14, ""}, {15, "Encrypted"},
               {28, "Encrypted"}, {30, ""}, {100, ""}};
  for (const Case& c : cases) EXPECT_STREQ(StatusIconHint(v, c.X), c.Hint) << c.X;
  // The restored icon goes between the other two and pushes Encrypted to the third place, which
  // starts at 2 * 15 = 30.
  v.RestoredFromSafeCopy = true;
  EXPECT_STREQ(StatusIconHint(v, 16), "Restored from Safe Copy");
  EXPECT_STREQ(StatusIconHint(v, 31), "Encrypted");
}

TEST(StatusPanels, OnlyTheCheckingStateMovesOverSixFrames) {
  for (int state = 0; state < 5; ++state) EXPECT_EQ(SpellcheckIconFrame(state, 3), state);
  // The checking state counts up from 5 and wraps after six ticks: tick 5 gives 5 + 5 = 10, tick 6
  // is back at 5.
  EXPECT_EQ(SpellcheckIconFrame(5, 0), 5);
  EXPECT_EQ(SpellcheckIconFrame(5, 5), 10);
  EXPECT_EQ(SpellcheckIconFrame(5, 6), 5);
}

TEST(StatusPanels, DoubleClicksRunTheirCommands) {
  TStatusValues v;
  v.SectionCount = 3;
  struct Case {
    int kind;
    bool pageLayout, leftHalf, modified;
    int32_t command, target;
  };
  // In panel 0 the left half goes to pages (target 0) and the right half to sections (1), but
  // outside page layout the left half goes to sections as well. Command 0 with target -1 means
  // that nothing runs, as for an unmodified document in panel 2.
  for (const Case& c : {Case{0, true, true, false, 203600, 0}, Case{0, true, false, false, 203600, 1},
                        Case{0, false, true, false, 203600, 1}, Case{1, true, true, false, 203600, 3},
                        Case{2, true, true, true, 180, -1}, Case{2, true, true, false, 0, -1},
                        Case{3, true, true, false, 3720, -1}, Case{5, true, true, false, 12440, -1},
                        Case{6, true, true, false, 845, -1},
                        Case{9, true, true, false, 600, -1}, Case{11, true, true, false, 0, -1}}) {
    v.PageLayout = c.pageLayout;
    v.Modified = c.modified;
    const TPanelAction action = StatusPanelDoubleClick(c.kind, v, c.leftHalf);
    EXPECT_EQ(action.Command, c.command) << c.kind;
    EXPECT_EQ(action.GoToTarget, c.target) << c.kind;
  }
  // One section: the right half goes to pages too.
  v.PageLayout = true;
  v.SectionCount = 1;
  EXPECT_EQ(StatusPanelDoubleClick(0, v, false).GoToTarget, 0);
}

TEST(StatusPanels, ContextMenusByPanel) {
  EXPECT_STREQ(StatusBarMenuName(6, false), "STATBAR_SPLCHCK");
  // The null result means no menu at all; other panels and even -1 fall back to the general one.
  EXPECT_EQ(StatusBarMenuName(6, true), nullptr);
  EXPECT_STREQ(StatusBarMenuName(11, false), "STATBAR_WRITINGDATA");
  EXPECT_STREQ(StatusBarMenuName(12, true), "STATBAR_WRITINGDATA");
  EXPECT_STREQ(StatusBarMenuName(3, false), "STATBAR");
  EXPECT_STREQ(StatusBarMenuName(-1, false), "STATBAR");
}

}  // namespace
