/*
 * Checks how menu entries get their captions, enabling, visibility, checks and default mark from
 * the state of the program. In the fixture tests a case sets flags in the environment, which the
 * dispatcher asks for enabling, and values in the scripted states, which supply names and counts;
 * MenuItemState then combines both for one command number. The remaining tests need no such state:
 * they hand plain data to the functions that build the window, recent and favorites lists, choose
 * access letters or write a menu in its stored form.
 */
#include "shell/MenuUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "support/NoProgramEnvironment.h"
#include "support/ScriptedMenuStates.h"
#include "support/TestSupport.h"

namespace {

using testsupport::kSomeDoc;

// The key lookup handed to the functions under test. Only 3840 and 100 have a key, which keeps the
// expected captions independent of the real key table.
AnsiString KeyOf(int32_t command) { return command == 3840 ? "Ctrl+Z" : command == 100 ? "Ctrl+N" : ""; }

class MenuUpdateTest : public ::testing::Test {
protected:
  // The dispatcher gets the environment by address. The environment is declared before it and is
  // therefore destroyed after it.
  void SetUp() override {
    dispatcher.SetEnvironment(&environment);
    CommandManager().PushCommandDoc(kSomeDoc);
  }
  // Takes back the document pushed in SetUp; the command manager is shared, so the two calls have
  // to stay paired.
  void TearDown() override { CommandManager().PopCommandDoc(); }
  TNoProgramEnvironment environment;
  TCommandDispatcher dispatcher;
  testsupport::TScriptedMenuStates states;
};

TEST_F(MenuUpdateTest, UndoCaptionNamesTheOperationWithAmpersandsDoubled) {
  // Two sources work together: the environment decides whether the command is enabled, the states
  // supply the operation's name. Its single ampersand must be doubled, or the menu would take it
  // for an access letter mark.
  environment.Undo = true;
  states.Undo = "Cut & Paste";
  TMenuItemState state = MenuItemState(3840, true, dispatcher, states, true, KeyOf);
  EXPECT_TRUE(state.Enabled);
  EXPECT_EQ(state.Caption.value_or(""), "&Undo Cut && Paste\tCtrl+Z");
  // The operation's name is still set, but a disabled command must not show it, so the caption
  // changes to the fixed text.
  environment.Undo = false;
  state = MenuItemState(3840, true, dispatcher, states, true, KeyOf);
  EXPECT_FALSE(state.Enabled);
  EXPECT_EQ(state.Caption.value_or(""), "No operation to undo\tCtrl+Z");
  // With hot keys hidden there is no key text, also after computed captions.
  state = MenuItemState(3840, true, dispatcher, states, false, KeyOf);
  EXPECT_EQ(state.Caption.value_or(""), "No operation to undo");
  EXPECT_EQ(MenuItemState(3860, true, dispatcher, states, false, KeyOf).Caption.value_or(""), "No operation to redo");
}

TEST_F(MenuUpdateTest, WiredCaptionsCarryTheKeyTextUnlessHidden) {
  // Whatever follows the tab in the stored caption is dropped first, so "old" gives way to the
  // current key and does not stand beside it.
  EXPECT_EQ(WiredCaption("&New Document\told", 100, true, KeyOf), "&New Document\tCtrl+N");
  EXPECT_EQ(WiredCaption("&New Document\told", 100, false, KeyOf), "&New Document");
  // This lookup returns a key for every number, so the missing key text shows that entries such as
  // 90105 are left out on purpose.
  EXPECT_EQ(WiredCaption("&1 letter.rtf", 90105, true, [](int32_t) { return AnsiString("Ctrl+1"); }), "&1 letter.rtf");
}

TEST_F(MenuUpdateTest, DeleteCellsCaptionFollowsTheTableSelection) {
  const char* const expected[] = {"Delete Cells...", "Delete Columns", "Delete Rows", "Delete Table"};
  // The kinds -1 and 0 share the first caption, hence the clamped index into the expected texts; 1
  // to 3 select columns, rows and table.
  for (int kind = -1; kind <= 3; ++kind) {
    states.TableKind = kind;
    EXPECT_EQ(MenuItemState(16150, true, dispatcher, states, false, KeyOf).Caption.value_or(""),
              expected[kind < 0 ? 0 : kind])
        << kind;
  }
}

TEST_F(MenuUpdateTest, PlaceholdersAreHiddenAndViewChecksOnlyInTheMainMenu) {
  // These tags are hidden even with the main menu flag set. Some of them return below as the
  // markers that end the generated lists.
  for (int32_t tag : {1250, 1251, 1300, 1301, 90300, 90301})
    EXPECT_FALSE(MenuItemState(tag, true, dispatcher, states, true, KeyOf).Visible) << tag;
  // The comparison is with an optional that holds false: an entry with no check state at all would
  // not be equal to it.
  EXPECT_EQ(MenuItemState(16100, false, dispatcher, states, true, KeyOf).Checked, std::optional<bool>(false));
}

// Select List Level is shown only where it applies; a context menu over one object makes its
// properties item the default one, never the main menu and never over several objects.
TEST_F(MenuUpdateTest, SelectListLevelHidesOutsideListsAndObjectPropertiesIsDefaultOverOneObject) {
  // An entry that does not apply is normally just disabled; this one has to disappear as well, so
  // both properties are checked.
  const TMenuItemState outside = MenuItemState(9361, false, dispatcher, states, false, KeyOf);
  EXPECT_FALSE(outside.Enabled);
  EXPECT_FALSE(outside.Visible);
  // Makes command 15000 enabled, so that the cases differ only in the kind of menu and the number
  // of objects.
  environment.EmbeddedObjects = true;
  struct TCase {
    bool MainMenu;
    int32_t Objects;
    bool Default;
  };
  const TCase cases[] = {{false, 1, true}, {false, 2, false}, {false, 0, false}, {true, 1, false}};
  for (const TCase& c : cases) {
    states.PictureCount = c.Objects;
    EXPECT_EQ(MenuItemState(15000, c.MainMenu, dispatcher, states, false, KeyOf).Default, c.Default)
        << c.MainMenu << " " << c.Objects;
  }
  environment.EmbeddedObjects = false;
  states.PictureCount = 1;
  // One object in a context menu would make the entry the default, but being disabled rules that
  // out.
  EXPECT_FALSE(MenuItemState(15000, false, dispatcher, states, false, KeyOf).Default) << "disabled";
}

// The labels of the context menus' submenus count what the menu was opened over.
TEST_F(MenuUpdateTest, ContextSubmenuLabelsCountWhatTheMenuIsOver) {
  // The states are captured by reference and the caption is computed at each call, so every change
  // made between two calls shows in the next result.
  const auto caption = [&](int32_t tag) { return MenuItemState(tag, false, dispatcher, states, false, KeyOf).Caption.value_or(""); };
  struct TCase {
    int32_t Footnotes, Endnotes;
    const char* References;
    const char* Notes;
  };
  // A count of one gives the singular without a number. With both kinds present the plural is used
  // and the number is their sum, so one of each gives (2).
  const TCase cases[] = {
      {1, 0, "&Footnote Reference", "&Footnote"},
      {0, 1, "&Endnote Reference", "&Endnote"},
      {3, 0, "&Footnote References (3)", "&Footnotes (3)"},
      {0, 2, "&Endnote References (2)", "&Endnotes (2)"},
      {1, 1, "&Footnote && Endnote References (2)", "&Footnotes && Endnotes (2)"},
  };
  for (const TCase& c : cases) {
    states.Objects = TMenuObjects{};
    // References and notes get equal counts, so each row checks both labels. The reset before it
    // keeps counts of the previous row from leaking in.
    states.Objects.FootnoteRefs = states.Objects.Footnotes = c.Footnotes;
    states.Objects.EndnoteRefs = states.Objects.Endnotes = c.Endnotes;
    EXPECT_EQ(caption(150224), c.References);
    EXPECT_EQ(caption(150225), c.Notes);
  }
  states.Objects = TMenuObjects{};
  states.Objects.Fields = 1;
  states.Objects.FieldKind = 31;
  states.Objects.FieldName = "Current Date";
  EXPECT_EQ(caption(150220), "&Field (Current Date)");
  // The count follows the name, and only when there is more than one field.
  states.Objects.Fields = 3;
  EXPECT_EQ(caption(150220), "&Fields (Current Date) (3)");
  // A style reference names its style, ampersands doubled.
  states.Objects.Fields = 1;
  states.Objects.FieldKind = 10;
  states.Objects.FieldName = "Style Reference";
  states.Objects.FieldTarget = "Q&A";
  EXPECT_EQ(caption(150220), "&Field (Style Reference - \"Q&&A\")");
  // The field values set above stay in place; the hyperlink label must depend on its own count
  // alone.
  states.Objects.Hyperlinks = 1;
  EXPECT_EQ(caption(150222), "&Hyperlink");
  states.Objects.Hyperlinks = 4;
  EXPECT_EQ(caption(150222), "&Hyperlinks (4)");
  states.PictureCount = 1;
  EXPECT_EQ(caption(150200), "Pic&ture");
  states.PictureCount = 2;
  EXPECT_EQ(caption(150200), "Pic&tures (2)");
  const char* const lists[] = {"Simple Bulleted &List", "Simple Numbered &List", "Outline &List"};
  for (int32_t kind = 0; kind < 3; ++kind) {
    states.ListKind = kind;
    EXPECT_EQ(caption(150210), lists[kind]);
  }
}

// Which note items apply: one reference goes to its note, the conversions go the other way,
// mixed kinds offer the swap; over notes without references, the notes decide.
TEST(NoteMenus, TheItemsThatApplyFollowTheKindsUnderTheMenu) {
  TMenuObjects oneFootnoteRef;
  oneFootnoteRef.FootnoteRefs = 1;
  TMenuObjects twoEndnoteRefs;
  twoEndnoteRefs.EndnoteRefs = 2;
  TMenuObjects mixedNotes;
  mixedNotes.Footnotes = mixedNotes.Endnotes = 1;
  TMenuObjects oneEndnote;
  oneEndnote.Endnotes = 1;
  struct TCase {
    const TMenuObjects* Objects;
    std::vector<int32_t> Applying;
  };
  // With two references the entry that goes to a note drops out and only the conversion remains.
  // In the last row no reference exists, so the note's own kind decides.
  const TCase cases[] = {
      {&oneFootnoteRef, {5055, 5058}},
      {&twoEndnoteRefs, {5057}},
      {&mixedNotes, {5059, 5062}},
      {&oneEndnote, {5057, 5061, 5062}},
  };
  // Each case runs through the whole range 5055 to 5062, so an entry that applies where it should
  // not fails just as a missing one does.
  for (const TCase& c : cases)
    for (int32_t command = 5055; command <= 5062; ++command)
      EXPECT_EQ(NoteMenuCommandApplies(command, *c.Objects),
                std::find(c.Applying.begin(), c.Applying.end(), command) != c.Applying.end())
          << command << " case " << (&c - cases);
}

TEST(WindowList, TenWindowsShowNineItemsAndOtherCheckedForTheTenth) {
  std::vector<AnsiString> captions;
  for (int i = 1; i <= 10; ++i) captions.push_back("Doc " + std::to_string(i) + " R&D");
  // The second argument is the active window's index from zero: 9 is the tenth window, which has
  // no item of its own, so "Other..." carries the check.
  const std::vector<TWindowListItem> items = WindowListItems(captions, 9);
  ASSERT_EQ(items.size(), 13u);  // separator, nine, Other..., separator, marker
  EXPECT_EQ(items[1].Node.Caption, "&1 Doc 1 R&&D");
  // A separator takes index 0, so window n stands at items[n]. Tags run from 90105 for the first
  // window, and the ninth has 90105 + 8 = 90113.
  EXPECT_EQ(items[9].Node.Tag, 90113);
  EXPECT_EQ(items[10].Node.Caption, "Other...");
  EXPECT_EQ(items[10].Node.Tag, 90100);
  EXPECT_TRUE(items[10].Checked);
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(items[i].Checked);
  EXPECT_EQ(items.back().Node.Tag, 90301);
  // The active one among the first nine is checked itself.
  EXPECT_TRUE(WindowListItems(captions, 2)[3].Checked);
  // With index 2 active, the third window is checked itself and "Other..." must not be checked
  // too.
  EXPECT_FALSE(WindowListItems(captions, 2)[10].Checked);
}

TEST(RecentList, ItemsCountDownFromZeroAndEndInTheRemoveCommands) {
  const std::vector<TMenuNode> items = RecentDocumentItems({"/a/b&c.rtf", "/d.rtf"});
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[1].Caption, "/a/b&&c.rtf");
  // A document's tag is its index negated, 0 for the first and -1 for the second, which keeps
  // later documents apart from the positive command numbers.
  EXPECT_EQ(items[1].Tag, 0);
  EXPECT_EQ(items[2].Tag, -1);
  EXPECT_EQ(items[4].Tag, 340);
  EXPECT_EQ(items[5].Tag, 343);
  EXPECT_EQ(items.back().Tag, 1301);
  // Without documents neither separators nor remove commands appear; a single entry is left.
  EXPECT_EQ(RecentDocumentItems({}).size(), 1u);
}

