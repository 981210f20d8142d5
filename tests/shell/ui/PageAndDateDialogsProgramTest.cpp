// Page Settings, the page-numbering format and Date & Time reached from their menu items in the
// real program, their controls used as a person uses them: every margin, the distances, paper
// format, width and height, both orientations and the layout boxes of Page Settings, with Copy,
// Default and Paste into another document; "Continue from previous section" of the numbering format
// reached through Insert > Page Numbers > Format; "Default Time" of Date & Time.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/PredefinedPages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/DateTimeForm.h"
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/PageNumForm.h"
#include "dialogs/ui/PgnFmtForm.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/PageNumbering.h"
#include "editing/TextQueries.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "editing/CaretMoves.h"

namespace {

using namespace programtest;

class PageAndDateDialogsProgramTest : public TProgramTest {
protected:
  PageAndDateDialogsProgramTest() : TProgramTest(1000, 700) {}

  static std::string ParagraphText(TDoc& doc, int32_t par) {
    const WideString text = GetParagraphTextW(doc, par);
    return std::string(text.begin(), text.end());
  }
  // What a length typed in the measurement unit comes back as.
  static int32_t Typed(int32_t twips) { return MeasurementToTwips(TwipsToMeasurement(twips)); }
  // A menu item of the main window chosen as a person does.
  static void Choose(int32_t command) {
    QAction* item = MainForm().FindMenuAction(command);
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
  }
  static TPageParams PageOf(TDoc& doc) {
    TPageParams page;
    doc.GetPageParamsOfPar(0, page);
    return page;
  }
  // The fields the dialog edits, in one row for comparison.
  static std::vector<int32_t> Edited(const TPageParams& page) {
    return {page.Width, page.Height, page.Landscape, page.Top, page.Bottom, page.Left, page.Right,
            page.HeaderDistance, page.FooterDistance, page.MirrorMargins, page.DiffOddEven, page.DiffFirstPage,
            page.SuppressEndnotes};
  }
};

TEST_F(PageAndDateDialogsProgramTest, PageSettingsControlsReachTheDocumentAndDefaultAndPasteCarryThem) {
  TypeInDocument("Some text");
  TDoc& first = ActiveDocument();
  const TPageParams before = PageOf(first);
  ASSERT_EQ(before.Landscape, 0);
  int a5 = -1;
  for (int index = 0; index < kCustomPage; ++index)
    if (GetPredefinedPageName(index, false).rfind("A5", 0) == 0) a5 = index;
  ASSERT_GE(a5, 0);
  const TPredefinedPageInfo& paper = PredefinedPages[a5];
  ASSERT_NE(FindPredefinedPage(before.Width, before.Height), a5);
  const int32_t height = 7200;

  bool shown = false;
  WhenModal<TPageFormatForm>([&](TPageFormatForm& form) {
    shown = true;
    // Paper format: A5 sets both sizes, Landscape turns them, a typed height makes a custom size.
    form.PageControl->setCurrentIndex(1);
    ChooseItem(form.PredefPageInfoCmbBx, a5);
    EXPECT_EQ(form.PageWidthUpDnEdt->text().left(LengthText(paper.Width).size()), LengthText(paper.Width));
    EXPECT_EQ(form.PageHeightUpDnEdt->text().left(LengthText(paper.Height).size()), LengthText(paper.Height));
    QTest::mouseClick(form.LandscapeRadBtn, Qt::LeftButton);
    EXPECT_EQ(form.PageWidthUpDnEdt->text().left(LengthText(paper.Height).size()), LengthText(paper.Height)) << "turned";
    EXPECT_EQ(form.PredefPageInfoCmbBx->currentIndex(), a5) << "the same paper turned";
    TypeInto(form.PageHeightUpDnEdt, LengthText(height));
    EXPECT_EQ(form.PredefPageInfoCmbBx->currentIndex(), kCustomPage);
    // Margins and the distances from the edge.
    form.PageControl->setCurrentIndex(0);
    TypeInto(form.TopMarginUpDnEdt, LengthText(1080));
    TypeInto(form.BottomMarginUpDnEdt, LengthText(1260));
    TypeInto(form.LeftMarginUpDnEdt, LengthText(1620));
    TypeInto(form.RightMarginUpDnEdt, LengthText(1980));
    TypeInto(form.HeadMargUpDnEdt, LengthText(600));
    TypeInto(form.FootMargUpDnEdt, LengthText(500));
    // Headers and footers, endnotes.
    form.PageControl->setCurrentIndex(2);
    for (QCheckBox* box : {form.DifferHeadFootChkBx, form.DifferFirstPageChkBx, form.SuppressEndnotesChkBx})
      QTest::mouseClick(box, Qt::LeftButton);
    KeepPicture(form, "page-settings-controls.png");
    EXPECT_FALSE(form.PasteBtn->isEnabled());
    form.CopyBtn->click();
    EXPECT_TRUE(form.PasteBtn->isEnabled());
    // Default asks and No leaves the default template alone.
    presenter.Shown.clear();
    presenter.Click(mbkNo);
    form.DefBtn->click();
    EXPECT_EQ(presenter.Shown.size(), 1u);
    if (!presenter.Shown.empty()) {
      EXPECT_NE(presenter.Shown[0].Text.find("default page settings"), std::string::npos) << presenter.Shown[0].Text;
    }
    EXPECT_TRUE(form.isVisible()) << "Default leaves the dialog open";
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(260);
  ASSERT_TRUE(shown);
  const TPageParams edited = PageOf(first);
  // Every edit is read back as it shows the length: the turned width as its text gives it.
  const std::vector<int32_t> expected = {Typed(paper.Height), Typed(height), 1, Typed(1080), Typed(1260),
                                         Typed(1620), Typed(1980), Typed(600), Typed(500), before.MirrorMargins,
                                         before.DiffOddEven ? 0 : 1, before.DiffFirstPage ? 0 : 1,
                                         before.SuppressEndnotes ? 0 : 1};
  EXPECT_EQ(Edited(edited), expected);

  // A new document has the page it always had; Paste brings the copied settings, and Default
  // answered Yes makes them those of every later new document.
  PressInDocument(Qt::Key_N, Qt::ControlModifier);
  TDoc& second = ActiveDocument();
  ASSERT_NE(&second, &first);
  ASSERT_EQ(Edited(PageOf(second)), Edited(before));
  shown = false;
  WhenModal<TPageFormatForm>([&](TPageFormatForm& form) {
    shown = true;
    EXPECT_TRUE(form.PasteBtn->isEnabled());
    form.PasteBtn->click();
    EXPECT_TRUE(form.LandscapeRadBtn->isChecked());
    EXPECT_EQ(form.TopMarginUpDnEdt->text().left(LengthText(1080).size()), LengthText(1080));
    presenter.Shown.clear();
    presenter.Click(mbkYes);
    form.DefBtn->click();
    EXPECT_EQ(presenter.Shown.size(), 1u);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(260);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Edited(PageOf(second)), expected);
  PressInDocument(Qt::Key_N, Qt::ControlModifier);
  ASSERT_NE(&ActiveDocument(), &second);
  EXPECT_EQ(Edited(PageOf(ActiveDocument())), expected) << "new documents from the default template";

  // Portrait turns the wide custom page upright again.
  shown = false;
  WhenModal<TPageFormatForm>([&](TPageFormatForm& form) {
    shown = true;
    form.PageControl->setCurrentIndex(1);
    QTest::mouseClick(form.PortraitRadBtn, Qt::LeftButton);
    EXPECT_TRUE(form.PortraitImg->isVisibleTo(form.PageControl->widget(1)));
    EXPECT_FALSE(form.LandscapeImg->isVisibleTo(form.PageControl->widget(1)));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(260);
  ASSERT_TRUE(shown);
  const TPageParams upright = PageOf(ActiveDocument());
  EXPECT_EQ(upright.Landscape, 0);
  EXPECT_EQ(upright.Width, Typed(height));
  EXPECT_EQ(upright.Height, Typed(paper.Height));
  EXPECT_EQ(upright.Top, Typed(1080)) << "the margins stay";
}

// "Apply to" of Page Settings: "This section" changes the caret's section alone; "This point
// forward" starts a section at the caret; a section joined to the next by a continuous break asks
// whether the whole sequence goes along (Yes) or the break becomes a new page (No), and Cancel
// keeps the dialog open.
TEST_F(PageAndDateDialogsProgramTest, ApplyToChoosesTheSectionsAndAsksAboutContinuousOnes) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\margt1440\\margb1440"
      "\\pard First one.\\par First two.\\sect\\sectd\\sbkpage\\pard Second one.\\par Second two.\\sect"
      "\\sectd\\sbknone\\pard Third one.\\par}";
  std::filesystem::create_directories(home / "made");
  testsupport::WriteFileBytes(home / "made" / "sections.rtf", rtf);
  TDoc* opened = OpenCopyWithCtrlO(home / "made" / "sections.rtf");
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  ASSERT_EQ(doc.SectionCount(), 3);
  const auto tops = [&] {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < doc.SectionCount(); ++i) values.push_back(doc.SectionAt(i)->Page.Top);
    return values;
  };
  const auto caretAt = [&](const char* text) {
    for (int32_t par = 0; par < doc.ParCount(); ++par)
      if (ParagraphText(doc, par) == text) {
        SetCaretPos(doc, TDocPos{par, 0, 0, 0}, cmDeselect);
        return;
      }
    ADD_FAILURE() << "no paragraph " << text;
  };
  // Opens Page Settings, types a top margin and picks the "Apply to" item of that text.
  const auto apply = [&](int32_t top, const char* choice, const std::function<void(TPageFormatForm&)>& more = {}) {
    bool shown = false;
    WhenModal<TPageFormatForm>([&, top, choice](TPageFormatForm& form) {
      shown = true;
      form.PageControl->setCurrentIndex(0);
      TypeInto(form.TopMarginUpDnEdt, LengthText(top));
      const int index = form.ApplyToCmbBx->findText(QString::fromLatin1(choice));
      EXPECT_GE(index, 0) << choice;
      if (index >= 0) ChooseItem(form.ApplyToCmbBx, index);
      if (more) more(form);
      if (form.ModalResult() == mrNone) form.DlgButtons()->Buttons[dbkOK]->Click();
      if (form.ModalResult() == mrNone) {
        ADD_FAILURE() << "OK left the dialog open"
                      << (presenter.Shown.empty() ? std::string() : " after " + presenter.Shown.back().Text);
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      }
    });
    Choose(260);
    EXPECT_TRUE(shown);
  };
  const std::vector<int32_t> start = tops();

  // The caret in the first section, which a page break ends: no question.
  caretAt("First one.");
  presenter.Shown.clear();
  apply(2160, "This section");
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_EQ(tops(), (std::vector<int32_t>{Typed(2160), start[1], start[2]}));

  // The third section follows the second on its page: Cancel keeps the dialog open, No breaks
  // the page before the third, which alone takes the margin.
  caretAt("Third one.");
  presenter.Shown.clear();
  presenter.Click(mbkCancel);
  presenter.Click(mbkNo);
  apply(2880, "This section", [&](TPageFormatForm& form) {
    form.DlgButtons()->Buttons[dbkOK]->Click();
    EXPECT_EQ(form.ModalResult(), mrNone) << "Cancel returns to the dialog";
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_NE(presenter.Shown[0].Text.find("(2 sections will be affected)"), std::string::npos) << presenter.Shown[0].Text;
  });
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(tops(), (std::vector<int32_t>{Typed(2160), start[1], Typed(2880)}));
  EXPECT_EQ(doc.SectionAt(1)->Format.BreakKind, sbNewPage) << "the continuous break became a new page";

  // This point forward from the middle of the first section: a new section starts there (no
  // question: the sections after the caret all change).
  caretAt("First two.");
  presenter.Shown.clear();
  apply(3600, "This point forward");
  EXPECT_TRUE(presenter.Shown.empty());
  ASSERT_EQ(doc.SectionCount(), 4);
  EXPECT_EQ(tops(), (std::vector<int32_t>{Typed(2160), Typed(3600), Typed(3600), Typed(3600)}));
  const TSection* from = doc.SectionOfPar(doc.Edit.Caret.Par);
  ASSERT_NE(from, nullptr);
  EXPECT_EQ(ParagraphText(doc, from->FirstPar), "First two.");
  // One Ctrl+Z takes the break and the margins back.
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc.SectionCount(), 3);
  EXPECT_EQ(tops(), (std::vector<int32_t>{Typed(2160), start[1], Typed(2880)}));
}

TEST_F(PageAndDateDialogsProgramTest, NumberingFormatContinueFromPreviousSectionUndoesARestart) {
  TypeInDocument("Chapter one");
  TDoc& doc = ActiveDocument();
  // The section restarts at 5 in lower roman.
  bool shown = false;
  WhenModal<TPgnFmtForm>([&](TPgnFmtForm& form) {
    shown = true;
    ChooseItem(form.NumFmtCmbBx, pnLowerRoman);
    QTest::mouseClick(form.RestartRadBtn, Qt::LeftButton);
    TypeInto(form.InitNumUpDnEdt, QStringLiteral("5"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(15700);
  ASSERT_TRUE(shown);
  ASSERT_EQ(doc.SectionAt(0)->PageNumberRestart, 5);

  // Insert > Page Numbers > Format: "Continue" empties the start; "Start at" again offers 1, and
  // Continue once more is what OK keeps.
  bool numbersShown = false;
  shown = false;
  QString startShown, startAgain;
  WhenModal<TPageNumForm>([&](TPageNumForm& numbers) {
    numbersShown = true;
    QTest::mouseClick(numbers.FormatBtn, Qt::LeftButton);
    numbers.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  WhenModal<TPgnFmtForm>([&](TPgnFmtForm& form) {
    shown = true;
    EXPECT_TRUE(form.RestartRadBtn->isChecked());
    EXPECT_EQ(form.InitNumUpDnEdt->text(), QStringLiteral("5"));
    QTest::mouseClick(form.ContRadBtn, Qt::LeftButton);
    EXPECT_TRUE(form.ContRadBtn->isChecked());
    EXPECT_FALSE(form.RestartRadBtn->isChecked());
    startShown = form.InitNumUpDnEdt->text();
    QTest::mouseClick(form.RestartRadBtn, Qt::LeftButton);
    startAgain = form.InitNumUpDnEdt->text();
    QTest::mouseClick(form.ContRadBtn, Qt::LeftButton);
    KeepPicture(form, "page-numbering-continue.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(15750);
  ASSERT_TRUE(numbersShown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(startShown, QString()) << "a continuing section shows no start";
  EXPECT_EQ(startAgain, QStringLiteral("1"));
  EXPECT_EQ(doc.SectionAt(0)->PageNumberRestart, -1);
  EXPECT_EQ(doc.SectionAt(0)->PageNumberFormat, pnLowerRoman) << "the style stays";
  CommandDispatcher().ExecuteCommand(3840);  // Undo
  EXPECT_EQ(doc.SectionAt(0)->PageNumberRestart, 5);
}

// The text of a date or time list item as a pattern: any number where it shows digits.
QRegularExpression ShapeOf(const QString& text) {
  QString pattern = QRegularExpression::escape(text);
  pattern.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("\\d+"));
  pattern.replace(QStringLiteral("\\ "), QStringLiteral("[ \\x{00A0}]"));
  return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
}

TEST_F(PageAndDateDialogsProgramTest, DefaultTimeChosenInDateAndTimeIsWhatInsertTimeWrites) {
  TypeInDocument("x");
  PressInDocument(Qt::Key_Backspace, Qt::NoModifier);
  TDoc& doc = ActiveDocument();
  Options().DateTime.UpdDtTm = false;
  const uint32_t language = static_cast<uint32_t>(GetCaretLanguage(doc));
  const int32_t defaultTime = Options().DateTime.GetLangInfo(language).DefaultTime;

  // A time picture that looks unlike the default one; Default Time then Cancel keeps the default.
  int32_t chosen = -1;
  QString shape;
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    bool shown = false;
    WhenModal<TDateTimeForm>([&](TDateTimeForm& form) {
      shown = true;
      const auto& entries = form.Model().Entries();
      int defaultRow = -1;
      for (int row = 0; row < static_cast<int>(entries.size()); ++row)
        if (form.Model().IsDefaultTime(row)) defaultRow = row;
      int row = -1;
      for (int r = 0; r < static_cast<int>(entries.size()) && row < 0; ++r)
        if (form.Model().IsTime(r) && r != defaultRow &&
            !ShapeOf(form.FmtLstBx->item(defaultRow)->text()).match(form.FmtLstBx->item(r)->text()).hasMatch())
          row = r;
      if (defaultRow < 0 || row < 0) {
        ADD_FAILURE() << "no default time picture, or none unlike it";
        form.DlgButtons()->Buttons[dbkCancel]->Click();
        return;
      }
      // A date picture cannot be the default time.
      form.FmtLstBx->setCurrentRow(0);
      EXPECT_FALSE(form.DefTimeFmtBtn->isEnabled());
      EXPECT_TRUE(form.DefDateFmtBtn->isEnabled());
      form.FmtLstBx->setCurrentRow(row);
      EXPECT_TRUE(form.DefTimeFmtBtn->isEnabled());
      EXPECT_FALSE(form.DefDateFmtBtn->isEnabled());
      form.DefTimeFmtBtn->click();
      EXPECT_TRUE(form.Model().IsDefaultTime(row));
      EXPECT_FALSE(form.Model().IsDefaultTime(defaultRow));
      const QPoint marker(2, form.FmtLstBx->visualItemRect(form.FmtLstBx->item(row)).center().y());
      EXPECT_EQ(form.HintAt(marker), QStringLiteral("Default time format for the selected language"));
      chosen = entries[row].Index;
      shape = form.FmtLstBx->item(row)->text();
      if (accept) {
        KeepPicture(form, "date-time-default-time.png");
        form.DlgButtons()->Buttons[dbkOK]->Click();
      } else {
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      }
    });
    Choose(3520);
    ASSERT_TRUE(shown);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(Options().DateTime.GetLangInfo(language).DefaultTime, accept ? chosen : defaultTime);
  }
  // OK inserted the chosen picture; Insert Time writes the new default one.
  PressInDocument(Qt::Key_Return, Qt::NoModifier);
  CommandDispatcher().ExecuteCommand(3560);
  ASSERT_EQ(doc.ParCount(), 2);
  const QString inserted = QString::fromStdU16String(GetParagraphTextW(doc, 0));
  const QString time = QString::fromStdU16String(GetParagraphTextW(doc, 1));
  EXPECT_TRUE(ShapeOf(shape).match(inserted.trimmed()).hasMatch()) << inserted.toStdString();
  EXPECT_TRUE(ShapeOf(shape).match(time.trimmed()).hasMatch()) << time.toStdString() << " / " << shape.toStdString();
}

}  // namespace
