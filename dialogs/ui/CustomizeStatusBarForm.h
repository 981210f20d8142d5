#pragma once
// "Status Bar": which panels the status bar shows. Every check or uncheck applies at once; Cancel
// puts the panels shown before back.
#include <cstdint>
#include <functional>

#include "core/ui/Forms.h"

class QListWidget;

class TCustomizeStatusBar : public TStdDlgForm {
  Q_OBJECT
public:
  TCustomizeStatusBar(QWidget* parent, int32_t panels, std::function<void(int32_t panels)> apply);

  QListWidget* ChkLstBx;
  int32_t Panels() const;

private:
  std::function<void(int32_t)> FApply;
};

// Runs the dialog on the panel set; apply shows a set (during the dialog and after Cancel).
// True on OK, panels then holding the choice.
bool CustomizeStatusBar(int32_t& panels, std::function<void(int32_t panels)> apply);
