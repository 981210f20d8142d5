// Event sounds in the real program: with the user's settings naming a sound scheme, typed
// letters play their own sounds and a warning plays the warning sound, handed to the sound
// device (a recording one in its place); Tools > Sounds..., Disable All and OK make typing silent.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <set>
#include <string>

#include "core/Messages.h"
#include "core/OptionsHolder.h"
#include "shell/CommandDispatcher.h"
#include "core/RegistryEx.h"
#include "core/SettingsStorage.h"
#include "core/ui/DlgButtons.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/sounds/SoundManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/SoundSettingsForm.h"
#include "support/RecordingAudioOut.h"
#include "support/TestSupport.h"
#include "tools/SoundSchemeWriter.h"
#include "ProgramTestSupport.h"

namespace {

// A sound of one constant level, 48 kHz mono: the level heard tells which sound played.
std::string LevelSound(int16_t level, uint32_t frames) {
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) data += soundscheme::LE16(uint16_t(level));
  return soundscheme::WavImage(1, 1, 48000, 16, data);
}

class SoundsProgramTest : public programtest::TProgramTest {
protected:
  // Starts the program again with settings that name a scheme of three sounds.
  void StartWithScheme(std::vector<std::pair<std::string, std::string>> more = {}) {
    const std::string scheme = (home / "keys.qsn").string();
    std::vector<std::pair<std::string, std::string>> sounds = {{"TYPE_KEY_A", LevelSound(1000, 480)},
                                                               {"TYPE_KEY_B", LevelSound(2000, 960)},
                                                               {"WARNINGMSG", LevelSound(3000, 240)}};
    sounds.insert(sounds.end(), more.begin(), more.end());
    testsupport::WriteFileBytes(scheme, soundscheme::Scheme(sounds));
    {
      TRegistryEx storage;
      storage.KeyPrefix = kSettingsKeyPrefix;
      TSoundSettings settings;
      settings.SchemeFile = scheme;
      settings.Save(storage);
      ASSERT_EQ(storage.Commit(), 0);
    }
    RestartWithSettings();
    ASSERT_NE(SoundManager(), nullptr);
    ASSERT_EQ(SoundManager()->Settings.SchemeFile, scheme);
    SoundManager()->UseAudioOut(Device);
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
  }
  // The levels and audible frames the device was handed since the last call.
  std::pair<std::set<int16_t>, size_t> Heard() {
    Device.PullUntilSilent();
    std::set<int16_t> levels(Device.Samples.begin(), Device.Samples.end());
    levels.erase(0);
    const size_t frames = Device.AudibleFrames();
    Device.Samples.clear();
    return {levels, frames};
  }

  testsupport::TRecordingAudioOut Device;
};

