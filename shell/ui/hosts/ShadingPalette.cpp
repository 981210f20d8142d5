/*
 * Fits the program's colour buttons to the palette the Shading page expects. The widget is made on
 * the first request and the same one is returned afterwards, whatever parent is passed. Colours
 * come in through ShowColour, which does nothing before the widget exists, and picks go out
 * through FChosen.
 */
#include "shell/ui/hosts/ShadingPalette.h"

#include <QString>

#include "core/Types.h"
#include "shell/ui/ColorPal.h"

namespace {

constexpr uint32_t kMixed = 0x80000000u;
constexpr uint32_t kPaperWhite = 0xFFFFFFu;

}  // namespace

QWidget* TShellShadingPalette::Widget(QWidget* parent) {
  if (FPalette) return FPalette;
  FPalette = new TColorPal(parent);
  FPalette->TopValues[0] = kAutoColor;
  FPalette->TopSwatches[0] = kPaperWhite;
  FPalette->TopCaptions[0] = QStringLiteral("(None)");
  FPalette->CurrentColor = kMixed;
  FPalette->OnChange = [this] {
    // FChosen is looked up at each change, so it may be set after the widget is made.
    if (FChosen && FPalette->CurrentColor != kMixed) FChosen(FPalette->CurrentColor);
  };
  FPalette->BuildButtons();
  return FPalette;
}

void TShellShadingPalette::ShowColour(uint32_t colour) {
  if (!FPalette) return;
  // The colour just picked is among the buttons already; rebuilding them would delete the one
  // being clicked.
  if (colour == kMixed || colour == FPalette->CurrentColor) {
    FPalette->CurrentColor = colour;
    FPalette->UpdateButtonStates();
    return;
  }
  FPalette->CurrentColor = colour;
  FPalette->BuildButtons();
}

void TShellShadingPalette::SetOnChosen(std::function<void(uint32_t colour)> chosen) { FChosen = std::move(chosen); }
