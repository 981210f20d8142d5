#pragma once
// Web pictures as a test scripts them: every fetch is recorded (its address and the file it
// fills) and checked to ask for the linked-picture limits into a file that exists; it writes the
// bytes given and succeeds, or fails when told to. A test may run something while a fetch is
// under way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/LoadFixups.h"

namespace testsupport {

class TScriptedPictureDownloader final : public TPictureDownloader {
public:
  bool Succeed = true;
  std::string Bytes;
  std::function<void()> During;
  std::vector<std::string> Urls;
  std::vector<std::filesystem::path> Files;

  bool Download(const std::string& url, const std::filesystem::path& file, int64_t maxBytes, int32_t timeoutSeconds,
                uint32_t, uint32_t&) override {
    Urls.push_back(url);
    EXPECT_EQ(maxBytes, kMaxLinkedPictureBytes);
    EXPECT_EQ(timeoutSeconds, kLinkedPictureTimeout);
    EXPECT_TRUE(std::filesystem::exists(file));
    Files.push_back(file);
    if (!Succeed) return false;
    std::ofstream(file, std::ios::binary) << Bytes;
    if (During) During();
    return true;
  }
};

}  // namespace testsupport
