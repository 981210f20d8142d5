#pragma once
// The program around a batch conversion as a test sets it: the passwords typed are the test's
// (none left: the question is cancelled); the status texts shown, the password questions and the
// end of the run and the e-books handed to the converter are recorded.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/documents/BatchConversion.h"

namespace testsupport {

class TRecordingBatchConversionHost final : public IBatchConversionHost {
public:
  std::deque<std::string> Passwords;
  int PasswordQuestions = 0;
  std::vector<std::string> Progress;
  int Ends = 0;
  std::vector<std::filesystem::path> Books;

  void ShowBatchProgress(const std::string& text) override { Progress.push_back(text); }
  void EndBatchProgress() override { ++Ends; }
  bool AskPasswordForSaving(std::string& password) override {
    ++PasswordQuestions;
    if (Passwords.empty()) return false;
    password = Passwords.front();
    Passwords.pop_front();
    return true;
  }
  void BookWritten(const std::filesystem::path& book) override { Books.push_back(book); }
};

}  // namespace testsupport
