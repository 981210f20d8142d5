/*
 * Exercises the menu editing model on small menus: a test builds a stored byte stream, loads it
 * into the model, edits at the current path and checks the tree, the path, the messages or the
 * bytes written back. A path lists indexes from the menu bar down, so {0, 1} is the second item of
 * the first menu. The model's last constructor argument says whether captions show their hot keys.
 * Options, message presenter and state source are shared by the whole program, so the fixture sets
 * them before each test and detaches its own objects afterwards.
 */
#include "shell/MenuEditorModel.h"

#include <gtest/gtest.h>

#include <iterator>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/Options.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "support/FixedMenuMeasure.h"
#include "support/ScriptedStateSource.h"

namespace {

// Builds stored menus: Item writes one record, Open and Close a submenu.
class TMenuBytes {
public:
  // A record is a length byte, the caption without a terminator and four bytes of tag. Captions
  // must stay below 254 bytes, because 254 and 255 in the length's place open and close a submenu.
  TMenuBytes& Item(const std::string& caption, int32_t tag) {
    FBytes.push_back(static_cast<uint8_t>(caption.size()));
    FBytes.insert(FBytes.end(), caption.begin(), caption.end());
    // The tag goes out low byte first: 3340 is 0x0D0C and becomes 0C 0D 00 00. The cast to
    // unsigned makes the shift work on the plain bit pattern for a negative tag as well.
    for (int shift = 0; shift < 32; shift += 8) FBytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(tag) >> shift));
    return *this;
  }
  // The submenu belongs to the item written just before, so Open has to follow an Item call
  // directly.
  TMenuBytes& Open() {
    FBytes.push_back(254);
    return *this;
  }
  // Nothing checks that Open and Close balance; the test of damaged menus relies on that to build
  // broken streams.
  TMenuBytes& Close() {
    FBytes.push_back(255);
    return *this;
  }
  // The reference lives only as long as the builder. Tests that chain calls on a temporary
  // therefore copy the builder or the vector within the same statement.
  const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
};

class MenuEditorModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    Options() = TOptions();
    SetMessagePresenter(&presenter);
    CommandManager().SetStateSource(&states);
  }
  // Presenter and state source were registered by address and are members of the fixture, so they
  // must be unregistered before it is destroyed.
  void TearDown() override {
    CommandManager().SetStateSource(nullptr);
    SetMessagePresenter(nullptr);
  }
  testsupport::TScriptedStateSource states;
  // Reduces the recorded messages to their texts, in the order shown, so that one comparison
  // covers both wording and number.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
  testsupport::TFixedMenuMeasure measure;
  TScriptedMessagePresenter presenter;
};

TEST_F(MenuEditorModelTest, TheDefaultMenuIsWrittenBackByteForByte) {
  const std::optional<TResourceData> main = FindResourceData("_MENU", "MAIN");
  ASSERT_TRUE(main);
  // Empty stored bytes make the model load the default menu. Hot keys are shown here and hidden in
  // the second model, yet both must write the same bytes: key texts belong to the display, not to
  // the stored form.
  TMenuEditorModel model(measure, {}, true);
  EXPECT_FALSE(model.Modified());
  const std::vector<uint8_t> written = model.Result();
  EXPECT_EQ(written, std::vector<uint8_t>(main->Data, main->Data + main->Size));
  // The same through a stored copy.
  TMenuEditorModel again(measure, written, false);
  EXPECT_EQ(again.Result(), written);
}

