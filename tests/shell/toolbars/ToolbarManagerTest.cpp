// The toolbar manager on a bare toolbar area, with a dispatcher of its own: row layout, overflow
// pop-ups, switching the command sets (also by Ctrl twice on a fake clock), the keyboard-layout
// drop-down and the sounds of switching and dropping down.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

#include "core/MessageServices.h"
#include "core/ui/AdvComboBox.h"
#include "core/SystemRoutines.h"
#include "shell/CommandDispatcher.h"
#include "support/NoProgramEnvironment.h"
#include "shell/toolbars/ToolbarRows.h"
#include "shell/ui/AdditionalCommandsForm.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/EditColPalForm.h"
#include "shell/ui/MenuGrid.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/ToolbarTexts.h"
#include "support/CommandManagerScope.h"
#include "support/RecordingCommandFamily.h"
#include "support/RecordingMessageShell.h"
#include "support/ScriptedToolbarHost.h"

namespace {

std::vector<int32_t> TagsOf(const QWidget& row) {
  std::vector<int32_t> tags;
  for (const QObject* child : row.children())
    if (const auto* control = qobject_cast<const QWidget*>(child)) tags.push_back(TToolbarRowWidget::TagOf(control));
  return tags;
}

class ToolbarManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageShell(&sounds);
    window.resize(1200, 200);
    area = new QWidget(&window);
    area->resize(1200, 0);
    dispatcher.SetEnvironment(&environment);
    manager = std::make_unique<TToolbarManager>(dispatcher, *area, host);
    manager->LoadSettings(nullptr);
    // The manager's own commands first: the first range holding a command runs it.
    manager->RegisterCommands(dispatcher);
    dispatcher.RegisterExecutor(1, 199999, &commands);
    window.show();
  }
  void TearDown() override {
    manager.reset();
    SetMessageShell(nullptr);
  }

  testsupport::TScriptedToolbarHost host;
  testsupport::TRecordingMessageShell sounds;
  testsupport::TRecordingCommandFamily commands;  // every command is enabled and recorded
  TNoProgramEnvironment environment;
  TCommandDispatcher dispatcher;
  testsupport::TCommandManagerScope answers{dispatcher};
  QWidget window;
  QWidget* area = nullptr;
  std::unique_ptr<TToolbarManager> manager;
};

TEST_F(ToolbarManagerTest, ANarrowStandardRowKeepsTheSwitchButtonAndOverflowsIntoThePopup) {
  area->resize(300, 0);
  manager->BuildToolbars();
  TToolbarRowWidget* row = manager->Row(0, 0);
  ASSERT_NE(row, nullptr);
  const std::vector<int32_t> tags = TagsOf(*row);
  ASSERT_GE(tags.size(), 3u);
  // The row ends with the switch button and the more-commands button, right-aligned.
  EXPECT_EQ(tags[tags.size() - 2], kSwitchToolbarsCommand);
  EXPECT_EQ(tags.back(), kMoreCommandsButton);
  auto* more = qobject_cast<TToolbarEndPanel*>(row->children().back());
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->geometry().right() + 1 + 6, area->width());
  // The pop-up holds the rest, without separators and without the switch button.
  ASSERT_GT(manager->RowCount(0), 1);
  TAdditionalCommandsForm* popup = manager->Popup(0);
  ASSERT_NE(popup, nullptr);
  int buttons = 0;
  for (int k = 1; k < manager->RowCount(0); ++k)
    for (int32_t tag : TagsOf(*manager->Row(0, k))) {
      EXPECT_NE(tag, kToolbarSeparator);
      EXPECT_NE(tag, kSwitchToolbarsCommand);
      ++buttons;
    }
  EXPECT_GT(buttons, 10);
  // The more-commands button opens it below itself; a command closes it.
  more->Button->click();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(more->Button->isDown());
  EXPECT_TRUE(popup->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-overflow-popup.png")));
  manager->CloseCommandPopups();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(more->Button->isDown());
}

