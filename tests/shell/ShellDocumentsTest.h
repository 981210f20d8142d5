/*
 * Gives each dispatcher test a fresh user: the home and program folders point into a temporary
 * directory, and the process-wide options and recent lists are emptied so nothing carries over
 * from an earlier test. Tests create files with Write and open them through the dispatcher, then
 * look at what the recording members saw. A derived fixture that overrides SetUp or TearDown must
 * call these versions too.
 */
#pragma once
// The document dispatcher on its own: a user with a temporary home, the document services, a
// document area and a host that record what they are asked, and scripted messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/ScriptedMessagePresenter.h"
#include "files/DocOpening.h"
#include "platform/FileService.h"
#include "services/DocumentServices.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocPlacement.h"
#include "support/RecordingDispatcherHost.h"
#include "support/TestSupport.h"

class ShellDocumentsTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    TProgramLocation location;
    location.ProgramFileName = (home / "bin/quillora").string();
    location.ProgramFolder = (home / "bin/").string();
    SetProgramLocation(location);
    SetMessagePresenter(&presenter);
    Options() = TOptions();
    OptionsHolder().RecentDocs.Clear();
    OptionsHolder().OpenDoc_Files.Clear();
  }
  // Documents are closed while the scripted presenter is still registered, so a message raised by
  // closing reaches it.
  void TearDown() override {
    while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
    SetMessagePresenter(nullptr);
    SetProgramLocation(TProgramLocation{});
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = home / name;
    testsupport::WriteFileBytes(file, bytes);
    return file;
  }

  testsupport::TempDir home;
  TDocumentServices services;
  TScriptedMessagePresenter presenter;
  TRecordingPlacement placement;
  TRecordingDispatcherHost host;
  // Declared last because it is built from host and placement, which must exist before it and
  // outlive it.
  TDocDispatcher dispatcher{host, placement};
};
