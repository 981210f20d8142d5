// The Bullets and Numbering dialog as a person reaches it in the real program: Format > List...
// on a paragraph opens it, the Outline tab and the number style "a, b, c, ..." of the first level
// make the paragraph an outline list labelled "a)" on OK; Cancel leaves the paragraph alone; a
// gallery tile loads its list, and the list paragraph's context menu opens the dialog again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QRadioButton>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <string>

#include "core/FontManager.h"
#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/BulPicSizeFrm.h"
#include "dialogs/ui/EditStyleForm.h"
#include "dialogs/ui/EditStyleListForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/FullListPreview.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "dialogs/InsertSymbolModel.h"
#include "dialogs/ui/LevelTextEdit.h"
#include "editing/CaretMoves.h"
#include "dialogs/ui/ListForm.h"
#include "dialogs/ui/ListPreviewBox.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/Line.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"
#include "shell/toolbars/FloatingToolbarLayout.h"
#include "shell/ui/FloatingToolbar.h"
#include "window/DocForm.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "pictures/PngImage.h"
#include "support/FileDialogAnswers.h"
#include "window/ClipLibrary.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;

// Found before any test starts the program, which changes the current folder: a document whose
// styles "heading 1" and "Bulleted Style" carry lists, and two paragraphs of one bulleted list.
const std::filesystem::path kStyledListsDocument = testsupport::DataDir() / "dialogs" / "lists-page.rtf";

// The label a list paragraph shows, without what follows it ("" without one).
std::string LabelOf(TDoc& doc, int32_t par) {
  TPar* p = doc.ParAt(par);
  if (!p || !p->ListLabel()) return "";
  TPar& label = *p->ListLabel();
  label.BuildUnicodeText();
  std::string text;
  for (int32_t i = 0; i < label.CharCount(); ++i) {
    const char16_t ch = label.UnicodeChars()[i];
    if (ch == u'\t' || ch == u' ') break;
    text += ch < 128 ? static_cast<char>(ch) : '?';
  }
  return text;
}

// A blue square PNG clip.
void WriteBlueSquare(const std::filesystem::path& file, int32_t side) {
  TPNGImage image;
  image.SetFormat(side, side, 24);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) image.SetPixel(x, y, 0x0000FF);
  std::vector<uint8_t> png;
  image.SaveToStream(png);
  std::filesystem::create_directories(file.parent_path());
  testsupport::WriteFileBytes(file, std::string(png.begin(), png.end()));
}

// Removes a file the test put into the clip library, however the test ends, and its folder when
// that is left empty: later tests of the process see the library as it was.
struct TRemovedAtEnd {
  std::filesystem::path File;
  ~TRemovedAtEnd() {
    std::error_code error;
    std::filesystem::remove(File, error);
    if (std::filesystem::is_empty(File.parent_path(), error)) std::filesystem::remove(File.parent_path(), error);
  }
};

int CountBlue(const QImage& image) {
  int blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      blue += colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
    }
  return blue;
}

// A window point on a list paragraph's label: left of the first line's text.
QPoint LabelPoint(TDocFormWidget& widget, TPar& par) {
  TDocView& view = widget.Form()->View();
  TLine& line = *par.Lines[0];
  if (line.Box->Page) view.PlacePage(*line.Box->Page);
  int32_t x = 0, y = 0;
  line.Box->PointToDoc(x, y);
  x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, 0, view.ZoomPercent) - 6;
  y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
  const TPoint point = widget.Form()->DocToWindowPoint({x, y});
  return {point.X, point.Y};
}

class ListDialogProgramTest : public TProgramTest {
protected:
  ListDialogProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  TDoc& Doc() { return *Documents().ActiveDoc(); }

  // A new document with one typed paragraph, the caret in it.
  void TypeParagraph() {
    Documents().NewDocumentQuietly();
    QApplication::processEvents();
    QWidget& surface = DocFormWidgetOf(Doc())->Surface();
    surface.setFocus();
    QTest::keyClicks(&surface, QStringLiteral("first item"));
    QApplication::processEvents();
  }

  // Format > List... as the menu runs it; the dialog is driven by act while it is up.
  bool RunListItem(std::function<void(TListForm&)> act) {
    bool shown = false;
    WhenModal<TListForm>([&shown, act](TListForm& form) {
      shown = true;
      act(form);
    });
    return RunMainMenuItemUntilShown(9315, shown);
  }
};

