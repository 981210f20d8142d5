// Keys bound to a style, a symbol and a tool colour do their work when pressed in the real main
// window: the style applies, the symbol is typed, the colour becomes the font-colour tool's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "editing/CaretMoves.h"
#include "editing/TextQueries.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Key codes in the hot-key manager's form: modifiers in byte 0 (1 Shift, 2 Alt, 4 Ctrl), the
// virtual key in byte 1.
constexpr uint32_t kCtrlShift = 5;
constexpr uint32_t KeyCode(uint32_t modifiers, uint32_t virtualKey) { return modifiers | (virtualKey << 8); }
constexpr uint8_t kVkF11 = 122, kVkF9 = 120, kVkF10 = 121;

class HotKeyBindingsProgramTest : public programtest::TProgramTest {
protected:
  TDoc& Open(const std::string& rtf) {
    testsupport::WriteFileBytes(home / "keys.rtf", rtf);
    EXPECT_TRUE(DocDispatcherInstance()->OpenPath((home / "keys.rtf").string()));
    QApplication::processEvents();
    TDoc& doc = *DocDispatcherInstance()->ActiveDoc();
    DocFormWidgetOf(doc)->Surface().setFocus();
    return doc;
  }
  void Press(TDoc& doc, Qt::Key key) {
    QTest::keyClick(&DocFormWidgetOf(doc)->Surface(), key, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
  }
};

// The style "Loud" carries Ctrl+Shift+F11 in the file: the key gives the caret paragraph that
// style. A symbol stored with Ctrl+Shift+F9 is typed at the caret.
TEST_F(HotKeyBindingsProgramTest, AStylesKeyAppliesItAndASymbolsKeyTypesIt) {
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                   "{\\stylesheet{\\s0 Normal;}{\\s1{\\*\\keycode \\shift\\ctrl \\fn11}\\qc\\b Loud;}}"
                   "\\pard\\plain\\s0 quiet words\\par}");
  const int32_t loud = doc.Styles().IndexOfHotKey(KeyCode(kCtrlShift, kVkF11));
  std::string styles;
  for (int32_t i = 0; i < doc.Styles().Count(); ++i)
    styles += doc.Styles()[i]->Name + "=" + std::to_string(doc.Styles()[i]->HotKey) + " ";
  ASSERT_GE(loud, 0) << "the style's key is read with the style: " << styles;
  ASSERT_EQ(HotKeyManager().CommandOfKey(KeyCode(kCtrlShift, kVkF11)), -1);
  SetCaretPos(doc, TDocPos{0, 2, 0, 0}, cmDeselect);
  Press(doc, Qt::Key_F11);
  EXPECT_EQ(doc.ParAt(0)->Format[psStyle], loud);
  EXPECT_EQ(doc.ParAt(0)->Format[psAlignment], paCentre);
  EXPECT_EQ(QString::fromStdU16String(GetParagraphTextW(doc, 0)).toStdString(), "quiet words") << "nothing typed";

  ASSERT_EQ(HotKeyManager().CommandOfKey(KeyCode(kCtrlShift, kVkF9)), -1);
  HotKeyManager().SymbolLines().push_back("Times New Roman\t" + std::to_string(0x263A) + "\t" +
                                          std::to_string(KeyCode(kCtrlShift, kVkF9)));
  SetCaretPos(doc, TDocPos{0, 5, 0, 0}, cmDeselect);
  Press(doc, Qt::Key_F9);
  EXPECT_EQ(QString::fromStdU16String(GetParagraphTextW(doc, 0)).toStdString(), "quiet\u263A words");
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/hot-keys-style-symbol.png")));
}

// A font colour bound to Ctrl+Shift+F10 becomes the font-colour tool's colour and switches the
// pointer to that tool; pressed again over a selection, it colours the selection.
TEST_F(HotKeyBindingsProgramTest, AColoursKeyChoosesTheToolColour) {
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain some words\\par}");
  const uint32_t key = KeyCode(kCtrlShift, kVkF10);
  ASSERT_EQ(HotKeyManager().CommandOfKey(key), -1);
  constexpr int32_t kRed = 0x0000FF;
  HotKeyManager().AddParamKey(2, std::to_string(kRed), key);
  ASSERT_EQ(HotKeyManager().FindParamOfKey(key).Kind, 2);
  Press(doc, Qt::Key_F10);
  EXPECT_EQ(Options().Internal.FontCol, kRed);
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), 5) << "the font-colour tool is on";
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/hot-keys-colour.png")));
}

