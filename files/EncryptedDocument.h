#pragma once
// Encrypted documents: an RTF document under a password. The file is a 10-byte signature, the two
// file keys encrypted under the password key, the RTF text encrypted with the file keys, and a
// 16-byte check value (the digest of the plaintext checksum) encrypted as the stream's end.
#include <cstdint>
#include <functional>
#include <string>

#include "files/DocOpening.h"

class TSaveContext;

// Writes the document encrypted under the scrambled password of the saving options and checks
// the written file before it is put in place: a file that does not decrypt to its own check
// value fails the save and the old file stays.
uint8_t WriteEncryptedDocument(TSaveContext& context);

// Reads a whole encrypted file through read (offset, buffer, count: bytes read or -1) and
// compares its check value. ui, when given, shows the "CRC check ..." progress; fileName names the
// file in a read error, which offers Retry and Cancel.
using TReadAt = std::function<int64_t(int64_t offset, uint8_t* buffer, int64_t count)>;
bool VerifyEncryptedDocument(const TReadAt& read, int64_t size, const std::string& fileName,
                             const std::string& password, TLoadUi* ui);

// The document cipher as the loader uses it.
class TDocCipher final : public TLoadCipher {
public:
  std::string Scramble(const std::string& password) override;
  std::string Unscramble(const std::string& scrambled) override;
  bool VerifyFile(TOpenFile& file, const std::string& password) override;
  void InitForOpening(const uint8_t* header, const std::string& password) override;
  void Decrypt(uint8_t* data, int64_t count) override;
};

TDocCipher& DocCipher();