TEST_F(ListDialogProgramTest, FormatListOnAParagraphMakesItTheOutlineListChosen) {
  TypeParagraph();
  int32_t modelFormat = -1;
  WideString modelText;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("List"));
    EXPECT_FALSE(form.Model().HasList());
    EXPECT_TRUE(form.NoListLbl1->isVisible()) << "the paragraph is in no list";
    KeepPicture(form, "list-dialog-no-list.png");
    // The bulleted and numbered tabs, then the Outline tab, as clicks on the tab bar.
    for (const int tab : {0, 1, 2}) {
      QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(tab).center());
      QApplication::processEvents();
      EXPECT_EQ(form.Model().CurrentKind(), tab);
      const char* shots[] = {"list-dialog-bulleted.png", "list-dialog-numbered.png", "list-dialog-outline.png"};
      KeepPicture(form, shots[tab]);
    }
    EXPECT_TRUE(form.LvlLstBx->isVisible());
    EXPECT_TRUE(form.NumLvlPanel->isVisible());
    // Level 2 offers the numbers of levels 1 and 2 and already counts a, b, c.
    form.LvlLstBx->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_EQ(form.Model().CurrentLevel(), 1);
    EXPECT_EQ(form.PrevLvlNumCmbBx->count(), 2);
    // An outline list: the editor beside its label, under it the two-line "Insert level number:".
    EXPECT_LT(form.LevelTextEdt->y(), form.LvlTxtLbl->geometry().bottom());
    EXPECT_GT(form.LevelTextEdt->x(), form.LvlTxtLbl->x());
    EXPECT_EQ(form.PrevLvlNumLbl->text(), QStringLiteral("Insert\nlevel numb&er:"));
    EXPECT_EQ(form.NumStyleCmbBx->currentText(), QStringLiteral("a, b, c, ..."));
    // Level 1 is made "a, b, c, ...".
    form.LvlLstBx->setCurrentRow(0);
    QApplication::processEvents();
    EXPECT_EQ(form.NumStyleCmbBx->currentText(), QStringLiteral("1, 2, 3, ..."));
    form.NumStyleCmbBx->setCurrentIndex(form.NumStyleCmbBx->findText(QStringLiteral("a, b, c, ...")));
    QApplication::processEvents();
    KeepPicture(form, "list-dialog-outline-letters.png");
    modelFormat = form.Model().EditedLevel().NumberFormat;
    modelText = form.Model().EditedLevel().LevelText;
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(modelFormat, 4) << "lower letters";
  EXPECT_EQ(modelText, WideString(1, char16_t(0)) + u")");
  TDoc& doc = Doc();
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  ASSERT_NE(par, nullptr);
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList]));
  ASSERT_NE(list, nullptr) << "the paragraph is in a list";
  EXPECT_FALSE(list->IsSingleLevel());
  EXPECT_EQ(list->Levels[0].NumberFormat, 4);
  EXPECT_EQ(list->Levels[1].NumberFormat, 4) << "the gallery outline's second level";
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "a)");
  KeepPicture(MainForm(), "list-dialog-applied.png");

  // Cancel after List... leaves the paragraph's list as it was.
  const int32_t handle = par->Format[psList];
  ASSERT_TRUE(RunListItem([](TListForm& form) {
    EXPECT_TRUE(form.Model().HasList());
    EXPECT_EQ(form.Model().CurrentKind(), 2);
    EXPECT_EQ(form.NumStyleCmbBx->currentText(), QStringLiteral("a, b, c, ..."));
    form.NumStyleCmbBx->setCurrentIndex(form.NumStyleCmbBx->findText(QStringLiteral("I, II, III, ...")));
    form.DlgButtons()->Buttons[dbkCancel]->click();
  }));
  EXPECT_EQ(doc.ParAt(doc.Edit.Caret.Par)->Format[psList], handle);
  EXPECT_EQ(doc.ListOfHandle(static_cast<uint32_t>(handle))->Levels[0].NumberFormat, 4);
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "a)");
}

// The outline level's remaining controls: level 2's restart and legal boxes, the number's
// alignment and position and the text's indent; level 3 made a bullet level with its bullet and
// text indents. The list the paragraph gets holds every value typed.
TEST_F(ListDialogProgramTest, OutlineLevelsTakeTheirAlignmentIndentsRestartLegalAndBulletType) {
  TypeParagraph();
  // A length typed into an edit as a person does; the twips it means.
  const auto typeLength = [](TUpDownEdit& edit, int32_t twips) {
    const int32_t value = TwipsToMeasurement(twips);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QString::number(value / 100.0, 'f', 2));
    QTest::keyClick(&edit, Qt::Key_Tab);
    return MeasurementToTwips(value);
  };
  int32_t numberAt = 0, textAt = 0, bulletAt = 0, bulletTextAt = 0;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(2).center());
    QApplication::processEvents();
    // Level 1 has nothing above it to restart after.
    form.LvlLstBx->setCurrentRow(0);
    QApplication::processEvents();
    EXPECT_FALSE(form.RestartChkBx->isVisible());
    EXPECT_TRUE(form.LegalNumChkBx->isVisible());
    form.LvlLstBx->setCurrentRow(1);
    QApplication::processEvents();
    ASSERT_TRUE(form.RestartChkBx->isVisible());
    EXPECT_TRUE(form.RestartChkBx->isChecked());
    form.RestartChkBx->click();
    form.LegalNumChkBx->click();
    form.NumAlignCmbBx->setFocus();
    QTest::keyClick(form.NumAlignCmbBx, Qt::Key_End);  // right-aligned
    EXPECT_EQ(form.NumAlignCmbBx->currentIndex(), 2);
    textAt = typeLength(*form.IndentParTextUpDnEdt, 1440);
    numberAt = typeLength(*form.NumAlignUpDnEdt, 1080);
    // Level 3 becomes a bullet level.
    form.LvlLstBx->setCurrentRow(2);
    QApplication::processEvents();
    ASSERT_TRUE(form.BulLvlRadBtn->isVisible());
    form.BulLvlRadBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(form.BulLvlPanel->isVisible());
    EXPECT_FALSE(form.NumLvlPanel->isVisible());
    bulletTextAt = typeLength(*form.IndentTextUpDnEdt, 2160);
    bulletAt = typeLength(*form.IndentBulUpDnEdt, 1800);
    KeepPicture(form, "list-dialog-bullet-level.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  TDoc& doc = Doc();
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  ASSERT_NE(par, nullptr);
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList]));
  ASSERT_NE(list, nullptr);
  const TListLevel& second = list->Levels[1];
  EXPECT_EQ(second.NoRestart, 1);
  EXPECT_EQ(second.Legal, 1);
  EXPECT_EQ(second.Alignment, 2);
  EXPECT_EQ(second.ParFormat[psLeftIndent], textAt);
  EXPECT_EQ(second.ParFormat[psFirstIndent], numberAt - textAt) << "the number stands where it was typed";
  const TListLevel& third = list->Levels[2];
  EXPECT_GE(third.NumberFormat, nfBullet);
  EXPECT_NE(third.NumberFormat, 255);
  EXPECT_EQ(third.ParFormat[psLeftIndent], bulletTextAt);
  EXPECT_EQ(third.ParFormat[psFirstIndent], bulletAt - bulletTextAt);
  EXPECT_EQ(list->Levels[0].NoRestart, 0) << "the first level kept its own";
}

