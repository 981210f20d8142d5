/*
 * Checks that options are edited on a copy and reach the live ones only when they should. A test
 * fills the live options, builds the model from them, edits through its methods or its Copy, then
 * calls Accept or Cancel and looks at the live options and at what the recording host noted.
 * Messages go to a scripted presenter, so an answer has to be queued before the call that asks.
 * Colours can be applied before OK, and other dialogs may change the live options meanwhile, so
 * both endings are also tested against such changes.
 */
#include "shell/settings/OptionsEditorModel.h"

#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "shell/desktop/ProgramRestart.h"
#include "shell/settings/BuiltinColorSchemes.h"
#include "support/RecordingOptionsEditorHost.h"

namespace {

// The colours a scheme text gives (a text may end in undefined colours or leave them off).
std::array<int32_t, kColorSchemeSlots> ColorsOf(const AnsiString& text) {
  TColorScheme scheme;
  scheme.LoadFromText(text);
  return scheme.Colors;
}

// GoogleTest builds a new fixture for each test, so options, host and presenter start fresh. The
// message presenter and the queued restart live outside it and need the cleaning up in TearDown.
class OptionsEditorModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&presenter);
    // The host is pointed at the same options object the model is built from, so both see one live
    // state.
    host.Live = &live;
  }
  void TearDown() override {
    // The presenter is a member of the fixture and dies with it, so the global pointer must be
    // cleared first.
    SetMessagePresenter(nullptr);
    // A restart queued by one test would otherwise still be queued in the next.
    DropProgramRestart();
  }
  // Gives every message shown so far, in order. A test that cares only for later ones clears
  // presenter.Shown first.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
  // Plays the running program's options. Tests also write to it after the model is built, to act
  // as another dialog.
  TOptions live;
  testsupport::TRecordingOptionsEditorHost host;
  TScriptedMessagePresenter presenter;
};

// ---- the three bit sets

TEST_F(OptionsEditorModelTest, SpecialSymbolBoxesShowTheLowBitsAndAreWrittenAs255LessTheUncheckedOnes) {
  // Box i stands for bit i, and the value written is 255 less the bits of the unchecked boxes. For
  // 0x0A, boxes 1 and 3 are checked; the others add up to 1 + 4 + 16 + 32 = 53, and 255 - 53 is
  // 202, or 0xCA.
  struct TCase {
    int32_t stored;
    bool boxes[6];
    bool all;
    int32_t written;  // after OK with nothing changed
  } cases[] = {
      {0x0A, {false, true, false, true, false, false}, false, 0xCA},
      {0xFF, {true, true, true, true, true, true}, true, 0xFF},
      {0x3F, {true, true, true, true, true, true}, true, 0xFF},
      {0x00, {false, false, false, false, false, false}, false, 0xC0},
  };
  for (const TCase& c : cases) {
    live.View.SpecSymbTypesEx = c.stored;
    TOptionsEditorModel model(live, host);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(model.SpecialSymbol(i), c.boxes[i]) << c.stored << " box " << i;
    EXPECT_EQ(model.AllSpecialSymbols(), c.all) << c.stored;
    // Accepting without an edit still rewrites the value, so 0x3F comes back as 0xFF although the
    // same boxes are checked.
    model.Accept();
    EXPECT_EQ(live.View.SpecSymbTypesEx, c.written) << c.stored;
  }
  live.View.SpecSymbTypesEx = 0xFF;
  TOptionsEditorModel model(live, host);
  // The copy is already in the written form after each setter: 255 - 4 is 0xFB, all six off is 255
  // - 63 = 0xC0, and box 5 then adds 32 for 0xE0.
  model.SetSpecialSymbol(2, false);
  EXPECT_FALSE(model.AllSpecialSymbols());
  EXPECT_EQ(model.Copy.View.SpecSymbTypesEx, 0xFB);
  model.SetAllSpecialSymbols(false);
  EXPECT_EQ(model.Copy.View.SpecSymbTypesEx, 0xC0);
  model.SetSpecialSymbol(5, true);
  EXPECT_EQ(model.Copy.View.SpecSymbTypesEx, 0xE0);
  model.SetAllSpecialSymbols(true);
  EXPECT_EQ(model.Copy.View.SpecSymbTypesEx, 0xFF);
}

