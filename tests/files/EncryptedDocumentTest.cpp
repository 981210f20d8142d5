/*
 * Checks the encrypted document format at two levels: first the cipher class alone, then whole
 * documents saved, verified and opened again. The fixture holds a two-paragraph document whose
 * file lives in a fake file service. A save goes through WriteDocument, either to memory or over
 * that file; the bytes then go to VerifyEncryptedDocument or back through LoadDocument with
 * scripted password answers. The layout assumed throughout is a 42-byte header, the encrypted RTF
 * and a 16-byte check value.
 */
#include "files/EncryptedDocument.h"

#include <gtest/gtest.h>

#include <cstring>

#include "LoadFakes.h"
#include "SaveSupport.h"
#include "files/DocLoadTarget.h"
#include "files/EncryptionManager.h"
#include "files/LoadMessages.h"
#include "files/rtf/RtfReader.h"
#include "platform/FakeFileService.h"
#include "rtf/RtfReadBack.h"

namespace {

using namespace savetest;

// Writes two lowercase digits per byte, high half first, so a leading zero is kept: 0x0a becomes
// "0a".
std::string Hex(const TCipherKey& key) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : key) out += std::string{digits[b >> 4], digits[b & 15]};
  return out;
}

std::string SavedBytes(const TMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
}

// The digest is part of the file format: these values may never change.
TEST(EncryptionManager, DigestKnownAnswers) {
  TEncryptionManager cipher;
  EXPECT_EQ(Hex(cipher.Digest(nullptr, 0)), "897ab19d357c0e09efd5e26f71d3bea5");
  const uint8_t zeros[16] = {};
  EXPECT_EQ(Hex(cipher.Digest(zeros, 16)), "091f1710d5a4a9e525252e0c49c98a62");
  const std::string text = "Quillora";
  EXPECT_EQ(Hex(cipher.Digest(reinterpret_cast<const uint8_t*>(text.data()), text.size())), "868b389b94683cf5e7c86fed3d6efc81");
}

// The cipher carries its position from call to call, so cutting the data differently must change
// neither the plain bytes nor the checksum. With 10000 bytes, pieces of 7 leave a last piece of 4
// and pieces of 4096 one of 1808, which is why the length passed is a minimum.
TEST(EncryptionManager, PiecesOfAnySizeMakeOneStream) {
  std::string plain(10000, '\0');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>((i * 7919) % 251);
  uint8_t header[kEncryptedHeaderBytes];
  TEncryptionManager writer;
  // Fills the header; a reader needs this same header as well as the password to rebuild the
  // stream.
  writer.InitForSaving(header, "secret");
  std::string whole = plain;
  writer.EncryptBuffer(reinterpret_cast<uint8_t*>(whole.data()), whole.size());
  const TCipherKey wholeChecksum = writer.Checksum();
  EXPECT_NE(whole, plain);
  EXPECT_EQ(std::memcmp(header, kEncryptedSignature, 10), 0);

  for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
    SCOPED_TRACE(piece);
    TEncryptionManager reader;
    reader.InitForOpening(header, "secret");
    std::string decrypted = whole;
    for (size_t at = 0; at < decrypted.size(); at += piece)
      reader.DecryptBuffer(reinterpret_cast<uint8_t*>(decrypted.data()) + at, std::min(piece, decrypted.size() - at));
    EXPECT_EQ(decrypted, plain);
    EXPECT_EQ(reader.Checksum(), wholeChecksum);
  }
  // Another password gives other bytes and another checksum.
  TEncryptionManager wrong;
  // Differs from the right password in the case of one letter only.
  wrong.InitForOpening(header, "Secret");
  std::string decrypted = whole;
  wrong.DecryptBuffer(reinterpret_cast<uint8_t*>(decrypted.data()), decrypted.size());
  EXPECT_NE(decrypted, plain);
}

