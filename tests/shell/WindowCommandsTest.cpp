// The window family: tiling, minimising all and undoing it, activating documents by number.
#include "shell/commands/WindowCommands.h"

#include <map>
#include <string>
#include <vector>

#include "core/Options.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FullScreen.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/documents/ShellDocHost.h"

#include "shell/CommandFamilyFixture.h"
#include "support/RecordingFullScreenHost.h"
#include "support/RecordingWindowArea.h"

namespace {

// Shows full cover without comparing each tile with a known place: every tile lies inside the
// area, no two of them meet, and their sizes add up to the size of the area, which leaves no room
// for a gap. The area is 1000 by 737, so most counts up to 13 do not divide it evenly and the
// remainder has to go somewhere.
TEST(TileRectsTest, TilesCoverTheAreaWithoutOverlap) {
  const TRect area{10, 20, 1010, 757};
  for (const bool horizontal : {true, false})
    for (int count = 1; count <= 13; ++count) {
      const std::vector<TRect> rects = TileRects(area, count, horizontal);
      ASSERT_EQ(static_cast<int>(rects.size()), count);
      int64_t covered = 0;
      for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].IsEmpty());
        EXPECT_EQ(IntersectRects(rects[i], area), rects[i]) << "inside the area";
        covered += static_cast<int64_t>(rects[i].Width()) * rects[i].Height();
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_TRUE(IntersectRects(rects[i], rects[j]).IsEmpty()) << count << ": " << i << " and " << j;
      }
      EXPECT_EQ(covered, static_cast<int64_t>(area.Width()) * area.Height()) << count << " " << horizontal;
    }
  // Two windows: one above the other, or side by side.
  EXPECT_EQ(TileRects(area, 2, true)[1], (TRect{10, 388, 1010, 757}));
  // The halves of 1000 meet at 10 + 500 = 510. In the stacked case above, 737 is odd: the lower
  // tile starts at 20 + 368 = 388 and takes the spare row, being 369 high.
  EXPECT_EQ(TileRects(area, 2, false)[1], (TRect{510, 20, 1010, 757}));
  // An empty area gives no tiles at all, not three empty ones, so a caller cannot count on getting
  // as many tiles as it asked for.
  EXPECT_TRUE(TileRects(TRect{}, 3, true).empty());
}

// Three documents are opened in the order a, b, c, which is also the order in which the commands
// number and tile them. No real windows are involved: the recording area holds a state and a
// rectangle for each document, which tests set beforehand and read after a command, and it answers
// the window list with whatever Chosen holds.
class WindowCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    windowCommands.Register();
    environment.WindowCommands = &windowCommands;
    a = &Open("a.rtf", commandfamily::RtfOfParagraphs(2));
    b = &Open("b.rtf", commandfamily::RtfOfParagraphs(2));
    c = &Open("c.rtf", commandfamily::RtfOfParagraphs(2));
  }
  testsupport::TRecordingWindowArea area;
  // Refers to the area declared just above, which therefore has to stay before it.
  TWindowCommandExecutor windowCommands{commands, dispatcher, area};
  TDoc *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(WindowCommandsTest, TilingSkipsMinimisedWindows) {
  area.States[b] = wsMinimized;
  area.States[c] = wsMaximized;
  commands.ExecuteCommand(90040);
  // Only a and c are given a place. The area is 900 by 600, so each gets a width of 450, and the
  // maximised c is made normal so that its rectangle can take effect.
  ASSERT_EQ(area.Rects.size(), 2u);
  EXPECT_EQ(area.Rects[a], (TRect{0, 0, 450, 600}));
  EXPECT_EQ(area.Rects[c], (TRect{450, 0, 900, 600}));
  EXPECT_EQ(area.States[c], wsNormal);
  commands.ExecuteCommand(90000);
  EXPECT_EQ(area.Cascades, 1);
}

TEST_F(WindowCommandsTest, UndoMinimizeAllRestoresOnlyWindowsStillMinimised) {
  // There is nothing to undo until windows have been minimised by the command.
  EXPECT_FALSE(commands.IsCommandEnabled(90080));
  area.States[a] = wsMaximized;
  area.States[c] = wsMinimized;  // minimised before: stays so
  commands.ExecuteCommand(90060);
  EXPECT_EQ(area.States[a], wsMinimized);
  EXPECT_EQ(area.States[b], wsMinimized);
  ASSERT_TRUE(commands.IsCommandEnabled(90080));
  area.States[b] = wsMaximized;  // restored by hand
  // Undo goes by the windows the command itself minimised and passes over those no longer
  // minimised. So a gets its maximised state back, b keeps the state given by hand, and c,
  // minimised beforehand, is left alone.
  commands.ExecuteCommand(90080);
  EXPECT_EQ(area.States[a], wsMaximized);
  EXPECT_EQ(area.States[b], wsMaximized);
  EXPECT_EQ(area.States[c], wsMinimized);
  // The undo is used up by running it once.
  EXPECT_FALSE(commands.IsCommandEnabled(90080));
}