TEST_F(ToolbarManagerTest, AToolbarWithAnEmptyListIsNotShown) {
  manager->Settings.Toolbars[2].Commands.clear();
  manager->BuildToolbars();
  EXPECT_EQ(manager->ShownToolbars(), (std::set<int>{0, 1}));
  EXPECT_EQ(manager->Row(2, 0), nullptr);
  EXPECT_EQ(area->height(), manager->ToolbarsHeight());
  EXPECT_EQ(manager->ToolbarsHeight(), 2 * manager->Row(0, 0)->height());
}

// Ctrl down, up, down, up within the double-click time switches the sets once; the manager
// switches through the command, with its sound, and builds the other set.
TEST_F(ToolbarManagerTest, CtrlPressedTwiceSwitchesTheCommandSets) {
  manager->BuildToolbars();
  const std::vector<int32_t> mainSet = TagsOf(*manager->Row(0, 0));
  const auto press = [this](uint32_t at) {
    host.Now = at;
    manager->KeyDown(17, kShiftStateCtrl);
    manager->KeyUp(17, 0);
  };
  press(1000);
  press(1200);
  EXPECT_TRUE(manager->AlternativeShown);
  EXPECT_EQ(sounds.Sounds, std::vector<int>{kSwitchToolbarsSound});
  EXPECT_EQ(host.StateRefreshes, 1);
  EXPECT_NE(TagsOf(*manager->Row(0, 0)), mainSet);
  ASSERT_NE(manager->FindControl(220), nullptr);  // save all, of the alternative set
  // Slower than the double-click time: no switch, ready for the next press.
  press(5000);
  press(6000);
  EXPECT_TRUE(manager->AlternativeShown);
  EXPECT_EQ(manager->DoubleCtrl().State, 2);
  press(6100);
  EXPECT_FALSE(manager->AlternativeShown);
  EXPECT_EQ(TagsOf(*manager->Row(0, 0)), mainSet);
  // Ctrl, A, Ctrl does not count.
  host.Now = 9000;
  manager->KeyDown(17, kShiftStateCtrl);
  manager->KeyUp(17, 0);
  manager->KeyDown('A', 0);
  manager->KeyUp('A', 0);
  press(9100);
  EXPECT_FALSE(manager->AlternativeShown);
}

// A box command only on the inactive set: opening its box switches the sets first.
TEST_F(ToolbarManagerTest, OpeningABoxOfTheInactiveSetSwitchesTheSets) {
  manager->Settings.Toolbars[1].Commands = {12120, 12140};
  manager->Settings.Toolbars[1].AlternativeCommands = {212200, 12120};
  manager->BuildToolbars();
  EXPECT_EQ(manager->FindControl(212200), nullptr);
  EXPECT_TRUE(manager->OpenCommandControl(212200));
  EXPECT_TRUE(manager->AlternativeShown);
  auto* panel = qobject_cast<TToolbarBoxPanel*>(manager->FindControl(212200));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Box->view()->isVisible());
  panel->Box->hidePopup();
}

// Three keyboard layouts give six conversions in three groups; the default converts from the
// active layout to the one before it.
TEST_F(ToolbarManagerTest, TheLayoutConversionMenuGroupsBySourceLayout) {
  QMenu menu;
  manager->DropDownPopup(menu, 3960, nullptr);
  QStringList items;
  for (QAction* action : menu.actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(items, (QStringList{"English (United States) >>> German (Germany)", "English (United States) >>> Russian (Russia)", "-",
                                "German (Germany) >>> English (United States)", "German (Germany) >>> Russian (Russia)", "-",
                                "Russian (Russia) >>> English (United States)", "Russian (Russia) >>> German (Germany)"}));
  ASSERT_NE(menu.defaultAction(), nullptr);
  EXPECT_EQ(menu.defaultAction()->text(), QStringLiteral("English (United States) >>> Russian (Russia)"));
  // One layout: nothing to convert.
  host.Layouts.resize(1);
  manager->DropDownPopup(menu, 3960, nullptr);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("(Empty)"));
  EXPECT_FALSE(menu.actions().front()->isEnabled());
}

