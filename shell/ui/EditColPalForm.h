#pragma once
// "Customize Colors": the custom palette's colours in a list, with new, change, delete, move and
// restore; OK makes the list the palette.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/toolbars/ColorPalette.h"

class QListWidget;
class QPushButton;

class TEditColPalFrm : public QDialog {
  Q_OBJECT
public:
  // runColorDialog: the colour dialog, starting at the colour; true on OK.
  TEditColPalFrm(const std::vector<uint32_t>& customPalette, std::function<bool(uint32_t&)> runColorDialog,
                 QWidget* parent = nullptr);

  TColorPaletteEdit Edit;
  QListWidget& List() { return *FList; }
  QPushButton* NewButton = nullptr;
  QPushButton* ChangeButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* UpButton = nullptr;
  QPushButton* DownButton = nullptr;
  QPushButton* RestoreButton = nullptr;

private:
  void Refill();
  std::function<bool(uint32_t&)> FRunColorDialog;
  QListWidget* FList = nullptr;
};

// Runs the editor on the palette (automatic entry first); true when it was changed with OK.
bool EditColorPalette(std::vector<uint32_t>& customPalette, std::function<bool(uint32_t&)> runColorDialog);
// The palette editor on the option store's custom palette (the 40 built-in colours when it has
// none yet); true when OK stored the edited palette.
bool EditOptionsColorPalette(std::function<bool(uint32_t&)> runColorDialog);
