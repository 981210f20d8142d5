/*
 * Lets loader tests run without a real window, dialog or cipher. Each fake takes its answers from
 * public fields a test sets beforehand, and stores or counts what the loader passes to it for the
 * test to read afterwards. TMessages differs in that it installs itself in the global message
 * facility for as long as it lives, so it has to exist before the code that shows messages runs.
 */
#pragma once
// Fakes for the loader's seams: a document, a scripted shell (messages, progress, password)
// and dispatcher, and a toy cipher.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/DocOpening.h"
#include "platform/FileService.h"
#include "support/RecordingMessageShell.h"
#include "support/ScriptedLoadUi.h"

namespace loadfakes {

class TFakeDoc : public TLoadTarget {
public:
  TFakeDoc() = default;

  bool HasState(TDocLoadState state) const override { return (States & state) != 0; }
  // Sets or clears just the given bits and leaves the others: with 0101, turning 0100 off gives
  // 0001.
  void SetState(TDocLoadState state, bool on) override { States = on ? States | state : States & ~state; }
  // Takes ownership; File() only lends the pointer, which is null while no file is set.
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
  TDoc& Document() const override { return *Model; }
  // The main text of the document.
  int32_t ParCount() const { return Model->StoryCount(stMain); }
  // Gives null for an index outside the main text, so a test can probe past the end.
  TPar* ParAt(int32_t index) const { return index >= 0 && index < ParCount() ? Model->ParAt(index) : nullptr; }
  TPar* AppendPar() { return Model->AppendPar(stMain, DefaultParFormat); }
  // Only counted: nothing is copied from the template into Model.
  void AdoptTemplate(TLoadTarget&) override { ++TemplatesAdopted; }
  void FinishLoad(TLoadState&, int32_t caretPar, int32_t caretChar) override {
    Finished = true;
    CaretPar = caretPar;
    CaretChar = caretChar;
  }
  // Moves the open file out of File_, so File() returns null from here on and the test finds it in
  // SafeCopyFile.
  void AdoptSafeCopy(const std::filesystem::path& path) override {
    SafeCopy = path;
    SafeCopyFile = std::move(File_);
  }

  uint32_t States = 0;
  std::unique_ptr<TOpenFile> File_;
  std::filesystem::path Name;
  // -2 here, like -1 for the size and the caret below, stays until the loader stores a value; 0
  // would not do for the caret, as it is a real paragraph index.
  int32_t Format = -2;
  int64_t FileSize = -1;
  std::string Password;
  int32_t Charset = 0;
  int32_t Coding = 0;
  std::unique_ptr<TDoc> Model = std::make_unique<TDoc>(true);
  int TemplatesAdopted = 0;
  bool Finished = false;
  int32_t CaretPar = -1;
  int32_t CaretChar = -1;
  std::filesystem::path SafeCopy;
  std::unique_ptr<TOpenFile> SafeCopyFile;
};

class TMessages {
public:
  TMessages() {
    Shell.HasMainForm = Shell.OwnerVisible = false;
    // Clears what an earlier test may have left before this presenter and shell are installed.
    ResetMessageFacility();
    SetMessagePresenter(&Presenter);
    SetMessageShell(&Shell);
  }
  // The facility holds pointers to members of this object, so they are taken out before the
  // members are destroyed. Two objects alive at once would disturb each other, as the first to go
  // unregisters both.
  ~TMessages() {
    SetMessagePresenter(nullptr);
    SetMessageShell(nullptr);
    ResetMessageFacility();
  }
  // A copy's destructor would unregister the presenter and shell of the original.
  TMessages(const TMessages&) = delete;
  TMessages& operator=(const TMessages&) = delete;

  size_t Count() const { return Presenter.Shown.size(); }
  // The index is not checked and must be below Count().
  const TMessageRequest& operator[](size_t i) const { return Presenter.Shown[i]; }
  // True when a message starting like the template (up to its first "%") was shown.
  bool Shown(std::string_view message) const {
    // Without a "%" the whole template is compared. Text after the first "%" is ignored, so two
    // templates with the same beginning cannot be told apart.
    const std::string head(message.substr(0, message.find('%')));
    for (const TMessageRequest& shown : Presenter.Shown)
      if (shown.Text.compare(0, head.size(), head) == 0) return true;
    return false;
  }

  TScriptedMessagePresenter Presenter;
  testsupport::TRecordingMessageShell Shell;
};

using TScriptedUi = testsupport::TScriptedLoadUi;

class TScriptedDispatcher : public TPlainLoadDispatcher {
public:
  bool OpenReadOnly() const override { return ReadOnly; }
  bool CopyLockedWithoutAsking() const override { return CopyWithoutAsking; }
  bool InsertingContent() const override { return Inserting; }
  std::filesystem::path RecentFileName() const override { return RecentName; }
  std::string RecentPassword() const override { return RecentPass; }
  TLoadTarget* LoadTemplate(int32_t format) override {
    // Recorded even when Template is null, so requests that got no template can be seen as well.
    TemplateFormats.push_back(format);
    return Template;
  }
  // Counts but deletes nothing: the template belongs to the test that set it.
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
  // Reversing twice restores the text, so Unscramble does the same: "abc" becomes "cba" and back.
  std::string Scramble(const std::string& password) override { return {password.rbegin(), password.rend()}; }
  std::string Unscramble(const std::string& scrambled) override { return {scrambled.rbegin(), scrambled.rend()}; }
  bool VerifyFile(TOpenFile& file, const std::string& password) override {
    // Counted before any test of the password, so every attempt shows up, including one with an
    // empty password.
    ++Verifications;
    const int64_t size = file.Size();
    char last = 0;
    return !password.empty() && size > 0 && file.ReadAt(size - 1, &last, 1) == 1 && last == password[0];
  }
  // The header is ignored. An empty password gives key 0, which leaves the data unchanged.
  void InitForOpening(const uint8_t*, const std::string& password) override { Key = static_cast<uint8_t>(password[0]); }
  void Decrypt(uint8_t* data, int64_t count) override {
    // The key does not depend on the position, so data may come in pieces of any size, and the
    // same call also encrypts: 0x41 with key 0x6B gives 0x2A, and 0x2A gives 0x41 again.
    for (int64_t i = 0; i < count; ++i) data[i] ^= Key;
  }
  uint8_t Key = 0;
  int Verifications = 0;
};

// The same charset variant for every font: font * 1000 + charset.
inline int32_t VariantOf(int32_t font, int32_t charset) { return font * 1000 + charset; }

}  // namespace loadfakes
