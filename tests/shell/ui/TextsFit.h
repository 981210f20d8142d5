#pragma once
// The texts of a window that its controls cut off: a label, button, check box, radio button,
// group box title or tab narrower than its text in the control's own font, reaching out of the
// widget that holds it or lying over a control beside it. Each entry names the
// control and its text, so that a failure says what a person could not read.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>

#include <string>
#include <vector>

namespace programtest {

// The text as shown: an access letter's ampersand takes no room.
inline QString ShownText(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The widest line of a text in a font.
inline int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : ShownText(text).split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

inline std::vector<std::string> ClippedTexts(QWidget& window) {
  std::vector<std::string> clipped;
  const auto note = [&clipped](const QWidget& control, const QString& text, int needed, int has) {
    clipped.push_back(control.metaObject()->className() + std::string(" \"") + text.toStdString() + "\": needs " +
                      std::to_string(needed) + " px, has " + std::to_string(has));
  };
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window)) continue;
    const QFontMetrics metrics = control->fontMetrics();
    // A captioned control reaching out of the widget that holds it is cut off by it (the
    // contents of scrolled areas aside).
    QWidget* holder = control->parentWidget();
    const auto* asLabel = qobject_cast<QLabel*>(control);
    const auto* asButton = qobject_cast<QAbstractButton*>(control);
    const QString caption = asLabel ? asLabel->text() : asButton ? asButton->text() : QString();
    const bool scrolled = holder && (holder->inherits("QAbstractScrollArea") ||
                                     (holder->parentWidget() && holder->parentWidget()->inherits("QAbstractScrollArea")));
    if (!caption.isEmpty() && holder && !scrolled && !holder->rect().contains(control->geometry()))
      note(*control, caption + " (beyond its holder)", control->geometry().right() + 1, holder->width());
    // ... or lying over another control beside it, which hides what runs under it.
    if (!caption.isEmpty() && holder && !scrolled)
      for (QObject* object : holder->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == control || !other->isVisibleTo(&window) || other->isWindow()) continue;
        const QRect overlap = control->geometry().intersected(other->geometry());
        if (overlap.width() > 1 && overlap.height() > 1)
          note(*control, caption + " (under or over a " + other->metaObject()->className() + ")", overlap.width(),
               0);
      }
    if (auto* label = qobject_cast<QLabel*>(control)) {
      if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
      const int needed = TextWidth(metrics, label->text());
      if (needed > inside.width()) note(*label, label->text(), needed, inside.width());
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
      for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        const int needed = TextWidth(metrics, tabs->tabText(i));
        if (tab.right() >= tabs->width() || needed > tab.width())
          note(*tabs, tabs->tabText(i), std::max(needed, tab.right() + 1), std::min(tab.width(), tabs->width() - tab.left()));
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
      const int needed = TextWidth(metrics, group->title()) + 8;
      if (!group->title().isEmpty() && needed > group->width()) note(*group, group->title(), needed, group->width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (button->text().isEmpty()) continue;
      int needed = TextWidth(metrics, button->text());
      if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        // The indicator and the gap after it come first.
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QStyle* style = button->style();
        needed += style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                  style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
                                     button);
        if (needed > button->width()) note(*button, button->text(), needed, button->width());
      } else if (needed + 2 > button->width()) {
        note(*button, button->text(), needed + 2, button->width());
      }
    }
  }
  return clipped;
}

}  // namespace programtest
