// The document window in the real program: a corpus document opened into a window of the main
// window's document area shows its pages on the surface (a screenshot for a person to look at
// goes to the build folder), at the screen's full resolution when the device pixel ratio is 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocWindowFixture.h"
#include "core/DataLocations.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "language/ui/ThesaurusDialog.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "document/layout/ViewGeometry.h"
#include "document/layout/Boxes.h"
#include "document/Line.h"
#include "document/Services.h"
#include "document/paint/PaintContext.h"
#include "editing/AttributeQueries.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/Fixtures.h"
#include "support/RecordingCommandFamily.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/ui/AutocorrectForm.h"
#include "language/ui/StringListEditForm.h"
#include "core/ScriptedMessagePresenter.h"

namespace {

// The pixels of a window's surface in the red of spelling marks.
int64_t RedPixelCount(const QImage& image) {
  int64_t count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 160 && qGreen(pixel) < 90 && qBlue(pixel) < 90) ++count;
    }
  return count;
}

// While it lives, a word typed at a sentence's start keeps its case (the spelling tests look at
// the words as typed).
struct TKeepTypedCase {
  TKeepTypedCase() { Options().Autocorrect.CapSent = false; }
  ~TKeepTypedCase() { Options().Autocorrect.CapSent = true; }
};

// Words typed stay as typed: no capital at a sentence's start, and no replacement from
// AutoCorrect's list (which corrects the misspellings the spelling tests type on purpose).
struct TKeepTypedWords {
  TKeepTypedWords() : FCapSent(Options().Autocorrect.CapSent), FReplTxt(Options().Autocorrect.ReplTxt) {
    Options().Autocorrect.CapSent = false;
    Options().Autocorrect.ReplTxt = false;
  }
  ~TKeepTypedWords() {
    Options().Autocorrect.CapSent = FCapSent;
    Options().Autocorrect.ReplTxt = FReplTxt;
  }
  const bool FCapSent, FReplTxt;
};

TEST_F(DocWindowTest, ACorpusDocumentShowsInItsWindow) {
  Open("headings.rtf");
  TDocFormWidget& widget = Widget();
  ASSERT_EQ(MainForm().MdiArea().subWindowList().size(), 1);
  EXPECT_TRUE(widget.isVisible());
  EXPECT_EQ(MainForm().MdiArea().activeSubWindow(), &widget);
  EXPECT_TRUE(widget.Surface().hasFocus() || !QApplication::focusWidget());
  // The text area lies inside the client, the rulers and bars around it.
  const TRect area = widget.Form()->TextArea();
  EXPECT_EQ(area.Left, 24);
  EXPECT_EQ(area.Top, 24);
  EXPECT_LT(area.Right, widget.Surface().width());
  // The pages were painted onto the surface: text shows.
  EXPECT_GT(InkPixels(), 200);
  // The rulers and bars take their context menus from the main window's menu store.
  for (const char* name : {"RULER", "VERRULER", "HSCRLBAR", "VSCRLBAR"}) EXPECT_NE(MainForm().GetPopupMenu(name), nullptr) << name;
  const QString shot = QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window.png");
  EXPECT_TRUE(MainForm().grab().save(shot));
}

TEST_F(DocWindowTest, ResizingArrangesTheBarsAgainAndRepaints) {
  Open("headings.rtf");
  TDocFormWidget& widget = Widget();
  widget.resize(420, 300);
  QApplication::processEvents();
  const TRect area = widget.Form()->TextArea();
  EXPECT_EQ(area.Right, widget.Surface().width() - widget.Form()->Bars().VerBar.Width());
  EXPECT_EQ(widget.SurfaceImage().width(), widget.Surface().width() * widget.SurfaceImage().devicePixelRatio());
  EXPECT_GT(InkPixels(), 100);
  // The window never becomes smaller than 100 x 100.
  widget.resize(20, 20);
  EXPECT_GE(widget.width(), 100);
  EXPECT_GE(widget.height(), 100);
}

TEST_F(DocWindowTest, NewWindowsCascadeAndTheActivatedOneTakesTheFocus) {
  std::vector<QPoint> places;
  for (int i = 0; i < 5; ++i) {
    Open("headings.rtf");
    places.push_back(Widget().geometry().topLeft());
  }
  const QStyle* style = Widget().style();
  const int step = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &Widget()) +
                   style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Widget());
  EXPECT_EQ(places[0], QPoint(6, 6));
  EXPECT_EQ(places[1], QPoint(6 + step, 6 + step));
  // The fifth is four steps from the first, unless that comes within 200 pixels of the edge.
  const QSize area = MainForm().MdiArea().viewport()->size();
  if (4 * step + 200 < std::min(area.width(), area.height()))
    EXPECT_EQ(places[4], QPoint(6 + 4 * step, 6 + 4 * step));
  else
    EXPECT_EQ(places[4].x() - 6 < 4 * step, true);
  // Activating an earlier window gives its surface the focus.
  TDocFormWidget& first = *DocFormWidgetOf(*Docs[0]);
  MainForm().MdiArea().setActiveSubWindow(&first);
  QApplication::processEvents();
  EXPECT_TRUE(first.Surface().hasFocus());
}

