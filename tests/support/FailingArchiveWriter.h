#pragma once
// A ZIP writer whose disk fails: the archive file is created, the entries before FailAt are
// taken and that one is refused; the archive is then given up (Abandon is counted). It stands
// where a full or failing disk would answer.
#include <filesystem>
#include <string_view>

#include "shell/commands/SendDocuments.h"
#include "TestSupport.h"

namespace testsupport {

class TFailingArchiveWriter final : public IArchiveWriter {
public:
  // The entry (counted from 1) that fails.
  int FailAt = 2;
  std::filesystem::path Target;
  int Added = 0, Abandoned = 0;

  bool CreateArchive(const std::filesystem::path& fileName) override {
    WriteFileBytes(fileName, "PK");
    Target = fileName;
    return true;
  }
  bool AddFile(const std::filesystem::path&, std::string_view) override { return ++Added < FailAt; }
  bool Finish() override { return true; }
  void Abandon() override { ++Abandoned; }
};

}  // namespace testsupport
