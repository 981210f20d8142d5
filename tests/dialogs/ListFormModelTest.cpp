// The Bullets and Numbering dialog's model: what it opens with, the edits of a level (type,
// number style, level text, level numbers, indents) and the gallery commands with their
// questions; what OK hands out.
#include "dialogs/ListFormModel.h"

#include <gtest/gtest.h>

#include "support/FixedBulletPictureFolders.h"
#include "support/TestSupport.h"
#include "core/FontManager.h"
#include "core/Options.h"
#include "document/DocObject.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "services/DocumentServices.h"
#include "support/MessageScript.h"

namespace {

// Shared ground for the model tests. Options().Internal is process-wide state that the gallery and
// the model both read and write, so the fixture keeps a copy of it, starts each test from zeroed
// defaults and an unmodified gallery, and puts the copy back in the destructor. The body of a test
// then builds its own TListFormModel on Doc and Gallery, and queues answers in Messages before it
// runs a command that asks a question.
class ListFormModelTest : public ::testing::Test {
protected:
  // The order counts: Saved must be filled before the defaults are zeroed, or the destructor would
  // restore the zeros. The gallery comes last because its constructor reads and corrects the
  // default indexes in Options().
  ListFormModelTest() {
    Saved = Options().Internal;
    Options().Internal.DefBulList = Options().Internal.DefNumList = Options().Internal.DefOutlList = 0;
    Options().Internal.LstGal_Modified = false;
    Doc.InitNew();
    Gallery = std::make_unique<TListGallery>("", Pictures);
  }
  ~ListFormModelTest() override { Options().Internal = Saved; }

  // Members are built in this order and destroyed in reverse, so the services outlive the document
  // and the gallery, and the temporary folder exists before Pictures takes its path.
  TDocumentServices Services;
  TInternalOptions Saved;
  testsupport::TMessageScript Messages;
  testsupport::TempDir Clips;
  testsupport::TFixedBulletPictureFolders Pictures{Clips.Path()};
  TDoc Doc{true};
  // A pointer, so that construction can wait until the constructor body has reset the options.
  std::unique_ptr<TListGallery> Gallery;
};

TEST_F(ListFormModelTest, WithoutAListTheDialogExplainsAndHandsOutNoList) {
  // Explanation is the number that NoListExplanation() gives and NoListText() turns into words;
  // Start is only the beginning of those words.
  struct TCase {
    const TAutoList* List;
    int Explanation;
    const char* Start;
  };
  const TCase cases[] = {{nullptr, 1, "The current specification is \"no list\"."},
                         {kMixedListPreview, 2, "The document selection contains multiple lists"}};
  for (const TCase& c : cases) {
    // lffApplyTo is passed in on purpose: the model has to drop it by itself when there is no
    // list.
    TListFormModel model(Doc, c.List, 3, *Gallery, lffGallery | lffApplyTo);
    EXPECT_FALSE(model.HasList());
    EXPECT_EQ(model.CurrentKind(), -1);
    EXPECT_EQ(model.NoListExplanation(), c.Explanation);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(std::string(TListFormModel::NoListText(c.Explanation)).rfind(c.Start, 0), 0u);
    EXPECT_FALSE(model.Flags() & lffApplyTo) << "no \"Apply changes to\" without a list";
    // Without a current kind the tiles are not narrowed to a group: 7 bulleted + 7 numbered + 5
    // outline lists = 19.
    EXPECT_EQ(model.GalleryTiles().size(), 19u) << "every gallery list";
    // A value that is no level index, so any write by TakeResult would show.
    int32_t level = -7;
    EXPECT_EQ(model.TakeResult(level), nullptr);
    EXPECT_EQ(level, -7) << "the level is left alone";
    // A tab gives its working copy: the gallery's default of that kind.
    model.SelectKind(1);
    ASSERT_TRUE(model.HasList());
    EXPECT_TRUE(model.CurrentList()->SameAs(*Gallery->DefaultList(1), false));
    EXPECT_EQ(model.GalleryTiles().size(), 7u) << "the numbered group";
  }
}

TEST_F(ListFormModelTest, TheWorkingCopiesStartFromTheListOrTheGalleryDefaults) {
  TAutoList list;
  list.Assign(*Gallery->List(1, 4));  // a)
  // Level 5 is asked for, but the list is a simple one, so the model has to bring the level down
  // to 0.
  TListFormModel model(Doc, &list, 5, *Gallery, lffGallery);
  EXPECT_EQ(model.CurrentKind(), 1);
  EXPECT_EQ(model.CurrentLevel(), 0) << "a simple list has one level";
  EXPECT_TRUE(model.WorkingList(1).SameAs(list, false));
  EXPECT_NE(&model.WorkingList(1), &list) << "a copy: the caller's list is never touched";
  EXPECT_TRUE(model.WorkingList(0).SameAs(*Gallery->DefaultList(0), false));
  EXPECT_TRUE(model.WorkingList(2).SameAs(*Gallery->DefaultList(2), false));
  // The edit goes to the working copy. The caller's list still starts at 1 below, while the list
  // handed out starts at 4.
  model.SetStartValue(4);
  EXPECT_EQ(list.Levels[0].StartValue, 1);
  // Starts at -1 so that the 0 expected at the end proves that TakeResult wrote the level.
  int32_t level = -1;
  const std::unique_ptr<TAutoList> result = model.TakeResult(level);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Levels[0].StartValue, 4);
  EXPECT_EQ(level, 0);
}

