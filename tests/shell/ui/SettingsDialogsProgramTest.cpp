// The settings dialogs of the Tools menu in the real program, reached from their menu items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QFont>

#include "core/DataLocations.h"
#include "core/LangCompare.h"
#include "core/LangManager.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/StrEditForm.h"
#include "language/SpellcheckEditModel.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/ui/SpellcheckEditForm.h"
#include "platform/InstanceChannel.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/desktop/ProgramRestart.h"
#include "shell/settings/BuiltinColorSchemes.h"
#include "dialogs/ui/ManageAddrBookForm.h"
#include "shell/ui/AssociateForm.h"
#include "shell/ui/DocFmtAssocForm.h"
#include "shell/ui/FactSettingsForm.h"
#include "shell/settings/OptionalMsgModel.h"
#include "shell/ui/OptionalMsgForm.h"
#include "shell/ui/OptionsEditorForm.h"
#include "shell/ui/OrgFavForm.h"
#include "shell/documents/DocTemplates.h"
#include <QDir>
#include "core/FontManager.h"
#include "core/StringList.h"
#include "files/ui/BackupForms.h"
#include "language/ui/StringListEditForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/MenuUpdate.h"
#include "shell/CommandDispatcher.h"
#include "window/ui/RulerWidget.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The runs of the program that listen in the user's runtime folder, by process id.
std::set<pid_t> ListeningProgramRuns() {
  // Socket files are named after the process that listens, so the stem of "4711.sock" turns into
  // process id 4711. This relies on each stem being a plain decimal number, the form SocketOfRun
  // builds.
  std::set<pid_t> runs;
  const std::optional<fs::path> folder = InstanceFolder();
  // No runtime folder gives an empty set, the same answer as a folder in which nobody listens.
  if (!folder) return runs;
  for (const fs::path& socket : RunningInstances(*folder)) runs.insert(static_cast<pid_t>(std::stol(socket.stem().string())));
  return runs;
}

// The reverse of the parsing in ListeningProgramRuns: process id 4711 becomes "4711.sock" in the
// runtime folder. Without such a folder the result is just the bare relative file name.
fs::path SocketOfRun(pid_t pid) { return InstanceFolder().value_or(fs::path()) / (std::to_string(pid) + ".sock"); }

// Waits for a run that was not listening before; its process id, or -1 when none came in time.
// The main window keeps answering meanwhile.
pid_t AwaitNewProgramRun(const std::set<pid_t>& before, std::chrono::seconds limit) {
  // The steady clock keeps the limit true even when the system's wall clock is set during the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // The set is walked in ascending order, so with several new runs the lowest process id is
    // answered. The caller must take its snapshot before it starts the program; a run already in
    // the snapshot is skipped and the wait would end at the limit.
    for (pid_t pid : ListeningProgramRuns())
      if (!before.count(pid)) return pid;
    // Waiting happens on the GUI thread, so pending events are handled by hand between the looks
    // at the folder. Without this the window and an open dialog would stand still for as long as
    // the new run takes to start.
    QApplication::processEvents();
    std::this_thread::sleep_for(100ms);
  }
  // Callers must check for -1 before they use the id. EndProgramRun refuses it, so a failed start
  // can still be passed on to it.
  return -1;
}

// A process that is gone or only waits to be reaped by someone else.
bool ProcessEnded(pid_t pid) {
  // Signal 0 delivers nothing and just tests whether the process can be signalled; a failure is
  // taken to mean that it is gone.
  if (::kill(pid, 0) != 0) return true;
  // An ended process that its parent has not reaped still answers signal 0, so its state letter
  // must be read from /proc as well. If it vanishes between the two looks, the file reads as empty
  // text and the missing parenthesis below counts as ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter follows the program name, which stands in parentheses and may itself hold
  // spaces or parentheses, hence the search from the end. In "4711 (quillora) Z 1" the last
  // parenthesis is at index 14 and the letter at 16; Z is a process that ended but was not reaped.
  const size_t close = text.rfind(')');
  return close == std::string::npos || (close + 2 < text.size() && text[close + 2] == 'Z');
}

// Ends a run by its process id: SIGTERM lets it close as a person's Exit would; SIGKILL follows
// when it has not ended by the deadline. A child of this process is reaped. True when it ended
// on SIGTERM.
bool EndProgramRun(pid_t pid, bool ownChild, std::chrono::seconds limit) {
  // kill treats zero and negative ids as groups of processes, and -1 as everything the user may
  // signal. A -1 from AwaitNewProgramRun must therefore stop here, before the signal is sent.
  if (pid <= 0) return false;
  ::kill(pid, SIGTERM);
  // The limit starts after the signal, so it covers just the time the run takes to close.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    // For a child, waitpid with WNOHANG answers 0 while it runs and its id once it has ended,
    // which also reaps it. For a process that is not a child waitpid would fail, so ProcessEnded
    // looks at it from outside.
    if (ownChild)
      ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
    else
      ended = ProcessEnded(pid);
    if (!ended) std::this_thread::sleep_for(100ms);
  }
  // Past the deadline the run is killed so that it does not outlive the test, yet ended stays
  // false: the caller's expectation must fail, because the run did not close by itself.
  if (!ended) {
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so waiting without WNOHANG is fine here. Without this
    // call the child would stay behind as an unreaped process.
    if (ownChild) ::waitpid(pid, nullptr, 0);
  }
  // False covers both a refused process id and a run that had to be killed.
  return ended;
}

// The program file is the built program while it lives, so what the program starts is the real
// binary rather than this test executable.
class TBuiltProgramFile {
public:
  // FKept takes the whole location before anything is changed, and just the program file name is
  // replaced in the copy. The other fields keep their values for the code that reads them during
  // the test.
  TBuiltProgramFile() : FKept(ProgramLocation()) {
    TProgramLocation location = FKept;
    location.ProgramFileName = std::string(QUILLORA_TEST_OUTPUT_DIR) + "/app/quillora";
    SetProgramLocation(location);
  }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
  // the changed program file does not reach the next test.
  ~TBuiltProgramFile() { SetProgramLocation(FKept); }

private:
  // The location as it was at construction.
  TProgramLocation FKept;
};

// The tests share one pattern. First the answers to expected messages are queued in presenter and
// a WhenModal callback is armed for the dialog; then Choose triggers the menu item, and the
// callback works the dialog and closes it. The results are checked after Choose returns. Flags
// such as shown are set inside the callbacks and checked afterwards, because expectations in a
// callback that did not run would otherwise be missed without a failure.
class SettingsDialogsProgramTest : public TProgramTest {
protected:
  // The main menu's item of the command, enabled; nullptr (and a failure) when it is missing.
  static QAction* EnabledMenuItem(int32_t command) {
    // The items' enabled state is brought up to date first, since isEnabled is checked below.
    MainForm().UpdateCommandStates();
    QAction* found = MainMenuItem(command);
    if (!found) {
      // ADD_FAILURE is used because gtest's fatal ASSERT macros return without a value and do not
      // compile in a function that returns a pointer.
      ADD_FAILURE() << "no menu item runs command " << command;
      return nullptr;
    }
    // A greyed item is reported but still returned. Triggering it then does nothing, as Qt ignores
    // trigger on a disabled action, so the caller's shown flag stays false as well.
    EXPECT_TRUE(found->isEnabled()) << "command " << command << " is greyed";
    return found;
  }
  // Chooses the menu item; the dialog it opens is answered by a watch armed before.
  static void Choose(int32_t command) {
    // With a missing item nothing is triggered; EnabledMenuItem has recorded the failure by then.
    // A modal dialog holds trigger until it is closed, so whatever is to answer it must be armed
    // before this call.
    QAction* item = EnabledMenuItem(command);
    if (item) item->trigger();
    QApplication::processEvents();
  }
  // The messages in the order in which they were shown. Comparing the whole list, as several tests
  // do, also proves that no further message came.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
  // A Finnish spellchecker in the user's spellcheck folder, its files named after prefix: the
  // fixed dictionary "<prefix>-fi.dic" and the editable "<prefix>-fi-words.tlx". It is read as
  // when a person installs one between two starts. Answers the folder.
  static fs::path InstallFinnishSpellchecker(const std::string& prefix) {
    TSpellcheckManager& manager = SpellcheckManager();
    const fs::path folder = manager.UserFolder();
    // A non-fatal check followed by a return, because the function answers a value. The tests
    // assert that the answer is not empty before they go on.
    EXPECT_FALSE(folder.empty());
    if (folder.empty()) return folder;
    fs::create_directories(folder);
    testsupport::WriteFileBytes(folder / (prefix + "-fi.dic"), "kissa\ntalo\n");
    // The settings file ties the other two together. With the prefix "qa" it is "qa-fi.qsc", which
    // lists "qa-fi.dic" as the fixed and "qa-fi-words.tlx" as the editable dictionary. Language
    // 1035 is the identifier the tests use to look up the name under which the editor lists the
    // spellchecker.
    testsupport::WriteFileBytes(folder / (prefix + "-fi.qsc"),
                                "[General]\r\nLanguage=1035\r\n\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + prefix +
                                    "-fi.dic\r\n\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=" + prefix + "-fi-words.tlx\r\n");
    // One known word, so that a test can tell by the content whether this very file came back
    // after an uninstall.
    testsupport::WriteFileBytes(folder / (prefix + "-fi-words.tlx"), "sana\n");
    // Loading comes last: the manager has to find the settings file and both dictionaries in
    // place.
    manager.LoadSpellcheckers();
    return folder;
  }
};

