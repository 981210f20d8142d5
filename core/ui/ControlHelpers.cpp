/*
 * Stateless helpers that work directly on the control they are given: its tooltip, cursor and
 * fonts, and the text of an edit. SetPanelFont is the one that goes down the widget tree, calling
 * itself for each child that has children of its own.
 */
#include "core/ui/ControlHelpers.h"

#include <string.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace {

// A panel: a control that holds controls of its own.
bool IsPanel(const QWidget* widget) { return !widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty(); }

}  // namespace

void SetHintIfTextClipped(QLineEdit* edit) {
  const QString text = edit->text();
  const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right();
  edit->setToolTip(edit->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

void SetControlCursor(QWidget* control, int cursorNumber) {
  static constexpr Qt::CursorShape kSystemCursors[] = {
      Qt::ArrowCursor,    Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeFDiagCursor,
      Qt::SizeHorCursor,  Qt::WaitCursor,      Qt::ForbiddenCursor,
  };
  // Numbers start at 1 and the table at index 0: number 7 reads entry 6, while 0 and 8 throw here,
  // before the control is touched.
  if (cursorNumber < 1 || cursorNumber > static_cast<int>(std::size(kSystemCursors)))
    throw std::invalid_argument("no cursor resource for cursor number " + std::to_string(cursorNumber));
  control->setCursor(kSystemCursors[cursorNumber - 1]);
}

void SetPanelFont(QWidget* panel, const QString& fontName) {
  QFont font = panel->font();
  font.setFamily(fontName);
  panel->setFont(font);
  const QList<QWidget*> children = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    QFont arial = (*child)->font();
    arial.setFamily(QStringLiteral("Arial"));
    (*child)->setFont(arial);
    // A child panel has Arial only until this call, which puts fontName on it and goes on to its
    // children.
    if (IsPanel(*child)) SetPanelFont(*child, fontName);
  }
}

void TakeSecretText(const QLineEdit* edit, std::string& target) {
  QString text = edit->text();
  QByteArray bytes = text.toUtf8();
  // The old bytes are cleared first: assign may move to a larger buffer and free the old one with
  // its contents still in it.
  explicit_bzero(target.data(), target.size());
  target.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  bytes.fill('\0');
  text.fill(QChar(0));
}
