/*
 * Drives the sound manager against a recording output and host, with sound files written to a
 * temporary folder. A request passes the mute, disabled and shutdown checks, then takes a custom
 * file or the scheme's sound and goes to the mixer; message events beep through the host when no
 * sound can be played. Test sounds hold one constant sample level, so the level heard tells which
 * file was chosen. Later tests cover damaged schemes, the limit on simultaneous sounds, the
 * no-restart mark, and saving and loading the settings.
 */
#include "shell/sounds/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/EventSounds.h"
#include "core/IniFile.h"
#include "core/RegistryEx.h"
#include "support/MessageScript.h"
#include "support/RecordingAudioOut.h"
#include "support/RecordingSoundManagerHost.h"
#include "support/TestSupport.h"
#include "support/LevelWav.h"
#include "tools/SoundSchemeWriter.h"

namespace {

using testsupport::LevelWav;

// The manager is built from Out and Host, so both are declared before it and outlive it. Dir comes
// first, so the folder is removed only after the manager that may hold a scheme file open is gone.
class SoundManagerTest : public ::testing::Test {
protected:
  SoundManagerTest() : Manager(Out, Host) {}

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    testsupport::WriteFileBytes(Dir / name, bytes);
    return (Dir / name).string();
  }
  // Plays the event and returns the levels heard until everything fell silent.
  std::set<int16_t> Heard(int32_t event) {
    // Earlier samples are dropped so that only this event is heard, and level 0 is removed because
    // it is silence. An empty set therefore means that nothing sounded.
    Out.Samples.clear();
    Manager.Play(event);
    Out.PullUntilSilent();
    std::set<int16_t> levels(Out.Samples.begin(), Out.Samples.end());
    levels.erase(0);
    return levels;
  }

  testsupport::TempDir Dir;
  testsupport::TMessageScript Messages;
  testsupport::TRecordingAudioOut Out;
  testsupport::TRecordingSoundManagerHost Host;
  TSoundManager Manager;
};

TEST_F(SoundManagerTest, ASchemeSoundPlaysForItsEventThroughTheOutput) {
  Manager.Settings.SchemeFile =
      WriteFile("s.qsn", soundscheme::Scheme({{"TYPE_KEY_A", LevelWav(100, 960)}, {"WARNINGMSG", LevelWav(300)}}));
  // No LoadScheme call comes first: the first request for a sound loads the scheme named in the
  // settings.
  Manager.Play(12100);
  EXPECT_EQ(Out.Starts, 1);
  EXPECT_EQ(Out.PullUntilSilent(), 960u);
  EXPECT_EQ(Out.AudibleFrames(), 960u);
  EXPECT_EQ(Out.Samples[0], 100);
  EXPECT_EQ(Heard(1000), (std::set<int16_t>{300}));
  EXPECT_TRUE(Host.Beeps.empty());
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
}

// Which sound each request gives: custom files, the shared key-stroke and click settings, the
// scheme, and silence.
TEST_F(SoundManagerTest, PlayChoosesTheCustomFileTheSchemeOrSilence) {
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"TYPE_KEY_A", LevelWav(1)},
                                                                        {"TYPE_CAPS_NUM_LOCK_WARNING", LevelWav(2)},
                                                                        {"TYPE_ENDOFLINE_WARNING", LevelWav(3)},
                                                                        {"TYPE_KEY_B", LevelWav(4)},
                                                                        {"TYPE_KEY_B", LevelWav(5)},
                                                                        {"NEWDOC", LevelWav(6)},
                                                                        {"OPENDOC", LevelWav(7)}}));
  Manager.Settings.SetOverride(12000, WriteFile("key.wav", LevelWav(50)));
  Manager.Settings.SetOverride(13000, WriteFile("click.wav", LevelWav(60)));
  Manager.Settings.SetOverride(2000, (Dir / "deleted.wav").string());
  // The custom Keystroke file, level 50, wins over the scheme even for keys the scheme has sounds
  // for: 12100 would give 1 and 12101 would give 5.
  const struct {
    int32_t event;
    std::set<int16_t> heard;
  } cases[] = {
      {12000, {50}}, {12100, {50}}, {12209, {50}}, {12400, {50}}, {12450, {50}},  // every key takes Keystroke
      {12470, {2}},  {12500, {3}},                                               // the warnings keep their own
      {13000, {60}}, {13100, {60}},                                              // a double click takes Mouse click
      {12101, {50}},
      {2000, {}},    // a missing custom file is silent; the scheme is not tried
      {2020, {7}},   {2040, {}},                                                 // no sound anywhere
  };
  for (const auto& c : cases) EXPECT_EQ(Heard(c.event), c.heard) << c.event;
  // Without custom files the same events fall back to the scheme that is already loaded.
  Manager.Settings.Overrides.clear();
  EXPECT_EQ(Heard(12101), (std::set<int16_t>{5}));  // a later SOUND of the same event wins
  EXPECT_EQ(Heard(12100), (std::set<int16_t>{1}));
}

