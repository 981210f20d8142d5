#pragma once
// The password dialog and the status bar as a load or a long operation drives them: the
// passwords a person types are scripted, everything shown is recorded.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "files/DocOpening.h"

namespace testsupport {

class TScriptedLoadUi : public TLoadUi {
public:
  std::deque<std::string> Passwords;
  int PasswordQuestions = 0;
  // Paths shortened to their file names; else shown whole.
  bool ShortenToFileName = true;
  int64_t ProgressTotal = -1;
  int64_t ProgressDone = -1;
  std::string ProgressText;
  int ProgressStarts = 0;
  int ProgressEnds = 0;
  // The progress as shown: "start <total> <text>", "step <done>", "end" or "end filled".
  std::vector<std::string> Log;
  int Mode = 0;
  std::string StatusText;

  bool AskPasswordForOpening(std::string& password) override {
    ++PasswordQuestions;
    if (Passwords.empty()) return false;
    password = Passwords.front();
    Passwords.pop_front();
    return true;
  }
  std::string ShortenPath(const std::filesystem::path& path) override {
    return ShortenToFileName ? path.filename().string() : path.string();
  }
  void StartProgress(int64_t total, const std::string& text) override {
    ProgressTotal = total;
    ProgressText = text;
    ++ProgressStarts;
    Log.push_back("start " + std::to_string(total) + " " + text);
  }
  void SetProgress(int64_t done) override {
    ProgressDone = done;
    Log.push_back("step " + std::to_string(done));
  }
  void EndProgress(bool fill) override {
    ++ProgressEnds;
    Log.push_back(fill ? "end filled" : "end");
  }
  int StatusMode() const override { return Mode; }
  void SetStatusMode(int mode) override { Mode = mode; }
  void SetStatusText(const std::string& text) override { StatusText = text; }
};

}  // namespace testsupport
