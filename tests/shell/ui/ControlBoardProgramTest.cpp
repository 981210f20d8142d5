// The Diruvid Ozovi in the real program: F6 shows it beside the document with the page buttons of
// the pages that are built; a page button switches pages (ending the format picker unless the
// page is the Format Palette's); the splitter holds the board between 172 pixels and half the
// screen and the width comes back at the next start. The Style dialog from Format > Style...
// makes a style that the selection takes, undone by one Ctrl+Z.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QListWidget>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/TabTables.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/EditTabsForm.h"
#include "dialogs/EditStyleListModel.h"
#include "dialogs/StyleSheetEdit.h"
#include "dialogs/ui/EditStyleForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "dialogs/ui/EditStyleListForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ImportStylesForm.h"
#include "dialogs/ui/StylePanel.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "shell/CommandDispatcher.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/ui/CommandProgramFixture.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/FormatPalManager.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

using namespace programtest;

// Found before any test starts the program, which changes the current folder.
const std::filesystem::path kBoardStylesFile = testsupport::DataDir() / "shell" / "styles.rtf";
const std::filesystem::path kListStylesFile = testsupport::DataDir() / "dialogs" / "lists-page.rtf";
const std::filesystem::path kStyleParagraphsFile = testsupport::DataDir() / "shell" / "style-paragraphs.rtf";

class ControlBoardProgramTest : public CommandFamiliesProgramTest {
protected:
  TDoc& Doc() { return *Documents().ActiveDoc(); }
  QWidget& Surface() { return DocFormWidgetOf(Doc())->Surface(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Surface().setFocus();
    QTest::keyClick(&Surface(), key, modifiers);
    QApplication::processEvents();
  }
  static TControlBoard* Board() {
    return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  }
  static QSplitter& Body() { return *MainForm().findChild<QSplitter*>(QStringLiteral("MainBody")); }
  static void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // The side panel (View > Control Board) on its Styles page in the list view, as a person opens
  // it; nullptr when it does not show.
  static TStylePanel* ShowStylesListPage() {
    CommandDispatcher().ExecuteCommand(6500);
    TControlBoard* board = Board();
    if (!board) return nullptr;
    QTest::mouseClick(board->PageButton(cbpStyles), Qt::LeftButton);
    auto* panel = dynamic_cast<TStylePanel*>(board->PageContent(cbpStyles));
    if (!panel) return nullptr;
    panel->ListRadBtn->click();
    QApplication::processEvents();
    return panel->ListBox->isVisible() ? panel : nullptr;
  }
  int32_t MouseTool() {
    // The picker shows as the pressed state of its command.
    return CommandManager().GetCommandState(706) == 0 ? 6 : 0;
  }
};

// A search of the main window's widgets by the board's type finds the board and nothing else.
TEST_F(ControlBoardProgramTest, ASearchByTypeFindsTheBoardAndNoOtherWidget) {
  if (!Options().View.ControlBoard) Press(Qt::Key_F6);
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  const QList<TControlBoard*> found = MainForm().findChildren<TControlBoard*>();
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found.front(), board);
  EXPECT_EQ(MainForm().findChild<TControlBoard*>(), board);
  EXPECT_EQ(qobject_cast<TControlBoard*>(&Body()), nullptr);
}

TEST_F(ControlBoardProgramTest, F6ShowsTheBoardWithTheBuiltPagesAndAPageButtonSwitchesPages) {
  ASSERT_NE(Documents().ActiveDoc(), nullptr);
  // Hidden first when the settings show it.
  if (Options().View.ControlBoard) Press(Qt::Key_F6);
  ASSERT_TRUE(Board() == nullptr || !Board()->isVisible());
  Press(Qt::Key_F6);
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->isVisible());
  EXPECT_TRUE(Options().View.ControlBoard);
  EXPECT_GE(board->width(), 172);
  // Every page is built: each button is enabled, its hint the page's name alone.
  for (int32_t page : {cbpHeadings, cbpBookmarks, cbpSections, cbpStyles, cbpLists, cbpFormatPalette, cbpClipLibrary}) {
    EXPECT_TRUE(board->PageButton(page)->isEnabled()) << page;
    EXPECT_FALSE(board->PageButton(page)->toolTip().endsWith(QString::fromUtf8(kNotBuiltHintSuffix))) << page;
  }
  // Page 0: the document map and its toolbar.
  EXPECT_EQ(board->Page(), cbpHeadings);
  EXPECT_TRUE(board->PageButton(cbpHeadings)->isChecked());
  ASSERT_NE(board->PageContent(cbpHeadings), nullptr);
  EXPECT_NE(dynamic_cast<TDocumentMapPanel*>(board->PageContent(cbpHeadings)), nullptr);
  ASSERT_NE(board->PageToolbar(cbpHeadings), nullptr);
  EXPECT_NE(board->ToolbarButton(cbpHeadings, 6582), nullptr);
  Shot(*board, "control-board-page0.png");
  SaveShot("control-board-window.png");

  // Page 5: the format palette page, its toolbar's buttons enabled by their commands.
  QTest::mouseClick(board->PageButton(cbpFormatPalette), Qt::LeftButton);
  EXPECT_EQ(board->Page(), cbpFormatPalette);
  EXPECT_EQ(Options().View.ControlBoardTab, cbpFormatPalette);
  auto* palette = dynamic_cast<TFormatPalManager*>(board->PageContent(cbpFormatPalette));
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  EXPECT_GT(palette->ListBox->count(), 0);
  QToolButton* add = board->ToolbarButton(cbpFormatPalette, 15800);
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->isEnabled());
  const int before = palette->ListBox->count();
  QTest::mouseClick(add, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(palette->ListBox->count(), before + 1) << "Add new format from the page's toolbar";
  Shot(*board, "control-board-page5.png");
  EXPECT_FALSE(board->PageContent(cbpHeadings)->isVisible());

  // F6 again hides it.
  Press(Qt::Key_F6);
  EXPECT_FALSE(board->isVisible());
  EXPECT_FALSE(Options().View.ControlBoard);
}

