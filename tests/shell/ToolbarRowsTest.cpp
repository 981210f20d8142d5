/*
 * Checks how a command list is laid out as toolbar rows: a main row of given width, then pop-up
 * rows for what did not fit. A fixture supplies the picture ids and the known commands, and hands
 * the row filler an environment of callbacks built on them. The filler keeps a running placeholder
 * picture across the rows it fills, so tests that fill repeatedly and compare pictures reset it
 * first. The remaining tests cover the decisions around the layout: where the history buttons go,
 * which toolbars are shown and which commands carry a drop-down.
 */
#include "shell/toolbars/ToolbarRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/toolbars/ToolbarImageIndex.h"

namespace {

constexpr int32_t S = kToolbarSeparator;
using Kind = TToolbarControlKind;

// Pictures for every command of the default lists (boxes and the first 30 picture-less test
// commands 50001... excepted), the blank picture and the six placeholders.
struct TRowFixture {
  // Sorted and without duplicates once the constructor is done; a picture's index is its position
  // here.
  std::vector<int32_t> ImageIds;
  // Commands that count as having a hint text. A command without a picture gets a placeholder if
  // it is in this set and the blank picture otherwise.
  std::set<int32_t> Known;

  // Box commands are left out by the c < 200000 test, so 206100 gets no picture. Commands 50001 to
  // 50030 are added to Known but not to ImageIds, which is what makes them ask for placeholders.
  TRowFixture() {
    ImageIds = {kBlankImageId};
    for (int i = 0; i < kPlaceholderImageCount; ++i) ImageIds.push_back(kFirstPlaceholderImageId + i);
    for (int t = 0; t < kToolbarCount; ++t)
      for (const auto* list : {&DefaultToolbarCommands(t), &DefaultToolbarAlternativeCommands(t)})
        for (int32_t c : *list)
          if (c != S && c < 200000) ImageIds.push_back(c), Known.insert(c);
    ImageIds.push_back(kBackCommand);
    ImageIds.push_back(kForwardCommand);
    std::sort(ImageIds.begin(), ImageIds.end());
    // std::unique drops neighbouring duplicates, so the sort has to come first; many commands
    // stand in more than one default list.
    ImageIds.erase(std::unique(ImageIds.begin(), ImageIds.end()), ImageIds.end());
    for (int32_t c = 50001; c <= 50030; ++c) Known.insert(c);
  }
  int32_t FirstPlaceholder() const { return ImageIndexOf(ImageIds, kFirstPlaceholderImageId); }
  // The callbacks capture this, so the fixture must outlive every filler made from the
  // environment; the tests declare it first. Scaling returns its argument, which lets the expected
  // widths be written as plain pixels.
  TToolbarRowEnvironment Environment(bool large = false) const {
    TToolbarRowEnvironment e;
    e.LargeButtons = large;
    e.ScaleToScreen = [](int32_t pixels) { return pixels; };
    e.ImageIndexOf = [this](int32_t c) { return ImageIndexOf(ImageIds, c); };
    e.HasHintText = [this](int32_t c) { return Known.count(c) > 0; };
    e.FirstPlaceholderImage = FirstPlaceholder();
    return e;
  }
};

int32_t RightEdge(const TToolbarControl& c) { return c.Left + c.Width; }

TEST(ToolbarRows, NarrowStandardRowKeepsSwitchAtRightAndOverflowsCleanly) {
  TRowFixture fixture;
  TToolbarRowFill fill(fixture.Environment());
  const std::vector<int32_t>& standard = DefaultToolbarCommands(0);
  // Each width is too small for the whole list, so there is always an overflow to check; 150 is
  // the width of the pop-up rows.
  for (const int32_t width : {300, 200, 120, 60}) {
    SCOPED_TRACE(width);
    const std::vector<TToolbarRow> rows = fill.FillToolbar(standard, width, 150);
    ASSERT_GE(rows.size(), 2u);
    const auto& main = rows[0].Controls;
    ASSERT_GE(main.size(), 2u);
    // The switch button, then the more-commands button closing the row at its right edge.
    EXPECT_EQ(main[main.size() - 2].Command, kSwitchToolbarsCommand);
    EXPECT_EQ(main[main.size() - 2].Kind, Kind::SwitchButton);
    EXPECT_EQ(main.back().Kind, Kind::MoreCommands);
    EXPECT_EQ(main.back().Width, 12);
    EXPECT_EQ(RightEdge(main[main.size() - 2]), main.back().Left);
    EXPECT_EQ(RightEdge(main.back()), width);
    // Written as i + 2 < size rather than i < size - 2, so the unsigned arithmetic cannot wrap. No
    // ordinary control may reach into the switch button.
    for (size_t i = 0; i + 2 < main.size(); ++i) EXPECT_LE(RightEdge(main[i]), main[main.size() - 2].Left);
    EXPECT_FALSE(rows[0].Exhausted);
    EXPECT_TRUE(rows.back().Exhausted);
    if (width == 300) {
      // New, open, save, save as, favourites, |, preview, print, e-mail; the separator and the
      // envelopes gave way to the switch button.
      EXPECT_EQ(main.size(), 11u);
      // Nine list entries were consumed, the separator among them, so the pop-up resumes at index
      // 9. With the switch and more-commands buttons the row has 11 controls.
      EXPECT_EQ(rows[0].NextPosition, 9);
      EXPECT_EQ(main[8].Command, 300);
      // Counted back from the right edge: 300 - 12 for the more-commands button is 288, and the 40
      // pixel switch button then starts at 248.
      EXPECT_EQ(main[9].Left, 248);
      EXPECT_EQ(main[9].Width, 40);
    }

    // The pop-up holds the rest in order, without separators and without the switch button.
    std::vector<int32_t> expected;
    // NextPosition indexes the command list, not the controls, because the main row also holds a
    // more-commands button that has no list entry.
    for (size_t p = rows[0].NextPosition; p < standard.size(); ++p)
      if (standard[p] != S && standard[p] != kSwitchToolbarsCommand) expected.push_back(standard[p]);
    std::vector<int32_t> overflow;
    for (size_t r = 1; r < rows.size(); ++r) {
      for (const TToolbarControl& c : rows[r].Controls) {
        EXPECT_NE(c.Kind, Kind::Separator);
        EXPECT_NE(c.Kind, Kind::SwitchButton);
        EXPECT_NE(c.Kind, Kind::MoreCommands);
        EXPECT_LE(RightEdge(c), 150);
        overflow.push_back(c.Command);
      }
    }
    EXPECT_EQ(overflow, expected);
    // The position moves past entries that produce no control, such as separators and the final
    // switch, so the last row ends at the list's full length.
    EXPECT_EQ(rows.back().NextPosition, static_cast<int32_t>(standard.size()));
  }
}

TEST(ToolbarRows, WideStandardRowEndsWithSwitchPanel) {
  TRowFixture fixture;
  TToolbarRowFill fill(fixture.Environment());
  const std::vector<TToolbarRow> rows = fill.FillToolbar(DefaultToolbarCommands(0), 1200, 150);
  ASSERT_EQ(rows.size(), 1u);
  const auto& controls = rows[0].Controls;
  // One control for each list entry, separators included: with everything placed, no more-commands
  // button is added.
  ASSERT_EQ(controls.size(), DefaultToolbarCommands(0).size());
  EXPECT_EQ(controls[20].Kind, Kind::Box);
  EXPECT_EQ(controls[20].Width, 65);
  EXPECT_EQ(controls[0].Width, 34);  // new document carries a drop-down
  EXPECT_TRUE(controls[0].DropDown);
  EXPECT_EQ(controls[2].Width, 23);
  EXPECT_EQ(controls[5].Kind, Kind::Separator);
  // The final switch entry fills the rest of the row.
  EXPECT_EQ(controls.back().Kind, Kind::SwitchButton);
  EXPECT_EQ(RightEdge(controls.back()), 1200);
  EXPECT_EQ(controls.back().ImageIndex, ImageIndexOf(fixture.ImageIds, kSwitchToolbarsCommand));
}

TEST(ToolbarRows, RowNarrowerThanFirstCommandStillOffersMoreCommands) {
  TRowFixture fixture;
  TToolbarRowFill fill(fixture.Environment());
  // The first command needs 34 pixels with its drop-down, so a 20 pixel row holds nothing but the
  // 12 pixel more-commands button, from 8 to 20. All three commands move to the pop-up.
  const std::vector<TToolbarRow> rows = fill.FillToolbar({100, 120, 180}, 20, 150);
  ASSERT_EQ(rows.size(), 2u);
  const auto& main = rows[0].Controls;
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].Kind, Kind::MoreCommands);
  EXPECT_EQ(RightEdge(main[0]), 20);
  EXPECT_EQ(rows[1].Controls.size(), 3u);
  // A list with a switch entry keeps room for the more-commands button even in an empty row.
  const std::vector<TToolbarRow> withSwitch = fill.FillToolbar({100, 6263}, 30, 150);
  ASSERT_EQ(withSwitch[0].Controls.size(), 2u);
  EXPECT_EQ(withSwitch[0].Controls[0].Width, 18);
  EXPECT_EQ(withSwitch[0].Controls[1].Kind, Kind::MoreCommands);
  EXPECT_EQ(withSwitch[0].Controls[1].Width, 12);
  // An empty row takes a box whatever its width; an empty pop-up row its first button. The main
  // row gives the box back when the more-commands button would not fit beside it.
  const std::vector<TToolbarRow> single = fill.FillToolbar({212100}, 40, 60);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].Controls[0].Kind, Kind::Box);
  EXPECT_EQ(single[0].Controls[0].Width, 130);
  // With a second box waiting, the first one is returned to the list. Each box then gets its own
  // pop-up row, since 130 already exceeds the pop-up's 60, making three rows in all.
  const std::vector<TToolbarRow> box = fill.FillToolbar({212100, 212200}, 40, 60);
  ASSERT_EQ(box.size(), 3u);
  ASSERT_EQ(box[0].Controls.size(), 1u);
  EXPECT_EQ(box[0].Controls[0].Kind, Kind::MoreCommands);
  EXPECT_EQ(box[1].Controls[0].Command, 212100);
  EXPECT_EQ(box[2].Controls[0].Command, 212200);
  TToolbarRowFill large(fixture.Environment(true));
  // Large buttons with very small widths: the fill must still advance through the list and finish,
  // which relies on an empty pop-up row accepting its first button however narrow it is.
  const std::vector<TToolbarRow> tiny = large.FillToolbar({100, 120}, 10, 40);
  EXPECT_TRUE(tiny.back().Exhausted);
  EXPECT_EQ(tiny.size(), 3u);
}