TEST_F(ListFormModelTest, SwitchingALevelsTypeBringsBackTheVersionTheUserHad) {
  TListFormModel model(Doc, Gallery->List(2, 0), 2, *Gallery, lffGallery);
  ASSERT_EQ(model.CurrentKind(), 2);
  EXPECT_EQ(model.CurrentLevel(), 2);
  EXPECT_EQ(model.EditedLevelIndex(), 2);
  // In a level text a character whose value is a level index stands for that level's number. Here
  // character 2 is the edited level's own number; keeping it in the text keeps the level numbered.
  model.SetLevelText(WideString(u"<") + char16_t(2) + u">");
  model.SetStartValue(6);
  // Switching to a bullet must set the numbered version aside whole, with both the text and the
  // start value 6, because the switch back below expects the two again.
  model.SetLevelType(true);
  EXPECT_TRUE(model.EditedLevelIsBullet());
  EXPECT_EQ(model.EditedLevel().LevelText.size(), 1u) << "the bullet row's level";
  model.SetLevelType(false);
  EXPECT_FALSE(model.EditedLevelIsBullet());
  EXPECT_EQ(model.EditedLevel().LevelText, WideString(u"<") + char16_t(2) + u">");
  EXPECT_EQ(model.EditedLevel().StartValue, 6);
  // The list's own levels stand in the rows: a numbered level comes back as the list had it.
  model.SelectLevel(4);
  // A copy, not a reference: the two switches that follow change the edited level, and a reference
  // would end up being compared with itself.
  const TListLevel original = model.EditedLevel();
  model.SetLevelType(true);
  model.SetLevelType(false);
  EXPECT_EQ(model.EditedLevel().NumberFormat, original.NumberFormat);
  EXPECT_EQ(model.EditedLevel().LevelText, original.LevelText);

  // A bullet level of a bulleted outline list takes the built-in number row: decimal, the numbers
  // of the levels down to it ("1.1.1.1.1.").
  TListFormModel bullets(Doc, Gallery->List(2, 2), 4, *Gallery, lffGallery);
  ASSERT_TRUE(bullets.EditedLevelIsBullet());
  bullets.SetLevelType(false);
  EXPECT_EQ(bullets.EditedLevel().NumberFormat, nfArabic);
  // Level index 4 is the fifth level: five number placeholders, each followed by a period, make 10
  // characters.
  EXPECT_EQ(bullets.EditedLevel().LevelText.size(), 10u);
  bullets.SetLevelType(true);
  EXPECT_EQ(bullets.EditedLevel().LevelText, Gallery->List(2, 2)->Levels[4].LevelText) << "its own bullet again";
}

