// Tools > Hot Keys... in the real main window: keys for a font colour, a key moved from one
// command to another and given back, and the keys the dialog refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/FormatSlots.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "document/CharFormat.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/HotKeysModel.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/ui/HotKeysForm.h"

namespace hotkeysdialogprogramtest {

using namespace programtest;

constexpr uint32_t kShift = 1, kAlt = 2, kCtrl = 4;
// Modifier bits sit in the low byte and the virtual key in the next one; a second stroke's key
// goes 16 bits up. Ctrl+Shift+R is 5 | (0x52 << 8) = 0x5205, or 20997, the number that appears in
// the stored binding lines.
constexpr uint32_t Key(uint32_t modifiers, uint32_t virtualKey) { return modifiers | (virtualKey << 8); }
constexpr int32_t kHotKeysCommand = 642, kCopy = 3340, kCut = 3420, kNextMisspelling = 845;
// Red is in the low byte and blue in the third, so 0x0000FF is drawn as QColor(255, 0, 0) and
// 0xFF0000 as QColor(0, 0, 255).
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr uint32_t kAutoColor = 0xFF000000;

// Each test hands RunHotKeysDialog a callback that works the open dialog through its own widgets,
// then checks the process-wide key manager and, in some tests, the document. Rows are found
// through the dialog's model, so a category has to be clicked before ClickItem or RowOf can find
// anything in it. Questions and refusals arrive in presenter.Shown instead of on the screen.
class HotKeysDialogProgramTest : public TProgramTest {
protected:
  void TearDown() override {
    // The bindings belong to the process: the next test starts from the defaults.
    HotKeyManager().RestoreAllKeys();
    // Font sizes (kind 1) and font colours (kind 2) keep their keys in these lists rather than
    // with the commands, so all four kinds are emptied too.
    for (int kind = 0; kind < 4; ++kind) HotKeyManager().ParamLines(kind).clear();
    TProgramTest::TearDown();
  }
  // Opens Tools > Hot Keys... from the menu bar and runs work in it.
  void RunHotKeysDialog(const std::function<void(THotKeysFrm&)>& work) {
    bool shown = false;
    // The handler is set before the trigger because the dialog runs modally inside trigger(); by
    // the time that call returns, work has finished and shown can be checked without waiting.
    WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
      shown = true;
      work(form);
    });
    QAction* item = MainForm().FindMenuAction(kHotKeysCommand);
    // A fatal assertion only leaves the function it stands in, here this helper or a test's
    // callback. The tests therefore check again afterwards what the callback should have
    // collected.
    ASSERT_NE(item, nullptr) << "Tools > Hot Keys...";
    item->trigger();
    ASSERT_TRUE(shown);
  }
  static void ClickCategory(THotKeysFrm& form, const char* name) {
    const auto found = form.CatLstBx->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    // Exactly one match is required, so a missing category and a doubled name both stop here,
    // before front() is read.
    ASSERT_EQ(found.size(), 1) << name;
    form.CatLstBx->setCurrentItem(found.front());
  }
  // The row of the item whose command or value is object, -1 when the list has none.
  static int RowOf(THotKeysFrm& form, int32_t object) {
    // The index in the model's items is used as the row in CmdLstBx, so both must keep the same
    // order. Object holds a command number, a size in half points or a colour, depending on the
    // category, and the answer holds only while that category is shown.
    const auto& items = form.Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Object == object) return static_cast<int>(i);
    return -1;
  }
  static void ClickItem(THotKeysFrm& form, int32_t object) {
    const int row = RowOf(form, object);
    ASSERT_GE(row, 0) << object;
    // Setting the current row stands in for a mouse click, which would need the row to be in view
    // first.
    form.CmdLstBx->setCurrentRow(row);
    form.CmdLstBx->scrollToItem(form.CmdLstBx->item(row));
    QApplication::processEvents();
  }
  static QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
    return lines;
  }
  // The colour drawn in the middle of the swatch of a row of the commands list.
  static QColor SwatchColor(THotKeysFrm& form, int row) {
    // Only visible rows are in the grabbed viewport, and visualItemRect gives viewport
    // coordinates, so the row is scrolled into view and pending events are handled before the
    // picture is taken.
    form.CmdLstBx->scrollToItem(form.CmdLstBx->item(row));
    QApplication::processEvents();
    const QImage picture = form.CmdLstBx->viewport()->grab().toImage();
    const QRect place = form.CmdLstBx->visualItemRect(form.CmdLstBx->item(row));
    // The sample lies half a row height from the left edge: in a row 20 pixels high that starts at
    // 0, x is 10. The swatch has to cover that point.
    return picture.pixelColor(place.left() + place.height() / 2, place.center().y());
  }
  // The row of a command shows its toolbar picture in a box on the button face, as the other
  // customisation dialogs draw commands.
  static bool DrawnWithPicture(THotKeysFrm& form, int row) {
    form.CmdLstBx->scrollToItem(form.CmdLstBx->item(row));
    QApplication::processEvents();
    const QImage picture = form.CmdLstBx->viewport()->grab().toImage();
    const QRect place = form.CmdLstBx->visualItemRect(form.CmdLstBx->item(row));
    const QColor face = form.CmdLstBx->palette().color(QPalette::Button);
    // The left edge must already show the button face; a row drawn on the plain list background
    // fails here.
    if (picture.pixelColor(place.left(), place.center().y()) != face) return false;
    // Both integer divisions give 3, so the 16 by 16 picture area starts 5 pixels right of and 4
    // pixels below the row's corner.
    const QPoint corner(place.left() + 2 + (23 - 16) / 2, place.top() + 1 + (22 - 16) / 2);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (picture.pixelColor(corner + QPoint(x, y)) != face) return true;
    return false;
  }
  // The newest message, or an empty string when there has been none, since back() must not be
  // called on an empty list.
  std::string LastMessage() const { return presenter.Shown.empty() ? std::string() : presenter.Shown.back().Text; }
};