// Seven layouts give 42 conversions: after the item that converts into the first layout, a new
// column starts once more than 25 items stand in the current one; the menu shows them as a grid
// with the separators between the groups and the default item bold.
TEST_F(ToolbarManagerTest, ALongConversionMenuStandsInColumns) {
  host.Layouts = {"A", "B", "C", "D", "E", "F", "G"};
  host.ActiveLayout = 1;
  QMenu menu;
  manager->DropDownPopup(menu, 3960, nullptr);
  TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  std::vector<int> breaks;
  int items = 0;
  for (int i = 0; i < grid->ItemCount(); ++i) {
    if (!grid->Item(i)->isSeparator()) ++items;
    if (grid->Item(i)->property("ColumnBreak").toBool()) breaks.push_back(i);
  }
  EXPECT_EQ(items, 42);
  EXPECT_EQ(grid->ColumnCount(), static_cast<int>(breaks.size()) + 1);
  ASSERT_FALSE(breaks.empty());
  // Each column starts after an item into layout "A" ("X >>> A" or a group's separator before it).
  for (int at : breaks) EXPECT_TRUE(grid->Item(at - 1)->text().endsWith(QStringLiteral(">>> A"))) << at;
  EXPECT_GT(breaks.front(), 25);
  for (int i = 0; i < grid->ItemCount(); ++i)
    EXPECT_EQ(grid->Item(i)->font().bold(), grid->Item(i)->text() == QStringLiteral("B >>> A")) << "the default item";
  menu.popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/layout-conversion-menu.png")));
  const int last = grid->ItemCount() - 1;
  EXPECT_EQ(grid->Item(last)->text(), QStringLiteral("G >>> F"));
  EXPECT_GT(grid->CellRect(last).left(), grid->CellRect(0).right()) << "in the second column";
  EXPECT_EQ(grid->CellRect(breaks.front()).top(), 0);
  menu.hide();
}

// A host without list galleries, with a format palette of format 0 alone and the six layouts of
// equal columns: the galleries offer "None" alone, the format palette menu has no entry (and no
// "(Empty)" either) and the columns menu the six layouts in two menu columns of three.
TEST_F(ToolbarManagerTest, WithoutTheProgramsAnswersTheGalleriesAreTheBuiltInOnes) {
  QMenu gallery;
  manager->DropDownPopup(gallery, 9321, nullptr);
  const TMenuGrid* galleryGrid = MenuGridOf(gallery);
  ASSERT_NE(galleryGrid, nullptr);
  ASSERT_EQ(galleryGrid->ItemCount(), 1);
  EXPECT_EQ(galleryGrid->Item(0)->text(), QStringLiteral("None"));
  QMenu palette;
  manager->DropDownPopup(palette, 702, nullptr);
  EXPECT_TRUE(palette.actions().isEmpty());
  QMenu columns;
  manager->DropDownPopup(columns, 15600, nullptr);
  const TMenuGrid* grid = MenuGridOf(columns);
  ASSERT_NE(grid, nullptr);
  QStringList captions;
  for (int i = 0; i < grid->ItemCount(); ++i) captions << grid->Item(i)->text();
  EXPECT_EQ(captions, (QStringList{"1 column", "3 columns", "5 columns", "2 columns", "4 columns", "6 columns"}));
  EXPECT_EQ(grid->ColumnCount(), 2);
}