TEST_F(ListFormModelTest, NumberStylesAndTheLevelsOwnNumberFollowEachOther) {
  TListFormModel model(Doc, Gallery->List(2, 0), 1, *Gallery, lffGallery);
  // One character of value 1, the placeholder for the number of level index 1, which is the level
  // this model edits.
  const WideString own(1, char16_t(1));
  EXPECT_EQ(model.EditedLevel().LevelText, own + u")");
  model.SetNumberStyle(nfNone);
  EXPECT_EQ(model.EditedLevel().LevelText, u")") << "(None) takes the level's own number out";
  // The lowest start value depends on the style: 0 while there is no number, 1 once style 4 is set
  // further down.
  EXPECT_EQ(model.StartValueMinimum(), 0);
  // Inserting the level's own number again gives decimal numbers back.
  const int32_t caret = model.InsertLevelNumber(1, 0);
  // InsertLevelNumber takes a level index and a caret position and returns the new caret. Inserted
  // at 0, the one-character placeholder leaves the caret at 1.
  EXPECT_EQ(caret, 1);
  EXPECT_EQ(model.EditedLevel().LevelText, own + u")");
  EXPECT_EQ(model.EditedLevel().NumberFormat, nfArabic);
  // Another level's number moves to the caret; the caret moves back past where it was.
  EXPECT_EQ(model.InsertLevelNumber(0, 2), 3);
  // Level 0's placeholder went in at caret 2, behind the parenthesis, which makes three characters
  // and a caret of 3.
  EXPECT_EQ(model.EditedLevel().LevelText, own + u")" + char16_t(0));
  // A level's number stands in the text once at most: the placeholder at index 2 is taken out and
  // put in at 0, so the text stays three characters long and the caret ends at 1.
  EXPECT_EQ(model.InsertLevelNumber(0, 0), 1);
  EXPECT_EQ(model.EditedLevel().LevelText, WideString(1, char16_t(0)) + own + u")");
  // Typing the level's own number away makes the style "(None)".
  model.SetLevelText(u"x)");
  EXPECT_EQ(model.EditedLevel().NumberFormat, nfNone);

  // A style chosen while the number is missing puts it back before a closing delimiter.
  struct TCase {
    // What the user typed, without the level's own number, so that the number is missing when the
    // style is chosen.
    std::u16string Text;
    std::u16string Expected;  // '#' marks the level's own number
  };
  // A closing character at the end does not settle the place alone: "." gives "#.", yet "a." gives
  // "a.#", with the number behind the period. In "()" the number goes between the two, and in
  // "x)." it goes between the parenthesis and the period.
  const TCase cases[] = {{u"", u"#"}, {u".", u"#."}, {u"()", u"(#)"}, {u"ab", u"ab#"}, {u"a.", u"a.#"}, {u"x).", u"x)#."}};
  for (const TCase& c : cases) {
    // Setting a text without the own number first turns the style to nfNone, so each round starts
    // from a missing number whatever the round before left behind.
    model.SetLevelText(WideString(c.Text.begin(), c.Text.end()));
    model.SetNumberStyle(4);
    WideString expected(c.Expected.begin(), c.Expected.end());
    // Each '#' becomes character 1, the placeholder, so a case cannot use '#' as literal text.
    for (char16_t& ch : expected)
      if (ch == u'#') ch = 1;
    EXPECT_EQ(model.EditedLevel().LevelText, expected) << std::string(c.Text.begin(), c.Text.end());
    EXPECT_EQ(model.EditedLevel().NumberFormat, 4);
    EXPECT_EQ(model.StartValueMinimum(), 1);
  }
}

TEST_F(ListFormModelTest, IndentsMoveTheTextOrTheLabel) {
  TListFormModel model(Doc, Gallery->List(1, 0), 0, *Gallery, lffGallery);
  // The label stands at the left indent plus the first-line indent: 720 - 360 = 360.
  EXPECT_EQ(model.LabelPosition(), 360);
  EXPECT_EQ(model.TextIndent(), 720);
  // Moving the text must leave the label alone, so the first-line indent takes up the difference:
  // 360 - 1000 = -640.
  model.SetTextIndent(1000);
  EXPECT_EQ(model.LabelPosition(), 360) << "the number stays where it was";
  EXPECT_EQ(model.EditedLevel().ParFormat[psFirstIndent], -640);
  // The other way round, the text stays at 1000 and only the first-line indent changes: 100 - 1000
  // = -900.
  model.SetLabelPosition(100);
  EXPECT_EQ(model.TextIndent(), 1000);
  EXPECT_EQ(model.EditedLevel().ParFormat[psFirstIndent], -900);
}

TEST_F(ListFormModelTest, AddingADuplicateAsksFirstAndNoAddsNothing) {
  // The model opens on a copy of a gallery list, so its current list has an identical twin at
  // index 2 of the numbered group.
  TListFormModel model(Doc, Gallery->List(1, 2), 0, *Gallery, lffGallery);
  const int32_t lists = Gallery->Doc().ListCount();
  ASSERT_TRUE(model.IsCommandEnabled(lfcAddToGallery));
  // The answer has to be queued before the command runs, because the question is asked inside
  // ExecuteCommand.
  Messages.Presenter.Click(mbkNo);
  EXPECT_FALSE(model.ExecuteCommand(lfcAddToGallery));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text.rfind("The List Gallery already contains a list with identical formatting.", 0), 0u);
  EXPECT_EQ(Gallery->Doc().ListCount(), lists);
  EXPECT_EQ(model.HighlightedTile(), 2) << "the identical list is highlighted";
  EXPECT_FALSE(model.GalleryChanged());
  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(model.ExecuteCommand(lfcAddToGallery));
  EXPECT_EQ(Gallery->Doc().ListCount(), lists + 1);
  // The group held tiles 0 to 6, so the list added at its end becomes tile 7.
  EXPECT_EQ(model.HighlightedTile(), 7) << "the copy joins its group at the end";
  EXPECT_TRUE(Gallery->Modified());
  EXPECT_TRUE(model.GalleryChanged());
  // A list the gallery lacks goes in without a question.
  model.SetStartValue(9);
  // The start value 9 makes the current list differ from the gallery's lists. The count of shown
  // messages stays at the two duplicate questions from above.
  EXPECT_TRUE(model.ExecuteCommand(lfcAddToGallery));
  EXPECT_EQ(Messages.Presenter.Shown.size(), 2u);
}

