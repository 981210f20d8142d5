/*
 * Saves a document as RTF text through the cipher, then decrypts the result from start to end to
 * prove it can be opened, and offers the same check and cipher to the loader. Everything runs on
 * the one engine returned by EncryptionManager(), whose keys and checksum are shared state.
 * Unscrambling a password, saving and verifying each reset that state, so they must follow one
 * another and never interleave.
 */
#include "files/EncryptedDocument.h"

#include <algorithm>
#include <vector>

#include "core/Messages.h"
#include "files/DocFormats.h"
#include "files/EncryptionManager.h"
#include "files/LoadMessages.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SaveOutput.h"
#include "files/rtf/RtfWriter.h"
#include "platform/FileService.h"

namespace {

constexpr int64_t kCheckValueBytes = 16;
// Must stay above kEncryptedHeaderBytes, because verification takes the whole header from the
// first piece.
constexpr int64_t kVerifyPiece = 16384;
constexpr std::string_view kMsgInitializingEncryption = "Initializing encryption ...";
constexpr std::string_view kMsgCrcCheck = "CRC check ...";
constexpr std::string_view kMsgCrcCheckFailed =
    "CRC check failed. The \"%s\" file might be corrupted.\rQuillora will most likely be unable to open this "
    "document with your original password.\r\rWe strongly recommend that you resave this file under another "
    "document format.";

// Reads count bytes at offset, offering Retry and Cancel on a failure; false when cancelled.
bool ReadFully(const TReadAt& read, int64_t offset, uint8_t* buffer, int64_t count, const std::string& fileName) {
  // A short read counts as a failure, and a retry reads the whole range again from offset, so a
  // partly filled buffer is never used.
  for (;;) {
    if (read(offset, buffer, count) == count) return true;
    if (ShowMessageDlg(FormatMessage(kMsgErrorReadingFile, fileName), mtError, mbRetryCancel) != mrRetry) return false;
  }
}

// The password in the clear for as long as this lives, wiped afterwards.
class TClearPassword {
public:
  explicit TClearPassword(const std::string& scrambled) : Text(EncryptionManager().UnscrambleString(scrambled)) {}
  ~TClearPassword() { WipeSecret(Text); }
  TClearPassword(const TClearPassword&) = delete;
  TClearPassword& operator=(const TClearPassword&) = delete;
  std::string Text;
};

}  // namespace

bool VerifyEncryptedDocument(const TReadAt& read, int64_t size, const std::string& fileName,
                             const std::string& password, TLoadUi* ui) {
  // The smallest valid size is 42 + 16 = 58 bytes, an empty body. This also keeps the first
  // piece's count minus the header from going negative below.
  if (size < kEncryptedHeaderBytes + kCheckValueBytes) return false;
  if (ui) ui->StartProgress(size, std::string(kMsgCrcCheck));
  bool matched = false;
  uint8_t check[kCheckValueBytes];
  if (ReadFully(read, size - kCheckValueBytes, check, kCheckValueBytes, fileName)) {
    TEncryptionManager& cipher = EncryptionManager();
    const int64_t bodyEnd = size - kCheckValueBytes;
    std::vector<uint8_t> piece(static_cast<size_t>(kVerifyPiece));
    bool readAll = true;
    for (int64_t offset = 0; offset < bodyEnd && readAll; offset += kVerifyPiece) {
      const int64_t count = std::min(kVerifyPiece, bodyEnd - offset);
      readAll = ReadFully(read, offset, piece.data(), count, fileName);
      if (!readAll) break;
      if (offset == 0) {
        // Keys are set once, and later pieces continue the same stream, so pieces must be read in
        // order without gaps. For a size of 20058, bodyEnd is 20042: the first piece decrypts
        // 16384 - 42 = 16342 bytes and the second the remaining 3658.
        cipher.InitForOpening(piece.data(), password);
        cipher.DecryptBuffer(piece.data() + kEncryptedHeaderBytes, static_cast<size_t>(count - kEncryptedHeaderBytes));
      } else {
        cipher.DecryptBuffer(piece.data(), static_cast<size_t>(count));
      }
      if (ui) ui->SetProgress(offset + count);
    }
    if (readAll) {
      // Copied before the check value is decrypted, because DecryptBuffer also folds those 16
      // bytes into the engine's running checksum.
      const TCipherKey checksum = cipher.Checksum();
      cipher.DecryptBuffer(check, kCheckValueBytes);
      const TCipherKey expected = cipher.Digest(checksum.data(), checksum.size());
      matched = std::equal(expected.begin(), expected.end(), check);
    }
  }
  if (ui) ui->EndProgress(matched);
  return matched;
}