// "Font Colors" lists "Auto" and the palette with their swatches; a key given to red works in the
// document and, given to blue, leaves red after a question.
TEST_F(HotKeysDialogProgramTest, AFontColoursKeyMovesBetweenColoursAndChoosesTheToolColour) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const uint32_t ctrlShiftR = Key(kCtrl | kShift, 'R');
  // The key must start without a holder, whether command or target, or the first assignment below
  // would bring up a question.
  ASSERT_EQ(FindHotKeyHolder(HotKeyManager(), ctrlShiftR).Kind, THotKeyHolder::hhNone);
  std::string question;
  RunHotKeysDialog([&](THotKeysFrm& form) {
    ClickCategory(form, "Font Colors");
    const auto& items = form.Model().Items();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].Text, "Auto");
    // The automatic colour has its top bit set and is negative as a signed Object, hence the
    // unsigned comparison.
    EXPECT_EQ(static_cast<uint32_t>(items[0].Object), kAutoColor);
    const int red = RowOf(form, kRed), blue = RowOf(form, kBlue);
    // Row 0 is "Auto", so a real colour must come after it; the same check rules out the -1 of a
    // missing item.
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    EXPECT_EQ(SwatchColor(form, 0), ColorOfColorRef(SchemeTextColor())) << "Auto shows the automatic colour";
    EXPECT_EQ(SwatchColor(form, red), QColor(255, 0, 0));
    EXPECT_EQ(SwatchColor(form, blue), QColor(0, 0, 255));

    ClickItem(form, kRed);
    // A target without keys shows one "(None)" row in a disabled list, so the row count alone does
    // not tell whether a key is assigned.
    EXPECT_EQ(Lines(*form.AssignedLstBx), QStringList{QStringLiteral("(None)")});
    EXPECT_FALSE(form.AssignedLstBx->isEnabled());
    EXPECT_FALSE(form.RmvBtn->isEnabled());
    EXPECT_EQ(Lines(*form.OriginalLstBx), QStringList{QStringLiteral("(None)")}) << "targets have no original key";
    EXPECT_FALSE(form.RestoreBtn->isEnabled());
    EXPECT_TRUE(form.HotKey->isEnabled());
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    // Messages are counted before and after because the list may already hold some from earlier.
    const size_t asked = presenter.Shown.size();
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    EXPECT_EQ(presenter.Shown.size(), asked) << "a free key is given without a question";
    EXPECT_EQ(Lines(*form.AssignedLstBx), QStringList{QStringLiteral("Ctrl+Shift+R")});
    EXPECT_TRUE(form.RmvBtn->isEnabled());
    EXPECT_TRUE(form.RestoreBtn->isEnabled());
    KeepPicture(form, "hot-keys-font-colours.png");

    ClickItem(form, kBlue);
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The answer is prepared before the click, because the question comes up while mouseClick is
    // still running.
    presenter.Click(mbkYes);
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    question = LastMessage();
    EXPECT_EQ(question, "The \"Ctrl+Shift+R\" hot key is already assigned to the \"Font color (" + items[red].Text +
                            ")\" command.\rWould you like to reassign this hot key to the \"Font color (" +
                            items[blue].Text + ")\" command?");
    EXPECT_EQ(Lines(*form.AssignedLstBx), QStringList{QStringLiteral("Ctrl+Shift+R")});
    // The assigned list shows the keys of the selected item only, so red has to be selected again
    // to see that it lost its key.
    ClickItem(form, kRed);
    EXPECT_EQ(Lines(*form.AssignedLstBx), QStringList{QStringLiteral("(None)")}) << "red lost the key";
    ClickItem(form, kBlue);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_FALSE(question.empty());
  // A line is the value, a tab and the key code, here "16711680\t20997". Comparing the whole list
  // also proves that no line for red is left.
  EXPECT_EQ(HotKeyManager().ParamLines(2), std::vector<AnsiString>{std::to_string(kBlue) + "\t" + std::to_string(ctrlShiftR)});

  PressInDocument(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(Options().Internal.FontCol, kBlue);
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), 5) << "the font-colour tool is on";
}