TEST_F(WindowCommandsTest, ActivateDocumentByNumberOnlyForOpenPositions) {
  // The position is the command less 90104: 90105 is the first document, 90107 the third, and
  // 90109 would be a fifth.
  commands.ExecuteCommand(90105);
  EXPECT_EQ(dispatcher.ActiveDoc(), a);
  commands.ExecuteCommand(90107);
  EXPECT_EQ(dispatcher.ActiveDoc(), c);
  EXPECT_FALSE(commands.IsCommandEnabled(90109));  // document #5 of three
  // Minimises the active window, which is c at this point; it stays the active document all the
  // same.
  commands.ExecuteCommand(90161);
  EXPECT_EQ(area.States[c], wsMinimized);
  // The window list: cancelled it activates nothing; a choice is activated.
  commands.ExecuteCommand(90100);
  EXPECT_EQ(dispatcher.ActiveDoc(), c);
  ASSERT_EQ(area.Asked, std::vector<std::string>{"Activate Window"});
  // No document is left out of this list, unlike the choice of a partner for side by side, which
  // excludes the active one.
  EXPECT_EQ(area.Excluded, nullptr);
  EXPECT_EQ(area.HelpTopic, 35000);
  area.Chosen = a;
  commands.ExecuteCommand(90100);
  EXPECT_EQ(dispatcher.ActiveDoc(), a);
}

// ---- side by side

TEST_F(WindowCommandsTest, TwoDocumentsGoSideBySideAtOnceAndGetTheirPlacesBackAfterwards) {
  dispatcher.CloseDocument(*c);
  dispatcher.ActivateDoc(*b);
  area.States[a] = wsMaximized;
  // Two unlike rectangles and one maximised window, so that a mix-up or a lost state would show
  // when the places are given back.
  area.Rects[a] = {5, 5, 300, 200};
  area.Rects[b] = {40, 50, 500, 400};
  const int32_t aZoom = ViewOf(*a).ZoomPercent, aMode = ViewOf(*a).ZoomMode;
  // The pair takes its zoom from these stored options and not from either view; a true orientation
  // puts the windows next to each other.
  Options().Internal.SideBySide_Zoom = 80;
  Options().Internal.SideBySide_ZoomKind = 0;
  Options().Internal.SideBySide_Orientation = true;
  commands.ExecuteCommand(90400);
  EXPECT_TRUE(area.Asked.empty()) << "two documents need no choice";
  ASSERT_TRUE(dispatcher.Flags & dfSideBySide);
  EXPECT_EQ(dispatcher.SideBySideFirst, b) << "the active document comes first";
  EXPECT_EQ(dispatcher.SideBySideSecond, a);
  EXPECT_EQ(dispatcher.SideBySidePartner(*a), b);
  // The pair shares 896 by 596, four less each way than the area that plain tiling fills, and each
  // window gets half the width, 448.
  EXPECT_EQ(area.Rects[b], (TRect{0, 0, 448, 596}));
  EXPECT_EQ(area.Rects[a], (TRect{448, 0, 896, 596}));
  EXPECT_EQ(area.States[a], wsNormal);
  EXPECT_EQ(ViewOf(*a).ZoomPercent, 80);
  EXPECT_EQ(ViewOf(*b).ZoomPercent, 80);
  EXPECT_EQ(dispatcher.ActiveDoc(), b);

  // One above the other, then the windows change places.
  commands.ExecuteCommand(90402);
  // Stacked, each window keeps the full width and gets half the height: 596 / 2 = 298.
  EXPECT_EQ(area.Rects[b], (TRect{0, 0, 896, 298}));
  EXPECT_EQ(area.Rects[a], (TRect{0, 298, 896, 596}));
  commands.ExecuteCommand(90406);
  // The exchange swaps the roles as well as the rectangles: a is now first and takes the upper
  // place.
  EXPECT_EQ(dispatcher.SideBySideFirst, a);
  EXPECT_EQ(area.Rects[a], (TRect{0, 0, 896, 298}));

  // The same command leaves side by side. What comes back is the arrangement from before it began,
  // whatever was turned or exchanged in between, including the maximised state, the zoom and the
  // zoom mode.
  commands.ExecuteCommand(90400);
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide);
  EXPECT_EQ(dispatcher.SideBySidePartner(*a), nullptr);
  EXPECT_EQ(area.Rects[a], (TRect{5, 5, 300, 200}));
  EXPECT_EQ(area.States[a], wsMaximized);
  EXPECT_EQ(area.Rects[b], (TRect{40, 50, 500, 400}));
  EXPECT_EQ(ViewOf(*a).ZoomPercent, aZoom);
  EXPECT_EQ(ViewOf(*a).ZoomMode, aMode);
}

