// An encrypted document opened as the program opens one, with the password typed. The first byte
// chooses what the rest is:
//  - odd: the RTF text of a well-made encrypted file (encrypted here under the password), so the
//    check value matches and the decrypted text goes on to the RTF reader and the layout;
//  - even: the bytes after the signature of a damaged file, which verification and decryption
//    must refuse or read without crashing, however short or long, whatever its header holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/EncryptedDocument.h"
#include "files/EncryptionManager.h"
#include "files/LoadMessages.h"
#include "platform/FakeFileService.h"
#include "services/DocumentServices.h"

namespace {

constexpr const char* kPassword = "fuzz";

// Types the password once; asked again (after a wrong one), the user gives up.
class TTypingLoadUi final : public TLoadUi {
public:
  bool AskPasswordForOpening(std::string& password) override {
    if (FAsked) return false;
    FAsked = true;
    password = kPassword;
    return true;
  }
  std::string ShortenPath(const std::filesystem::path& path) override { return path.string(); }
  void StartProgress(int64_t, const std::string&) override {}
  void SetProgress(int64_t) override {}
  void EndProgress(bool) override {}
  int StatusMode() const override { return 0; }
  void SetStatusMode(int) override {}
  void SetStatusText(const std::string&) override {}

private:
  bool FAsked = false;
};

std::string EncryptedFileOf(const uint8_t* text, size_t size) {
  // The password's stretching is slow by design: the cipher as it stands after it, and the
  // header it wrote, are made once and copied for every input.
  static uint8_t header[kEncryptedHeaderBytes];
  static const TEncryptionManager ready = [] {
    TEncryptionManager cipher;
    cipher.InitForSaving(header, kPassword);
    return cipher;
  }();
  TEncryptionManager cipher = ready;
  std::string body(reinterpret_cast<const char*>(text), size);
  cipher.EncryptBuffer(reinterpret_cast<uint8_t*>(body.data()), body.size());
  TCipherKey check = cipher.Digest(cipher.Checksum().data(), cipher.Checksum().size());
  cipher.EncryptBuffer(check.data(), check.size());
  return std::string(reinterpret_cast<const char*>(header), sizeof header) + body +
         std::string(reinterpret_cast<const char*>(check.data()), check.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  static TDocumentServices services;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  presenter.Shown.clear();
  const bool wellMade = (data[0] & 1) != 0;
  std::string file = wellMade ? EncryptedFileOf(data + 1, size - 1)
                              : std::string(reinterpret_cast<const char*>(kEncryptedSignature), sizeof kEncryptedSignature) +
                                    std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  TFakeFileService files;
  files.AddFile("/fuzz.rtf", std::move(file));
  TTypingLoadUi ui;
  TLoadServices services;
  services.Files = &files;
  services.Ui = &ui;
  services.Cipher = &DocCipher();
  TDoc doc(true);
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.FileName = "/fuzz.rtf";
  options.Format = kFormatDetect;
  const bool read = LoadDocument(target, options, services);
  // A well-made file under the right password always passes its check: refusing it would lose
  // the document.
  if (wellMade)
    for (const TMessageRequest& shown : presenter.Shown)
      if (shown.Text == kMsgIncorrectPassword) __builtin_trap();
  if (read && size <= (1u << 16)) doc.Paginate(0, TDoc::kPaginateAll);
  return 0;
}
