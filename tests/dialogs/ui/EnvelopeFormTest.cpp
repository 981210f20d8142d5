// The "Envelopes" form: the default envelope in the size list and the distances beside the
// positions, a typed size that matches no envelope shows "custom", "Omit" greys the return
// address, the checks before an envelope is added, and the third mode for envelopes selected in
// the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/EnvelopeForm.h"

namespace {

class EnvelopeFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&Presenter);
    SavedUnit = Options().General.Measurements;
    Options().General.Measurements = 1;  // inches
  }
  void TearDown() override {
    Options().General.Measurements = SavedUnit;
    SetMessagePresenter(nullptr);
  }
  TScriptedMessagePresenter Presenter;
  int32_t SavedUnit = 0;
};

TEST_F(EnvelopeFormTest, TheSizeListPositionsOmitAndTheChecksBeforeAdding) {
  TEnvelopeOptions options;
  options.RetAddr = "Bob Jones||1 Low Road";
  TEnvelopeForm form(options, false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Envelopes");
  EXPECT_TRUE(form.AddresseeRadBtn1->isChecked());
  EXPECT_FALSE(form.AddresseeRadBtn3->isEnabled());
  EXPECT_EQ(form.SizeCmbBx->count(), 22);
  EXPECT_EQ(form.SizeCmbBx->currentText(), "6 3/4 Envelope, 6 1/2 x 3 5/8 in");
  EXPECT_EQ(form.DelivAddrLeftLbl2->text(), "of width (2.6\")");
  EXPECT_EQ(form.DelivAddrTopLbl2->text(), "of height (1.81\")");
  EXPECT_EQ(form.WidthUpDnEdt->text(), "6.5\"");
  EXPECT_EQ(form.DelivAddrTopUpDnEdt->text(), "50%");
  EXPECT_EQ(form.RetAddrMemo->toPlainText(), "Bob Jones\n1 Low Road");
  EXPECT_EQ(form.ReturnText(), "Bob Jones\r\n1 Low Road");

  // The delivery address is missing: the message, and the form stays.
  QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Please specify delivery address.");
  EXPECT_FALSE(form.AddRequested());

  // A width of 7 inches is no predefined envelope: "custom" joins the list and is selected.
  form.WidthUpDnEdt->setText("7\"");
  EXPECT_EQ(form.Model().Options.Width, 10080);
  EXPECT_EQ(form.SizeCmbBx->count(), 23);
  EXPECT_EQ(form.SizeCmbBx->currentText(), "custom");
  EXPECT_EQ(form.DelivAddrLeftLbl2->text(), "of width (2.8\")");
  // Omit greys the return address, which no longer counts.
  QTest::mouseClick(form.OmitChkBx, Qt::LeftButton);
  EXPECT_TRUE(form.RetAddrMemo->isReadOnly());
  EXPECT_FALSE(form.RetAddrMemo->isEnabled());
  EXPECT_TRUE(form.ReturnText().isEmpty());
  form.DelivAddrMemo->setPlainText("Ann Smith\n1 High Street");
  form.DelivAddrTopUpDnEdt->setText("60%");
  EXPECT_EQ(form.Model().Options.DA_Top, 6000);
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/envelope-form.png")));
  // Choosing a predefined envelope drops "custom" again.
  form.SizeCmbBx->setCurrentIndex(1);
  EXPECT_EQ(form.SizeCmbBx->count(), 22);
  EXPECT_GT(form.Model().Options.Width, form.Model().Options.Height);
  QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  EXPECT_TRUE(form.AddRequested());
  EXPECT_EQ(form.DeliveryText(), "Ann Smith\r\n1 High Street");
  EXPECT_EQ(form.Model().Options.RetAddr, "Bob Jones||1 Low Road") << "the return address is kept";
  EXPECT_TRUE(form.Model().Options.OmitRetAddr);
}

TEST_F(EnvelopeFormTest, EnvelopesSelectedInTheDocumentOpenTheCompactMode) {
  TEnvelopeForm form(TEnvelopeOptions{}, true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.AddresseeRadBtn3->isChecked());
  EXPECT_FALSE(form.DelivAddrMemo->isVisible());
  EXPECT_FALSE(form.SizeCmbBx->isVisible());
  EXPECT_FALSE(form.AddToDocBtn->isVisible());
  EXPECT_FALSE(form.RetAddrMemo->isVisible());
  EXPECT_TRUE(form.PrintBtn->isVisible());
  EXPECT_TRUE(form.FeedPanel->isVisible());
  const QSize compact = form.size();
  EXPECT_LT(compact.height(), 400) << "the compact form";
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/envelope-form-selected.png")));
  // A click on a feed picture chooses its method; the face follows its buttons.
  QTest::mouseClick(form.FeedBoxes[3], Qt::LeftButton);
  EXPECT_EQ(form.Model().Options.FeedMethod, 3);
  QTest::mouseClick(form.FaceUpRadBtn, Qt::LeftButton);
  EXPECT_TRUE(form.Model().Options.FeedFace);
  // Printing the selected envelopes needs no address.
  QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
  EXPECT_EQ(form.Action(), TEnvelopeAction::Print);
  EXPECT_TRUE(Presenter.Shown.empty());
  QTest::mouseClick(form.AddresseeRadBtn1, Qt::LeftButton);
  EXPECT_TRUE(form.DelivAddrMemo->isVisible());
  EXPECT_TRUE(form.AddToDocBtn->isVisible());
  EXPECT_GT(form.height(), compact.height());
}

TEST_F(EnvelopeFormTest, SeveralAddresseesNeedChosenAddresses) {
  TEnvelopeForm form(TEnvelopeOptions{}, false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.AddresseeRadBtn2, Qt::LeftButton);
  EXPECT_FALSE(form.DelivAddrMemo->isVisible());
  EXPECT_TRUE(form.MailListEdt->isVisible());
  EXPECT_EQ(form.MailListEdt->text(), "0 address(es) selected");
  form.RetAddrMemo->setPlainText("Dora Lee");
  QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "No addresses are currently selected. Please select addresses and try again.");
  EXPECT_EQ(form.Action(), TEnvelopeAction::None);
  form.Model().Chosen = {{"Ann", "Ann\r\n1 Road"}, {"Bob", "Bob"}};
  form.UpdateControls();
  EXPECT_EQ(form.MailListEdt->text(), "2 address(es) selected");
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/envelope-form-multiple.png")));
  QTest::mouseClick(form.AddToDocBtn, Qt::LeftButton);
  EXPECT_TRUE(form.AddRequested());
  EXPECT_EQ(form.DeliveryTexts(), (std::vector<QString>{"Ann\r\n1 Road", "Bob"}));
}

}  // namespace