TEST_F(ListFormModelTest, TheDefaultTileCannotBeDeletedOrMadeTheDefaultAgain) {
  // lffNoListTile puts a null tile in front, which shifts the others by one: tile n shows List(1,
  // n - 1).
  TListFormModel model(Doc, Gallery->List(1, 0), 0, *Gallery, lffGallery | lffNoListTile);
  const std::vector<const TAutoList*> tiles = model.GalleryTiles();
  ASSERT_EQ(tiles.size(), 8u);
  EXPECT_EQ(tiles[0], nullptr) << "the no-list tile";
  EXPECT_TRUE(model.TileIsDefault(1));
  EXPECT_FALSE(model.TileIsDefault(2));
  struct TCase {
    int32_t Tile;
    int32_t Command;
    bool Enabled;
  };
  // Tile 1 equals the current list and is the default, hence no load and no set-as-default. Tiles
  // 1 and 7 are the ends of the group, so each can move only inwards. Delete stays enabled for the
  // default, since the refusal comes as a message when it runs. Tile -1 means no highlight, and
  // restore is off while the gallery is unmodified.
  const TCase cases[] = {{0, lfcLoad, true},       {0, lfcDelete, false},     {0, lfcEdit, false},
                         {1, lfcLoad, false},      {1, lfcSetDefault, false}, {1, lfcDelete, true},
                         {1, lfcMoveLeft, false},  {1, lfcMoveRight, true},   {7, lfcMoveRight, false},
                         {2, lfcSetDefault, true}, {-1, lfcLoad, false},      {2, lfcRestore, false}};
  for (const TCase& c : cases) {
    model.HighlightTile(c.Tile);
    EXPECT_EQ(model.IsCommandEnabled(c.Command), c.Enabled) << c.Tile << " " << c.Command;
  }
  // Deleting the default says why not; another tile is deleted after a Yes.
  model.HighlightTile(1);
  // Nothing is deleted here, so the highlight and the group are as before for the next deletion.
  EXPECT_FALSE(model.ExecuteCommand(lfcDelete));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text,
            "The selected list cannot be deleted because it is the default simple numbered list in the List Gallery.");
  model.HighlightTile(7);
  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(model.ExecuteCommand(lfcDelete));
  EXPECT_EQ(Messages.Presenter.Shown.back().Text, "Are you sure that you want to delete the selected list from the List Gallery?");
  // Seven numbered lists less one leaves 6. With the no-list tile in front the last tile is now 6,
  // where the highlight has to move from 7.
  EXPECT_EQ(Gallery->Count(1), 6);
  EXPECT_EQ(model.HighlightedTile(), 6) << "the last tile went: the previous one is highlighted";
  // The deletion marked the gallery as modified, which is what enables restoring; in the table
  // above the same command was off.
  EXPECT_TRUE(model.IsCommandEnabled(lfcRestore));
  // Restoring asks as well and needs its own queued answer.
  Messages.Presenter.Click(mbkYes);
  EXPECT_TRUE(model.ExecuteCommand(lfcRestore));
  EXPECT_EQ(Gallery->Count(1), 7);
  EXPECT_FALSE(Gallery->Modified());
}

// The "set as default" hint names the kind of the highlighted list; the no-list tile and no
// highlight leave the command's own hint.
TEST_F(ListFormModelTest, TheSetAsDefaultHintNamesTheHighlightedListsKind) {
  // Tiles are numbered with the no-list tile as 0, so tile 1 is the first list of the kind.
  struct TCase {
    int32_t Kind;
    int32_t Tile;
    const char* Hint;
  };
  const TCase cases[] = {{0, 1, "Set as default simple bulleted list format"},
                         {1, 2, "Set as default simple numbered list format"},
                         {2, 1, "Set as default outline list format"},
                         {1, 0, ""},
                         {1, -1, ""}};
  for (const TCase& c : cases) {
    // The model opens on a list of the kind under test because the tiles it shows are those of the
    // current kind.
    TListFormModel model(Doc, Gallery->List(c.Kind, 0), 0, *Gallery, lffGallery | lffNoListTile);
    model.HighlightTile(c.Tile);
    EXPECT_EQ(model.SetDefaultHint(), c.Hint) << c.Kind << " " << c.Tile;
  }
}