// The navigation keys move the caret through the editing side's key moves.
TEST_F(DocWindowTest, NavigationKeysMoveTheCaret) {
  Open("headings.rtf");
  QWidget& surface = Widget().Surface();
  surface.setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(&surface, Qt::Key_Right);
  EXPECT_EQ(Doc->Edit.Caret.Par, 0);
  EXPECT_EQ(Doc->Edit.Caret.Char, 3);
  QTest::keyClick(&surface, Qt::Key_End);
  EXPECT_EQ(Doc->Edit.Caret.Char, 9);  // "Heading 1", before its mark
  QTest::keyClick(&surface, Qt::Key_Down);
  EXPECT_EQ(Doc->Edit.Caret.Par, 1);
  QTest::keyClick(&surface, Qt::Key_Home);
  EXPECT_EQ(Doc->Edit.Caret.Char, 0);
  QTest::keyClick(&surface, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(Doc->Edit.HasSelection());
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_FALSE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Caret.Par, 0);
  EXPECT_EQ(Doc->Edit.Caret.Char, 0);
}

// Tab and Enter in a table of the program: text typed in a cell goes into it, Tab moves to the
// next cell and past the last cell adds a row, Shift+Tab goes back, Enter on a row's end mark
// inserts a row below it.
TEST_F(DocWindowTest, TableKeysMoveThroughCellsAndAddRows) {
  Open("table.rtf");
  QWidget& surface = Widget().Surface();
  surface.setFocus();
  const auto rowEnds = [this] {
    int count = 0;
    for (int32_t p = 0; p < Doc->ParCount(); ++p) count += Doc->IsRowEndPar(p);
    return count;
  };
  const int rowsBefore = rowEnds();
  ASSERT_EQ(rowsBefore, 2);
  QTest::keyClick(&surface, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&surface, Qt::Key_Down);
  const int32_t firstCell = Doc->Edit.Caret.Par;
  ASSERT_TRUE(Doc->IsTablePar(firstCell));
  ASSERT_EQ(Doc->GetCellIndex(firstCell), 0);
  QTest::keyClicks(&surface, QStringLiteral("xy"));
  TPar& typedCell = *Doc->ParAt(firstCell);
  typedCell.BuildUnicodeText();
  EXPECT_EQ(std::u16string(typedCell.UnicodeChars(), 2), u"xy");
  QTest::keyClick(&surface, Qt::Key_Tab);
  EXPECT_EQ(Doc->Edit.Caret.Par, firstCell + 1);
  EXPECT_EQ(Doc->GetCellIndex(Doc->Edit.Caret.Par), 1);
  EXPECT_TRUE(surface.hasFocus());
  QTest::keyClick(&surface, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Doc->Edit.Caret.Par, firstCell);
  // Seven Tabs reach the last cell; the eighth appends a row and goes into its first cell.
  for (int i = 0; i < 7; ++i) QTest::keyClick(&surface, Qt::Key_Tab);
  const int32_t lastCell = Doc->Edit.Caret.Par;
  ASSERT_EQ(Doc->GetCellIndex(lastCell), 3);
  ASSERT_TRUE(Doc->IsRowEndPar(lastCell + 1));
  EXPECT_EQ(rowEnds(), rowsBefore);
  QTest::keyClick(&surface, Qt::Key_Tab);
  EXPECT_EQ(rowEnds(), rowsBefore + 1);
  EXPECT_EQ(Doc->Edit.Caret.Par, lastCell + 2);
  EXPECT_EQ(Doc->GetCellIndex(Doc->Edit.Caret.Par), 0);
  // Enter on the first row's end mark: a row below it.
  int32_t firstRowEnd = firstCell;
  while (!Doc->IsRowEndPar(firstRowEnd)) ++firstRowEnd;
  Doc->Edit.Selection.SetRange(firstRowEnd, 0, firstRowEnd, 0);
  Widget().Form()->PlaceCaretAt({firstRowEnd, 0, 0, 0});
  QTest::keyClick(&surface, Qt::Key_Return);
  EXPECT_EQ(rowEnds(), rowsBefore + 2);
  EXPECT_TRUE(Doc->IsRowEndPar(firstRowEnd));
  EXPECT_TRUE(Doc->IsTablePar(firstRowEnd + 1));
  QApplication::processEvents();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-table-keys.png")));
}

// Opens a copy of headings.rtf of tests/data at the path through the program's open path and gives its window.
void OpenThroughProgram(TMainForm& form, const std::filesystem::path& copy, TDocFormWidget*& widget) {
  std::filesystem::copy_file(testsupport::DataDir() / "rtf" / "headings.rtf", copy);
  ASSERT_TRUE(form.OpenPath(copy.string()));
  QApplication::processEvents();
  ASSERT_EQ(form.MdiArea().subWindowList().size(), 1);
  widget = dynamic_cast<TDocFormWidget*>(form.MdiArea().subWindowList().front());
  ASSERT_NE(widget, nullptr);
}

