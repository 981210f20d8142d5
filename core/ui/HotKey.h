#pragma once
// The edit in which the user presses a key combination to give it to a command (the hot-key,
// AutoCorrect and symbol dialogs). While it has the focus it takes every key: Tab, Enter and
// Escape do not reach the dialog, and no shortcut or accelerator of the dialog fires.
#include <QLineEdit>

#include "core/HotKeyCapture.h"

class THotKey : public QLineEdit {
  Q_OBJECT
public:
  explicit THotKey(QWidget* parent = nullptr);

  void SetHotKey(uint32_t value);
  uint32_t HotKey() const { return FCapture.HotKey(); }
  void SetSupportsComplexHotKeys(bool supports) { FCapture.SupportsComplexHotKeys = supports; }

signals:
  // The key shown changed (a stroke, a release, leaving the control, SetHotKey).
  void HotKeyChanged();

protected:
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void ShowCapture();

  THotKeyCapture FCapture;
  uint32_t FShownKey = 0;
};
