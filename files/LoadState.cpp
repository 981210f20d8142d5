/*
 * Feeds a load its bytes through one sliding window. A start method picks the source, and Refill
 * then carries the unread tail forward, reads behind it and, for an encrypted document, decrypts
 * the new bytes in place. The password is settled while the first window is filled, so Format and
 * FormatCheckPhase must be set before StartFileWindow or Rewind. Giving up at a read error or at
 * the password leaves as ELoadCancelled.
 */
#include "files/LoadState.h"

#include <algorithm>
#include <cstring>

#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/Types.h"
#include "files/LoadMessages.h"
#include "formats/CompoundFile.h"
#include "formats/ZipArchive.h"
#include "platform/FileService.h"

namespace {

constexpr int32_t kEncryptedHeaderSize = 42;

TLoadDispatcher& NoDispatcher() {
  static TPlainLoadDispatcher dispatcher;
  return dispatcher;
}

// The password of an encrypted document, taken from what this run remembers or asked for,
// and checked against the whole file. False when the user gives up.
bool AskAndVerifyPassword(TLoadState& state, TLoadCipher& cipher) {
  TLoadTarget& doc = state.Doc;
  const TLoadServices& services = state.Services;
  std::string password = doc.ScrambledPassword();
  bool remembered = false;
  if (password.empty()) {
    // A password the document already holds comes first, then that of the recent file of the same
    // name, then the run's, if bit 0 of ReuseEncPass allows it.
    if (!state.Options.FileName.empty() && state.Options.FileName == state.Dispatcher.RecentFileName()) {
      password = state.Dispatcher.RecentPassword();
    } else if ((services.Settings.ReuseEncPass & 1) != 0 && services.RunPassword != nullptr) {
      password = *services.RunPassword;
    }
    remembered = !password.empty();
  }
  for (;;) {
    if (password.empty()) {
      std::string typed;
      if (!state.Ui.AskPasswordForOpening(typed)) return false;
      password = cipher.Scramble(typed);
      remembered = false;
    }
    const bool progress = state.ProgressShown;
    if (progress) state.Ui.EndProgress(false);
    const bool verified = cipher.VerifyFile(*state.SourceFile(), cipher.Unscramble(password));
    if (progress) {
      state.StatusText = FormatStatusText(kMsgLoadingDocument, state.Ui.ShortenPath(state.Options.FileName));
      state.Ui.StartProgress(state.FileSize, state.StatusText);
    }
    if (verified) break;
    // A remembered password that fails is dropped silently and the user is asked for one; after a
    // typed one, or the document's own, the question comes first.
    if (!remembered &&
        ShowMessageDlg(std::string(kMsgIncorrectPassword), mtConfirmation, mbYesNo) != mrYes)
      return false;
    password.clear();
  }
  // The cipher is set up from the header still in the window, so this must come before Refill
  // decrypts anything.
  cipher.InitForOpening(state.Buffer, cipher.Unscramble(password));
  doc.SetScrambledPassword(password);
  if (services.RunPassword != nullptr) *services.RunPassword = password;
  return true;
}

}  // namespace

TLoadState::TLoadState(TLoadTarget& doc, TDocOpeningOptions& options, const TLoadServices& services)
    : Doc(doc),
      Options(options),
      Services(services),
      Files(services.Files != nullptr ? *services.Files : SystemFileService()),
      Ui(*services.Ui),
      Dispatcher(services.Dispatcher != nullptr ? *services.Dispatcher : NoDispatcher()),
      ProtectedFormat(kUndefined) {
  FWindow.assign(kWindowCapacity, 0);
  Buffer = FWindow.data();
}

TLoadState::~TLoadState() { CleanUp(); }

void TLoadState::StartFileWindow(TOpenFile& file, int64_t fileSize) {
  FFile = &file;
  FileSize = std::max<int64_t>(fileSize, 0);
  Rewind();
}