// The program's own open path: the dispatcher loads the document and its window enters the area
// from the window factory, showing the view made for the document before it; the navigation keys
// move the caret in it.
TEST_F(DocWindowTest, TheOpenPathShowsTheDocumentInItsWindow) {
  const std::filesystem::path copy = home / "opened.rtf";
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), copy, widget));
  TDoc& doc = *widget->Form()->Document();
  EXPECT_EQ(doc.FileName, copy);
  EXPECT_EQ(DocViews(doc), std::vector<TDocView*>{&widget->Form()->View()});
  EXPECT_EQ(widget->Form()->View().Window(), widget->Form());
  EXPECT_EQ(widget->Form()->View().Metrics.Resolution, widget->ScreenResolution());
  // The pages were painted onto the surface through that view: text shows.
  EXPECT_GT(InkPixels(*widget), 200);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-opened-view.png")));
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_End);
  QTest::keyClick(&surface, Qt::Key_Down);
  EXPECT_EQ(doc.Edit.Caret.Par, 1);
  QTest::keyClick(&surface, Qt::Key_PageDown);
  EXPECT_EQ(doc.Edit.Caret.Par, doc.StoryEnd(stMain));
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-opened.png")));
}

// Outside tables and lists Enter, Tab, Backspace and Delete are hot keys of the document window:
// they run the commands bound to them (a paragraph end, a tab, the deletions).
TEST_F(DocWindowTest, EnterTabBackspaceAndDeleteRunTheirCommandsOutsideTables) {
  Open("headings.rtf");
  QWidget& surface = Widget().Surface();
  surface.setFocus();
  testsupport::TRecordingCommandFamily recording;
  for (int32_t command : {3000, 3003, 3200, 3220}) CommandDispatcher().RegisterExecutor(command, command, &recording);
  CommandManager().PushCommandDoc(Doc);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Delete, Qt::Key_Backspace}) QTest::keyClick(&surface, key);
  CommandManager().PopCommandDoc();
  CommandDispatcher().UnregisterExecutor(&recording);
  EXPECT_EQ(recording.Ran, (std::vector<int32_t>{3000, 3003, 3200, 3220}));
  EXPECT_TRUE(surface.hasFocus());
}

// Overwrite mode of the program: typed characters replace those after the caret, the status
// bar's insert/overwrite panel says which mode is on.
TEST_F(DocWindowTest, InOverwriteModeTypingReplacesTheNextCharacters) {
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "overwrite.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  const auto firstPar = [&doc] {
    TPar& par = *doc.ParAt(0);
    par.BuildUnicodeText();
    return std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount() - 1));
  };
  ASSERT_EQ(firstPar(), u"Heading 1");
  EXPECT_EQ(MainForm().StatusPanel(3)->text(), QStringLiteral(" Ins"));
  // The Insert key runs "Toggle Insert/Overwrite mode".
  QTest::keyClick(&surface, Qt::Key_Insert);
  EXPECT_EQ(MainForm().StatusPanel(3)->text(), QStringLiteral(" Ovr"));
  QTest::keyClicks(&surface, QStringLiteral("XY"));
  EXPECT_EQ(firstPar(), u"XYading 1");
  // At the paragraph's end nothing is replaced: the mark stays.
  QTest::keyClick(&surface, Qt::Key_End);
  QTest::keyClicks(&surface, QStringLiteral("!"));
  EXPECT_EQ(firstPar(), u"XYading 1!");
  QTest::keyClick(&surface, Qt::Key_Insert);
  EXPECT_EQ(MainForm().StatusPanel(3)->text(), QStringLiteral(" Ins"));
  QTest::keyClick(&surface, Qt::Key_Home);
  QTest::keyClicks(&surface, QStringLiteral("Z"));
  EXPECT_EQ(firstPar(), u"ZXYading 1!");
}

