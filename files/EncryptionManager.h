#pragma once
// The cipher behind encrypted documents: a password becomes a key, every saved file gets new
// random file keys, and byte buffers are encrypted and decrypted in place by two keystream stages
// (the PC1 stream cipher with a 128-bit key, each stage folding the plaintext into its key after
// every byte). A 16-byte checksum of the plaintext and a 16-byte digest give the file's check
// value. Passwords the program keeps in memory are kept scrambled under a per-run random key.
//
// What this cipher is and is not: the password key is unsalted, PC1 is no vetted cipher, and the
// check value shows corruption, not tampering. The encrypted format fixes all three.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

using TCipherKey = std::array<uint8_t, 16>;

// The digest's starting key. It is part of the encrypted file format: files open only where the
// same value is used, so it never changes.
inline constexpr TCipherKey kDigestInitialKey = {0x51, 0x75, 0x69, 0x6C, 0x6C, 0x6F, 0x72, 0x61,
                                                 0x20, 0x43, 0x4F, 0x44, 0x20, 0x6B, 0x65, 0x79};
inline constexpr int kPasswordStretching = 2048;
inline constexpr int kEncryptedHeaderBytes = 42;
inline constexpr uint8_t kEncryptedSignature[10] = {0x39, 0x38, 0x37, 0x44, 0x20, 0x54, 0x74, 0x63, 0x61, 0x64};

class TEncryptionManager {
public:
  TEncryptionManager();

  TCipherKey Digest(const uint8_t* data, size_t count);
  // Both stage keys become the digest of the 16 bytes; registers start again.
  void SetKeys(const uint8_t* data16);
  void EncryptBuffer(uint8_t* data, size_t count);
  void DecryptBuffer(uint8_t* data, size_t count);

  // Fills the 42-byte header (signature, the two file keys under the password key) and leaves
  // the cipher ready for the body. progress, when given, is told each stretching step (0..2048).
  void InitForSaving(uint8_t* header, const std::string& password, const std::function<void(int)>& progress = {});
  void InitForOpening(const uint8_t* header, const std::string& password);

  // The plaintext checksum of what was encrypted or decrypted since the last initialisation.
  const TCipherKey& Checksum() const { return FChecksum; }

  // Both disturb the keys: only before a save or an open starts, never during one.
  std::string ScrambleString(const std::string& text);
  std::string UnscrambleString(const std::string& text);

private:
  struct TStage {
    TCipherKey Key{};
    uint16_t X = 0, S = 0;  // the PC1 running registers
  };
  static uint8_t KeystreamByte(TStage& stage);
  static void Fold(TStage& stage, uint8_t b);
  TCipherKey PasswordKey(const std::string& password, const std::function<void(int)>& progress);
  void StartStages(const uint8_t* keyA, const uint8_t* keyB);

  TStage FStageA, FStageB;
  TCipherKey FChecksum{};
  int FChecksumIndex = 0;
  TCipherKey FSeed{};  // random for the run: the key of scrambled strings
};

// The process-wide engine.
TEncryptionManager& EncryptionManager();

// Wipes a password (or any secret) where the compiler cannot drop the write.
void WipeSecret(std::string& secret);

// Password boxes take at most this many characters. Passwords are UTF-8 bytes to the cipher;
// their length is counted in UTF-16 units, as the edit boxes count it.
inline constexpr int kMaxPasswordChars = 64;
int PasswordLength(const std::string& password);
// Cuts a password to kMaxPasswordChars characters, never inside a character.
void LimitPasswordLength(std::string& password);