TEST_F(MenuEditorModelTest, AListCommandIsStoredAsAQuestionMarkWithoutChildrenAndKeyTextsAreCut) {
  TMenuNode window;
  window.Caption = "&Window";
  TMenuNode list;
  list.Caption = "(open windows)";
  list.Tag = 90300;
  // The child must vanish on writing: the expected stream has no 254 after the record with tag
  // 90300, and that record's caption is "?" whatever the node held.
  list.Items.push_back({"Stale", 90105, true, {}});
  window.Items.push_back(list);
  window.Items.push_back({"&Copy\tCtrl+C", 3340, true, {}});
  std::vector<uint8_t> written;
  WriteMenuDescription({window}, written);
  const std::vector<uint8_t> expected = TMenuBytes().Item("&Window", 0).Open().Item("?", 90300).Item("&Copy", 3340).Close().Bytes();
  EXPECT_EQ(written, expected);
}

TEST_F(MenuEditorModelTest, ARepeatedAccessLetterMovesToTheFirstFreeLetter) {
  const auto stored = TMenuBytes().Item("&File", 0).Open().Item("&Save", 180).Item("&Print", 280).Item("&Ab", 120).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  model.Select({0, 1});
  // S belongs to "&Save", so the mark moves on to the next letter, e, which no other item of this
  // submenu uses.
  ASSERT_TRUE(model.Rename("&Select"));
  EXPECT_EQ(model.Item({0, 1})->Caption, "S&elect");
  // Every letter taken: no letter.
  model.Select({0, 2});
  // The item's own former letter does not count as taken: it was "&Ab", and A is still available
  // for its new caption.
  ASSERT_TRUE(model.Rename("&Sale"));
  EXPECT_EQ(model.Item({0, 2})->Caption, "S&ale") << "A is free";
  ASSERT_TRUE(model.Rename("&SE"));
  EXPECT_EQ(model.Item({0, 2})->Caption, "SE") << "S and E are taken";
  // "&&" is text and stays.
  ASSERT_TRUE(model.Rename("&S && B"));
  // S is taken and the doubled ampersand is skipped as a pair, so the mark lands on B, the next
  // letter free.
  EXPECT_EQ(model.Item({0, 2})->Caption, "S && &B");
  // An empty caption is refused with a message. The model counts as modified because of the
  // earlier renames.
  EXPECT_FALSE(model.Rename(""));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Please specify a nonempty menu item caption."});
  EXPECT_TRUE(model.Modified());
}

TEST_F(MenuEditorModelTest, AddingACommandTheSubmenuHoldsMarksBothAndNamesIt) {
  const auto stored = TMenuBytes().Item("&Edit", 0).Open().Item("&Paste", 3360).Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  model.Select({0, 1});
  // The new item goes below the current one and becomes current: with {0, 1} selected it lands at
  // {0, 2}. Both items with tag 3360 are then marked, and the message names the command without
  // its ampersand.
  model.Add(3360);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 2}));
  EXPECT_EQ(model.Duplicates(), (std::vector<TMenuPath>{{0, 0}, {0, 2}}));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "The current menu contains the following duplicate command(s):\r\rPaste\r\rYou might wish to remove duplicate "
            "entries.");
  model.Key(TMenuKey::Down);
  EXPECT_TRUE(model.Duplicates().empty()) << "a key clears the marks";
  // A separator is never a duplicate.
  model.Select({0, 2});
  // With the second Paste gone, only the separators could still be reported. The message count
  // stays at one, so neither of them raised a new message.
  model.Delete();  // the second Paste
  model.Add(kMenuSeparatorItem);
  model.Add(kMenuSeparatorItem);
  EXPECT_TRUE(model.Duplicates().empty());
  EXPECT_EQ(presenter.Shown.size(), 1u);
}