// The bits are stored the other way round from the boxes: a set bit means the item stays visible.
// With 128 only bit 7 is set, so boxes 0 to 6 are checked and box 7 is not.
TEST_F(OptionsEditorModelTest, AFullScreenBoxIsCheckedWhenItsBitIsClearAndCheckingClearsIt) {
  live.View.FS_GUI = 128;  // only the taskbar stays in full screen
  TOptionsEditorModel model(live, host);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(model.FullScreenHides(i)) << i;
  EXPECT_FALSE(model.FullScreenHides(7));
  model.SetFullScreenHides(7, true);
  EXPECT_EQ(model.Copy.View.FS_GUI, 0);
  model.SetFullScreenHides(0, false);
  model.SetFullScreenHides(6, false);
  // Unchecking boxes 0 and 6 sets their bits: 1 + 64 = 65, or 0x41.
  EXPECT_EQ(model.Copy.View.FS_GUI, 0x41);
  EXPECT_FALSE(model.FullScreenHides(0));
  EXPECT_TRUE(model.FullScreenHides(1));
  model.Accept();
  EXPECT_EQ(live.View.FS_GUI, 0x41);
}

TEST_F(OptionsEditorModelTest, SpellcheckBoxesMapToTheirBitsAndBit5IsAlwaysWritten) {
  // The bit is a mask, not a position. Bit 5 is 0x20: 0x01F0 already holds it, while 0x0000 gains
  // it on OK, giving 0x0120 with 0x100 checked and 0x0020 with nothing checked.
  struct TCase {
    int32_t stored;
    int32_t bit;
    bool before;
    bool check;
    int32_t written;
  } cases[] = {
      {0x01F0, 0x01, false, true, 0x01F1},   // ignore capitalised words
      {0x01F0, 0x40, true, false, 0x01B0},   // report doubled words
      {0x0000, 0x100, false, true, 0x0120},  // underline misspellings: bit 5 joins
      {0x0000, 0x10, false, false, 0x0020},
      {0x21F0, 0x08, false, true, 0x21F8},   // a bit the page does not show stays
  };
  for (const TCase& c : cases) {
    // The last round's Accept wrote to the live options, so each case stores its own value before
    // building a new model.
    live.SpellFlags2 = c.stored;
    TOptionsEditorModel model(live, host);
    EXPECT_EQ(model.SpellFlag(c.bit), c.before) << std::hex << c.stored << " bit " << c.bit;
    model.SetSpellFlag(c.bit, c.check);
    model.Accept();
    EXPECT_EQ(live.SpellFlags2, c.written) << std::hex << c.stored << " bit " << c.bit;
  }
}

// ---- Zidad Uvud needs spell-as-you-type

TEST_F(OptionsEditorModelTest, UncheckingSpellAsYouTypeAsksAboutZidadUvudAndNoKeepsBoth) {
  // Spell-as-you-type is bit 0x80, which 0x01F0 contains, so the box starts checked.
  live.SpellFlags2 = 0x01F0;
  live.Edit.ZidadUvud = true;
  TOptionsEditorModel model(live, host);
  // The question is asked inside SetSpellAsYouType, so its answer must be waiting beforehand.
  presenter.Click(mbkNo);
  // The result is the state the box ends up in, not whether the call succeeded: asked to uncheck,
  // it gives true because No kept it checked.
  EXPECT_TRUE(model.SetSpellAsYouType(false)) << "No leaves the box checked";
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text.rfind("Spellcheck-As-You-Type is required by the Quillora Zidad Uvud feature", 0), 0u);
  EXPECT_TRUE(model.SpellAsYouType());
  EXPECT_TRUE(model.Copy.Edit.ZidadUvud);

  // Yes switches both off and sets ZidadUvud_AutoDisabled, which tells this apart from a feature
  // the user turned off directly.
  presenter.Click(mbkYes);
  EXPECT_FALSE(model.SetSpellAsYouType(false));
  EXPECT_FALSE(model.SpellAsYouType());
  EXPECT_FALSE(model.Copy.Edit.ZidadUvud);
  EXPECT_TRUE(model.Copy.Edit.ZidadUvud_AutoDisabled);

  // Checking it again offers Zidad Uvud back.
  presenter.Shown.clear();
  presenter.Click(mbkYes);
  EXPECT_TRUE(model.SetSpellAsYouType(true));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Spellcheck-As-You-Type is now enabled. Would you like to also enable the Quillora "
                                               "Zidad Uvud feature (Tools | Zidad Uvud)?"}));
  EXPECT_TRUE(model.Copy.Edit.ZidadUvud);
  EXPECT_FALSE(model.Copy.Edit.ZidadUvud_AutoDisabled);
  EXPECT_TRUE(live.Edit.ZidadUvud) << "nothing reaches the live options before OK";
  model.Cancel();
  EXPECT_EQ(live.SpellFlags2, 0x01F0);
}

