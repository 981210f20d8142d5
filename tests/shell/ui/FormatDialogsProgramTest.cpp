// The Font and Paragraph dialogs and the format palette as a person reaches them in the real
// program: Ctrl+D and Ctrl+Shift+G change a paragraph of a corpus document, each taken back by
// one Ctrl+Z; the toolbar's format palette box puts "Bold Red" over the selection, taken back by
// one Ctrl+Z, and with no selection arms the Format Brush with the chosen format.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QToolTip>
#include <QMouseEvent>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

#include "core/FormatSlots.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "dialogs/ui/StrEditForm.h"
#include "core/ui/DlgButtons.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/DocFormats.h"
#include "editing/AttributeQueries.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/FormatPalManager.h"
#include "shell/ui/MenuGrid.h"
#include "shell/toolbars/FormatPalManagerModel.h"
#include "shell/toolbars/FormatPalette.h"
#include "core/Options.h"
#include "document/StyleList.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Found before any test starts the program, which changes the current folder.
const fs::path kCorpusFile = testsupport::CorpusDir() / "rtf" / "footnote.rtf";

class FormatDialogsProgramTest : public TProgramTest {
protected:
  FormatDialogsProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  TDoc& Doc() { return *Documents().ActiveDoc(); }
  QWidget& Surface() { return DocFormWidgetOf(Doc())->Surface(); }

  // The corpus document opened, its first word selected with the keyboard; false without it.
  bool OpenWithFirstWordSelected() {
    const fs::path file = home / kCorpusFile.filename();
    fs::copy_file(kCorpusFile, file, fs::copy_options::overwrite_existing);
    if (!Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary)) return false;
    QApplication::processEvents();
    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    return Doc().Edit.HasSelection();
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Surface().setFocus();
    QTest::keyClick(&Surface(), key, modifiers);
    QApplication::processEvents();
  }
  TCharFormat AttrsAt(int32_t par, int32_t at) {
    TCharFormat attrs;
    GetCharAttrsAt(Doc(), TDocPos{par, at, 0, 0}, attrs);
    return attrs;
  }
  static void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // The toolbar's format palette box: the drop-down of the Format Brush button, built as it
  // drops down.
  QMenu* PaletteBox() {
    for (auto* button : MainForm().findChildren<TToolbarButton*>())
      if (button->Tag() == 702 && button->isVisible() && button->menu()) {
        // Held down, as a long press on the button opens it.
        button->setDown(true);
        emit button->menu()->aboutToShow();
        button->setDown(false);
        return button->menu();
      }
    return nullptr;
  }
  // The box's entry of that name: a cell of the grid the box shows its formats in.
  static QAction* Entry(QMenu& menu, const QString& name) {
    TMenuGrid* grid = MenuGridOf(menu);
    if (grid == nullptr) return nullptr;
    for (int i = 0; i < grid->ItemCount(); ++i) {
      QString text = grid->Item(i)->text();
      text.remove(QLatin1Char('&'));
      if (text == name) return grid->Item(i);
    }
    return nullptr;
  }
};