TEST_F(SettingsDialogsProgramTest, FileAssociationsAssociatesATypedExtensionAndDissociatesIt) {
  const fs::path mimeapps = home / ".config" / "mimeapps.list";
  // The line a default application has in mimeapps.list: the type, an equals sign and the desktop
  // entry. The test looks for it after associating and expects it to be gone after dissociating.
  const std::string rtfDefault = "application/rtf=" + std::string(kDesktopEntryName);
  // Each of the two operations shows a question and then a report, so four answers are queued in
  // the order Yes, OK, Yes, OK. A changed order of steps in the callback needs the same change
  // here.
  presenter.Click(mbkYes);  // associate
  presenter.Click(mbkOK);
  presenter.Click(mbkYes);  // dissociate
  presenter.Click(mbkOK);
  bool shown = false;
  WhenModal<TAssociateForm>([&](TAssociateForm& form) {
    shown = true;
    EXPECT_EQ(form.LstBx->count(), 0);
    EXPECT_FALSE(form.UnAssocBtn->isEnabled());
    EXPECT_EQ(form.CmbBx->findText(QStringLiteral("ini")), -1);
    EXPECT_NE(form.CmbBx->findText(QStringLiteral("rtf")), -1);
    // The extension is typed with a leading dot, while the list shows it as "rtf" without one. The
    // text is set in the edit field instead of choosing the entry, which covers what a person
    // types by hand.
    form.CmbBx->setEditText(QStringLiteral(".rtf"));
    form.AssocBtn->click();
    EXPECT_NE(testsupport::ReadFileBytes(mimeapps).find(rtfDefault), std::string::npos);
    // An ASSERT inside a callback leaves just the callback and not the test, so the checks after
    // Choose still run.
    ASSERT_EQ(form.LstBx->count(), 1);
    EXPECT_EQ(form.LstBx->item(0)->text(), QStringLiteral("rtf"));
    EXPECT_TRUE(form.UnAssocBtn->isEnabled());
    EXPECT_EQ(form.CmbBx->findText(QStringLiteral("rtf")), -1) << "an associated extension is no longer offered";
    EXPECT_TRUE(form.CmbBx->currentText().isEmpty());
    KeepPicture(form, "file-associations-rtf.png");
    form.LstBx->setFocus();
    form.UnAssocBtn->click();
    // The association must be gone from the file as well as from the list, since the file is what
    // the desktop reads.
    EXPECT_EQ(testsupport::ReadFileBytes(mimeapps).find(rtfDefault), std::string::npos);
    EXPECT_EQ(form.LstBx->count(), 0);
    form.CloseBtn->click();
  });
  Choose(650);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Are you sure that you want Quillora to be the default application for files with the \"rtf\" extension?",
                         "File association complete. Quillora is now the default application for files with \"rtf\" extension.",
                         "Are you sure that you want Quillora to dissociate itself from files with \"rtf\" extension?",
                         "Operation complete. Quillora is no longer associated with \"rtf\" files."}));
  // No dialog or message box may be left open by the steps above.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SettingsDialogsProgramTest, OptionsOkInPointsShowsTheRulerInPointsAndEveryPageIsPictured) {
  ASSERT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
  QApplication::processEvents();
  // A known start: 0 stands for centimeters and 2 for points. The dialog must first show the
  // former, or the later check for 2 would prove nothing.
  Options().General.Measurements = 0;
  // The dialog opens on the remembered page. The test starts it on General and leaves it on View,
  // so a memory that was not updated shows.
  OptionsEditorMemory().Page = opGeneral;
  bool shown = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    shown = true;
    EXPECT_EQ(form.PageCtrl->count(), 6);
    EXPECT_EQ(form.PageCtrl->currentIndex(), opGeneral) << "the page shown last";
    EXPECT_EQ(form.MeasureCmbBx->currentText(), QStringLiteral("Centimeters"));
    EXPECT_TRUE(form.OptMsgsBtn->isEnabled());
    EXPECT_TRUE(form.AddrBooksBtn->isEnabled());
    // This changes the dialog alone; the options receive the new unit with OK. The tour through
    // the pages in between shows that switching pages does not lose the choice.
    form.MeasureCmbBx->setCurrentIndex(2);
    // Indexed by page number, so there must be one name for each of the six pages, in the order of
    // the tabs.
    const char* names[] = {"general", "view", "edit", "load-save", "colors", "spellcheck"};
    for (int page = 0; page < form.PageCtrl->count(); ++page) {
      form.PageCtrl->setCurrentIndex(page);
      QApplication::processEvents();
      KeepPicture(form, (std::string("options-") + names[page] + ".png").c_str());
    }
    form.PageCtrl->setCurrentIndex(opView);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Options().General.Measurements, 2);
  EXPECT_EQ(MeasurementUnit(), 2);
  EXPECT_EQ(OptionsEditorMemory().Page, opView);
  QApplication::processEvents();
  TRulerWidget* ruler = nullptr;
  // The children are fetched as plain widgets and sorted out with dynamic_cast, which needs no Qt
  // meta-object of the ruler class. A visible ruler that is not vertical is wanted; the loop does
  // not stop at the first, so with several the last one is taken.
  for (QWidget* child : MainForm().findChildren<QWidget*>())
    if (auto* widget = dynamic_cast<TRulerWidget*>(child); widget && widget->isVisible() && !widget->Ruler().Vertical())
      ruler = widget;
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->Ruler().Snapshot().Unit, 2) << "the ruler measures in points";
  KeepPicture(*ruler, "options-ruler-in-points.png");

  // "&More Options..." of the spellcheck panel's menu opens on the spellcheck page.
  QMenu* panelMenu = MainForm().StatusBarMenu(6);
  ASSERT_NE(panelMenu, nullptr);
  // The signal a menu sends just before it pops up. Sending it by hand lets the menu bring its
  // items up to date without opening it, which would wait for a choice.
  emit panelMenu->aboutToShow();
  QAction* more = MenuActionOf(*panelMenu, 831);
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isEnabled());
  bool spelling = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    spelling = true;
    // The last page remembered was View, so the spellcheck page shows that this command chooses
    // the page itself instead of following the memory.
    EXPECT_EQ(form.PageCtrl->currentIndex(), opSpellcheck);
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  more->trigger();
  EXPECT_TRUE(spelling);
  EXPECT_EQ(Options().General.Measurements, 2);
}

