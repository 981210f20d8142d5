// Text typed under the wrong keyboard layout, converted through Edit's "Convert Between Keyboard
// Layouts..." in the real program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <cstdlib>

#include "core/ui/DlgButtons.h"
#include "editing/TextQueries.h"
#include "language/ui/ChooseKeyLayoutForm.h"
#include "shell/HotKeyManager.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;

class KeyboardLayoutProgramTest : public TProgramTest {
protected:
  // The session's layouts: US English and Russian, as a desktop names them to xkbcommon.
  void SetUp() override {
    setenv("XKB_DEFAULT_LAYOUT", "us,ru", 1);
    setenv("XKB_DEFAULT_VARIANT", ",", 1);
    TProgramTest::SetUp();
  }
  void TearDown() override {
    TProgramTest::TearDown();
    unsetenv("XKB_DEFAULT_LAYOUT");
    unsetenv("XKB_DEFAULT_VARIANT");
  }
  // A dialog opened from within a key press closes on a later pass of its own loop; the pass is
  // run here, bounded, so the test goes on whether or not the loop gets to it first.
  static void UntilClosed(QWidget& form) {
    for (int i = 0; i < 50 && form.isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
  }
  static std::u16string Text(TDoc& doc) {
    const WideString text = GetParagraphTextW(doc, 0);
    return std::u16string(text.begin(), text.end());
  }
};

TEST_F(KeyboardLayoutProgramTest, TextTypedUnderTheWrongLayoutBecomesWhatTheChosenLayoutTypes) {
  ASSERT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClicks(&surface, QStringLiteral("ghbdtn"));
  QTest::keyClick(&surface, Qt::Key_A, Qt::ControlModifier);
  QApplication::processEvents();
  // No menu holds the command: a person gives it a key (as Tools > Hot Keys stores it) or a
  // toolbar button. Ctrl+Shift+L here.
  constexpr uint32_t kCtrlShiftL = 0x04 | 0x01 | (uint32_t('L') << 8);
  ASSERT_LT(HotKeyManager().CommandOfKey(kCtrlShiftL), 0) << "the key is free";
  HotKeyManager().AddKey(3960, kCtrlShiftL);
  struct TKeyBack {
    ~TKeyBack() { HotKeyManager().RemoveKey(3960, kCtrlShiftL); }
  } keyBack;
  const auto convert = [&] {
    surface.setFocus();
    QTest::keyClick(&surface, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
  };

  // Cancel converts nothing.
  bool cancelled = false;
  WhenModal<TChooseKeyLayoutForm>([&](TChooseKeyLayoutForm& form) {
    cancelled = true;
    form.DlgButtons()->Buttons[dbkCancel]->Click();
    UntilClosed(form);
  });
  convert();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(Text(doc).substr(0, 6), u"ghbdtn");

  bool chosen = false;
  WhenModal<TChooseKeyLayoutForm>([&](TChooseKeyLayoutForm& form) {
    chosen = true;
    ASSERT_EQ(form.SrcLayoutLstBx->count(), 2);
    ASSERT_EQ(form.DestLayoutLstBx->count(), 2);
    // The document's language gives the source; the layout before it in the list the other side.
    EXPECT_EQ(form.SrcLayoutLstBx->currentRow(), 0);
    EXPECT_EQ(form.DestLayoutLstBx->currentRow(), 1);
    // Choosing the source's layout as the destination moves the source to the other layout.
    QTest::mouseClick(form.DestLayoutLstBx->viewport(), Qt::LeftButton, {},
                      form.DestLayoutLstBx->visualItemRect(form.DestLayoutLstBx->item(0)).center());
    EXPECT_EQ(form.DestLayoutLstBx->currentRow(), 0);
    EXPECT_EQ(form.SrcLayoutLstBx->currentRow(), 1);
    QTest::mouseClick(form.SrcLayoutLstBx->viewport(), Qt::LeftButton, {},
                      form.SrcLayoutLstBx->visualItemRect(form.SrcLayoutLstBx->item(0)).center());
    EXPECT_EQ(form.SrcLayoutLstBx->currentRow(), 0);
    EXPECT_EQ(form.DestLayoutLstBx->currentRow(), 1);
    KeepPicture(form, "keyboard-layouts-dialog.png");
    // A double click on a layout acts as OK.
    emit form.DestLayoutLstBx->itemDoubleClicked(form.DestLayoutLstBx->item(1));
    UntilClosed(form);
  });
  convert();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(Text(doc).substr(0, 6), u"\u043F\u0440\u0438\u0432\u0435\u0442");  // the same keys under Russian
  KeepPicture(MainForm(), "keyboard-layouts-converted.png");
}

}  // namespace