TEST_F(FormatDialogsProgramTest, CtrlDBoldsTheFirstWordOfACorpusParagraphAndCtrlZTakesItBack) {
  if (!fs::exists(kCorpusFile)) GTEST_SKIP() << "no corpus folder " << kCorpusFile.parent_path();
  ASSERT_TRUE(OpenWithFirstWordSelected());
  ASSERT_NE(AttrsAt(0, 1)[csBold], 1);
  bool shown = false;
  TOnNextModal<TFontFormatForm> answer([&](TFontFormatForm& form) {
    shown = true;
    form.BoldChkBx->click();
    QApplication::processEvents();
    Shot(form, "format-font-dialog-ctrl-d.png");
    form.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    Shot(form, "format-font-dialog-spacing-page.png");
    form.Pages->setCurrentIndex(0);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Press(Qt::Key_D, Qt::ControlModifier);
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(AttrsAt(0, 1)[csBold], 1);
  const int32_t end = Doc().ParAt(0)->CharCount() - 2;
  EXPECT_NE(AttrsAt(0, end)[csBold], 1) << "only the selected word";
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(AttrsAt(0, 1)[csBold], 1);
}

TEST_F(FormatDialogsProgramTest, CtrlShiftGCentresACorpusParagraphAndCtrlZTakesItBack) {
  if (!fs::exists(kCorpusFile)) GTEST_SKIP() << "no corpus folder " << kCorpusFile.parent_path();
  ASSERT_TRUE(OpenWithFirstWordSelected());
  const int32_t before = Doc().ParAt(0)->Format[psAlignment];
  ASSERT_NE(before, 1);
  bool shown = false;
  TOnNextModal<TParFormatForm> answer([&](TParFormatForm& form) {
    shown = true;
    form.AlignCmbBx->setCurrentIndex(1);
    emit form.AlignCmbBx->activated(1);
    QApplication::processEvents();
    Shot(form, "format-paragraph-dialog-ctrl-shift-g.png");
    form.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    Shot(form, "format-paragraph-dialog-breaks-page.png");
    form.Pages->setCurrentIndex(0);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Doc().ParAt(0)->Format[psAlignment], 1);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().ParAt(0)->Format[psAlignment], before);
}

TEST_F(FormatDialogsProgramTest, ThePaletteBoxPutsBoldRedOverTheSelectionAsOneUndoStep) {
  if (!fs::exists(kCorpusFile)) GTEST_SKIP() << "no corpus folder " << kCorpusFile.parent_path();
  ASSERT_TRUE(OpenWithFirstWordSelected());
  QMenu* box = PaletteBox();
  ASSERT_NE(box, nullptr);
  QAction* boldRed = Entry(*box, QStringLiteral("Bold Red"));
  ASSERT_NE(boldRed, nullptr);
  // The box's entries, each in its own look as the document engine draws it.
  TMenuGrid& grid = *MenuGridOf(*box);
  grid.resize(grid.sizeHint());
  Shot(grid, "format-palette-box.png");
  boldRed->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(FormatBrushOn());
  EXPECT_EQ(AttrsAt(0, 1)[csBold], 1);
  EXPECT_EQ(AttrsAt(0, 1)[csColor], 0x0000FF);  // red
  QTest::qWait(100);
  Shot(MainForm(), "format-palette-bold-red.png");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(AttrsAt(0, 1)[csBold], 1);
  EXPECT_NE(AttrsAt(0, 1)[csColor], 0x0000FF);
}

TEST_F(FormatDialogsProgramTest, WithoutASelectionThePaletteBoxArmsTheFormatBrush) {
  if (!fs::exists(kCorpusFile)) GTEST_SKIP() << "no corpus folder " << kCorpusFile.parent_path();
  ASSERT_TRUE(OpenWithFirstWordSelected());
  Press(Qt::Key_Home, Qt::ControlModifier);
  ASSERT_FALSE(Doc().Edit.HasSelection());
  const std::string before = std::string(reinterpret_cast<const char*>(Doc().ParAt(0)->Stream.Data()),
                                         static_cast<size_t>(Doc().ParAt(0)->Stream.Size()));
  QMenu* box = PaletteBox();
  ASSERT_NE(box, nullptr);
  QAction* italic = Entry(*box, QStringLiteral("Italic"));
  ASSERT_NE(italic, nullptr);
  italic->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(FormatBrushOn());
  EXPECT_TRUE(CopiedCharFormat().Present);
  EXPECT_EQ(CopiedCharFormat().Attrs[csItalic], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Doc().ParAt(0)->Stream.Data()),
                        static_cast<size_t>(Doc().ParAt(0)->Stream.Size())),
            before)
      << "nothing is formatted until the brush is used";
}

}  // namespace