TEST_F(ListDialogProgramTest, TheGalleryTilesArePreviewsAndLoadingOneMakesItTheList) {
  TypeParagraph();
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(form.LstBx->count(), 8) << "the no-list tile and the numbered group";
    EXPECT_EQ(form.Model().GalleryTiles().front(), nullptr);
    // A tile is a preview: grey bars beside its number, the default marked.
    const QImage tiles = form.LstBx->viewport()->grab().toImage();
    int grey = 0;
    for (int y = 0; y < tiles.height(); ++y)
      for (int x = 0; x < tiles.width(); ++x) grey += tiles.pixelColor(x, y) == QColor(192, 192, 192);
    EXPECT_GT(grey, 50) << "the text bars of the previews";
    // Double clicking the "a)" tile loads it.
    QListWidgetItem* letters = form.LstBx->item(5);
    const QRect cell = form.LstBx->visualItemRect(letters);
    form.LstBx->scrollToItem(letters);
    QApplication::processEvents();
    QTest::mouseClick(form.LstBx->viewport(), Qt::LeftButton, Qt::NoModifier, form.LstBx->visualItemRect(letters).center());
    QTest::mouseDClick(form.LstBx->viewport(), Qt::LeftButton, Qt::NoModifier, form.LstBx->visualItemRect(letters).center());
    QApplication::processEvents();
    (void)cell;
    EXPECT_EQ(form.Model().EditedLevel().NumberFormat, 4);
    KeepPicture(form, "list-dialog-gallery.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  TDoc& doc = Doc();
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "a)");

  // The list paragraph's context menu opens the dialog on its list (command 9534).
  TDocFormWidget::SetPopupsModal(false);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  QAction* format = MenuActionOf(*menu, 9534);
  ASSERT_NE(format, nullptr);
  EXPECT_TRUE(format->isEnabled());
  menu->hide();
  bool shown = false;
  WhenModal<TListForm>([&shown](TListForm& form) {
    shown = true;
    EXPECT_EQ(form.Model().CurrentKind(), 1) << "the paragraph's simple numbered list";
    EXPECT_EQ(form.NumStyleCmbBx->currentText(), QStringLiteral("a, b, c, ..."));
    form.DlgButtons()->Buttons[dbkCancel]->click();
  });
  format->trigger();
  for (int i = 0; i < 100 && !shown; ++i) QTest::qWait(20);
  TDocFormWidget::SetPopupsModal(true);
  EXPECT_TRUE(shown);
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "a)");
}

