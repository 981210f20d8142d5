#include "core/ui/QtMessagePresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

#include "core/Messages.h"

namespace {

class TFakeOptions : public IMessageOptions {
public:
  std::map<uint8_t, uint8_t> Answers;
  bool OptionStoreExists() override { return false; }
  bool SpellcheckAsYouType() override { return false; }
  void SetSpellcheckAsYouType(bool) override {}
  void SetSpellcheckSuspended(bool) override {}
  uint8_t OptionalMsgAnswer(uint8_t index) override { return Answers.count(index) ? Answers[index] : 0; }
  void SetOptionalMsgAnswer(uint8_t index, uint8_t answer) override { Answers[index] = answer; }
};

// What the box showed, read while it was up.
struct TSeenBox {
  QString Title;
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;
  QStringList Buttons;  // left to right
  QString Default;
  QString Escape;
  QString CheckBox;
  QString LabelShows;  // the text label's own text and format
  Qt::TextFormat LabelFormat = Qt::AutoText;
};

class QtMessagePresenter : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageFacility();
    SetMessagePresenter(&presenter);
    SetMessageOptions(&options);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetMessageOptions(nullptr);
    ResetMessageFacility();
  }

  // Runs action on the message box once it is up, after reading what it shows.
  void WhenShown(std::function<void(QMessageBox&)> action) {
    QTimer::singleShot(0, [this, action] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      Seen = {};
      Seen.Title = box->windowTitle();
      Seen.Text = box->text();
      Seen.Format = box->textFormat();
      QList<QAbstractButton*> buttons = box->buttons();
      std::sort(buttons.begin(), buttons.end(),
                [](QAbstractButton* a, QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
      for (QAbstractButton* button : buttons) Seen.Buttons << button->text();
      if (box->defaultButton()) Seen.Default = box->defaultButton()->text();
      if (box->escapeButton()) Seen.Escape = box->escapeButton()->text();
      if (box->checkBox()) Seen.CheckBox = box->checkBox()->text();
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        Seen.LabelShows = label->text();
        Seen.LabelFormat = label->textFormat();
      }
      action(*box);
    });
  }

  static QAbstractButton* Button(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
      if (button->text() == text) return button;
    return nullptr;
  }

  TQtMessagePresenter presenter;
  TFakeOptions options;
  TSeenBox Seen;
};

TEST_F(QtMessagePresenter, QuestionShowsItsButtonsInOrderAndRecordsATickedAnswer) {
  MessageDlgInfo.OptionalMsgIndex = 12;
  WhenShown([](QMessageBox& box) {
    box.show();
    box.checkBox()->setChecked(true);
    QTest::mouseClick(Button(box, "&No"), Qt::LeftButton);
  });
  EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(Seen.Title, "Confirm");
  EXPECT_EQ(Seen.Buttons, (QStringList{"&Yes", "&No", "Cancel"}));
  EXPECT_EQ(Seen.Default, "&Yes");
  EXPECT_EQ(Seen.Escape, "Cancel");
  EXPECT_EQ(Seen.CheckBox, "Do not a&sk again");
  EXPECT_EQ(options.Answers[12], 0x81);
}

TEST_F(QtMessagePresenter, EscapeAnswersWithTheCancelRoleButtonAndStoresNothing) {
  MessageDlgInfo.OptionalMsgIndex = 12;
  WhenShown([](QMessageBox& box) {
    box.checkBox()->setChecked(true);
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(Seen.Escape, "&No");
  EXPECT_EQ(options.Answers.count(12), 0u);

  // The close box is no answer: the facility counts it as Cancel, else No, else OK.
  WhenShown([](QMessageBox& box) { box.close(); });
  EXPECT_EQ(ShowMessageDlg("Overwrite?", mtConfirmation, mbYesNoCancel), mrCancel);
  WhenShown([](QMessageBox& box) { box.close(); });
  EXPECT_EQ(ShowMessageDlg("Done.", mtInformation, mbOK), mrOk);
}

TEST_F(QtMessagePresenter, TextShowsAsTypedNeverAsMarkup) {
  WhenShown([](QMessageBox& box) { QTest::mouseClick(Button(box, "OK"), Qt::LeftButton); });
  EXPECT_EQ(ShowErrorMsg("Cannot open <b>a.rtf</b> & \"b&c.rtf\"."), mrOk);
  EXPECT_EQ(Seen.Title, "Error");
  EXPECT_EQ(Seen.Format, Qt::PlainText);
  EXPECT_EQ(Seen.LabelFormat, Qt::PlainText);
  EXPECT_EQ(Seen.LabelShows, "Cannot open <b>a.rtf</b> & \"b&c.rtf\".");
  EXPECT_EQ(Seen.Buttons, QStringList{"OK"});
  EXPECT_TRUE(Seen.CheckBox.isEmpty());
}

TEST_F(QtMessagePresenter, CustomCaptionAndLastButton) {
  MessageDlgInfo.Caption = "Quillora";
  MessageDlgInfo.LastButton = mbkNo;
  MessageDlgInfo.DefaultButton = mbkNo;
  WhenShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  EXPECT_EQ(ShowMessageDlg("Open the linked file?", mtWarning, mbYesNo | mbYesToAll), mrNo);
  EXPECT_EQ(Seen.Title, "Quillora");
  EXPECT_EQ(Seen.Buttons, (QStringList{"&Yes", "Yes to &All", "&No"}));
  EXPECT_EQ(Seen.Default, "&No");
}

TEST_F(QtMessagePresenter, PlainMessageWhileShuttingDown) {
  WhenShown([](QMessageBox& box) { box.accept(); });
  presenter.ShowPlainMessage("Quillora Word Processor", "<i>closing</i>");
  EXPECT_EQ(Seen.Title, "Quillora Word Processor");
  EXPECT_EQ(Seen.LabelShows, "<i>closing</i>");
  EXPECT_EQ(Seen.LabelFormat, Qt::PlainText);
}

TEST_F(QtMessagePresenter, NothingGoesToTheErrorStream) {
  testing::internal::CaptureStderr();
  WhenShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  ShowWarningMsg("The specified number is invalid.");
  // (The offscreen platform may note what it cannot do; the message itself is not there.)
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("number is invalid"), std::string::npos);
  EXPECT_EQ(Seen.LabelShows, "The specified number is invalid.");
}

}  // namespace
