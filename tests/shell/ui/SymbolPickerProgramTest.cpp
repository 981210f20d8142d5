// The Symbols & Characters window as the modal symbol picker in the real program: the footnote
// dialog's "&Symbol..." picks a custom mark that the inserted note shows, and a cancelled pick
// leaves the tool window exactly as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/DataLocations.h"
#include "core/Options.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/FootnoteForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/FieldRegistry.h"
#include "editing/NoteCommands.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "core/FontManager.h"
#include "support/RenamedFont.h"
#include "support/TestSupport.h"
#include "window/ClipLibrary.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;

// Found before any test starts the program, which changes the current folder.
const std::filesystem::path kFootnoteCorpusFile = testsupport::CorpusDir() / "rtf" / "footnote.rtf";

class SymbolPickerProgramTest : public TProgramTest {
protected:
  SymbolPickerProgramTest() : TProgramTest(1000, 700) {}
  TDoc* NewDocument() {
    TDocDispatcher& documents = *DocDispatcherInstance();
    documents.NewDocumentQuietly();
    QApplication::processEvents();
    return documents.ActiveDoc();
  }
  // The command from its item in the main window's menu, as a person chooses it.
  static void FromMenu(int32_t command) {
    QAction* item = MainForm().FindMenuAction(command);
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
  }
  // Opens the Symbols window from the Insert menu on the given font.
  static TInsertSymbolForm* OpenOnFont(const char* family) {
    FromMenu(3580);  // Insert > Insert Symbol
    TInsertSymbolForm* window = InsertSymbolFormIfAny();
    if (window == nullptr || !window->isVisible()) return nullptr;
    const int index = window->FontCmbBx->findText(QString::fromLatin1(family));
    if (index < 0) return nullptr;
    window->FontCmbBx->setCurrentIndex(index);
    QApplication::processEvents();
    return window;
  }
  static bool GridHolds(const TCharMapWidget& grid, char16_t code) {
    const std::vector<char16_t>& chars = grid.Grid.Chars();
    return std::find(chars.begin(), chars.end(), code) != chars.end();
  }
  static void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // What a person sees of the window: its font, character, captions and which controls show.
  static std::map<std::string, std::string> Look(TInsertSymbolForm& form) {
    std::map<std::string, std::string> look;
    look["font"] = form.FontCmbBx->currentText().toStdString();
    look["fonts"] = std::to_string(form.FontCmbBx->count());
    look["code"] = std::to_string(form.CharMap->Grid.CurrentCode());
    look["chars"] = std::to_string(form.CharMap->Grid.Count());
    look["edit"] = form.CodeEdt->text().toStdString();
    look["insert"] = form.InsertBtn->text().toStdString();
    look["close"] = form.CloseBtn->text().toStdString();
    look["size"] = std::to_string(form.width()) + "x" + std::to_string(form.height());
    look["page2"] = form.Pages->isTabVisible(1) ? "shown" : "hidden";
    look["ontop"] = form.windowFlags() & Qt::WindowStaysOnTopHint ? "yes" : "no";
    for (QWidget* child : form.findChildren<QWidget*>())
      if (!child->objectName().isEmpty() || qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child))
        look[std::string("widget ") + child->metaObject()->className() + " " + std::to_string(reinterpret_cast<uintptr_t>(child))] =
            (child->isHidden() ? "hidden " : "shown ") + std::to_string(child->x()) + "," + std::to_string(child->y());
    return look;
  }
};

TEST_F(SymbolPickerProgramTest, ADoubleClickInTheSymbolWindowInsertsIntoACorpusDocumentAndCtrlZTakesItOut) {
  const std::filesystem::path& corpus = kFootnoteCorpusFile;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus folder " << corpus.parent_path();
  TDoc* doc = OpenCopyWithCtrlO(corpus);
  ASSERT_NE(doc, nullptr);
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  const WideString before = GetParagraphTextW(*doc, 0);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  window->CodeEdt->setText(QStringLiteral("937"));
  ASSERT_EQ(window->CharMap->Grid.CurrentCode(), u'\u03A9');
  const QPoint cell = window->CharMap->CellRect(window->CharMap->Grid.Current()).center();
  QTest::mouseDClick(window->CharMap, Qt::LeftButton, {}, cell);
  QApplication::processEvents();
  EXPECT_FALSE(window->CharMap->Dragging()) << "the pointer is let go";
  const WideString after = GetParagraphTextW(*doc, 0);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.front(), u'\u03A9');
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(GetParagraphTextW(*doc, 0), before) << "one Ctrl+Z takes the symbol out";
}