TEST_F(WindowCommandsTest, WithThreeDocumentsTheWindowListChoosesThePartner) {
  dispatcher.ActivateDoc(*a);
  commands.ExecuteCommand(90400);
  ASSERT_EQ(area.Asked, std::vector<std::string>{"View Side by Side With ..."});
  // The active document cannot be its own partner, so the list leaves it out.
  EXPECT_EQ(area.Excluded, a);
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide) << "cancelled";
  // Up to here Chosen was null, which the command takes as a cancelled list; now the same command
  // finds a partner.
  area.Chosen = c;
  commands.ExecuteCommand(90400);
  EXPECT_EQ(dispatcher.SideBySidePartner(*a), c);
  // Closing one of the pair ends side by side; the pair never names a freed document.
  dispatcher.CloseDocument(*c);
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide);
  EXPECT_EQ(dispatcher.SideBySideFirst, nullptr);
}

// Three documents, with the table of commands not built in force as in the program: the window
// list chooses the partner, and from either of the pair the command leaves side by side.
TEST_F(WindowCommandsTest, WithThreeDocumentsSideBySideAsksTheWindowListAndLeavesFromEitherOfThePair) {
  // Switches the table on for this test only. The destructor switches it off even when a failed
  // ASSERT returns early, so later tests do not run with it in force.
  struct TTableInForce {
    TTableInForce() { SetNotBuiltTableInForce(true); }
    ~TTableInForce() { SetNotBuiltTableInForce(false); }
  } inForce;
  ASSERT_FALSE(IsCommandNotBuilt(90100));
  dispatcher.ActivateDoc(*a);
  ASSERT_TRUE(commands.IsCommandEnabled(90400));
  area.Chosen = b;
  commands.ExecuteCommand(90400);
  ASSERT_EQ(area.Asked, std::vector<std::string>{"View Side by Side With ..."});
  EXPECT_EQ(area.HelpTopic, 0);
  ASSERT_EQ(dispatcher.SideBySidePartner(*a), b);
  // The pair was formed from a; leaving is now tried from b, the partner that was chosen.
  dispatcher.ActivateDoc(*b);
  ASSERT_TRUE(commands.IsCommandEnabled(90400));
  commands.ExecuteCommand(90400);
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide);
  EXPECT_EQ(area.Asked.size(), 1u) << "leaving asks nothing";
  dispatcher.CloseDocument(*c);
  dispatcher.CloseDocument(*b);
  EXPECT_FALSE(commands.IsCommandEnabled(90400)) << "one document has no partner";
}

TEST_F(WindowCommandsTest, SynchronisedScrollingKeepsTheDistanceThePairStoodApart) {
  TShellDocHost docHost(dispatcher);
  RegisterDocHost(&docHost);
  TDoc& first = Open("long1.rtf", commandfamily::RtfOfParagraphs(300));
  TDoc& second = Open("long2.rtf", commandfamily::RtfOfParagraphs(300));
  // Both documents are laid out to the end, so that the scroll positions used below exist in each
  // of them.
  first.PaginateRest();
  second.PaginateRest();
  Options().Internal.SideBySide_SyncScroll = true;
  dispatcher.ActivateDoc(first);
  area.Chosen = &second;
  commands.ExecuteCommand(90400);
  ASSERT_EQ(dispatcher.SideBySidePartner(first), &second);
  TDocView& left = ViewOf(first);
  TDocView& right = ViewOf(second);
  left.ScrollTo(left.ScrollX, 1000);
  EXPECT_EQ(right.ScrollY, 1000) << "the partner follows the active document";
  // Scrolled apart by hand with synchronisation off, then on again: the distance stays.
  commands.ExecuteCommand(90401);
  // With synchronisation off the right view moves alone and now stands 1500 - 1000 = 500 further
  // down.
  right.ScrollTo(right.ScrollX, 1500);
  EXPECT_EQ(left.ScrollY, 1000);
  commands.ExecuteCommand(90401);
  left.ScrollTo(left.ScrollX, 1200);
  // The distance is taken when synchronisation is switched on again: 1200 + 500 = 1700.
  EXPECT_EQ(right.ScrollY, 1700);
  commands.ExecuteCommand(90400);
  // Read only after side by side has ended, so the check is about the later scroll alone and not
  // about anything that leaving does to the view.
  const int32_t rightAfter = right.ScrollY;
  left.ScrollTo(left.ScrollX, 0);
  EXPECT_EQ(right.ScrollY, rightAfter) << "apart again";
  // The host is a local object, so the registration is cleared before it goes out of scope.
  RegisterDocHost(nullptr);
}