// Format > List... on a bulleted paragraph: the gallery's first tile is "no list", and OK with it
// takes the paragraph out of its list.
TEST_F(ListDialogProgramTest, TheNoListTileTakesTheParagraphOutOfItsList) {
  TypeParagraph();
  CommandDispatcher().ExecuteCommand(9320);
  TDoc& doc = Doc();
  const int32_t par = doc.Edit.Caret.Par;
  ASSERT_NE(LabelOf(doc, par), "");
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    ASSERT_GT(form.LstBx->count(), 1);
    ASSERT_EQ(form.Model().GalleryTiles().front(), nullptr);
    QListWidgetItem* none = form.LstBx->item(0);
    form.LstBx->scrollToItem(none);
    QApplication::processEvents();
    const QPoint at = form.LstBx->visualItemRect(none).center();
    QTest::mouseClick(form.LstBx->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(form.LstBx->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_FALSE(form.Model().HasList()) << "the tile loaded";
    KeepPicture(form, "list-dialog-no-list.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  const int32_t list = doc.ParAt(par)->Format[psList];
  EXPECT_TRUE(!IsDefined(list) || list == 0);
  EXPECT_EQ(LabelOf(doc, par), "");
}

// Format > Style..., New, List...: the dialog's second tab offers the lists other styles carry;
// associating the new style with "Bulleted Style"'s list cautions once, and OK binds the style
// to that very list, so a paragraph given the style joins it.
TEST_F(ListDialogProgramTest, ANewStyleTakesAStyleControlledListFormat) {
  TDoc* opened = OpenCopyWithCtrlO(kStyledListsDocument);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  const int32_t start = doc.StoryStart(stMain);
  const int32_t bulleted = doc.Styles().IndexOfName("Bulleted Style");
  ASSERT_GT(bulleted, 0);
  const int32_t bulletedList = doc.Styles()[bulleted]->ParFormat[psList];
  ASSERT_NE(doc.ListOfHandle(static_cast<uint32_t>(bulletedList)), nullptr);
  const int32_t lists = doc.ListCount();
  bool listShown = false, styleShown = false, styleListShown = false;
  TOnNextModal<TListForm> listForm([&](TListForm& form) {
    listShown = true;
    // A new style has no list: the explanation names the third way, the second tab.
    EXPECT_FALSE(form.Model().HasList());
    EXPECT_TRUE(form.NoListLbl4->isVisible());
    EXPECT_NE(form.NoListLbl4->text().indexOf(QStringLiteral("Style-controlled list formats")), -1);
    ASSERT_EQ(form.TabCtrl2->count(), 2);
    EXPECT_EQ(form.TabCtrl2->tabText(1), QStringLiteral("   Style-controlled list formats  "));
    QTest::mouseClick(form.TabCtrl2->tabBar(), Qt::LeftButton, Qt::NoModifier, form.TabCtrl2->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_NE(form.StyleLstBx, nullptr);
    ASSERT_TRUE(form.StyleLstBx->isVisible());
    ASSERT_EQ(form.StyleLstBx->count(), 2) << "heading 1's outline and Bulleted Style's bullets";
    int row = -1;
    for (size_t i = 0; i < form.Model().StyleLists().size(); ++i)
      if (form.Model().StyleLists()[i]->Handle == static_cast<uint32_t>(bulletedList)) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    QTest::mouseClick(form.StyleLstBx->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.StyleLstBx->visualItemRect(form.StyleLstBx->item(row)).center());
    QApplication::processEvents();
    ASSERT_EQ(form.StyleButtons.size(), 2u);
    QToolButton* associate = form.StyleButtons[0];
    ASSERT_TRUE(associate->isEnabled());
    EXPECT_NE(associate->toolTip().indexOf(QStringLiteral("\"Style 1\"")), -1) << "the hint names the style";
    presenter.Shown.clear();
    QTest::mouseClick(associate, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("A word of caution"), std::string::npos);
    EXPECT_NE(presenter.Shown[0].Text.find("\"Style 1\" style"), std::string::npos);
    EXPECT_EQ(form.Model().AssociatedList(), form.Model().StyleLists()[static_cast<size_t>(row)]);
    EXPECT_EQ(form.Model().CurrentKind(), 0) << "the associated bullets are the list edited";
    EXPECT_FALSE(associate->isEnabled()) << "already associated";
    EXPECT_TRUE(form.StyleButtons[1]->isEnabled());
    EXPECT_FALSE(form.AddToGalSpdBtn->isVisible()) << "adding to the gallery belongs to the gallery's tab";
    KeepPicture(form, "list-dialog-style-controlled.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  });
  TOnNextModal<TEditStyleForm> styleForm([&](TEditStyleForm& form) {
    styleShown = true;
    ASSERT_TRUE(form.ListBtn->isEnabled());
    form.ListBtn->click();
    EXPECT_TRUE(listShown);
    EXPECT_EQ(form.Model().Style().ParFormat[psList], bulletedList) << "bound to the list itself, not a copy";
    form.DlgButtons()->Buttons[dbkOK]->click();
  });
  TOnNextModal<TEditStyleListForm> styleList([&](TEditStyleListForm& form) {
    styleListShown = true;
    form.NewStyleBtn->click();
    EXPECT_TRUE(styleShown);
    form.DlgButtons()->Buttons[dbkApply]->click();
  });
  SetCaretPos(doc, TDocPos{start + 1, 0, 0, 0}, cmDeselect);  // "Plain text"
  MainForm().UpdateCommandStates();
  QAction* style = MainForm().FindMenuAction(9300);
  ASSERT_NE(style, nullptr);
  style->trigger();
  for (int i = 0; i < 100 && !styleListShown; ++i) QTest::qWait(20);
  ASSERT_TRUE(styleListShown);
  const int32_t made = doc.Styles().IndexOfName("Style 1");
  ASSERT_GT(made, 0);
  EXPECT_EQ(doc.Styles()[made]->ParFormat[psList], bulletedList);
  EXPECT_EQ(doc.ListCount(), lists) << "no list was added";
  EXPECT_EQ(doc.ParAt(start + 1)->Format[psStyle], made);
  EXPECT_EQ(doc.ParAt(start + 1)->Format[psList], bulletedList) << "the paragraph joins the style's list";
  EXPECT_EQ(LabelOf(doc, start + 1), "o");
}

// Format > List... in a list no style uses offers "Apply changes to"; "whole list" with the
// numbered kind renumbers both paragraphs of the list, not only the caret's.
TEST_F(ListDialogProgramTest, ApplyChangesToTheWholeListChangesEveryParagraphOfIt) {
  TDoc* opened = OpenCopyWithCtrlO(kStyledListsDocument);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  const int32_t start = doc.StoryStart(stMain);
  const int32_t first = start, second = start + 4;  // "Bullet one", "Bullet two"
  ASSERT_EQ(doc.ParAt(first)->Format[psList], doc.ParAt(second)->Format[psList]);
  SetCaretPos(doc, TDocPos{first, 2, 0, 0}, cmDeselect);
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    ASSERT_TRUE(form.ApplyCmbBx->isVisible());
    ASSERT_EQ(form.ApplyCmbBx->count(), 2);
    EXPECT_EQ(form.ApplyCmbBx->itemText(0), QStringLiteral("current paragraph"));
    EXPECT_EQ(form.ApplyCmbBx->itemText(1), QStringLiteral("whole list"));
    EXPECT_TRUE(form.ApplyCmbBx->isEnabled());
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(1).center());
    QApplication::processEvents();
    form.ApplyCmbBx->setFocus();
    QTest::keyClick(form.ApplyCmbBx, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(form.Model().ApplyChoice(), 1);
    KeepPicture(form, "list-dialog-apply-to.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(LabelOf(doc, first), "1.");
  EXPECT_EQ(LabelOf(doc, second), "2.") << "the other paragraph of the list changed too";
  EXPECT_EQ(doc.ParAt(first)->Format[psList], doc.ParAt(second)->Format[psList]);
}

// The dialog's preview of an outline list cut off by its box: the mouse resting on it shows the
// "Full preview" button at its corner without taking the focus from the dialog; the button opens
// the whole list in a pop-up as tall as the list needs.
TEST_F(ListDialogProgramTest, TheHoverButtonOverACutOffPreviewOpensTheWholeList) {
  TypeParagraph();
  bool opened = false;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(2).center());
    QApplication::processEvents();
    ASSERT_EQ(form.Model().CurrentKind(), 2);
    // A level whose preview the box cuts off.
    int cut = -1;
    for (int level = 8; level >= 0 && cut < 0; --level) {
      form.LvlLstBx->setCurrentRow(level);
      QApplication::processEvents();
      form.PreviewPntBx->repaint();
      if (form.PreviewPntBx->Metrics().Truncated) cut = level;
    }
    ASSERT_GE(cut, 0) << "nine levels do not fit 120 x 170";
    QWidget* box = form.PreviewPntBx;
    QCursor::setPos(box->mapToGlobal(box->rect().center()));
    UpdateFullListPreviewButton();
    TFullListPreviewButtonForm* button = FullListPreviewButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->pos(), box->mapToGlobal(QPoint(box->width() - 30, box->height() - 30)));
    EXPECT_EQ(QApplication::activeModalWidget(), &form) << "the dialog keeps the focus";
    QTest::mouseClick(button->Button, Qt::LeftButton);
    QApplication::processEvents();
    TFullListPreviewForm* popup = FullListPreview();
    ASSERT_NE(popup, nullptr);
    opened = true;
    const TListPreviewMetrics& metrics = form.PreviewPntBx->Metrics();
    EXPECT_EQ(popup->height(), metrics.FullRect.Bottom - metrics.FullRect.Top + 2);
    EXPECT_GT(popup->height(), box->height()) << "the whole list is taller than the box";
    KeepPicture(*popup, "list-dialog-full-preview.png");
    popup->close();
    QApplication::processEvents();
    EXPECT_EQ(FullListPreview(), nullptr);
    form.DlgButtons()->Buttons[dbkCancel]->click();
  }));
  EXPECT_TRUE(opened);
}

// The bulleted tab's "Picture..." opens the Open Picture dialog in the clip library's bullet
// folder when the remembered bullet picture was deleted; the chosen clip becomes the bullet, and
// "Picture Size..." refuses 2001 pt but takes 24 pt. OK gives the paragraph that picture bullet.
TEST_F(ListDialogProgramTest, APictureBulletComesFromTheOpenPictureDialogAndTakesAFixedSize) {
  const std::filesystem::path bullets = std::filesystem::path(ClipLibrary().Folder()) / "Images" / "Bullets";
  const TRemovedAtEnd clip{bullets / "zz-list-dialog-blue.png"};
  WriteBlueSquare(clip.File, 16);
  Options().Internal.LastBulPic = (home / "deleted-bullet.png").string();
  TypeParagraph();
  bool fileShown = false, sizeShown = false;
  QString title, folder;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(form.Model().CurrentKind(), 0);
    ASSERT_TRUE(form.BulPicBtn->isVisible());
    EXPECT_FALSE(form.BulPicSizeBtn->isEnabled()) << "a character bullet has no picture size";
    // The gallery took the clip as a picture bullet, after the no-list tile and the six
    // character bullets.
    const std::vector<const TAutoList*> tiles = form.Model().GalleryTiles();
    ASSERT_GE(tiles.size(), 9u);
    EXPECT_EQ(tiles[0], nullptr);
    EXPECT_EQ(tiles[6]->Levels[0].BulletPicture, nullptr);
    EXPECT_NE(tiles[7]->Levels[0].BulletPicture, nullptr) << "the clip of the library's bullet folder";
    EXPECT_EQ(tiles.back()->Levels[0].BulletPicture, nullptr) << "the check mark stays last";
    TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
      fileShown = true;
      title = dialog.windowTitle();
      folder = dialog.directory().absolutePath();
      EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile) << "one file only";
      testsupport::AcceptFileDialogWith(dialog, clip.File.string());
    });
    QTest::mouseClick(form.BulPicBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(fileShown);
    const TListLevel& level = form.Model().EditedLevel();
    ASSERT_NE(level.BulletPicture, nullptr) << "the clip is the bullet";
    EXPECT_EQ(level.BulletPicture->Owner, &Doc());
    EXPECT_TRUE(form.BulPicSizeBtn->isEnabled());
    EXPECT_FALSE(form.BulFntBtn->isEnabled()) << "a picture bullet has no font";
    form.BulPntBx->repaint();
    EXPECT_GT(CountBlue(form.BulPntBx->grab().toImage()), 30) << "the bullet box shows the picture";
    KeepPicture(form, "list-dialog-picture-bullet.png");

    TOnNextModal<TBulPicSizeFrm> sizing([&](TBulPicSizeFrm& size) {
      sizeShown = true;
      EXPECT_EQ(size.windowTitle(), QStringLiteral("Bullet Picture Size"));
      EXPECT_TRUE(size.VarSizeRadBtn->isChecked()) << "the picture follows the paragraph";
      EXPECT_FALSE(size.SizeUpDnEdt->isEnabled());
      QTest::mouseClick(size.FixedSizeRadBtn, Qt::LeftButton);
      EXPECT_TRUE(size.SizeUpDnEdt->isEnabled());
      size.SizeUpDnEdt->setFocus();
      size.SizeUpDnEdt->selectAll();
      QTest::keyClicks(size.SizeUpDnEdt, QStringLiteral("2001"));
      presenter.Shown.clear();
      size.DlgButtons()->Buttons[dbkOK]->click();
      QApplication::processEvents();
      EXPECT_TRUE(size.isVisible()) << "2001 pt is refused";
      EXPECT_EQ(presenter.Shown.size(), 1u) << "the size box says why";
      size.SizeUpDnEdt->selectAll();
      QTest::keyClicks(size.SizeUpDnEdt, QStringLiteral("24"));
      QApplication::processEvents();
      size.PreviewPntBx->repaint();
      EXPECT_GT(CountBlue(size.PreviewPntBx->grab().toImage()), 100) << "the preview shows the bullet at 24 pt";
      KeepPicture(size, "bullet-picture-size.png");
      size.DlgButtons()->Buttons[dbkOK]->click();
    });
    QTest::mouseClick(form.BulPicSizeBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(sizeShown);
    EXPECT_EQ(form.Model().EditedLevel().CharFormat[csSize], 48);
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(title, QStringLiteral("Open Picture"));
  EXPECT_EQ(folder.toStdString(), bullets.lexically_normal().string()) << "the deleted file is forgotten";
  EXPECT_EQ(Options().Internal.LastBulPic, clip.File.string());
  TDoc& doc = Doc();
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList]));
  ASSERT_NE(list, nullptr) << "the paragraph is in a list";
  ASSERT_NE(list->Levels[0].BulletPicture, nullptr);
  EXPECT_EQ(list->Levels[0].CharFormat[csSize], 48);
  KeepPicture(MainForm(), "list-dialog-picture-bullet-applied.png");
}

