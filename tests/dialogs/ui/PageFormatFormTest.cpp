// The "Page Settings" form: the paper list gains and loses "custom", turning the page swaps a
// non-square size, and OK checks the margins against the default printer's printable area
// (the header and footer distances only when some page has a header or footer).
#include "dialogs/ui/PageFormatForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/PredefinedPages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "editing/EditingTestSupport.h"
#include "support/FixedPrinterMinMargins.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"

namespace {

// Drives the form through real key strokes and mouse clicks, so that its own handlers run, and
// answers its questions from a script instead of a message box.
class PageFormatForm : public ::testing::Test {
protected:
  // Replaces the edit's text with a length given in twips. TwipsToMeasurement yields hundredths of
  // the current unit: with inches, 10080 twips become 700 and "7.00" is typed. A length that needs
  // more than two decimals would come back rounded.
  static void Type(TUpDownEdit* edit, int32_t twips) {
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(TwipsToMeasurement(twips) / 100.0, 'f', 2));
  }
  static void Ok(TPageFormatForm& form) {
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
    // Lets what the click has queued finish, so that the tests can look at the form's visibility
    // straight away.
    QApplication::processEvents();
  }

  testsupport::TMessageScript Messages;
  // Refers into Messages, which therefore has to be declared before it.
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  testsupport::TFixedPrinterMinMargins Printer;  // a quarter inch at the sides, a half inch above and below
};

