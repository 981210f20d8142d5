#pragma once
// A label's accelerator that focuses a combo box of choices also drops the combo box's list, so
// the keyboard reaches the choices at once (an editable one keeps the keys for its text). Install
// it on the application.
#include <QObject>

class QWidget;

// Drops the list of a combo box that a label's accelerator has just focused (once the focus has
// settled); any other buddy is left as it is. For windows that route their accelerators
// themselves.
void DropListOfAcceleratorBuddy(QWidget* buddy);

class TLabelAccelerators : public QObject {
public:
  explicit TLabelAccelerators(QObject* parent = nullptr) : QObject(parent) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