// "Symbol..." on the bulleted tab opens the symbol picker (OK/Cancel mode) on the level's font and
// bullet character; the character picked there becomes the bullet in the picked font, and a
// picture bullet the level had is dropped. OK gives the paragraph that character bullet.
TEST_F(ListDialogProgramTest, TheSymbolButtonPicksTheBulletCharacterAndDropsAPictureBullet) {
  const std::filesystem::path bullets = std::filesystem::path(ClipLibrary().Folder()) / "Images" / "Bullets";
  const TRemovedAtEnd clip{bullets / "zz-list-dialog-symbol.png"};
  WriteBlueSquare(clip.File, 16);
  Options().Internal.LastBulPic = clip.File.string();
  TypeParagraph();
  bool picked = false;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_TRUE(form.BulSymbolBtn->isVisible());
    ASSERT_TRUE(form.BulSymbolBtn->isEnabled()) << "the program provides the symbol picker";
    TOnNextModal<QFileDialog> chooser(
        [&](QFileDialog& dialog) { testsupport::AcceptFileDialogWith(dialog, clip.File.string()); });
    QTest::mouseClick(form.BulPicBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(form.Model().EditedLevel().BulletPicture, nullptr) << "the level starts with a picture bullet";
    const char16_t before = form.Model().EditedLevel().LevelText.empty() ? u' ' : form.Model().EditedLevel().LevelText[0];

    TOnNextModal<TInsertSymbolForm> picker([&](TInsertSymbolForm& symbols) {
      picked = true;
      EXPECT_EQ(symbols.PickerMode(), 1);
      EXPECT_EQ(symbols.InsertBtn->text(), QStringLiteral("OK"));
      EXPECT_EQ(ParseSymbolCode(symbols.CodeEdt->text().toStdString(), symbols.HexRadBtn->isChecked()),
                static_cast<int32_t>(before))
          << "the picker starts on the level's bullet";
      const int sans = symbols.FontCmbBx->findText(QStringLiteral("DejaVu Sans"));
      ASSERT_GE(sans, 0);
      symbols.FontCmbBx->setCurrentIndex(sans);
      symbols.DecRadBtn->click();
      symbols.CodeEdt->setText(QStringLiteral("9733"));  // a black star
      QApplication::processEvents();
      QTest::mouseClick(symbols.InsertBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.BulSymbolBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(picked);
    const TListLevel& level = form.Model().EditedLevel();
    EXPECT_EQ(level.LevelText, WideString(1, u'\u2605'));
    EXPECT_EQ(level.BulletPicture, nullptr) << "the character replaces the picture";
    ASSERT_TRUE(IsDefined(level.CharFormat[csFont]));
    EXPECT_EQ(std::string(FontManager->FontName(level.CharFormat[csFont])), "DejaVu Sans");
    EXPECT_FALSE(form.BulPicSizeBtn->isEnabled()) << "a character bullet has no picture size";
    EXPECT_TRUE(form.BulFntBtn->isEnabled());
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  TDoc& doc = Doc();
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList]));
  ASSERT_NE(list, nullptr) << "the paragraph is in a list";
  EXPECT_EQ(list->Levels[0].LevelText, WideString(1, u'\u2605'));
  EXPECT_EQ(list->Levels[0].BulletPicture, nullptr);
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "?") << "the label is the star";
}