TEST(ToolbarRows, PlaceholderPicturesCycleAndStepBack) {
  TRowFixture fixture;
  const int32_t first = fixture.FirstPlaceholder();
  TToolbarRowFill fill(fixture.Environment());
  // One command more than there are placeholders, so the seventh has to start over with the first
  // picture.
  const std::vector<int32_t> seven = {50001, 50002, 50003, 50004, 50005, 50006, 50007};
  const std::vector<TToolbarRow> rows = fill.FillToolbar(seven, 1000, 150);
  ASSERT_EQ(rows[0].Controls.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[0].Controls[i].ImageIndex, first + i);
  EXPECT_EQ(rows[0].Controls[6].ImageIndex, first);
  // A command without a picture and unknown to the command manager gets the blank picture.
  fill.ResetPlaceholders();
  // 77777 takes the blank picture at index 0 and uses up no placeholder, so 50001 behind it still
  // gets the first one.
  const TToolbarRow unknown = fill.FillRow({77777, 50001}, 0, 1000, false);
  EXPECT_EQ(unknown.Controls[0].ImageIndex, 0);
  EXPECT_EQ(unknown.Controls[1].ImageIndex, first);
  // Buttons taken back from the end of the main row hand their placeholders to the pop-up rows,
  // so every toolbar shows the pictures in list order.
  for (const int32_t width : {50, 100, 130}) {
    // Without the reset the pictures would continue from where the previous fill stopped, and the
    // expected list could not start at first.
    fill.ResetPlaceholders();
    // Taking 23 pixels a button, as for the plain one measured above, width 100 first holds four
    // (92); the 12 pixel more-commands button then forces one out. Its placeholder has to be
    // handed out again, or the pop-up would skip a picture.
    const std::vector<TToolbarRow> split = fill.FillToolbar(seven, width, 150);
    std::vector<int32_t> images;
    for (const TToolbarRow& row : split)
      for (const TToolbarControl& c : row.Controls)
        if (c.Kind == Kind::Button) images.push_back(c.ImageIndex);
    EXPECT_EQ(images, (std::vector<int32_t>{first, first + 1, first + 2, first + 3, first + 4, first + 5, first}))
        << width;
  }
}