TEST_F(MenuEditorModelTest, ASubmenuOfSixtyFourItemsTakesNoMore) {
  TMenuBytes stored;
  stored.Item("&File", 0).Open();
  for (int i = 0; i < 64; ++i) stored.Item("Item", 100);
  stored.Close().Item("&Edit", 0).Open().Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  // The limit concerns the submenu that holds the current item, so selecting any of its 64 items
  // blocks adding.
  model.Select({0, 3});
  EXPECT_FALSE(model.CanAdd()) << "<<";
  EXPECT_FALSE(model.CanNewSubmenu());
  EXPECT_FALSE(model.NewSubmenu("More"));
  // Add checks the limit itself and changes nothing when the submenu is full, so a caller that
  // skipped CanAdd cannot exceed it.
  model.Add(600);
  EXPECT_EQ(model.Item({0})->Items.size(), 64u);
  EXPECT_FALSE(model.DropPosition(std::nullopt, {0, 3}, false)) << "a drop from the list";
  EXPECT_FALSE(model.DropPosition(TMenuPath{1, 0}, {0, 3}, false)) << "a drop from the picture";
  // No source path means a command dragged from the list. The same drop is accepted in the Edit
  // menu, which shows that the refusals above come from the full target.
  EXPECT_TRUE(model.DropPosition(std::nullopt, {1, 0}, true));
  model.Select({0, 2});
  model.Delete();
  EXPECT_TRUE(model.CanAdd());
}

TEST_F(MenuEditorModelTest, MenuBarItemsDoNotDragAndNoItemDropsIntoItsOwnSubmenu) {
  const auto stored = TMenuBytes()
                          .Item("&File", 0).Open()
                          .Item("&Open", 120)
                          .Item("Save S&pecial", 0).Open().Item("Save &All", 220).Item("Save &Copy", 203).Close()
                          .Item("&Close", 140)
                          .Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  EXPECT_FALSE(model.CanDrag({0})) << "File";
  EXPECT_TRUE(model.CanDrag({0, 1}));
  const TMenuPath special{0, 1};
  EXPECT_FALSE(model.DropPosition(special, {0, 1, 0}, false)) << "into its own submenu";
  EXPECT_FALSE(model.DropPosition(special, {0, 1}, true)) << "onto itself";
  // The last argument chooses the place after the target item (true) or before it (false). After
  // item 0 is index 1, where the dragged item already stands; before item 2 is index 2, which is
  // the same place once the item is taken out.
  EXPECT_FALSE(model.DropPosition(special, {0, 0}, true)) << "just above itself: its own place";
  EXPECT_FALSE(model.DropPosition(special, {0, 2}, false)) << "just below itself";
  EXPECT_FALSE(model.DropPosition(TMenuPath{0, 0}, {0}, false)) << "onto the menu bar";
  const auto below = model.DropPosition(special, {0, 2}, true);
  ASSERT_TRUE(below);
  // The result is the parent's path and an insertion index counted while the dragged item is still
  // in place: after item 2 gives 3.
  EXPECT_EQ(*below, std::make_pair(TMenuPath{0}, size_t{3}));
  // DropItem expects that uncorrected index. Taking the item out of position 1 moves the later
  // ones up, so it ends at 2 and not at 3; correcting the index beforehand would put it one place
  // too high.
  model.DropItem(special, below->first, below->second);
  EXPECT_EQ(model.Item({0, 2})->Caption, "Save S&pecial") << "one less: it came from above";
  EXPECT_EQ(model.Item({0, 1})->Caption, "&Close");
  EXPECT_EQ(model.Current(), (TMenuPath{0, 2}));
  // A command from the list into the submenu.
  model.DropCommand(600, {0, 2}, 0);
  // A dropped command takes a parent path and an index in it, here {0, 2} and 0, and becomes the
  // current item.
  EXPECT_EQ(model.Item({0, 2, 0})->Tag, 600);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 2, 0}));
}

