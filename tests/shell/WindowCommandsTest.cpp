// The window family: tiling, minimising all and undoing it, activating documents by number.
#include "shell/WindowCommands.h"

#include <map>

#include "shell/CommandFamilyFixture.h"

namespace {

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
  EXPECT_EQ(TileRects(area, 2, false)[1], (TRect{510, 20, 1010, 757}));
  EXPECT_TRUE(TileRects(TRect{}, 3, true).empty());
}

class RecordingArea final : public IDocWindowArea {
public:
  TRect AreaRect() const override { return {0, 0, 900, 600}; }
  void Cascade() override { ++Cascades; }
  int32_t WindowState(const TDoc& doc) const override {
    auto it = States.find(&doc);
    return it == States.end() ? wsNormal : it->second;
  }
  void SetWindowState(TDoc& doc, int32_t state) override { States[&doc] = state; }
  void SetWindowRect(TDoc& doc, const TRect& rect) override { Rects[&doc] = rect; }
  std::map<const TDoc*, int32_t> States;
  std::map<const TDoc*, TRect> Rects;
  int Cascades = 0;
};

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
  RecordingArea area;
  TWindowCommandExecutor windowCommands{commands, dispatcher, area};
  TDoc *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(WindowCommandsTest, TilingSkipsMinimisedWindows) {
  area.States[b] = wsMinimized;
  area.States[c] = wsMaximized;
  commands.ExecuteCommand(90040);
  ASSERT_EQ(area.Rects.size(), 2u);
  EXPECT_EQ(area.Rects[a], (TRect{0, 0, 450, 600}));
  EXPECT_EQ(area.Rects[c], (TRect{450, 0, 900, 600}));
  EXPECT_EQ(area.States[c], wsNormal);
  commands.ExecuteCommand(90000);
  EXPECT_EQ(area.Cascades, 1);
}

TEST_F(WindowCommandsTest, UndoMinimizeAllRestoresOnlyWindowsStillMinimised) {
  EXPECT_FALSE(commands.IsCommandEnabled(90080));
  area.States[a] = wsMaximized;
  area.States[c] = wsMinimized;  // minimised before: stays so
  commands.ExecuteCommand(90060);
  EXPECT_EQ(area.States[a], wsMinimized);
  EXPECT_EQ(area.States[b], wsMinimized);
  ASSERT_TRUE(commands.IsCommandEnabled(90080));
  area.States[b] = wsMaximized;  // restored by hand
  commands.ExecuteCommand(90080);
  EXPECT_EQ(area.States[a], wsMaximized);
  EXPECT_EQ(area.States[b], wsMaximized);
  EXPECT_EQ(area.States[c], wsMinimized);
  EXPECT_FALSE(commands.IsCommandEnabled(90080));
}

TEST_F(WindowCommandsTest, ActivateDocumentByNumberOnlyForOpenPositions) {
  commands.ExecuteCommand(90105);
  EXPECT_EQ(dispatcher.ActiveDoc(), a);
  commands.ExecuteCommand(90107);
  EXPECT_EQ(dispatcher.ActiveDoc(), c);
  EXPECT_FALSE(commands.IsCommandEnabled(90109));  // document #5 of three
  commands.ExecuteCommand(90161);
  EXPECT_EQ(area.States[c], wsMinimized);
  // The window list cancelled by its built-in answer activates nothing.
  commands.ExecuteCommand(90100);
  EXPECT_EQ(dispatcher.ActiveDoc(), c);
}

}  // namespace