// The general menu of a command from its menu resource, with pictures and its default item; a
// drop-down opened from a toolbar button plays its sound; its items run their commands.
TEST_F(ToolbarManagerTest, TheGeneralMenuComesFromTheCommandsMenuResource) {
  manager->BuildToolbars();
  auto* button = qobject_cast<TToolbarButton*>(manager->FindControl(100));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  QMenu& menu = *button->menu();
  manager->DropDownPopup(menu, 100, button);
  std::vector<int32_t> tags;
  for (QAction* action : menu.actions()) tags.push_back(action->isSeparator() ? -1 : action->data().toInt());
  EXPECT_EQ(tags, (std::vector<int32_t>{1000, 1001, 1002, 1004, 1006, -1, 105, -1, 643}));
  ASSERT_NE(menu.defaultAction(), nullptr);
  EXPECT_EQ(menu.defaultAction()->data().toInt(), 1000);  // the default format of new documents
  EXPECT_TRUE(menu.defaultAction()->font().bold());
  EXPECT_FALSE(menu.actions().front()->icon().isNull());
  EXPECT_EQ(sounds.Sounds, std::vector<int>{kDropDownSound});
  menu.actions().at(1)->trigger();
  EXPECT_EQ(commands.Ran, std::vector<int32_t>{1001});
}

// The recent documents follow their placeholder in the open button's menu; their paths show as
// they stand, "&" included, and a click opens the entry.
TEST_F(ToolbarManagerTest, RecentDocumentsShowPlainlyInTheOpenMenu) {
  host.Recent = {"/home/user/Tom & Jerry.rtf", "/home/user/<i>notes.rtf"};
  QMenu menu;
  manager->DropDownPopup(menu, 120, nullptr);
  QStringList shown;
  for (QAction* action : menu.actions())
    if (action->isVisible() && !action->isSeparator()) shown << action->iconText();
  ASSERT_GE(shown.size(), 4);
  EXPECT_EQ(shown[0], QStringLiteral("Tom & Jerry.rtf"));
  EXPECT_EQ(shown[1], QStringLiteral("<i>notes.rtf"));
  EXPECT_EQ(menu.actions().at(1)->text(), QStringLiteral("Tom && Jerry.rtf"));
  menu.actions().at(2)->trigger();
  EXPECT_EQ(host.Opened, (std::vector<std::pair<int32_t, int>>{{120, 1}}));
  // An empty inserted-files list gives no items at all.
  manager->DropDownPopup(menu, 3620, nullptr);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("(Empty)"));
}

// The paste button's menu lists the clipboard history after its own items: an entry's click
// pastes it, and the last item clears the history.
TEST_F(ToolbarManagerTest, ThePasteMenuListsTheClipboardHistoryAndClearsIt) {
  QMenu menu;
  manager->DropDownPopup(menu, 3360, nullptr);
  const int own = static_cast<int>(menu.actions().size());
  host.History = {u"\"first & last\"", u"Clip 1 (picture)"};
  manager->DropDownPopup(menu, 3360, nullptr);
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(static_cast<int>(actions.size()), own + 5);
  EXPECT_TRUE(actions[own]->isSeparator());
  EXPECT_EQ(actions[own + 1]->iconText(), QStringLiteral("\"first & last\""));
  EXPECT_EQ(actions[own + 2]->iconText(), QStringLiteral("Clip 1 (picture)"));
  EXPECT_TRUE(actions[own + 3]->isSeparator());
  EXPECT_EQ(actions[own + 4]->data().toInt(), 355);
  actions[own + 2]->trigger();
  EXPECT_EQ(host.Pasted, std::vector<int>{1});
}

// A click runs the button's command through the dispatcher.
TEST_F(ToolbarManagerTest, AClickRunsTheButtonsCommand) {
  manager->BuildToolbars();
  auto* button = qobject_cast<TToolbarButton*>(manager->FindControl(120));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
  EXPECT_EQ(commands.Ran, std::vector<int32_t>{120});
  EXPECT_FALSE(button->Pressed());
}

}  // namespace