TEST(EncryptionManager, ScrambledStringsComeBackOnlyInThisRun) {
  // Two managers in one process play two runs of the program: each can unscramble only what it
  // scrambled itself.
  TEncryptionManager cipher, otherRun;
  const std::string scrambled = cipher.ScrambleString("pässwörd");
  EXPECT_NE(scrambled, "pässwörd");
  EXPECT_EQ(cipher.UnscrambleString(scrambled), "pässwörd");
  EXPECT_NE(otherRun.UnscrambleString(scrambled), "pässwörd");  // the seed is random per run
  std::string secret = "typed";
  WipeSecret(secret);
  EXPECT_TRUE(secret.empty());
}

// Members are destroyed in reverse order, so Doc, which holds an open file, goes before Files, and
// Messages, declared first, is in place for the whole life of the others.
class EncryptedDocument : public ::testing::Test {
protected:
  EncryptedDocument() : Doc(true) {
    SetMainText(Doc, {"Dear Ada,", "the figures are attached."});
    Files.AddFile("/d/a.cod", "old contents");
    Doc.FileName = "/d/a.cod";
    Doc.File = Files.OpenReadWrite("/d/a.cod").File;
    Services.Files = &Files;
    Services.Ui = &Ui;
  }

  TDocSavingOptions Options(const std::string& password) {
    TDocSavingOptions options;
    options.Format = kFormatEncrypted;
    options.Range = MainTextRange(Doc);
    // Options carry the password scrambled, and it must come from the shared manager, since
    // another instance could not turn it back. An empty password stays an empty string.
    options.Password = password.empty() ? std::string() : EncryptionManager().ScrambleString(password);
    return options;
  }
  std::string SaveToMemory(const std::string& password) {
    TMemory memory;
    TDocSavingOptions options = Options(password);
    options.ToMemory = 1;
    options.Memory = &memory;
    // "#failed" cannot be mistaken for a saved file, which starts with the signature "987D Ttcad".
    return WriteDocument(Doc, options, Services) == srSaved ? SavedBytes(memory) : "#failed";
  }
  bool Verify(const std::string& bytes, const std::string& password) {
    return VerifyEncryptedDocument(
        [&bytes](int64_t offset, uint8_t* buffer, int64_t count) {
          // A read that would leave the bytes gives -1 and copies nothing; there are no short
          // reads.
          if (offset < 0 || offset + count > static_cast<int64_t>(bytes.size())) return int64_t(-1);
          std::memcpy(buffer, bytes.data() + offset, static_cast<size_t>(count));
          return count;
        },
        static_cast<int64_t>(bytes.size()), "a.cod", password, nullptr);
  }
  // Opens a file the way the program does, answering the password dialog with passwords.
  bool Open(const std::string& file, std::vector<std::string> passwords, TDoc& into) {
    rtftest::TRtfReaderRegistered rtf;
    // The decrypted body is RTF, so the RTF reader is registered for the encrypted format during
    // the load. The former reader is put back afterwards because the registration outlives this
    // call.
    const TDocReader saved = DocReaderOf(kFormatEncrypted);
    RegisterDocReader(kFormatEncrypted, ReadRtfDocument);
    loadfakes::TScriptedUi ui;
    // One entry for each time the password is asked for, in order.
    for (const std::string& password : passwords) ui.Passwords.push_back(password);
    TLoadServices services;
    services.Files = &Files;
    services.Ui = &ui;
    services.Cipher = &DocCipher();
    TDocLoadTarget target(into);
    TDocOpeningOptions options;
    options.Source = kSourceFile;
    options.FileName = file;
    const bool loaded = LoadDocument(target, options, services);
    RegisterDocReader(kFormatEncrypted, saved);
    return loaded;
  }

  loadfakes::TMessages Messages;
  TFakeFileService Files;
  loadfakes::TScriptedUi Ui;
  TSaveServices Services;
  TDoc Doc;
};

