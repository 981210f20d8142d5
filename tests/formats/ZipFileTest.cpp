#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "formats/zip/UnpackedZip.h"
#include "formats/zip/ZipFile.h"
#include "platform/FakeFileService.h"
#include "support/RecordingZipSink.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

bool HaveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

uint16_t Get16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

std::vector<std::string> NamesIn(const fs::path& archive) {
  TFakeFileService service;
  service.AddFile("/zip", testsupport::ReadFileBytes(archive));
  TFileOpenResult opened = service.OpenReadOnly("/zip");
  TUnpackedZip zip(*opened.File);
  std::vector<std::string> names;
  for (int i = 0; i < zip.Count(); ++i) names.push_back(zip.Name(i));
  return names;
}

TEST(ZipFile, Crc32MatchesZlib) {
  const std::string data = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32Update(0, data.data(), data.size()), 0x414FA339u);
  EXPECT_EQ(Crc32Update(Crc32Update(0, data.data(), 10), data.data() + 10, data.size() - 10), 0x414FA339u);
}

// A file added from disk shows its progress: started with its size and name, stepped with the
// bytes read up to the whole file, ended with its success. Entries from memory show nothing.
TEST(ZipFile, AddingAFileShowsItsProgress) {
  TempDir dir;
  std::string bytes;
  std::mt19937 random(7);
  while (bytes.size() < 40000) bytes += static_cast<char>(random() & 0x7F);
  testsupport::WriteFileBytes(dir / "doc.rtf", bytes);
  std::vector<std::string> log;
  int64_t last = 0;
  bool growing = true;
  TZipFile zip;
  zip.Progress.Start = [&](int64_t total, const std::string& name) { log.push_back("start " + std::to_string(total) + " " + name); };
  zip.Progress.Step = [&](int64_t done) {
    growing = growing && done > last;
    last = done;
  };
  zip.Progress.End = [&](bool ok) { log.push_back(ok ? "end ok" : "end failed"); };
  ASSERT_TRUE(zip.CreateArchive(dir / "out.zip"));
  for (const bool store : {false, true}) {
    zip.Store = store;
    last = 0;
    ASSERT_TRUE(zip.AddFile(dir / "doc.rtf", "doc.rtf"));
    EXPECT_TRUE(growing);
    EXPECT_EQ(last, 40000) << store;
  }
  ASSERT_TRUE(zip.AddBytes("from memory", "memo.txt"));
  // A source that cannot be opened says so and starts no progress.
  TScriptedMessagePresenter messages;
  EXPECT_FALSE(zip.AddFile(dir / "missing.rtf", "missing.rtf"));
  EXPECT_EQ(log, (std::vector<std::string>{"start 40000 doc.rtf", "end ok", "start 40000 doc (2).rtf", "end ok"}));
  EXPECT_FALSE(zip.Finish()) << "the failed entry fails the archive";
}

TEST(ZipFile, DuplicateNamesGetNumbers) {
  TempDir dir;
  testsupport::WriteFileBytes(dir / "a.txt", "alpha");
  TZipFile zip;
  ASSERT_TRUE(zip.CreateArchive(dir / "out.zip"));
  for (const char* name : {"a.txt", "a.txt", "A.TXT", "word/media/image1.png", "word/media/image1.png", "noext", "noext",
                           "dir.v2/file", "dir.v2/file"})
    ASSERT_TRUE(zip.AddFile(dir / "a.txt", name));
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"a.txt", "a (2).txt", "A (3).TXT", "word/media/image1.png",
                                                   "word/media/image1 (2).png", "noext", "noext (2)", "dir.v2/file",
                                                   "dir.v2/file (2)"}));
  ASSERT_TRUE(zip.Finish());
  EXPECT_EQ(NamesIn(dir / "out.zip").size(), 9u);
  if (HaveTool("unzip")) {
    EXPECT_NE(RunCommand("unzip -t '" + (dir / "out.zip").string() + "' 2>&1").find("No errors detected"),
              std::string::npos);
  }
}