// Answering No to the offer refuses only Zidad Uvud: spell-as-you-type is still checked, and the
// auto-disabled mark stays set.
TEST_F(OptionsEditorModelTest, CheckingSpellAsYouTypeWithZidadUvudOffAndAnsweringNoLeavesZidadUvudOff) {
  live.SpellFlags2 = 0x0070;
  live.Edit.ZidadUvud = false;
  live.Edit.ZidadUvud_AutoDisabled = true;
  TOptionsEditorModel model(live, host);
  presenter.Click(mbkNo);
  EXPECT_TRUE(model.SetSpellAsYouType(true));
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_FALSE(model.Copy.Edit.ZidadUvud);
  EXPECT_TRUE(model.Copy.Edit.ZidadUvud_AutoDisabled);
  model.Accept();
  // Checking added 0x80 to 0x0070; bit 5 was there already.
  EXPECT_EQ(live.SpellFlags2, 0x00F0);
}

// The box has no field of its own but is read from the AutoSave interval, where 0 is unchecked.
TEST_F(OptionsEditorModelTest, SafeguardCheckedIsThreeMinutesAndUncheckedIsOff) {
  live.LoadSave.AutoSave = 0;
  TOptionsEditorModel model(live, host);
  EXPECT_FALSE(model.Safeguard());
  model.SetSafeguard(true);
  EXPECT_EQ(model.Copy.LoadSave.AutoSave, 3);
  // Another interval is set directly on the copy to show that unchecking drops it to 0 whatever it
  // was.
  model.Copy.LoadSave.AutoSave = 45;
  model.SetSafeguard(false);
  EXPECT_EQ(model.Copy.LoadSave.AutoSave, 0);
  EXPECT_FALSE(model.Safeguard());
}

// ---- colour schemes

TEST_F(OptionsEditorModelTest, TheBuiltInSchemesComeFirstAndReadTheirColours) {
  TOptionsEditorModel model(live, host);
  // The built-in schemes fill rows 0 to 16, so the first user scheme is at row 17 in the tests
  // below.
  ASSERT_EQ(model.Schemes().size(), 17u);
  EXPECT_EQ(model.Schemes()[1].Name, "Deep Blue");
  EXPECT_EQ(model.Schemes()[16].Name, "Plum Aroma");
  // "Deep Blue": auto text 0x00FFFF00, selection 0x00FFCC99 ... the last item at its default.
  EXPECT_EQ(model.Schemes()[1].Scheme.Colors[ceAutoText], 0x00FFFF00);
  EXPECT_EQ(model.Schemes()[1].Scheme.Colors[ceSelection], 0x00FFCC99);
  // A slot holding -1 has no colour of its own and uses the default.
  EXPECT_EQ(model.Schemes()[1].Scheme.Colors[ceRulerNewTabPosition], -1);
  // "Desert Soul" gives ten colours; the rest are the defaults.
  EXPECT_EQ(model.Schemes()[10].Scheme.Colors[9], 0x00C9F3F5);
  EXPECT_EQ(model.Schemes()[10].Scheme.Colors[10], -1);
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(model.Schemes()[static_cast<size_t>(i)].Scheme.Colors, ColorsOf(kBuiltinColorSchemes[static_cast<size_t>(i)].Colors)) << i;
  // The selected scheme is found by comparing colours, as nothing was chosen here.
  EXPECT_EQ(model.SelectedScheme(), 0) << "every colour at its default is \"Standard\"";
}