// The numbered tab's level text editor as typed in: Backspace takes the character before the
// caret, a typed one goes in at the caret, Backspace at the start beeps and changes nothing, and
// a pasted text goes in up to its line break. OK gives the paragraph a label of that text.
TEST_F(ListDialogProgramTest, TheLevelTextIsTypedPastedAndDeletedInItsEditor) {
  TypeParagraph();
  WideString edited;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(form.Model().CurrentKind(), 1);
    ASSERT_TRUE(form.Model().HasList()) << "the numbered tab offers its first list";
    TLevelTextEdit& editor = *form.LevelTextEdt;
    ASSERT_TRUE(editor.isVisible());
    // A single-level list: the editor under its label, the follow box below it.
    EXPECT_GT(editor.y(), form.LvlTxtLbl->geometry().bottom());
    EXPECT_GT(form.FollowNumCmbBx->y(), editor.geometry().bottom());
    EXPECT_FALSE(form.PrevLvlNumLbl->isVisible());
    const WideString start = form.Model().EditedLevel().LevelText;
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(start[0], char16_t(0)) << "the first level's number";
    // A click right of the text puts the caret at its end.
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(editor.width() - 8, editor.height() / 2));
    EXPECT_EQ(editor.Model().CaretIndex(), 2);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClicks(&editor, QStringLiteral("]"));
    EXPECT_EQ(form.Model().EditedLevel().LevelText, WideString(1, char16_t(0)) + u"]");
    QTest::keyClick(&editor, Qt::Key_Home);
    const int32_t beeps = editor.BeepCount();
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.BeepCount(), beeps + 1) << "nothing before the caret";
    EXPECT_EQ(form.Model().EditedLevel().LevelText, WideString(1, char16_t(0)) + u"]");
    QApplication::clipboard()->setText(QStringLiteral("No\nmore"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.Model().CaretIndex(), 2);
    edited = form.Model().EditedLevel().LevelText;
    form.LevelTextEdt->repaint();
    KeepPicture(form, "list-dialog-level-text.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(edited, u"No" + WideString(1, char16_t(0)) + u"]") << "the paste stops at the line break";
  TDoc& doc = Doc();
  EXPECT_EQ(LabelOf(doc, doc.Edit.Caret.Par), "No1]");
}

// The gallery button of a command on the List Gallery tab (nullptr: none).
QToolButton* GalleryButton(TListForm& form, int32_t command) {
  for (QToolButton* button : form.GalleryButtons)
    if (button->property("Command").toInt() == command) return button;
  return nullptr;
}

// The List Gallery's buttons as clicked in the dialog from Format > List...: adding a list the
// gallery already holds asks first and No adds nothing; a changed list is added; "Edit" opens the
// nested dialog with only the list's own kind; the default tile cannot be deleted or made default
// again; a tile added is deleted after Yes; "Restore" brings the gallery back, and Cancel has
// become "Close".
TEST_F(ListDialogProgramTest, TheGalleryButtonsAddEditDeleteAndRestoreTiles) {
  TypeParagraph();
  bool nestedShown = false;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_TRUE(form.Model().HasList());
    ASSERT_TRUE(form.AddToGalSpdBtn->isVisible());
    const int before = form.LstBx->count();
    ASSERT_GE(before, 2);

    // The bulleted default as it stands: the gallery has it already.
    presenter.Shown.clear();
    presenter.Click(mbkNo);
    QTest::mouseClick(form.AddToGalSpdBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("already contains a list with identical formatting"), std::string::npos);
    EXPECT_EQ(form.LstBx->count(), before) << "No adds nothing";

    // Followed by nothing instead: a list of its own, added without a question.
    form.FollowBulCmbBx->setCurrentIndex(2);
    QApplication::processEvents();
    presenter.Shown.clear();
    QTest::mouseClick(form.AddToGalSpdBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(presenter.Shown.empty());
    ASSERT_EQ(form.LstBx->count(), before + 1);
    const int added = form.LstBx->currentRow();
    ASSERT_GE(added, 0) << "the added tile is highlighted";
    EXPECT_EQ(form.Model().GalleryTiles()[static_cast<size_t>(added)]->Levels[0].Follow, 2);
    EXPECT_EQ(form.DlgButtons()->Buttons[dbkCancel]->text(), QStringLiteral("Close")) << "the gallery changed";

    // Edit: the nested dialog keeps only the bulleted tab.
    TOnNextModal<TListForm> nested([&](TListForm& inner) {
      nestedShown = true;
      EXPECT_EQ(inner.windowTitle(), QStringLiteral("Edit List Format"));
      EXPECT_TRUE(inner.TabCtrl1->isTabVisible(0));
      EXPECT_FALSE(inner.TabCtrl1->isTabVisible(1));
      EXPECT_FALSE(inner.TabCtrl1->isTabVisible(2));
      inner.DlgButtons()->Buttons[dbkCancel]->click();
    });
    QToolButton* edit = GalleryButton(form, lfcEdit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(nestedShown);

    // The added tile goes after Yes.
    QToolButton* remove = GalleryButton(form, lfcDelete);
    ASSERT_NE(remove, nullptr);
    presenter.Shown.clear();
    presenter.Click(mbkYes);
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Are you sure that you want to delete the selected list from the List Gallery?");
    EXPECT_EQ(form.LstBx->count(), before);

    // The group's default: neither deleted nor made default again.
    int defaultTile = -1;
    for (int i = 0; i < form.LstBx->count() && defaultTile < 0; ++i) {
      if (form.Model().GalleryTiles()[static_cast<size_t>(i)] == nullptr) continue;  // "no list"
      form.LstBx->setCurrentRow(i);
      QApplication::processEvents();
      if (!GalleryButton(form, lfcSetDefault)->isEnabled()) defaultTile = i;
    }
    ASSERT_GE(defaultTile, 0) << "one tile is its group's default";
    presenter.Shown.clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("cannot be deleted because it is the default"), std::string::npos);
    EXPECT_EQ(form.LstBx->count(), before);

    // Restore after Yes.
    QToolButton* restore = GalleryButton(form, lfcRestore);
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(restore->isEnabled()) << "the gallery was changed";
    presenter.Shown.clear();
    presenter.Click(mbkYes);
    QTest::mouseClick(restore, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text, "Are you sure that you want to restore the default List Gallery?");
    EXPECT_EQ(form.LstBx->count(), before);
    form.DlgButtons()->Buttons[dbkCancel]->click();
  }));
  TDoc& doc = Doc();
  EXPECT_EQ(doc.ParAt(doc.Edit.Caret.Par)->Format[psList], 0) << "Close leaves the paragraph alone";
}

