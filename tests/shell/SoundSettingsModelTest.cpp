/*
 * Drives the sound settings dialog's model against a real sound manager whose audio output, beeps
 * and message boxes are recorded. Tests that need a starting state put it into Manager.Settings,
 * with scheme and sound files in a temporary folder, before they build the model, since
 * construction loads the scheme and fixes what Cancel returns to. The model then edits the
 * manager's own settings, so results are read from those settings, from the samples heard, or from
 * the messages shown. The model works on list indexes, which IndexOf finds from event numbers.
 */
#include "shell/sounds/SoundSettingsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/sounds/SoundManager.h"
#include "support/MessageScript.h"
#include "support/RecordingAudioOut.h"
#include "support/RecordingSoundManagerHost.h"
#include "support/TestSupport.h"
#include "support/LevelWav.h"
#include "tools/SoundSchemeWriter.h"

namespace {

using testsupport::LevelWav;

class SoundSettingsModelTest : public ::testing::Test {
protected:
  SoundSettingsModelTest() : Manager(Out, Host) {}

  // Returns the full path, the form in which the settings keep scheme and override files.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    testsupport::WriteFileBytes(Dir / name, bytes);
    return (Dir / name).string();
  }
  // Gives -1 for an event the list leaves out. IconOf receives the result cast to size_t, where -1
  // would become a huge index, so it is asked just about listed events.
  int IndexOf(const TSoundSettingsModel& model, int32_t event) {
    const auto& events = model.Events();
    const auto found = std::find_if(events.begin(), events.end(), [event](const auto& entry) { return entry.first == event; });
    return found == events.end() ? -1 : int(found - events.begin());
  }
  // The sample levels heard since the last call.
  std::set<int16_t> Heard() {
    // Each test sound has its own sample level, so the set tells which sounds played: LevelWav(21)
    // is heard as {21}. Zero is dropped as silence, and the samples are cleared so that the next
    // call sees later sounds alone.
    Out.PullUntilSilent();
    std::set<int16_t> levels(Out.Samples.begin(), Out.Samples.end());
    levels.erase(0);
    Out.Samples.clear();
    return levels;
  }

  testsupport::TempDir Dir;
  testsupport::TMessageScript Messages;
  testsupport::TRecordingAudioOut Out;
  testsupport::TRecordingSoundManagerHost Host;
  // Built from Out and Host, so it has to stay declared after them: members are constructed in
  // this order and destroyed in reverse.
  TSoundManager Manager;
};

TEST_F(SoundSettingsModelTest, OpeningWithASchemeThatIsGoneAsksBeforeTheDialogShows) {
  const std::string gone = (Dir / "gone.qsn").string();
  // The name must be set before the model exists, because both questions come up while it is being
  // constructed. The answers are queued ahead for the same reason.
  Manager.Settings.SchemeFile = gone;
  Messages.Presenter.Click(mbkCancel);  // "Cannot open file"
  Messages.Presenter.Click(mbkNo);      // do not keep the scheme
  TSoundSettingsModel model(Manager);
  ASSERT_EQ(Messages.Presenter.Shown.size(), 2u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, "Cannot open file \"" + gone + "\".");
  // Finding the text at position 0 with rfind makes this a prefix test; the rest of the message is
  // left open.
  EXPECT_EQ(Messages.Presenter.Shown[1].Text.rfind("File \"" + gone + "\" is corrupted, or is not a valid data plugin.", 0), 0u);
  EXPECT_EQ(model.SchemeName(), "(None)");
  EXPECT_FALSE(model.CanRemoveScheme());
  // Cancel puts back the settings it found, the scheme's name with them.
  Messages.Presenter.Click(mbkCancel);
  // Going back to the missing scheme raises the two questions again, and this time Yes keeps its
  // name in the settings.
  Messages.Presenter.Click(mbkYes);
  model.Cancel();
  EXPECT_EQ(Manager.Settings.SchemeFile, gone);
}

TEST_F(SoundSettingsModelTest, TheListIsTheConfigurableEventsWithTheirStatePictures) {
  // Each event below is given a different state: 1000 has a scheme sound, 2000 a disabled scheme
  // sound, 2020 a custom file, 2060 a disabled custom file, 2040 is disabled without a sound, and
  // 2080 has nothing, which yields -1 for no picture.
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"WARNINGMSG", LevelWav(1)}, {"NEWDOC", LevelWav(2)}}));
  Manager.Settings.SetOverride(2020, WriteFile("open.wav", LevelWav(3)));
  Manager.Settings.DisabledEvents = {2000, 2040};
  Manager.Settings.SetOverride(2060, WriteFile("save.wav", LevelWav(4)));
  Manager.Settings.DisabledEvents.push_back(2060);
  TSoundSettingsModel model(Manager);
  ASSERT_EQ(model.Events().size(), 67u);
  EXPECT_EQ(model.SchemeName(), "s.qsn");
  EXPECT_TRUE(model.CanRemoveScheme());
  const struct {
    int32_t event;
    int icon;
  } cases[] = {{1000, 1}, {2000, 2}, {2020, 3}, {2060, 4}, {2040, 0}, {2080, -1}};
  for (const auto& c : cases) EXPECT_EQ(model.IconOf(size_t(IndexOf(model, c.event))), c.icon) << c.event;
  EXPECT_EQ(IndexOf(model, 12100), -1);  // letter keys share Keystroke
  EXPECT_EQ(model.Events()[0].second, "Program start");

  model.Select(IndexOf(model, 2020));
  EXPECT_EQ(model.CustomFile(), (Dir / "open.wav").string());
  EXPECT_TRUE(model.CanPlay());
  model.Select(IndexOf(model, 2080));
  EXPECT_EQ(model.CustomFile(), "");
  EXPECT_FALSE(model.CanPlay());
  model.Select(IndexOf(model, 1000));
  EXPECT_TRUE(model.CanPlay());  // the scheme's sound
  EXPECT_TRUE(model.SelectedEnabled());
}