TEST_F(OptionsEditorModelTest, SchemeNamesAreCheckedAndASecondSaveUnderOneNameOverwrites) {
  // Numbers 1 and 3 are taken, which leaves a gap at 2 for the proposed name.
  live.Colors.UserSchemes = {{"Color Scheme 1", "000000FF"}, {"Color Scheme 3", "0000FF00"}};
  TOptionsEditorModel model(live, host);
  // No scheme has this colour, so the selection becomes -1 until the colours are saved under a
  // name.
  model.SetItemColor(ceAutoText, 0x123456);
  EXPECT_EQ(model.SelectedScheme(), -1);
  EXPECT_EQ(model.ProposedSchemeName(), "Color Scheme 2") << "the smallest number no scheme uses";

  EXPECT_FALSE(model.SaveSchemeAs("Deep Blue"));
  EXPECT_FALSE(model.SaveSchemeAs(""));
  EXPECT_TRUE(model.SaveSchemeAs("deep blue")) << "names compare exactly";
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "\"Deep Blue\" is the name of a built-in color scheme of Quillora.\rYou cannot modify built-in color schemes.",
                         "Please specify name for the color scheme."}));
  // 17 built-in and 2 stored schemes plus the new one make 20, with the new one last at row 19.
  ASSERT_EQ(model.Schemes().size(), 20u);
  EXPECT_EQ(model.SelectedScheme(), 19);
  EXPECT_EQ(model.ProposedSchemeName(), "deep blue") << "the user scheme shown last";

  model.SetItemColor(ceSelection, 0x654321);
  // Saving goes by name, so the existing entry is replaced in its place and keeps row 19.
  EXPECT_TRUE(model.SaveSchemeAs("deep blue"));
  ASSERT_EQ(model.Schemes().size(), 20u) << "the second save overwrote the first";
  EXPECT_EQ(model.Schemes()[19].Scheme.Colors[ceSelection], 0x654321);
  EXPECT_EQ(model.SelectedScheme(), 19);

  model.Accept();
  ASSERT_EQ(live.Colors.UserSchemes.size(), 3u);
  EXPECT_EQ(live.Colors.UserSchemes[2].Name, "deep blue");
  // Each colour is written as eight hex digits in slot order: 00123456 for the automatic text,
  // then 00654321 for the selection. The default slots after them are left off.
  EXPECT_EQ(live.Colors.UserSchemes[2].Data, "0012345600654321");
  EXPECT_EQ(live.Colors.Colors2, "0012345600654321");
}

TEST_F(OptionsEditorModelTest, BuiltInSchemesCannotBeDeletedAndUserOnesGo) {
  // The only user scheme, so it sits at row 17, just after the built-in ones.
  live.Colors.UserSchemes = {{"Mine", "000000FF"}};
  TOptionsEditorModel model(live, host);
  model.ChooseScheme(3);
  EXPECT_FALSE(model.DeleteSelectedScheme());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"The built-in color schemes of Quillora cannot be deleted."}));
  EXPECT_EQ(model.Schemes().size(), 18u);
  model.ChooseScheme(17);
  // The text 000000FF fills the first slot, which is the automatic text colour.
  EXPECT_EQ(model.Edited().Colors[ceAutoText], 0xFF);
  EXPECT_TRUE(model.DeleteSelectedScheme());
  EXPECT_EQ(model.Schemes().size(), 17u);
  // Deleting moves the selection to no other scheme. The proposed name is back at number 1, since
  // "Mine" never used a number.
  EXPECT_EQ(model.SelectedScheme(), -1);
  EXPECT_EQ(model.ProposedSchemeName(), "Color Scheme 1");
}