TEST(MenuAccelerators, ADuplicateLetterMovesToTheFirstFreeOne) {
  std::vector<AnsiString> captions = {"&File", "&Edit", "&Format", "T&able"};
  // Only the caption at the given index is changed. F is taken by "&File", so the mark moves to o,
  // and the other captions keep theirs.
  FixMenuAccelerator(captions, 2);
  EXPECT_EQ(captions[2], "F&ormat");
  FixMenuAccelerator(captions, 3);  // unique already
  EXPECT_EQ(captions[3], "T&able");
  std::vector<AnsiString> literal = {"&Save", "&S && P"};
  FixMenuAccelerator(literal, 1);
  // The scan passes over the doubled ampersand: S is in use, and P is the next letter.
  EXPECT_EQ(literal[1], "S && &P");
  // The letter comes back in upper case, so captions can be compared without regard to case; zero
  // means that there is no access letter.
  EXPECT_EQ(AccessLetter("a && &b"), 'B');
  EXPECT_EQ(AccessLetter("a && b"), 0);
}

// Writes one record of the stored form.
void Record(std::vector<uint8_t>& out, const std::string& caption, int32_t tag) {
  // The same layout as in a stored menu: length, caption, tag with its low byte first. Submenu
  // bytes are pushed by the caller between records.
  out.push_back(static_cast<uint8_t>(caption.size()));
  out.insert(out.end(), caption.begin(), caption.end());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(tag) >> shift));
}