// The boxes tied together on the Options pages, clicked as a person does: unchecking "Spellcheck
// As-You-&Type" asks about Zidad Uvud (No keeps both on, Yes turns both off and greys "&Underline
// misspellings"); "&All" clears the six special-symbol boxes; a checked full-screen box clears its
// element's bit; "&Safeguard every" goes off and back on at 3 minutes. OK writes them.
TEST_F(SettingsDialogsProgramTest, OptionsTiedBoxesSpellingZidadUvudSymbolsFullScreenAndSafeguard) {
  ASSERT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
  QApplication::processEvents();
  TOptions& options = Options();
  // The bits start opposite to what is expected at the end. 0x80, spelling as you type, is set so
  // that the test can clear it, and 0x40, doubled words, is cleared so that one click on its box
  // sets it.
  options.SpellFlags2 = (options.SpellFlags2 | 0x80 | 0x100) & ~0x40;
  options.Edit.ZidadUvud = true;
  options.Edit.ZidadUvud_AutoDisabled = false;
  // The low eight bits are set here and in FS_GUI, so each bit the dialog clears can be seen in
  // the result.
  options.View.SpecSymbTypesEx = 255;
  options.View.FS_GUI = 255;
  // Must differ from 3, the value the box falls back to when it is checked again; otherwise the
  // check for 3 would prove nothing.
  options.LoadSave.AutoSave = 10;
  options.General.DocsToKeep = 8;
  OptionsEditorMemory().Page = opSpellcheck;
  // A click on the box's square: a box stretched across its page takes clicks on its square and
  // its text only.
  const auto ClickBox = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2)); };
  bool shown = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    shown = true;
    // The steps run in a lambda of their own because a failed ASSERT returns from the innermost
    // function. The OK click after it still happens then, and the modal dialog does not stay open
    // and block the test.
    [&] {
      ASSERT_EQ(form.PageCtrl->currentIndex(), opSpellcheck);
      ASSERT_TRUE(form.AsYouTypeChkBx->isChecked());
      ASSERT_TRUE(form.UnderlineChkBx->isEnabled());
      // The answer must be queued before the click, since the question is asked while the click is
      // being handled. No leaves the box checked, so the same click can be repeated with Yes.
      presenter.Click(mbkNo);
      ClickBox(form.AsYouTypeChkBx);
      EXPECT_TRUE(form.AsYouTypeChkBx->isChecked()) << "No keeps spelling as you type";
      EXPECT_TRUE(form.UnderlineChkBx->isEnabled());
      presenter.Click(mbkYes);
      ClickBox(form.AsYouTypeChkBx);
      EXPECT_FALSE(form.AsYouTypeChkBx->isChecked());
      EXPECT_FALSE(form.UnderlineChkBx->isEnabled());
      // The box starts unchecked because bit 0x40 was cleared above; this click is what sets the
      // bit.
      ClickBox(form.SpellIgnoreChkBx[5]);  // "Report &doubled words"

      form.PageCtrl->setCurrentIndex(opView);
      ASSERT_TRUE(form.AllSpecSymbChkBx->isChecked());
      // "All" starts checked, as the options held 255, so one click unchecks it and the six boxes
      // follow.
      ClickBox(form.AllSpecSymbChkBx);
      for (QCheckBox* box : form.SpecSymbChkBx) EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
      // Box 2 stands for bit 2, value 0x04. With one box of six checked, "All" must stay
      // unchecked.
      ClickBox(form.SpecSymbChkBx[2]);  // "&Paragraph end marks"
      EXPECT_FALSE(form.AllSpecSymbChkBx->isChecked());
      // These boxes are the inverse of the stored bits: a set bit keeps the element in full screen
      // and a checked box removes it. With 255 stored, the boxes all start unchecked.
      for (QCheckBox* box : form.FullScreenChkBx) EXPECT_FALSE(box->isChecked()) << "every element kept: " << box->text().toStdString();
      ClickBox(form.FullScreenChkBx[0]);  // "Main m&enu"
      ClickBox(form.FullScreenChkBx[6]);  // "Stat&us bar"

      form.PageCtrl->setCurrentIndex(opLoadSave);
      ASSERT_TRUE(form.SafeguardChkBx->isChecked());
      EXPECT_EQ(form.SafeguardEdt->Value(), 10);
      ClickBox(form.SafeguardChkBx);
      EXPECT_FALSE(form.SafeguardEdt->isEnabled());
      // Checking the box again does not bring back the 10 minutes it had before but sets 3, the
      // value OK then writes to AutoSave.
      ClickBox(form.SafeguardChkBx);
      EXPECT_TRUE(form.SafeguardEdt->isEnabled());
      EXPECT_EQ(form.SafeguardEdt->Value(), 3) << "checked again: 3 minutes";

      form.PageCtrl->setCurrentIndex(opGeneral);
      // The old number is selected first so that the typed digits replace it. Otherwise "12" would
      // be added to the 8 already in the field.
      form.HistoryEdt->selectAll();
      QTest::keyClicks(form.HistoryEdt, QStringLiteral("12"));
    }();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  const std::vector<std::string> asked = Texts();
  // One question for No and one for Yes. Both must have the same text, which is then checked once.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], asked[1]);
  // rfind with start position 0 can match at the beginning alone, so a result of 0 means that the
  // text starts with these words. The rest of the message is left open.
  EXPECT_EQ(asked[0].rfind("Spellcheck-As-You-Type is required by the Quillora Zidad Uvud feature", 0), 0u) << asked[0];
  EXPECT_EQ(options.SpellFlags2 & 0x80, 0);
  EXPECT_EQ(options.SpellFlags2 & 0x20, 0x20) << "always written";
  EXPECT_EQ(options.SpellFlags2 & 0x40, 0x40) << "doubled words";
  EXPECT_FALSE(options.Edit.ZidadUvud);
  // The field was set to false before the dialog opened, so true here comes from the answer Yes.
  EXPECT_TRUE(options.Edit.ZidadUvud_AutoDisabled);
  // The six boxes cover bits 0 to 5. Clearing them leaves 0xC0, the two bits without a box, and
  // the paragraph box adds 0x04, which makes 0xC4.
  EXPECT_EQ(options.View.SpecSymbTypesEx, 0xC0 | 0x04) << "255 less the unchecked boxes";
  // Boxes 0 and 6 clear the bits 0x01 and 0x40: 255 - 1 - 64 = 190.
  EXPECT_EQ(options.View.FS_GUI, 255 & ~0x01 & ~0x40);
  EXPECT_EQ(options.LoadSave.AutoSave, 3);
  EXPECT_EQ(options.General.DocsToKeep, 12);
}

// "Use My Favorite Fonts only" on the General page leaves the favourites that are installed in
// the toolbar's font box; switched off, every family is offered again.
TEST_F(SettingsDialogsProgramTest, FavouriteFontsOnlyLeavesTheFavouritesInTheToolbarsFontBox) {
  ASSERT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
  QApplication::processEvents();
  // Looks the font box up anew on each call, so it reads the control the toolbars hold at that
  // moment and not one kept from before the dialog's OK.
  const auto fontNames = [] {
    QStringList names;
    auto* panel = qobject_cast<TToolbarBoxPanel*>(Toolbars().FindControl(212100));
    // Non-fatal because the lambda returns a list. Without a font box the list is empty, and the
    // assertion on "DejaVu Serif" then ends the test.
    EXPECT_NE(panel, nullptr) << "no font box on the toolbars";
    if (panel)
      for (int i = 0; i < panel->Box->count(); ++i) names << panel->Box->itemText(i);
    return names;
  };
  const QStringList all = fontNames();
  ASSERT_TRUE(all.contains(QStringLiteral("DejaVu Serif")));
  const bool kept = Options().General.FavFonts;
  // The test depends on starting with the option off: tick clicks the box once and expects to find
  // it in the opposite state.
  ASSERT_FALSE(kept);
  // Runs the whole Options dialog once to set the box to on. A click just toggles, so the state is
  // checked first; on a box that already stood as wanted, the click would turn it the wrong way.
  const auto tick = [&](bool on) {
    OptionsEditorMemory().Page = opGeneral;
    bool shown = false;
    WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
      shown = true;
      EXPECT_EQ(form.FavFontsChkBx->isChecked(), !on);
      form.FavFontsChkBx->click();
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    Choose(640);
    EXPECT_TRUE(shown);
    // Lets the toolbars take up the changed option before their font box is read.
    QApplication::processEvents();
  };
  tick(true);
  EXPECT_TRUE(Options().General.FavFonts);
  // The favourites are Arial, Times New Roman and Verdana; Verdana is not installed here.
  EXPECT_EQ(fontNames(), (QStringList{QStringLiteral("Arial"), QStringLiteral("Times New Roman")}));
  tick(false);
  EXPECT_FALSE(Options().General.FavFonts);
  // The full list must come back with the same names in the same order as at the start.
  EXPECT_EQ(fontNames(), all);
}