TEST_F(SymbolPickerProgramTest, AFootnoteGetsACustomMarkPickedInTheSymbolWindow) {
  TDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  bool picked = false, inserted = false;
  WhenModal<TInsertSymbolForm>([&](TInsertSymbolForm& picker) {
    picked = true;
    EXPECT_EQ(picker.PickerMode(), 1);
    EXPECT_EQ(picker.InsertBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(picker.CloseBtn->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(picker.Pages->isTabVisible(1));
    EXPECT_TRUE(picker.FavCharMap->isHidden());
    EXPECT_TRUE(picker.ClipBtn->isHidden());
    EXPECT_FALSE(picker.FontCmbBx->isHidden()) << "mode 1 chooses the font";
    const int sans = picker.FontCmbBx->findText(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(sans, 0);
    picker.FontCmbBx->setCurrentIndex(sans);
    picker.CodeEdt->setText(QStringLiteral("169"));
    QApplication::processEvents();
    Shot(picker, "symbol-picker.png");
    QTest::mouseClick(picker.InsertBtn, Qt::LeftButton);
  });
  WhenModal<TFootnoteFrm>([&](TFootnoteFrm& form) {
    ASSERT_TRUE(form.SymbBtn->isEnabled());
    QTest::mouseClick(form.SymbBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.CustomMarkEdtW->GetTextW(), u"\u00A9");
    EXPECT_TRUE(form.Choice().SymbolPicked);
    EXPECT_EQ(form.Choice().MarkFont, "DejaVu Sans");
    inserted = true;
    form.InsBtn->click();
  });
  FromMenu(5050);  // Insert > Footnote...
  for (int i = 0; i < 200 && !inserted; ++i) QTest::qWait(20);
  ASSERT_TRUE(picked);
  ASSERT_TRUE(inserted);
  ASSERT_EQ(GetNotes(*doc, 1).size(), 1u);
  EXPECT_NE(GetParagraphTextW(*doc, 0).find(u'\u00A9'), WideString::npos) << "the reference shows the picked mark";
  // The reference and the note's own mark each stand in a SYMBOL field naming the picked font.
  RefreshFieldIndex(*doc);
  int symbols = 0;
  for (int32_t i = 0; i < doc->FieldCount(); ++i) {
    const TField* field = doc->FieldAt(i);
    if (field->Type != rtField || field->Kind != fkSymbol) continue;
    AnsiString font;
    EXPECT_EQ(ParseSymbolInstruction(field->Text, font), 0xA9);
    EXPECT_EQ(font, "DejaVu Sans");
    ++symbols;
  }
  EXPECT_EQ(symbols, 2);
  EXPECT_EQ(InsertSymbolFormIfAny()->PickerMode(), 0);
  EXPECT_FALSE(InsertSymbolFormIfAny()->isVisible()) << "the picker window was not open before";
}

TEST_F(SymbolPickerProgramTest, ACancelledPickLeavesTheToolWindowAsItWas) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  window->CodeEdt->setText(QStringLiteral("937"));
  QApplication::processEvents();
  Shot(*window, "symbol-window.png");
  const auto before = Look(*window);

  // Mode 2 with a list of ten codes, in a font the box does not list.
  const std::vector<char16_t> list = {u'*', u'+', u'-', u'o', u'x', u'>', u'=', u'#', u'@', u'~'};
  bool shown = false;
  WhenModal<TInsertSymbolForm>([&](TInsertSymbolForm& picker) {
    shown = true;
    EXPECT_EQ(picker.CharMap->Grid.Count(), 10);
    EXPECT_EQ(picker.CharMap->Grid.CurrentCode(), u'o');
    EXPECT_TRUE(picker.SubsetCmbBx->isHidden()) << "a special list hides the subset box";
    EXPECT_TRUE(picker.FontCmbBx->isHidden()) << "mode 2 keeps its font";
    EXPECT_TRUE(picker.HotKeyBtn->isHidden());
    EXPECT_LT(picker.height(), std::stoi(before.at("size").substr(before.at("size").find('x') + 1)));
    Shot(picker, "symbol-picker-fixed-font.png");
    QTest::mouseClick(picker.CloseBtn, Qt::LeftButton);
  });
  AnsiString font = "Nonesuch Sans";
  EXPECT_EQ(window->ChooseSymbol(font, u'o', &list, 2), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(font, "Nonesuch Sans");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Look(*window), before);

  // OK answers the code and the font.
  WhenModal<TInsertSymbolForm>([&](TInsertSymbolForm& picker) {
    picker.CodeEdt->setText(QStringLiteral("935"));
    QTest::mouseClick(picker.InsertBtn, Qt::LeftButton);
  });
  font = "DejaVu Sans";
  EXPECT_EQ(window->ChooseSymbol(font, 0, nullptr, 1), 935);
  EXPECT_EQ(font, "DejaVu Sans");
  EXPECT_EQ(Look(*window), before);
}

// A code the chosen font lacks: Insert asks whether to look in the installed fonts; Yes switches
// the window to a font that has it (the next Insert puts it in), No keeps the font, and a code no
// font has is said so.
TEST_F(SymbolPickerProgramTest, ACodeTheFontLacksIsFoundInAnotherFontOnYes) {
  TDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const WideString empty = GetParagraphTextW(*doc, 0);
  TInsertSymbolForm* window = OpenOnFont("Liberation Sans");
  ASSERT_NE(window, nullptr);
  const char16_t king = u'\u2654';  // WHITE CHESS KING: DejaVu Sans has it, Liberation Sans not
  ASSERT_FALSE(GridHolds(*window->CharMap, king));
  struct Case {
    const char* Code;
    uint8_t Answer;
    bool Switches;
    size_t Messages;
  };
  const Case cases[] = {{"9812", mbkNo, false, 1}, {"888", mbkYes, false, 2}, {"9812", mbkYes, true, 1}};
  for (const Case& c : cases) {
    presenter.Shown.clear();
    window->FontCmbBx->setCurrentIndex(window->FontCmbBx->findText(QStringLiteral("Liberation Sans")));
    const char16_t before = window->CharMap->Grid.CurrentCode();
    window->CodeEdt->setText(QString::fromLatin1(c.Code));
    presenter.Click(c.Answer);
    if (c.Messages > 1) presenter.Click(mbkOK);
    QTest::mouseClick(window->InsertBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), c.Messages) << c.Code;
    EXPECT_NE(presenter.Shown[0].Text.find("has no character with code " + std::string(c.Code)), std::string::npos)
        << presenter.Shown[0].Text;
    if (c.Messages > 1) {
      EXPECT_EQ(presenter.Shown[1].Text, "Sorry but no font on your system has a character with code " + std::string(c.Code) + ".");
    }
    EXPECT_EQ(GetParagraphTextW(*doc, 0), empty) << "nothing is inserted while the code is not the grid's";
    if (c.Switches) {
      EXPECT_NE(window->FontCmbBx->currentText(), QStringLiteral("Liberation Sans"));
      EXPECT_TRUE(GridHolds(*window->CharMap, king)) << window->FontCmbBx->currentText().toStdString();
      EXPECT_EQ(window->CharMap->Grid.CurrentCode(), king);
    } else {
      EXPECT_EQ(window->FontCmbBx->currentText(), QStringLiteral("Liberation Sans")) << c.Code;
      EXPECT_EQ(window->CharMap->Grid.CurrentCode(), before) << c.Code;
    }
  }
  const QString found = window->FontCmbBx->currentText();
  Shot(*window, "symbol-window-found-font.png");
  QTest::mouseClick(window->InsertBtn, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(GetParagraphTextW(*doc, 0), empty + WideString(1, king)) << "in " << found.toStdString();
}

// Favourites in the window: a symbol is added once per font and code, the same code in another
// font again; deleting the last one leaves the focus on the main grid.
TEST_F(SymbolPickerProgramTest, FavouritesAreAddedOncePerFontAndDeletingTheLastFocusesTheGrid) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  while (window->FavCharMap->Grid.Count() > 0) QTest::mouseClick(window->DelFavBtn, Qt::LeftButton);
  struct Step {
    const char* Font;
    const char* Code;
    int Favourites;
  };
  const Step steps[] = {{"DejaVu Sans", "937", 1}, {"DejaVu Sans", "937", 1}, {"Liberation Sans", "937", 2}, {"DejaVu Sans", "169", 3}};
  for (const Step& step : steps) {
    window->FontCmbBx->setCurrentIndex(window->FontCmbBx->findText(QString::fromLatin1(step.Font)));
    window->CodeEdt->setText(QString::fromLatin1(step.Code));
    QTest::mouseClick(window->AddToFavBtn, Qt::LeftButton);
    EXPECT_EQ(window->FavCharMap->Grid.Count(), step.Favourites) << step.Font << " " << step.Code;
  }
  EXPECT_EQ(window->FavCharMap->Grid.CurrentFont(), "DejaVu Sans");
  EXPECT_EQ(window->FavCharMap->Grid.CurrentCode(), u'\u00A9');
  Shot(*window, "symbol-window-favourites.png");
  // The favourites' grid has the focus, as after a click on a favourite.
  window->FavCharMap->setFocus();
  ASSERT_EQ(window->focusWidget(), window->FavCharMap);
  for (int left = 2; left >= 0; --left) {
    QTest::mouseClick(window->DelFavBtn, Qt::LeftButton);
    EXPECT_EQ(window->FavCharMap->Grid.Count(), left);
  }
  EXPECT_EQ(window->focusWidget(), window->CharMap) << "the last favourite gone, the main grid has the focus";
  EXPECT_EQ(&window->ActiveGrid(), window->CharMap);
}

// "Add to Clip Library" saves the symbol as a clip of its own in the library's Symbols folder,
// named after the font and code or after the special character, and makes it the current clip.
TEST_F(SymbolPickerProgramTest, AddToClipLibrarySavesTheSymbolAsAClipInTheSymbolsFolder) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  const std::filesystem::path folder = std::filesystem::path(ClipLibraryFolderPath()) / "Symbols";
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  window->CodeEdt->setText(QStringLiteral("169"));
  QTest::mouseClick(window->ClipBtn, Qt::LeftButton);
  QApplication::processEvents();
  const std::filesystem::path symbol = folder / "DejaVu Sans (#00169).rtf";
  ASSERT_TRUE(std::filesystem::is_regular_file(symbol)) << symbol;
  const std::string text = read(symbol);
  EXPECT_EQ(text.rfind("{\\rtf", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("DejaVu Sans"), std::string::npos);
  EXPECT_TRUE(text.find("\xA9") != std::string::npos || text.find("\\'a9") != std::string::npos ||
              text.find("\\u169") != std::string::npos)
      << text;
  // The symbol has the new document's size and scale, not zeros that would hide it.
  EXPECT_EQ(text.find("\\fs0\\"), std::string::npos) << text;
  EXPECT_EQ(text.find("\\charscalex0\\"), std::string::npos) << text;
  EXPECT_EQ(ExpandStoredPath(Options().ClipLib.RecentClip), symbol) << "the new clip is the current one";

  // The second page: the special character's own command fills the clip; "/" cannot stand in a name.
  window->Pages->setCurrentIndex(1);
  QApplication::processEvents();
  const QList<QListWidgetItem*> rows = window->SpecSymbLstBx->findItems(QStringLiteral("\t1/4 Em Space\t"), Qt::MatchContains);
  ASSERT_EQ(rows.size(), 1);
  const int row = window->SpecSymbLstBx->row(rows.front());
  window->SpecSymbLstBx->setCurrentRow(row);
  Shot(*window, "symbol-window-special-characters.png");
  QTest::mouseClick(window->ClipBtn, Qt::LeftButton);
  QApplication::processEvents();
  const std::filesystem::path special = folder / "1_4 Em Space.rtf";
  ASSERT_TRUE(std::filesystem::is_regular_file(special)) << special;
  EXPECT_NE(read(special).find("\\u8197"), std::string::npos) << read(special);
  EXPECT_EQ(read(special).find("\\fs0\\"), std::string::npos) << read(special);
  EXPECT_EQ(ExpandStoredPath(Options().ClipLib.RecentClip), special);
  window->Pages->setCurrentIndex(0);
  window->hide();
}

// The enlarged favourite names its font and code in a hint; the enlarged character of the main grid
// has none.
TEST_F(SymbolPickerProgramTest, TheEnlargedFavouriteNamesItsFontAndCode) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  while (window->FavCharMap->Grid.Count() > 0) QTest::mouseClick(window->DelFavBtn, Qt::LeftButton);
  window->CodeEdt->setText(QStringLiteral("937"));
  QTest::mouseClick(window->AddToFavBtn, Qt::LeftButton);
  ASSERT_EQ(window->FavCharMap->Grid.Count(), 1);
  const auto hintOver = [](TCharMapWidget& grid) {
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
    QWidget* preview = grid.Preview();
    EXPECT_TRUE(grid.PreviewShown());
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), preview->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(preview, &help);
    QApplication::processEvents();
    const QString hint = QToolTip::isVisible() ? QToolTip::text() : QString();
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QToolTip::hideText();
    return hint.toStdString();
  };
  EXPECT_EQ(hintOver(*window->FavCharMap), "DejaVu Sans (937)");
  EXPECT_EQ(hintOver(*window->CharMap), "");
  window->hide();
}

