#pragma once
// A fixture that points HOME and the XDG variables at a temporary folder and gives the program
// a fresh location, so data folders resolve inside the test's own tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/DataLocations.h"
#include "support/TestSupport.h"

class LocationsTest : public testing::Test {
protected:
  void SetUp() override {
    // Loading options moves the current folder into the test's tree, which goes with the test.
    StartFolder = std::filesystem::current_path();
    Home = Dir.Path() / "home";
    std::filesystem::create_directories(Home);
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS", "TMPDIR"}) {
      const char* old = std::getenv(name);
      Saved.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
    }
    setenv("HOME", Home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_DATA_DIRS", (Dir.Path() / "share").c_str(), 1);
    std::filesystem::create_directories(Dir.Path() / "tmp");
    setenv("TMPDIR", (Dir.Path() / "tmp").c_str(), 1);
    UseProgram(Dir.Path() / "bin" / "quillora", false, "");
  }
  void TearDown() override {
    CleanUpTempFiles();
    for (const auto& s : Saved) {
      if (s.present) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
    SetProgramLocation({});
    std::filesystem::current_path(StartFolder);
  }
  void UseProgram(const std::filesystem::path& file, bool portable, const std::string& drive) {
    TProgramLocation location;
    location.ProgramFileName = file.string();
    location.ProgramFolder = file.parent_path().string() + "/";
    location.ProgramDrive = drive;
    location.PortableMode = portable;
    SetProgramLocation(location);
  }
  std::string Docs() const { return (Home / "Documents" / "Quillora").string() + "/"; }

  struct TSaved {
    const char* name;
    std::string value;
    bool present;
  };
  testsupport::TempDir Dir;
  std::filesystem::path Home;
  std::filesystem::path StartFolder;
  std::vector<TSaved> Saved;
};
