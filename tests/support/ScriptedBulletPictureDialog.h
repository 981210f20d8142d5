#pragma once
// The Open Picture dialog of the bullet picture chooser answered by a test: every request is
// kept; the next answer is a file (with the kind its filter stands for) or a cancel.
#include <filesystem>
#include <optional>
#include <vector>

#include "dialogs/BulletPictureChooser.h"
#include "pictures/PictureFiles.h"

namespace testsupport {

class TScriptedBulletPictureDialog final : public IBulletPictureDialog {
public:
  bool ChoosePictureFile(TBulletPictureRequest& request) override {
    Requests.push_back(request);
    if (!Answer) return false;
    request.FileName = *Answer;
    request.Kind = AnswerKind;
    return true;
  }
  std::filesystem::path PicturesFolder() override { return Pictures; }

  // nullopt: the dialog is cancelled.
  std::optional<std::filesystem::path> Answer;
  int32_t AnswerKind = kDetectPictureKind;
  std::filesystem::path Pictures = "/pictures-of-the-user";
  std::vector<TBulletPictureRequest> Requests;
};

}  // namespace testsupport
