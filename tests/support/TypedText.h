#pragma once
// Text typed into a widget as a keyboard with the script's layout sends it: one key press and
// release per character, carrying the character's text (QTest's key clicks know ASCII only).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

inline void TypeText(QWidget& widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is one character: one key.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(&widget, &release);
    i += length - 1;
  }
}

}  // namespace testsupport