TEST(SerializeMenu, PlaceholderChildrenAreNotWrittenAndKeyTextsAreCut) {
  // "Edit" holds Paste Options (3370) with an inline child of its own.
  std::vector<uint8_t> stored;
  Record(stored, "&Edit", 0);
  stored.push_back(254);
  Record(stored, "&Copy\tCtrl+C", 3340);
  Record(stored, "Paste Options", 3370);
  stored.push_back(254);
  Record(stored, "Stale", 3381);
  stored.push_back(255);
  stored.push_back(255);
  std::vector<TMenuNode> items;
  const TMenuParseResult result = BuildMenuFromData(stored.data(), stored.size(), items, {});
  ASSERT_TRUE(result.Ok);
  // The child of 3370 is dropped while reading, and the flag reports it. What is written
  // afterwards therefore starts from a tree without "Stale".
  EXPECT_TRUE(result.FreedInlineItems);
  const std::vector<uint8_t> rewritten = SerializeMenu(items);
  std::vector<uint8_t> expected;
  Record(expected, "&Edit", 0);
  expected.push_back(254);
  Record(expected, "&Copy", 3340);
  // The caption is replaced by "?" as well, since the entry only holds a place in the menu.
  Record(expected, "?", 3370);
  expected.push_back(255);
  EXPECT_EQ(rewritten, expected);
  std::vector<TMenuNode> again;
  // A second reading finds nothing to drop: writing once brings a menu into a form that stays the
  // same.
  EXPECT_FALSE(BuildMenuFromData(rewritten.data(), rewritten.size(), again, {}).FreedInlineItems);
}