TEST_F(ListFormModelTest, LoadingATileMakesItTheCurrentListAndTheNoListTileClearsIt) {
  TListFormModel model(Doc, Gallery->List(1, 0), 0, *Gallery, lffGallery | lffNoListTile);
  // Tile 5 is List(1, 4), because the no-list tile takes position 0.
  model.HighlightTile(5);
  ASSERT_TRUE(model.ExecuteCommand(lfcLoad));
  EXPECT_TRUE(model.CurrentList()->SameAs(*Gallery->List(1, 4), false));
  EXPECT_FALSE(model.IsCommandEnabled(lfcLoad)) << "the tile equals the current list";
  model.HighlightTile(0);
  ASSERT_TRUE(model.ExecuteCommand(lfcLoad));
  EXPECT_FALSE(model.HasList());
  int32_t level = 0;
  // Loading the no-list tile counts as a choice: OK hands out no list, although the dialog was
  // opened with one.
  EXPECT_EQ(model.TakeResult(level), nullptr);
}

TEST_F(ListFormModelTest, TheNumberStylesOfferTheWordFormatsInTheCaretsLanguage) {
  // The choice of styles does not depend on a list, so the model can be opened without one.
  TListFormModel model(Doc, nullptr, 0, *Gallery, lffGallery);
  const std::vector<TNumberStyleItem> styles = model.NumberStyles();
  ASSERT_EQ(styles.size(), 10u);
  // Codes in display order. Position and code differ: position 5 holds code 4, the letters style,
  // so the captions below are looked up by position.
  const int32_t codes[] = {255, 0, 1, 2, 3, 4, 5, 6, 7, 22};
  for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(styles[i].Code, codes[i]) << i;
  EXPECT_EQ(styles[5].Caption, "a, b, c, ...");
  EXPECT_EQ(styles[6].Caption, "1st, 2nd, 3rd, ...");
  EXPECT_EQ(styles[7].Caption, "One, Two, Three, ...");
}

TEST_F(ListFormModelTest, ABulletSymbolReplacesThePictureAndStartsFromTheLevelsOwn) {
  struct TCase {
    const char* Name;
    bool Picked;
  };
  for (const TCase& c : {TCase{"picked", true}, TCase{"cancelled", false}}) {
    // A copy of the gallery's level, so the edits below leave the gallery as it is.
    TListLevel level = Gallery->List(0, 1)->Levels[0];  // a Symbol bullet
    // The level keeps its Symbol character and font beneath the picture, and those are what the
    // picker must be offered.
    level.BulletPicture = Doc.NewPicture();
    AnsiString offeredFont;
    char16_t offered = 0;
    // The picker overwrites font and symbol in both cases and differs only in what it returns. A
    // cancelled picker must therefore leave no trace in the level, whatever it wrote into its
    // arguments.
    const bool changed = ChooseBulletSymbol(level, [&](AnsiString& font, char16_t& symbol) {
      offeredFont = font;
      offered = symbol;
      font = "Wingdings";
      symbol = 0xF0FC;
      return c.Picked;
    });
    EXPECT_EQ(changed, c.Picked) << c.Name;
    EXPECT_EQ(offeredFont, "Symbol") << c.Name;
    // Only the low byte is compared, because a symbol font's character may be stored with a high
    // byte, as in 0xF0FC above.
    EXPECT_EQ(offered & 0xFF, 0xB0) << c.Name;
    if (c.Picked) {
      EXPECT_EQ(level.BulletPicture, nullptr) << "the picture goes";
      EXPECT_EQ(level.LevelText, WideString(1, char16_t(0xF0FC)));
      // The level holds a font number, not a name; the font manager turns it back into the name.
      EXPECT_EQ(FontManager->Font(level.CharFormat[csFont]).Name, "Wingdings");
    } else {
      EXPECT_NE(level.BulletPicture, nullptr) << "nothing changes";
    }
  }
  // A level without text or font starts from a space in Arial.
  TListLevel empty;
  AnsiString font;
  // Starts at 1 so that the space expected below must have come from ChooseBulletSymbol.
  char16_t symbol = 1;
  ChooseBulletSymbol(empty, [&](AnsiString& f, char16_t& s) {
    font = f;
    symbol = s;
    return false;
  });
  EXPECT_EQ(font, "Arial");
  EXPECT_EQ(symbol, u' ');
  EXPECT_FALSE(ChooseBulletSymbol(empty, nullptr)) << "no picker, no change";
}

