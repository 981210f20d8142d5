/*
 * Checks that texts and item lists pass through the wide-string controls unchanged, and that the
 * helpers set hints, cursors and fonts as asked. Texts go in through the UTF-16 setters and come
 * back through the matching getters, with signal spies where a setter has to stay silent. Item
 * lists carry an object pointer beside each string, which must survive the way into a control. The
 * helper tests call their function repeatedly on one widget, so that anything left over from an
 * earlier call would show.
 */
#include "core/ui/WideControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "core/ui/ControlHelpers.h"

namespace {

TEST(WideControls, TextsKeepEveryUtf16Character) {
  // The last character lies above U+FFFF and takes two char16_t units, which must stay together.
  const WideString greek = u"\u03B1\u03B2\u03B3 \U0001F600";
  TEditW edit;
  edit.SetTextW(greek);
  EXPECT_EQ(edit.GetTextW(), greek);
  // Typed characters arrive as they are.
  edit.clear();
  for (char16_t c : {u'\u0436', u'\u0444'}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(&edit, &press);
  }
  EXPECT_EQ(edit.GetTextW(), u"\u0436\u0444");
  edit.setSelection(0, 1);
  edit.ReplaceSel(u"\u03A9");
  EXPECT_EQ(edit.GetTextW(), u"\u03A9\u0444");

  TMemoW memo;
  memo.SetTextW(u"a\u03C9\nb");
  EXPECT_EQ(memo.GetTextW(), u"a\u03C9\nb");
  TLabelW label;
  // With Qt's automatic text format the label would take the tags for markup and show only a bold
  // name.
  label.SetTextW(u"<b>a.rtf</b>");
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.GetTextW(), u"<b>a.rtf</b>");
}

TEST(WideControls, AnEqualTextReportsNoChange) {
  TEditW edit;
  edit.SetTextW(u"same");
  QSignalSpy editSpy(&edit, &QLineEdit::textChanged);
  edit.setCursorPosition(2);
  // QLineEdit::setText moves the cursor to the end, so a cursor still at 2 shows that the equal
  // text was not set again.
  edit.SetTextW(u"same");
  EXPECT_EQ(editSpy.count(), 0);
  EXPECT_EQ(edit.cursorPosition(), 2);
  edit.SetTextW(u"other");
  EXPECT_EQ(editSpy.count(), 1);

  TMemoW memo;
  memo.SetTextW(u"same");
  QSignalSpy memoSpy(&memo, &QPlainTextEdit::textChanged);
  memo.SetTextW(u"same");
  EXPECT_EQ(memoSpy.count(), 0);
}

TEST(WideControls, ItemListsCarryTheirObjects) {
  int a = 1, b = 2, c = 3;
  TWideStringList items;
  items.AddObject(u"\u00E9t\u00E9", &a);
  items.AddObject(u"\u4E2D\u6587", &b);
  items.AddObject(u"plain", &c);

  TComboBoxW combo;
  combo.setEditable(true);
  // Connected before the filling, because Qt makes the first item added to an empty combo box
  // current, which would report a new text.
  QSignalSpy changes(&combo, &QComboBox::currentTextChanged);
  SetComboBoxItemsW(&combo, items);
  EXPECT_EQ(changes.count(), 0);  // filling the list is no user change
  ASSERT_EQ(combo.count(), 3);
  TWideStringList back;
  // GetItemsW has to replace what the list holds; if it only appended, the count would be 4.
  back.Add(u"stale");
  combo.GetItemsW(back);
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.GetString(i), items.GetString(i));
    EXPECT_EQ(back.GetObject(i), items.GetObject(i));
  }
  combo.SetTextW(u"typed \u03C9");
  EXPECT_EQ(combo.GetTextW(), u"typed \u03C9");

  TListBoxW list;
  list.SetItemsW(items);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(1)->text(), QString::fromUtf16(u"\u4E2D\u6587"));
  EXPECT_EQ(list.ItemObject(2), &c);
  // An index past the end gives a null pointer, not an exception.
  EXPECT_EQ(list.ItemObject(5), nullptr);
}

TEST(ControlHelpers, HintOnlyWhenTheTextIsClipped) {
  QLineEdit edit;
  edit.resize(60, 24);
  edit.setText("short");
  SetHintIfTextClipped(&edit);
  EXPECT_TRUE(edit.toolTip().isEmpty());
  edit.setText("a file name far too long to show in a sixty pixel edit.rtf");
  SetHintIfTextClipped(&edit);
  EXPECT_EQ(edit.toolTip(), edit.text());
  // A text that fits must also take away the hint left by the one before.
  edit.setText("ok");
  SetHintIfTextClipped(&edit);
  EXPECT_TRUE(edit.toolTip().isEmpty());
}

TEST(ControlHelpers, SystemCursorsByNumber) {
  QWidget widget;
  SetControlCursor(&widget, 5);
  EXPECT_EQ(widget.cursor().shape(), Qt::SizeHorCursor);
  SetControlCursor(&widget, 6);
  EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor);
  EXPECT_THROW(SetControlCursor(&widget, 20), std::invalid_argument);  // a cursor resource not there
  EXPECT_THROW(SetControlCursor(&widget, 0), std::invalid_argument);
  // The refused numbers left the widget alone: it still has the cursor of the last accepted call.
  EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor);
}

TEST(ControlHelpers, PanelFontGoesToPanelsAndArialToControls) {
  QWidget panel;
  auto* edit = new QLineEdit(&panel);
  auto* sub = new QWidget(&panel);
  auto* inner = new QLineEdit(sub);
  // A widget counts as a panel when it holds other widgets: sub holds inner and takes the panel's
  // font, while the two edits hold nothing and get Arial. QFont::family returns the name asked
  // for, so the fonts need not be installed.
  SetPanelFont(&panel, "Liberation Sans Narrow");
  EXPECT_EQ(panel.font().family(), "Liberation Sans Narrow");
  EXPECT_EQ(edit->font().family(), "Arial");
  EXPECT_EQ(sub->font().family(), "Liberation Sans Narrow");
  EXPECT_EQ(inner->font().family(), "Arial");
  // A control that holds no controls keeps Arial even when it is a plain widget.
  auto* swatch = new QWidget(&panel);
  // swatch was made after the first call and had inherited the panel's font until this one.
  SetPanelFont(&panel, "Liberation Serif");
  EXPECT_EQ(swatch->font().family(), "Arial");
  EXPECT_EQ(sub->font().family(), "Liberation Serif");
}

}  // namespace