// Typing in the program: text typed into an opened document goes in through the edit
// dispatcher, the navigation keys move on, and Ctrl+S writes the file, which reads back as the
// original with the typed text where the caret was.
TEST_F(DocWindowTest, TypedTextIsSavedWhereItWasTyped) {
  const std::filesystem::path copy = home / "typed.rtf";
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), copy, widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QApplication::processEvents();
  const QImage before = widget->SurfaceImage().copy();
  QTest::keyClicks(&surface, QStringLiteral("Hello world"));
  EXPECT_EQ(doc.Edit.Caret.Par, 0);
  EXPECT_EQ(doc.Edit.Caret.Char, 11);
  EXPECT_NE(doc.Modified, 0);
  QApplication::processEvents();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-typed.png")));
  // The typed text shows: it takes the heading's attributes (not zero-sized ones), the caret
  // stands behind it and the window shows the line laid out again.
  TCharFormat typed{}, heading{};
  GetCharAttrsAt(doc, TDocPos{0, 1, 0, 0}, typed);
  GetCharAttrsAt(doc, TDocPos{0, 12, 0, 0}, heading);
  EXPECT_TRUE(typed == heading);
  const auto darkPixels = [](const QImage& image) {
    int64_t count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 128;
    return count;
  };
  EXPECT_GT(darkPixels(widget->SurfaceImage()), darkPixels(before) + 300);
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
    QTest::keyClick(&surface, key);
  QTest::keyClick(&surface, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(doc.Modified, 0);

  // What the file holds: the original's paragraphs, the first with the typed text at its start.
  const auto load = [](TDoc& target, const std::filesystem::path& path) {
    TSilentLoadUi ui;
    TLoadServices services;
    services.Ui = &ui;
    TDocLoadTarget loadTarget(target);
    // Other test runs may hold the shared corpus file: read it from a copy without asking.
    loadTarget.SetState(dlsCopyLockedWithoutAsking, true);
    TDocOpeningOptions options;
    options.FileName = path.string();
    return LoadDocument(loadTarget, options, services);
  };
  const auto parText = [](TDoc& from, int32_t index) {
    TPar& par = *from.ParAt(index);
    par.BuildUnicodeText();
    return std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount()));
  };
  TDoc original(true);
  ASSERT_TRUE(load(original, testsupport::DataDir() / "rtf" / "headings.rtf"));
  // The program holds its open file locked: the saved bytes are read from a copy.
  const std::filesystem::path savedCopy = home / "typed-saved.rtf";
  std::filesystem::copy_file(copy, savedCopy);
  TDoc saved(true);
  ASSERT_TRUE(load(saved, savedCopy));
  ASSERT_EQ(saved.ParCount(), original.ParCount());
  EXPECT_EQ(parText(saved, 0), u"Hello world" + parText(original, 0));
  for (int32_t index = 1; index < original.ParCount(); ++index) EXPECT_EQ(parText(saved, index), parText(original, index));
}

// A window's first paint comes before the spellcheckers are loaded; the misspellings on the
// shown page are underlined by the repaint that the background check asks for.
TEST_F(DocWindowTest, TheMisspellingsOfAnOpenedDocumentAreUnderlinedAfterItsFirstPaint) {
  const std::filesystem::path file = home / "misspelt.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\lang1033 The teh house\\par}");
  ASSERT_TRUE(MainForm().OpenPath(file.string()));
  QApplication::processEvents();
  ASSERT_EQ(MainForm().MdiArea().subWindowList().size(), 1);
  auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().subWindowList().front());
  ASSERT_NE(widget, nullptr);
  TDoc& doc = *widget->Form()->Document();
  const auto redPixels = [&] { return RedPixelCount(widget->SurfaceImage()); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc.Flag(dfPainted); }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return redPixels() > 0; }, 10000)) << "the marks were not painted";
  std::vector<TSpellMark> marks;
  LanguageTools().Misspellings(*doc.ParAt(0), marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].First, 4);
  EXPECT_EQ(marks[0].Last, 7);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-opened-misspelt.png")));
}

// Spelling as you type in the program: a misspelt word typed into the window gets its red
// underline once the space after it goes in; a correct word gets none.
TEST_F(DocWindowTest, AMisspeltWordTypedInTheWindowIsUnderlinedInRed) {
  const TKeepTypedWords keepWords;
  const std::filesystem::path copy = home / "spelling.rtf";
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), copy, widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QApplication::processEvents();
  const auto redPixels = [&] { return RedPixelCount(widget->SurfaceImage()); };
  const int64_t redBefore = redPixels();
  const auto marksOfFirstParagraph = [&] {
    std::vector<TSpellMark> marks;
    LanguageTools().Misspellings(*doc.ParAt(0), marks);
    return marks;
  };
  QTest::keyClicks(&surface, QStringLiteral("teh"));
  EXPECT_TRUE(marksOfFirstParagraph().empty());  // the word being typed is never marked
  QTest::keyClicks(&surface, QStringLiteral(" the "));
  QApplication::processEvents();
  const std::vector<TSpellMark> marks = marksOfFirstParagraph();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].First, 0);
  EXPECT_EQ(marks[0].Last, 3);
  EXPECT_GT(redPixels(), redBefore);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-misspelt.png")));
}