TEST_F(SoundSettingsModelTest, ASecondCustomFileReplacesTheFirstAndClearRemovesIt) {
  TSoundSettingsModel model(Manager);
  model.Select(IndexOf(model, 2300));
  // The second call replaces the entry for event 2300 instead of adding one, so a single override
  // is left and clearing it empties the list.
  model.SetCustomFile("/sounds/one.wav");
  model.SetCustomFile("/sounds/two.wav");
  EXPECT_EQ(Manager.Settings.Overrides, (std::vector<TSoundOverride>{{"/sounds/two.wav", 2300}}));
  EXPECT_EQ(model.CustomFile(), "/sounds/two.wav");
  model.ClearCustomFile();
  EXPECT_TRUE(Manager.Settings.Overrides.empty());
}

TEST_F(SoundSettingsModelTest, DisableAllSilencesEveryListedEventAndEnableAllBringsThemBack) {
  // The scheme's one sound belongs to a letter key, which has no row of its own in the list.
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"TYPE_KEY_A", LevelWav(1)}}));
  TSoundSettingsModel model(Manager);
  model.DisableAll();
  ASSERT_EQ(Manager.Settings.DisabledEvents.size(), 67u);
  for (const auto& [event, name] : model.Events()) EXPECT_TRUE(Manager.Settings.IsDisabled(event)) << event;
  EXPECT_FALSE(Manager.Settings.IsDisabled(12100));  // no display name: not listed, not disabled
  EXPECT_FALSE(Manager.TypingSoundsEnabled());       // but every key stroke goes by Keystroke
  // The scheme has no sound for these two events, so if enabled they would reach the host as
  // beeps, as 1000 does once it is toggled back on.
  Manager.Play(1000);
  Manager.Play(1003);
  EXPECT_TRUE(Host.Beeps.empty());  // message boxes are silent too
  model.Select(IndexOf(model, 1000));
  EXPECT_FALSE(model.SelectedEnabled());
  model.ToggleEnabled();
  EXPECT_TRUE(model.SelectedEnabled());
  Manager.Play(1000);
  EXPECT_EQ(Host.Beeps, (std::vector<int>{48}));
  // One event has already been toggled on, so this starts from a partly disabled list and must
  // still leave it empty.
  model.EnableAll();
  EXPECT_TRUE(Manager.Settings.DisabledEvents.empty());
  EXPECT_TRUE(Manager.TypingSoundsEnabled());
}

TEST_F(SoundSettingsModelTest, PlayPreviewsADisabledEventAndSaysSoWhenTheOutputRefuses) {
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"NEWDOC", LevelWav(21)}}));
  Manager.Settings.DisabledEvents = {2000};
  Manager.Mute();  // the preview does not ask
  TSoundSettingsModel model(Manager);
  model.Select(IndexOf(model, 2000));
  model.Play();
  EXPECT_EQ(Heard(), (std::set<int16_t>{21}));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());

  // The explicit length of 12 keeps the zero bytes, at which a plain literal would end. The file
  // is a bare RIFF header without chunks, and as the custom file it takes precedence over the
  // scheme's good sound.
  model.SetCustomFile(WriteFile("bad.wav", std::string("RIFF\x04\0\0\0WAVE", 12)));
  model.Play();
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, "Unable to play sound.");
  EXPECT_EQ(Messages.Presenter.Shown[0].DlgType, mtWarning);

  // With the broken file gone the scheme's playable sound is back, so the second warning can come
  // from the unavailable device alone.
  model.ClearCustomFile();
  Out.DeviceAvailable = false;
  model.Play();
  EXPECT_EQ(Messages.Presenter.Shown.size(), 2u);
  // An event with no sound anywhere plays nothing and says nothing.
  model.Select(IndexOf(model, 2040));
  model.Play();
  EXPECT_EQ(Messages.Presenter.Shown.size(), 2u);
}

TEST_F(SoundSettingsModelTest, CancelAfterAnotherSchemeBringsBackTheOldSchemeAndItsSounds) {
  const std::string first = WriteFile("first.qsn", soundscheme::Scheme({{"OPENDOC", LevelWav(11)}}));
  const std::string second = WriteFile("second.qsn", soundscheme::Scheme({{"OPENDOC", LevelWav(22)}}));
  // Set before the model is built, so this is the scheme that Cancel restores.
  Manager.Settings.SchemeFile = first;
  TSoundSettingsModel model(Manager);
  model.SetScheme(second);
  EXPECT_EQ(model.SchemeName(), "second.qsn");
  Manager.Play(2020);
  EXPECT_EQ(Heard(), (std::set<int16_t>{22}));  // heard at once
  model.DisableAll();
  model.Select(IndexOf(model, 2300));
  model.SetCustomFile("/x.wav");
  // One Cancel takes back the scheme, the disabled events and the override together. Hearing level
  // 11 afterwards proves that the sounds were loaded again and not just the name put back.
  model.Cancel();
  EXPECT_EQ(Manager.Settings.SchemeFile, first);
  EXPECT_TRUE(Manager.Settings.DisabledEvents.empty());
  EXPECT_TRUE(Manager.Settings.Overrides.empty());
  Manager.Play(2020);
  EXPECT_EQ(Heard(), (std::set<int16_t>{11}));
  model.RemoveScheme();
  EXPECT_EQ(model.SchemeName(), "(None)");
  Manager.Play(2020);
  EXPECT_TRUE(Heard().empty());
}

}  // namespace