TEST_F(MenuEditorModelTest, AnEmptiedSubmenuShowsEmptyAndNewSubmenusStartSo) {
  const auto stored = TMenuBytes().Item("&File", 0).Open().Item("&Open", 120).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  // Nothing was selected by hand: a new model starts on the first item of the first menu, so this
  // removes "&Open", the only item there.
  model.Delete();
  ASSERT_EQ(model.Item({0})->Items.size(), 1u);
  // The mark is a real node in the tree, so an emptied submenu still has something to select and
  // to drop beside. It cannot be deleted or renamed, and the first real item replaces it.
  EXPECT_TRUE(model.IsEmptyMark({0, 0}));
  EXPECT_FALSE(model.CanDelete());
  EXPECT_FALSE(model.CanRename());
  model.Add(600);
  ASSERT_EQ(model.Item({0})->Items.size(), 1u) << "the mark gave way";
  EXPECT_EQ(model.Item({0, 0})->Tag, 600);
  ASSERT_TRUE(model.NewSubmenu("&Tools"));
  // The new submenu is inserted below the current item, at {0, 1}, and the selection moves on to
  // the mark inside it, hence the third index.
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1, 0}));
  EXPECT_TRUE(model.IsEmptyMark(model.Current()));
  // Nested submenus stop six levels below the menu bar.
  for (int level = 2; level <= 5; ++level) {
    EXPECT_TRUE(model.CanNewSubmenu()) << level;
    ASSERT_TRUE(model.NewSubmenu("Deeper"));
  }
  // The path had three entries before the loop, and each of the four rounds went one level down: 3
  // + 4 = 7, which is six below the menu bar's single entry.
  EXPECT_EQ(model.Current().size(), 7u);
  EXPECT_FALSE(model.CanNewSubmenu());
  std::vector<uint8_t> written = model.Result();
  std::vector<TMenuNode> read;
  EXPECT_TRUE(BuildMenuFromData(written.data(), written.size(), read, {}).Ok);
  // The deepest menu the editor can build must pass the check for stored menus. If the two limits
  // drifted apart, a saved menu would be replaced by the default one when loaded again.
  EXPECT_TRUE(IsUsableMenuDescription(written));
}

TEST_F(MenuEditorModelTest, TheHotKeyBoxKeepsEditsAndOnlyShowsOrHidesTheKeys) {
  // The key table is shared, and other tests may have changed it; the captions below need Ctrl+C
  // on command 3340.
  HotKeyManager().RestoreAllKeys();
  const auto stored = TMenuBytes().Item("&Edit", 0).Open().Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), true);
  EXPECT_EQ(model.Item({0, 0})->Caption, "&Copy\tCtrl+C");
  model.Add(kMenuSeparatorItem);
  // Switching the key texts must rewrite the captions in place. Building the menu anew from the
  // stored bytes would lose the separator just added.
  model.SetShowHotKeys(false);
  ASSERT_EQ(model.Item({0})->Items.size(), 2u) << "the edit stays";
  EXPECT_EQ(model.Item({0, 0})->Caption, "&Copy");
  model.SetShowHotKeys(true);
  EXPECT_EQ(model.Item({0, 0})->Caption, "&Copy\tCtrl+C");
}

TEST_F(MenuEditorModelTest, RestoreDefaultAsksAndLeavesTheStoredMenuToTheCaller) {
  const auto stored = TMenuBytes().Item("&Edit", 0).Open().Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  model.Add(600);
  // The answer is set before the call that asks, because RestoreDefault shows its question and
  // uses the reply before it returns.
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.RestoreDefault());
  EXPECT_EQ(model.Menu().size(), 1u);
  presenter.Click(mbkYes);
  ASSERT_TRUE(model.RestoreDefault());
  EXPECT_EQ(presenter.Shown.back().Text, "Do you want to restore the original main menus of Quillora?");
  EXPECT_GT(model.Menu().size(), 5u);
  EXPECT_TRUE(model.DefaultRestored());
  // Restoring clears the modified state although a command was added before. A caller therefore
  // has to look at DefaultRestored as well to notice that the stored menu needs attention.
  EXPECT_FALSE(model.Modified());
}

