#pragma once
// The desktop's common dialogs behind the file and colour dialogs: Qt's own file dialog (never
// the platform's, so it opens at the remembered size, centred on the screen that holds the main
// window) and Qt's colour dialog with the sixteen custom colours.
#include "core/FileDialogs.h"

class QColor;

class TQtCommonDialogs : public ICommonDialogProvider {
public:
  bool RunFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) override;
  bool RunColorDialog(uint32_t& color, std::array<uint32_t, 16>& customColors) override;
};

// COLORREF (0x00BBGGRR) and back.
QColor ColorOfColorRef(uint32_t color);
uint32_t ColorRefOfColor(const QColor& color);