TEST_F(SoundManagerTest, MutedDisabledAndShutDownAreSilentEvenForMessageBeeps) {
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"TYPE_KEY_A", LevelWav(9)}}));
  Manager.Mute();
  EXPECT_TRUE(Heard(12100).empty());
  // The scheme has no sound for events 1000 to 1003, so each would normally beep. One of them is
  // played in each silent state, and the single check of Beeps at the end covers all four.
  Manager.Play(1000);
  Manager.Unmute();
  {
    // The mute lasts as long as this object, so the closing brace ends it.
    const TMutedEventSounds muted;
    EXPECT_TRUE(Heard(12100).empty());
    Manager.Play(1001);
  }
  Manager.Settings.DisabledEvents = {12100, 1002};
  EXPECT_TRUE(Heard(12100).empty());
  Manager.Play(1002);
  Manager.Settings.DisabledEvents.clear();
  Host.ShutDown = true;
  EXPECT_TRUE(Heard(12100).empty());
  Manager.Play(1003);
  EXPECT_TRUE(Host.Beeps.empty());
  Host.ShutDown = false;
  // The key sounds again once every silencing state is lifted, which shows that the sound itself
  // was there all along.
  EXPECT_EQ(Heard(12100), (std::set<int16_t>{9}));
}

TEST_F(SoundManagerTest, MessageBoxesBeepWithoutASoundOrWithoutADevice) {
  // Without any sound, events 1000, 1001, 1002 and 1003 beep with 48, 16, 64 and 32 in that order.
  // Events 2000 and 12100 are not message events and stay silent.
  for (int32_t event : {1000, 1001, 1002, 1003, 2000, 12100}) Manager.Play(event);
  EXPECT_EQ(Host.Beeps, (std::vector<int>{48, 16, 64, 32}));
  Host.Beeps.clear();
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"ERRORMSG", LevelWav(9)}}));
  // Events have already been played without a scheme, so the newly named file is loaded
  // explicitly.
  Manager.LoadScheme();
  Manager.Play(1001);
  EXPECT_TRUE(Host.Beeps.empty());
  // The scheme has a sound for 1001 but there is no device to play it, so the beep takes its
  // place; 12100 gets neither.
  Out.DeviceAvailable = false;
  Manager.Play(1001);
  Manager.Play(12100);
  EXPECT_EQ(Host.Beeps, (std::vector<int>{16}));
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 0u);  // nothing waits for a device that is not there
}

TEST_F(SoundManagerTest, TypingSoundsFollowTheKeystrokeEventAndHasSoundForTheScheme) {
  Manager.Settings.SchemeFile = WriteFile("s.qsn", soundscheme::Scheme({{"TYPE_KEY_A", LevelWav(1)}}));
  EXPECT_TRUE(Manager.TypingSoundsEnabled());
  EXPECT_TRUE(Manager.HasSoundFor(12100));
  // Nothing called LoadScheme, so asking about the sounds was enough to load it.
  EXPECT_TRUE(Manager.Loaded());
  EXPECT_FALSE(Manager.HasSoundFor(12101));
  Manager.Settings.SetOverride(12101, WriteFile("b.wav", LevelWav(2)));
  EXPECT_FALSE(Manager.HasSoundFor(12101));  // custom files are not the scheme's
  // Disabling Keystroke switches typing sounds off as a whole, but HasSoundFor ignores the
  // disabled list and still finds the key's sound in the scheme.
  Manager.Settings.DisabledEvents = {12000};
  EXPECT_FALSE(Manager.TypingSoundsEnabled());
  EXPECT_TRUE(Manager.HasSoundFor(12100));
}