TEST_F(SettingsDialogsProgramTest, DocumentFormatsAndTemplatesSetsTheFormatOfNewDocuments) {
  // Starts from default templates, so that the names and the format expected below do not depend
  // on earlier choices.
  Options().General.Templates = TDefDocTemplates{};
  bool shown = false;
  WhenModal<TDocFmtAssocForm>([&](TDocFmtAssocForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Document Formats & Templates"));
    EXPECT_EQ(form.DocFmtLstBx->count(), 5);
    for (int i = 0; i < form.DocFmtLstBx->count(); ++i) {
      EXPECT_FALSE(form.DocFmtLstBx->item(i)->text().contains(QStringLiteral("OpenDocument")));
      EXPECT_FALSE(form.DocFmtLstBx->item(i)->text().contains(QStringLiteral("Write")));
    }
    EXPECT_EQ(form.DocFmtLstBx->currentRow(), 0);
    EXPECT_EQ(form.TemplateEdt->text(), QStringLiteral("Normal.rtf"));
    // A different row must bring up that row's own template; row 0 showed "Normal.rtf" before.
    form.DocFmtLstBx->setCurrentRow(4);
    EXPECT_EQ(form.TemplateEdt->text(), QStringLiteral("Plain.rtf"));
    EXPECT_EQ(form.DocFmtCmbBx->currentText(), QStringLiteral("Rich Text Format"));
    form.DocFmtCmbBx->setCurrentIndex(2);
    KeepPicture(form, "document-formats.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(643);
  ASSERT_TRUE(shown);
  // Index 2 of the box happens to equal the stored format number. That does not hold for the whole
  // box, as index 4 below is stored as 6.
  EXPECT_EQ(Options().General.Templates.DefDocFmt, 2) << "MS Word DOCX";
  EXPECT_TRUE(Texts().empty()) << "the built-in templates are in the templates folder";

  // The Options dialog's button edits the dialog's copy, which only its OK keeps; "Address
  // &Books..." opens the address-book manager.
  bool nested = false, books = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    EXPECT_TRUE(form.FormatsBtn->isEnabled());
    EXPECT_TRUE(form.AddrBooksBtn->isEnabled());
    EXPECT_TRUE(form.OptMsgsBtn->isEnabled());
    // A nested dialog is armed inside the callback of the outer one, just before the click that
    // opens it. The click returns once the inner dialog has closed, so the lines after it see the
    // result.
    WhenModal<TDocFmtAssocForm>([&](TDocFmtAssocForm& formats) {
      nested = true;
      EXPECT_EQ(formats.DocFmtCmbBx->currentText(), QStringLiteral("MS Word DOCX"));
      formats.DocFmtCmbBx->setCurrentIndex(4);
      formats.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.FormatsBtn->click();
    // The inner OK has reached the Options dialog's copy, while the real options still hold 2 from
    // the first part of the test.
    EXPECT_EQ(Options().General.Templates.DefDocFmt, 2) << "not before OK";
    WhenModal<TManageAddrBookFrm>([&](TManageAddrBookFrm& manager) {
      books = true;
      KeepPicture(manager, "options-address-books.png");
      manager.CloseBtn->click();
    });
    form.AddrBooksBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  EXPECT_TRUE(nested);
  EXPECT_TRUE(books);
  // Index 4 of the box is stored as format number 6: the position in the list and the stored
  // number are different things.
  EXPECT_EQ(Options().General.Templates.DefDocFmt, 6) << "Plain Text";

  // Cancel of the Options dialog drops what the formats dialog changed in its copy.
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    WhenModal<TDocFmtAssocForm>([&](TDocFmtAssocForm& formats) {
      formats.DocFmtCmbBx->setCurrentIndex(0);
      formats.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.FormatsBtn->click();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  // Still 6, although the inner dialog was closed with OK. The outer Cancel decides, because the
  // copy belongs to the Options dialog.
  EXPECT_EQ(Options().General.Templates.DefDocFmt, 6);
}

// "&Change Template..." of Document Formats & Templates picks a template of the templates folder
// in the template chooser; OK makes it the template of the format.
TEST_F(SettingsDialogsProgramTest, ChangeTemplateTakesATemplateOfTheTemplatesFolderForTheFormat) {
  Options().General.Templates = TDefDocTemplates{};
  const std::filesystem::path folder = GetTemplatesFolder();
  // The template lies in a subfolder, so the test sees the path that is stored relative to the
  // templates folder, "Letters/Formal.rtf", and not just a file name.
  std::filesystem::create_directories(folder / "Letters");
  testsupport::WriteFileBytes(folder / "Letters" / "Formal.rtf", "{\\rtf1\\ansi Dear reader,\\par}");
  bool shown = false, chooser = false;
  WhenModal<TDocFmtAssocForm>([&](TDocFmtAssocForm& form) {
    shown = true;
    form.DocFmtLstBx->setCurrentRow(2);  // MS Word DOCX
    EXPECT_EQ(form.TemplateEdt->text(), QStringLiteral("Normal.rtf"));
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
      chooser = true;
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose Document Template"));
      EXPECT_EQ(QDir(dialog.directory()), QDir(QString::fromStdString(folder.string())));
      // The name box of Qt's own file dialog is found by its object name. A native dialog of the
      // desktop has no such child, in which case the assertion below fails.
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString((folder / "Letters" / "Formal.rtf").string()));
      // accept is protected in QFileDialog, so it is called by name through the meta-object.
      // Queued, it runs after this callback has returned to the dialog's event loop.
      QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
    // The click returns after the file dialog has closed, so the field can be checked on the next
    // line.
    QTest::mouseClick(form.ChangeBtn, Qt::LeftButton);
    EXPECT_EQ(form.TemplateEdt->text(), QStringLiteral("Letters/Formal.rtf"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(643);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(Options().General.Templates.Template_DOCX, "Letters/Formal.rtf");
  EXPECT_EQ(Options().General.Templates.Template_RTF, "Normal.rtf") << "the other formats keep theirs";
  EXPECT_TRUE(Texts().empty()) << "the chosen template exists";
  // Puts the default templates back, so the path to this test's own file does not stay in the
  // options.
  Options().General.Templates = TDefDocTemplates{};
}

// Tools > Options...: "My Favorite Fonts..." offers every installed font in its own face, and the
// one added is a favourite after OK; "Backup Files..." and "Browse..." change the options' copy that
// OK makes the options; "Delete" refuses a built-in scheme and deletes a saved one.
TEST_F(SettingsDialogsProgramTest, FavouriteFontsBackupFilesDocumentFolderAndSchemeDeletionReachTheOptions) {
  ASSERT_NE(FontManager, nullptr);
  // The test inverts whatever was set, checks the opposite after OK and writes this value back at
  // its end.
  const bool backupsBefore = Options().LoadSave.CreateBackup;
  const std::vector<TUserColorScheme> schemes = Options().Colors.UserSchemes;
  const std::filesystem::path folder = home / "My letters";
  std::filesystem::create_directories(folder);
  OptionsEditorMemory().Page = opGeneral;
  std::string added;
  bool fontsShown = false, backupShown = false, pickerShown = false, shown = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    shown = true;
    // The favourite fonts: a drop-down list of the installed fonts, each drawn in its face.
    WhenModal<TStringListEditForm>([&](TStringListEditForm& list) {
      fontsShown = true;
      EXPECT_EQ(list.windowTitle(), QStringLiteral("Favorite Fonts"));
      EXPECT_TRUE(list.PredefCmbBx->isVisibleTo(&list));
      EXPECT_FALSE(list.EntryEdit->isVisibleTo(&list));
      TStringList installed;
      FontManager->GetFontNames(installed, false);
      ASSERT_GT(list.PredefCmbBx->count(), 0);
      EXPECT_LE(list.PredefCmbBx->count(), installed.Count());
      int choice = -1;
      // Takes the first offered font that is not among the favourites yet. MatchFixedString
      // compares whole texts without regard to case. The loop ends as soon as choice is set; -1
      // means that every offered font is a favourite already.
      for (int i = 0; i < list.PredefCmbBx->count() && choice < 0; ++i)
        if (list.ItemList->findItems(list.PredefCmbBx->itemText(i), Qt::MatchFixedString).isEmpty()) choice = i;
      ASSERT_GE(choice, 0) << "a font that is no favourite yet";
      const QString name = list.PredefCmbBx->itemText(choice);
      // The entry's own font must carry the family it names; that is what draws the name in its
      // face.
      EXPECT_EQ(list.PredefCmbBx->itemData(choice, Qt::FontRole).value<QFont>().family(), name);
      EXPECT_FALSE(list.AddButton->isEnabled()) << "nothing chosen yet";
      list.PredefCmbBx->setCurrentIndex(choice);
      ASSERT_TRUE(list.AddButton->isEnabled());
      QTest::mouseClick(list.AddButton, Qt::LeftButton);
      // Exactly one entry: the font was absent before and adding it must not list it twice.
      EXPECT_EQ(list.ItemList->findItems(name, Qt::MatchFixedString).size(), 1);
      EXPECT_FALSE(list.AddButton->isEnabled()) << "a favourite is listed once";
      added = name.toStdString();
      KeepPicture(list, "options-favorite-fonts.png");
      list.accept();
    });
    QTest::mouseClick(form.FavFontsBtn, Qt::LeftButton);

    // Backup files: switched off in the dialog, off in the options after OK.
    form.PageCtrl->setCurrentIndex(opLoadSave);
    WhenModal<TBackupFilesForm>([&](TBackupFilesForm& backup) {
      backupShown = true;
      EXPECT_EQ(backup.DoBackupChkBx->isChecked(), backupsBefore);
      // One click inverts the state checked on the line before, so OK has a real change to carry
      // over.
      backup.DoBackupChkBx->click();
      backup.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.BackupBtn, Qt::LeftButton);

    // The home folder for documents: chosen in the folder picker, kept with a trailing slash.
    if (!form.UseDocFolderChkBx->isChecked()) form.UseDocFolderChkBx->click();
    ASSERT_TRUE(form.BrowseBtn->isEnabled());
    WhenModal<QFileDialog>([&](QFileDialog& picker) {
      pickerShown = true;
      EXPECT_EQ(picker.windowTitle(), QStringLiteral("Choose a home folder for your Quillora documents:"));
      auto* name = picker.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(folder.string()));
      QMetaObject::invokeMethod(&picker, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(form.BrowseBtn, Qt::LeftButton);
    // The picked folder has no slash at its end and the field must show one, in the same form the
    // options hold after OK.
    EXPECT_EQ(form.DocFolderEdt->text().toStdString(), folder.string() + "/");

    // Colour schemes: a built-in one cannot be deleted, a saved one can.
    form.PageCtrl->setCurrentIndex(opColors);
    form.SchemeCmbBx->setCurrentIndex(1);
    // Qt sends activated just for a choice made by a person, not for setCurrentIndex, so the
    // signal is sent by hand. Without it the dialog's handler for a chosen scheme would not run.
    emit form.SchemeCmbBx->activated(1);
    // Counting from here shows that the click on Delete brought exactly one message, whatever was
    // shown earlier.
    const size_t before = presenter.Shown.size();
    presenter.Click(mbkOK);
    QTest::mouseClick(form.DeleteSchemeBtn, Qt::LeftButton);
    ASSERT_EQ(presenter.Shown.size(), before + 1);
    EXPECT_EQ(presenter.Shown.back().Text, "The built-in color schemes of Quillora cannot be deleted.");
    // The number of entries before saving. It must grow by one with the saved scheme and return to
    // this value with its deletion.
    const int builtIn = form.SchemeCmbBx->count();
    WhenModal<TStrEditForm>([](TStrEditForm& edit) {
      edit.StrEdt->setText(QStringLiteral("Short-lived"));
      edit.DlgButtons()->Buttons[dbkOK]->Click();
    });
    // Saving asks for a name in the dialog armed above. The new scheme becomes the current one,
    // which is what the following Delete acts on.
    form.SaveSchemeBtn->click();
    ASSERT_EQ(form.SchemeCmbBx->count(), builtIn + 1);
    EXPECT_EQ(form.SchemeCmbBx->currentText(), QStringLiteral("Short-lived"));
    QTest::mouseClick(form.DeleteSchemeBtn, Qt::LeftButton);
    EXPECT_EQ(form.SchemeCmbBx->count(), builtIn);
    EXPECT_EQ(form.SchemeCmbBx->findText(QStringLiteral("Short-lived")), -1);

    form.PageCtrl->setCurrentIndex(opGeneral);
    // Clicked only when the box is unchecked, since a click on a checked box would switch the
    // option off.
    if (!form.FavFontsChkBx->isChecked()) form.FavFontsChkBx->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(fontsShown);
  EXPECT_TRUE(backupShown);
  EXPECT_TRUE(pickerShown);
  ASSERT_FALSE(added.empty());
  bool favourite = false;
  // The favourites are checked in FontManager itself, not in the dialog, so this shows that OK
  // passed the list on.
  for (int i = 0; i < FontManager->Favourites.Count(); ++i) favourite = favourite || FontManager->Favourites[i] == added;
  EXPECT_TRUE(favourite) << added << " is a favourite";
  EXPECT_EQ(Options().LoadSave.CreateBackup, !backupsBefore);
  EXPECT_EQ(Options().LoadSave.DocFolder, folder.string() + "/");
  EXPECT_EQ(Options().Colors.UserSchemes.size(), schemes.size()) << "the deleted scheme is gone";
  Options().LoadSave.CreateBackup = backupsBefore;
}

// A favourite font added in Tools > Options... in a run that keeps its settings is a favourite
// again at the next start, and the favourites stay sorted.
TEST_F(SettingsDialogsProgramTest, FavouriteFontsComeBackAtTheNextStart) {
  // Switches to a run that reads and writes its settings. Without it the added font would have
  // nowhere to survive the restart below.
  RestartWithSettings();
  ASSERT_NE(FontManager, nullptr);
  const auto favourites = [] {
    std::vector<std::string> names;
    for (int i = 0; i < FontManager->Favourites.Count(); ++i) names.push_back(FontManager->Favourites[i]);
    return names;
  };
  const auto isFavourite = [&](const std::string& name) {
    const std::vector<std::string> names = favourites();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::string added;
  bool shown = false;
  OptionsEditorMemory().Page = opGeneral;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    WhenModal<TStringListEditForm>([&](TStringListEditForm& list) {
      shown = true;
      int choice = -1;
      // The same search as in the previous test: the first offered font that the list does not
      // hold yet. A font that is already a favourite could not show that the new one was saved.
      for (int i = 0; i < list.PredefCmbBx->count() && choice < 0; ++i)
        if (list.ItemList->findItems(list.PredefCmbBx->itemText(i), Qt::MatchFixedString).isEmpty()) choice = i;
      ASSERT_GE(choice, 0) << "a font that is no favourite yet";
      added = list.PredefCmbBx->itemText(choice).toStdString();
      list.PredefCmbBx->setCurrentIndex(choice);
      QTest::mouseClick(list.AddButton, Qt::LeftButton);
      list.accept();
    });
    QTest::mouseClick(form.FavFontsBtn, Qt::LeftButton);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  ASSERT_FALSE(added.empty());
  // Checked before the restart too, so that a failure afterwards points to saving or loading and
  // not to the dialog.
  ASSERT_TRUE(isFavourite(added));

  // The restart takes place inside this process: Shutdown, then Startup with an empty argument
  // list. The test's presenter is taken off before the shutdown and put back once the start has
  // succeeded.
  SetMessagePresenter(nullptr);
  Shutdown();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  ASSERT_NE(FontManager, nullptr);
  EXPECT_TRUE(isFavourite(added)) << added << " is a favourite after the restart";
  const std::vector<std::string> names = favourites();
  // Sorted by LangCompareText, the program's own order, and not by bytes, which would put capitals
  // before small letters. std::is_sorted needs a strict "less than", hence the comparison with <
  // 0.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return LangCompareText(a, b) < 0;
  }));
}

TEST_F(SettingsDialogsProgramTest, OptionsCancelAfterApplyPutsTheColoursBackAndSchemeNamesAreChecked) {
  // The stored text is kept as it is, so the last check compares the whole scheme and not single
  // colours.
  const AnsiString before = Options().Colors.Colors2;
  const std::vector<TUserColorScheme> schemes = Options().Colors.UserSchemes;
  presenter.Click(mbkOK);  // the refusal of a built-in name
  bool applied = false;
  // Armed first but used last: it waits for the name dialog that "Save scheme" opens within the
  // Options dialog. One callback handles both tries, as the dialog stays open after the refused
  // name.
  WhenModal<TStrEditForm>([](TStrEditForm& edit) {
    EXPECT_EQ(edit.StrEdt->text(), QStringLiteral("Color Scheme 1"));
    edit.StrEdt->setText(QStringLiteral("Deep Blue"));
    edit.DlgButtons()->Buttons[dbkOK]->Click();
    // Refused: the dialog stays for another name.
    EXPECT_TRUE(edit.isVisible());
    edit.StrEdt->setText(QStringLiteral("Evening"));
    edit.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.PageCtrl->setCurrentIndex(opColors);
    form.SchemeCmbBx->setCurrentIndex(1);
    emit form.SchemeCmbBx->activated(1);
    EXPECT_EQ(form.SchemeCmbBx->currentText(), QStringLiteral("Deep Blue"));
    // A single colour is changed on top of the built-in scheme. The result matches no scheme of
    // the list, so the box must show none, index -1.
    form.ItemLstBx->setCurrentRow(ceSelection);
    form.ColorCmbBx->setCurrentIndex(3);
    emit form.ColorCmbBx->activated(3);
    EXPECT_EQ(form.SchemeCmbBx->currentIndex(), -1) << "no scheme has these colours";
    form.ApplyBtn->click();
    applied = true;
    // Colors2 holds a scheme as text, so it is read into a TColorScheme before one colour can be
    // looked at.
    TColorScheme current;
    current.LoadFromText(Options().Colors.Colors2);
    // The edit touched the selection colour alone, so this one can only come from the chosen
    // scheme: Apply wrote the scheme as well as the edit.
    EXPECT_EQ(current.Colors[ceAutoText], 0x00FFFF00) << "applied at once";
    QApplication::processEvents();
    KeepPicture(MainForm(), "options-colors-applied.png");
    // Opens the name dialog and returns after the second name was taken; the saved scheme is then
    // the current one.
    form.SaveSchemeBtn->click();
    EXPECT_EQ(form.SchemeCmbBx->currentText(), QStringLiteral("Evening"));
    KeepPicture(form, "options-colors-saved-scheme.png");
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(applied);
  // Apply had already written to the options, so Cancel must actively restore the old colours and
  // not merely skip the writing.
  EXPECT_EQ(Options().Colors.Colors2, before);
  EXPECT_EQ(Options().Colors.UserSchemes.size(), schemes.size()) << "the saved scheme went with Cancel";
  // One message for two tries: "Deep Blue" was refused and "Evening" accepted without a word.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "\"Deep Blue\" is the name of a built-in color scheme of Quillora.\rYou cannot modify built-in color schemes.");
}

// The list row of an optional message in the dialog.
int OptionalMessageRow(const TOptionalMsgForm& form, uint8_t index) {
  // The order of the rows need not follow the message numbers, so the row is searched by the Index
  // of each item.
  const auto& items = form.Model().Items();
  for (size_t row = 0; row < items.size(); ++row)
    if (items[row].Index == index) return static_cast<int>(row);
  // Records the failure and still gives row 0, so the caller can go on; the test counts as failed
  // either way.
  ADD_FAILURE() << "message " << int(index) << " is not listed";
  return 0;
}

TEST_F(SettingsDialogsProgramTest, OptionalMessagesStopAQuestionWhichIsThenAnsweredAsChosenAndCancelGivesItBack) {
  constexpr uint8_t kSafeCopies = 4, kSaveChanges = 6;
  // Zero means that the message is asked. The list gets one zero per message, so earlier choices
  // have no effect.
  Options().Internal.OptMsgs.assign(kOptionalMessageCount, 0);
  bool chosen = false;
  WhenModal<TOptionalMsgForm>([&](TOptionalMsgForm& form) {
    chosen = true;
    EXPECT_FALSE(form.AnswerCmbBx->isVisible()) << "the first message is asked";
    const int row = OptionalMessageRow(form, kSafeCopies);
    QListWidgetItem* item = form.ChkLstBx->item(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Quillora has found Safe Copies (#). Restore documents?"));
    // Unchecking means "do not ask any more". It also makes the row current and brings up the box
    // with the answer to be given from then on, as the next checks show.
    item->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form.ChkLstBx->currentRow(), row);
    ASSERT_TRUE(form.AnswerCmbBx->isVisible());
    ASSERT_EQ(form.AnswerCmbBx->count(), 2);
    EXPECT_EQ(form.AnswerCmbBx->itemText(0), QStringLiteral("Yes"));
    EXPECT_EQ(form.AnswerCmbBx->currentText(), QStringLiteral("Yes"));
    form.AnswerCmbBx->setCurrentIndex(1);
    // Sent by hand because setCurrentIndex alone does not send activated. It takes the place of a
    // person picking "No".
    emit form.AnswerCmbBx->activated(1);
    // A cut message: its tooltip is the whole text.
    const int cutRow = OptionalMessageRow(form, 5);
    EXPECT_TRUE(form.ChkLstBx->item(cutRow)->text().endsWith(QStringLiteral("...")));
    KeepPicture(form, "optional-messages.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    ASSERT_TRUE(form.OptMsgsBtn->isEnabled());
    form.OptMsgsBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(chosen);
  ASSERT_GT(Options().Internal.OptMsgs.size(), kSafeCopies);
  // A stopped message is stored as 128 plus the button that answers it, while 0 stands for a
  // message still asked.
  EXPECT_EQ(Options().Internal.OptMsgs[kSafeCopies], 128 + mbkNo);
  // The question is no longer shown: the chosen answer comes back at once.
  EXPECT_EQ(ShowOptionalMessage("Quillora has found Safe Copies (2). Restore documents?", mtConfirmation, kSafeCopies),
            mrNo);
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;

  // Cancel of the options dialog gives back the answers its Optional Messages changed.
  bool cancelled = false;
  WhenModal<TOptionalMsgForm>([&](TOptionalMsgForm& form) {
    // No answer is chosen here, so the first one, Yes, is stored.
    form.ChkLstBx->item(OptionalMessageRow(form, kSaveChanges))->setCheckState(Qt::Unchecked);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.OptMsgsBtn->click();
    // The inner OK writes straight to the options, unlike the formats dialog, which changes a
    // copy. The outer Cancel therefore has to put the old answers back.
    EXPECT_EQ(Options().Internal.OptMsgs[kSaveChanges], 128 + mbkYes);
    cancelled = true;
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(Options().Internal.OptMsgs[kSaveChanges], 0);
  // Cancel goes back to the state when this dialog opened, not to the beginning: the choice made
  // in the first round stays.
  EXPECT_EQ(Options().Internal.OptMsgs[kSafeCopies], 128 + mbkNo);
}

// The pointer resting on a shortened message shows the whole message (its line breaks kept, its
// placeholders as the list shows them) as a hint; on a message shown whole there is none.
TEST_F(SettingsDialogsProgramTest, OptionalMessagesShowAShortenedMessageWholeInItsHint) {
  bool shown = false;
  QString cutHint, wholeHint;
  // Starts as true, so the expectation at the end fails if the callback did not run.
  bool wholeHintShown = true;
  WhenModal<TOptionalMsgForm>([&](TOptionalMsgForm& form) {
    shown = true;
    QWidget* viewport = form.ChkLstBx->viewport();
    // Sends the tooltip event straight to the list's viewport in place of a resting pointer, which
    // would mean waiting. The row must be scrolled into view first, or its rectangle lies outside
    // the visible part. An empty answer means that no hint is shown.
    const auto hintAt = [&](uint8_t index) {
      const QPoint at = form.ChkLstBx->visualItemRect(form.ChkLstBx->item(OptionalMessageRow(form, index))).center();
      QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The message shown whole first: a hint is hidden only after a pause.
    form.ChkLstBx->scrollToItem(form.ChkLstBx->item(OptionalMessageRow(form, 4)));
    wholeHint = hintAt(4);
    wholeHintShown = QToolTip::isVisible();
    form.ChkLstBx->scrollToItem(form.ChkLstBx->item(OptionalMessageRow(form, 5)));
    cutHint = hintAt(5);
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.OptMsgsBtn->click();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  // The expected hint comes from the same model that fills the list, asked for the uncut text.
  // Messages break lines with \r and the hint with \n, hence the replacement.
  QString expected = QString::fromStdString(TOptionalMsgModel::ShownText(OptionalMessageEntry(5).Text, false));
  expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  EXPECT_EQ(cutHint, expected);
  // A fixed piece of the text checks the line breaks independently of the model call above.
  EXPECT_TRUE(cutHint.contains(QStringLiteral("\n\nClick \"Yes\""))) << cutHint.toStdString();
  EXPECT_TRUE(wholeHint.isEmpty()) << wholeHint.toStdString();
  EXPECT_FALSE(wholeHintShown);
}

// "&View..." of Organize Favorites makes the favourites folder when it is missing and opens it in
// the desktop's file manager (recorded here: what it is asked to open).
TEST_F(SettingsDialogsProgramTest, OrganizeFavoritesViewMakesTheFolderAndOpensItInTheFileManager) {
  const fs::path favorites = CommandDispatcher().Environment().FavoritesFolder();
  // Checked before the folder is deleted below: an empty path would make the rest of the test
  // meaningless.
  ASSERT_FALSE(favorites.empty());
  std::error_code error;
  // The form with an error code does not throw; whether the folder is really gone is asserted on
  // the next line.
  fs::remove_all(favorites, error);
  ASSERT_FALSE(fs::exists(favorites));
  QTextBrowser fileManager;
  // Qt hands file addresses to the named slot of this object instead of to the desktop, so the
  // browser's source afterwards is the folder that was asked for.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &fileManager, "setSource");
  bool shown = false;
  WhenModal<TOrgFavForm>([&](TOrgFavForm& form) {
    shown = true;
    QTest::mouseClick(form.ViewBtn, Qt::LeftButton);
    form.CloseBtn->click();
  });
  Choose(1270);
  // Taken off before the assertions that may end the test early, as the handler points to a local
  // object that is destroyed on return.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(fs::is_directory(favorites)) << "the folder is made first";
  // Both paths lose their trailing slashes before they are compared, since "Favorites" and
  // "Favorites/" are the same folder. The root "/" alone would be kept.
  std::string opened = fileManager.source().toLocalFile().toStdString(), folder = favorites.string();
  while (opened.size() > 1 && opened.back() == '/') opened.pop_back();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  EXPECT_EQ(opened, folder);
}

TEST_F(SettingsDialogsProgramTest, OrganizeFavoritesRemovesDeadLinksAndAddsChosenDocuments) {
  const fs::path favorites = CommandDispatcher().Environment().FavoritesFolder();
  ASSERT_FALSE(favorites.empty());
  fs::create_directories(favorites);
  const fs::path letter = home / "letter.rtf";
  testsupport::WriteFileBytes(letter, "{\\rtf1\\ansi Dear reader\\par}");
  const fs::path dead = favorites / "gone.rtf.lnk";
  // A symbolic link may be made without its target existing, which gives the dead link the dialog
  // has to find.
  fs::create_symlink(home / "gone.rtf", dead);
  // Empties the favourites folder when the test ends, also after a failed ASSERT. The error codes
  // keep remove_all from throwing in the destructor, and for a link it deletes the link and not
  // the document behind it.
  struct TRemoveLinks {
    fs::path Favorites;
    ~TRemoveLinks() {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(Favorites, ignored)) fs::remove_all(entry.path(), ignored);
    }
  } removeLinks{favorites};
  bool chosen = false;
  QString title;
  // Armed before the favourites dialog but answered within it: the "Add" button opens this file
  // dialog.
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    chosen = true;
    title = dialog.windowTitle();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(letter.string()));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  });
  bool shown = false;
  WhenModal<TOrgFavForm>([&](TOrgFavForm& form) {
    shown = true;
    EXPECT_EQ(form.FldrEdt->text().toStdString(), favorites.string());
    form.RmvBtn->click();
    // symlink_status looks at the link itself. A plain exists would follow it to the missing
    // target and answer false even before the removal, so the check could not fail.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dead)));
    // No dead link is left, so there is nothing more to remove.
    EXPECT_FALSE(form.RmvBtn->isEnabled());
    form.AddBtn->click();
    KeepPicture(form, "organize-favorites.png");
    form.CloseBtn->click();
  });
  Choose(1270);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(chosen) << "the open dialog came";
  EXPECT_EQ(title, QStringLiteral("Add Documents To Favorites"));
  bool linked = false;
  // The link is recognised by its target and not by its name, so the test does not depend on how
  // the dialog names links.
  for (const TFavoriteLink& link : FindFavoriteLinks(favorites)) linked = linked || link.Target == letter;
  EXPECT_TRUE(linked) << "a link to the chosen document is in the folder itself (no subfolders, no question)";
}

// Spellcheckers & Dictionaries: "New..." creates a user dictionary in the save dialog "Create New
// User Dictionary" and lists it; "Remove" takes the selected one off the spellchecker again.
TEST_F(SettingsDialogsProgramTest, SpellcheckersEditorCreatesAUserDictionaryAndRemovesOne) {
  const fs::path folder = InstallFinnishSpellchecker("qb");
  ASSERT_FALSE(folder.empty());
  // The editor lists a spellchecker under its language name, so the entry is looked up with the
  // name the program itself gives to 1035.
  const QString name = QString::fromStdString(LangManager().GetLangName(1035));
  OptionsEditorMemory().Page = opSpellcheck;
  bool edited = false, created = false;
  QString saveTitle;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    WhenModal<TSpellcheckEditForm>([&](TSpellcheckEditForm& editor) {
      edited = true;
      const QList<QListWidgetItem*> items = editor.SystemLstBx->findItems(name, Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      editor.SystemLstBx->setCurrentItem(items[0]);
      ASSERT_EQ(editor.UsrLexLstBx->count(), 1);
      ASSERT_TRUE(editor.NewBtn->isEnabled());
      // The save dialog is armed just before "New" is clicked. The name is a full path into the
      // spellcheck folder, so the result does not depend on the folder the dialog opens in.
      WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        created = true;
        saveTitle = dialog.windowTitle();
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(file, nullptr);
        file->setText(QString::fromStdString((folder / "qb-fi-more.tlx").string()));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
      });
      QTest::mouseClick(editor.NewBtn, Qt::LeftButton);
      ASSERT_EQ(editor.UsrLexLstBx->count(), 2);
      EXPECT_EQ(editor.UsrLexLstBx->findItems(QStringLiteral("qb-fi-more.tlx"), Qt::MatchExactly).size(), 1);
      EXPECT_TRUE(fs::exists(folder / "qb-fi-more.tlx")) << "the new dictionary's file is made";
      // Found by name, because the new dictionary may stand before or after the old one. The old
      // one is removed, so the list and the saved spellchecker must end up with the new one alone.
      const auto first = editor.UsrLexLstBx->findItems(QStringLiteral("qb-fi-words.tlx"), Qt::MatchExactly);
      ASSERT_EQ(first.size(), 1);
      editor.UsrLexLstBx->setCurrentItem(first.front());
      ASSERT_TRUE(editor.RemoveBtn->isEnabled());
      QTest::mouseClick(editor.RemoveBtn, Qt::LeftButton);
      ASSERT_EQ(editor.UsrLexLstBx->count(), 1);
      EXPECT_EQ(editor.UsrLexLstBx->item(0)->text(), QStringLiteral("qb-fi-more.tlx"));
      editor.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.SpellcheckersBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(edited);
  ASSERT_TRUE(created);
  EXPECT_EQ(saveTitle, QStringLiteral("Create New User Dictionary"));
  // The spellchecker now has the new dictionary and not the removed one.
  const TSpellchecker* spellchecker = nullptr;
  // Found by the path of its settings file, which is unique where the language name need not be.
  // The pointer is borrowed; the manager owns the spellchecker.
  for (const auto& candidate : SpellcheckManager().Spellcheckers)
    if (candidate->SettingsFileName == (folder / "qb-fi.qsc").string()) spellchecker = candidate.get();
  ASSERT_NE(spellchecker, nullptr);
  std::vector<std::string> editable;
  for (const auto& lexicon : spellchecker->EditableLexicons) editable.push_back(fs::path(lexicon.FileName).filename().string());
  // Comparing the complete list checks both halves at once: the new dictionary is in it and the
  // removed one is not. Just the file names are compared, without the folder.
  EXPECT_EQ(editable, std::vector<std::string>{"qb-fi-more.tlx"});
}

// Spellcheckers & Dictionaries: "Add..." refuses a dictionary from another folder with the folder
// message and opens "Add Dictionary" again; one of the spellcheck folder joins the spellchecker as
// its current user dictionary, and "Edit..." edits its words in the list editor, which writes them.
TEST_F(SettingsDialogsProgramTest, SpellcheckersEditorAddsADictionaryOfItsFolderOnlyAndEditsIt) {
  const fs::path folder = InstallFinnishSpellchecker("qc");
  ASSERT_FALSE(folder.empty());
  // This dictionary lies in the right folder but is not listed in "qc-fi.qsc", so it can join the
  // spellchecker only through the "Add" button.
  testsupport::WriteFileBytes(folder / "qc-fi-extra.tlx", "koira\n");
  const fs::path elsewhere = home / "elsewhere";
  fs::create_directories(elsewhere);
  testsupport::WriteFileBytes(elsewhere / "outside.tlx", "lintu\n");
  const QString name = QString::fromStdString(LangManager().GetLangName(1035));
  OptionsEditorMemory().Page = opSpellcheck;
  std::vector<QString> addTitles;
  bool edited = false, listEdited = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    WhenModal<TSpellcheckEditForm>([&](TSpellcheckEditForm& editor) {
      edited = true;
      const QList<QListWidgetItem*> items = editor.SystemLstBx->findItems(name, Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      editor.SystemLstBx->setCurrentItem(items[0]);
      ASSERT_TRUE(editor.AddBtn->isEnabled());
      // The folder message comes between the two open dialogs.
      WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        addTitles.push_back(dialog.windowTitle());
        testsupport::AcceptFileDialogWith(dialog, (elsewhere / "outside.tlx").string());
      });
      // Runs while the folder message is on screen, after the first file dialog was accepted. The
      // second callback armed here can therefore meet only the dialog that opens again, and not
      // the first one.
      presenter.During([&] {
        WhenModal<QFileDialog>([&](QFileDialog& dialog) {
          addTitles.push_back(dialog.windowTitle());
          testsupport::AcceptFileDialogWith(dialog, (folder / "qc-fi-extra.tlx").string());
        });
      });
      // This one click runs through the first dialog, the message and the second dialog, and
      // returns when the accepted dictionary is in the list.
      QTest::mouseClick(editor.AddBtn, Qt::LeftButton);
      ASSERT_EQ(editor.UsrLexLstBx->count(), 2);
      ASSERT_NE(editor.UsrLexLstBx->currentItem(), nullptr);
      EXPECT_EQ(editor.UsrLexLstBx->currentItem()->text(), QStringLiteral("qc-fi-extra.tlx")) << "the added one is current";

      ASSERT_TRUE(editor.EditBtn->isEnabled());
      WhenModal<TStringListEditForm>([&](TStringListEditForm& list) {
        listEdited = true;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Dictionary \"qc-fi-extra.tlx\""));
        EXPECT_EQ(list.ItemList->findItems(QStringLiteral("koira"), Qt::MatchFixedString).size(), 1);
        // The field is emptied so that the typed word is the whole entry.
        list.EntryEdit->clear();
        QTest::keyClicks(list.EntryEdit, QStringLiteral("kala"));
        ASSERT_TRUE(list.AddButton->isEnabled());
        QTest::mouseClick(list.AddButton, Qt::LeftButton);
        list.accept();
      });
      QTest::mouseClick(editor.EditBtn, Qt::LeftButton);
      editor.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.SpellcheckersBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(edited);
  // Two titles prove that the dialog opened a second time, and under the same name.
  EXPECT_EQ(addTitles, (std::vector<QString>(2, QStringLiteral("Add Dictionary"))));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("Spellchecker files should be stored under this folder:\r\r", 0), 0u) << Texts()[0];
  EXPECT_NE(Texts()[0].find(folder.string()), std::string::npos) << Texts()[0];
  EXPECT_TRUE(listEdited);
  // Both words must be in the file: the new one was written and the one already there was not
  // lost.
  const std::string words = testsupport::ReadFileBytes(folder / "qc-fi-extra.tlx");
  EXPECT_NE(words.find("kala"), std::string::npos) << words;
  EXPECT_NE(words.find("koira"), std::string::npos) << words;
  EXPECT_EQ(testsupport::ReadFileBytes(elsewhere / "outside.tlx"), "lintu\n") << "the refused file is left alone";
}

TEST_F(SettingsDialogsProgramTest, SpellcheckersEditorUninstallsAndTheOptionsCancelBringsItBack) {
  const fs::path folder = InstallFinnishSpellchecker("qa");
  ASSERT_FALSE(folder.empty());
  const QString name = QString::fromStdString(LangManager().GetLangName(1035));
  OptionsEditorMemory().Page = opSpellcheck;
  // Answers the question that the uninstall asks before it deletes anything.
  presenter.Click(mbkYes);
  bool edited = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    EXPECT_EQ(form.PageCtrl->currentIndex(), opSpellcheck);
    EXPECT_TRUE(form.SpellcheckersBtn->isEnabled());
    WhenModal<TSpellcheckEditForm>([&](TSpellcheckEditForm& editor) {
      edited = true;
      EXPECT_EQ(editor.windowTitle(), QStringLiteral("Spellcheckers & Dictionaries"));
      const QList<QListWidgetItem*> items = editor.SystemLstBx->findItems(name, Qt::MatchExactly);
      EXPECT_EQ(items.size(), 1);
      if (!items.isEmpty()) {
        editor.SystemLstBx->setCurrentItem(items[0]);
        ASSERT_EQ(editor.MainLexLstBx->count(), 1);
        EXPECT_EQ(editor.MainLexLstBx->item(0)->text(), QStringLiteral("qa-fi.dic"));
        // The fixed dictionaries are shown for information, so their list is disabled while the
        // user dictionary can be edited.
        EXPECT_FALSE(editor.MainLexLstBx->isEnabled());
        ASSERT_EQ(editor.UsrLexLstBx->count(), 1);
        EXPECT_EQ(editor.UsrLexLstBx->item(0)->text(), QStringLiteral("qa-fi-words.tlx"));
        EXPECT_TRUE(editor.EditBtn->isEnabled());
        KeepPicture(editor, "spellcheckers-and-dictionaries.png");
        editor.UninstallBtn->click();
        EXPECT_TRUE(editor.SystemLstBx->findItems(name, Qt::MatchExactly).isEmpty());
        // The files are gone at the click already, before an OK. Cancel of the Options dialog
        // therefore needs copies to bring them back.
        EXPECT_FALSE(fs::exists(folder / "qa-fi.qsc"));
        EXPECT_FALSE(fs::exists(folder / "qa-fi-words.tlx"));
      }
      editor.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.SpellcheckersBtn->click();
    EXPECT_FALSE(fs::exists(folder / "qa-fi.qsc")) << "the editor's OK keeps the uninstall while the Options dialog is open";
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(edited);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "Are you sure that you want to remove the " + name.toStdString() + " spellchecker from Quillora completely?");
  // The Options dialog's Cancel brings the files back and the spellchecker is listed again.
  EXPECT_TRUE(fs::exists(folder / "qa-fi.qsc"));
  EXPECT_TRUE(fs::exists(folder / "qa-fi.dic"));
  // The content is compared and not just the existence, so an empty file made anew would not pass.
  EXPECT_EQ(testsupport::ReadFileBytes(folder / "qa-fi-words.tlx"), "sana\n");
  bool listed = false;
  // The manager must know the spellchecker again; the files alone would leave it unused until the
  // next load.
  for (const auto& spellchecker : SpellcheckManager().Spellcheckers) listed |= spellchecker->SettingsFileName == (folder / "qa-fi.qsc").string();
  EXPECT_TRUE(listed);
  EXPECT_FALSE(SpellcheckerBackup().Exists) << "the copies went with the Options dialog";
}

TEST_F(SettingsDialogsProgramTest, LoadFromFileRestartsTheRealProgramWithTheSavedSettings) {
  // Must stand before the restart is run, since it names the program file to be started. It lives
  // to the end of the test.
  TBuiltProgramFile program;
  // Clears a restart that may still be queued, so the arguments checked below come from this test.
  DropProgramRestart();
  // A quote and a switch in the path: the file must reach the new run as one argument. (The
  // folder holds them: the file dialog reads quotes typed in its name box as a list of names.)
  const fs::path folder = home / "my \"saved\" -dls settings";
  fs::create_directories(folder);
  const fs::path file = folder / "options.ini";
  int dialogs = 0;
  // Arms one file dialog for "options.ini" per call. It is called again before each button, first
  // for saving and then for loading, so dialogs must end at 2.
  const auto chooseFile = [&] {
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
      ++dialogs;
      dialog.setDirectory(QString::fromStdString(folder.string()));
      testsupport::AcceptFileDialogWith(dialog, "options.ini");
    });
  };
  bool shown = false;
  // A single answer is enough: saving asks nothing, and loading asks once whether to restart.
  presenter.Click(mbkYes);  // load and restart
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    shown = true;
    form.PageCtrl->setCurrentIndex(opGeneral);
    form.UserNameEdt->selectAll();
    QTest::keyClicks(form.UserNameEdt, "Restarted Writer");
    chooseFile();
    form.SaveToFileBtn->click();
    chooseFile();
    form.LoadFromFileBtn->click();
    // After Yes the dialog may have closed itself. It is cancelled only when still visible, so
    // that a failed load does not leave the test hanging in it.
    if (form.isVisible()) form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  ASSERT_EQ(dialogs, 2);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "Do you want to load the settings from \"" + file.string() + "\", and restart Quillora?");
  EXPECT_NE(testsupport::ReadFileBytes(file).find("UsrName=Restarted Writer"), std::string::npos);
  EXPECT_FALSE(MainForm().isVisible()) << "the program exits to restart";
  // The path is one element of the list, with its quotes and spaces unescaped. Joined into one
  // command line, the "-dls" in the folder name could be taken for a switch.
  EXPECT_EQ(QueuedRestartArgs(), (std::vector<std::string>{"-lsi", "-sfn", file.string()}));

  // The run the program starts at its exit loads that file; ended, it saves what it loaded in
  // the user's settings, which this run (started with -dss) never writes.
  const fs::path settings = home / ".config" / "Quillora Word Processor" / "Settings.conf";
  std::error_code error;
  // Removed so that the text found at the end can only have been written by the restarted run. It
  // may not exist, hence the error code that keeps this from throwing.
  fs::remove(settings, error);
  // The snapshot must be taken before the program is started, or the new run would count as an old
  // one.
  const std::set<pid_t> before = ListeningProgramRuns();
  ASSERT_TRUE(RunProgramAtExit());
  const pid_t restarted = AwaitNewProgramRun(before, 180s);
  ASSERT_GT(restarted, 0) << "the restarted program did not come up";
  // The answer to request 6 tells the two kinds of run apart: 0 here for a run with settings, 1
  // for the test copy in the factory settings test.
  EXPECT_EQ(SendInstanceRequest(SocketOfRun(restarted), {6, {}}), 0) << "it runs with settings";
  // The run is a child of this process and is reaped here. It must close by itself, because it
  // saves its settings on ending and the file is read right after.
  EXPECT_TRUE(EndProgramRun(restarted, true, 120s)) << "it did not close on SIGTERM";
  EXPECT_NE(testsupport::ReadFileBytes(settings).find("\"UsrName\"=\"Restarted Writer\""), std::string::npos)
      << "the restarted program did not run with the loaded settings";
}

TEST_F(SettingsDialogsProgramTest, FactorySettingsLaunchesARealTestCopyAndRefusesTheSwitchBesideIt) {
  TBuiltProgramFile program;
  DropProgramRestart();
  const std::set<pid_t> before = ListeningProgramRuns();
  // This run must be alone at the start. Another one would spoil the count of 2 below and make the
  // switch refuse at the end of the test too.
  ASSERT_EQ(before.size(), 1u) << "this run alone listens";
  // Keeps -1 when no copy comes up; EndProgramRun then answers false without sending a signal.
  pid_t copy = -1;
  bool shown = false;
  WhenModal<TFactSettingsForm>([&](TFactSettingsForm& form) {
    shown = true;
    KeepPicture(form, "factory-settings.png");
    form.LaunchBtn->click();
    // Waits inside the callback with the dialog still open; the wait handles events, so the dialog
    // keeps working meanwhile.
    copy = AwaitNewProgramRun(before, 180s);
    EXPECT_GT(copy, 0) << "no test copy came up";
    if (copy > 0) {
      EXPECT_EQ(SendInstanceRequest(SocketOfRun(copy), {6, {}}), 1) << "the copy neither loads nor saves settings";
      form.SwitchBtn->click();  // refused beside the copy
      form.LaunchBtn->click();  // the copy comes to the front; no second one starts
      // This run and one copy. A second launch that started another program would make it three.
      EXPECT_EQ(ListeningProgramRuns().size(), 2u);
    }
    form.CloseBtn->click();
  });
  Choose(647);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Please close other running instances of Quillora."});
  EXPECT_FALSE(ProgramRestartQueued()) << "Close changes nothing";
  EXPECT_TRUE(MainForm().isVisible());
  // The copy is not treated as a child, so it is watched through ProcessEnded and not reaped. It
  // has to be gone before the next part, since the switch is refused while another run listens.
  EXPECT_TRUE(EndProgramRun(copy, false, 120s));

  // Alone again, the switch asks and its Yes restarts the program without the settings.
  presenter.Click(mbkYes);
  // No close click is needed: after Yes the program exits to restart, and the dialog goes with it.
  WhenModal<TFactSettingsForm>([&](TFactSettingsForm& form) { form.SwitchBtn->click(); });
  Choose(647);
  // Texts still holds the refusal from the first part, so the question is the second entry.
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1], "Are you sure that you want to switch to factory settings of Quillora?");
  EXPECT_EQ(QueuedRestartArgs(), std::vector<std::string>{"-dls"});
  EXPECT_FALSE(MainForm().isVisible());
  // Drops the queued restart, so that it is not carried out or found by whatever runs after this
  // test.
  DropProgramRestart();
}

}  // namespace