TEST_F(EncryptedDocument, TheBodyIsTheCompactRtfBetweenHeaderAndCheckValue) {
  const std::string file = SaveToMemory("Key");
  ASSERT_NE(file, "#failed");
  // The body is compared with an ordinary RTF save, which matches byte for byte only with the
  // super compact setting on.
  TSaveSettings compact;
  compact.SuperCompactSave = true;
  TSaveServices plainServices;
  plainServices.Settings = compact;
  const std::string rtf = WriteToMemory(Doc, kFormatRtf, 0, plainServices);
  // The sizes add up exactly, so encryption neither pads nor shortens the RTF.
  EXPECT_EQ(file.size(), 42 + rtf.size() + 16);
  EXPECT_EQ(file.compare(0, 10, "987D Ttcad"), 0);
  EXPECT_EQ(file.find("Dear Ada"), std::string::npos);
  // Decrypted, the body is exactly the RTF text.
  TEncryptionManager reader;
  reader.InitForOpening(reinterpret_cast<const uint8_t*>(file.data()), "Key");
  std::string body = file.substr(42, rtf.size());
  reader.DecryptBuffer(reinterpret_cast<uint8_t*>(body.data()), body.size());
  EXPECT_EQ(body, rtf);
  EXPECT_TRUE(Verify(file, "Key"));
  EXPECT_FALSE(Verify(file, "key"));
}

TEST_F(EncryptedDocument, EverySaveHasNewKeysAndEachOpens) {
  const std::string first = SaveToMemory("Key"), second = SaveToMemory("Key");
  EXPECT_EQ(first.substr(0, 10), second.substr(0, 10));
  // The 32 header bytes after the 10-byte signature are the part that changes with each save, even
  // for the same text and password.
  EXPECT_NE(first.substr(10, 32), second.substr(10, 32));
  EXPECT_TRUE(Verify(first, "Key"));
  EXPECT_TRUE(Verify(second, "Key"));
  std::string flipped = first;
  // Offset 60 lies past the 42-byte header, so this changes byte 18 of the body.
  flipped[60] ^= 0x20;
  EXPECT_FALSE(Verify(flipped, "Key"));
  // 57 bytes is one less than header and check value need together (42 + 16 = 58).
  EXPECT_FALSE(Verify(first.substr(0, 57), "Key"));
}

TEST_F(EncryptedDocument, WithoutAPasswordNothingIsWritten) {
  EXPECT_EQ(SaveToMemory(""), "#failed");
  // The same refusal for a save to the file, which must happen before the old contents are
  // touched.
  EXPECT_EQ(WriteDocument(Doc, Options(""), Services), srFailed);
  EXPECT_EQ(Files.Find("/d/a.cod")->Data, "old contents");
}

TEST_F(EncryptedDocument, ACorruptedWriteKeepsTheOldFile) {
  // The fake service damages the byte at offset 100 as it is written; -1 below turns that off. The
  // second save uses the same document, so a failed one must leave it able to save again.
  Files.WriteFaults.CorruptByteAt = 100;
  EXPECT_EQ(WriteDocument(Doc, Options("Key"), Services), srFailed);
  EXPECT_EQ(Files.Find("/d/a.cod")->Data, "old contents");
  EXPECT_TRUE(Messages.Shown("CRC check failed. The \"%s\" file might be corrupted."));
  Files.WriteFaults.CorruptByteAt = -1;
  EXPECT_EQ(WriteDocument(Doc, Options("Key"), Services), srSaved);
  EXPECT_NE(Files.Find("/d/a.cod")->Data, "old contents");
  EXPECT_EQ(Ui.ProgressText, "CRC check ...");
}

TEST_F(EncryptedDocument, OpensWithThePasswordAndRefusesAWrongOne) {
  ASSERT_EQ(WriteDocument(Doc, Options("Key"), Services), srSaved);
  const std::string saved = Files.Find("/d/a.cod")->Data;
  // Lets go of the document's own open file before the same path is opened for loading.
  Doc.File.reset();

  {
    TDoc opened(true);
    ASSERT_TRUE(Open("/d/a.cod", {"Key"}, opened));
    // Each paragraph ends with a line break in plain text, the last one too.
    EXPECT_EQ(WriteToMemory(opened, kFormatPlainText), "Dear Ada,\nthe figures are attached.\n");
  }

  // A wrong password asks whether to try another; No leaves no document and the file as it was.
  Messages.Presenter.Click(mbkNo);
  TDoc refused(true);
  EXPECT_FALSE(Open("/d/a.cod", {"Wrong"}, refused));
  EXPECT_TRUE(Messages.Shown(kMsgIncorrectPassword));
  EXPECT_EQ(Files.Find("/d/a.cod")->Data, saved);
}

}  // namespace