TEST_F(SoundManagerTest, ACorruptedSchemeIsForgottenOnNoAndKeptOnYes) {
  const std::string bad = WriteFile("bad.qsn", soundscheme::Plugin(0x12345678u, ""));
  const std::string question = "File \"" + bad +
                               "\" is corrupted, or is not a valid data plugin.\rDo you wish to retain this data "
                               "plugin and make another attempt later?";
  // Both answers are queued before the load because the boxes open inside LoadScheme: OK for the
  // error, then Yes or No for the question. Yes keeps the path for a later attempt and No clears
  // it; in both cases the manager is left with a valid scheme that has no file.
  for (const bool keep : {false, true}) {
    Messages.Presenter.Shown.clear();
    Manager.Settings.SchemeFile = bad;
    Messages.Presenter.Click(mbkOK);
    Messages.Presenter.Click(keep ? mbkYes : mbkNo);
    Manager.LoadScheme();
    ASSERT_EQ(Messages.Presenter.Shown.size(), 2u) << keep;
    EXPECT_EQ(Messages.Presenter.Shown[0].Text, "File \"" + bad + "\" is not a valid data plugin");
    EXPECT_EQ(Messages.Presenter.Shown[1].Text, question);
    EXPECT_EQ(Messages.Presenter.Shown[1].DlgType, mtWarning);
    EXPECT_EQ(Manager.Settings.SchemeFile, keep ? bad : "");
    EXPECT_TRUE(Manager.Scheme().Valid());
    EXPECT_FALSE(Manager.Scheme().HasFile());
  }
  // The message boxes of the load made no sound (the manager is muted meanwhile).
  EXPECT_TRUE(Host.Beeps.empty());
  // A SOUND element that cannot be read: the question alone.
  Messages.Presenter.Shown.clear();
  // The content announces 50 but only four bytes follow, so reading it runs past the end. The
  // plugin around it is valid, hence no message about an invalid file and only one click to
  // script.
  const std::string brokenSound = soundscheme::Element("SOUND", soundscheme::LE32(50) + std::string(4, 'x'));
  Manager.Settings.SchemeFile = WriteFile("broken.qsn", soundscheme::Plugin(soundscheme::kSchemeSignature, brokenSound));
  Messages.Presenter.Click(mbkNo);
  Manager.LoadScheme();
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Manager.Settings.SchemeFile, "");
}

TEST_F(SoundManagerTest, ADamagedWaveElementStaysSilentAndIsNotInflatedAgain) {
  const std::string good = LevelWav(77);
  std::string scheme = soundscheme::Scheme({{"TYPE_KEY_A", good}, {"TYPE_KEY_B", LevelWav(78)}});
  // Spoil the first WAVE's compressed bytes in the middle.
  const std::string compressed = soundscheme::Deflate(good);
  // The compressed bytes are located by deflating the same wave again, and the check below stops
  // the test if they don't appear unchanged in the scheme.
  const size_t at = scheme.find(compressed);
  ASSERT_NE(at, std::string::npos);
  std::string spoiled = scheme;
  // The first two bytes stay as they were and the length doesn't change, so the elements after
  // this one are still found at their places.
  for (size_t i = 2; i < compressed.size(); ++i) spoiled[at + i] = char(0xFF);
  Manager.Settings.SchemeFile = WriteFile("s.qsn", spoiled);
  EXPECT_TRUE(Heard(12100).empty());
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  // Mend the file in place (the scheme keeps it open): the damaged sound is remembered as such.
  {
    std::fstream file(Dir / "s.qsn", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(at));
    file.write(compressed.data(), std::streamsize(compressed.size()));
  }
  // The bytes on disk are good again, so silence here shows that the failure was remembered and
  // the element was not read afresh. The other key still plays from the same file.
  EXPECT_TRUE(Heard(12100).empty());
  EXPECT_EQ(Heard(12101), (std::set<int16_t>{78}));
  // An image that does not inflate to RIFF WAVE is refused the same way.
  const std::string notWave = soundscheme::Element(
      "SOUND", soundscheme::Element("EVENT", "TYPE_KEY_C") + soundscheme::Element("WAVE", soundscheme::Deflate("RIFX....WAVEfmt ")));
  Manager.Settings.SchemeFile = WriteFile("n.qsn", soundscheme::Plugin(soundscheme::kSchemeSignature, notWave));
  // The earlier scheme is already loaded, so the new file takes effect only through this call.
  Manager.LoadScheme();
  EXPECT_TRUE(Heard(12102).empty());
}

