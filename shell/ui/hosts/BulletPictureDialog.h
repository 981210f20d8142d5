#pragma once
// The bullet picture chooser's dialog in the program: the main window's "Open Picture" dialog
// with its filter of every picture type, its folder history and picture preview, one file only;
// the current folder is the same afterwards.
#include "dialogs/BulletPictureChooser.h"

class TShellBulletPictureDialog final : public IBulletPictureDialog {
public:
  bool ChoosePictureFile(TBulletPictureRequest& request) override;
  // The desktop's pictures folder.
  std::filesystem::path PicturesFolder() override;
};