// Turns a menu tree into one line for comparison: caption, "(off)" if disabled, a colon and the
// tag, the children in brackets, then a semicolon. A submenu calls the function again, so order
// and nesting show at every depth.
std::string Outline(const std::vector<TMenuNode>& items) {
  std::string text;
  for (const TMenuNode& item : items) {
    text += item.Caption + (item.Enabled ? "" : "(off)") + ":" + std::to_string(item.Tag);
    if (!item.Items.empty()) text += "[" + Outline(item.Items) + "]";
    text += ";";
  }
  return text;
}

TEST(Favorites, LinksInFolderSubmenusFoldersFirstThenByCaption) {
  testsupport::TempDir favorites;
  namespace fs = std::filesystem;
  // Creates Work and Old together. Neither Old nor Empty receives a link, so both test how an
  // empty folder is shown.
  fs::create_directories(favorites / "Work/Old");
  fs::create_directories(favorites / "Empty");
  fs::create_symlink("/docs/zeta.rtf", favorites / "zeta.rtf.lnk");
  fs::create_symlink("/docs/Alpha & Co.rtf", favorites / "Alpha & Co.rtf.lnk");
  fs::create_symlink("/docs/report.rtf", favorites / "Work/report.rtf.lnk");
  // A plain file without the link ending must not turn up in the list.
  testsupport::WriteFileBytes(favorites / "notes.txt", "not a link");
  const std::vector<TFavoriteLink> links = FindFavoriteLinks(favorites.Path());
  // Three links and one entry each for the two empty folders; Work needs none, since its contents
  // already name it.
  ASSERT_EQ(links.size(), 5u);
  // Tags keep the index in the list sorted by path, negated, although the menu puts folders first:
  // report.rtf is number 3 and gets -3, zeta.rtf is number 4 and gets -4. The tag thus leads back
  // to the link whatever its place in the menu.
  const std::vector<TMenuNode> items = FavoriteItems(links);
  // Links sorted by path: "Alpha...", "Empty/", "Work/Old/", "Work/report...", "zeta..." (0..4).
  EXPECT_EQ(Outline(items),
            "-:0;Empty:1000001000[(Empty)(off):0;];Work:1000001000[Old:1000001000[(Empty)(off):0;];report.rtf:-3;];"
            "Alpha && Co.rtf:0;zeta.rtf:-4;-:0;:1251;");
  // The test creates no such document, so the target has to be read from the link itself without
  // opening what it points to.
  EXPECT_EQ(links[3].Target, fs::path("/docs/report.rtf"));
  // An empty Favorites folder gives nothing but the marker.
  testsupport::TempDir none;
  // Even the separators are left out here, so an empty folder adds nothing visible to the menu.
  EXPECT_EQ(Outline(FavoriteItems(FindFavoriteLinks(none.Path()))), ":1251;");
}

}  // namespace