// A right click on a misspelt word opens the spelling menu below it: the suggestions first, then
// the spelling commands; a suggestion chosen replaces the word.
TEST_F(DocWindowTest, ARightClickOnAMisspeltWordOffersItsSuggestions) {
  const TKeepTypedWords keepWords;  // the words are typed at a paragraph's start
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "suggestions.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QTest::keyClicks(&surface, QStringLiteral("teh cat wrod "));
  QApplication::processEvents();
  TPar& par = *doc.ParAt(0);
  TDocView& view = widget->Form()->View();
  // The window point of a character of the first line.
  const auto at = [&](int32_t ch) {
    TLine& line = *par.Lines[0];
    int32_t x = 0, y = 0;
    line.Box->PointToDoc(x, y);
    x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, ch, view.ZoomPercent);
    y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
    return widget->Form()->DocToWindowPoint({x, y});
  };
  const TPoint point = at(1);
  TDocFormWidget::SetPopupsModal(false);
  QTest::mouseClick(&surface, Qt::RightButton, Qt::NoModifier, QPoint(point.X, point.Y));
  QMenu* menu = widget->LastPopup();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isVisible());
  std::vector<QString> captions;
  for (QAction* action : menu->actions()) captions.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  ASSERT_GE(captions.size(), 4u);
  EXPECT_EQ(captions[0], QStringLiteral("the"));
  EXPECT_NE(std::find(captions.begin(), captions.end(), QStringLiteral("&Add to Dictionary")), captions.end());
  EXPECT_GT(menu->geometry().top(), surface.mapToGlobal(QPoint(point.X, point.Y)).y()) << "below the word";
  // The screenshot: the window with the menu drawn where it stands.
  QImage shot = MainForm().grab().toImage();
  {
    QPainter painter(&shot);
    painter.drawPixmap(MainForm().mapFromGlobal(menu->geometry().topLeft()), menu->grab());
  }
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-spelling-menu.png")));
  menu->actions()[0]->trigger();
  menu->close();
  par.BuildUnicodeText();
  EXPECT_EQ(std::u16string(par.UnicodeChars(), 8), u"the cat ") << "the suggestion replaced the word";

  // A language chosen for the next misspelt word goes over it alone.
  LangManager().AddToHistory(1036);
  const TPoint word = at(10);
  QTest::mouseClick(&surface, Qt::RightButton, Qt::NoModifier, QPoint(word.X, word.Y));
  menu = widget->LastPopup();
  ASSERT_NE(menu, nullptr);
  QAction* other = nullptr;
  for (QAction* action : menu->actions())
    if (QMenu* sub = action->menu(); sub && action->text() == QStringLiteral("&Language"))
      for (QAction* language : sub->actions())
        if (!language->isSeparator() && !language->isChecked() && language->data().toInt() < 0) other = language;
  ASSERT_NE(other, nullptr) << "a language besides the word's own";
  const int32_t chosen = -other->data().toInt();
  other->trigger();
  menu->close();
  TDocFormWidget::SetPopupsModal(true);
  TCharFormat attrs{};
  GetCharAttrsAt(doc, {0, 10, 0, 0}, attrs);
  EXPECT_EQ(attrs[csLanguage], chosen);
  GetCharAttrsAt(doc, {0, 5, 0, 0}, attrs);
  EXPECT_NE(attrs[csLanguage], chosen) << "only the word";
}

// The spelling menu's AutoCorrect item replaces the word and stores the rule for its language;
// Show next misspelling closes an open menu first.
TEST_F(DocWindowTest, TheSpellingMenuStoresAutoCorrectRulesAndShowNextMisspellingClosesAMenu) {
  const TKeepTypedCase keepCase;  // the words are typed at a paragraph's start
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "autocorrect.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QTest::keyClicks(&surface, QStringLiteral("wrod "));
  QApplication::processEvents();
  TPar& par = *doc.ParAt(0);
  TDocView& view = widget->Form()->View();
  const auto at = [&](int32_t ch) {
    TLine& line = *par.Lines[0];
    int32_t x = 0, y = 0;
    line.Box->PointToDoc(x, y);
    x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, ch, view.ZoomPercent);
    y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
    const TPoint point = widget->Form()->DocToWindowPoint({x, y});
    return QPoint(point.X, point.Y);
  };
  // The typed text at the start of the first paragraph.
  const auto text = [&] {
    par.BuildUnicodeText();
    const QString all = QString::fromUtf16(par.UnicodeChars(), par.CharCount() - 1);
    return all.left(all.indexOf(QStringLiteral("Heading")));
  };

  const auto subMenu = [](QMenu* menu, const QString& caption) -> QMenu* {
    for (QAction* action : menu->actions())
      if (action->menu() && action->text() == caption) return action->menu();
    return nullptr;
  };
  TDocFormWidget::SetPopupsModal(false);
  QTest::mouseClick(&surface, Qt::RightButton, Qt::NoModifier, at(1));
  QMenu* menu = widget->LastPopup();
  ASSERT_NE(menu, nullptr);
  QMenu* autoCorrect = subMenu(menu, QStringLiteral("Add to AutoCo&rrect"));
  ASSERT_NE(autoCorrect, nullptr);
  ASSERT_FALSE(autoCorrect->actions().isEmpty());
  const QString suggestion = autoCorrect->actions()[0]->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
  autoCorrect->actions()[0]->trigger();
  menu->close();
  EXPECT_EQ(text(), suggestion + QStringLiteral(" ")) << "the suggestion replaced the word";
  // The rule is stored for the word's language: the language tools correct the word with it
  // when it is typed again.
  TReplaceTextPair pair;
  const TAutocorrectLangOptions& rules = AutocorrectManager().GetLangOptions(GetLanguageAt(doc, 0, 0));
  rules.GetPair(rules.IndexOfLeft("wrod"), pair);
  EXPECT_EQ(pair.Left, "wrod");
  EXPECT_EQ(QString::fromStdU16String(pair.Right), suggestion);

  // Show next misspelling with a menu open: the menu goes first.
  QTest::mouseClick(&surface, Qt::RightButton, Qt::NoModifier, at(1));
  menu = widget->LastPopup();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(QApplication::activePopupWidget(), menu);
  CommandManager().Executor().ExecuteCommand(845);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // (The next misspelling's menu may open at the next idle moment: it is closed here.)
  QTest::qWait(200);
  if (QMenu* next = widget->LastPopup(); next && next->isVisible()) next->close();
  TDocFormWidget::SetPopupsModal(true);
}

