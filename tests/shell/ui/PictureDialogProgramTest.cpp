// The Picture dialog in the real program: a picture's context menu (the Menu key at the selected
// picture) offers "Picture...", which scales the picture to 50 % with its aspect locked; one
// Ctrl+Z gives the picture its size back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <filesystem>

#include "core/MeasureUnits.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ObjectFormatForm.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "editing/Selection.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;

namespace {

class PictureDialogProgramTest : public programtest::TProgramTest {
protected:
  PictureDialogProgramTest() : TProgramTest(1000, 700) {}
};

TEST_F(PictureDialogProgramTest, APicturesContextMenuScalesItToHalfAndOneUndoRestoresIt) {
  TDoc* doc = OpenCopyWithCtrlO(testsupport::DataDir() / "rtf" / "picture.rtf");
  ASSERT_NE(doc, nullptr);
  // The PNG picture of the first paragraph (the second picture there).
  TDocObject* picture = nullptr;
  int32_t at = -1;
  for (int32_t ch = 0; ch < doc->ParAt(0)->CharCount(); ++ch) {
    TDocObject* object = GetObjectAt(*doc, TDocPos{0, ch, 0, 0});
    if (object && object->Image && object->Image->Kind == pkPng) {
      picture = object;
      at = ch;
    }
  }
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->HScale, 100);
  ASSERT_EQ(picture->VScale, 100);
  SetSelection(*doc, 0, at, 0, at + 1, 0);
  doc->Edit.Caret = TDocPos{0, at, 0, 0};

  TDocFormWidget::SetPopupsModal(false);
  QMenu* menu = programtest::OpenContextMenu(*doc);
  ASSERT_NE(menu, nullptr);
  QAction* format = programtest::MenuActionOf(*menu, 15000);
  ASSERT_NE(format, nullptr) << "the picture's own menu";
  EXPECT_TRUE(format->isEnabled());
  KeepPicture(*menu, "picture-context-menu.png");
  bool shown = false;
  programtest::TOnNextModal<TObjectFormatForm> answer([&](TObjectFormatForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Picture"));
    EXPECT_EQ(form.GraphFormatLbl->text(), QStringLiteral("Graphic format: PNG"));
    EXPECT_EQ(form.OrigSizeLbl->text(), QStringLiteral("Original size in pixels: 64 x 64"));
    EXPECT_TRUE(form.LockAspectChkBx->isChecked());
    EXPECT_EQ(form.ZoomWidthEdt->Value(), 100);
    form.ZoomWidthEdt->setFocus();
    form.ZoomWidthEdt->selectAll();
    QTest::keyClicks(form.ZoomWidthEdt, QStringLiteral("50"));
    EXPECT_EQ(form.ZoomHeightEdt->Value(), 50) << "the lock takes the height along";
    QApplication::processEvents();
    KeepPicture(form, "picture-dialog.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  menu->hide();
  format->trigger();
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(20);
  TDocFormWidget::SetPopupsModal(true);
  ASSERT_TRUE(shown);
  EXPECT_EQ(picture->HScale, 50);
  EXPECT_EQ(picture->VScale, 50);
  doc->RepaintViews();
  QTest::qWait(50);
  KeepPicture(MainForm(), "picture-scaled.png");

  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(picture->HScale, 100);
  EXPECT_EQ(picture->VScale, 100);

  // The width typed as a length: one inch of a 64-pixel (two-thirds of an inch) picture is
  // 150 %, the lock taking the height along.
  SetSelection(*doc, 0, at, 0, at + 1, 0);
  shown = false;
  programtest::TOnNextModal<TObjectFormatForm> sized([&](TObjectFormatForm& form) {
    shown = true;
    const std::string inch = TwipsToMeasurementText(1440);
    form.WidthEdt->setFocus();
    form.WidthEdt->selectAll();
    QTest::keyClicks(form.WidthEdt, QString::fromStdString(inch.substr(0, inch.find_first_not_of("0123456789.,"))));
    EXPECT_EQ(form.ZoomWidthEdt->Value(), 150);
    EXPECT_EQ(form.ZoomHeightEdt->Value(), 150);
    EXPECT_FALSE(form.HeightEdt->text().isEmpty());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(15000);
  ASSERT_TRUE(shown);
  EXPECT_EQ(picture->HScale, 150);
  EXPECT_EQ(picture->VScale, 150);

  // "Zoom to fit page": the sizes and scales give way to the page, and the picture keeps the flag.
  SetSelection(*doc, 0, at, 0, at + 1, 0);
  shown = false;
  programtest::TOnNextModal<TObjectFormatForm> fit([&](TObjectFormatForm& form) {
    shown = true;
    ASSERT_FALSE(form.FitPageChkBx->isChecked());
    form.FitPageChkBx->click();
    EXPECT_FALSE(form.ZoomWidthEdt->isEnabled());
    EXPECT_FALSE(form.WidthEdt->isEnabled());
    EXPECT_FALSE(form.LockAspectChkBx->isEnabled());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(15000);
  ASSERT_TRUE(shown);
  EXPECT_NE(picture->FitToPage, 0);
}

}  // namespace