TEST(ZipFile, ZipFolderWritesTheMimeTypeFirstAndStored) {
  TempDir dir;
  fs::create_directories(dir / "pack" / "META-INF");
  testsupport::WriteFileBytes(dir / "pack" / "content.xml", std::string(5000, 'c'));
  testsupport::WriteFileBytes(dir / "pack" / "META-INF" / "container.xml", "<container/>");
  testsupport::WriteFileBytes(dir / "pack" / "empty.txt", "");
  const fs::path archive = dir / "book.epub";
  ASSERT_TRUE(ZipFolder(dir / "pack", archive, "application/epub+zip"));
  const std::string bytes = testsupport::ReadFileBytes(archive);
  // The first local header: "mimetype", stored, its CRC and sizes in place.
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(Get16(bytes, 8), 0);                         // method stored
  EXPECT_EQ(Get16(bytes, 6) & 0xF7FF, 0);                // no flags but UTF-8 names
  EXPECT_EQ(Get16(bytes, 6) & 0x0800, 0x0800);
  EXPECT_EQ(bytes.substr(38, 20), "application/epub+zip");
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("application/epub+zip"), 20));
  EXPECT_EQ(static_cast<uint32_t>(Get16(bytes, 14) | Get16(bytes, 16) << 16), crc);
  // The empty file is written but not listed by the reader; the rest read back.
  EXPECT_EQ(NamesIn(archive), (std::vector<std::string>{"content.xml", "META-INF/container.xml", "mimetype"}));
  if (HaveTool("unzip")) {
    const std::string listing = RunCommand("unzip -Z '" + archive.string() + "' 2>&1");
    const size_t first = listing.find("mimetype");
    ASSERT_NE(first, std::string::npos) << listing;
    EXPECT_LT(first, listing.find("content.xml"));
    EXPECT_NE(listing.find("stor"), std::string::npos) << listing;
    EXPECT_NE(RunCommand("unzip -t '" + archive.string() + "' 2>&1").find("No errors detected"), std::string::npos);
  }
}

TEST(ZipFile, AFailureKeepsTheOldFileAndLeavesNothingBehind) {
  TScriptedMessagePresenter messages;  // the missing source is reported
  SetMessagePresenter(&messages);
  TempDir dir;
  const fs::path archive = dir / "doc.zip";
  testsupport::WriteFileBytes(archive, "old archive");
  TZipFile zip;
  ASSERT_TRUE(zip.CreateArchive(archive));
  ASSERT_TRUE(zip.AddBytes("fine", "fine.txt"));
  EXPECT_FALSE(zip.AddFile(dir / "missing.txt", "missing.txt"));
  EXPECT_TRUE(zip.Failed);
  EXPECT_FALSE(zip.Finish());
  EXPECT_EQ(testsupport::ReadFileBytes(archive), "old archive");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);  // no temporary file left
  SetMessagePresenter(nullptr);
  ResetMessageFacility();
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "Cannot open file \"" + (dir / "missing.txt").string() + "\".");
}

TEST(ZipFile, AFailedSystemCallKeepsItsReason) {
  TempDir dir;
  TZipFile zip;
  EXPECT_FALSE(zip.CreateArchive(dir / "no such folder" / "doc.zip"));
  EXPECT_EQ(zip.Error, ENOENT);
  // A new archive starts without the old reason.
  ASSERT_TRUE(zip.CreateArchive(dir / "doc.zip"));
  EXPECT_EQ(zip.Error, 0);
  ASSERT_TRUE(zip.AddBytes("text", "a.txt"));
  EXPECT_TRUE(zip.Finish());
  EXPECT_EQ(zip.Error, 0);
}

TEST(ZipFile, RefusesNamesTheFormatCannotHold) {
  TempDir dir;
  TZipFile zip;
  ASSERT_TRUE(zip.CreateArchive(dir / "out.zip"));
  EXPECT_TRUE(zip.AddBytes("x", std::string(kZipMaxNameLength, 'n')));
  EXPECT_FALSE(zip.AddBytes("x", std::string(kZipMaxNameLength + 1, 'n')));
  EXPECT_FALSE(zip.Finish());
  EXPECT_FALSE(fs::exists(dir / "out.zip"));
}

