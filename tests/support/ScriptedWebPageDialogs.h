#pragma once
// The Save As Web Page windows as a test answers them: the file chosen (none: cancelled), the form
// filled by the test and saved unless told otherwise, the background picture; warnings and
// opened pages are kept.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/commands/SaveAsWebPage.h"

namespace testsupport {

class TScriptedWebPageDialogs final : public IWebPageDialogs {
public:
  bool ChooseWebPageFile(std::filesystem::path& fileName) override {
    Proposed = fileName;
    if (Answer.empty()) return false;
    fileName = Answer;
    return true;
  }
  bool ShowWebPageForm(TSaveAsWebForm& form) override {
    ++Shown;
    if (Fill) Fill(form);
    return SaveInForm && form.Save();
  }
  bool ChooseBackgroundPicture(std::filesystem::path& file, const std::filesystem::path&) override {
    if (Picture.empty()) return false;
    file = Picture;
    return true;
  }
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  void OpenPage(const std::filesystem::path& page) override { Opened.push_back(page); }
  std::filesystem::path PicturesFolder() override { return Pictures; }

  std::filesystem::path Answer;
  std::filesystem::path Proposed;
  std::filesystem::path Picture;
  std::filesystem::path Pictures = "/nonexistent-pictures";
  bool SaveInForm = true;
  std::function<void(TSaveAsWebForm&)> Fill;
  int Shown = 0;
  std::vector<std::string> Warnings;
  std::vector<std::filesystem::path> Opened;
};

}  // namespace testsupport
