// The clip chooser against a scripted clip library: which typed keys search it and for what,
// what the pop-up lists, its label, item and list heights, its place on a 768-pixel screen, the
// typed key kept for Enter and Esc, and a folder opened in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "window/CaretPopups.h"
#include "support/ScriptedClipLibrarySearch.h"
#include "window/ClipChooser.h"

namespace {

WideString WideOf(const std::string& text) { return WideString(text.begin(), text.end()); }


TEST(ClipChooser, TypedKeysSearchTheLibraryAndListWhatMatched) {
  struct Case {
    std::string Text;
    bool Searched;
    std::pair<int32_t, std::string> Search;
    std::vector<std::string> Listed;
    int32_t KeyStart;
  };
  const Case cases[] = {
      {"see *abc", true, {1, "abc"}, {"/lib/Text/Abc notes.rtf", "/lib/Text/abcd.rtf"}, 4},
      // Two characters after one or two asterisks search nothing.
      {"**Im", false, {}, {}, 0},
      {"*ab", false, {}, {}, 0},
      {"**Imp", true, {2, "imp"}, {"/lib/Important/"}, 0},
      // Three asterisks alone list the current folder.
      {"***", true, {3, ""}, {"/lib/Current/foo.rtf", "/lib/Current/fox.rtf"}, 0},
      {"****x", false, {}, {}, 0},
      {"no key", false, {}, {}, 0},
      {"*zzz", true, {1, "zzz"}, {}, 0},
      // Only the 260 characters before the caret count.
      {"*abcd" + std::string(260, 'x'), false, {}, {}, 0},
      {std::string(300, 'x') + "*abc", true, {1, "abc"}, {"/lib/Text/Abc notes.rtf", "/lib/Text/abcd.rtf"}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 20));
    testsupport::TScriptedClipLibrarySearch library;
    TClipChooser chooser(library);
    const TDocPos caret{2, 5 + static_cast<int32_t>(c.Text.size()), 0, 0};
    const bool shown = chooser.ShowForTypedKey(WideOf(c.Text), TDocPos{2, 5, 0, 0}, caret);
    EXPECT_EQ(shown, !c.Listed.empty());
    EXPECT_EQ(chooser.Active(), shown);
    ASSERT_EQ(library.Searches.size(), c.Searched ? 1u : 0u);
    if (c.Searched) {
      EXPECT_EQ(library.Searches[0], c.Search);
    }
    if (!shown) continue;
    EXPECT_EQ(chooser.Entries(), c.Listed);
    EXPECT_EQ(chooser.Highlighted(), 0);
    EXPECT_EQ(chooser.Key().Start.Par, 2);
    EXPECT_EQ(chooser.Key().Start.Char, 5 + c.KeyStart) << "from the first asterisk";
    EXPECT_EQ(chooser.Key().End.Char, caret.Char) << "to the caret";
    EXPECT_STREQ(chooser.Label(), c.Search.first == 2 ? "Press Enter to open highlighted folder:"
                                                      : "Press Enter to insert highlighted clip:");
  }
}

TEST(ClipChooser, TheHighlightStaysAFolderOpensInPlaceAndAnEmptyOneSaysSo) {
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  testsupport::TScriptedClipLibrarySearch library;
  TClipChooser chooser(library);
  ASSERT_TRUE(chooser.ShowForTypedKey(WideOf("***fo"), TDocPos{0, 0, 0, 0}, TDocPos{0, 5, 0, 0}));
  chooser.Highlight(1);
  ASSERT_EQ(chooser.Entries()[1], "/lib/Current/fox.rtf");
  // Typing on keeps the highlighted clip highlighted.
  ASSERT_TRUE(chooser.ShowForTypedKey(WideOf("***fox"), TDocPos{0, 0, 0, 0}, TDocPos{0, 6, 0, 0}));
  EXPECT_EQ(chooser.Entries(), std::vector<std::string>{"/lib/Current/fox.rtf"});
  EXPECT_EQ(chooser.Highlighted(), 0);
  // Folders, then one opened: its clips replace the list, the typed key stays for Enter and Esc.
  ASSERT_TRUE(chooser.ShowForTypedKey(WideOf("**Ima"), TDocPos{0, 0, 0, 0}, TDocPos{0, 5, 0, 0}));
  EXPECT_TRUE(chooser.ListsFolders());
  ASSERT_TRUE(chooser.ShowFolder("/lib/Images/"));
  EXPECT_EQ(chooser.Entries(), std::vector<std::string>{"/lib/Images/Imagine.png"});
  EXPECT_FALSE(chooser.ListsFolders());
  EXPECT_EQ(chooser.Key().End.Char, 5);
  EXPECT_TRUE(presenter.Shown.empty());
  presenter.Click(mbkOK);
  EXPECT_FALSE(chooser.ShowFolder("/lib/Empty/"));
  EXPECT_FALSE(chooser.Active());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Sorry but this folder is empty.");
  SetMessagePresenter(nullptr);
}

// Thumbnails are 40 pixels high, text lines 16; the list takes at most two fifths of the screen;
// on a 768-pixel screen near its bottom the pop-up opens above the caret line.
TEST(ClipChooser, ItemsListHeightAndPlaceOnA768PixelScreen) {
  testsupport::TScriptedClipLibrarySearch library;
  for (int n = 0; n < 30; ++n) library.Clips.push_back("/lib/Text/abc" + std::to_string(100 + n) + ".rtf");
  TClipChooser chooser(library);
  ASSERT_TRUE(chooser.ShowForTypedKey(WideOf("*abc"), TDocPos{0, 0, 0, 0}, TDocPos{0, 4, 0, 0}));
  ASSERT_EQ(chooser.Entries().size(), 32u);
  EXPECT_FALSE(chooser.Thumbnails(true)) << "no clip of a picture folder";
  EXPECT_EQ(chooser.ItemHeight(true), 16);
  EXPECT_EQ(chooser.ListHeight(768, true), 768 * 2 / 5 / 16 * 16 + 4);
  ASSERT_TRUE(chooser.ShowForTypedKey(WideOf("*ima"), TDocPos{0, 0, 0, 0}, TDocPos{0, 4, 0, 0}));
  EXPECT_TRUE(chooser.Thumbnails(true));
  EXPECT_FALSE(chooser.Thumbnails(false)) << "the option is off";
  EXPECT_EQ(chooser.ItemHeight(true), 40);
  EXPECT_EQ(chooser.ListHeight(768, true), 1 * 40 + 4);
  // The pop-up: a label above the list.
  constexpr int32_t kListTop = 20, kLabelTop = 3;
  TPopupPlacementInput input;
  input.CaretHeight = 20;
  input.Width = 260;
  input.Height = kListTop + chooser.ListHeight(768, true) + kLabelTop;
  input.WorkArea = {0, 0, 1024, 740};
  input.Anchor = {300, 400};
  const TPopupPlacement below = PlaceClipChooser(input);
  EXPECT_FALSE(below.Above);
  EXPECT_EQ(below.TopLeft.Y, 400);
  EXPECT_EQ(below.TopLeft.X, 300);
  input.Anchor = {900, 720};
  const TPopupPlacement above = PlaceClipChooser(input);
  EXPECT_TRUE(above.Above);
  EXPECT_EQ(above.TopLeft.Y, 720 - 20 - input.Height);
  EXPECT_EQ(above.TopLeft.X, 1024 - 260) << "kept on the screen";
}

}  // namespace
