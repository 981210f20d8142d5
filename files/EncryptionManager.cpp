/*
 * Implements the stream cipher, its digest and the password handling around them. Two stages each
 * produce a keystream byte from their key and registers, then fold the byte they protected back
 * into the key, so every byte depends on those before it. InitForSaving and InitForOpening turn a
 * password into the file's stage keys and clear the checksum; the buffer calls then continue one
 * stream until the next initialisation.
 */
#include "files/EncryptionManager.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint16_t kMultiplier = 20021;  // 0x4E35
constexpr uint16_t kIncrement = 346;     // 0x015A
constexpr int kDigestTail = 160;

// Random bytes from the kernel; a failure to get them is no state to save files in.
void FillRandom(uint8_t* data, size_t count) {
  // getrandom may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
  size_t done = 0;
  while (done < count) {
    const ssize_t n = getrandom(data + done, count - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random bytes for the document cipher");
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// Drawn once per engine, so a string scrambled in one run cannot be unscrambled in another.
TEncryptionManager::TEncryptionManager() { FillRandom(FSeed.data(), FSeed.size()); }

// Changes the registers X and S but not the key; callers must call Fold after each byte to move
// the key on.
uint8_t TEncryptionManager::KeystreamByte(TStage& stage) {
  uint16_t words[8];
  for (int i = 0; i < 8; ++i) words[i] = static_cast<uint16_t>((stage.Key[2 * i] << 8) | stage.Key[2 * i + 1]);
  uint16_t acc = 0;
  uint16_t w = 0;
  for (int i = 0; i < 8; ++i) {
    w = i == 0 ? words[0] : static_cast<uint16_t>(w ^ words[i]);
    const uint16_t d = static_cast<uint16_t>(stage.X + i);
    const uint16_t oldS = stage.S;
    stage.S = w;
    // The casts keep the arithmetic modulo 65536: for d = 4, 4 * 20021 = 80084 becomes 14548. Both
    // directions rely on this exact wrapping.
    uint16_t c = d != 0 ? static_cast<uint16_t>(d * kMultiplier) : 0;
    c = static_cast<uint16_t>(c + kIncrement * stage.S);
    stage.S = static_cast<uint16_t>(kIncrement * stage.S);
    w = static_cast<uint16_t>(w * kMultiplier + 1);
    stage.X = static_cast<uint16_t>(c + oldS);
    const uint16_t result = static_cast<uint16_t>(w ^ stage.X);
    acc = i == 0 ? result : static_cast<uint16_t>(acc ^ result);
  }
  return static_cast<uint8_t>((acc >> 8) ^ (acc & 0xFF));
}

void TEncryptionManager::Fold(TStage& stage, uint8_t b) {
  for (uint8_t& k : stage.Key) k ^= b;
}

// Works on a local stage, so the file stages and checksum stay untouched. Input affects the result
// through the folded key, while output bytes are overwritten in a ring of 16. The tail's 160 steps
// go round that ring ten times, so each output byte is rewritten after the last input byte, and
// empty input still gives a defined digest.
TCipherKey TEncryptionManager::Digest(const uint8_t* data, size_t count) {
  TStage stage;
  stage.Key = kDigestInitialKey;
  TCipherKey out{};
  size_t j = 0;
  for (size_t i = 0; i < count; ++i) {
    out[j] = KeystreamByte(stage);
    Fold(stage, data[i]);
    j = (j + 1) % 16;
  }
  for (int step = 0; step < kDigestTail; ++step) {
    const uint8_t b = out[j];
    out[j] = KeystreamByte(stage);
    Fold(stage, b);
    j = (j + 1) % 16;
  }
  return out;
}

void TEncryptionManager::StartStages(const uint8_t* keyA, const uint8_t* keyB) {
  FStageA = TStage{};
  FStageB = TStage{};
  std::memcpy(FStageA.Key.data(), keyA, 16);
  std::memcpy(FStageB.Key.data(), keyB, 16);
}

void TEncryptionManager::SetKeys(const uint8_t* data16) {
  const TCipherKey key = Digest(data16, 16);
  StartStages(key.data(), key.data());
}

// Stage B encrypts what stage A produced, while the checksum takes the real plaintext in the first
// pass. Stages and index carry over, so splitting data across calls changes nothing: after 20
// bytes the index is 4.
void TEncryptionManager::EncryptBuffer(uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t plain = data[i];
    FChecksum[FChecksumIndex] ^= plain;
    FChecksumIndex = (FChecksumIndex + 1) % 16;
    data[i] = plain ^ KeystreamByte(FStageA);
    Fold(FStageA, plain);
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t plain = data[i];
    data[i] = plain ^ KeystreamByte(FStageB);
    Fold(FStageB, plain);
  }
}

// Removes the stages in reverse, B before A. Each fold uses the byte just recovered, the same one
// the encrypting stage folded; the checksum waits for the second pass, where the plaintext is
// back.
void TEncryptionManager::DecryptBuffer(uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    data[i] ^= KeystreamByte(FStageB);
    Fold(FStageB, data[i]);
  }
  for (size_t i = 0; i < count; ++i) {
    data[i] ^= KeystreamByte(FStageA);
    Fold(FStageA, data[i]);
    FChecksum[FChecksumIndex] ^= data[i];
    FChecksumIndex = (FChecksumIndex + 1) % 16;
  }
}

TCipherKey TEncryptionManager::PasswordKey(const std::string& password, const std::function<void(int)>& progress) {
  TCipherKey key = Digest(reinterpret_cast<const uint8_t*>(password.data()), password.size());
  for (int i = 0; i < kPasswordStretching; ++i) {
    key = Digest(key.data(), key.size());
    if (progress) progress(i + 1);
  }
  return key;
}

void TEncryptionManager::InitForSaving(uint8_t* header, const std::string& password,
                                       const std::function<void(int)>& progress) {
  std::memcpy(header, kEncryptedSignature, sizeof kEncryptedSignature);
  // New random file keys for every file.
  uint8_t random[32];
  FillRandom(random, sizeof random);
  const TCipherKey fileKey1 = Digest(random, 16), fileKey2 = Digest(random + 16, 16);
  std::memset(random, 0, sizeof random);
  std::memcpy(header + 10, fileKey1.data(), 16);
  std::memcpy(header + 26, fileKey2.data(), 16);
  const TCipherKey passwordKey = PasswordKey(password, progress);
  StartStages(passwordKey.data(), passwordKey.data());
  // Both file keys are encrypted in place as one stream over two calls; InitForOpening must
  // decrypt them in the same order.
  EncryptBuffer(header + 10, 16);
  EncryptBuffer(header + 26, 16);
  StartStages(fileKey1.data(), fileKey2.data());
  // Encrypting the file keys went into the checksum, which must cover the body alone.
  FChecksum = {};
  FChecksumIndex = 0;
}

void TEncryptionManager::InitForOpening(const uint8_t* header, const std::string& password) {
  const TCipherKey passwordKey = PasswordKey(password, {});
  StartStages(passwordKey.data(), passwordKey.data());
  uint8_t keys[32];
  // Works on a copy, leaving the caller's header unchanged. A wrong password is not noticed here:
  // it just yields wrong file keys, which the check value later exposes.
  std::memcpy(keys, header + 10, 32);
  DecryptBuffer(keys, 16);
  DecryptBuffer(keys + 16, 16);
  StartStages(keys, keys + 16);
  std::memset(keys, 0, sizeof keys);
  FChecksum = {};
  FChecksumIndex = 0;
}

// The keys restart from the seed for each string, so strings can be unscrambled in any order. The
// result keeps the text's length and may contain zero bytes.
std::string TEncryptionManager::ScrambleString(const std::string& text) {
  SetKeys(FSeed.data());
  std::string copy = text;
  EncryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  return copy;
}

std::string TEncryptionManager::UnscrambleString(const std::string& text) {
  SetKeys(FSeed.data());
  std::string copy = text;
  DecryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
  return copy;
}

TEncryptionManager& EncryptionManager() {
  static TEncryptionManager manager;
  return manager;
}

void WipeSecret(std::string& secret) {
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

namespace {

// UTF-16 units of the UTF-8 sequence starting with lead (a lead of four bytes needs two).
int Utf16Units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Continuation bytes add nothing: a one-byte, a two-byte and a four-byte character, 7 bytes in
// all, count 1 + 1 + 2 = 4.
int PasswordLength(const std::string& password) {
  int length = 0;
  for (unsigned char byte : password)
    if (!IsContinuation(byte)) length += Utf16Units(byte);
  return length;
}

void LimitPasswordLength(std::string& password) {
  int length = 0;
  for (size_t at = 0; at < password.size(); ++at) {
    const auto byte = static_cast<unsigned char>(password[at]);
    if (IsContinuation(byte)) continue;
    length += Utf16Units(byte);
    if (length > kMaxPasswordChars) {
      // at is a lead byte, so the cut falls between characters: after 63 ASCII letters a four-byte
      // character would make 65, and 63 bytes remain. The tail is wiped first because resize
      // leaves old bytes in the buffer.
      explicit_bzero(password.data() + at, password.size() - at);
      password.resize(at);
      return;
    }
  }
}