namespace {

// Texts from outside (paths, clipboard entries, style and font names) show as they stand: an "&"
// is no access key and markup-like text is not formatted.
TEST(ToolbarTexts, OutsideTextStaysPlain) {
  const QString tricky = QStringLiteral("<b>Bold</b> & <i>Co</i> &amp;");
  QTextDocument shown;
  shown.setHtml(PlainToolTip(tricky));
  EXPECT_EQ(shown.toPlainText(), tricky);
  EXPECT_TRUE(Qt::mightBeRichText(PlainToolTip(QStringLiteral("plain"))));
  shown.setHtml(PlainToolTip(QStringLiteral("Format Brush\r(Heading 1)")));
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("Format Brush\n(Heading 1)"));
  EXPECT_EQ(PlainCaption(QStringLiteral("Tom & Jerry.rtf")), QStringLiteral("Tom && Jerry.rtf"));
  QAction action(PlainCaption(QStringLiteral("Tom & Jerry.rtf")));
  EXPECT_EQ(action.iconText(), QStringLiteral("Tom & Jerry.rtf"));
  // Command texts are Windows-1252.
  EXPECT_EQ(ToolbarText("Registered (\xAE)"), QStringLiteral("Registered (\u00AE)"));
}

}  // namespace

namespace {

// The palette widget: 41 custom colours give 6 rows (6 x 20 + 62 = 182 high under one top
// button); a current colour found nowhere on it is shown as an extra swatch at the end.
TEST(ColorPal, RowsOfEightUnderTheTopButton) {
  TColorPal palette(nullptr);
  palette.CustomPalette.push_back(0xFF000000u);
  for (uint32_t i = 0; i < 41; ++i) palette.CustomPalette.push_back(i * 0x010203u);
  palette.TopCaptions[0] = QStringLiteral("Auto");
  palette.BuildButtons();
  EXPECT_EQ(palette.width(), 174);
  EXPECT_EQ(palette.height(), 182);
  EXPECT_EQ(palette.Buttons().size(), 42u);
  palette.CurrentColor = 0x123456u;
  palette.BuildButtons();
  ASSERT_EQ(palette.Buttons().size(), 43u);
  EXPECT_TRUE(palette.Buttons().back()->isChecked());
  EXPECT_EQ(palette.Buttons().back()->geometry(), QRect(7 + 20 * 1, 31 + 20 * 5, 20, 20));
  // A click chooses the colour and tells the owner.
  int changes = 0;
  palette.OnChange = [&changes] { ++changes; };
  palette.Buttons()[0]->click();
  EXPECT_EQ(palette.CurrentColor, 0xFF000000u);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(palette.Buttons()[0]->isChecked());
  EXPECT_FALSE(palette.Buttons().back()->isChecked());
}

}  // namespace

namespace {

// "Customize Colors" on its list: the buttons follow the selection; OK gives the edited palette.
TEST(EditColPalFrm, ButtonsFollowTheListAndTheResultIsThePalette) {
  uint32_t next = 0x112233;
  TEditColPalFrm form({0xFF000000u, 0x000000, 0x0000FF}, [&next](uint32_t& color) {
    color = next;
    return true;
  });
  ASSERT_EQ(form.List().count(), 2);
  EXPECT_EQ(form.List().item(0)->text(), QStringLiteral("Black"));
  EXPECT_EQ(form.List().item(1)->text(), QStringLiteral("Red"));
  EXPECT_FALSE(form.UpButton->isEnabled());
  EXPECT_TRUE(form.DownButton->isEnabled());
  form.NewButton->click();
  ASSERT_EQ(form.List().count(), 3);
  EXPECT_EQ(form.List().currentRow(), 2);
  EXPECT_EQ(form.List().item(2)->text(), QStringLiteral("RGB 51 34 17"));
  EXPECT_FALSE(form.DownButton->isEnabled());
  form.UpButton->click();
  form.List().setCurrentRow(0);
  form.DeleteButton->click();
  form.DeleteButton->click();
  form.DeleteButton->click();
  EXPECT_EQ(form.List().count(), 0);
  EXPECT_FALSE(form.ChangeButton->isEnabled());
  EXPECT_FALSE(form.DeleteButton->isEnabled());
  EXPECT_EQ(form.Edit.Result(), std::vector<uint32_t>{0xFF000000u});
  form.RestoreButton->click();
  EXPECT_EQ(form.List().count(), 40);
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-customize-colors.png")));
}

}  // namespace