// AutoCorrect as you type in the program: a stored rule and a built-in pair correct the words as
// their delimiters are typed, and spelling as you type still marks a misspelt word after them.
TEST_F(DocWindowTest, TypingInTheWindowCorrectsAsYouTypeAndStillMarksMisspellings) {
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "typing-autocorrect.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QApplication::processEvents();
  AutocorrectManager().AddReplacement(GetLanguageAt(doc, 0, 0), "wrod", "word");
  QTest::keyClicks(&surface, QStringLiteral("Wrod (c) xqzt "));
  QApplication::processEvents();
  TPar& par = *doc.ParAt(0);
  par.BuildUnicodeText();
  const std::u16string typed(par.UnicodeChars(), 13);
  EXPECT_EQ(typed, u"Word \u00A9 xqzt H") << "the rule in the typed word's case, the built-in pair";
  EXPECT_EQ(doc.Edit.Caret.Char, 12) << "the caret stays after the typed space";
  std::vector<TSpellMark> marks;
  LanguageTools().Misspellings(par, marks);
  ASSERT_EQ(marks.size(), 1u) << "only the misspelt word";
  EXPECT_EQ(marks[0].First, 7);
  EXPECT_EQ(marks[0].Last, 11);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-autocorrect.png")));
  // With the option off the text stays as typed.
  Options().Autocorrect.AsYouType = false;
  QTest::keyClicks(&surface, QStringLiteral("wrod "));
  Options().Autocorrect.AsYouType = true;
  par.BuildUnicodeText();
  EXPECT_EQ(std::u16string(par.UnicodeChars() + 12, 5), u"wrod ");
}

// AutoCorrect over the document (command 850) in the program: the pop-up asks about each change
// (the screenshot shows it over the window), and the closing message counts the kept changes.
TEST_F(DocWindowTest, TheAutoCorrectCommandAsksAboutEachChangeInItsPopup) {
  const TKeepTypedCase keepCase;
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "autocorrect-run.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  // Typed without corrections, then a rule for the word.
  Options().Autocorrect.AsYouType = false;
  QTest::keyClicks(&surface, QStringLiteral("a wrod and THe end "));
  Options().Autocorrect.AsYouType = true;
  AutocorrectManager().AddReplacement(GetLanguageAt(doc, 0, 0), "wrod", "word");
  TScriptedMessagePresenter messages;
  messages.Click(mbkOK);
  SetMessagePresenter(&messages);
  // Each question is answered with Accept once the pop-up shows.
  std::vector<QString> asked;
  QTimer answering;
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [&] {
    TAutocorrectForm* popup = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TAutocorrectForm*>(window); form && form->isVisible()) popup = form;
    // Between two questions the pop-up stays up, busy, with only Cancel enabled: no question.
    if (!popup || !popup->Buttons[0]->isEnabled()) return;
    asked.push_back(popup->Description->text());
    if (asked.size() == 1) {
      QImage shot = MainForm().grab().toImage();
      QPainter painter(&shot);
      painter.drawPixmap(MainForm().mapFromGlobal(popup->frameGeometry().topLeft()), popup->grab());
      painter.end();
      EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-autocorrect-run.png")));
    }
    QTest::mouseClick(popup->Buttons[0], Qt::LeftButton);
  });
  answering.start();
  CommandManager().Executor().ExecuteCommand(850);
  answering.stop();
  SetMessagePresenter(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], QStringLiteral("Replace\n\"wrod\" with\n\"word\""));
  EXPECT_EQ(asked[1], QStringLiteral("Correct two initial capitals"));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "AutoCorrect complete.\r2 change(s) made.");
  TPar& par = *doc.ParAt(0);
  par.BuildUnicodeText();
  EXPECT_EQ(std::u16string(par.UnicodeChars(), 19), u"a word and The end ");
}