// The special characters stand in columns: the character centred in the first 50 pixels, the name
// from 50 and the hot key from 280, under the "Hot key:" heading.
TEST_F(SymbolPickerProgramTest, TheSpecialCharactersStandInTheirColumns) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  window->Pages->setCurrentIndex(1);
  QApplication::processEvents();
  const QList<QListWidgetItem*> rows = window->SpecSymbLstBx->findItems(QStringLiteral("\tLong Dash\t"), Qt::MatchContains);
  ASSERT_EQ(rows.size(), 1);
  ASSERT_FALSE(rows.front()->text().endsWith(QLatin1Char('\t'))) << "the long dash has a hot key to show";
  // Another row highlighted, so that the long dash's row shows on the list's own background.
  window->SpecSymbLstBx->setCurrentRow(window->SpecSymbLstBx->count() - 1);
  window->SpecSymbLstBx->scrollToItem(rows.front());
  QApplication::processEvents();
  const QRect row = window->SpecSymbLstBx->visualItemRect(rows.front());
  EXPECT_EQ(row.height(), 16);
  const QImage shot = window->SpecSymbLstBx->viewport()->grab().toImage();
  // Whether any pixel of the row between two x positions is ink (darker than mid grey).
  const auto inked = [&](int from, int to) {
    for (int x = from; x < to; ++x)
      for (int y = row.top(); y <= row.bottom(); ++y)
        if (qGray(shot.pixel(row.left() + x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inked(10, 40)) << "the dash in the first column";
  EXPECT_FALSE(inked(40, 50)) << "a gap before the name";
  EXPECT_TRUE(inked(50, 58)) << "the name starts at 50";
  EXPECT_FALSE(inked(200, 280)) << "a gap before the hot key";
  EXPECT_TRUE(inked(280, 300)) << "the hot key starts at 280";
  Shot(*window, "symbol-window-special-columns.png");
  window->Pages->setCurrentIndex(0);
  window->hide();
}

TEST_F(SymbolPickerProgramTest, AnOpenSymbolWindowOffersAFontInstalledWhileItIsOpen) {
  ASSERT_NE(NewDocument(), nullptr);
  TInsertSymbolForm* window = OpenOnFont("DejaVu Sans");
  ASSERT_NE(window, nullptr);
  const QString added = QStringLiteral("Liberation Sanv");
  ASSERT_LT(window->FontCmbBx->findText(added), 0);
  const int before = window->FontCmbBx->count();
  // A font arrives while the window is open, and the system says that the fonts changed.
  const std::filesystem::path file = home / "Added.ttf";
  testsupport::WriteFileBytes(file, testsupport::RenamedFontCopy("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 'v'));
  TFontSystem& fonts = FontManager->FontSystem();
  ASSERT_TRUE(fonts.AddPrivateFontFile(file));
  FontManager->FontsChanged();
  QApplication::processEvents();
  EXPECT_GE(window->FontCmbBx->findText(added), 0) << "the new font is offered at once";
  EXPECT_EQ(window->FontCmbBx->count(), before + 1);
  EXPECT_EQ(window->FontCmbBx->currentText(), QStringLiteral("DejaVu Sans")) << "the window keeps its font";
  // And gone again when the font goes.
  fonts.RemovePrivateFontFiles();
  FontManager->FontsChanged();
  QApplication::processEvents();
  EXPECT_LT(window->FontCmbBx->findText(added), 0);
  EXPECT_EQ(window->FontCmbBx->count(), before);
  window->hide();
}

}  // namespace
