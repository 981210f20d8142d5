// The Tabs dialog in the real program: Format > Tabs... adds a decimal stop with a leader to the
// caret's paragraph in one undo step, and the stop survives saving and opening the file again;
// its other controls (alignment of a bar tab, Modify..., Delete, the default tab positions)
// change the paragraph's stops and the document's default tab width in one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>

#include "core/MeasureUnits.h"
#include "core/TabTables.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/EditTabsForm.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace {

using programtest::TProgramTest;

class TabsDialogProgramTest : public TProgramTest {
protected:
  TabsDialogProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  // A click on a radio button's circle, as a person aims at it.
  static void ClickRadio(QRadioButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button.height() / 2));
  }

  // The stops of a paragraph's tab table (none without one).
  static std::vector<TTabStop> StopsOf(const TDoc& doc, int32_t par) {
    const TPar* paragraph = doc.ParAt(par);
    if (!paragraph || !TabManager) return {};
    const TTabTable* table = TabManager->GetTable(paragraph->Format[psTabs]);
    return table ? table->Stops : std::vector<TTabStop>{};
  }
};

TEST_F(TabsDialogProgramTest, FormatTabsAddsADecimalStopThatOneUndoTakesBackAndSavingKeeps) {
  const std::filesystem::path source = home / "source" / "prices.rtf";
  std::filesystem::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source,
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 Apples\\tab 1.25\\par Pears\\tab 10.5\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(StopsOf(*doc, 0).empty());
  const int32_t defaultWidth = doc->DefaultTabWidth;
  const int32_t position = MeasurementToTwips(TwipsToMeasurement(2880));

  MainForm().UpdateCommandStates();
  QAction* item = MainForm().FindMenuAction(9280);
  ASSERT_NE(item, nullptr) << "Format > Tabs... is in the menu";
  ASSERT_TRUE(item->isEnabled());
  bool tabsShown = false, positionShown = false;
  WhenModal<TEditTabStopForm>([&](TEditTabStopForm& form) {
    positionShown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tab position"));
    EXPECT_TRUE(form.TabStopUpDnEdt->text().isEmpty()) << "a new stop starts empty";
    form.TabStopUpDnEdt->setFocus();
    QTest::keyClicks(form.TabStopUpDnEdt, WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(2880))));
    KeepPicture(form, "tab-position-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TEditTabsForm>([&](TEditTabsForm& form) {
    tabsShown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tabs"));
    EXPECT_TRUE(form.DefTabStopUpDnEdt->isVisible());
    EXPECT_EQ(form.TabStopLstBx->count(), 0);
    EXPECT_FALSE(form.DecimalAlignRadBtn->isEnabled()) << "no stops: nothing to align";
    EXPECT_FALSE(form.DelTabStopBtn->isEnabled());
    QTest::mouseClick(form.AddTabStopBtn, Qt::LeftButton);
    EXPECT_TRUE(positionShown);
    ASSERT_EQ(form.TabStopLstBx->count(), 1);
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 0);
    EXPECT_TRUE(form.LeftAlignRadBtn->isChecked()) << "an added stop is a left one";
    EXPECT_TRUE(form.NoneLeaderRadBtn->isChecked());
    QTest::mouseClick(form.DecimalAlignRadBtn, Qt::LeftButton);
    QTest::mouseClick(form.DotsLeaderRadBtn, Qt::LeftButton);
    EXPECT_TRUE(form.DecimalAlignRadBtn->isChecked());
    EXPECT_TRUE(form.DotsLeaderRadBtn->isChecked());
    EXPECT_FALSE(form.LeftAlignRadBtn->isChecked());
    KeepPicture(form, "tabs-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  item->trigger();
  for (int i = 0; i < 100 && !tabsShown; ++i) QTest::qWait(20);
  ASSERT_TRUE(tabsShown);
  const std::vector<TTabStop> wanted{PackTabStop(position, tkDecimal, tlDots)};
  EXPECT_EQ(StopsOf(*doc, 0), wanted);
  EXPECT_TRUE(StopsOf(*doc, 1).empty()) << "only the caret's paragraph";
  EXPECT_EQ(doc->DefaultTabWidth, defaultWidth);
  QTest::qWait(50);
  KeepPicture(MainForm(), "tabs-dialog-applied.png");

  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(StopsOf(*doc, 0).empty()) << "one Ctrl+Z takes the stop back";
  CommandDispatcher().ExecuteCommand(3860);  // Redo
  EXPECT_EQ(StopsOf(*doc, 0), wanted);

  PressInDocument(Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  EXPECT_EQ(doc->Modified, 0);
  const std::filesystem::path again = home / "again" / "prices-again.rtf";
  std::filesystem::create_directories(again.parent_path());
  std::filesystem::copy_file(home / "prices.rtf", again);
  TDoc* reopened = OpenCopyWithCtrlO(again);
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened, doc);
  EXPECT_EQ(StopsOf(*reopened, 0), wanted);
  EXPECT_TRUE(StopsOf(*reopened, 1).empty());
}

// A bar tab has no leader: its leader buttons go grey and unchecked, and the leader it had comes
// back when it is made an aligned stop again. Modify... moves a stop onto another one, which
// keeps its own kind and leader; Delete takes a stop out; the default tab positions change the
// document's default tab width. OK applies all of it in one undo step.
TEST_F(TabsDialogProgramTest, ModifyMergesDeleteRemovesABarTabHasNoLeaderAndTheDefaultWidthChanges) {
  const std::filesystem::path source = home / "source" / "list.rtf";
  std::filesystem::create_directories(source.parent_path());
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24"
                                      "\\pard\\tqr\\tldot\\tx2880\\tx4320 Item\\tone\\ttwo\\par }");
  TDoc* doc = OpenCopyWithCtrlO(source);
  ASSERT_NE(doc, nullptr);
  const std::vector<TTabStop> before = StopsOf(*doc, 0);
  ASSERT_EQ(before, (std::vector<TTabStop>{PackTabStop(2880, tkRight, tlDots), PackTabStop(4320, tkLeft, tlNone)}));
  const int32_t widthBefore = doc->DefaultTabWidth;
  const int32_t added = MeasurementToTwips(TwipsToMeasurement(5760));
  const int32_t width = MeasurementToTwips(TwipsToMeasurement(1080));
  ASSERT_NE(width, widthBefore);

  // Modify... asks for the position of the selected stop (it shows where the stop stands now);
  // then Add... for a new one (watched for once the first has gone).
  int positions = 0;
  const std::function<void(TEditTabStopForm&)> addPosition = [&](TEditTabStopForm& form) {
    ++positions;
    EXPECT_TRUE(form.TabStopUpDnEdt->text().isEmpty());
    form.TabStopUpDnEdt->setFocus();
    QTest::keyClicks(form.TabStopUpDnEdt, WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(5760))));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  };
  WhenModal<TEditTabStopForm>([&](TEditTabStopForm& form) {
    ++positions;
    EXPECT_EQ(form.TabStopUpDnEdt->text(), WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(4320))));
    form.TabStopUpDnEdt->setFocus();
    form.TabStopUpDnEdt->selectAll();
    QTest::keyClicks(form.TabStopUpDnEdt, WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(2880))));
    form.DlgButtons()->Buttons[dbkOK]->Click();
    WhenModal<TEditTabStopForm>(addPosition);
  });
  bool shown = false;
  WhenModal<TEditTabsForm>([&](TEditTabsForm& form) {
    shown = true;
    ASSERT_EQ(form.TabStopLstBx->count(), 2);
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 0);
    EXPECT_TRUE(form.RightAlignRadBtn->isChecked());
    EXPECT_TRUE(form.DotsLeaderRadBtn->isChecked());
    // Bar: no leader.
    ClickRadio(*form.BarAlignRadBtn);
    EXPECT_TRUE(form.BarAlignRadBtn->isChecked());
    for (QRadioButton* leader : {form.NoneLeaderRadBtn, form.DotsLeaderRadBtn, form.HyphenLeaderRadBtn, form.UlineLeaderRadBtn}) {
      EXPECT_FALSE(leader->isEnabled()) << leader->text().toStdString();
      EXPECT_FALSE(leader->isChecked()) << leader->text().toStdString();
    }
    // Centred again: the dotted leader it had.
    ClickRadio(*form.CenterAlignRadBtn);
    EXPECT_TRUE(form.DotsLeaderRadBtn->isEnabled());
    EXPECT_TRUE(form.DotsLeaderRadBtn->isChecked());
    // The second stop moved onto the first: one stop, the centred dotted one.
    QTest::mouseClick(form.TabStopLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.TabStopLstBx->visualItemRect(form.TabStopLstBx->item(1)).center());
    ASSERT_EQ(form.TabStopLstBx->currentRow(), 1);
    EXPECT_TRUE(form.LeftAlignRadBtn->isChecked());
    EXPECT_TRUE(form.NoneLeaderRadBtn->isChecked());
    QTest::mouseClick(form.EditTabStopBtn, Qt::LeftButton);
    ASSERT_EQ(form.TabStopLstBx->count(), 1);
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 0);
    EXPECT_TRUE(form.CenterAlignRadBtn->isChecked());
    EXPECT_TRUE(form.DotsLeaderRadBtn->isChecked());
    // A new stop with an underline leader; then the first one goes.
    QTest::mouseClick(form.AddTabStopBtn, Qt::LeftButton);
    ASSERT_EQ(form.TabStopLstBx->count(), 2);
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 1);
    ClickRadio(*form.UlineLeaderRadBtn);
    QTest::mouseClick(form.TabStopLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.TabStopLstBx->visualItemRect(form.TabStopLstBx->item(0)).center());
    QTest::mouseClick(form.DelTabStopBtn, Qt::LeftButton);
    ASSERT_EQ(form.TabStopLstBx->count(), 1);
    EXPECT_EQ(form.TabStopLstBx->currentRow(), 0);
    EXPECT_TRUE(form.UlineLeaderRadBtn->isChecked());
    // The default tab positions.
    form.DefTabStopUpDnEdt->setFocus();
    form.DefTabStopUpDnEdt->selectAll();
    QTest::keyClicks(form.DefTabStopUpDnEdt, WideToQString(form.DefTabStopUpDnEdt->FormatValue(TwipsToMeasurement(1080))));
    KeepPicture(form, "tabs-dialog-edited.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  ASSERT_TRUE(programtest::RunMainMenuItemUntilShown(9280, shown));
  EXPECT_EQ(positions, 2);
  EXPECT_EQ(StopsOf(*doc, 0), (std::vector<TTabStop>{PackTabStop(added, tkLeft, tlUnderline)}));
  EXPECT_EQ(doc->DefaultTabWidth, width);

  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(StopsOf(*doc, 0), before) << "one Ctrl+Z takes every change back";
  EXPECT_EQ(doc->DefaultTabWidth, widthBefore);
}

}  // namespace