// "Font Sizes" lists the predefined sizes in points; a key given to 24 pt sets the size of the
// selection in the document.
TEST_F(HotKeysDialogProgramTest, AFontSizesKeySetsTheSelectionsSize) {
  TypeInDocument("some words");
  // The selection made here has to last through the dialog, as the size key pressed later works on
  // it.
  PressInDocument(Qt::Key_A, Qt::ControlModifier);  // select all
  const uint32_t ctrlAltF12 = Key(kCtrl | kAlt, 123);
  ASSERT_EQ(FindHotKeyHolder(HotKeyManager(), ctrlAltF12).Kind, THotKeyHolder::hhNone);
  RunHotKeysDialog([&](THotKeysFrm& form) {
    ClickCategory(form, "Font Sizes");
    // Sizes are held in half points, so 48 is the item shown as "24 pt".
    const int row = RowOf(form, 48);
    ASSERT_GE(row, 0);
    EXPECT_EQ(form.CmdLstBx->item(row)->text(), QStringLiteral("24 pt"));
    EXPECT_EQ(form.CmdLstBx->item(0)->text(), QStringLiteral("8 pt")) << "the smallest predefined size first";
    ClickItem(form, 48);
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    EXPECT_EQ(Lines(*form.AssignedLstBx), QStringList{THotKeyManager::HotKeyToText(ctrlAltF12).c_str()});
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  // Ctrl+Alt+F12 is 6 | (123 << 8) = 31494, so the stored line is "48\t31494".
  EXPECT_EQ(HotKeyManager().ParamLines(1), std::vector<AnsiString>{"48\t" + std::to_string(ctrlAltF12)});
  PressInDocument(Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  CommandManager().StateSource().ReadAttributes(ActiveDocument(), charSlots, parSlots);
  EXPECT_EQ(charSlots[csSize], 48) << "the whole selection is 24 points";
}

// Ctrl+C given to Cut leaves Copy with Ctrl+Insert; "Restore Original Hot Keys" on Copy takes it
// back from Cut.
TEST_F(HotKeysDialogProgramTest, CtrlCGivenToCutComesBackToCopyWithRestoreOriginal) {
  DocDispatcherInstance()->NewDocumentQuietly();
  THotKeyManager& keys = HotKeyManager();
  const uint32_t ctrlC = Key(kCtrl, 'C'), ctrlInsert = Key(kCtrl, 45), ctrlX = Key(kCtrl, 'X'),
                 shiftDelete = Key(kShift, 46);
  std::string question;
  RunHotKeysDialog([&](THotKeysFrm& form) {
    ClickCategory(form, "Edit");
    EXPECT_TRUE(DrawnWithPicture(form, RowOf(form, kCopy)));
    ClickItem(form, kCut);
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    presenter.Click(mbkYes);
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    question = LastMessage();
    // The manager changes as soon as Assign is clicked, before OK; that is why it can be checked
    // while the dialog is open.
    EXPECT_EQ(keys.GetKeysOfCommand(kCopy), std::vector<uint32_t>{ctrlInsert});
    // A newly given key goes behind the command's existing ones, and the comparison depends on
    // that order.
    EXPECT_EQ(keys.GetKeysOfCommand(kCut), (std::vector<uint32_t>{ctrlX, shiftDelete, ctrlC}));
    EXPECT_EQ(form.AssignedLstBx->count(), 3);
    EXPECT_TRUE(form.RestoreBtn->isEnabled());

    ClickItem(form, kCopy);
    EXPECT_EQ(form.AssignedLstBx->count(), 1);
    EXPECT_EQ(form.OriginalLstBx->count(), 2);
    ASSERT_TRUE(form.RestoreBtn->isEnabled());
    QTest::mouseClick(form.RestoreBtn, Qt::LeftButton);
    EXPECT_EQ(form.AssignedLstBx->count(), 2);
    // With the assigned keys equal to the original ones again there is nothing to restore, so the
    // button goes off.
    EXPECT_FALSE(form.RestoreBtn->isEnabled());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  EXPECT_EQ(question,
            "The \"Ctrl+C\" hot key is already assigned to the \"Copy\" command.\rWould you like to reassign this hot "
            "key to the \"Cut\" command?");
  // Ctrl+C is back in first place, not added behind Ctrl+Insert as an ordinary assignment would
  // leave it.
  EXPECT_EQ(keys.GetKeysOfCommand(kCopy), (std::vector<uint32_t>{ctrlC, ctrlInsert}));
  EXPECT_EQ(keys.GetKeysOfCommand(kCut), (std::vector<uint32_t>{ctrlX, shiftDelete}));
  EXPECT_EQ(keys.CommandOfKey(ctrlC), kCopy);
}

// "Show next misspelling" takes no two-stroke key, no command takes a reserved key (Alt makes it
// free), and OK with a key not yet assigned asks first; Cancel then gives everything back.
TEST_F(HotKeysDialogProgramTest, RefusedKeysAndAKeyLeftUnassignedChangeNothing) {
  DocDispatcherInstance()->NewDocumentQuietly();
  THotKeyManager& keys = HotKeyManager();
  // The chord is 0x4B04 for Ctrl+K with 'Y' (0x59) placed 16 bits up: 0x594B04. The second stroke
  // carries no modifiers here.
  const uint32_t chordY = Key(kCtrl, 'K') | ('Y' << 16), home = Key(0, 36), altHome = Key(kAlt, 36), f4 = Key(0, 115);
  ASSERT_TRUE(keys.GetKeysOfCommand(kNextMisspelling).empty());
  // F4 must be free, so that the question on OK is about closing without assigning and not about
  // taking the key from another command.
  ASSERT_EQ(keys.CommandOfKey(f4), -1);
  std::vector<std::string> messages;
  bool stayedOpen = false;
  RunHotKeysDialog([&](THotKeysFrm& form) {
    ClickCategory(form, "Tools");
    ClickItem(form, kNextMisspelling);
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_K, Qt::ControlModifier);
    // The field joins this stroke to the Ctrl+K before it, giving one two-stroke key instead of
    // replacing the first.
    QTest::keyClick(form.HotKey, Qt::Key_Y);
    ASSERT_EQ(form.HotKey->HotKey(), chordY);
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    messages.push_back(LastMessage());
    EXPECT_TRUE(keys.GetKeysOfCommand(kNextMisspelling).empty());

    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_Home);
    ASSERT_EQ(form.HotKey->HotKey(), home);
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    messages.push_back(LastMessage());
    EXPECT_TRUE(keys.GetKeysOfCommand(kNextMisspelling).empty());

    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_Home, Qt::AltModifier);
    ASSERT_EQ(form.HotKey->HotKey(), altHome);
    const size_t asked = presenter.Shown.size();
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    EXPECT_EQ(presenter.Shown.size(), asked) << "Alt+Home is no reserved key";
    EXPECT_EQ(keys.GetKeysOfCommand(kNextMisspelling), std::vector<uint32_t>{altHome});

    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_F4);
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    // F4 is in the field but was never assigned, so OK asks first; No is prepared beforehand as
    // the answer.
    presenter.Click(mbkNo);
    form.DlgButtons()->Buttons[dbkOK]->Click();
    QApplication::processEvents();
    messages.push_back(LastMessage());
    // Visibility is read here, between the refused OK and Cancel, because Cancel closes the
    // dialog.
    stayedOpen = form.isVisible();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  // Stops the test before the indexing below if the callback ended early and collected fewer
  // messages.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "The \"Show next misspelling\" operation cannot be associated with\ra hot key containing any of the "
            "following components:\r\rCtrl+K\rCtrl+Shift+K\rShift+Alt+K");
  EXPECT_EQ(messages[1], "The \"" + THotKeyManager::HotKeyToText(home) + "\" hot key is reserved. Please choose another hot key.");
  EXPECT_EQ(messages[2], "Are you sure that you want to close this dialog without assigning the \"F4\" hot key to the "
                         "\"Show next misspelling\" command?");
  EXPECT_TRUE(stayedOpen) << "No keeps the dialog open";
  EXPECT_TRUE(keys.GetKeysOfCommand(kNextMisspelling).empty()) << "Cancel took Alt+Home back";
  // The refused chord still belongs to the command that held it by default.
  EXPECT_EQ(keys.CommandOfKey(chordY), 3280);
}

}  // namespace hotkeysdialogprogramtest