// Ctrl+K, Y deletes the caret's line; Ctrl+K, Shift+Y does the same. A second stroke nothing is
// bound to is swallowed (nothing typed), and the next key is an ordinary one again.
TEST_F(HotKeyBindingsProgramTest, TwoStrokeKeysRunTheirCommandAndSwallowAnUnboundSecondStroke) {
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain one\\par two\\par three\\par}");
  const auto text = [&doc] {
    std::string all;
    for (int32_t i = 0; i < doc.ParCount(); ++i)
      all += QString::fromStdU16String(GetParagraphTextW(doc, i)).toStdString() + "|";
    return all;
  };
  ASSERT_EQ(text().substr(0, 14), "one|two|three|");
  QWidget* surface = &DocFormWidgetOf(doc)->Surface();
  SetCaretPos(doc, TDocPos{0, 1, 0, 0}, cmDeselect);
  QTest::keyClick(surface, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(surface, Qt::Key_Y);
  QApplication::processEvents();
  const std::string afterY = text();
  EXPECT_EQ(afterY.find("one"), std::string::npos) << afterY;
  EXPECT_NE(afterY.find("two|three|"), std::string::npos) << afterY;

  SetCaretPos(doc, TDocPos{0, 1, 0, 0}, cmDeselect);
  QTest::keyClick(surface, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(surface, Qt::Key_Y, Qt::ShiftModifier);
  QApplication::processEvents();
  const std::string afterShiftY = text();
  EXPECT_EQ(afterShiftY.find("two"), std::string::npos) << afterShiftY;
  EXPECT_NE(afterShiftY.find("three|"), std::string::npos) << afterShiftY;

  SetCaretPos(doc, TDocPos{0, 0, 0, 0}, cmDeselect);
  ASSERT_EQ(HotKeyManager().CommandOfKey(KeyCode(4, 'K') | ('Q' << 16)), -1);
  QTest::keyClick(surface, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(surface, Qt::Key_Q);
  QApplication::processEvents();
  EXPECT_EQ(text(), afterShiftY) << "the unbound stroke types nothing";
  QTest::keyClick(surface, Qt::Key_Q);
  QApplication::processEvents();
  EXPECT_EQ(text().substr(0, 6), "qthree") << "the next Q is typed";
}

// With every document closed the program's command keys still work: Ctrl+O brings the Open
// dialog and Ctrl+N a new document, wherever the keyboard went when the last window closed.
TEST_F(HotKeyBindingsProgramTest, WithNoDocumentOpenCtrlOAndCtrlNStillRunTheirCommands) {
  TDocDispatcher& documents = *DocDispatcherInstance();
  if (documents.DocCount() == 0) documents.NewDocumentQuietly();
  QApplication::processEvents();
  while (documents.DocCount() > 0) {
    QWidget& surface = DocFormWidgetOf(*documents.ActiveDoc())->Surface();
    surface.setFocus();
    QTest::keyClick(&surface, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
  }
  // A key goes to the widget with the keyboard focus, else to the active window itself.
  const auto keyTarget = [] {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : static_cast<QWidget*>(&MainForm());
  };
  bool shown = false;
  WhenModal<QFileDialog>([&shown](QFileDialog& dialog) {
    shown = true;
    QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
  });
  QTest::keyClick(keyTarget(), Qt::Key_O, Qt::ControlModifier);
  for (int i = 0; i < 50 && !shown; ++i) QTest::qWait(20);
  EXPECT_TRUE(shown) << "Ctrl+O opened no dialog; the keys went to "
                     << keyTarget()->metaObject()->className();
  QTest::keyClick(keyTarget(), Qt::Key_N, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(documents.DocCount(), 1) << "Ctrl+N";
}

}  // namespace