// The thesaurus in the program: command 880 is offered for English text, its window shows the
// meanings of the word at the caret, and the synonym chosen replaces the word as one undo step.
TEST_F(DocWindowTest, TheThesaurusReplacesTheWordAtTheCaretWithTheChosenSynonym) {
  const TKeepTypedCase keepCase;
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "thesaurus.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  // The word before the new document's own text, the caret at its end.
  QTest::keyClicks(&surface, QStringLiteral("a happy "));
  QTest::keyClick(&surface, Qt::Key_Left);
  QApplication::processEvents();
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(880));
  QString chosen, shownWord;
  QTimer answering;
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [&] {
    TThesaurusDialog* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TThesaurusDialog*>(window); form && form->isVisible()) dialog = form;
    if (!dialog) return;
    shownWord = dialog->WordEdit->text();
    if (dialog->Synonyms->count() == 0) {
      dialog->reject();  // nothing to choose: the test fails below instead of waiting
      return;
    }
    dialog->Synonyms->setCurrentRow(0);
    chosen = dialog->ReplaceEdit->text();
    QImage shot = MainForm().grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(MainForm().mapFromGlobal(dialog->frameGeometry().topLeft()), dialog->grab());
    painter.end();
    EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-thesaurus.png")));
    QTest::mouseClick(dialog->ReplaceButton, Qt::LeftButton);
  });
  answering.start();
  CommandManager().Executor().ExecuteCommand(880);
  answering.stop();
  EXPECT_EQ(shownWord, QStringLiteral("happy"));
  ASSERT_FALSE(chosen.isEmpty());
  TPar& par = *doc.ParAt(0);
  par.BuildUnicodeText();
  const QString text = QString::fromStdU16String(std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount())));
  EXPECT_TRUE(text.startsWith(QStringLiteral("a ") + chosen + QStringLiteral(" "))) << text.toStdString();
  CommandManager().Executor().ExecuteCommand(3840);  // Undo
  TPar& undone = *doc.ParAt(0);
  undone.BuildUnicodeText();
  EXPECT_EQ(std::u16string(undone.UnicodeChars(), 8), u"a happy ");
}

// Edit Dictionary in the spelling menu of a word that the program's own dictionaries do not know:
// with no user dictionary yet one is made (after the question) in the user's folder, the list
// editor opens on it with the word in its entry, and an added word is no longer marked. The
// program's own Spellcheck folder is left as it was.
TEST_F(DocWindowTest, EditDictionaryFromTheSpellingMenuMakesTheUsersDictionaryInTheUsersFolder) {
  const TKeepTypedCase keepCase;  // the words are typed at a paragraph's start
  namespace fs = std::filesystem;
  const auto contents = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
      if (entry.is_regular_file()) files[entry.path().string()] = testsupport::ReadFileBytes(entry.path());
    return files;
  };
  // The user's folders are this test's home's (the process keeps the first ones it was asked
  // for), and the spellcheckers are found again with them.
  SetProgramLocation(ProgramLocation());
  FreeSpellcheckGlobals();
  const std::string system = SystemSpellcheckFolder();
  ASSERT_FALSE(system.empty());
  const auto shipped = contents(system);
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), home / "dictionary.rtf", widget));
  TDoc& doc = *widget->Form()->Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QTest::keyClicks(&surface, QStringLiteral("wrod "));
  QApplication::processEvents();
  TPar& par = *doc.ParAt(0);
  const auto marks = [&] {
    std::vector<TSpellMark> found;
    LanguageTools().Misspellings(par, found);
    return found;
  };
  ASSERT_EQ(marks().size(), 1u);
  TDocView& view = widget->Form()->View();
  TLine& line = *par.Lines[0];
  int32_t x = 0, y = 0;
  line.Box->PointToDoc(x, y);
  x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, 1, view.ZoomPercent);
  y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
  const TPoint point = widget->Form()->DocToWindowPoint({x, y});

  TScriptedMessagePresenter messages;
  messages.Click(mbkYes);  // "No custom dictionary ... create one?"
  SetMessagePresenter(&messages);
  TDocFormWidget::SetPopupsModal(false);
  QTest::mouseClick(&surface, Qt::RightButton, Qt::NoModifier, QPoint(point.X, point.Y));
  QMenu* menu = widget->LastPopup();
  ASSERT_NE(menu, nullptr);
  QAction* edit = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QStringLiteral("&Edit Dictionary")) edit = action;
  ASSERT_NE(edit, nullptr);
  // The editor, once it is up: the word is added and the dialog photographed and closed with OK.
  bool edited = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TStringListEditForm*>(QApplication::activeModalWidget());
    if (!form) return;
    EXPECT_EQ(form->EntryEdit->text(), QStringLiteral("wrod"));
    QTest::mouseClick(form->AddButton, Qt::LeftButton);
    EXPECT_EQ(form->ItemList->count(), 1);
    EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-edit-dictionary.png")));
    edited = true;
    form->accept();
  });
  edit->trigger();
  menu->close();
  TDocFormWidget::SetPopupsModal(true);
  SetMessagePresenter(nullptr);
  ASSERT_TRUE(edited) << "the list editor opened";
  ASSERT_FALSE(messages.Shown.empty());
  EXPECT_NE(messages.Shown[0].Text.find("No custom dictionary"), std::string::npos);
  EXPECT_TRUE(QTest::qWaitFor([&] { return marks().empty(); }, 3000)) << "the word is in the user's dictionary now";

  // The dictionary and the settings naming it are the user's; the program's folder is unchanged.
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(GetLanguageAt(doc, 0, 0), true);
  ASSERT_NE(spellchecker, nullptr);
  ASSERT_EQ(spellchecker->EditableLexicons.size(), 1u);
  const fs::path dictionary = spellchecker->EditableLexicons[0].FileName;
  EXPECT_EQ(dictionary.filename(), "My Dictionary 1.tlx");
  EXPECT_EQ(fs::weakly_canonical(dictionary.parent_path()), fs::weakly_canonical(SpellcheckManager().UserFolder()));
  spellchecker->SaveSpellcheckerSettings();
  EXPECT_TRUE(fs::exists(spellchecker->UserSettingsFileName()));
  EXPECT_EQ(contents(system), shipped);
}

