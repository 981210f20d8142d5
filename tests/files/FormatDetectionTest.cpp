/*
 * Builds small files byte by byte, each just inside or just outside a rule of format detection,
 * and checks which format DetectFormat reports. Anything not recognised must come out as plain
 * text; UnreadKindOf then tells whether such a file is an early Word kind. The helpers make Write,
 * Word for DOS, encrypted, ZIP and compound files, and TDetection wraps the bytes in a fresh
 * detection state. Other tests cover the resources a check keeps, bytes coming from memory, and
 * real files from a corpus.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "DetectionSupport.h"
#include "files/DocFormats.h"
#include "files/FormatDetection.h"
#include "support/CompoundFileBuilder.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;
using loadfakes::TDetection;

namespace {

// The magic is stored low byte first, so 0xBE31 becomes 0x31, 0xBE. The size must be at least 98,
// as bytes 96 and 97 are set without a check. The rest is filled with 'x', not zeros, so fields a
// test doesn't set hold nonzero values.
std::string WriteFile(size_t size, uint16_t magic = 0xBE31, uint8_t at96 = 1) {
  std::string file(size, 'x');
  file[0] = static_cast<char>(magic & 0xFF);
  file[1] = static_cast<char>(magic >> 8);
  file[4] = 0;
  file[5] = static_cast<char>(0xAB);
  file[96] = static_cast<char>(at96);
  file[97] = 0;
  return file;
}

// A Write file whose page count at 96 is 0, with its text end and first paragraph page.
std::string WriteFileWithoutPageCount(size_t size, uint32_t fcMac, uint16_t pnPara) {
  std::string file = WriteFile(size, 0xBE31, 0);
  // Stored low byte first: a text end of 200 becomes C8 00 00 00 at offsets 14 to 17.
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<char>(fcMac >> (8 * i));
  file[18] = static_cast<char>(pnPara);
  file[19] = static_cast<char>(pnPara >> 8);
  return file;
}

// A Word for DOS header: Write's identifier and tool word, 0 where Write keeps its page count,
// the page count at 106 and the text's code page at 126, with a style sheet named at 30 or not.
std::string WordForDosFile(uint16_t pages, uint16_t codePage, const std::string& styleSheet = "NORMAL.STY") {
  // Starts from a header that passes as Write by its text end and paragraph page, so only the
  // fields set below can make the difference.
  std::string file = WriteFileWithoutPageCount(512, 200, 2);
  // Clears offsets 30 to 95 before the name goes in, so that the 'x' filler is not read as part of
  // a style sheet name. An empty name leaves the whole field zero.
  file.replace(30, 66, std::string(66, '\0'));
  file.replace(30, styleSheet.size(), styleSheet);
  // Clears offsets 98 to 127, which contain both the page count and the code page; it has to come
  // before those are set.
  file.replace(98, 30, std::string(30, '\0'));
  file[106] = static_cast<char>(pages);
  file[107] = static_cast<char>(pages >> 8);
  // Code page 850 is 0x0352, stored as 52 03.
  file[126] = static_cast<char>(codePage);
  file[127] = static_cast<char>(codePage >> 8);
  return file;
}

// A Word for Windows 1.x or 2.0 file: its FIB at the very start.
std::string EarlyWordFile(uint16_t ident, uint16_t fib, size_t size = 1024) {
  // Identifier at 0 and FIB version at 2, both low byte first; the size must be at least 4.
  std::string file(size, '\0');
  file[0] = static_cast<char>(ident & 0xFF);
  file[1] = static_cast<char>(ident >> 8);
  file[2] = static_cast<char>(fib & 0xFF);
  file[3] = static_cast<char>(fib >> 8);
  return file;
}

std::string Encrypted(size_t size) {
  std::string file = "987D Ttcad";
  // Only the signature is real. The rest is filler, enough for detection, which goes by signature
  // and length here.
  file.resize(size, 'e');
  return file;
}

std::string Package(const std::string& name, const std::string& content) {
  testsupport::TZipBuilder zip;
  // Every package holds this part, even those meant as ODT or a spreadsheet, so its presence alone
  // must not make a file DOCX.
  zip.Add("word/document.xml", "<w:document/>");
  zip.Add(name, content, name != "[Content_Types].xml");
  return zip.Build();
}

std::string Storage(const std::u16string& stream, uint16_t ident, uint16_t fib, size_t size = 2000) {
  testsupport::TCompoundFileBuilder builder;
  std::string data(size, '\0');
  // A stream shorter than 4 bytes has no room for both fields and stays all zeros; the check keeps
  // the writes inside the string.
  if (size >= 4) {
    data[0] = static_cast<char>(ident & 0xFF);
    data[1] = static_cast<char>(ident >> 8);
    data[2] = static_cast<char>(fib & 0xFF);
    data[3] = static_cast<char>(fib >> 8);
  }
  // A second stream beside the one under test, so the Word stream has to be found by its name.
  builder.AddStream(u"\x05SummaryInformation", std::string(200, 's'));
  builder.AddStream(stream, data);
  return builder.Build();
}

// The content type of the main part decides: document and template both count as DOCX, the
// spreadsheet one does not.
const std::string kDocxTypes =
    "<Types><Override ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
const std::string kDotxTypes =
    "<Types><Override ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>";
const std::string kXlsxTypes =
    "<Types><Override ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>";

struct TCase {
  const char* Name;
  // A std::string rather than a C string, because the files contain zero bytes.
  std::string Bytes;
  int32_t Expected;
};

TEST(FormatDetection, SignatureTable) {
  // Most rows come in pairs around a limit. Write files must be whole 128-byte pages, so 128 and
  // 256 pass while 129 and 255 fail. With zero at 96, paragraph page 2 starts at 256: a text end
  // of 200 fits before it, 400 does not, and page 4 starts at 512, the end of the file. An
  // encrypted file needs more than header and check value (42 + 16 = 58), so 59 is the shortest. A
  // Word stream passes with FIB 101 but not with 100.
  const TCase cases[] = {
      {"write 128", WriteFile(128), kFormatWrite},
      {"write 256, second magic", WriteFile(256, 0xBE32), kFormatWrite},
      {"write 129", WriteFile(129), kFormatPlainText},
      {"write 255", WriteFile(255), kFormatPlainText},
      {"write with zero at 96", WriteFile(128, 0xBE31, 0), kFormatPlainText},
      {"write with zero at 96, pages in the file", WriteFileWithoutPageCount(512, 200, 2), kFormatWrite},
      {"write with zero at 96, paragraphs past the file", WriteFileWithoutPageCount(512, 200, 4), kFormatPlainText},
      {"write with zero at 96, text past the paragraphs", WriteFileWithoutPageCount(512, 400, 2), kFormatPlainText},
      {"write with other magic", WriteFile(128, 0xBE33), kFormatPlainText},
      {"word for DOS", WordForDosFile(3, 850), kFormatPlainText},
      {"write naming a style sheet", WordForDosFile(0, 0), kFormatWrite},
      {"encrypted 58", Encrypted(58), kFormatPlainText},
      {"encrypted 59", Encrypted(59), kFormatEncrypted},
      {"docx", Package("[Content_Types].xml", kDocxTypes), kFormatDocx},
      {"dotx", Package("[Content_Types].xml", kDotxTypes), kFormatDocx},
      {"odt", Package("mimetype", "application/vnd.oasis.opendocument.text"), kFormatOdt},
      {"ods", Package("mimetype", "application/vnd.oasis.opendocument.spreadsheet"), kFormatPlainText},
      {"odt mime type with more", Package("mimetype", "application/vnd.oasis.opendocument.textx"), kFormatPlainText},
      {"xlsx", Package("[Content_Types].xml", kXlsxTypes), kFormatPlainText},
      {"zip of other files", Package("readme.txt", "hello"), kFormatPlainText},
      {"zip signature only", std::string("PK\x03\x04", 4) + std::string(100, 'z'), kFormatPlainText},
      {"word 97", Storage(u"WordDocument", 0xA5EC, 193), kFormatWordBinary},
      {"word 6", Storage(u"WordDocument", 0xA5DC, 101), kFormatWordBinary},
      {"word stream name in other case", Storage(u"WORDDOCUMENT", 0xA5EC, 193), kFormatWordBinary},
      {"word with fib 100", Storage(u"WordDocument", 0xA5EC, 100), kFormatPlainText},
      {"word with other ident", Storage(u"WordDocument", 0xA5ED, 193), kFormatPlainText},
      {"word stream of 3 bytes", Storage(u"WordDocument", 0xA5EC, 193, 3), kFormatPlainText},
      {"compound file without WordDocument", Storage(u"Workbook", 0xA5EC, 193), kFormatPlainText},
      {"compound file signature only", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
       kFormatPlainText},
  };
  for (const TCase& c : cases) {
    // A new state for every case, since a state remembers the checks already made.
    TDetection detection(c.Bytes);
    EXPECT_EQ(DetectFormat(*detection.State), c.Expected) << c.Name;
  }
}

// Files detection takes for plain text that are of a kind the program knows and does not read.
// Word for DOS shares Write's header; the fields Write leaves 0 tell them apart.
TEST(FormatDetection, KindsOfFilesNotRead) {
  // Has the DOS page count and code page, but a nonzero word at 96 as well; that Write page count
  // alone must rule out Word for DOS.
  std::string writeWithDosFields = WordForDosFile(3, 850);
  writeWithDosFields[96] = 4;  // a Write page count
  // Word for DOS needs both its page count and a code page, while the style sheet name is
  // optional. Early Word for Windows needs a matching identifier, a FIB version of its time and a
  // long enough file: 100 bytes are too few.
  const struct {
    const char* name;
    std::string bytes;
    TUnreadKind expected;
  } cases[] = {
      {"word for DOS", WordForDosFile(3, 850), TUnreadKind::WordForDos},
      {"word for DOS in code page 437, no style sheet", WordForDosFile(12, 437, ""), TUnreadKind::WordForDos},
      {"a page count but no DOS code page", WordForDosFile(3, 0), TUnreadKind::None},
      {"a DOS code page but no page count", WordForDosFile(0, 850), TUnreadKind::None},
      {"a Write page count at 96", writeWithDosFields, TUnreadKind::None},
      {"word for windows 2.0", EarlyWordFile(0xA5DB, 45), TUnreadKind::EarlyWordForWindows},
      {"word for windows 1.x", EarlyWordFile(0xA59B, 33), TUnreadKind::EarlyWordForWindows},
      {"early word identifier, later FIB", EarlyWordFile(0xA5DB, 193), TUnreadKind::None},
      {"early word identifier, FIB 0", EarlyWordFile(0xA5DB, 0), TUnreadKind::None},
      {"early word identifier, 100 bytes", EarlyWordFile(0xA5DB, 45, 100), TUnreadKind::None},
      {"plain text", std::string(600, 't'), TUnreadKind::None},
  };
  for (const auto& c : cases) {
    TDetection detection(c.bytes);
    EXPECT_EQ(UnreadKindOf(*detection.State), c.expected) << c.name;
    if (c.expected != TUnreadKind::None) {
      // An unread kind is only an explanation for a file that detection gives up as plain text, so
      // the two answers must agree.
      EXPECT_EQ(DetectFormat(*detection.State), kFormatPlainText) << c.name;
    }
  }
  // Bytes given from memory (a paste) are never taken for a file of either kind.
  for (const std::string& bytes : {WordForDosFile(3, 850), EarlyWordFile(0xA5DB, 45)}) {
    // The state begins with an empty file; the buffer size and the memory window then supply the
    // bytes, which have to stay alive while detection reads them.
    TDetection detection("");
    detection.Options.BufferSize = static_cast<int32_t>(bytes.size());
    detection.State->StartMemoryWindow(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(UnreadKindOf(*detection.State), TUnreadKind::None);
  }
}

TEST(FormatDetection, CheckedFormatsKeepTheirResources) {
  // A successful check leaves the opened storage, the stream and its first bytes in the state for
  // whoever uses it next.
  TDetection word(Storage(u"WordDocument", 0xA5EC, 193));
  EXPECT_TRUE(CheckFormat(kFormatWordBinary, *word.State));
  EXPECT_EQ(word.State->WordCheck, TWordCheck::IsWord);
  ASSERT_TRUE(word.State->Storage);
  EXPECT_GE(word.State->WordStream, 0);
  // 0xEC is the low byte of identifier 0xA5EC, so the kept header begins at the start of the
  // stream.
  EXPECT_EQ(word.State->WordHeader[0], 0xEC);
  EXPECT_TRUE(CheckFormat(kFormatWordBinary, *word.State));  // answered from the check state

  TDetection docx(Package("[Content_Types].xml", kDocxTypes));
  // The failed ODT check comes first on purpose: it must leave the package usable for the DOCX
  // check that follows.
  EXPECT_FALSE(CheckFormat(kFormatOdt, *docx.State));
  EXPECT_TRUE(CheckFormat(kFormatDocx, *docx.State));  // the package is shared by both tests
  EXPECT_TRUE(docx.State->Package);
}

TEST(FormatDetection, MemoryBuffersAreNeverWriteOrEncrypted) {
  // The same kinds of bytes are detected as Write and encrypted when they come from a file, so the
  // memory source alone makes the difference.
  for (const std::string& bytes : {WriteFile(128), Encrypted(100)}) {
    TDetection detection("");
    detection.Options.BufferSize = static_cast<int32_t>(bytes.size());
    detection.State->StartMemoryWindow(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(DetectFormat(*detection.State), kFormatPlainText);
  }
}

TEST(FormatDetection, ToBackslashPath) {
  EXPECT_EQ(ToBackslashPath("word/media/image1.png"), "word\\media\\image1.png");
  // A run of separators becomes one backslash, whether it was written with slashes or backslashes,
  // and a leading one is kept.
  EXPECT_EQ(ToBackslashPath("/word//x"), "\\word\\x");
  EXPECT_EQ(ToBackslashPath("a\\\\\\b"), "a\\b");
  EXPECT_EQ(ToBackslashPath(""), "");
}

// What each corpus folder holds, and the files whose detected format differs for a reason.
TEST(FormatDetection, CorpusFilesGetTheirFoldersFormat) {
  // Stands before any folder is read, because directory_iterator throws when a folder does not
  // exist.
  QUILLORA_NEEDS_CORPUS();
  // Folder name to the format expected of its files; -1 means no particular format is expected.
  const std::map<std::string, int32_t> kinds = {
      {"rtf", kFormatRtf},       {"doc", kFormatWordBinary}, {"docx", kFormatDocx},       {"odt", kFormatOdt},
      {"wri", kFormatWrite},     {"html", kFormatPlainText}, {"epub", kFormatPlainText},  {"png", kFormatPlainText},
      {"gif", kFormatPlainText}, {"jpeg", kFormatPlainText}, {"tiff", kFormatPlainText}, {"tga", kFormatPlainText},
      {"pcx", kFormatPlainText}, {"bad", -1},
  };
  // Keyed by folder and file name, as in "doc/word2.doc"; an entry here wins over the folder's
  // format.
  const std::map<std::string, int32_t> reviewed = {
      // Word 2 for Windows: not a compound file, so not the Word binary format read here.
      {"doc/word2.doc", kFormatPlainText},
      // Macro-enabled documents carry a content type of their own, which the DOCX test does not accept.
      {"docx/SimpleMacro.docm", kFormatPlainText},
      {"docx/testWORD_macros.docm", kFormatPlainText},
      {"docx/45690.docm", kFormatPlainText},
      // Password-protected packages are compound files holding an encrypted package, no WordDocument.
      {"docx/bug53475-password-is-solrcell.docx", kFormatPlainText},
      {"docx/testWORD_protected_passtika.docx", kFormatPlainText},
      {"docx/protected_agile.docx", kFormatPlainText},
      {"docx/protected_upper_case.docx", kFormatPlainText},
  };
  std::map<std::string, std::map<int32_t, int>> counts;
  for (const auto& [folder, kind] : kinds) {
    for (const auto& item : fs::directory_iterator(testsupport::CorpusDir() / folder)) {
      TDetection detection(testsupport::ReadFileBytes(item.path()));
      const int32_t format = DetectFormat(*detection.State);
      // Counted before the damaged files are skipped, so the summary includes them too.
      ++counts[folder][format];
      if (kind < 0) continue;  // damaged files: any format, as long as nothing breaks
      const std::string name = folder + "/" + item.path().filename().string();
      const auto exception = reviewed.find(name);
      EXPECT_EQ(format, exception != reviewed.end() ? exception->second : kind) << name;
    }
  }
  // One line per folder, each entry being the format number, an "x" and the number of files: 12
  // files of format 3 give "3x12". It is printed even when some expectations failed, since those
  // do not end the test.
  std::ostringstream summary;
  for (const auto& [folder, formats] : counts) {
    summary << folder << ":";
    for (const auto& [format, count] : formats) summary << " " << format << "x" << count;
    summary << "\n";
  }
  std::cout << summary.str();
}

}  // namespace