TEST_F(SoundManagerTest, AWavTheOutputRefusesSilencesThatSoundOnly) {
  // The first file has no sample data and the second has format 2 instead of 1. Both are refused
  // without a message, and the good file still plays afterwards.
  Manager.Settings.SetOverride(2000, WriteFile("nodata.wav", soundscheme::WavImage(1, 1, 48000, 16, "")));
  Manager.Settings.SetOverride(2020, WriteFile("adpcm.wav", soundscheme::WavImage(2, 1, 48000, 16, "abcd")));
  Manager.Settings.SetOverride(2040, WriteFile("good.wav", LevelWav(40)));
  EXPECT_FALSE(Manager.PlayWave(Manager.Settings.GetOverride(2000), 2000));
  EXPECT_TRUE(Heard(2000).empty());
  EXPECT_TRUE(Heard(2020).empty());
  EXPECT_EQ(Heard(2040), (std::set<int16_t>{40}));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
}

TEST_F(SoundManagerTest, TheSeventhOrdinarySoundIsRefusedButImportantOnesStillStart) {
  const std::string wav = WriteFile("long.wav", LevelWav(1, 48000));
  // Nothing is pulled from the output, so these long sounds never end and all count as playing.
  // Events 2000 to 2005 fill the six ordinary places and 2060 is refused, while the five listed
  // next start regardless: 6 + 5 = 11.
  for (int32_t event = 2000; event < 2006; ++event) EXPECT_TRUE(Manager.PlayWave(wav, event));
  EXPECT_FALSE(Manager.PlayWave(wav, 2060));
  for (int32_t event : {2065, 2180, 2190, 2200, 12500}) EXPECT_TRUE(Manager.PlayWave(wav, event)) << event;
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 11u);
}

// The mark set by PlayEventSound: a held Delete key does not restart its sound, a new press does.
TEST_F(SoundManagerTest, TheNoRestartMarkKeepsAHeldKeysSoundPlaying) {
  Manager.Settings.SetOverride(2300, WriteFile("del.wav", LevelWav(3, 4800)));
  SetSoundManager(&Manager);
  // The second argument is the number of key-downs. A count of 1 sets no mark and starts the
  // sound; 2 and 3 mark event 2300, so the playing sound goes on and the count stays at 1. The
  // calls with 1 and -1 below each add a sound, which makes 3.
  PlayEventSound(2300, 1);
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 1u);
  PlayEventSound(2300, 2);  // auto-repeat while it still sounds
  PlayEventSound(2300, 3);
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 1u);
  EXPECT_EQ(Manager.NoRestartEvent, 0);  // the mark is spent by the request
  PlayEventSound(2300, 1);                // pressed again
  PlayEventSound(2300, -1);               // from a menu, no document
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 3u);
  Manager.NoRestartEvent = 2300;          // a caller's own mark answers as played
  // The result is true although no new sound starts, so a caller can't tell a kept sound from a
  // started one.
  EXPECT_TRUE(Manager.PlayWave(Manager.Settings.GetOverride(2300), 2300));
  EXPECT_EQ(Manager.Mixer().PlayingCount(), 3u);
  // The registered pointer is process-wide and must be withdrawn before the fixture destroys the
  // manager.
  SetSoundManager(nullptr);
  PlayEventSound(2300, 1);  // no manager: nothing happens
}

