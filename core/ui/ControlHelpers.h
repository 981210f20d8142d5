#pragma once
// Small helpers on controls that dialogs and panels share.
#include <QString>

#include <string>

class QLineEdit;
class QWidget;

// The edit's tooltip becomes its text when the text is wider than the edit can show, else none.
void SetHintIfTextClipped(QLineEdit* edit);

// The edit's text as UTF-8 into target (a password: target's old bytes and the copies made on the
// way are overwritten before they go).
void TakeSecretText(const QLineEdit* edit, std::string& target);

// The control's cursor by the program's cursor number, shown at once: 1 arrow, 2 size NE-SW,
// 3 size N-S, 4 size NW-SE, 5 size W-E, 6 wait, 7 no. The program's own cursors (8 and up) come
// from its cursor resources; a number without a cursor throws std::invalid_argument naming it.
void SetControlCursor(QWidget* control, int cursorNumber);

// The panel's font becomes fontName; its child controls get "Arial", except child panels (controls
// that hold controls), which are treated the same way and so end with fontName.
void SetPanelFont(QWidget* panel, const QString& fontName);