// When two schemes have equal colours, the chosen row wins as long as it still matches; otherwise
// the first match in the list does. So row 17 holds after it is chosen, but once a colour change
// has dropped the selection, going back to the same colours gives row 0.
TEST_F(OptionsEditorModelTest, AUserSchemeEqualToStandardShowsAsStandardUnlessItWasChosen) {
  live.Colors.UserSchemes = {{"Plain", ""}};
  live.Colors.Colors2 = "";
  TOptionsEditorModel model(live, host);
  EXPECT_EQ(model.SelectedScheme(), 0);
  model.ChooseScheme(17);
  EXPECT_EQ(model.SelectedScheme(), 17) << "the selected entry is tried first";
  model.SetItemColor(ceAutoText, 0x010101);
  EXPECT_EQ(model.SelectedScheme(), -1);
  // Passing -1 puts the slot back to its default.
  model.SetItemColor(ceAutoText, -1);
  EXPECT_EQ(model.SelectedScheme(), 0) << "with none selected, the first equal scheme";
}

TEST_F(OptionsEditorModelTest, CancelAfterApplyPutsTheColoursOfTheOpeningBack) {
  live.Colors.Colors2 = "000000FF";
  live.Colors.SmrtClrs = true;
  TOptionsEditorModel model(live, host);
  // Smart colours differ between copy and live options, so the host's notes show which setting was
  // in force at each repaint.
  model.Copy.Colors.SmrtClrs = false;
  model.ChooseScheme(1);
  // Applying writes the edited colours to the live options at once, before OK, so Cancel has
  // something to undo.
  model.ApplyColors();
  EXPECT_TRUE(model.ColorsApplied());
  EXPECT_EQ(ColorsOf(live.Colors.Colors2), ColorsOf(kBuiltinColorSchemes[1].Colors));
  model.Cancel();
  // The opening text itself comes back, not just equal colours, so it is compared as a string.
  EXPECT_EQ(live.Colors.Colors2, "000000FF");
  // One repaint comes from ApplyColors and one from Cancel.
  ASSERT_EQ(host.AppliedColors.size(), 2u);
  EXPECT_EQ(ColorsOf(host.AppliedColors[0]), ColorsOf(kBuiltinColorSchemes[1].Colors));
  EXPECT_EQ(host.AppliedColors[1], "000000FF");
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"colors plain", "colors smart"}))
      << "the dialog's smart-colour choice is in force while applied colours repaint";
}

TEST_F(OptionsEditorModelTest, CancelPutsBackWhatSubDialogsChangedAtOnceAndLeavesTheRest) {
  live.General.FontSizes = {16, 20, 24};
  live.Internal.OptMsgs = {0, 0x86};
  live.General.DocsToKeep = 10;
  TOptionsEditorModel model(live, host);
  model.Copy.General.DocsToKeep = 4;
  // Written straight to the live options, as the sub-dialogs do. Cancel has to restore these two
  // from their values at opening, while DocsToKeep was changed only in the copy and stays 10.
  live.General.FontSizes = {16, 18};
  live.Internal.OptMsgs = {0, 0};
  model.Cancel();
  EXPECT_EQ(live.General.FontSizes, (std::vector<int32_t>{16, 20, 24}));
  EXPECT_EQ(live.Internal.OptMsgs, (std::vector<uint8_t>{0, 0x86}));
  EXPECT_EQ(live.General.DocsToKeep, 10);
  EXPECT_TRUE(host.Calls.empty()) << "no colours were applied";
}

// Accept cannot simply assign the whole copy to the live options: the copy was taken at opening
// and would bring back the old font sizes and an old search history.
TEST_F(OptionsEditorModelTest, OkWritesThePagesAndKeepsWhatOthersChangedMeanwhile) {
  live.General.FontSizes = {16, 20};
  TOptionsEditorModel model(live, host);
  model.Copy.General.Measurements = 2;
  model.Copy.Edit.DragDrop = false;
  // Meanwhile: the font sizes dialog and the Find window.
  live.General.FontSizes = {16, 20, 28};
  live.FindReplace.FindHistory = {u"kept"};
  model.Accept();
  EXPECT_EQ(live.General.Measurements, 2);
  EXPECT_EQ(live.General.FontSizes, (std::vector<int32_t>{16, 20, 28}));
  EXPECT_EQ(live.FindReplace.FindHistory, (std::vector<WideString>{u"kept"}));
  // The whole list is compared, so an extra call or another order fails too. The refused drops
  // come from DragDrop being switched off above.
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"colors smart", "apply options", "toolbars rebuilt", "drops refused"}))
      << "changed font sizes rebuild the toolbars";
}