// The status bar follows the active document: where the caret is, the word count, whether the
// document is modified and the caret's language.
TEST_F(DocWindowTest, TheStatusBarShowsTheCaretPlaceCountsAndModifiedState) {
  const std::filesystem::path copy = home / "status.rtf";
  TDocFormWidget* widget = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenThroughProgram(MainForm(), copy, widget));
  QWidget& surface = widget->Surface();
  surface.setFocus();
  const auto panel = [&](int kind) {
    MainForm().UpdateCommandStates();
    return MainForm().StatusPanel(kind)->text();
  };
  EXPECT_EQ(panel(0), QStringLiteral(" Page 1/1   Sec 1/1"));
  EXPECT_TRUE(panel(1).endsWith(QStringLiteral("Line 1  Col 1"))) << panel(1).toStdString();
  EXPECT_EQ(panel(2), QString());
  EXPECT_EQ(panel(3), QStringLiteral(" Ins"));
  EXPECT_EQ(panel(5), QStringLiteral(" English (United States)"));
  // "Heading 1", "Heading 2", "Heading 3", "Paragraph": seven words.
  EXPECT_EQ(panel(9), QStringLiteral(" Words: 7"));
  QTest::keyClick(&surface, Qt::Key_End);
  QTest::keyClick(&surface, Qt::Key_Down);
  EXPECT_TRUE(panel(1).endsWith(QStringLiteral("Line 2  Col 10"))) << panel(1).toStdString();
  QTest::keyClicks(&surface, QStringLiteral(" more"));
  EXPECT_EQ(panel(2), QStringLiteral(" Modified"));
  // While typing goes on the counts wait; a refresh a second later brings them.
  for (int waited = 0; waited < 3000 && MainForm().StatusPanel(9)->text() != QStringLiteral(" Words: 8"); waited += 50)
    QTest::qWait(50);
  EXPECT_EQ(MainForm().StatusPanel(9)->text(), QStringLiteral(" Words: 8"));
  QApplication::processEvents();
  // A panel is as wide as its text needs.
  for (const int kind : {0, 1, 2, 5, 9}) {
    const QLabel& label = *MainForm().StatusPanel(kind);
    EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(label.text())) << kind;
  }
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-status.png")));
}

// Run in a process of its own with the screen's pixel ratio at 2 (see the test below).
TEST_F(DocWindowTest, DISABLED_SurfaceAtRatioTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
  Open("headings.rtf");
  const QImage& surface = Widget().SurfaceImage();
  // Twice the logical size.
  EXPECT_EQ(surface.devicePixelRatio(), 2.0);
  EXPECT_EQ(surface.width(), Widget().Surface().width() * 2);
  EXPECT_EQ(surface.height(), Widget().Surface().height() * 2);
  // Not an upscaled copy: in a copy every aligned 2 x 2 block is one colour; text drawn at the
  // full resolution has edges one physical pixel wide, so many blocks are mixed.
  const TRect area = Widget().Form()->TextArea();
  int64_t mixed = 0;
  for (int y = area.Top * 2; y + 1 < area.Bottom * 2; y += 2)
    for (int x = area.Left * 2; x + 1 < area.Right * 2; x += 2) {
      const QRgb a = surface.pixel(x, y);
      if (surface.pixel(x + 1, y) != a || surface.pixel(x, y + 1) != a || surface.pixel(x + 1, y + 1) != a) ++mixed;
    }
  EXPECT_GT(mixed, 100);
  EXPECT_GT(InkPixels(), 800);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-ratio2.png")));
}

TEST(DocWindowRatio, SurfaceAtRatioTwoIsDrawnAtFullResolution) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DocWindowTest.DISABLED_SurfaceAtRatioTwo")});
  ASSERT_TRUE(child.waitForFinished(240000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