uint8_t WriteEncryptedDocument(TSaveContext& context) {
  // Without a password the document would be written in the clear: never.
  if (context.Options.Password.empty()) return srFailed;
  TEncryptionManager& cipher = EncryptionManager();
  TSaveOutput& out = context.Out;
  TLoadUi* ui = context.Situation(ssBatchConversion) ? nullptr : context.Services.Ui;
  uint8_t header[kEncryptedHeaderBytes];
  {
    // Unscrambling resets the engine's stage keys, so it has to happen before InitForSaving sets
    // up the file's own. The block ends the clear password's life before the body is written.
    TClearPassword password(context.Options.Password);
    if (ui) {
      if (context.ProgressShown) ui->EndProgress(false);
      ui->StartProgress(kPasswordStretching, std::string(kMsgInitializingEncryption));
    }
    cipher.InitForSaving(header, password.Text, [ui](int step) {
      if (ui) ui->SetProgress(step);
    });
    if (ui) {
      ui->EndProgress(false);
      context.ProgressShown = false;
      if (TSaveTarget* target = out.Target()) ShowSaveProgress(context, target->Target());
    }
  }
  const int64_t start = out.Produced();
  // The transform begins 42 bytes past start, because InitForSaving has already encrypted the keys
  // in the header and the signature stays readable.
  out.SetTransform(start + kEncryptedHeaderBytes,
                   [&cipher](uint8_t* data, size_t count) { cipher.EncryptBuffer(data, count); });
  out.PutBytes(header, kEncryptedHeaderBytes);
  const uint8_t result = WriteRtf(context);
  if (result != srSaved) return result;
  // The checksum covers only bytes that have gone through EncryptBuffer, so the buffered body must
  // be pushed out before it is read.
  out.Flush();
  const TCipherKey check = cipher.Digest(cipher.Checksum().data(), cipher.Checksum().size());
  // Written while the transform is still set, so the check value is encrypted as the end of the
  // same stream. The flush must come before the transform is removed.
  out.PutBytes(check.data(), static_cast<int32_t>(check.size()));
  out.Flush();
  out.SetTransform(out.Produced(), nullptr);

  // Check the written bytes before they replace anything; the save's own progress ends first.
  if (ui && context.ProgressShown) {
    ui->EndProgress(true);
    context.ProgressShown = false;
  }
  TClearPassword password(context.Options.Password);
  const int64_t size = out.Produced() - start;
  bool verified = false;
  std::string shownName;
  if (TSaveTarget* target = out.Target()) {
    shownName = target->Target().string();
    verified = VerifyEncryptedDocument(
        [target](int64_t offset, uint8_t* buffer, int64_t count) { return target->ReadBack(offset, buffer, count); },
        size, shownName, password.Text, ui);
  } else {
    // The memory output may already hold start bytes from before this document, so the verifier's
    // offset 0 is mapped to start.
    const uint8_t* bytes = out.MemoryBytes() + start;
    verified = VerifyEncryptedDocument(
        [bytes, size](int64_t offset, uint8_t* buffer, int64_t count) {
          // -1 never equals the requested count, so ReadFully treats a range outside the document
          // as a failed read.
          if (offset < 0 || offset + count > size) return int64_t(-1);
          std::copy(bytes + offset, bytes + offset + count, buffer);
          return count;
        },
        size, context.Options.OrigFileName.string(), password.Text, nullptr);
  }
  if (!verified) {
    if (!out.ToMemory()) ShowErrorMsg(FormatMessage(kMsgCrcCheckFailed, shownName));
    return srFailed;
  }
  return srSaved;
}

std::string TDocCipher::Scramble(const std::string& password) { return EncryptionManager().ScrambleString(password); }

std::string TDocCipher::Unscramble(const std::string& scrambled) {
  return EncryptionManager().UnscrambleString(scrambled);
}

// Takes the password in the clear and shows no progress. It leaves the engine's stages at the end
// of the file, so InitForOpening must run again before Decrypt.
bool TDocCipher::VerifyFile(TOpenFile& file, const std::string& password) {
  const int64_t size = file.Size();
  return VerifyEncryptedDocument(
      [&file](int64_t offset, uint8_t* buffer, int64_t count) { return file.ReadAt(offset, buffer, count); }, size,
      file.Path().string(), password, nullptr);
}

void TDocCipher::InitForOpening(const uint8_t* header, const std::string& password) {
  EncryptionManager().InitForOpening(header, password);
}

void TDocCipher::Decrypt(uint8_t* data, int64_t count) {
  // A negative count would turn into a huge size_t in the cast.
  if (count > 0) EncryptionManager().DecryptBuffer(data, static_cast<size_t>(count));
}

TDocCipher& DocCipher() {
  static TDocCipher cipher;
  return cipher;
}
