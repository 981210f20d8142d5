#pragma once
// Runs the format checks over bytes held by a fake file, as the loader would after opening.
#include <memory>
#include <string>

#include "LoadFakes.h"
#include "files/LoadState.h"
#include "platform/FakeFileService.h"

namespace loadfakes {

class TDetection {
public:
  explicit TDetection(const std::string& bytes) {
    Files.AddFile("/file", bytes);
    Services.Files = &Files;
    Services.Ui = &Ui;
    Options.FileName = "/file";
    Opened = Files.OpenReadOnly("/file");
    State = std::make_unique<TLoadState>(Doc, Options, Services);
    State->FormatCheckPhase = true;
    State->StartFileWindow(*Opened.File, static_cast<int64_t>(bytes.size()));
  }
  TLoadState& State_() { return *State; }

  TFakeFileService Files;
  TScriptedUi Ui;
  TFakeDoc Doc;
  TDocOpeningOptions Options;
  TLoadServices Services;
  TFileOpenResult Opened;
  std::unique_ptr<TLoadState> State;
};

}  // namespace loadfakes