// The font buttons: the Font dialog gets the edited level's own label format and its label as
// the sample; OK puts the format into that level of the working copy only, Cancel changes
// nothing, and a picture bullet (no font to format) or no list never opens the dialog.
TEST_F(ListFormModelTest, TheFontButtonsFormatTheEditedLevelsLabel) {
  // A list with known numbers, so that the sample can be worked out: level 0 is decimal from 1 and
  // gives "1", level 1 uses letters from 3 and gives "c", and the text, placeholder 0, period,
  // placeholder 1, parenthesis, becomes "1.c)".
  TAutoList outline;
  outline.Assign(*Gallery->List(2, 0));
  outline.Levels[0].NumberFormat = nfArabic;
  outline.Levels[0].StartValue = 1;
  outline.Levels[1].NumberFormat = 4;  // a, b, c
  outline.Levels[1].StartValue = 3;
  outline.Levels[1].LevelText = WideString(1, char16_t(0)) + u"." + char16_t(1) + u")";
  // A picture bullet would rule out font editing altogether, so the level must have none.
  outline.Levels[1].BulletPicture = nullptr;
  // Italic marks this level's format, so the test can tell that this one is offered to the dialog.
  outline.Levels[1].CharFormat[csItalic] = 1;
  struct TCase {
    const char* Name;
    bool Ok;
  };
  for (const TCase& c : {TCase{"OK", true}, TCase{"Cancel", false}}) {
    // A new model for each round, so the format accepted under OK does not carry over into the
    // Cancel round.
    TListFormModel model(Doc, &outline, 1, *Gallery, lffGallery);
    ASSERT_EQ(model.EditedLevelIndex(), 1) << c.Name;
    EXPECT_TRUE(model.CanEditLevelFont()) << c.Name;
    EXPECT_EQ(model.LevelFontSample(), WideString(u"1.c)")) << c.Name;
    WideString offered;
    int32_t offeredItalic = -1;
    // The callback changes the format before it returns, even for Cancel. The model may put the
    // changes into the level only when the callback returns true.
    const bool changed = model.EditLevelFont([&](TCharFormat& format, const WideString& sample) {
      offered = sample;
      offeredItalic = format[csItalic];
      format[csBold] = 1;
      format[csSize] = 28;
      return c.Ok;
    });
    EXPECT_EQ(changed, c.Ok) << c.Name;
    EXPECT_EQ(offered, WideString(u"1.c)")) << c.Name;
    EXPECT_EQ(offeredItalic, 1) << c.Name << ": the level's own format is offered";
    const TAutoList& working = model.WorkingList(2);
    EXPECT_EQ(working.Levels[1].CharFormat[csBold], c.Ok ? 1 : outline.Levels[1].CharFormat[csBold]) << c.Name;
    EXPECT_EQ(working.Levels[1].CharFormat[csSize], c.Ok ? 28 : outline.Levels[1].CharFormat[csSize]) << c.Name;
    EXPECT_EQ(working.Levels[1].CharFormat[csItalic], 1) << c.Name << ": what the dialog kept stays";
    EXPECT_TRUE(working.Levels[0].CharFormat == outline.Levels[0].CharFormat) << c.Name << ": only the edited level";
    EXPECT_NE(outline.Levels[1].CharFormat[csSize], 28) << c.Name << ": the caller's list is never touched";
    int32_t level = 0;
    const std::unique_ptr<TAutoList> result = model.TakeResult(level);
    ASSERT_NE(result, nullptr) << c.Name;
    EXPECT_EQ(result->Levels[1].CharFormat[csBold], working.Levels[1].CharFormat[csBold]) << c.Name << ": OK hands it out";
  }

  // A character bullet has a font to format, a picture bullet none; without a list there is no
  // level at all.
  TAutoList bullets;
  bullets.Assign(*Gallery->List(0, 1));
  TListFormModel withSymbol(Doc, &bullets, 0, *Gallery, lffGallery);
  ASSERT_TRUE(withSymbol.EditedLevelIsBullet());
  EXPECT_TRUE(withSymbol.CanEditLevelFont());
  EXPECT_EQ(withSymbol.LevelFontSample(), bullets.Levels[0].LevelText);
  // The picture goes into the list after withSymbol was built. That model works on its own copy,
  // so it still has a character bullet and is used again at the end.
  bullets.Levels[0].BulletPicture = Doc.NewPicture();
  TListFormModel withPicture(Doc, &bullets, 0, *Gallery, lffGallery);
  TListFormModel withoutList(Doc, nullptr, 0, *Gallery, lffGallery);
  for (TListFormModel* model : {&withPicture, &withoutList}) {
    EXPECT_FALSE(model->CanEditLevelFont());
    bool asked = false;
    // The callback would record the call and also answer OK, so a dialog opened by mistake would
    // show in both checks.
    EXPECT_FALSE(model->EditLevelFont([&](TCharFormat&, const WideString&) { return asked = true; }));
    EXPECT_FALSE(asked) << "the Font dialog never opens";
  }
  // This model does allow font editing, so the missing callback alone accounts for the false.
  EXPECT_FALSE(withSymbol.EditLevelFont(nullptr)) << "no Font dialog, no change";
}