TEST_F(MenuEditorModelTest, DamagedOrOversizedStoredMenusAreNotUsed) {
  TMenuBytes deep;
  // Eight nested submenus put "&Copy" at a path of nine entries, two more than the editor's
  // deepest.
  for (int level = 0; level < 8; ++level) deep.Item("Level", 0).Open();
  deep.Item("&Copy", 3340);
  for (int level = 0; level < 8; ++level) deep.Close();
  TMenuBytes wide;
  wide.Item("&File", 0).Open();
  // One item above the limit of 64.
  for (int i = 0; i < 65; ++i) wide.Item("x", 100);
  wide.Close();
  std::vector<uint8_t> cut = TMenuBytes().Item("&File", 0).Open().Item("&Open", 120).Close().Bytes();
  // The first byte is the length of "&File", 5. Only 21 bytes follow it in this stream of 22, so a
  // length of 40 runs past the end.
  cut[0] = 40;  // a caption longer than the rest
  // The braced list in the loop needs elements of one type: &cut would be a pointer to a non-const
  // vector, and the list's type could not be deduced.
  const std::vector<uint8_t>& cutBytes = cut;
  const std::vector<uint8_t> unbalanced = TMenuBytes().Item("&File", 0).Open().Item("&Open", 120).Bytes();
  // A close without an open, the reverse of the case above it.
  const std::vector<uint8_t> closing = TMenuBytes().Item("&File", 0).Close().Bytes();
  for (const std::vector<uint8_t>* bad : {&deep.Bytes(), &wide.Bytes(), &cutBytes, &unbalanced, &closing}) {
    EXPECT_FALSE(IsUsableMenuDescription(*bad));
    TMenuEditorModel model(measure, *bad, false);
    // None of the bad streams has more than one item at the top, so a count above five can only
    // come from the default menu.
    EXPECT_GT(model.Menu().size(), 5u) << "the default menu";
  }
  EXPECT_TRUE(IsUsableMenuDescription(TMenuBytes().Item("&File", 0).Open().Item("&Open", 120).Close().Bytes()));
}

TEST_F(MenuEditorModelTest, KeysWalkTheSubmenusAndWrapAround) {
  const auto stored = TMenuBytes()
                          .Item("&File", 0).Open().Item("&Open", 120).Item("&More", 0).Open().Item("&All", 220).Close().Close()
                          .Item("&Edit", 0).Open().Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 0})) << "the first item of the first menu";
  // Up from the first item wraps to the last of the same submenu; the menu bar itself is never
  // entered.
  model.Key(TMenuKey::Up);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1}));
  model.Key(TMenuKey::Right);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1, 0}));
  model.Key(TMenuKey::Down);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1, 0})) << "a submenu of one item";
  model.Key(TMenuKey::Left);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1}));
  // In a menu opened straight from the bar, Left has no parent item to return to and goes to the
  // previous menu's first item. With two menus, the one before the first is the last.
  model.Key(TMenuKey::Left);
  EXPECT_EQ(model.Current(), (TMenuPath{1, 0})) << "from the first menu to the last";
  model.Key(TMenuKey::Right);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 0})) << "from the last menu to the first";
  model.Key(TMenuKey::End);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 1}));
  model.Key(TMenuKey::Home);
  EXPECT_EQ(model.Current(), (TMenuPath{0, 0}));
}

