#pragma once
// A document area and a dispatcher host that record what the document dispatcher asks of them
// (the one stand-in of each for tests and benchmarks of the documents without the program).
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/DocOpening.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocPlacement.h"
#include "ScriptedLoadUi.h"

class TRecordingPlacement final : public IDocPlacement {
public:
  void AddDocWindow(TDoc& doc, bool maximise) override {
    Added.push_back(&doc);
    Maximised[&doc] = maximise;
  }
  void ActivateDocWindow(TDoc& doc) override { Active = &doc; }
  void HideDocWindow(TDoc& doc) override {
    Hidden.push_back(&doc);
    Captions.erase(&doc);
  }
  void SetDocCaption(TDoc& doc, const std::string& caption) override { Captions[&doc] = caption; }
  void RemoveDocWindow(TDoc& doc) override {
    if (OnRemove) OnRemove(doc);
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
  std::vector<TDoc*> Hidden;
  std::function<void(TDoc&)> OnRemove;  // sees the document as its window goes
};

class TRecordingDispatcherHost final : public IDocDispatcherHost {
public:
  TLoadUi& LoadUi() override { return Ui; }
  void InvalidateCommandStates() override {}
  void UpdateCommandStates() override {}
  void DocListsChanged() override { ++ListChanges; }
  void LastDocumentClosed() override { ++LastClosed; }
  int LastClosed = 0;
  void DocOpened(TDoc& doc) override { Opened.push_back(&doc); }
  void DocClosing(TDoc& doc) override { Closing.push_back(&doc); }
  int ListChanges = 0;
  std::vector<TDoc*> Opened, Closing;  // DocOpened and DocClosing, in order
  bool InsertFileAtSelection(TDoc& doc, const std::filesystem::path& file) override {
    Inserted.push_back(file);
    if (InsertAction) InsertAction(doc, file);
    return true;
  }
  bool InsertHyperlinkToFile(TDoc& doc, const std::filesystem::path& file) override {
    Linked.push_back(file);
    if (InsertAction) InsertAction(doc, file);
    return true;
  }
  // What an insertion does to the document besides being recorded (nothing by default).
  std::function<void(TDoc&, const std::filesystem::path&)> InsertAction;
  std::vector<std::filesystem::path> Linked;
  void CentreForPicture(TDoc&) override {}
  bool EditDocProperties(TDocProperties&) override {
    ++PropertyDialogs;
    return true;
  }
  int PropertyDialogs = 0;
  bool AskPasswordForSaving(std::string& password) override {
    password = Password;
    return !Password.empty();
  }
  // Refuses while AllowClose is off and for the documents it is told to keep.
  bool QueryCloseDoc(TDoc& doc) override {
    CloseQueries.push_back(&doc);
    return AllowClose && Refused.count(&doc) == 0;
  }
  std::vector<TDoc*> CloseQueries;
  std::set<TDoc*> Refused;
  TDoc& VavuroRuzeDocument() override { return VavuroRuze ? *VavuroRuze : IDocDispatcherHost::VavuroRuzeDocument(); }
  TDoc* VavuroRuze = nullptr;
  void ProjectChanged() override { ++ProjectChanges; }
  int ProjectChanges = 0;
  void ExecuteCommand(int32_t command) override { Commands.push_back(command); }
  void PostQuit() override { Quit = true; }
  void AssociateExtension(const std::string& extension) override { Associated.push_back(extension); }

  // Paths are shown whole.
  testsupport::TScriptedLoadUi Ui = [] {
    testsupport::TScriptedLoadUi ui;
    ui.ShortenToFileName = false;
    return ui;
  }();
  std::vector<std::filesystem::path> Inserted;
  std::vector<int32_t> Commands;
  std::vector<std::string> Associated;
  std::string Password;
  bool AllowClose = true;
  bool Quit = false;
};