// A style's list: the lists other styles carry are the second tab's tiles; associating one
// copies it into the working copy, cautions once (optional message 35) and takes the edit at
// OK; dissociating goes back to the gallery; the explanations without a list name the ways.
class ListFormStyleTest : public ListFormModelTest {
protected:
  // The base constructor has already set up the document and the gallery. Two styles carry a list,
  // at levels 0 and 2, while "Edited" and "Plain" carry none, so exactly two lists are there to be
  // offered.
  ListFormStyleTest() {
    Bullets = Doc.NewList();
    Bullets->Assign(*Gallery->DefaultList(0));
    Outline = Doc.NewList();
    Outline->Assign(*Gallery->DefaultList(2));
    Bind(Add("Bulleted Para"), Bullets, 0);
    Bind(Add("Outline Two"), Outline, 2);
    Edited = Add("Edited");
    Add("Plain");
  }
  int32_t Add(const char* name) {
    TStyle& style = *Doc.Styles().AddNew();
    style.Name = style.DisplayName = name;
    style.BasedOn = 0;
    return style.Index();
  }
  // A style refers to its list by the list's handle, not by a pointer or an index, with the level
  // kept as a separate property.
  void Bind(int32_t style, const TAutoList* list, int32_t level) {
    Doc.Styles()[style]->ParFormat[psList] = static_cast<int32_t>(list->Handle);
    Doc.Styles()[style]->ParFormat[psListLevel] = level;
  }
  // Both lists come from Doc.NewList(), and the tests compare these very pointers, not just equal
  // content.
  TAutoList* Bullets = nullptr;
  TAutoList* Outline = nullptr;
  int32_t Edited = -1;
};

TEST_F(ListFormStyleTest, TheSecondTabOffersOtherStylesListsAndAssociatingOneCautionsOnce) {
  TListFormModel model(Doc, nullptr, 0, *Gallery, lffGallery);
  // The call that puts the model into style mode: it names the style being edited and the list it
  // is associated with, here none.
  model.EditForStyle(Doc.Styles(), Edited, "Edited", nullptr);
  EXPECT_EQ(model.NoListExplanation(), 4) << "three ways: the style-controlled formats too";
  EXPECT_EQ(model.StyleLists(), (std::vector<TAutoList*>{Bullets, Outline}));
  EXPECT_EQ(model.GalleryTab(), 0) << "not associated: the gallery first";
  model.SelectGalleryTab(1);
  // The tiles follow the order of StyleLists(), so tile 1, highlighted below, is Outline.
  ASSERT_EQ(model.GalleryTiles().size(), 2u);
  EXPECT_FALSE(model.IsCommandEnabled(lfcAssociate)) << "no tile highlighted";
  EXPECT_FALSE(model.IsCommandEnabled(lfcDissociate));
  EXPECT_FALSE(model.IsCommandEnabled(lfcLoad)) << "the gallery's commands belong to the first tab";
  model.HighlightTile(1);
  ASSERT_TRUE(model.IsCommandEnabled(lfcAssociate));
  ASSERT_TRUE(model.ExecuteCommand(lfcAssociate));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text.rfind("A word of caution. You have associated the \"Edited\" style with", 0), 0u);
  // The association points at the document's own list, while the current list, compared by content
  // below, is the working copy.
  EXPECT_EQ(model.AssociatedList(), Outline);
  EXPECT_EQ(model.CurrentKind(), 2);
  EXPECT_TRUE(model.CurrentList()->SameAs(*Outline, false));
  EXPECT_FALSE(model.IsCommandEnabled(lfcAssociate)) << "already associated with that tile";
  EXPECT_FALSE(model.ShowsStyleHint());
  EXPECT_FALSE(model.GalleryChanged()) << "the gallery is untouched";

  // The preview names the styles of the associated format and the edited style at its level.
  model.SelectLevel(4);
  TGenerateListPreviewOptions names;
  model.CollectStyleNames(model.CurrentList(), names);
  // "Outline Two" comes from the document with its bound level 2. "Edited" is not bound to the
  // list there; it is added with the level selected in the dialog, 4. "Bulleted Para" carries the
  // other list and stays out.
  ASSERT_EQ(names.StyleNames.Count(), 2);
  EXPECT_EQ(names.StyleNames[0], "Outline Two");
  EXPECT_EQ(TGenerateListPreviewOptions::LevelOfEntry(names.StyleNames, 0), 2);
  EXPECT_EQ(names.StyleNames[1], "Edited");
  EXPECT_EQ(TGenerateListPreviewOptions::LevelOfEntry(names.StyleNames, 1), 4);

  // OK: the edit goes into the associated list of the document.
  model.SetStartValue(6);
  int32_t level = -1;
  const std::unique_ptr<TAutoList> result = model.TakeResult(level);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(level, 4);
  // Unlike in the plain dialog, where the caller's list stays as it was, OK writes the edit into
  // Outline itself, so the other style that carries this list gets it too.
  EXPECT_EQ(Outline->Levels[4].StartValue, 6);
  EXPECT_TRUE(Outline->SameAs(*result, false));
}