TEST(ToolbarRows, HistoryButtonsGoBeforeFinalSwitch) {
  // A separator already in place is reused and a missing one is added. Just a switch entry at the
  // very end stays behind the pair; one at the front is left where it is. An empty list gets no
  // leading separator.
  const struct {
    std::vector<int32_t> list, expected;
  } cases[] = {
      {{1, S, 6263}, {1, S, 4546, 4547, 6263}},
      {{1, 6263}, {1, S, 4546, 4547, 6263}},
      {{1, 2}, {1, 2, S, 4546, 4547}},
      {{1, S}, {1, S, 4546, 4547}},
      {{6263, 1}, {6263, 1, S, 4546, 4547}},
      {{}, {4546, 4547}},
  };
  for (const auto& c : cases) EXPECT_EQ(WithHistoryButtons(c.list), c.expected);

  TRowFixture fixture;
  TToolbarRowFill fill(fixture.Environment());
  const std::vector<TToolbarRow> rows = fill.FillToolbar(WithHistoryButtons(DefaultToolbarCommands(0)), 1200, 150);
  const auto& controls = rows[0].Controls;
  ASSERT_GE(controls.size(), 3u);
  EXPECT_EQ(controls[controls.size() - 3].Command, kBackCommand);
  EXPECT_EQ(controls[controls.size() - 2].Command, kForwardCommand);
  EXPECT_EQ(controls.back().Kind, Kind::SwitchButton);

  TToolbarSettings settings;
  settings.SetDefaults();
  // The history buttons go to the last visible toolbar among the first three. Hiding those three
  // gives -1 although the preview and header-and-footer toolbars are still marked visible.
  EXPECT_EQ(HistoryToolbar(settings), 2);
  settings.Toolbars[2].Visible = false;
  EXPECT_EQ(HistoryToolbar(settings), 1);
  settings.Toolbars[0].Visible = settings.Toolbars[1].Visible = false;
  EXPECT_EQ(HistoryToolbar(settings), -1);
}

