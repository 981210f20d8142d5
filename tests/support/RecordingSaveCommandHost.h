#pragma once
// The program around the save commands as a test sets it: the files other documents have open,
// the passwords typed, whether a backup succeeds and the answer of the Document Properties dialog
// are the test's; backups, questions, dropped Safe Copies and offered titles are recorded. Files
// in "/tmp/q" count as the temporary folder; the documents folder is "/home/u/Documents".
#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "files/SaveCommands.h"

namespace testsupport {

class TRecordingSaveCommandHost final : public TSaveCommandHost {
public:
  std::vector<std::filesystem::path> OpenElsewhere;
  std::vector<std::filesystem::path> Backups;
  bool BackupRefused = false;
  std::deque<std::string> Passwords;
  int PasswordQuestions = 0;
  int SafeCopiesDiscarded = 0;

  bool IsOpenElsewhere(const TDoc&, const std::filesystem::path& fileName) override {
    return std::find(OpenElsewhere.begin(), OpenElsewhere.end(), fileName) != OpenElsewhere.end();
  }
  bool AskPasswordForSaving(std::string& password) override {
    ++PasswordQuestions;
    if (Passwords.empty()) return false;
    password = Passwords.front();
    Passwords.pop_front();
    return true;
  }
  bool BackupDocument(TDoc&, const std::filesystem::path& fileName) override {
    Backups.push_back(fileName);
    return !BackupRefused;
  }
  void DiscardSafeCopy(TDoc&) override { ++SafeCopiesDiscarded; }
  bool IsInTemporaryFolder(const std::filesystem::path& fileName) override { return fileName.parent_path() == "/tmp/q"; }
  std::filesystem::path DocumentsFolder() override { return "/home/u/Documents"; }
  std::filesystem::path TemplatesFolder() override { return Templates; }
  bool EditDocProperties(TDocProperties& properties) override {
    OfferedTitles.push_back(properties.Title);
    if (!PropertiesAnswer) return false;
    properties.Subject = u"asked";
    return true;
  }
  std::filesystem::path Templates = "/nonexistent-folder";
  std::vector<WideString> OfferedTitles;
  bool PropertiesAnswer = true;
};

}  // namespace testsupport