TEST_F(OptionsEditorModelTest, AFullScreenChangeInFullScreenLeavesAndEntersItAgainOnOk) {
  // Runs counts how often the full-screen command is sent: once to leave and once to enter makes
  // 2. Without a change, or outside full screen, it is not sent.
  struct TCase {
    bool fullScreen, change;
    int runs;
  } cases[] = {{true, true, 2}, {true, false, 0}, {false, true, 0}};
  for (const TCase& c : cases) {
    host.Calls.clear();
    host.InFullScreen = c.fullScreen;
    // Set again in every round, because the first case's Accept stores its change in the live
    // options.
    live.View.FS_GUI = 128;
    TOptionsEditorModel model(live, host);
    if (c.change) model.SetFullScreenHides(1, false);
    model.Accept();
    EXPECT_EQ(std::count(host.Calls.begin(), host.Calls.end(), "command 7000"), c.runs) << c.fullScreen << c.change;
  }
}

TEST_F(OptionsEditorModelTest, FavouriteFontsReachTheFontManagerOnlyOnOkAndWhenChanged) {
  {
    // The inner block ends the cancelled model before the second one is built. The host still has
    // its three fonts afterwards.
    TOptionsEditorModel model(live, host);
    model.SetFavoriteFonts({"Courier New"});
    model.Cancel();
    EXPECT_EQ(host.Fonts.size(), 3u);
  }
  TOptionsEditorModel model(live, host);
  EXPECT_FALSE(model.FavoriteFontsChanged);
  // Negating the live value makes this a change whichever way the option starts out.
  model.SetFavoriteFontsOnly(!live.General.FavFonts);
  // The flag covers the favourites-only switch as well as the list, which has not been touched
  // yet.
  EXPECT_TRUE(model.FavoriteFontsChanged);
  model.SetFavoriteFonts({"Courier New", "Arial"});
  model.Accept();
  EXPECT_EQ(host.Fonts, (std::vector<AnsiString>{"Courier New", "Arial"}));
  EXPECT_NE(std::find(host.Calls.begin(), host.Calls.end(), "toolbars rebuilt"), host.Calls.end());
}

TEST_F(OptionsEditorModelTest, SettingsSavedToAFileAreTheEditedOnesAndLoadingOneRestartsFromAnArgumentList) {
  TOptionsEditorModel model(live, host);
  model.Copy.General.UsrName = "Ada";
  model.ChooseScheme(2);
  // Saving passes the copy, with the chosen scheme's colours included, to the host. The live
  // options stay as they were, since OK was not pressed.
  ASSERT_TRUE(model.SaveToFile("/tmp/x/Quillora.ini"));
  EXPECT_EQ(host.SavedFileName, "/tmp/x/Quillora.ini");
  EXPECT_EQ(host.SavedToFile.General.UsrName, "Ada");
  EXPECT_EQ(ColorsOf(host.SavedToFile.Colors.Colors2), ColorsOf(kBuiltinColorSchemes[2].Colors));
  EXPECT_EQ(live.General.UsrName, "");
  // With an error code set, the host's save fails; the model then returns false and shows an error
  // message.
  host.SaveError = 13;
  EXPECT_FALSE(model.SaveToFile("/tmp/x/Quillora.ini"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);

  // The name holds spaces, quotes and a piece that looks like a switch, any of which would break
  // it up if the restart were one command line.
  const std::string file = "/tmp/my \"odd\" -dls settings.ini";
  presenter.Shown.clear();
  presenter.Click(mbkNo);
  EXPECT_FALSE(model.LoadFromFile(file));
  // The question comes before anything is queued, so No leaves no restart behind.
  EXPECT_FALSE(ProgramRestartQueued());
  presenter.Click(mbkYes);
  EXPECT_TRUE(model.LoadFromFile(file));
  EXPECT_EQ(Texts()[0], "Do you want to load the settings from \"" + file + "\", and restart Quillora?");
  EXPECT_TRUE(model.ExitRequested());
  // The file name is one element of the list and needs no quoting.
  EXPECT_EQ(QueuedRestartArgs(), (std::vector<std::string>{"-lsi", "-sfn", file}));
}

}  // namespace