// The dark pixels of a picture: the ink of a preview's bullet or number.
int CountDark(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
  return dark;
}

// The format of a list paragraph's label at its first character.
TCharFormat LabelFormat(TDoc& doc, int32_t par) {
  TCharFormat attrs;
  TPar* p = doc.ParAt(par);
  if (p && p->ListLabel()) p->ListLabel()->CharAttrsAt(0, attrs);
  return attrs;
}

// "Font Properties..." of a character bullet and "Font..." of a number open the program's Font
// dialog on the level's label format, its sample the label; what is chosen there shows in the
// dialog's previews and, after OK, in the paragraph's label.
TEST_F(ListDialogProgramTest, TheLevelsFontButtonsFormatTheBulletAndTheNumber) {
  TypeParagraph();
  bool fontShown = false;
  QString sample, bulletText;
  int inkBefore = 0, inkAfter = 0;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(form.Model().CurrentKind(), 0);
    ASSERT_TRUE(form.BulFntBtn->isVisible());
    EXPECT_EQ(form.BulFntBtn->text(), QStringLiteral("&Font Properties..."));
    ASSERT_TRUE(form.BulFntBtn->isEnabled()) << "a character bullet";
    const WideString& bullet = form.Model().EditedLevel().LevelText;
    bulletText = QString::fromUtf16(bullet.data(), static_cast<qsizetype>(bullet.size()));
    form.BulPntBx->repaint();
    inkBefore = CountDark(form.BulPntBx->grab().toImage());
    TOnNextModal<TFontFormatForm> font([&](TFontFormatForm& fonts) {
      fontShown = true;
      sample = FontPreviewText();
      EXPECT_TRUE(fonts.BoldChkBx->isTristate()) << "the label's unset slots stay unset";
      EXPECT_FALSE(fonts.HiliteCmbBx->isEnabled()) << "a label takes no highlight";
      for (int i = 0; i < 3 && fonts.BoldChkBx->checkState() != Qt::Checked; ++i) fonts.BoldChkBx->click();
      fonts.FontSizeEdt->setFocus();
      fonts.FontSizeEdt->selectAll();
      QTest::keyClicks(fonts.FontSizeEdt, QStringLiteral("20"));
      QApplication::processEvents();
      KeepPicture(fonts, "list-dialog-level-font.png");
      fonts.DlgButtons()->Buttons[dbkOK]->click();
    });
    QTest::mouseClick(form.BulFntBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(fontShown);
    EXPECT_TRUE(FontPreviewText().isEmpty()) << "the sample belongs to the one call";
    EXPECT_EQ(form.Model().EditedLevel().CharFormat[csBold], 1);
    EXPECT_EQ(form.Model().EditedLevel().CharFormat[csSize], 40);
    form.BulPntBx->repaint();
    inkAfter = CountDark(form.BulPntBx->grab().toImage());
    KeepPicture(form, "list-dialog-bullet-font.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(sample, bulletText) << "the Font dialog shows the bullet";
  EXPECT_GT(inkAfter, inkBefore) << "the bullet box shows the larger, bold bullet";
  TDoc& doc = Doc();
  const int32_t par = doc.Edit.Caret.Par;
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(par)->Format[psList]));
  ASSERT_NE(list, nullptr) << "the paragraph is in a list";
  EXPECT_EQ(list->Levels[0].CharFormat[csBold], 1);
  EXPECT_EQ(list->Levels[0].CharFormat[csSize], 40);
  const TCharFormat bulletFormat = LabelFormat(doc, par);
  EXPECT_EQ(bulletFormat[csBold], 1) << "the paragraph's bullet is bold";
  EXPECT_EQ(bulletFormat[csSize], 40) << "and 20 pt";
  KeepPicture(MainForm(), "list-dialog-bullet-font-applied.png");

  // The number's "Font..." on the numbered tab: italic.
  fontShown = false;
  sample.clear();
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(form.Model().CurrentKind(), 1);
    ASSERT_TRUE(form.NumFntBtn->isVisible());
    EXPECT_FALSE(form.BulFntBtn->isVisible());
    ASSERT_TRUE(form.NumFntBtn->isEnabled());
    TOnNextModal<TFontFormatForm> font([&](TFontFormatForm& fonts) {
      fontShown = true;
      sample = FontPreviewText();
      for (int i = 0; i < 3 && fonts.ItalicChkBx->checkState() != Qt::Checked; ++i) fonts.ItalicChkBx->click();
      fonts.DlgButtons()->Buttons[dbkOK]->click();
    });
    QTest::mouseClick(form.NumFntBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(fontShown);
    EXPECT_EQ(form.Model().EditedLevel().CharFormat[csItalic], 1);
    KeepPicture(form, "list-dialog-number-font.png");
    form.DlgButtons()->Buttons[dbkOK]->click();
  }));
  EXPECT_EQ(sample.toStdString(), LabelOf(doc, par)) << "the Font dialog shows the number as the paragraph has it";
  const TCharFormat numberFormat = LabelFormat(doc, par);
  EXPECT_EQ(numberFormat[csItalic], 1) << "the paragraph's number is italic";
  EXPECT_NE(numberFormat[csBold], 1) << "the bullet's format went with the bullet";
  KeepPicture(MainForm(), "list-dialog-number-font-applied.png");
}