void TLoadState::StartMemoryWindow(const void* data, int32_t size) {
  FFile = nullptr;
  FileSize = 0;
  WindowOffset = 0;
  Pos = 0;
  Limit = std::max(size, 0);
  FWindow.assign(static_cast<size_t>(Limit) + kWindowGuard, 0);
  if (Limit > 0) std::memcpy(FWindow.data(), data, static_cast<size_t>(Limit));
  // The assign may have moved the storage, so Buffer is taken anew.
  Buffer = FWindow.data();
}

void TLoadState::Rewind() {
  WindowOffset = 0;
  Limit = 0;
  // With nothing unread, Refill is bound to read from offset 0 unless the file is empty.
  Pos = 0;
  Refill();
}

void TLoadState::ReadError() {
  if (ShowMessageDlg(FormatMessage(kMsgErrorReadingFile, Options.FileName.string()), mtError, mbRetryCancel) != mrRetry)
    throw ELoadCancelled();
}

void TLoadState::Refill() {
  if (FFile == nullptr) return;
  // A reader may have stepped past Limit; without the clamp the tail would be negative.
  Pos = std::clamp(Pos, 0, Limit);
  if (Limit - Pos >= kWindowMinUnread || WindowOffset + Limit >= FileSize) return;

  const int32_t tail = Limit - Pos;
  std::memmove(Buffer, Buffer + Pos, static_cast<size_t>(tail));
  WindowOffset += Pos;
  Pos = 0;
  Limit = tail;
  const int64_t rest = FileSize - WindowOffset;
  // The rest counts from the window's start, tail included. In a file of 100000 bytes the first
  // read takes 65536; with 20 of them unread, the offset becomes 65516, the rest 34484 and the
  // read 34464, which reaches the end.
  const int32_t wanted = rest <= kWindowMaxData ? static_cast<int32_t>(rest - tail) : kWindowReadSize;
  int64_t read;
  while ((read = FFile->ReadAt(WindowOffset + tail, Buffer + tail, wanted)) < 0) ReadError();
  // A file that shrank while it is read ends where its bytes end.
  if (read < wanted) FileSize = WindowOffset + tail + read;
  Limit = tail + static_cast<int32_t>(read);
  std::memset(Buffer + Limit, 0, kWindowGuard);

  if (Format == kFormatEncrypted && !FormatCheckPhase) {
    if (WindowOffset == 0) {
      if (Services.Cipher == nullptr || Limit < kEncryptedHeaderSize || !AskAndVerifyPassword(*this, *Services.Cipher))
        throw ELoadCancelled();
      DecryptNewBytes(kEncryptedHeaderSize);
    } else {
      // The tail was decrypted with the previous window; a second pass would garble it.
      DecryptNewBytes(tail);
    }
  }
  StepProgress();
}

void TLoadState::DecryptNewBytes(int32_t from) {
  if (from < Limit) Services.Cipher->Decrypt(Buffer + from, Limit - from);
}

// The services are asked only when there is no font manager; a font number outside the manager's
// range comes back as it is.
int32_t TLoadState::FontVariantOf(int32_t font, int32_t charset) const {
  int32_t variant = -1;
  if (FontManager != nullptr) {
    if (font >= 0 && font < FontManager->FontCount())
      variant = FontManager->GetCharsetVariant(FontManager->Font(font).FontNumber, charset);
  } else if (Services.FontCharsetVariant != nullptr) {
    variant = Services.FontCharsetVariant(font, charset);
  }
  return variant < 0 ? font : variant;
}

void TLoadState::StepProgress() {
  if (ProgressShown) Ui.SetProgress(WindowOffset + Pos);
}

void TLoadState::KeepResourcesOf(int32_t format) {
  if (format != kFormatWordBinary) {
    // The stream number belongs to the storage, so both go together.
    Storage.reset();
    WordStream = -1;
  }
  if (format != kFormatDocx && format != kFormatOdt) Package.reset();
}

void TLoadState::CleanUp() {
  Storage.reset();
  WordStream = -1;
  Package.reset();
  if (!TempCopyName.empty()) {
    Files.RemoveFile(TempCopyName);
    // Clearing the name lets the destructor call this again without a second removal.
    TempCopyName.clear();
  }
}
