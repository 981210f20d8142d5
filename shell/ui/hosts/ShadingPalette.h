#pragma once
// The program's colour palette on the Shading page of "Table Properties": "(None)" on top for
// no shading, then the user's colours, "More Colors..." and "Customize...".
#include <cstdint>
#include <functional>

#include "dialogs/ui/ShadingPalette.h"

class TColorPal;

class TShellShadingPalette final : public IShadingPalette {
public:
  QWidget* Widget(QWidget* parent) override;
  void ShowColour(uint32_t colour) override;
  void SetOnChosen(std::function<void(uint32_t colour)> chosen) override;

private:
  TColorPal* FPalette = nullptr;
  std::function<void(uint32_t colour)> FChosen;
};