// Entries from memory come back byte for byte whatever they hold: text that shrinks well, bytes
// that do not shrink at all (the compressor needs more room than the first try gives), an empty
// entry, and entries stored as they are.
TEST(ZipFile, RoundTripsDeflatedAndStoredEntries) {
  TempDir dir;
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + (i * 7919) % 26);
  std::mt19937 random(11);
  std::string noise(300000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string xml;
  for (int i = 0; i < 20000; ++i) xml += "<w:p><w:r><w:t>" + std::to_string(i) + "</w:t></w:r></w:p>";
  struct TEntryCase {
    const char* Name;
    const std::string* Bytes;
    bool Stored;
  };
  const std::string empty;
  const std::string stored = "stored";
  const std::string accented = "\xC3\xA9t\xC3\xA9";
  const TEntryCase entries[] = {
      {"big.txt", &big, false},        {"noise.bin", &noise, false}, {"word/document.xml", &xml, false},
      {"empty.txt", &empty, false},    {"s.txt", &stored, true},     {"\xC3\xA9t\xC3\xA9.txt", &accented, true},
      {"noise-again.bin", &noise, false},
  };
  TZipFile zip;
  ASSERT_TRUE(zip.CreateArchive(dir / "out.zip"));
  for (const TEntryCase& entry : entries) {
    zip.Store = entry.Stored;
    ASSERT_TRUE(zip.AddBytes(*entry.Bytes, entry.Name)) << entry.Name;
  }
  ASSERT_TRUE(zip.Finish());
  const std::string archive = testsupport::ReadFileBytes(dir / "out.zip");
  EXPECT_LT(archive.size(), 2 * noise.size() + big.size() / 10 + xml.size() / 10);
  TFakeFileService service;
  service.AddFile("/zip", archive);
  TFileOpenResult opened = service.OpenReadOnly("/zip");
  TUnpackedZip back(*opened.File);
  for (const TEntryCase& entry : entries) {
    SCOPED_TRACE(entry.Name);
    std::string out = "old";
    if (entry.Bytes->empty()) {
      EXPECT_FALSE(back.Has(entry.Name));  // the reader lists no empty entry
      continue;
    }
    ASSERT_TRUE(back.ReadEntry(entry.Name, out));
    EXPECT_EQ(out, *entry.Bytes);
  }
  if (HaveTool("unzip")) {
    EXPECT_NE(RunCommand("unzip -t '" + (dir / "out.zip").string() + "' 2>&1").find("No errors detected"),
              std::string::npos);
  }
}

}  // namespace

namespace {

void AddSample(TZipFile& zip) {
  zip.Clock = [] { return std::time_t{1767225600}; };
  EXPECT_TRUE(zip.AddBytes(std::string(5000, 'x') + "tail", "word/document.xml"));
  zip.Store = true;
  EXPECT_TRUE(zip.AddBytes("stored bytes", "word/media/image1.png"));
  zip.Store = false;
  EXPECT_TRUE(zip.AddBytes("", "empty.txt"));
}

}  // namespace

// An archive streamed to a sink is the archive written to a file byte for byte: the sizes and
// CRCs a file gets patched in stand in the sink's headers from the start.
TEST(ZipFile, AStreamedArchiveEqualsTheFileArchive) {
  TempDir dir;
  TZipFile file;
  ASSERT_TRUE(file.CreateArchive(dir / "out.zip"));
  AddSample(file);
  ASSERT_TRUE(file.Finish());
  testsupport::TRecordingZipSink sink;
  TZipFile streamed;
  streamed.CreateArchive(sink);
  AddSample(streamed);
  ASSERT_TRUE(streamed.Finish());
  EXPECT_EQ(sink.Bytes, testsupport::ReadFileBytes(dir / "out.zip"));

  TFakeFileService service;
  service.AddFile("/zip", sink.Bytes);
  TFileOpenResult opened = service.OpenReadOnly("/zip");
  TUnpackedZip zip(*opened.File);
  std::string text;
  ASSERT_TRUE(zip.ReadEntry("word/document.xml", text));
  EXPECT_EQ(text, std::string(5000, 'x') + "tail");
  ASSERT_TRUE(zip.ReadEntry("word/media/image1.png", text));
  EXPECT_EQ(text, "stored bytes");
}

// A sink that stops taking bytes fails the entry and the archive.
TEST(ZipFile, ASinkThatFailsFailsTheArchive) {
  for (int failFrom : {0, 1, 2, 3}) {
    SCOPED_TRACE(failFrom);
    testsupport::TRecordingZipSink sink(failFrom);
    TZipFile zip;
    zip.CreateArchive(sink);
    zip.Clock = [] { return std::time_t{1767225600}; };
    bool ok = zip.AddBytes("one", "a.txt");
    ok = zip.AddBytes("two", "b.txt") && ok;
    ok = zip.AddBytes("three", "c.txt") && ok;
    EXPECT_EQ(ok, failFrom >= 3);
    EXPECT_FALSE(zip.Finish());
  }
}

