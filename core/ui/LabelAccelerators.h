#pragma once
// A label's accelerator that focuses a combo box also drops the combo box's list, so the
// keyboard reaches the choices at once. Install it on the application.
#include <QObject>

class TLabelAccelerators : public QObject {
public:
  explicit TLabelAccelerators(QObject* parent = nullptr) : QObject(parent) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