TEST_F(ListFormStyleTest, TheStylesOwnListOpensAssociatedAndDissociatingReturnsToTheGallery) {
  TListFormModel model(Doc, Bullets, 0, *Gallery, lffGallery);
  model.EditForStyle(Doc.Styles(), Edited, "Edited", Bullets);
  EXPECT_EQ(model.AssociatedList(), Bullets);
  EXPECT_EQ(model.GalleryTab(), 1);
  EXPECT_EQ(model.HighlightedTile(), 0) << "the associated tile";
  // Dissociating needs no tile to be chosen and, unlike associating, shows no message.
  ASSERT_TRUE(model.ExecuteCommand(lfcDissociate));
  EXPECT_EQ(model.AssociatedList(), nullptr);
  EXPECT_EQ(model.GalleryTab(), 0);
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  int32_t level = 0;
  const std::unique_ptr<TAutoList> result = model.TakeResult(level);
  // Dissociating drops the link but not the formatting: there is still a current list to hand out.
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result.get(), Bullets) << "a copy of its own, not the other style's list";

  // A style with no other style carrying a list: two ways, no second tab.
  TDoc plain(true);
  // A fresh document in which no style carries a list, so the explanation drops from 4 to 3 and
  // the request for the second tab is ignored.
  plain.InitNew();
  TListFormModel alone(plain, nullptr, 0, *Gallery, lffGallery);
  alone.EditForStyle(plain.Styles(), 0, "Normal", nullptr);
  EXPECT_EQ(alone.NoListExplanation(), 3);
  alone.SelectGalleryTab(1);
  EXPECT_EQ(alone.GalleryTab(), 0);
  alone.SelectKind(2);
  EXPECT_TRUE(alone.ShowsStyleHint()) << "an outline list of a style not associated";
}

TEST_F(ListFormStyleTest, ApplyChangesToIsFixedForAStylesListAndRememberedOtherwise) {
  const int32_t saved = Options().Internal.ApplyListDestination;
  // A list a style carries: the selected paragraphs only.
  {
    // The dialog is not opened for a style here; it is enough that the style "Bulleted Para"
    // carries this list. Both choices are still listed, but the first is fixed and setting another
    // has no effect.
    TListFormModel model(Doc, Bullets, 0, *Gallery, lffGallery | lffApplyTo);
    EXPECT_EQ(model.ApplyChoices(), (std::vector<AnsiString>{"current paragraph", "whole list"}));
    EXPECT_EQ(model.ApplyChoice(), 0);
    EXPECT_FALSE(model.ApplyChoiceEnabled());
    model.SetApplyChoice(1);
    EXPECT_EQ(model.ApplyChoice(), 0);
  }
  // Another list: the choice made last time, remembered at OK.
  TAutoList* own = Doc.NewList();
  // No style refers to this list, which is what leaves the choice open.
  own->Assign(*Gallery->DefaultList(1));
  // The remembered value is 1, to tell it apart from the fixed 0 of the first case.
  Options().Internal.ApplyListDestination = 1;
  {
    TListFormModel model(Doc, own, 0, *Gallery, lffGallery | lffApplyTo);
    EXPECT_TRUE(model.ApplyChoiceEnabled());
    EXPECT_EQ(model.ApplyChoice(), 1);
    model.SetApplyChoice(0);
    int32_t level = 0;
    // Called for its side effect: the choice is written to the options when the result is taken,
    // and the returned list is dropped.
    model.TakeResult(level);
    EXPECT_EQ(Options().Internal.ApplyListDestination, 0);
  }
  // No list: no choice offered.
  TListFormModel none(Doc, nullptr, 0, *Gallery, lffGallery | lffApplyTo);
  EXPECT_FALSE(none.Flags() & lffApplyTo);
  Options().Internal.ApplyListDestination = saved;
}

}  // namespace