TEST_F(WindowCommandsTest, AZoomOfOneOfThePairZoomsTheOtherWhileScrollingIsSynchronised) {
  dispatcher.ActivateDoc(*a);
  area.Chosen = b;
  commands.ExecuteCommand(90400);
  ASSERT_EQ(dispatcher.SideBySidePartner(*a), b);
  // Makes the given document the target of the command without activating it, so either one of the
  // pair, or c outside it, can be zoomed. Each push needs its pop, or later commands would still
  // go to that document.
  const auto zoom = [this](TDoc& doc, int16_t percent) {
    TZoomRecord record;
    record.Percent = percent;
    CommandManager().PushCommandDoc(&doc);
    commands.ExecuteCommandWithData(206100, TCommandData(record));
    CommandManager().PopCommandDoc();
  };
  Options().Internal.SideBySide_SyncScroll = true;
  zoom(*a, 150);
  EXPECT_EQ(ViewOf(*a).ZoomPercent, 150);
  EXPECT_EQ(ViewOf(*b).ZoomPercent, 150);
  EXPECT_EQ(Options().Internal.SideBySide_Zoom, 150) << "the pair keeps its zoom";
  // Without synchronised scrolling a zoom stays with its own document: b goes to 70 while a keeps
  // 150.
  Options().Internal.SideBySide_SyncScroll = false;
  zoom(*b, 70);
  EXPECT_EQ(ViewOf(*b).ZoomPercent, 70);
  EXPECT_EQ(ViewOf(*a).ZoomPercent, 150);
  // Outside the pair nothing follows.
  Options().Internal.SideBySide_SyncScroll = true;
  // Synchronisation is on again, but c does not belong to the pair, so its zoom must not reach a.
  zoom(*c, 90);
  EXPECT_EQ(ViewOf(*a).ZoomPercent, 150);
}

// ---- full screen

TEST_F(WindowCommandsTest, FullScreenMaximisesTheActiveWindowAndGivesEveryPlaceBack) {
  testsupport::TRecordingFullScreenHost host;
  TFullScreen screen{commands, dispatcher, area, windowCommands, host};
  dispatcher.ActivateDoc(*b);
  area.Rects[a] = {1, 2, 300, 200};
  area.Rects[b] = {10, 20, 400, 300};
  area.States[c] = wsMinimized;
  // The first toggle takes down the state and rectangle of the windows before it maximises the
  // active one; the second goes back to those records.
  screen.Toggle();
  EXPECT_TRUE(screen.Active());
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"full", "furniture"}));
  EXPECT_EQ(area.States[b], wsMaximized);
  // The flag must not be left set once the toggle has returned.
  EXPECT_FALSE(dispatcher.Flags & dfLayoutChanging);
  area.States[a] = wsMaximized;  // changed meanwhile
  screen.Toggle();
  EXPECT_FALSE(screen.Active());
  // The state noted on entering wins over the change made in between, so a is normal again, and c
  // is still minimised.
  EXPECT_EQ(area.States[a], wsNormal);
  EXPECT_EQ(area.Rects[a], (TRect{1, 2, 300, 200}));
  EXPECT_EQ(area.States[b], wsNormal);
  EXPECT_EQ(area.Rects[b], (TRect{10, 20, 400, 300}));
  EXPECT_EQ(area.States[c], wsMinimized);
  // Leaving makes two more calls to the host, as entering did.
  EXPECT_EQ(host.Calls.size(), 4u);
}

TEST_F(WindowCommandsTest, FullScreenDuringSideBySideLeavesItAndRestoresItFromTheIdlePass) {
  testsupport::TRecordingFullScreenHost host;
  TFullScreen screen{commands, dispatcher, area, windowCommands, host};
  dispatcher.ActivateDoc(*a);
  area.Chosen = c;
  commands.ExecuteCommand(90400);
  ASSERT_EQ(dispatcher.SideBySidePartner(*a), c);
  screen.Toggle();
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide) << "left for the change";
  EXPECT_NE(area.States[a], wsMaximized) << "no window is maximised over the pair";
  // The toggle only leaves side by side and notes that it is wanted again. The pair returns with
  // this separate call, made here by hand in place of the idle pass, and with the same document
  // first.
  windowCommands.RestoreSideBySide();
  EXPECT_EQ(dispatcher.SideBySidePartner(*a), c);
  EXPECT_EQ(dispatcher.SideBySideFirst, a);
  screen.Toggle();
  windowCommands.RestoreSideBySide();
  EXPECT_EQ(dispatcher.SideBySidePartner(*a), c) << "and again after full screen";
  // Asked for once: a second pass changes nothing.
  commands.ExecuteCommand(90400);
  // Leaving by the command, unlike the toggle, notes no wish to return, and the earlier one was
  // used up, so this call finds nothing to do.
  windowCommands.RestoreSideBySide();
  EXPECT_FALSE(dispatcher.Flags & dfSideBySide);
}

}  // namespace
