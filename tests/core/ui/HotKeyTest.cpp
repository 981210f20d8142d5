/*
 * Types key strokes into a THotKey edit inside a real dialog and checks both the text shown and
 * the number kept. The value packs modifiers in the low byte (Shift 1, Ctrl 4), the key in the
 * next byte and the key of a second stroke in the one above. The dialog has a default button and
 * an accelerated check box, so keys that the edit fails to capture would have a visible effect.
 * Two-stroke keys depend on the installed hot-key services, which tell which strokes are prefixes.
 */
#include "core/ui/HotKey.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/HotKeyServices.h"
#include "support/PrefixHotKeyServices.h"

namespace {

// A dialog as the hot-key dialogs have it: the capture edit, an accelerated check box, OK.
class HotKeyWidget : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Dialog);
    Edit = new THotKey(&Dialog);
    Other = new QLineEdit(&Dialog);
    Box = new QCheckBox(QStringLiteral("&Global"), &Dialog);
    Ok = new QPushButton(QStringLiteral("OK"), &Dialog);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
    layout->addWidget(Edit);
    layout->addWidget(Other);
    layout->addWidget(Box);
    layout->addWidget(Ok);
    Dialog.show();
    QApplication::setActiveWindow(&Dialog);
    Edit->setFocus();
    // Key and focus checks need an active window, so setup waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
  }
  // The services are a local object of one test and are gone by now, so the pointer must not
  // outlive them.
  void TearDown() override { SetHotKeyServices(nullptr); }

  QString Shown() const { return Edit->text(); }

  QDialog Dialog;
  THotKey* Edit = nullptr;
  QLineEdit* Other = nullptr;
  QCheckBox* Box = nullptr;
  QPushButton* Ok = nullptr;
};

TEST_F(HotKeyWidget, CtrlThenShiftThenKBuildsTheCombination) {
  EXPECT_EQ(Shown(), "(None)");
  QTest::keyPress(Edit, Qt::Key_Control);
  EXPECT_EQ(Shown(), "Ctrl+");
  QTest::keyPress(Edit, Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_EQ(Shown(), "Ctrl+Shift+");
  QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Shown(), "Ctrl+Shift+K");
  QTest::keyRelease(Edit, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyRelease(Edit, Qt::Key_Control, Qt::ControlModifier);
  // Letting go of the modifiers leaves a finished combination as it is.
  EXPECT_EQ(Shown(), "Ctrl+Shift+K");
  // 4 | 1 | 0x4B << 8 gives 0x4B05.
  EXPECT_EQ(Edit->HotKey(), uint32_t(4 | 1 | 'K' << 8));
}

TEST_F(HotKeyWidget, LettersAloneAreIgnoredFunctionKeysTabAndEnterAreCaptured) {
  QTest::keyClick(Edit, Qt::Key_A);
  EXPECT_EQ(Shown(), "(None)");
  QTest::keyClick(Edit, Qt::Key_F5);
  EXPECT_EQ(Shown(), "F5");
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_EQ(Shown(), "Tab");
  EXPECT_TRUE(Edit->hasFocus());
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Shown(), "Enter");
  EXPECT_TRUE(Dialog.isVisible());
  // Had Enter reached the default button, the result would be Accepted.
  EXPECT_EQ(Dialog.result(), QDialog::Rejected);
  // Escape clears the edit and is not passed on, or it would close the dialog.
  QTest::keyClick(Edit, Qt::Key_Escape);
  EXPECT_EQ(Shown(), "(None)");
  EXPECT_TRUE(Dialog.isVisible());
}

TEST_F(HotKeyWidget, AnAcceleratorOfTheDialogIsCapturedNotRun) {
  QTest::keyClick(Edit, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(Shown(), "Alt+G");
  EXPECT_FALSE(Box->isChecked());
  EXPECT_TRUE(Edit->hasFocus());
  // With the focus elsewhere the accelerator works as usual.
  Other->setFocus();
  QTest::keyClick(Other, Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(Box->hasFocus());
}

TEST_F(HotKeyWidget, APrefixThenBAndFocusLossDropsHalfAStroke) {
  testsupport::TPrefixHotKeyServices services;  // Ctrl+K starts two-stroke keys
  SetHotKeyServices(&services);
  QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Shown(), "Ctrl+K, ");
  // B alone would be ignored, but after a prefix it completes the second stroke: 0x424B04.
  QTest::keyClick(Edit, Qt::Key_B);
  EXPECT_EQ(Shown(), "Ctrl+K, B");
  EXPECT_EQ(Edit->HotKey(), uint32_t(4 | 'K' << 8 | 'B' << 16));

  QTest::keyClick(Edit, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Shown(), "Ctrl+K, ");
  // Leaving the edit with half a stroke empties it; the earlier Ctrl+K, B does not come back.
  Other->setFocus();
  EXPECT_EQ(Shown(), "(None)");
  EXPECT_EQ(Edit->HotKey(), 0u);
}

TEST_F(HotKeyWidget, SetHotKeyShowsTheValueAndNothingForEscape) {
  Edit->SetHotKey(4 | 0x74 << 8);
  EXPECT_EQ(Shown(), "Ctrl+F5");
  EXPECT_EQ(Edit->cursorPosition(), Shown().size());
  EXPECT_FALSE(Edit->hasSelectedText());
  // Escape is the key that clears the edit, so a value naming it counts as no hot key.
  Edit->SetHotKey(27 << 8);
  EXPECT_EQ(Shown(), "(None)");
  EXPECT_EQ(Edit->HotKey(), 0u);
}

}  // namespace