TEST(ToolbarRows, WhichToolbarsAreShown) {
  TToolbarSettings settings;
  settings.SetDefaults();
  settings.Toolbars[1].Commands.clear();  // an empty list hides its toolbar
  // The flags are, in order: full screen, document open, preview, header and footer editing.
  TToolbarShowState editing{false, true, false, false};
  EXPECT_TRUE(IsToolbarShown(settings, 0, false, editing));
  EXPECT_FALSE(IsToolbarShown(settings, 1, false, editing));
  // The third argument selects the alternative set, whose list was not cleared, so toolbar 1
  // appears again.
  EXPECT_TRUE(IsToolbarShown(settings, 1, true, editing));
  EXPECT_FALSE(IsToolbarShown(settings, 3, false, editing));
  EXPECT_FALSE(IsToolbarShown(settings, 4, false, editing));
  settings.Toolbars[2].Visible = false;
  EXPECT_FALSE(IsToolbarShown(settings, 2, false, editing));

  // Preview replaces the editing toolbars with toolbar 3, whereas header and footer editing below
  // adds toolbar 4 beside them.
  const TToolbarShowState preview{false, true, true, false};
  EXPECT_FALSE(IsToolbarShown(settings, 0, false, preview));
  EXPECT_TRUE(IsToolbarShown(settings, 3, false, preview));
  const TToolbarShowState headerFooter{false, true, false, true};
  EXPECT_TRUE(IsToolbarShown(settings, 0, false, headerFooter));
  EXPECT_TRUE(IsToolbarShown(settings, 4, false, headerFooter));
  // Without a document the preview and header-and-footer flags have no effect, and toolbar 0 is
  // shown even though preview is set.
  const TToolbarShowState noDocument{false, false, true, true};
  EXPECT_TRUE(IsToolbarShown(settings, 0, false, noDocument));
  EXPECT_FALSE(IsToolbarShown(settings, 3, false, noDocument));
  EXPECT_FALSE(IsToolbarShown(settings, 4, false, noDocument));
  const TToolbarShowState fullScreen{true, true, false, false};
  EXPECT_FALSE(IsToolbarShown(settings, 0, false, fullScreen));

  TRowFixture fixture;
  TToolbarRowFill fill(fixture.Environment());
  // An empty list still yields one row, so callers can read rows[0] without checking for an empty
  // result.
  const std::vector<TToolbarRow> empty = fill.FillToolbar({}, 500, 150);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_TRUE(empty[0].Exhausted);
  EXPECT_TRUE(empty[0].Controls.empty());
}

TEST(ToolbarRows, DropDownCommands) {
  // These three have a drop-down even with the second argument off. 100 and 12160 depend on it,
  // and 180 and 12150 have none even when it is on.
  for (const int32_t always : {702, 704, 705}) EXPECT_TRUE(HasDropDown(always, false)) << always;
  EXPECT_TRUE(HasDropDown(100, true));
  EXPECT_FALSE(HasDropDown(100, false));
  EXPECT_TRUE(HasDropDown(12160, true));
  EXPECT_FALSE(HasDropDown(180, true));
  EXPECT_FALSE(HasDropDown(12150, true));
}

}  // namespace
