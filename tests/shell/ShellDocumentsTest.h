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
#include "shell/DocDispatcher.h"
#include "shell/DocPlacement.h"
#include "support/TestSupport.h"

class TRecordingPlacement final : public IDocPlacement {
public:
  void AddDocWindow(TDoc& doc, bool maximise) override {
    Added.push_back(&doc);
    Maximised[&doc] = maximise;
  }
  void ActivateDocWindow(TDoc& doc) override { Active = &doc; }
  void SetDocCaption(TDoc& doc, const std::string& caption) override { Captions[&doc] = caption; }
  void RemoveDocWindow(TDoc& doc) override {
    ++Removed;
    Captions.erase(&doc);
    if (Active == &doc) Active = nullptr;
  }
  bool IsLive(const TDoc& doc) const override { return Captions.count(const_cast<TDoc*>(&doc)) > 0; }
  bool IsMaximized(const TDoc& doc) const override {
    auto it = Maximised.find(const_cast<TDoc*>(&doc));
    return it != Maximised.end() && it->second;
  }
  std::vector<TDoc*> Added;
  std::map<TDoc*, bool> Maximised;
  std::map<TDoc*, std::string> Captions;
  TDoc* Active = nullptr;
  int Removed = 0;
};

class TRecordingDispatcherHost final : public IDocDispatcherHost {
public:
  TLoadUi& LoadUi() override { return Ui; }
  void InvalidateCommandStates() override {}
  void UpdateCommandStates() override {}
  void DocListsChanged() override {}
  bool InsertFileAtSelection(TDoc&, const std::filesystem::path& file) override {
    Inserted.push_back(file);
    return true;
  }
  bool InsertHyperlinkToFile(TDoc&, const std::filesystem::path&) override { return true; }
  void CentreForPicture(TDoc&) override {}
  bool AskPasswordForSaving(std::string& password) override {
    password = Password;
    return !Password.empty();
  }
  bool QueryCloseDoc(TDoc&) override { return AllowClose; }
  void ProjectChanged() override {}
  void ExecuteCommand(int32_t command) override { Commands.push_back(command); }
  void PostQuit() override { Quit = true; }

  TSilentLoadUi Ui;
  std::vector<std::filesystem::path> Inserted;
  std::vector<int32_t> Commands;
  std::string Password;
  bool AllowClose = true;
  bool Quit = false;
};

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
  TDocDispatcher dispatcher{host, placement};
};
