// Batch Conversion in the real program: File > Batch Conversion opens the dialog, its folder
// pickers are answered in their own widgets, OK without a type is refused with the dialog left
// open, and OK with RTF ticked converts a folder and its subfolder to plain text, the format-loss
// question answered in the program's own message dialog; the status bar names the last file and
// the dialog keeps its choices for the next use.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/MessageDlgForm.h"
#include "core/ui/QtMessagePresenter.h"
#include "ProgramTestSupport.h"
#include "shell/ui/BatConvForm.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class BatchConversionProgramTest : public programtest::TProgramTest {
protected:
  BatchConversionProgramTest() : TProgramTest(1000, 700) {}

  // Clicks the button and answers the folder dialog it opens by typing the folder into its name
  // box, as a person does.
  static void ChooseFolder(QPushButton* button, const fs::path& folder, std::string& title) {
    bool shown = false;
    programtest::TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
      shown = true;
      title = dialog.windowTitle().toStdString();
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(folder.string()));
      QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
    button->click();
    EXPECT_TRUE(shown);
  }
};

TEST_F(BatchConversionProgramTest, TheFileMenuConvertsAFolderToPlainTextAndKeepsTheChoices) {
  const fs::path in = home.Path() / "In";
  const fs::path out = home.Path() / "Out";
  fs::create_directories(in / "a");
  fs::create_directories(out);
  testsupport::WriteFileBytes(in / "a" / "b.rtf",
                              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}Some {\\b bold} words.\\par}");
  testsupport::WriteFileBytes(in / "c.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}Plain.\\par}");
  testsupport::WriteFileBytes(in / "c.txt", "not a source of this run");

  QAction* item = MainForm().FindMenuAction(233);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled()) << "the command is built";

  TQtMessagePresenter programPresenter;
  bool formShown = false, lossAsked = false;
  std::string sourceTitle, destinationTitle, lossText;
  programtest::TOnNextModal<TBatConvForm> form([&](TBatConvForm& dialog) {
    formShown = true;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Batch Conversion");
    ASSERT_EQ(dialog.DestFmtCmbBx->count(), 6) << "RTF, DOC, DOCX, COD, TXT and EPUB";
    EXPECT_EQ(dialog.DestFmtCmbBx->itemText(4).toStdString(), "TXT");
    TDlgButton* ok = dialog.DlgButtons()->Buttons[dbkOK];
    ASSERT_NE(ok, nullptr);

    // Nothing ticked: refused, and the dialog stays.
    ok->Click();
    QApplication::processEvents();
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_EQ(presenter.Shown.back().Text, kBatchMsgNoType);
    EXPECT_TRUE(dialog.isVisible());

    ChooseFolder(dialog.SrcBtn, in, sourceTitle);
    ChooseFolder(dialog.DestBtn, out, destinationTitle);
    EXPECT_EQ(dialog.SrcPathEdt->text().toStdString(), in.string());
    EXPECT_EQ(dialog.DestPathEdt->text().toStdString(), out.string());
    QTest::mouseClick(dialog.TypeBoxes[0], Qt::LeftButton);  // RTF
    QTest::mouseClick(dialog.SubFoldChkBx, Qt::LeftButton);
    dialog.DestFmtCmbBx->setCurrentIndex(4);
    QApplication::processEvents();
    programtest::TProgramTest::KeepPicture(dialog, "batch-conversion.png");

    // From here on the program's own message dialog asks.
    SetMessagePresenter(&programPresenter);
    WhenModal<TMessageDlgForm>([&](TMessageDlgForm& question) {
      lossAsked = true;
      lossText = question.TextViewer()->ShownText().toStdString();
      programtest::TProgramTest::KeepPicture(question, "batch-conversion-format-loss.png");
      question.ButtonOfKind(mbkYes)->click();
    });
    ok->Click();
  });
  item->trigger();
  for (int i = 0; i < 100 && !fs::exists(out / "c.txt"); ++i) QTest::qWait(20);
  SetMessagePresenter(&presenter);

  EXPECT_TRUE(formShown);
  EXPECT_EQ(sourceTitle, kBatConvSourceCaption);
  EXPECT_EQ(destinationTitle, kBatConvDestinationCaption);
  EXPECT_TRUE(lossAsked);
  EXPECT_NE(lossText.find("b.rtf"), std::string::npos) << lossText;
  EXPECT_NE(lossText.find("Font formatting"), std::string::npos) << lossText;
  EXPECT_EQ(testsupport::ReadFileBytes(out / "a" / "b.txt").substr(0, 16), "Some bold words.");
  EXPECT_EQ(testsupport::ReadFileBytes(out / "c.txt").substr(0, 6), "Plain.");
  EXPECT_FALSE(fs::exists(out / "c.rtf"));
  auto* status = MainForm().findChild<QLabel*>(QStringLiteral("StatusMessage"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text().toStdString(), "Converting document 2 of 2 (c.rtf) ...");
  EXPECT_FALSE(status->isVisible()) << "the normal panels are back";
  EXPECT_EQ(Options().LoadSave.BatConv_DestFmt, "TXT");
  EXPECT_TRUE(Options().LoadSave.BatConv_InclSubFldrs);

  // The dialog is kept: the next use shows the last choices.
  bool again = false;
  programtest::TOnNextModal<TBatConvForm> second([&](TBatConvForm& dialog) {
    again = true;
    EXPECT_TRUE(dialog.TypeBoxes[0]->isChecked());
    EXPECT_EQ(dialog.SrcPathEdt->text().toStdString(), in.string());
    EXPECT_EQ(dialog.DestFmtCmbBx->currentText().toStdString(), "TXT");
    dialog.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  item->trigger();
  QTest::qWait(20);
  EXPECT_TRUE(again);
}

}  // namespace