namespace {

// The Format Palette page on the program's own palette: its rows drawn by the palette, the
// object commands reaching it through the program's dispatcher, its buttons and a double-click.
TEST_F(FormatDialogsProgramTest, ThePalettePageAddsMovesDeletesAndAppliesThroughTheProgramsCommands) {
  if (!fs::exists(kCorpusFile)) GTEST_SKIP() << "no corpus folder " << kCorpusFile.parent_path();
  ASSERT_TRUE(OpenWithFirstWordSelected());
  TFormatPalManager& page = FormatPalettePageWidget();
  page.resize(240, 560);
  page.show();
  QApplication::processEvents();
  TFormatPalManagerModel& model = page.Model();
  ASSERT_EQ(FormatPalettePage(), &model);
  const int32_t builtIn = model.ItemCount();
  ASSERT_EQ(page.ListBox->count(), builtIn);
  // Every row is the palette's picture of its format: "Bold Red" shows red ink.
  const int32_t red = FormatPalette().Doc().Styles().IndexOfName("Bold Red") - 1;
  const QImage row = page.ListBox->ItemImage(red, QSize(200, TFormatPalListBox::kItemHeight));
  bool redInk = false;
  for (int y = 0; y < row.height(); ++y)
    for (int x = 0; x < row.width(); ++x) redInk = redInk || (qRed(row.pixel(x, y)) > 160 && qGreen(row.pixel(x, y)) < 80);
  EXPECT_TRUE(redInk);

  // "Add new format" through the dispatcher: a new last row, highlighted.
  CommandDispatcher().ExecuteCommand(15800);
  QApplication::processEvents();
  EXPECT_EQ(page.ListBox->count(), builtIn + 1);
  EXPECT_EQ(page.ListBox->currentRow(), builtIn);
  EXPECT_EQ(FormatPalette().Name(builtIn + 1), "Format 1");
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(15820));
  // "Name..." (15813): the string dialog refuses a name the palette has and stays open; the
  // next name is taken.
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(15813));
  int named = 0;
  std::function<void(TStrEditForm&)> name = [&](TStrEditForm& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Format Name"));
    ++named;
    if (named == 1) {
      EXPECT_EQ(form.StrEdt->text(), QStringLiteral("Format 1"));
      form.StrEdt->setText(QStringLiteral("Bold Red"));
      form.DlgButtons()->Buttons[dbkOK]->Click();
      QApplication::processEvents();
      EXPECT_TRUE(form.isVisible()) << "a name in use keeps the dialog open";
      Shot(form, "string-dialog-format-name.png");
      form.StrEdt->setText(QStringLiteral("Headline Blue"));
      form.DlgButtons()->Buttons[dbkOK]->Click();
    }
  };
  TOnNextModal<TStrEditForm> naming(name);
  CommandDispatcher().ExecuteCommand(15813);
  ASSERT_EQ(named, 1);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown.back().Text.find("already includes a format"), std::string::npos);
  EXPECT_EQ(FormatPalette().Name(builtIn + 1), "Headline Blue");
  EXPECT_EQ(page.ListBox->count(), builtIn + 1);
  // Up moves it; the highlight follows.
  ASSERT_TRUE(page.UpBtn->isEnabled());
  EXPECT_FALSE(page.DownBtn->isEnabled());
  QTest::mouseClick(page.UpBtn, Qt::LeftButton);
  EXPECT_EQ(FormatPalette().Name(builtIn), "Headline Blue");
  EXPECT_EQ(page.ListBox->currentRow(), builtIn - 1);
  EXPECT_TRUE(page.DownBtn->isEnabled());
  Shot(page, "format-palette-page.png");
  // Delete asks, and Yes deletes.
  presenter.Click(mbkYes);
  CommandDispatcher().ExecuteCommand(15820);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text, "Are you sure that you want to delete the highlighted format?");
  EXPECT_EQ(page.ListBox->count(), builtIn);
  EXPECT_EQ(FormatPalette().Doc().Styles().IndexOfName("Headline Blue"), -1);

  // "Font..." (15811) edits the highlighted format's pattern in the Font dialog.
  model.Select(0);
  bool edited = false;
  TOnNextModal<TFontFormatForm> font([&edited](TFontFormatForm& form) {
    EXPECT_TRUE(form.BoldChkBx->isTristate()) << "a pattern";
    EXPECT_EQ(form.BoldChkBx->checkState(), Qt::Checked);
    form.ItalicChkBx->setCheckState(Qt::Checked);
    emit form.ItalicChkBx->clicked();
    edited = true;
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(15811);
  ASSERT_TRUE(edited);
  EXPECT_EQ(FormatPalette().Format(1).CharFormat[csItalic], 1);
  EXPECT_EQ(FormatPalette().Format(1).CharFormat[csBold], 1);
  EXPECT_EQ(FormatPalette().Format(1).CharFormat[csColor], kUndefined) << "the rest stays unset";
  // With popup descriptions, resting over a row shows its description after a moment.
  page.ShowDescChkBx->click();
  const QRect first = page.ListBox->visualItemRect(page.ListBox->item(0));
  QMouseEvent rest(QEvent::MouseMove, QPointF(first.center()), page.ListBox->viewport()->mapToGlobal(QPointF(first.center())),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(page.ListBox->viewport(), &rest);
  for (int i = 0; i < 50 && !QToolTip::isVisible(); ++i) QTest::qWait(20);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), model.Hint(0));
  EXPECT_FALSE(model.Hint(0).empty());
  page.ShowDescChkBx->click();

  // A double-click on "Bold Red" puts it over the selected word; one Ctrl+Z takes it back.
  ASSERT_TRUE(Doc().Edit.HasSelection());
  QListWidgetItem* item = page.ListBox->item(red);
  const QRect rect = page.ListBox->visualItemRect(item);
  QTest::mouseClick(page.ListBox->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(page.ListBox->viewport(), Qt::LeftButton, {}, rect.center());
  QApplication::processEvents();
  EXPECT_EQ(model.Selected(), red);
  EXPECT_EQ(AttrsAt(0, 1)[csBold], 1);
  EXPECT_EQ(AttrsAt(0, 1)[csColor], 0x0000FF);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(AttrsAt(0, 1)[csBold], 1);
  EXPECT_NE(AttrsAt(0, 1)[csColor], 0x0000FF);
}

TEST_F(FormatDialogsProgramTest, APaletteChangedOnThePageSurvivesARestart) {
  // A run that saves its settings in this test's home.
  RestartWithSettings();
  {
    TFormatPalManager& page = FormatPalettePageWidget();
    page.Model().Select(0);
    QTest::mouseClick(page.DownBtn, Qt::LeftButton);  // "Italic" before "Bold"
    CommandDispatcher().ExecuteCommand(15800);
    QTest::mouseClick(page.ShowDescChkBx, Qt::LeftButton);
  }
  const std::string first = FormatPalette().Name(1), second = FormatPalette().Name(2);
  EXPECT_EQ(first, "Italic");
  SetMessagePresenter(nullptr);
  Shutdown();

  // The program started again in this process reads the palette and the box from the settings
  // (it used to keep the storage the first start of the process chose, and read nothing).
  Options().Internal.FmtPal_ShowDesc = false;
  ASSERT_TRUE(Startup({}));
  EXPECT_TRUE(Options().Internal.FmtPal_ShowDesc);
  EXPECT_TRUE(FormatPalette().Customised);
  EXPECT_EQ(FormatPalette().Name(1), first);
  EXPECT_EQ(FormatPalette().Name(2), second);
  EXPECT_EQ(FormatPalette().Name(FormatPalette().Count() - 1), "Format 1");
  SetMessagePresenter(&presenter);
  MainForm().show();
}

}  // namespace