// The board stands beside the document, not beside its print preview: Preview hides it and
// leaving the preview shows it again, at its width.
TEST_F(ControlBoardProgramTest, PrintPreviewHidesTheBoardUntilItEnds) {
  ASSERT_NE(Documents().ActiveDoc(), nullptr);
  if (!Options().View.ControlBoard) Press(Qt::Key_F6);
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->isVisible());
  const int width = board->width();
  CommandDispatcher().ExecuteCommand(290);
  MainForm().UpdateCommandStates();
  ASSERT_NE(Doc().PrintPreview, 0);
  EXPECT_FALSE(board->isVisible());
  EXPECT_TRUE(Options().View.ControlBoard) << "the option stays";
  CommandDispatcher().ExecuteCommand(290);
  MainForm().UpdateCommandStates();
  ASSERT_EQ(Doc().PrintPreview, 0);
  EXPECT_TRUE(board->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(board->width(), width);
}

// A page button whose command stands only for the items of its drop-down (the format palette's
// Edit properties, the sections page's Insert section break) opens that drop-down when clicked.
TEST_F(ControlBoardProgramTest, AClickOnADropDownOnlyButtonOpensItsDropDown) {
  struct TCase {
    int32_t Page;
    int32_t Command;
    std::vector<int32_t> Items;
  };
  const TCase cases[] = {
      {cbpFormatPalette, 15810, {15811, 15812, 15813, 15814}},
      {cbpSections, 15670, {3080, 3081, 3082, 3083}},
  };
  if (!Options().View.ControlBoard) Press(Qt::Key_F6);
  TControlBoard* board = Board();
  ASSERT_TRUE(board && board->isVisible());
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.Command);
    QTest::mouseClick(board->PageButton(each.Page), Qt::LeftButton);
    ASSERT_EQ(board->Page(), each.Page);
    MainForm().UpdateCommandStates();
    QToolButton* button = board->ToolbarButton(each.Page, each.Command);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // The drop-down runs its own event loop: a watch notes its items and closes it.
    std::vector<int32_t> items;
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      opened = true;
      for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible()) items.push_back(action->data().toInt());
      if (each.Page == cbpFormatPalette) Shot(*menu, "control-board-format-edit-menu.png");
      menu->close();
    });
    watch.start(20);
    // (The click on the button's face, left of its arrow.)
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened && !QApplication::activePopupWidget(); }, 5000))
        << "the click opened no drop-down";
    watch.stop();
    EXPECT_EQ(items, each.Items);
  }
}

TEST_F(ControlBoardProgramTest, AnotherPageEndsTheFormatPickerButTheFormatPalettePageKeepsIt) {
  Options().View.ControlBoard = true;
  MainForm().UpdateCommandStates();
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  CommandDispatcher().ExecuteCommand(706);
  ASSERT_EQ(MouseTool(), 6);
  QTest::mouseClick(board->PageButton(cbpFormatPalette), Qt::LeftButton);
  EXPECT_EQ(MouseTool(), 6) << "the picker picks into the palette";
  QTest::mouseClick(board->PageButton(cbpLists), Qt::LeftButton);
  EXPECT_EQ(MouseTool(), 0) << "the Lists page ends the picker";
  EXPECT_EQ(board->Page(), cbpLists);
  CommandDispatcher().ExecuteCommand(706);
  ASSERT_EQ(MouseTool(), 6);
  QTest::mouseClick(board->PageButton(cbpHeadings), Qt::LeftButton);
  EXPECT_EQ(MouseTool(), 0);
  EXPECT_EQ(board->Page(), cbpHeadings);
}

TEST_F(ControlBoardProgramTest, HidingTheBoardWithF6EndsTheFormatPickerAndGivesTheDocumentTheKeys) {
  ASSERT_NE(Documents().ActiveDoc(), nullptr);
  if (!Options().View.ControlBoard) Press(Qt::Key_F6);
  ASSERT_NE(Board(), nullptr);
  ASSERT_TRUE(Board()->isVisible());
  // The picker stays while the board shows; hiding the board ends it.
  CommandDispatcher().ExecuteCommand(706);
  ASSERT_EQ(MouseTool(), 6);
  Board()->setFocus();
  Press(Qt::Key_F6);
  EXPECT_FALSE(Board()->isVisible());
  EXPECT_EQ(MouseTool(), 0) << "the picker has no palette to pick into";
  QApplication::processEvents();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(MainForm().MdiArea().isAncestorOf(focused)) << "the keys go back to the document window";
  // Showing the board leaves the tool as it is.
  CommandDispatcher().ExecuteCommand(706);
  ASSERT_EQ(MouseTool(), 6);
  Press(Qt::Key_F6);
  EXPECT_TRUE(Board()->isVisible());
  EXPECT_EQ(MouseTool(), 6);
}