TEST_F(SoundManagerTest, SettingsRoundTripInBothStorages) {
  TSoundSettings settings;
  // The path holds a space and a two-byte UTF-8 character, so the round trip covers both in each
  // storage.
  settings.SchemeFile = "/home/u/Quillora/Sounds/Crystal \xC3\xA9.qsn";
  settings.DisabledEvents = {12000, 1000, 13000};
  settings.SetOverride(2300, "/tmp/del.wav");
  settings.SetOverride(12000, "/tmp/key one.wav");
  settings.SetOverride(2300, "/tmp/del2.wav");  // one entry per event
  ASSERT_EQ(settings.Overrides.size(), 2u);
  for (const bool registry : {false, true}) {
    // The storage that writes is closed at the end of the inner block, so the one below reads what
    // was really committed to the file.
    const auto file = Dir / (registry ? "settings.conf" : "settings.ini");
    {
      std::unique_ptr<TSettingsStorage> storage;
      if (registry) storage = std::make_unique<TRegistryEx>(file);
      else storage = std::make_unique<TIniFile>(file, TIniFile::WriteMode);
      storage->KeyPrefix = "\\Software\\Quillora Word Processor\\";
      settings.Save(*storage);
      // Save works under its own keys but has to hand the caller's prefix back unchanged.
      EXPECT_EQ(storage->KeyPrefix, "\\Software\\Quillora Word Processor\\");
      ASSERT_EQ(storage->Commit(), 0);
    }
    std::unique_ptr<TSettingsStorage> storage;
    if (registry) storage = std::make_unique<TRegistryEx>(file);
    else storage = std::make_unique<TIniFile>(file, TIniFile::ReadMode);
    TSoundSettings loaded;
    loaded.Load(*storage);
    EXPECT_EQ(loaded, settings) << registry;
    storage->KeyPrefix = kSoundSettingsKeyPrefix;
    storage->OpenKey("Overrides");
    // Entries are numbered from 0, so this is the second one: event 2300 with the path that
    // replaced the first, after 12000.
    EXPECT_EQ(storage->ReadString("Wav1", ""), "/tmp/del2.wav") << registry;
  }
  const std::string ini = testsupport::ReadFileBytes(Dir / "settings.ini");
  EXPECT_NE(ini.find("[\\Software\\Quillora Word Processor\\Sounds\\Disabled Events]"), std::string::npos);
}

TEST_F(SoundManagerTest, LoadingDropsEmptyPathsAndStopsAtAMissingId) {
  const auto file = Dir / "partial.ini";
  // The count of disabled events is the largest 32-bit integer, yet only entries 0 and 1 exist;
  // loading ends at the missing entry 2 instead of trusting the count. Among the overrides, entry
  // 0 is dropped for its empty path, entry 1 is kept, and the missing entry 2 ends the list.
  testsupport::WriteFileBytes(file,
                              "[\\Software\\Quillora Word Processor\\Sounds\\General Settings]\r\nSoundScheme=\r\n"
                              "[\\Software\\Quillora Word Processor\\Sounds\\Disabled Events]\r\nCount=2147483647\r\n0=2300\r\n1=12000\r\n"
                              "[\\Software\\Quillora Word Processor\\Sounds\\Overrides]\r\nCount=3\r\n0=2000\r\nWav0=\r\n1=2020\r\nWav1=/x.wav\r\n");
  TIniFile storage(file, TIniFile::ReadMode);
  TSoundSettings loaded;
  loaded.Load(storage);
  EXPECT_EQ(loaded.SchemeFile, "");
  EXPECT_EQ(loaded.DisabledEvents, (std::vector<int32_t>{2300, 12000}));
  EXPECT_EQ(loaded.Overrides, (std::vector<TSoundOverride>{{"/x.wav", 2020}}));
}

}  // namespace
