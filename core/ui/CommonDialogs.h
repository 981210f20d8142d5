#pragma once
// The desktop's common dialogs behind the file and colour dialogs: Qt's own file dialog (never
// the platform's, so it opens at the remembered size, centred on the screen that holds the main
// window) and Qt's colour dialog with the sixteen custom colours.
#include "core/FileDialogs.h"

class QColor;
class QFileDialog;

class TQtCommonDialogs : public ICommonDialogProvider {
public:
  bool RunFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) override;
  bool RunColorDialog(uint32_t& color, std::array<uint32_t, 16>& customColors) override;

protected:
  // A provider that adds controls to the file dialog: before it shows, and after a choice.
  virtual void CustomizeFileDialog(QFileDialog& /*dialog*/, const TFileDialogRequest& /*request*/) {}
  virtual void FinishFileDialog(QFileDialog& /*dialog*/, TFileDialogAnswer& /*answer*/) {}
};

// COLORREF (0x00BBGGRR) and back.
QColor ColorOfColorRef(uint32_t color);
uint32_t ColorRefOfColor(const QColor& color);