TEST_F(ControlBoardProgramTest, TheWidthStaysWithinItsBoundsAndComesBackAtTheNextStart) {
  RestartWithSettings();
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  CommandDispatcher().ExecuteCommand(6500);
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  QSplitter& body = Body();
  const int screen = board->screen()->geometry().width();
  const int total = body.width();
  body.setSizes({60, total - 60});
  QApplication::processEvents();
  EXPECT_EQ(board->width(), 172) << "never narrower";
  body.setSizes({total - 10, 10});
  QApplication::processEvents();
  EXPECT_LE(board->width(), std::max(172, screen / 2)) << "never wider than half the screen";
  body.setSizes({250, total - 250});
  QApplication::processEvents();
  ASSERT_EQ(board->width(), 250);
  EXPECT_EQ(Options().View.ControlBoardWidth, 250);

  SetMessagePresenter(nullptr);
  Shutdown();
  Options().View.ControlBoardWidth = 172;
  Options().View.ControlBoard = false;
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  MainForm().resize(1000, 700);
  MainForm().show();
  EXPECT_TRUE(Options().View.ControlBoard);
  EXPECT_EQ(Options().View.ControlBoardWidth, 250);
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  MainForm().UpdateCommandStates();
  ASSERT_NE(Board(), nullptr);
  EXPECT_TRUE(Board()->isVisible());
  EXPECT_EQ(Board()->width(), 250);
}

