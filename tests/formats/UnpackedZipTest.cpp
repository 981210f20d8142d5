/*
 * Checks how TUnpackedZip lists, reads, loads and extracts entries, using archives made in memory.
 * TZipBuilder produces the bytes, TOpenedZip puts them into a fake file service and opens them
 * from there, and the tests then work through its Zip member. Unusual archives are good ones
 * patched at fixed zip offsets, so they rely on the builder's layout: the first local header at
 * offset 0 and a 22-byte end record, without a comment, closing the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/zip/UnpackedZip.h"
#include "platform/FakeFileService.h"
#include "support/TestSupport.h"
#include "support/ZipBuilder.h"

using testsupport::TZipBuilder;

namespace {

// Order matters in the constructor: the file must exist before it is opened, and the archive is
// built on the opened file. FOpened is a member so that the file is still there when a test reads
// through Zip later.
class TOpenedZip {
public:
  explicit TOpenedZip(const std::string& bytes) {
    FService.AddFile("/zip", bytes);
    FOpened = FService.OpenReadOnly("/zip");
    Zip = std::make_unique<TUnpackedZip>(*FOpened.File);
  }
  std::unique_ptr<TUnpackedZip> Zip;

private:
  TFakeFileService FService;
  TFileOpenResult FOpened;
};

// Stores the low byte first, as zip fields are: 99 becomes 63 00 in hex. It overwrites in place,
// so at + 1 must lie inside bytes.
void Put16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The offset of the n-th central directory record.
size_t CentralRecord(const std::string& bytes, int n) {
  // Finds records by their signature, stepping 4 bytes past one to reach the next. n counts from 0
  // and must be below the number of entries.
  size_t at = bytes.find("PK\x01\x02");
  for (int i = 0; i < n; ++i) at = bytes.find("PK\x01\x02", at + 4);
  return at;
}

TEST(UnpackedZip, ListsReadsAndLoadsEntriesIgnoringCase) {
  TZipBuilder builder;
  builder.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  builder.Add("Content.xml", "<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0'/>");
  builder.Add("Pictures/", "");
  builder.Add("Pictures/a.PNG", "picture bytes");
  builder.Add("empty.xml", "");
  TOpenedZip opened(builder.Build());
  TUnpackedZip& zip = *opened.Zip;
  ASSERT_EQ(zip.Count(), 3);  // the folder and the empty entry are left out
  // Indexes do not follow the order of adding, as mimetype went in first. The expected places fit
  // a sort that ignores case: content.xml, mimetype, pictures/a.png; a bytewise sort would put
  // mimetype last.
  EXPECT_EQ(zip.Name(0), "Content.xml");
  EXPECT_EQ(zip.Name(2), "Pictures/a.PNG");
  std::string bytes;
  EXPECT_TRUE(zip.ReadEntry("MIMETYPE", bytes));
  EXPECT_EQ(bytes, "application/vnd.oasis.opendocument.text");
  TXmlRun run;
  EXPECT_EQ(zip.LoadXmlPart(run, "content.xml").Name, "office:document-content");
  // Starts as false, so the true expected below can only come from the call.
  bool readable = false;
  EXPECT_TRUE(zip.LoadXmlPart(run, "styles.xml", nullptr, &readable).IsNull());
  EXPECT_TRUE(readable);  // missing, not damaged

  const std::filesystem::path file = zip.ExtractToTempFile("pictures/a.png");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.extension(), ".png");
  EXPECT_EQ(testsupport::ReadFileBytes(file), "picture bytes");
  std::filesystem::remove(file);
}

TEST(UnpackedZip, EntryNamesNeverBecomePaths) {
  TZipBuilder builder;
  builder.Add("../../evil.sh", "#!/bin/sh");
  builder.Add("/etc/passwd.png", "x");
  TOpenedZip opened(builder.Build());
  const std::filesystem::path evil = opened.Zip->ExtractToTempFile("../../evil.sh");
  ASSERT_FALSE(evil.empty());
  // The extension is the one part of the entry name expected to survive in the temporary file's
  // name.
  EXPECT_EQ(evil.extension(), ".sh");
  EXPECT_EQ(evil.filename().string().find(".."), std::string::npos);
  const std::filesystem::path passwd = opened.Zip->ExtractToTempFile("/etc/passwd.png");
  EXPECT_NE(passwd.parent_path(), std::filesystem::path("/etc"));
  EXPECT_NE(passwd.filename(), "passwd.png");
  std::filesystem::remove(evil);
  std::filesystem::remove(passwd);
}

TEST(UnpackedZip, HostileArchivesFailOrSkipTheirEntries) {
  TZipBuilder builder;
  builder.Add("first.txt", "first entry");
  builder.Add("second.txt", "second entry");
  const std::string good = builder.Build();

  struct TCase {
    const char* Name;
    std::string Bytes;
    int Count;          // entries listed
    bool SecondReads;   // "second.txt" reads back
  };
  auto encrypted = [&] {
    std::string b = good;
    // Bit 0 of the flags marks encryption. Just the central record is changed, so dropping the
    // entry from the list depends on reading the flags there.
    Put16(b, CentralRecord(b, 0) + 8, 1);
    return b;
  }();
  auto unknownMethod = [&] {
    std::string b = good;
    Put16(b, CentralRecord(b, 0) + 10, 99);
    return b;
  }();
  auto badCrc = [&] {
    std::string b = good;
    // XOR with a nonzero value changes the byte whatever it was, so the stored CRC cannot match.
    // Record 1 is second.txt: it stays listed, but reading it must fail.
    b[CentralRecord(b, 1) + 16] ^= 0x55;
    return b;
  }();
  auto withComment = [&] {
    std::string b = good;
    const std::string comment = "a trailing archive comment";
    // The end record's last two bytes hold the comment length, here 26. With the comment appended,
    // the end record no longer sits 22 bytes before the end and has to be searched for.
    Put16(b, b.size() - 2, static_cast<uint16_t>(comment.size()));
    return b + comment;
  }();
  auto descriptor = [&] {
    // Flag bit 3: sizes and CRC zero in the local header; the central directory holds them.
    std::string b = good;
    Put16(b, 6, 8);
    for (int i = 14; i < 26; ++i) b[i] = 0;
    Put16(b, CentralRecord(b, 0) + 8, 8);
    return b;
  }();
  const TCase cases[] = {
      {"plain", good, 2, true},
      {"encrypted first entry", encrypted, 1, true},
      {"unknown method", unknownMethod, 1, true},
      {"bad CRC", badCrc, 2, false},
      {"archive comment", withComment, 2, true},
      {"data descriptor", descriptor, 2, true},
      {"not a zip", "plain text, not an archive at all", 0, false},
  };
  for (const TCase& c : cases) {
    TOpenedZip opened(c.Bytes);
    EXPECT_EQ(opened.Zip->Count(), c.Count) << c.Name;
    std::string out;
    EXPECT_EQ(opened.Zip->ReadEntry("second.txt", out), c.SecondReads) << c.Name;
    if (c.SecondReads) {
      EXPECT_EQ(out, "second entry") << c.Name;
    }
  }
}

TEST(UnpackedZip, DecompressionBombsAreRefused) {
  TZipBuilder builder;
  builder.Add("bomb.xml", std::string(20 * 1024 * 1024, '\0'));
  std::string varied;
  for (uint32_t i = 0, x = 1; i < 2 * 1024 * 1024; ++i) {
    // A fixed generator keeps the data the same on every run; the first letter is q, from 16838 %
    // 26 = 16. Random letters shrink to a little over half, so this large entry stays far from the
    // bomb's ratio.
    x = x * 1103515245 + 12345;
    varied += static_cast<char>('a' + (x >> 16) % 26);
  }
  builder.Add("fine.xml", varied);
  TOpenedZip opened(builder.Build());
  std::string out;
  EXPECT_FALSE(opened.Zip->ReadEntry("bomb.xml", out));  // over the ratio
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(opened.Zip->ReadEntry("fine.xml", out));
  EXPECT_EQ(out, varied);
}

TEST(UnpackedZip, Zip64DirectoryIsRead) {
  TZipBuilder builder;
  builder.Add("a.txt", "zip64 entry");
  std::string b = builder.Build();
  // Move the end record behind a ZIP64 end record and locator that give the real values.
  const size_t end = b.size() - 22;
  const std::string endRecord = b.substr(end);
  b.resize(end);
  // The ZIP64 end record starts here; the locator written after it must carry this offset.
  const uint64_t zip64At = b.size();
  auto put = [&](uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  // Two bytes are enough because this small archive is far below 65536 bytes. The mask undoes the
  // sign extension of a negative char.
  const uint32_t directorySize = static_cast<uint32_t>(endRecord[12] & 0xFF) | (endRecord[13] & 0xFF) << 8;
  const uint32_t directoryOffset = static_cast<uint32_t>(endRecord[16] & 0xFF) | (endRecord[17] & 0xFF) << 8;
  put(0x06064B50, 4);
  // The record's size without its first 12 bytes: 2 + 2 + 4 + 4 + 4 * 8 = 44.
  put(44, 8);
  put(45, 2);
  put(45, 2);
  put(0, 4);
  put(0, 4);
  put(1, 8);
  put(1, 8);
  put(directorySize, 8);
  put(directoryOffset, 8);
  put(0x07064B50, 4);
  put(0, 4);
  put(zip64At, 8);
  put(1, 4);
  std::string patched = endRecord;
  // Filling the entry counts and, below, the directory offset with FF says that the real values
  // are in the ZIP64 record.
  for (int i = 8; i < 12; ++i) patched[i] = '\xFF';
  for (int i = 16; i < 20; ++i) patched[i] = '\xFF';
  b += patched;
  TOpenedZip opened(b);
  std::string out;
  EXPECT_TRUE(opened.Zip->ReadEntry("a.txt", out));
  EXPECT_EQ(out, "zip64 entry");
}

}  // namespace
