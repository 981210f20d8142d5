#pragma once
// Fakes for the loader's seams: a document, a scripted shell (messages, progress, password)
// and dispatcher, and a toy cipher.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Par.h"
#include "files/DocOpening.h"
#include "platform/FileService.h"

namespace loadfakes {

class TFakeDoc : public TLoadTarget {
public:
  TFakeDoc() { Pars.push_back(std::make_unique<TPar>(nullptr)); }

  bool HasState(TDocLoadState state) const override { return (States & state) != 0; }
  void SetState(TDocLoadState state, bool on) override { States = on ? States | state : States & ~state; }
  void SetFile(std::unique_ptr<TOpenFile> file) override { File_ = std::move(file); }
  TOpenFile* File() const override { return File_.get(); }
  const std::filesystem::path& FileName() const override { return Name; }
  void SetFileName(const std::filesystem::path& name) override { Name = name; }
  void SetFormat(int32_t format) override { Format = format; }
  void SetFileSize(int64_t size) override { FileSize = size; }
  const std::string& ScrambledPassword() const override { return Password; }
  void SetScrambledPassword(const std::string& password) override { Password = password; }
  int32_t TextCharset() const override { return Charset; }
  int32_t LanguageCoding() const override { return Coding; }
  void SetLanguageCoding(int32_t value) override { Coding = value; }
  int32_t ParCount() const override { return static_cast<int32_t>(Pars.size()); }
  TPar* ParAt(int32_t index) const override {
    return index >= 0 && index < ParCount() ? Pars[static_cast<size_t>(index)].get() : nullptr;
  }
  TPar* AppendPar() override {
    Pars.push_back(std::make_unique<TPar>(nullptr));
    return Pars.back().get();
  }
  void DeleteLastPar() override { Pars.pop_back(); }
  void AdoptTemplate(TLoadTarget&) override { ++TemplatesAdopted; }
  void FinishLoad(TLoadState&, int32_t caretPar, int32_t caretChar) override {
    Finished = true;
    CaretPar = caretPar;
    CaretChar = caretChar;
  }
  void AdoptSafeCopy(const std::filesystem::path& path) override {
    SafeCopy = path;
    SafeCopyFile = std::move(File_);
  }

  uint32_t States = 0;
  std::unique_ptr<TOpenFile> File_;
  std::filesystem::path Name;
  int32_t Format = -2;
  int64_t FileSize = -1;
  std::string Password;
  int32_t Charset = 0;
  int32_t Coding = 0;
  std::vector<std::unique_ptr<TPar>> Pars;
  int TemplatesAdopted = 0;
  bool Finished = false;
  int32_t CaretPar = -1;
  int32_t CaretChar = -1;
  std::filesystem::path SafeCopy;
  std::unique_ptr<TOpenFile> SafeCopyFile;
};

struct TShownMessage {
  std::string Text;
  int Kind = 0;
  uint32_t Buttons = 0;
  int OptionalIndex = -1;
};

// Answers questions from a script (mrCancel when it runs out) and records everything.
class TScriptedUi : public TLoadUi {
public:
  int ShowMessage(const std::string& text, TMsgKind kind, uint32_t buttons) override {
    Messages.push_back({text, kind, buttons, -1});
    return Answer();
  }
  int ShowOptionalMessage(const std::string& text, TMsgKind kind, int index) override {
    Messages.push_back({text, kind, 0, index});
    return Answer();
  }
  bool AskPasswordForOpening(std::string& password) override {
    ++PasswordQuestions;
    if (Passwords.empty()) return false;
    password = Passwords.front();
    Passwords.pop_front();
    return true;
  }
  std::string ShortenPath(const std::filesystem::path& path) override { return path.filename().string(); }
  void StartProgress(int64_t total, const std::string& text) override {
    ProgressTotal = total;
    ProgressText = text;
    ++ProgressStarts;
  }
  void SetProgress(int64_t done) override { ProgressDone = done; }
  void EndProgress(bool) override { ++ProgressEnds; }
  int StatusMode() const override { return Mode; }
  void SetStatusMode(int mode) override { Mode = mode; }
  void SetStatusText(const std::string& text) override { StatusText = text; }

  std::deque<int> Answers;
  // Runs before a question is answered (for example, to make a missing file appear).
  std::function<void()> BeforeAnswer;
  std::deque<std::string> Passwords;
  std::vector<TShownMessage> Messages;
  int PasswordQuestions = 0;
  int64_t ProgressTotal = -1;
  int64_t ProgressDone = -1;
  std::string ProgressText;
  int ProgressStarts = 0;
  int ProgressEnds = 0;
  int Mode = 0;
  std::string StatusText;

private:
  int Answer() {
    if (BeforeAnswer) BeforeAnswer();
    if (Answers.empty()) return mrCancel;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

class TScriptedDispatcher : public TLoadDispatcher {
public:
  bool OpenReadOnly() const override { return ReadOnly; }
  bool CopyLockedWithoutAsking() const override { return CopyWithoutAsking; }
  bool InsertingContent() const override { return Inserting; }
  std::filesystem::path RecentFileName() const override { return RecentName; }
  std::string RecentPassword() const override { return RecentPass; }
  TLoadTarget* LoadTemplate(int32_t format) override {
    TemplateFormats.push_back(format);
    return Template;
  }
  void ReleaseTemplate(TLoadTarget*) override { ++TemplatesReleased; }

  bool ReadOnly = false;
  bool CopyWithoutAsking = false;
  bool Inserting = false;
  std::filesystem::path RecentName;
  std::string RecentPass;
  TLoadTarget* Template = nullptr;
  std::vector<int32_t> TemplateFormats;
  int TemplatesReleased = 0;
};

// A toy cipher: the body is XORed with the password's first byte; a file verifies when its
// last byte equals that byte. Scrambling reverses the text.
class TToyCipher : public TLoadCipher {
public:
  std::string Scramble(const std::string& password) override { return {password.rbegin(), password.rend()}; }
  std::string Unscramble(const std::string& scrambled) override { return {scrambled.rbegin(), scrambled.rend()}; }
  bool VerifyFile(TOpenFile& file, const std::string& password) override {
    ++Verifications;
    const int64_t size = file.Size();
    char last = 0;
    return !password.empty() && size > 0 && file.ReadAt(size - 1, &last, 1) == 1 && last == password[0];
  }
  void InitForOpening(const uint8_t*, const std::string& password) override { Key = static_cast<uint8_t>(password[0]); }
  void Decrypt(uint8_t* data, int64_t count) override {
    for (int64_t i = 0; i < count; ++i) data[i] ^= Key;
  }
  uint8_t Key = 0;
  int Verifications = 0;
};

}  // namespace loadfakes