// The gallery's outline tiles are cut off by their tiles, the numbered ones are not: the mouse
// resting on an outline tile shows the "Full preview" button at the tile's corner (over a
// numbered tile none), and the button opens the whole outline without taking the focus from the
// dialog.
TEST_F(ListDialogProgramTest, TheHoverButtonOverACutOffGalleryTileOpensTheWholeList) {
  TypeParagraph();
  bool opened = false;
  ASSERT_TRUE(RunListItem([&](TListForm& form) {
    QWidget* viewport = form.LstBx->viewport();
    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(1).center());
    QApplication::processEvents();
    viewport->repaint();
    ASSERT_GT(form.LstBx->count(), 1);
    // Tile 0 is "no list".
    const TListPreviewMetrics* whole = form.TileMetrics(1);
    ASSERT_NE(whole, nullptr) << "the painted tile measured its preview";
    EXPECT_EQ(whole->Truncated, 0);
    QCursor::setPos(viewport->mapToGlobal(form.LstBx->visualItemRect(form.LstBx->item(1)).center()));
    UpdateFullListPreviewButton();
    TFullListPreviewButtonForm* button = FullListPreviewButton();
    EXPECT_TRUE(button == nullptr || !button->isVisible()) << "no button over a whole tile";

    QTest::mouseClick(form.TabCtrl1, Qt::LeftButton, Qt::NoModifier, form.TabCtrl1->tabRect(2).center());
    QApplication::processEvents();
    viewport->repaint();
    ASSERT_EQ(form.Model().CurrentKind(), 2);
    ASSERT_GT(form.LstBx->count(), 2);
    const QRect cell = form.LstBx->visualItemRect(form.LstBx->item(2));
    const TListPreviewMetrics* cut = form.TileMetrics(2);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->Truncated, 1) << "nine levels do not fit a tile";
    EXPECT_EQ(cut->ItemIndex, 2);
    QCursor::setPos(viewport->mapToGlobal(cell.center()));
    UpdateFullListPreviewButton();
    button = FullListPreviewButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const QRect tile = cell.adjusted(2, 2, -2, -2);
    EXPECT_EQ(button->pos(), viewport->mapToGlobal(QPoint(tile.right() + 1 - 30, tile.bottom() + 1 - 30)));
    EXPECT_EQ(QApplication::activeModalWidget(), &form) << "the dialog keeps the focus";
    const int fullHeight = cut->FullRect.Bottom - cut->FullRect.Top;
    QTest::mouseClick(button->Button, Qt::LeftButton);
    QApplication::processEvents();
    TFullListPreviewForm* popup = FullListPreview();
    ASSERT_NE(popup, nullptr);
    opened = true;
    EXPECT_EQ(popup->height(), fullHeight + 2);
    EXPECT_GT(popup->height(), tile.height()) << "the whole outline is taller than its tile";
    EXPECT_EQ(popup->pos().x(), viewport->mapToGlobal(tile.topLeft()).x() - 1);
    // The levels the tile cut off are drawn: ink below the tile's height.
    const QImage& picture = popup->Picture();
    int ink = 0;
    for (int y = tile.height() + 4; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 200;
    EXPECT_GT(ink, 20);
    KeepPicture(*popup, "list-dialog-gallery-full-preview.png");
    popup->close();
    QApplication::processEvents();
    EXPECT_EQ(FullListPreview(), nullptr);
    form.DlgButtons()->Buttons[dbkCancel]->click();
  }));
  EXPECT_TRUE(opened);
}

// A list paragraph's label clicked in the document window: the bullets bar's "Choose bullet
// picture" opens the Open Picture dialog, and the chosen clip becomes the bullet of the picked
// paragraph (a list of its own: the other paragraph of the list keeps its character bullet).
TEST_F(ListDialogProgramTest, TheBulletsBarGivesAPickedParagraphAPictureBullet) {
  const std::filesystem::path bullets = std::filesystem::path(ClipLibrary().Folder()) / "Images" / "Bullets";
  const TRemovedAtEnd clip{bullets / "zz-bullets-bar-blue.png"};
  WriteBlueSquare(clip.File, 12);
  TDoc* opened = OpenCopyWithCtrlO(kStyledListsDocument);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  const int32_t start = doc.StoryStart(stMain);
  const int32_t first = start, second = start + 4;  // "Bullet one", "Bullet two"
  TDocFormWidget* widget = DocFormWidgetOf(doc);
  ASSERT_NE(widget, nullptr);
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QApplication::processEvents();
  TPar& item = *doc.ParAt(first);
  ASSERT_FALSE(item.Lines.empty());
  QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, LabelPoint(*widget, item));
  QApplication::processEvents();
  ASSERT_TRUE(widget->Form()->BulletPicking()) << "the label click starts bullet mode";
  TFloatingToolbar* bar = FloatingToolbars().Existing(ftkBullets);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  MainForm().UpdateCommandStates();
  QAbstractButton* picture = bar->ButtonOf(9531);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isEnabled()) << "choosing a bullet picture is built";
  bool shown = false;
  TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
    shown = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Picture"));
    testsupport::AcceptFileDialogWith(dialog, clip.File.string());
  });
  QTest::mouseClick(picture, Qt::LeftButton);
  for (int i = 0; i < 100 && !shown; ++i) QTest::qWait(20);
  QApplication::processEvents();
  ASSERT_TRUE(shown);
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(first)->Format[psList]));
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->Levels[0].BulletPicture, nullptr) << "the picked paragraph shows the picture";
  const TAutoList* other = doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(second)->Format[psList]));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Levels[0].BulletPicture, nullptr) << "the paragraph not picked keeps its bullet";
  KeepPicture(MainForm(), "bullets-bar-picture-bullet.png");
}

}  // namespace