TEST_F(SoundsProgramTest, TypedLettersAndAWarningPlayTheSchemeSoundsUntilDisableAllSilencesTyping) {
  StartWithScheme();
  PressInDocument(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Heard(), (std::pair<std::set<int16_t>, size_t>{{1000}, 480}));
  PressInDocument(Qt::Key_B, Qt::NoModifier);
  EXPECT_EQ(Heard(), (std::pair<std::set<int16_t>, size_t>{{2000}, 960}));
  presenter.Click(mbkOK);
  ShowWarningMsg("Something to be warned of.");
  EXPECT_EQ(Heard(), (std::pair<std::set<int16_t>, size_t>{{3000}, 240}));

  // Tools > Sounds...: the dialog lists the events with the scheme named; Disable All, OK.
  QAction* item = MainForm().FindMenuAction(641);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(IsCommandNotBuilt(641));
  bool shown = false;
  WhenModal<TSoundSettingsForm>([&](TSoundSettingsForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sounds"));
    EXPECT_EQ(form.SchemeEdt->text(), QStringLiteral("keys.qsn"));
    EXPECT_TRUE(form.RmvBtn->isEnabled());
    EXPECT_EQ(form.EventLstBx->count(), 67);
    form.EventLstBx->setCurrentRow(5);  // "Warning message": the scheme has its sound
    EXPECT_TRUE(form.PlayBtn->isEnabled());
    EXPECT_TRUE(form.EnableChkBx->isChecked());
    QTest::mouseClick(form.DisableAllBtn, Qt::LeftButton);
    EXPECT_FALSE(form.EnableChkBx->isChecked());
    QApplication::processEvents();
    KeepPicture(form, "sounds-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  item->trigger();
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(SoundManager()->Settings.IsDisabled(12000));

  const int startsBefore = Device.Starts;
  PressInDocument(Qt::Key_A, Qt::NoModifier);
  PressInDocument(Qt::Key_B, Qt::NoModifier);
  EXPECT_EQ(Device.Starts, startsBefore);
  EXPECT_EQ(Heard().second, 0u);

  // The settings are saved with the others at exit and read at the next start.
  RestartWithSettings();
  ASSERT_NE(SoundManager(), nullptr);
  EXPECT_TRUE(SoundManager()->Settings.IsDisabled(12000));
  EXPECT_EQ(SoundManager()->Settings.DisabledEvents.size(), 67u);
  EXPECT_EQ(SoundManager()->Settings.SchemeFile, (home / "keys.qsn").string());
}

// A document opened from File > Recent Documents or from the Favorites menu plays the sound of an
// opened document; an item whose file has gone opens nothing and plays nothing.
TEST_F(SoundsProgramTest, RecentAndFavoriteItemsPlayTheOpenedSound) {
  StartWithScheme({{"OPENDOC", LevelSound(6000, 480)}});
  const std::filesystem::path letter = home / "Letter.rtf";
  testsupport::WriteFileBytes(letter, "{\\rtf1 Letter\\par}");
  const std::filesystem::path gone = home / "Gone.rtf";
  CommandDispatcher().ExecuteCommandWithData(200600, TAddToFavoritesOptions{letter, ""});
  OptionsHolder().RecentDocs.Add(gone.string(), 10);
  OptionsHolder().RecentDocs.Add(letter.string(), 10);
  MainForm().SetRecentDocuments(OptionsHolder().RecentDocs.Paths());
  MainForm().UpdateCommandStates();
  Heard();
  const auto item = [](const char* kind, const QString& caption) -> QAction* {
    for (QAction* action : MainForm().menuBar()->findChildren<QAction*>())
      if (action->property(kind).toBool() && action->text().endsWith(caption)) return action;
    return nullptr;
  };
  struct TCase {
    const char* Kind;
    QString Caption;
    bool Opens;
  };
  const TCase cases[] = {{"Recent", QStringLiteral("Letter.rtf"), true},
                         {"Recent", QStringLiteral("Gone.rtf"), false},
                         {"Favorite", QStringLiteral("Letter.rtf"), true}};
  for (const TCase& c : cases) {
    QAction* action = item(c.Kind, c.Caption);
    ASSERT_NE(action, nullptr) << c.Kind << " " << c.Caption.toStdString();
    if (!c.Opens) presenter.Click(mbkOK);  // the message about a file that has gone
    const int before = DocDispatcherInstance()->DocCount();
    action->trigger();
    QApplication::processEvents();
    // A document already open is only activated: close it between the cases.
    const bool opened = DocDispatcherInstance()->DocCount() > before;
    EXPECT_EQ(opened, c.Opens) << c.Kind << " " << c.Caption.toStdString();
    const std::set<int16_t> heard = Heard().first;
    std::string levels;
    for (int16_t level : heard) levels += std::to_string(level) + " ";
    EXPECT_EQ(heard.count(6000), c.Opens ? 1u : 0u) << c.Kind << " " << c.Caption.toStdString() << " heard " << levels;
    if (opened) CommandDispatcher().ExecuteCommand(140);
    MainForm().UpdateCommandStates();
  }
}

// Tools > Sounds...: "Browse..." chooses the scheme, the event's "Browse..." a WAV file of its own,
// which "Play" lets one hear and "Clear" takes away again; "Enable All" switches every event on.
TEST_F(SoundsProgramTest, TheSoundsDialogChoosesASchemeACustomSoundAndEnablesEveryEvent) {
  const std::filesystem::path scheme = home / "keys.qsn", click = home / "click.wav";
  testsupport::WriteFileBytes(scheme, soundscheme::Scheme({{"TYPE_KEY_A", LevelSound(1000, 480)}}));
  testsupport::WriteFileBytes(click, LevelSound(4000, 480));
  ASSERT_NE(SoundManager(), nullptr);
  SoundManager()->UseAudioOut(Device);
  SoundManager()->Settings.DisabledEvents = {2000, 12000};
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  // The next file dialog takes the file.
  const auto chooseFile = [this](const std::filesystem::path& file, bool* chosen) {
    WhenModal<QFileDialog>([file, chosen](QFileDialog& dialog) {
      *chosen = true;
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(file.string()));
      QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
  };
  bool shown = false, schemeChosen = false, soundChosen = false, soundChosenAgain = false;
  std::set<int16_t> played;
  WhenModal<TSoundSettingsForm>([&](TSoundSettingsForm& form) {
    shown = true;
    EXPECT_EQ(form.SchemeEdt->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(form.RmvBtn->isEnabled());
    chooseFile(scheme, &schemeChosen);
    QTest::mouseClick(form.BrowseBtn, Qt::LeftButton);
    EXPECT_EQ(form.SchemeEdt->text(), QStringLiteral("keys.qsn"));
    EXPECT_TRUE(form.RmvBtn->isEnabled());

    const auto keystroke = form.EventLstBx->findItems(QStringLiteral("Keystroke"), Qt::MatchExactly);
    ASSERT_EQ(keystroke.size(), 1);
    form.EventLstBx->setCurrentItem(keystroke.front());
    EXPECT_FALSE(form.CustSndEdt->isEnabled());
    EXPECT_FALSE(form.CustSndClearBtn->isEnabled());
    chooseFile(click, &soundChosen);
    QTest::mouseClick(form.CustSndBrowseBtn, Qt::LeftButton);
    EXPECT_EQ(form.CustSndEdt->text().toStdString(), click.string());
    EXPECT_TRUE(form.CustSndEdt->isEnabled());
    ASSERT_TRUE(form.PlayBtn->isEnabled());
    QTest::mouseClick(form.PlayBtn, Qt::LeftButton);
    played = Heard().first;
    QTest::mouseClick(form.CustSndClearBtn, Qt::LeftButton);
    EXPECT_TRUE(form.CustSndEdt->text().isEmpty());
    EXPECT_FALSE(form.CustSndClearBtn->isEnabled());
    chooseFile(click, &soundChosenAgain);
    QTest::mouseClick(form.CustSndBrowseBtn, Qt::LeftButton);

    EXPECT_FALSE(form.EnableChkBx->isChecked()) << "Keystroke was switched off";
    QTest::mouseClick(form.EnableAllBtn, Qt::LeftButton);
    EXPECT_TRUE(form.EnableChkBx->isChecked());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MainForm().FindMenuAction(641);
  ASSERT_NE(item, nullptr);
  item->trigger();
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(schemeChosen);
  EXPECT_TRUE(soundChosen);
  EXPECT_TRUE(soundChosenAgain);
  EXPECT_EQ(played, std::set<int16_t>{4000}) << "Play lets one hear the chosen file";
  const TSoundSettings& settings = SoundManager()->Settings;
  EXPECT_EQ(settings.SchemeFile, scheme.string());
  EXPECT_EQ(settings.GetOverride(12000), click.string());
  EXPECT_TRUE(settings.DisabledEvents.empty());
  // The file of the keystrokes plays for a letter, before the scheme's own sound of it.
  Heard();
  PressInDocument(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Heard().first, std::set<int16_t>{4000});
}

// A held key repeats its character but does not restart its sound while that still plays; a new
// press does.
TEST_F(SoundsProgramTest, AHeldKeyDoesNotRestartItsSoundANewPressDoes) {
  StartWithScheme();
  QWidget& surface = DocFormWidgetOf(ActiveDocument())->Surface();
  surface.setFocus();
  QTest::keyPress(&surface, Qt::Key_A);
  QTest::keyPress(&surface, Qt::Key_A);  // the key is still down: auto-repeat
  QTest::keyPress(&surface, Qt::Key_A);
  QApplication::processEvents();
  EXPECT_EQ(Device.Starts, 1);
  EXPECT_EQ(SoundManager()->Mixer().PlayingCount(), 1u);
  QTest::keyRelease(&surface, Qt::Key_A);
  QTest::keyClick(&surface, Qt::Key_A);
  QApplication::processEvents();
  EXPECT_EQ(Device.Starts, 2);
  EXPECT_EQ(SoundManager()->Mixer().PlayingCount(), 2u);
}

// Escape in the dialog puts the settings back as Cancel does.
TEST_F(SoundsProgramTest, EscapeInTheSoundsDialogKeepsTheSettingsItFound) {
  StartWithScheme();
  bool shown = false;
  WhenModal<TSoundSettingsForm>([&](TSoundSettingsForm& form) {
    shown = true;
    QTest::mouseClick(form.DisableAllBtn, Qt::LeftButton);
    QTest::mouseClick(form.RmvBtn, Qt::LeftButton);
    EXPECT_EQ(form.SchemeEdt->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(form.RmvBtn->isEnabled());
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  MainForm().FindMenuAction(641)->trigger();
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(SoundManager()->Settings.DisabledEvents.empty());
  EXPECT_EQ(SoundManager()->Settings.SchemeFile, (home / "keys.qsn").string());
  PressInDocument(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Heard().first, (std::set<int16_t>{1000}));
}

// "Enabled" switches the chosen event alone; a double click in the list plays it like "Play",
// even while it is switched off; OK keeps the change and the warning is silent from then on.
TEST_F(SoundsProgramTest, TheEnabledBoxSilencesOneEventAndADoubleClickStillPlaysIt) {
  StartWithScheme();
  bool shown = false;
  std::set<int16_t> played;
  WhenModal<TSoundSettingsForm>([&](TSoundSettingsForm& form) {
    shown = true;
    const auto warning = form.EventLstBx->findItems(QStringLiteral("Warning message"), Qt::MatchExactly);
    ASSERT_EQ(warning.size(), 1);
    form.EventLstBx->setCurrentItem(warning.front());
    ASSERT_TRUE(form.EnableChkBx->isChecked());
    QTest::mouseClick(form.EnableChkBx, Qt::LeftButton);
    EXPECT_FALSE(form.EnableChkBx->isChecked());
    EXPECT_TRUE(SoundManager()->Settings.IsDisabled(1000)) << "the live settings change at once";
    EXPECT_FALSE(SoundManager()->Settings.IsDisabled(12000)) << "the other events stay on";
    EXPECT_EQ(form.Model().IconOf(size_t(form.EventLstBx->currentRow())), 2) << "a scheme sound, switched off";
    Heard();
    // A person's double click: a click, then the second press that makes it double.
    const QPoint centre = form.EventLstBx->visualItemRect(warning.front()).center();
    QTest::mouseClick(form.EventLstBx->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(form.EventLstBx->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    played = Heard().first;
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  MainForm().FindMenuAction(641)->trigger();
  for (int i = 0; i < 250 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(played, std::set<int16_t>{3000}) << "the double click plays the warning sound";
  EXPECT_EQ(SoundManager()->Settings.DisabledEvents, std::vector<int32_t>{1000});
  const int startsBefore = Device.Starts;
  presenter.Click(mbkOK);
  ShowWarningMsg("Something to be warned of.");
  EXPECT_EQ(Device.Starts, startsBefore);
  EXPECT_EQ(Heard().second, 0u);
  PressInDocument(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Heard().first, (std::set<int16_t>{1000})) << "typing still sounds";
}

// Ctrl+Delete held down deletes a word at every repeat but starts the deletion sound once while
// it still plays; a new press starts it again.
TEST_F(SoundsProgramTest, AHeldWordDeletionDoesNotRestartTheDeletionSound) {
  StartWithScheme({{"DELETE", LevelSound(5000, 4800)}});
  TypeInDocument("one two three four five");
  PressInDocument(Qt::Key_Home, Qt::NoModifier);
  Heard();
  ASSERT_NE(ActiveDocument().ParAt(0), nullptr);
  ASSERT_EQ(ActiveDocument().ParAt(0)->CharCount(), 24);
  QWidget& surface = DocumentSurface();
  const int startsBefore = Device.Starts;
  QTest::keyPress(&surface, Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyPress(&surface, Qt::Key_Delete, Qt::ControlModifier);  // still down: auto-repeat
  QTest::keyPress(&surface, Qt::Key_Delete, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ActiveDocument().ParAt(0)->CharCount(), 10) << "every repeat deletes a word";
  EXPECT_EQ(Device.Starts - startsBefore, 1);
  EXPECT_EQ(SoundManager()->Mixer().PlayingCount(), 1u);
  QTest::keyRelease(&surface, Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClick(&surface, Qt::Key_Delete, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ActiveDocument().ParAt(0)->CharCount(), 5);
  EXPECT_EQ(Device.Starts - startsBefore, 2) << "a new press starts the sound again";
  EXPECT_EQ(SoundManager()->Mixer().PlayingCount(), 2u);
}

}  // namespace