TEST_F(MenuEditorModelTest, ThePictureOpensEverySubmenuBesideItsParent) {
  const auto stored = TMenuBytes()
                          .Item("&File", 0).Open().Item("&Open", 120).Item("&Longer one", 0).Open().Item("&All", 220).Close().Close()
                          .Item("&Edit", 0).Open().Item("&Copy", 3340).Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  // The rectangles are worked out by Layout, so it has to run before any of them is read.
  model.Layout();
  const auto& rects = model.Rects();
  // "&File" is 5 characters: 35 + 10 wide.
  EXPECT_EQ(rects.at({0}), (TRect{5, 5, 50, 23}));
  // The column takes its widest item: "&Longer one" is 11 characters, 77 + 10.
  EXPECT_EQ(rects.at({0, 0}), (TRect{7, 25, 94, 43}));
  // Items of a column share its left and right edges and stack without a gap: each is 18 high, and
  // this one starts at 43 where the first ends.
  EXPECT_EQ(rects.at({0, 1}), (TRect{7, 43, 94, 61}));
  EXPECT_EQ(rects.at({0, 1, 0}), (TRect{98, 43, 136, 61})) << "4 right of its parent, at its top";
  EXPECT_EQ(rects.at({1}).Left, 136 + 4) << "the next menu starts right of everything the first opens";
  EXPECT_EQ(model.PictureWidth(), rects.at({1, 0}).Right + 7);
  // The point lies within 98 to 136 across and 43 to 61 down. The one at 2, 2 falls in the margin
  // before the first rectangle, so no path comes back.
  EXPECT_EQ(model.ItemAt(100, 50), (TMenuPath{0, 1, 0}));
  EXPECT_FALSE(model.ItemAt(2, 2));
  model.Select({0, 1, 0});
  // The highlight covers the whole way from the menu bar to the current item, so its parents are
  // lit and its parents' neighbours are not.
  EXPECT_TRUE(model.IsHighlighted({0}));
  EXPECT_TRUE(model.IsHighlighted({0, 1}));
  EXPECT_FALSE(model.IsHighlighted({0, 0}));
}

// Submenus of neighbouring items open beside their parents without lying on one another: a
// long submenu pushes the next one down below it, and what it opens in turn.
TEST_F(MenuEditorModelTest, NeighbouringSubmenusNeverLieOnOneAnother) {
  const auto stored = TMenuBytes()
                          .Item("&File", 0)
                          .Open()
                          .Item("&New", 0)
                          .Open()
                          .Item("&One", 1)
                          .Item("&Two", 2)
                          .Item("&Deeper", 0)
                          .Open()
                          .Item("&A", 3)
                          .Item("&B", 4)
                          .Item("&C", 5)
                          .Item("&D", 6)
                          .Close()
                          .Close()
                          .Item("&Recent", 0)
                          .Open()
                          .Item("&First", 7)
                          .Item("&Second", 8)
                          .Close()
                          .Item("&Close", 140)
                          .Close();
  TMenuEditorModel model(measure, stored.Bytes(), false);
  model.Layout();
  const auto& rects = model.Rects();
  // One rectangle per item at every level: File, its three items, New's three, Deeper's four and
  // Recent's two make 13. An item left out of the layout would otherwise escape the pair test
  // below.
  ASSERT_EQ(rects.size(), 13u);
  for (auto a = rects.begin(); a != rects.end(); ++a)
    for (auto b = std::next(a); b != rects.end(); ++b) {
      const TRect& r = a->second;
      const TRect& q = b->second;
      // Right and bottom edges count as outside, so stacked items that share an edge are still
      // apart. One separating direction is enough.
      const bool apart = r.Right <= q.Left || q.Right <= r.Left || r.Bottom <= q.Top || q.Bottom <= r.Top;
      EXPECT_TRUE(apart) << a->first.size() << "/" << b->first.size() << " at " << r.Left << "," << r.Top << " and "
                         << q.Left << "," << q.Top;
    }
  EXPECT_EQ(rects.at({0, 0, 0}).Top, rects.at({0, 0}).Top) << "the first submenu at its parent's top";
  // "Recent" opens below New's column and below what New's "Deeper" opened.
  EXPECT_GT(rects.at({0, 1, 0}).Top, rects.at({0, 0, 2, 3}).Bottom);
  EXPECT_EQ(rects.at({0, 1, 0}).Left, rects.at({0, 0, 0}).Left) << "in the same column";
  // Recent's pushed-down submenu reaches lowest, so the height must follow its last item and not
  // the longer File column or Deeper's.
  EXPECT_EQ(model.PictureHeight(), rects.at({0, 1, 1}).Bottom + 7);
}

}  // namespace