TEST_F(PageFormatForm, TheCustomSizeComesAndGoesAndOnlyAnOblongPageTurns) {
  auto doc = edittest::MakeDoc({"Text"});
  TPageParams letter;
  TPageFormatForm form(nullptr, *doc, letter, {});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // kCustomPage is both the number of predefined papers and the index "custom" gets when it is
  // added behind them. The count equals it as long as the size is a known one.
  ASSERT_EQ(form.PredefPageInfoCmbBx->count(), kCustomPage);
  EXPECT_EQ(form.PredefPageInfoCmbBx->currentIndex(), 0);

  struct Step {
    int32_t Width;  // typed into the width edit; 0: a click on Landscape, -1 on Portrait
    // 0 leaves the height edit untouched.
    int32_t Height;
    int Items;
    int32_t WidthAfter, HeightAfter;
  };
  // Seven inches (10080 twips) are typed exactly in every unit of measure.
  for (const Step& step : {Step{10080, 0, kCustomPage + 1, 10080, 15840}, Step{12240, 0, kCustomPage, 12240, 15840},
                           Step{0, 0, kCustomPage, 15840, 12240}, Step{-1, 0, kCustomPage, 12240, 15840},
                           Step{10080, 10080, kCustomPage + 1, 10080, 10080}, Step{0, 0, kCustomPage + 1, 10080, 10080}}) {
    // The steps share one form, so each starts from the size the one before left. A width of 10080
    // fits no paper and adds "custom"; 12240 makes it Letter again and removes it; Landscape swaps
    // the sides to 15840 x 12240, which still counts as Letter, and Portrait swaps them back.
    SCOPED_TRACE(testing::Message() << "step " << step.Width << " x " << step.Height);
    if (step.Width > 0) {
      Type(form.PageWidthUpDnEdt, step.Width);
      if (step.Height > 0) Type(form.PageHeightUpDnEdt, step.Height);
    } else {
      QTest::mouseClick(step.Width == 0 ? form.LandscapeRadBtn : form.PortraitRadBtn, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_EQ(form.PredefPageInfoCmbBx->count(), step.Items);
    EXPECT_EQ(form.Page().Width, step.WidthAfter);
    EXPECT_EQ(form.Page().Height, step.HeightAfter);
    if (step.Items > kCustomPage) {
      EXPECT_EQ(form.PredefPageInfoCmbBx->currentIndex(), kCustomPage);
    }
  }
  // The last step clicked Landscape on a page of 10080 x 10080, where the size alone cannot show
  // that the click was taken.
  EXPECT_EQ(form.Page().Landscape, 1) << "the square page took the flag without turning";
}

TEST_F(PageFormatForm, MarginsInsideThePrintersBorderAreRaisedKeptOrLeftToCorrect) {
  auto doc = edittest::MakeDoc({"Text"});
  TPageParams page;
  page.Top = 500;             // inside the half inch the printer cannot print
  page.HeaderDistance = 200;  // no page has a header: never checked
  struct Case {
    uint8_t Answer;
    bool Closed;
    int32_t TopAfter;
  };
  // The half inch is 720 twips. Cancel leaves the margin at 500 and the form open, Yes raises it
  // to 720 but keeps the form open to show the result, and No accepts 500 and closes.
  for (const Case& c : {Case{mbkCancel, false, 500}, Case{mbkYes, false, 720}, Case{mbkNo, true, 500}}) {
    SCOPED_TRACE(testing::Message() << "answer " << int(c.Answer));
    TPageFormatOpening opening;
    opening.Printer = &Printer;
    TPageFormatForm form(nullptr, *doc, page, opening);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Leaves the margins page first, so that index 0 after OK shows the form went back to it by
    // itself.
    form.PageControl->setCurrentIndex(2);
    Presenter.Shown.clear();
    // The answer has to be in place before OK, because the question is asked and answered while
    // the click is handled.
    Presenter.Click(c.Answer);
    Ok(form);
    ASSERT_EQ(Presenter.Shown.size(), 1u);
    // A find result of 0 means the message starts with this text; the rest of it is not compared.
    EXPECT_EQ(Presenter.Shown[0].Text.find("One or more margins are set outside the printable area of the default "
                                           "printer.\r\rIf you click \"Yes\""),
              0u);
    EXPECT_EQ(form.PageControl->currentIndex(), 0) << "the margins page is shown";
    EXPECT_EQ(form.isVisible(), !c.Closed);
    EXPECT_EQ(form.Page().Top, c.TopAfter);
    EXPECT_EQ(form.Page().HeaderDistance, 200);
    if (c.Answer == mbkYes) {
      // The edit holds the current unit and not twips, hence the conversion.
      EXPECT_EQ(form.TopMarginUpDnEdt->Value(), TwipsToMeasurement(720)) << "the edit shows the raised margin";
      Presenter.Shown.clear();
      // The margin now equals the printer's border of 720, and a margin exactly on the border is
      // accepted.
      Ok(form);
      EXPECT_TRUE(Presenter.Shown.empty()) << "nothing left to ask";
      EXPECT_FALSE(form.isVisible());
    }
  }

  // Margins within the border and no printer at all pass without a question.
  Presenter.Shown.clear();
  for (const bool printer : {true, false}) {
    TPageParams inside;
    TPageFormatOpening opening;
    opening.Printer = printer ? &Printer : nullptr;
    // With the printer the default margins are used; without it the page with the 500 top margin,
    // which did raise the question above, so only the missing printer can explain the silence.
    TPageFormatForm form(nullptr, *doc, printer ? inside : page, opening);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Ok(form);
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(PageFormatForm, WithAHeaderOnAPageTheDistancesAreCheckedToo) {
  auto doc = edittest::LoadRtf(testsupport::SourceDir() / "tests" / "data" / "dialogs" / "header-page.rtf");
  ASSERT_NE(doc, nullptr);
  TPageParams page;
  // Both distances lie inside the border of 720, while the margins keep their defaults, so the
  // single question can only come from the distances.
  page.HeaderDistance = 300;
  page.FooterDistance = 600;
  TPageFormatOpening opening;
  opening.Printer = &Printer;
  TPageFormatForm form(nullptr, *doc, page, opening);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Presenter.Click(mbkYes);
  Ok(form);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Page().HeaderDistance, 720);
  EXPECT_EQ(form.Page().FooterDistance, 720);
  // The left margin of 1800 is far more than the quarter inch, 360 twips, the printer needs; Yes
  // raises what is too small and does not reset the rest.
  EXPECT_EQ(form.Page().Left, 1800) << "margins already outside the border stay";
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/page-settings-form.png")));
}

}  // namespace
