#pragma once
// The clip folders of picture bullets as a test lays them out: the regular files of
// "<root>/Images/<name>", in name order, stand for the clips of that folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dialogs/ListGallery.h"

namespace testsupport {

class TFixedBulletPictureFolders final : public IBulletPictureFolders {
public:
  explicit TFixedBulletPictureFolders(std::filesystem::path root) : Root(std::move(root)) {}

  std::vector<std::filesystem::path> FolderClips(const std::string& name) override {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(Root / "Images" / name, error), end; !error && it != end;
         it.increment(error))
      if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    return files;
  }

  std::filesystem::path Root;
};

}  // namespace testsupport
