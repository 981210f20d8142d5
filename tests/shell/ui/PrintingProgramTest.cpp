// Printing in the real program: Ctrl+P, the File menu and the toolbar open the print dialog; a
// page list printed to a PDF file, the dialog's booklet and Collate rules, and two-sided
// printing with the options wizard and the prompts between the passes, read back with poppler.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "document/paint/PrinterMargins.h"
#include "printing/ui/PrintForm.h"
#include "printing/ui/TwoSidedForms.h"
#include "shell/CommandManager.h"
#include "shell/toolbars/ToolbarMenus.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/Startup.h"
#include "support/CupsQueue.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"
#include "window/ui/PrintSnapshot.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

// A poppler tool's output for a file (pdftotext writes to its standard output when told "-").
std::string PopplerText(const std::string& tool, const fs::path& file, const char* after = "") {
  return testsupport::CommandOutput(tool + " '" + file.string() + "' " + after);
}

int PdfPages(const fs::path& file) {
  std::smatch match;
  const std::string info = PopplerText("pdfinfo", file);
  return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// The "Page N" headings of a PDF in reading order.
std::vector<int> Headings(const fs::path& file) {
  std::vector<int> pages;
  const std::string text = PopplerText("pdftotext -layout", file, "-");
  const std::regex word("Page (\\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
    pages.push_back(std::stoi((*it)[1]));
  return pages;
}

// A click on a check box's or radio button's own mark, as a person clicks it (the middle of a
// wide box can lie right of its caption, where a click does nothing).
void ClickMark(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

void PrintShot(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

// Runs answer on the next modal window of type Form once it is up.
template <typename Form>
void OnNext(std::function<void(Form&)> answer, bool* shown, int tries = 400) {
  QTimer::singleShot(10, [=] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (!form) {
      if (tries > 0)
        OnNext<Form>(answer, shown, tries - 1);
      else
        ADD_FAILURE() << "the window did not open";
      return;
    }
    *shown = true;
    answer(*form);
  });
}

class PrintingProgramTest : public programtest::TProgramTest {
protected:
  PrintingProgramTest() : TProgramTest(1000, 700) {}

  TDoc& Open() {
    const fs::path path = home / "ten-pages.rtf";
    fs::copy_file(testsupport::SourceDir() / "tests" / "data" / "printing" / "ten-pages.rtf", path,
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(MainForm().OpenPath(path.string()));
    QApplication::processEvents();
    auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
    EXPECT_NE(widget, nullptr);
    Surface = &widget->Surface();
    Surface->setFocus();
    MainForm().UpdateCommandStates();
    // The pages after the first screen are laid out while the program is idle.
    TDoc& doc = *widget->Form()->Document();
    EXPECT_TRUE(QTest::qWaitFor([&doc] { return doc.Flag(dfLayoutComplete); }, 10000));
    return doc;
  }
  // The save dialog that follows "Print to file (PDF)": names the file and accepts.
  void SaveAs(const fs::path& file, bool* shown) {
    OnNext<QFileDialog>(
        [file](QFileDialog& dialog) {
          auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(name, nullptr);
          name->setText(QString::fromStdString(file.string()));
          QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        },
        shown);
  }
  static void ChoosePdf(TPrintForm& form) { form.PrinterCmbBx->setCurrentIndex(form.PrinterCmbBx->count() - 1); }

  QWidget* Surface = nullptr;
};

TEST_F(PrintingProgramTest, CtrlPPrintsAPageListToAPdfFile) {
  TDoc& doc = Open();
  ASSERT_EQ(doc.PageCount(), 10);
  const fs::path out = home / "pages.pdf";
  bool shown = false, saved = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        EXPECT_EQ(form.PrinterCmbBx->itemText(form.PrinterCmbBx->count() - 1), "Print to file (PDF)");
        EXPECT_EQ(form.AllRadBtn->text(), "&All pages (10)");
        ChoosePdf(form);
        // Typing into the page list chooses it.
        QTest::mouseClick(form.PagesEdt, Qt::LeftButton);
        QTest::keyClicks(form.PagesEdt, "2-4, 9");
        EXPECT_TRUE(form.PagesRadBtn->isChecked());
        form.PrintCmbBx->setCurrentIndex(2);  // even pages only
        PrintShot(form, "print-dialog.png");
        SaveAs(out, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(saved);
  for (const TMessageRequest& shown : presenter.Shown) ADD_FAILURE() << shown.Text;
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(PdfPages(out), 2);
  EXPECT_EQ(Headings(out), (std::vector<int>{2, 4}));
  EXPECT_NE(doc.Properties.Printed, 0);
}

// With white space hidden the pages on screen lose their headers and footers; printed, they are
// whole pages with their headers, and the screen keeps its hidden white space.
TEST_F(PrintingProgramTest, HiddenWhiteSpacePrintsWholePagesWithTheirHeaders) {
  const fs::path path = home / "headed.rtf";
  std::ofstream(path) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
                         "\\sectd{\\header \\pard\\plain\\fs24 Running head\\par}"
                         "\\pard\\plain\\fs24 Page 1\\par\\page Page 2\\par}";
  ASSERT_TRUE(MainForm().OpenPath(path.string()));
  QApplication::processEvents();
  auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
  ASSERT_NE(widget, nullptr);
  TDoc& doc = *widget->Form()->Document();
  ASSERT_TRUE(QTest::qWaitFor([&doc] { return doc.Flag(dfLayoutComplete); }, 10000));
  // The command a click on the gap between two pages runs.
  const auto toggle = [] { CommandManager().Executor().ExecuteCommand(8110); };
  toggle();
  ASSERT_TRUE(Options().View.HideWhiteSpace);
  QApplication::processEvents();
  ASSERT_NE(doc.PageAt(0), nullptr);
  ASSERT_EQ(doc.PageAt(0)->HeaderBox, nullptr) << "the screen shows the page without its header";

  const fs::path out = home / "headed.pdf";
  bool shown = false, saved = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        SaveAs(out, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  widget->Surface().setFocus();
  QTest::keyClick(&widget->Surface(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(shown && saved);
  const bool stillHidden = Options().View.HideWhiteSpace;
  QApplication::processEvents();
  ASSERT_NE(doc.PageAt(0), nullptr);
  EXPECT_EQ(doc.PageAt(0)->HeaderBox, nullptr) << "the screen shows its pages without headers again";
  toggle();
  EXPECT_FALSE(Options().View.HideWhiteSpace);
  EXPECT_TRUE(stillHidden) << "the screen keeps its hidden white space";
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(PdfPages(out), 2);
  const std::string text = PopplerText("pdftotext -layout", out, "-");
  size_t heads = 0;
  for (size_t at = text.find("Running head"); at != std::string::npos; at = text.find("Running head", at + 1)) ++heads;
  EXPECT_EQ(heads, 2u) << text;
}

TEST_F(PrintingProgramTest, FileMenuAndToolbarOpenTheDialogWhoseRulesHold) {
  TDoc& doc = Open();
  // The File menu's item: "Print booklets" with 6 pages a sheet switches to 2 and back.
  bool shown = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        EXPECT_TRUE(form.CollateChkBx->isEnabled());
        form.PagesPerSheetCmbBx->setCurrentIndex(3);  // 6 pages
        EXPECT_TRUE(form.CollateChkBx->isChecked());
        EXPECT_FALSE(form.CollateChkBx->isEnabled());
        QTest::mouseClick(form.BookletChkBx, Qt::LeftButton);
        EXPECT_EQ(form.PagesPerSheetCmbBx->currentText(), "2 pages");
        EXPECT_EQ(form.PagesPerSheetCmbBx->count(), 4);
        EXPECT_TRUE(form.TwoSidedChkBx->isChecked());
        EXPECT_FALSE(form.TwoSidedChkBx->isEnabled());
        EXPECT_TRUE(form.CutLinesChkBx->isEnabled());
        EXPECT_EQ(form.PagesPerSheetLbl->text(), "Pages per s&heet side:");
        PrintShot(form, "print-dialog-booklets.png");
        QTest::mouseClick(form.BookletChkBx, Qt::LeftButton);
        EXPECT_EQ(form.PagesPerSheetCmbBx->currentText(), "6 pages");
        EXPECT_FALSE(form.TwoSidedChkBx->isChecked());
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      },
      &shown);
  QAction* item = MainForm().FindMenuAction(280);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(doc.Properties.Printed, 0);

  // The toolbar's button; an invalid page list keeps the dialog open.
  shown = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        QTest::mouseClick(form.PagesEdt, Qt::LeftButton);
        QTest::keyClicks(form.PagesEdt, "1,,3");
        form.DlgButtons()->Buttons[dbkOK]->Click();
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        ASSERT_FALSE(presenter.Shown.empty());
        EXPECT_EQ(presenter.Shown.back().Text, "Page range is invalid.");
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      },
      &shown);
  QWidget* button = Toolbars().FindControl(280);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(shown);
}

TEST_F(PrintingProgramTest, TwoSidedPrintingAsksForThePrinterOnceAndPromptsBetweenThePasses) {
  Open();
  const fs::path out = home / "sides.pdf";
  bool shown = false, wizard = false, saved = false, first = false, second = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        QTest::mouseClick(form.TwoSidedChkBx, Qt::LeftButton);
        EXPECT_EQ(form.PagesPerSheetLbl->text(), "Pages per s&heet side:");
        // The printer has no two-sided profile yet: the wizard comes up from OK.
        OnNext<TTwoSidePrnOptFrm>(
            [&](TTwoSidePrnOptFrm& w) {
              EXPECT_EQ(w.windowTitle(), "Two-sided Printing Options for \"Print to file (PDF)\"");
              PrintShot(w, "print-two-sided-wizard.png");
              QTest::mouseClick(w.NonDuplexRadBtn, Qt::LeftButton);
              w.NextBtn->click();
              EXPECT_EQ(w.Page(), TTwoSidedPage::NonDuplex1);
              // The help explains the test print that tells the sides apart.
              QTest::mouseClick(w.HelpBtn, Qt::LeftButton);
              ASSERT_FALSE(presenter.Shown.empty());
              EXPECT_EQ(presenter.Shown.back().Text.rfind("To determine which way your printer works", 0), 0u);
              QTest::mouseClick(w.PrintsToBtmRadBtn, Qt::LeftButton);
              QTest::mouseClick(w.PrintsToTopRadBtn, Qt::LeftButton);
              w.NextBtn->click();
              QTest::mouseClick(w.OutputTopPrintedRadBtn, Qt::LeftButton);
              EXPECT_EQ(w.Profile().TrayFlags, 3);
              QTest::mouseClick(w.OutputTopBlankRadBtn, Qt::LeftButton);
              EXPECT_EQ(w.NextBtn->text(), "OK");
              PrintShot(w, "print-two-sided-wizard-output.png");
              SaveAs(out, &saved);
              w.NextBtn->click();
            },
            &wizard);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  // The prompts before each pass.
  const auto prompt = [&](bool* seen, const char* shot, const char* text) {
    OnNext<TTwoSidePrintFrm>(
        [=, this](TTwoSidePrintFrm& p) {
          EXPECT_NE(p.TextLbl->text().toStdString().find(text), std::string::npos) << p.TextLbl->text().toStdString();
          // Behind the prompt the document window shows the picture taken before the job, not
          // the pages the job has laid out for the printer.
          EXPECT_TRUE(PrintSnapshotActive());
          // The window itself, without the buttons and bars on it, which paint as they are.
          QImage shown(Surface->size(), QImage::Format_RGB32);
          Surface->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
          const QImage taken = PrintSnapshotPixmap()
                                   .copy(QRect(PrintSnapshotOffset(*Surface), Surface->size()))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
          EXPECT_EQ(shown, taken);
          PrintShot(p, shot);
          const size_t before = presenter.Shown.size();
          QTest::mouseClick(p.TipBtn, Qt::LeftButton);
          ASSERT_EQ(presenter.Shown.size(), before + 1);
          EXPECT_EQ(presenter.Shown.back().Text.rfind("Depending on your printer's make and model", 0), 0u);
          p.DlgButtons()->Buttons[dbkOK]->Click();
        },
        seen, 2000);
  };
  QTimer::singleShot(0, [&] { prompt(&first, "print-turn-stack-first.png", "Please place 5 blank paper sheet(s)"); });
  std::function<void()> waitSecond;
  waitSecond = [&] {
    if (!first) {
      QTimer::singleShot(20, waitSecond);
      return;
    }
    prompt(&second, "print-turn-stack-second.png", "with the blank side facing UP");
  };
  QTimer::singleShot(0, waitSecond);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(wizard);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(PrintSnapshotActive());
  EXPECT_EQ(Options().Print.PrnDuplexInfoEx, "Print to file (PDF)||001");
  EXPECT_TRUE(Options().Print.TwoSided);
  ASSERT_TRUE(fs::exists(out));
  ASSERT_TRUE(fs::exists(home / "sides-2.pdf"));
  EXPECT_EQ(Headings(out), (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(Headings(home / "sides-2.pdf"), (std::vector<int>{10, 8, 6, 4, 2}));
}

// The rest of the dialog's choices, each reaching the printed file: a page list in reverse order
// with two collated copies on Letter paper; the current page twice, not collated; the selection;
// booklets of four pages with cut lines on a printer made duplex through "Options...".
TEST_F(PrintingProgramTest, TheDialogsOtherChoicesShapeThePrintedFile) {
  TDoc& doc = Open();
  const fs::path reversed = home / "reversed.pdf", current = home / "current.pdf", selection = home / "selection.pdf",
                 booklets = home / "booklets.pdf";
  // Pages 1-3 backwards, two copies collated, on US Letter sheets.
  bool shown = false, saved = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        QTest::mouseClick(form.PagesEdt, Qt::LeftButton);
        QTest::keyClicks(form.PagesEdt, "1-3");
        ClickMark(form.ReverseChkBx);
        form.CopiesEdt->selectAll();
        QTest::keyClicks(form.CopiesEdt, "2");
        if (!form.CollateChkBx->isChecked()) ClickMark(form.CollateChkBx);
        const int letter = form.PaperSizeCmbBx->findText("US Letter", Qt::MatchStartsWith);
        ASSERT_GT(letter, 0);
        form.PaperSizeCmbBx->setCurrentIndex(letter);
        SaveAs(reversed, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown && saved);
  EXPECT_EQ(Headings(reversed), (std::vector<int>{3, 2, 1, 3, 2, 1}));
  EXPECT_NE(PopplerText("pdfinfo", reversed).find("612 x 792 pts"), std::string::npos) << PopplerText("pdfinfo", reversed);
  EXPECT_TRUE(Options().Print.Collate);

  // The caret on the last page: the current page, two copies not collated.
  Surface->setFocus();
  QTest::keyClick(Surface, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  shown = saved = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        EXPECT_EQ(form.CurrentRadBtn->text(), "Curr&ent page (10)");
        EXPECT_FALSE(form.SelectionRadBtn->isEnabled()) << "nothing is selected";
        ClickMark(form.CurrentRadBtn);
        form.CopiesEdt->selectAll();
        QTest::keyClicks(form.CopiesEdt, "2");
        ClickMark(form.CollateChkBx);
        EXPECT_FALSE(form.CollateChkBx->isChecked());
        SaveAs(current, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown && saved);
  EXPECT_EQ(Headings(current), (std::vector<int>{10, 10}));
  EXPECT_FALSE(Options().Print.Collate);

  // The heading of the first page selected: only the selection prints.
  QTest::keyClick(Surface, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(Surface, Qt::Key_End, Qt::ShiftModifier);
  QApplication::processEvents();
  ASSERT_TRUE(doc.Edit.HasSelection());
  shown = saved = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        ASSERT_TRUE(form.SelectionRadBtn->isEnabled());
        ClickMark(form.SelectionRadBtn);
        SaveAs(selection, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown && saved);
  EXPECT_EQ(PdfPages(selection), 1);
  EXPECT_EQ(Headings(selection), (std::vector<int>{1}));
  EXPECT_EQ(PopplerText("pdftotext", selection, "-").find("body text"), std::string::npos);

  // Booklets of four pages with cut lines; "Options..." makes the printer a duplex one (the
  // wizard's Back returns to its first page), and its profile goes to the top of the list.
  Options().Print.PrnDuplexInfoEx = "Office||013||Print to file (PDF)||000";
  Options().Print.CutGrid = false;
  QTest::keyClick(Surface, Qt::Key_Home, Qt::ControlModifier);
  shown = saved = false;
  bool wizard = false;
  OnNext<TPrintForm>(
      [&](TPrintForm& form) {
        ChoosePdf(form);
        EXPECT_FALSE(form.BookletSizeCmbBx->isEnabled());
        EXPECT_FALSE(form.CutLinesChkBx->isEnabled());
        EXPECT_FALSE(form.CutLinesChkBx->isChecked()) << "as the options left it";
        QTest::mouseClick(form.BookletChkBx, Qt::LeftButton);
        ASSERT_TRUE(form.BookletSizeCmbBx->isEnabled());
        EXPECT_EQ(form.BookletSizeCmbBx->currentText(), "Max");
        form.BookletSizeCmbBx->setCurrentIndex(form.BookletSizeCmbBx->findText("4"));
        ClickMark(form.CutLinesChkBx);
        EXPECT_TRUE(form.CutLinesChkBx->isChecked());
        OnNext<TTwoSidePrnOptFrm>(
            [&](TTwoSidePrnOptFrm& w) {
              wizard = true;
              EXPECT_FALSE(w.BackBtn->isEnabled());
              QTest::mouseClick(w.DuplexRadBtn, Qt::LeftButton);
              w.NextBtn->click();
              EXPECT_EQ(w.Page(), TTwoSidedPage::Duplex);
              EXPECT_EQ(w.HeadingLbl->text().left(16), "Duplex printers ");
              EXPECT_TRUE(w.BackBtn->isEnabled());
              w.BackBtn->click();
              EXPECT_EQ(w.Page(), TTwoSidedPage::Main);
              w.NextBtn->click();
              QTest::mouseClick(w.TabletRadBtn, Qt::LeftButton);
              QTest::mouseClick(w.BookRadBtn, Qt::LeftButton);
              EXPECT_EQ(w.NextBtn->text(), "OK");
              w.NextBtn->click();
            },
            &wizard);
        QTest::mouseClick(form.OptionsBtn, Qt::LeftButton);
        SaveAs(booklets, &saved);
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  QTest::keyClick(Surface, Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(shown && wizard && saved);
  for (const TMessageRequest& message : presenter.Shown) ADD_FAILURE() << message.Text;
  EXPECT_EQ(Options().Print.PrnDuplexInfoEx, "Print to file (PDF)||100||Office||013");
  EXPECT_EQ(Options().Print.BookletSize, 4);
  EXPECT_TRUE(Options().Print.CutGrid);
  // Three booklets of four pages (the last with two empty ones), two pages a side, one pass.
  EXPECT_EQ(PdfPages(booklets), 6);
  EXPECT_EQ(Headings(booklets), (std::vector<int>{4, 1, 2, 3, 8, 5, 6, 7, 9, 10}));
}

// Print preview cuts pages at the default printer's unprintable border: the program answers the
// painter with the border of the CUPS queue (the test run's cups-pdf printer, 18 pt at the sides
// and 36 pt at the top and bottom), for each paper size and orientation.
TEST_F(PrintingProgramTest, PrintPreviewShowsTheDefaultPrintersBorder) {
  if (!testsupport::TCupsQueue::FromEnvironment()) GTEST_SKIP() << testsupport::TCupsQueue::kMissing;
  IPrinterMinMargins* printer = RegisteredPrinterMinMargins();
  ASSERT_NE(printer, nullptr);
  TPageParams a4;
  a4.Width = 11906;
  a4.Height = 16838;
  EXPECT_EQ(printer->MinMargins(a4), (TUnprintableMargins{360, 720, 360, 720}));
  TPageParams turned = a4;
  std::swap(turned.Width, turned.Height);
  turned.Landscape = 1;
  EXPECT_EQ(printer->MinMargins(turned), (TUnprintableMargins{720, 360, 720, 360}));

  // A page whose margins lie inside the border, in print preview: its text is cut at the border.
  TDoc* doc = OpenCopyWithCtrlO(testsupport::SourceDir() / "tests" / "data" / "printing" / "narrow-margins.rtf");
  ASSERT_NE(doc, nullptr);
  QAction* preview = MainForm().FindMenuAction(290);
  ASSERT_NE(preview, nullptr);
  preview->trigger();
  QApplication::processEvents();
  EXPECT_NE(doc->PrintPreview, 0);
  PrintShot(MainForm(), "print-preview-border.png");
  preview->trigger();
  QApplication::processEvents();
}

}  // namespace