// Format > Style...: New, Font... (bold) and OK make "Style 1"; Apply puts it over the caret's
// paragraph; one Ctrl+Z takes the style and the sheet back.
TEST_F(ControlBoardProgramTest, TheStyleDialogMakesAStyleThatTheParagraphTakes) {
  TDoc& doc = Doc();
  TTypeTextArgs typing;
  typing.Text = u"A paragraph to style";
  ExecuteCommand(doc, typing);
  const int32_t styles = doc.Styles().Count();
  bool listShown = false, styleShown = false, fontShown = false, tabsShown = false, positionShown = false;
  const int32_t defaultTabWidth = doc.DefaultTabWidth;
  TOnNextModal<TEditTabStopForm> position([&](TEditTabStopForm& form) {
    positionShown = true;
    QTest::keyClicks(form.TabStopUpDnEdt, WideToQString(form.TabStopUpDnEdt->FormatValue(TwipsToMeasurement(1440))));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  // Tabs... from the style dialog: the document's default tab positions are not offered.
  TOnNextModal<TEditTabsForm> tabs([&](TEditTabsForm& form) {
    tabsShown = true;
    EXPECT_FALSE(form.DefTabStopUpDnEdt->isVisible());
    EXPECT_FALSE(form.DefTabStopLbl->isVisible());
    EXPECT_FALSE(form.DefTabStopUpDnEdt->UpDown()->isVisible());
    form.AddTabStopBtn->click();
    QTest::mouseClick(form.RightAlignRadBtn, Qt::LeftButton);
    Shot(form, "style-tabs-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  TOnNextModal<TFontFormatForm> font([&](TFontFormatForm& form) {
    fontShown = true;
    for (int i = 0; i < 3 && form.BoldChkBx->checkState() != Qt::Checked; ++i) form.BoldChkBx->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  TOnNextModal<TEditStyleForm> style([&](TEditStyleForm& form) {
    styleShown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Style"));
    EXPECT_EQ(form.StyleNameEdt->text(), QStringLiteral("Style 1"));
    EXPECT_TRUE(form.ListBtn->isEnabled());
    ASSERT_TRUE(form.TabsBtn->isEnabled());
    form.TabsBtn->click();
    EXPECT_TRUE(tabsShown);
    EXPECT_TRUE(positionShown);
    const TTabTable* styleTabs = TabManager->GetTable(form.Model().Style().ParFormat[psTabs]);
    ASSERT_NE(styleTabs, nullptr);
    EXPECT_EQ(styleTabs->Stops, std::vector<TTabStop>{PackTabStop(MeasurementToTwips(TwipsToMeasurement(1440)), tkRight, tlNone)});
    form.FntFmtBtn->click();
    EXPECT_TRUE(fontShown);
    EXPECT_EQ(form.Model().Style().CharFormat[csBold], 1);
    // The paragraph button: the style's paragraphs centred.
    bool paragraphShown = false;
    TOnNextModal<TParFormatForm> paragraph([&](TParFormatForm& dialog) {
      paragraphShown = true;
      dialog.AlignCmbBx->setFocus();
      QTest::keyClick(dialog.AlignCmbBx, Qt::Key_Home);
      QTest::keyClick(dialog.AlignCmbBx, Qt::Key_Down);
      dialog.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.ParFmtBtn->click();
    EXPECT_TRUE(paragraphShown);
    EXPECT_EQ(form.Model().Style().ParFormat[psAlignment], 1);
    // Based on and next style chosen from their lists with the keyboard: the last items.
    for (QComboBox* box : {form.BasedOnCmbBx, form.NextStyleCmbBx}) {
      ASSERT_GT(box->count(), 1);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_End);
    }
    EXPECT_EQ(form.Model().Style().BasedOn, form.BasedOnCmbBx->itemData(form.BasedOnCmbBx->count() - 1).toInt());
    EXPECT_EQ(form.Model().Style().NextStyle, form.NextStyleCmbBx->itemData(form.NextStyleCmbBx->count() - 1).toInt());
    EXPECT_NE(form.DescStrLbl->text().indexOf(QStringLiteral("Bold"), 0, Qt::CaseInsensitive), -1);
    Shot(form, "edit-style-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  TOnNextModal<TEditStyleListForm> list([&](TEditStyleListForm& form) {
    listShown = true;
    form.NewStyleBtn->click();
    EXPECT_TRUE(styleShown);
    ASSERT_NE(form.ItemOf(form.Model().Highlighted()), nullptr);
    EXPECT_EQ(form.ItemOf(form.Model().Highlighted())->text(0), QStringLiteral("Style 1"));
    // The list view and back to the tree; the choice is kept for the next opening.
    form.ViewAsLstRadBtn->click();
    EXPECT_FALSE(TEditStyleListModel::TreeView());
    form.ViewAsTreeRadBtn->click();
    EXPECT_TRUE(TEditStyleListModel::TreeView());
    ASSERT_NE(form.ItemOf(form.Model().Highlighted()), nullptr);
    // "Modify..." opens the new style again, under its name.
    bool modifyShown = false;
    TOnNextModal<TEditStyleForm> modify([&](TEditStyleForm& again) {
      modifyShown = true;
      EXPECT_EQ(again.StyleNameEdt->text(), QStringLiteral("Style 1"));
      again.DlgButtons()->Buttons[dbkCancel]->Click();
    });
    ASSERT_TRUE(form.EditStyleBtn->isEnabled());
    form.EditStyleBtn->click();
    EXPECT_TRUE(modifyShown);
    Shot(form, "style-list-dialog.png");
    form.DlgButtons()->Buttons[dbkApply]->Click();
  });
  CommandDispatcher().ExecuteCommand(9300);
  ASSERT_TRUE(listShown);
  ASSERT_EQ(doc.Styles().Count(), styles + 1);
  const int32_t made = doc.Styles().IndexOfName("Style 1");
  ASSERT_GE(made, 0);
  EXPECT_EQ(doc.ParAt(0)->Format[psStyle], made);
  TCharFormat attrs;
  GetCharAttrsAt(doc, TDocPos{0, 2, 0, 0}, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(doc.DefaultTabWidth, defaultTabWidth) << "the style's stops leave the document's default alone";
  const TTabTable* paragraphTabs = TabManager->GetTable(doc.ParAt(0)->Format[psTabs]);
  ASSERT_NE(paragraphTabs, nullptr) << "the paragraph takes the style's stops";
  EXPECT_EQ(paragraphTabs->Count(), 1);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_EQ(doc.Styles().IndexOfName("Style 1"), -1);
  EXPECT_NE(doc.ParAt(0)->Format[psStyle], made);
}

// Delete in the Style dialog: the default style is refused; a style others are based on asks
// whether they go with it (Cancel keeps all, Yes takes them along); a plain style asks once. OK
// hands the document the sheet without them, and one Ctrl+Z brings the deleted style back.
TEST_F(ControlBoardProgramTest, TheStyleDialogDeletesStylesWithTheirDerivedStylesOnlyWhenAsked) {
  TDoc& doc = Doc();
  TTypeTextArgs typing;
  typing.Text = u"A heading";
  ExecuteCommand(doc, typing);
  const int32_t heading = doc.Styles().IndexOfName("Heading 2");
  ASSERT_GT(heading, 0);
  const int32_t styles = doc.Styles().Count();
  auto select = [](TEditStyleListForm& form, const char* name) {
    const int32_t index = form.Model().Sheet().Styles().IndexOfName(name);
    QTreeWidgetItem* item = index >= 0 ? form.ItemOf(index) : nullptr;
    EXPECT_NE(item, nullptr) << name;
    if (item) form.StyleTreeView->setCurrentItem(item);
    return index;
  };
  // Driven apart from the closing, so that a failed check still closes the dialog.
  auto drive = [&](TEditStyleListForm& form) {
    TStyleList& sheet = form.Model().Sheet().Styles();
    // The default style stays, with its reason.
    select(form, "Normal");
    presenter.Click(mbkOK);
    form.DelStyleBtn->click();
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_EQ(presenter.Shown.back().Text, "Style \"Normal\" is the default style and cannot be deleted.");
    EXPECT_EQ(sheet.Count(), styles);
    // Two new styles, the second based on the first.
    TOnNextModal<TEditStyleForm> first([](TEditStyleForm& style) { style.DlgButtons()->Buttons[dbkOK]->Click(); });
    form.NewStyleBtn->click();
    TOnNextModal<TEditStyleForm> second([](TEditStyleForm& style) {
      // "Style 1" picked from the based-on list with the keyboard.
      QComboBox* box = style.BasedOnCmbBx;
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Home);
      for (int i = 0; i < box->count() && box->currentText() != QStringLiteral("Style 1"); ++i) QTest::keyClick(box, Qt::Key_Down);
      EXPECT_EQ(box->currentText(), QStringLiteral("Style 1"));
      style.DlgButtons()->Buttons[dbkOK]->Click();
    });
    form.NewStyleBtn->click();
    ASSERT_EQ(sheet.Count(), styles + 2);
    const int32_t base = sheet.IndexOfName("Style 1");
    ASSERT_GE(base, 0);
    ASSERT_EQ(sheet[sheet.IndexOfName("Style 2")]->BasedOn, base);
    // Cancel to the question about derived styles keeps both.
    select(form, "Style 1");
    presenter.Click(mbkCancel);
    form.DelStyleBtn->click();
    EXPECT_NE(presenter.Shown.back().Text.find("The following styles are based on the \"Style 1\" style:\r\r\rStyle 2\r\r\r"),
              std::string::npos)
        << presenter.Shown.back().Text;
    EXPECT_EQ(sheet.Count(), styles + 2);
    // Yes takes the derived style along; the base (Normal) is highlighted next.
    presenter.Click(mbkYes);
    form.DelStyleBtn->click();
    EXPECT_EQ(sheet.Count(), styles);
    EXPECT_EQ(sheet.IndexOfName("Style 1"), -1);
    EXPECT_EQ(sheet.IndexOfName("Style 2"), -1);
    ASSERT_NE(form.StyleTreeView->currentItem(), nullptr);
    EXPECT_EQ(TStyleTreeWidget::StyleOf(form.StyleTreeView->currentItem()), 0);
    // A style of the document, based on Normal with nothing based on it: one question; No keeps it.
    select(form, "Heading 2");
    presenter.Click(mbkNo);
    form.DelStyleBtn->click();
    EXPECT_EQ(presenter.Shown.back().Text, "Are you sure that you want to delete style \"Heading 2\"?");
    EXPECT_GE(sheet.IndexOfName("Heading 2"), 0);
    presenter.Click(mbkYes);
    form.DelStyleBtn->click();
    EXPECT_EQ(sheet.IndexOfName("Heading 2"), -1);
    Shot(form, "style-list-after-delete.png");
  };
  bool listShown = false;
  TOnNextModal<TEditStyleListForm> list([&](TEditStyleListForm& form) {
    listShown = true;
    drive(form);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(9300);
  ASSERT_TRUE(listShown);
  EXPECT_EQ(doc.Styles().Count(), styles - 1);
  EXPECT_EQ(doc.Styles().IndexOfName("Heading 2"), -1);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_EQ(doc.Styles().IndexOfName("Heading 2"), heading);
}

// Import... of the Style dialog offers the templates and the other open documents, never the
// document being edited; the chosen style comes in with OK, one Ctrl+Z takes it out.
TEST_F(ControlBoardProgramTest, TheStyleDialogImportsAStyleFromAnotherOpenDocument) {
  TDoc* source = OpenCopyWithCtrlO(kBoardStylesFile);
  ASSERT_NE(source, nullptr);
  const auto offered = [](TImportStylesForm& form) {
    QStringList rows;
    for (int row = 0; row < form.SrcStyleLstLstBx->count(); ++row) rows << form.SrcStyleLstLstBx->item(row)->text();
    return rows;
  };
  // On the source itself: its own file is not offered.
  QStringList ownRows;
  TOnNextModal<TImportStylesForm> ownImport([&](TImportStylesForm& form) {
    ownRows = offered(form);
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  TOnNextModal<TEditStyleListForm> ownList([&](TEditStyleListForm& form) {
    ASSERT_TRUE(form.ImportStylesBtn->isEnabled());
    form.ImportStylesBtn->click();
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  CommandDispatcher().ExecuteCommand(9300);
  EXPECT_FALSE(ownRows.isEmpty()) << "the templates";
  EXPECT_FALSE(ownRows.contains(QStringLiteral("Document \"styles.rtf\"")));

  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TDoc& doc = Doc();
  ASSERT_NE(&doc, source);
  const int32_t styles = doc.Styles().Count();
  ASSERT_LT(doc.Styles().IndexOfName("Quote"), 0);
  bool imported = false;
  TOnNextModal<TImportStylesForm> import([&](TImportStylesForm& form) {
    const int row = offered(form).indexOf(QStringLiteral("Document \"styles.rtf\""));
    ASSERT_GE(row, 0);
    form.SrcStyleLstLstBx->setCurrentRow(row);
    const QList<QListWidgetItem*> quote = form.StylesToImportLstBx->findItems(QStringLiteral("Quote"), Qt::MatchExactly);
    ASSERT_EQ(quote.size(), 1);
    // OK with nothing chosen is refused.
    form.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_TRUE(form.isVisible());
    quote.front()->setSelected(true);
    Shot(form, "import-styles-dialog.png");
    imported = true;
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  TOnNextModal<TEditStyleListForm> list([&](TEditStyleListForm& form) {
    form.ImportStylesBtn->click();
    ASSERT_TRUE(imported);
    ASSERT_NE(form.ItemOf(form.Model().Highlighted()), nullptr);
    EXPECT_EQ(form.ItemOf(form.Model().Highlighted())->text(0), QStringLiteral("Quote"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(9300);
  EXPECT_TRUE(std::any_of(presenter.Shown.begin(), presenter.Shown.end(), [](const TMessageRequest& shown) {
    return shown.Text == "Please select the styles to be imported.";
  }));
  EXPECT_EQ(doc.Styles().Count(), styles + 1);
  EXPECT_GE(doc.Styles().IndexOfName("Quote"), 0);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc.Styles().Count(), styles);
  EXPECT_LT(doc.Styles().IndexOfName("Quote"), 0);
}

// The Styles page on a document of four styles: a drag of "heading 2" onto "Normal" in the tree
// re-bases it as one undoable step (a drag of "Normal" is refused); each document keeps the style
// highlighted in it.
TEST_F(ControlBoardProgramTest, TheStylesPageRebasesByDragAndKeepsEachDocumentsHighlight) {
  TDoc* first = OpenCopyWithCtrlO(kBoardStylesFile);
  ASSERT_NE(first, nullptr);
  TDoc& doc = *first;
  const int32_t second = doc.Styles().IndexOfName("heading 2");
  const int32_t heading = doc.Styles().IndexOfName("heading 1");
  const int32_t quote = doc.Styles().IndexOfName("Quote");
  ASSERT_GT(second, 0);
  ASSERT_EQ(doc.Styles()[second]->BasedOn, heading);
  CommandDispatcher().ExecuteCommand(6500);
  TControlBoard* board = Board();
  ASSERT_NE(board, nullptr);
  QTest::mouseClick(board->PageButton(cbpStyles), Qt::LeftButton);
  auto* panel = dynamic_cast<TStylePanel*>(board->PageContent(cbpStyles));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ListBox->count(), doc.Styles().Count());
  Options().Internal.StyleManViewKind = 1;
  panel->ListRadBtn->click();
  EXPECT_TRUE(panel->ListBox->isVisible());
  Shot(*board, "control-board-page3.png");

  panel->TreeRadBtn->click();
  ASSERT_TRUE(panel->TreeView->isVisible());
  const auto itemOf = [panel](int32_t style) { return panel->TreeView->ItemOfStyle(style); };
  ASSERT_NE(itemOf(0), nullptr);
  ASSERT_EQ(itemOf(second)->parent(), itemOf(heading)) << "the tree stands a style under its base";
  QWidget* viewport = panel->TreeView->viewport();
  const auto drag = [&](int32_t dragged, int32_t target) {
    QMimeData data;
    data.setData(QString::fromLatin1(TStyleTreeWidget::kStyleMime), QByteArray::number(dragged));
    const QPoint at = panel->TreeView->visualItemRect(itemOf(target)).center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QApplication::processEvents();
    return true;
  };
  EXPECT_FALSE(drag(0, quote)) << "the default style is not dragged";
  EXPECT_FALSE(drag(heading, second)) << "not onto a style derived from it";
  ASSERT_TRUE(drag(second, 0));
  EXPECT_EQ(doc.Styles()[second]->BasedOn, 0);
  EXPECT_EQ(panel->HighlightedStyle(), second);
  EXPECT_EQ(itemOf(second)->parent(), itemOf(0));
  Shot(*board, "control-board-page3-tree.png");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc.Styles()[second]->BasedOn, heading) << "one Ctrl+Z";

  // Each document keeps its own highlighted style.
  panel->ListRadBtn->click();
  panel->ListBox->setCurrentRow(panel->Model().RowOf(quote));
  EXPECT_EQ(panel->HighlightedStyle(), quote);
  // The highlighted item is framed in blue over its sample, the others in the frame colour.
  const QSize itemSize(200, 24);
  const QImage highlightedItem = panel->ListBox->ItemImage(panel->Model().RowOf(quote), itemSize);
  const QImage otherItem = panel->ListBox->ItemImage(panel->Model().RowOf(0), itemSize);
  EXPECT_EQ(highlightedItem.pixel(1, 12), qRgb(0, 0, 255));
  EXPECT_EQ(highlightedItem.pixel(100, 1), qRgb(0, 0, 255));
  EXPECT_EQ(otherItem.pixel(1, 12), panel->ListBox->palette().color(QPalette::Mid).rgb());
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* other = Documents().ActiveDoc();
  ASSERT_NE(other, &doc);
  MainForm().UpdateCommandStates();
  panel->ListBox->setCurrentRow(panel->Model().RowOf(0));
  EXPECT_EQ(panel->HighlightedStyle(), 0);
  Documents().ActivateDoc(doc);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(panel->Model().Doc(), &doc);
  EXPECT_EQ(panel->HighlightedStyle(), quote);
  Documents().ActivateDoc(*other);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(panel->HighlightedStyle(), 0);
}

// A style bound to a list shows its level's label before its name on the Styles page: the label
// at the first-line indent, the name at the left indent.
TEST_F(ControlBoardProgramTest, TheStylesPageShowsAListStylesLabelBeforeItsName) {
  TDoc* opened = OpenCopyWithCtrlO(kListStylesFile);
  ASSERT_NE(opened, nullptr);
  TStylePanel* panel = ShowStylesListPage();
  ASSERT_NE(panel, nullptr);
  // The columns of the item that hold ink (darker than mid grey), the frame left out.
  const auto inkColumns = [panel](const char* name, int width = 240) {
    const int32_t style = panel->Model().Styles().IndexOfDisplayName(name);
    const QImage item = panel->ListBox->ItemImage(panel->Model().RowOf(style), QSize(width, 34));
    std::vector<int> columns;
    for (int x = 3; x < item.width() - 3; ++x)
      for (int y = 3; y < item.height() - 3; ++y)
        if (qGray(item.pixel(x, y)) < 100) {
          columns.push_back(x);
          break;
        }
    return columns;
  };
  const std::vector<int> heading = inkColumns("heading 1");
  ASSERT_FALSE(heading.empty());
  EXPECT_GE(heading.front(), 10 + 360 / 15 - 1) << "the label \"1.\" starts at the first-line indent";
  EXPECT_LT(heading.front(), 10 + 720 / 15) << "and comes before the name";
  EXPECT_TRUE(std::any_of(heading.begin(), heading.end(), [](int x) { return x >= 10 + 720 / 15; })) << "the name at the left indent";
  const std::vector<int> normal = inkColumns("Normal");
  ASSERT_FALSE(normal.empty());
  EXPECT_LT(normal.front(), 10 + 360 / 15 - 1) << "a style without a list starts at the item's margin";
  // In an item 60 pixels wide the name would start at 58, beyond 80 % (48): the whole line moves
  // left by the excess, label included.
  const std::vector<int> narrow = inkColumns("heading 1", 60);
  ASSERT_FALSE(narrow.empty());
  EXPECT_LE(narrow.front(), heading.front() - 8) << "the label moves left with the name";
  EXPECT_GE(narrow.front(), heading.front() - 12);
  EXPECT_TRUE(std::any_of(narrow.begin(), narrow.end(), [](int x) { return x >= 60 * 4 / 5 - 1 && x < 10 + 720 / 15 - 1; }))
      << "the name starts at 80 % of the item";
  KeepPicture(*Board(), "control-board-list-styles.png");
}

// The Styles page's "Select paragraphs" button selects every paragraph of the highlighted style in
// the main text, one range each, a table cell's without its end-of-cell mark; a style that is only
// used in a header, out of reach while the main text is edited, is reported instead.
TEST_F(ControlBoardProgramTest, TheStylesPageSelectsTheParagraphsOfTheHighlightedStyle) {
  TDoc* opened = OpenCopyWithCtrlO(kStyleParagraphsFile);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  TStylePanel* panel = ShowStylesListPage();
  ASSERT_NE(panel, nullptr);
  QToolButton* select = Board()->ToolbarButton(cbpStyles, 9620);
  ASSERT_NE(select, nullptr);
  const auto highlight = [&](const char* name) {
    const int32_t style = doc.Styles().IndexOfName(name);
    panel->ListBox->setCurrentRow(panel->Model().RowOf(style));
    MainForm().UpdateCommandStates();
    QApplication::processEvents();
    return style;
  };

  const int32_t quote = highlight("Quote");
  ASSERT_GT(quote, 0);
  ASSERT_TRUE(select->isEnabled());
  QTest::mouseClick(select, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(doc.Edit.HasSelection());
  const TCompoundFragment& selection = doc.Edit.Selection;
  ASSERT_EQ(selection.Count(), 2) << "the quotation and the quoted cell";
  const int32_t main = doc.StoryStart(stMain);
  const TDocRange& plain = *selection.GetRange(0);
  EXPECT_EQ(plain.Start.Par, main + 1);
  EXPECT_EQ(plain.Start.Char, 0);
  EXPECT_EQ(plain.End.Par, main + 1);
  EXPECT_EQ(plain.End.Char, doc.ParAt(main + 1)->CharCount()) << "a whole paragraph with its mark";
  const TDocRange& cell = *selection.GetRange(1);
  const TPar& cellPar = *doc.ParAt(cell.Start.Par);
  EXPECT_EQ(cellPar.Format[psStyle], quote);
  EXPECT_EQ(cellPar.LastCharCode(), ccCellEnd);
  EXPECT_EQ(cell.Start.Char, 0);
  EXPECT_EQ(cell.End.Par, cell.Start.Par);
  EXPECT_EQ(cell.End.Char, cellPar.CharCount() - 1) << "the end-of-cell mark is left out";
  EXPECT_EQ(doc.Edit.Caret.Par, main + 1) << "the caret at the first range";
  EXPECT_EQ(doc.Edit.Caret.Char, 0);
  EXPECT_TRUE(Surface().hasFocus()) << "the document takes the keys again";

  Press(Qt::Key_Home);
  ASSERT_FALSE(doc.Edit.HasSelection());
  const TDocPos caret = doc.Edit.Caret;
  presenter.Shown.clear();
  ASSERT_GT(highlight("Running Head"), 0);
  ASSERT_TRUE(select->isEnabled());
  QTest::mouseClick(select, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "Sorry but no paragraphs are formatted with the \"Running Head\" style, or such paragraphs are part of "
            "currently unavailable portions of this document.");
  EXPECT_FALSE(doc.Edit.HasSelection()) << "the selection stays as it was";
  EXPECT_EQ(doc.Edit.Caret.Par, caret.Par);
}

// With "Popup descriptions" on, the pointer resting on a style in the tree shows its name and
// description, broken into lines no wider than one and a half times the tree.
TEST_F(ControlBoardProgramTest, TheStylesTreeShowsADescriptionWhereThePointerRests) {
  TDoc* opened = OpenCopyWithCtrlO(kBoardStylesFile);
  ASSERT_NE(opened, nullptr);
  TStylePanel* panel = ShowStylesListPage();
  ASSERT_NE(panel, nullptr);
  if (!panel->ShowDescChkBx->isChecked()) panel->ShowDescChkBx->click();
  ASSERT_TRUE(Options().Internal.StlPal_ShowDesc);
  panel->TreeRadBtn->click();
  QApplication::processEvents();
  ASSERT_TRUE(panel->TreeView->isVisible());
  const int32_t second = opened->Styles().IndexOfName("heading 2");
  QTreeWidgetItem* item = panel->TreeView->ItemOfStyle(second);
  ASSERT_NE(item, nullptr);
  panel->TreeView->scrollToItem(item);
  QApplication::processEvents();
  QToolTip::hideText();
  const QPoint at = panel->TreeView->visualItemRect(item).center();
  QTest::mouseMove(panel->TreeView->viewport(), at);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(panel->TreeView->viewport()->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(panel->TreeView->viewport(), &move);
  for (int i = 0; i < 50 && !QToolTip::isVisible(); ++i) QTest::qWait(20);
  ASSERT_TRUE(QToolTip::isVisible());
  const QString shown = QToolTip::text();
  const QStringList lines = shown.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0].toStdString(), opened->Styles()[second]->DisplayName);
  const QString whole = StyleDialogText(panel->Model().Hint(second));
  EXPECT_EQ(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), QString(whole).replace(QLatin1Char('\n'), QLatin1Char(' ')))
      << "only line breaks are added";
  const QFontMetrics metrics(QToolTip::font());
  for (const QString& line : lines) {
    if (line.contains(QLatin1Char(' '))) {
      EXPECT_LE(metrics.horizontalAdvance(line), panel->TreeView->width() * 3 / 2) << line.toStdString();
    }
  }
  QToolTip::hideText();
}

// A hint is broken between words only, a word wider than the room standing on a line of its own.
TEST_F(ControlBoardProgramTest, AStyleHintIsBrokenBetweenWordsOnly) {
  const QFont font(QStringLiteral("Arial"), 10);
  const QFontMetrics metrics(font);
  const int room = metrics.horizontalAdvance(QStringLiteral("Normal + Bold"));
  struct TCase {
    const char* hint;
    const char* fitted;
  } cases[] = {
      {"heading\nNormal + Bold", "heading\nNormal + Bold"},
      {"heading\nNormal + Bold + Italic", "heading\nNormal + Bold\n+ Italic"},
      {"Extraordinarilylongword x", "Extraordinarilylongword\nx"},
      {"", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FitHintToWidth(QString::fromLatin1(c.hint), metrics, room).toStdString(), c.fitted) << c.hint;
}

// Each document gets the Styles page's list back scrolled where it left it.
TEST_F(ControlBoardProgramTest, TheStylesPageKeepsEachDocumentsScrolling) {
  MainForm().resize(1000, 420);
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* first = Documents().ActiveDoc();
  ASSERT_NE(first, nullptr);
  TStylePanel* panel = ShowStylesListPage();
  ASSERT_NE(panel, nullptr);
  QScrollBar* bar = panel->ListBox->verticalScrollBar();
  const int normal = panel->ListBox->currentRow();
  ASSERT_GE(normal, 1) << "the caret's style is highlighted";
  ASSERT_GE(bar->maximum(), normal) << "the list must scroll for this test";
  bar->setValue(normal - 1);
  QApplication::processEvents();

  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TDoc* second = Documents().ActiveDoc();
  ASSERT_NE(second, first);
  MainForm().UpdateCommandStates();
  bar->setValue(normal);
  QApplication::processEvents();

  Documents().ActivateDoc(*first);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), normal - 1);
  Documents().ActivateDoc(*second);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), normal);
}

// A style dragged over the label above the tree or the box below it steps the tree's selection up
// or down, so that the tree scrolls towards where the person drags.
TEST_F(ControlBoardProgramTest, DraggingAStylePastTheTreesEdgesMovesItsSelection) {
  Documents().NewDocumentQuietly();
  QApplication::processEvents();
  TStylePanel* panel = ShowStylesListPage();
  ASSERT_NE(panel, nullptr);
  panel->TreeRadBtn->click();
  QApplication::processEvents();
  ASSERT_TRUE(panel->TreeView->isVisible());
  QTreeWidgetItem* start = panel->TreeView->currentItem();
  ASSERT_NE(start, nullptr);
  QTreeWidgetItem* below = panel->TreeView->itemBelow(start);
  ASSERT_NE(below, nullptr) << "the caret's style has a node below it";
  QMimeData data;
  data.setData(QString::fromLatin1(TStyleTreeWidget::kStyleMime), QByteArray::number(1));
  const auto dragOver = [&data](QWidget& widget) {
    const QPoint at = widget.rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QApplication::processEvents();
    return move.isAccepted() && move.dropAction() == Qt::IgnoreAction;
  };
  EXPECT_TRUE(dragOver(*panel->ShowDescChkBx)) << "taken, and nothing may be dropped there";
  EXPECT_EQ(panel->TreeView->currentItem(), below);
  EXPECT_TRUE(dragOver(*panel->StylesLbl));
  EXPECT_EQ(panel->TreeView->currentItem(), start);
}

}  // namespace