namespace {

// The archive of one entry added from memory, or deflated as it came in the pieces given.
std::string OneEntryArchive(const std::string& data, const TZipDeflatedEntry* deflated) {
  testsupport::TRecordingZipSink sink;
  TZipFile zip;
  zip.CreateArchive(sink);
  zip.Clock = [] { return std::time_t{1767225600}; };
  const bool added = deflated != nullptr ? zip.AddDeflated(*deflated, "word/document.xml") : zip.AddBytes(data, "word/document.xml");
  EXPECT_TRUE(added);
  EXPECT_TRUE(zip.Finish());
  return sink.Bytes;
}

std::string EntryOf(const std::string& archive) {
  TFakeFileService service;
  service.AddFile("/zip", archive);
  TFileOpenResult opened = service.OpenReadOnly("/zip");
  TUnpackedZip zip(*opened.File);
  std::string text;
  EXPECT_TRUE(zip.ReadEntry("word/document.xml", text));
  return text;
}

}  // namespace

// An entry deflated as its bytes come, in pieces of any size: under the size it is held to, it
// is compressed whole and its archive is the one AddBytes makes, byte for byte; past it, it goes
// as a zlib stream at the level asked for (which the entry's flags say) and reads back whole.
TEST(ZipFile, AnEntryDeflatedAsItComesReadsBackWhole) {
  std::string xml;
  for (int i = 0; i < 20000; ++i) xml += "<w:p><w:r><w:t>" + std::to_string(i) + "</w:t></w:r></w:p>";
  std::mt19937 random(5);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct TCase {
    const char* What;
    const std::string* Data;
    size_t HoldLimit;
    int Level;
    bool Streamed;
    uint16_t SpeedFlags;  // bits 1 and 2 of the general-purpose flags
  };
  const TCase cases[] = {
      {"held whole", &xml, xml.size(), 3, false, 0x0002},
      {"streamed at the fast level", &xml, 1000, 1, true, 0x0004},
      {"streamed at a middle level", &xml, 65536, 3, true, 0},
      {"streamed at the strongest level", &xml, 0, 9, true, 0x0002},
      {"noise streamed", &noise, 4096, 3, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TZipDeflatedEntry entry(c.Level, c.HoldLimit);
    // Pieces of growing, uneven sizes.
    for (size_t at = 0, piece = 1; at < c.Data->size(); at += piece, piece = piece * 3 + 7)
      ASSERT_TRUE(entry.Write(std::string_view(*c.Data).substr(at, piece)));
    EXPECT_FALSE(entry.Finished());
    ASSERT_TRUE(entry.Finish());
    EXPECT_EQ(entry.Streamed(), c.Streamed);
    EXPECT_EQ(entry.Size(), c.Data->size());
    EXPECT_EQ(entry.Crc(), Crc32Update(0, c.Data->data(), c.Data->size()));
    EXPECT_FALSE(entry.Write("more"));  // nothing is taken after the end
    const std::string archive = OneEntryArchive(*c.Data, &entry);
    EXPECT_EQ(Get16(archive, 6) & 0x0006, c.SpeedFlags);
    EXPECT_EQ(EntryOf(archive), *c.Data);
    if (!c.Streamed) {
      EXPECT_EQ(archive, OneEntryArchive(*c.Data, nullptr));
    }
  }
}

// An entry not finished, or failed, is refused and fails the archive.
TEST(ZipFile, AnUnfinishedDeflatedEntryIsRefused) {
  TZipDeflatedEntry entry(3, 0);
  ASSERT_TRUE(entry.Write("<w:document/>"));
  testsupport::TRecordingZipSink sink;
  TZipFile zip;
  zip.CreateArchive(sink);
  EXPECT_FALSE(zip.AddDeflated(entry, "word/document.xml"));
  EXPECT_TRUE(zip.Failed);
  EXPECT_FALSE(zip.Finish());
  EXPECT_TRUE(sink.Bytes.empty());
}
