#pragma once
// The colour palette of the table properties' Shading page: the program's own palette, which the
// opener of the dialog provides (the dialogs stand below the shell that owns it).
#include <cstdint>
#include <functional>

class QWidget;

class IShadingPalette {
public:
  virtual ~IShadingPalette() = default;
  // The palette's widget, made a child of parent on the first call.
  virtual QWidget* Widget(QWidget* parent) = 0;
  // Shows the colour as chosen; 0x80000000 (cells that differ) chooses none. Colours not in
  // the palette rebuild its buttons so that it holds them.
  virtual void ShowColour(uint32_t colour) = 0;
  // Called with the colour a person picks (0xFF000000: none).
  virtual void SetOnChosen(std::function<void(uint32_t colour)> chosen) = 0;
};
