/*
 * Exercises the settings interface over its two stores, the INI file and the registry file, and
 * then the rules peculiar to each. Shared tests write through one object, commit, and read back
 * through a second, so values have to pass through the file on disk. Long strings and binary data
 * are stored as numbered chunks beside a Count, in a key of their own. The rest covers number
 * parsing and clamping, text encodings, merging of changes from two writers, failed saves, and
 * loading of files cut short or corrupted at every position.
 */
#include "core/SettingsStorage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "core/IniFile.h"
#include "core/RegistryEx.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// The two stores the program keeps its settings in: an INI file, written in one mode and read
// in another, and the registry file, read and written by the same kind of object.
enum class TBackEnd { Ini, Registry };

// Each TEST_P on this fixture runs once per store, chosen by GetParam(). Googletest builds a new
// fixture for every run, so each one starts with an empty folder.
class BothBackEnds : public testing::TestWithParam<TBackEnd> {
protected:
  std::unique_ptr<TSettingsStorage> Writer() {
    if (GetParam() == TBackEnd::Ini) return std::make_unique<TIniFile>(FDir / "Quillora.ini", TIniFile::WriteMode);
    return std::make_unique<TRegistryEx>(FDir / "Settings.conf");
  }
  // The INI reader needs its own mode, while the registry reader is simply a second object on the
  // same file.
  std::unique_ptr<TSettingsStorage> Reader() {
    if (GetParam() == TBackEnd::Ini) return std::make_unique<TIniFile>(FDir / "Quillora.ini", TIniFile::ReadMode);
    return Writer();
  }
  // Runs write on a writer, commits it, and gives a reader with the same prefix.
  std::unique_ptr<TSettingsStorage> RoundTrip(const std::function<void(TSettingsStorage&)>& write) {
    auto writer = Writer();
    // The prefix has to be in place before write opens a key, and the reader must get the same
    // one, or the two would address different keys.
    writer->KeyPrefix = kSettingsKeyPrefix;
    write(*writer);
    EXPECT_EQ(writer->Commit(), 0);
    // The writer is destroyed before the reader is made, so no unsaved state or later write of its
    // own can affect what is read.
    writer.reset();
    auto reader = Reader();
    reader->KeyPrefix = kSettingsKeyPrefix;
    return reader;
  }
  TempDir FDir;
};

TEST_P(BothBackEnds, LongStringsAndBinaryValuesRoundTrip) {
  // 1100 characters without a blank split into 512, 512 and 76. The second text has blanks at
  // positions 511 and 512, right where the first cut would fall, and ends in blanks that must
  // survive as well.
  AnsiString noBlanks;
  for (int i = 0; i < 1100; ++i) noBlanks += static_cast<char>('a' + i % 26);
  AnsiString blanks = AnsiString(511, 'x') + "  yz" + AnsiString(600, 'w') + " \t end ";
  const uint8_t bytes[] = {0x00, 0xAB, 0x10, 0xFF, 0x7F};
  auto reader = RoundTrip([&](TSettingsStorage& s) {
    s.OpenKey("General");
    s.WriteInteger("Before", 5);
    s.WriteLongString("Long1", noBlanks);
    s.WriteLongString("Long2", blanks);
    s.WriteLongString("Empty", "");
    s.WriteBinary("Bin", bytes, sizeof bytes);
  });
  EXPECT_EQ(reader->ReadLongString("Long1", "default"), noBlanks);
  // ReadLongString leaves the string's own key current, so the raw Count and chunks can be read
  // directly. Chunk "2" starts at character 1024, after two chunks of 512. The default of -7 lies
  // outside the limits and would reveal a missing Count.
  EXPECT_EQ(reader->ReadInteger("Count", 0, 100, -7), 3);
  EXPECT_EQ(reader->ReadString("2", ""), noBlanks.substr(1024));
  EXPECT_EQ(reader->ReadLongString("Long2", "default"), blanks);
  // 511 letters, two blanks and the "y" make 514; the next chunk then starts with "z".
  EXPECT_EQ(reader->ReadString("0", "").size(), 514u) << "the boundary moves past the blanks";
  EXPECT_EQ(reader->ReadLongString("Empty", "default"), "") << "a count of 0 is the empty text";
  EXPECT_EQ(reader->ReadLongString("NoSuchValue", "default"), "default");
  EXPECT_EQ(reader->ReadBinary("Bin"), std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  // Binary data is stored as lower-case hex, two digits to a byte, in chunk "0" of its own key.
  EXPECT_EQ(reader->ReadString("0", ""), "00ab10ff7f");
  EXPECT_TRUE(reader->ReadBinary("Missing").empty());
  // The long reads above changed the current key, so General must be opened again before its value
  // can be found.
  reader->OpenKey("General");
  EXPECT_EQ(reader->ReadInteger("Before", 0, 10, 0), 5);
}

TEST_P(BothBackEnds, ReadsFollowTheDefaultAndClampRules) {
  auto reader = RoundTrip([](TSettingsStorage& s) {
    s.OpenKey("View");
    s.WriteInteger("Low", -50);
    s.WriteInteger("High", 900);
    s.WriteInteger("Mid", 42);
    s.WriteBool("On", true);
    s.WriteBool("Off", false);
    s.WriteString("Text", "héllo wörld");
  });
  EXPECT_FALSE(reader->KeyExists("Nothing"));
  EXPECT_TRUE(reader->KeyExists("View"));
  reader->OpenKey("View");
  // With limits 10 to 500, the stored -50 is raised to 10 and 900 is lowered to 500.
  EXPECT_EQ(reader->ReadInteger("Low", 10, 500, 100), 10);
  EXPECT_EQ(reader->ReadInteger("High", 10, 500, 100), 500);
  EXPECT_EQ(reader->ReadInteger("Mid", 10, 500, 100), 42);
  EXPECT_EQ(reader->ReadInteger("Absent", 10, 500, 7), 7) << "an absent value is not clamped";
  EXPECT_TRUE(reader->ReadBool("On", false));
  EXPECT_FALSE(reader->ReadBool("Off", true));
  EXPECT_TRUE(reader->ReadBool("Absent", true));
  EXPECT_EQ(reader->ReadString("Text", ""), "héllo wörld");
  EXPECT_TRUE(reader->ValueExists("Mid"));
  EXPECT_FALSE(reader->ValueExists("Absent"));
}

// The last argument turns the parameter into a readable test name suffix, "Ini" or "Registry".
INSTANTIATE_TEST_SUITE_P(Storage, BothBackEnds,
                         testing::Values(TBackEnd::Ini, TBackEnd::Registry),
                         [](const auto& info) { return info.param == TBackEnd::Ini ? std::string("Ini") : std::string("Registry"); });

// The base class can be used by itself as a store that accepts writes and discards them. Reads
// give the default as passed, here 99 although the limits are 10 to 20, and Commit still reports
// success.
TEST(SettingsStorage, EmptyStoreReturnsEveryDefault) {
  TSettingsStorage s;
  s.OpenKey("General");
  s.WriteInteger("X", 5);
  EXPECT_FALSE(s.KeyExists("General"));
  EXPECT_EQ(s.ReadInteger("X", 10, 20, 99), 99);
  EXPECT_EQ(s.ReadString("X", "d"), "d");
  EXPECT_EQ(s.ReadLongString("L", "dl"), "dl");
  EXPECT_EQ(s.Commit(), 0);
}

// A cut falls after 512 characters unless a blank would stand on either side of it; then it moves
// on past the blanks and one character more. With 512 "a", a blank and five "b", the first chunk
// takes the blank and one "b", 514 in all, leaving 4. The byte 0x01 counts as a blank here. An
// exact 1024 gives two chunks with no empty third, and an empty text gives none.
TEST(SettingsStorage, ChunksNeverStartOrEndBesideABlank) {
  struct Case {
    AnsiString value;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {AnsiString(1100, 'a'), {512, 512, 76}},
      {AnsiString(511, 'a') + "  bc" + AnsiString(10, 'd'), {514, 11}},
      {AnsiString(512, 'a') + " " + AnsiString(5, 'b'), {514, 4}},
      {AnsiString(511, 'a') + "\x01" + AnsiString(5, 'b'), {513, 4}},
      {AnsiString(1024, 'a'), {512, 512}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto chunks = TSettingsStorage::SplitLongString(c.value);
    std::vector<size_t> sizes;
    AnsiString joined;
    for (const auto& chunk : chunks) {
      sizes.push_back(chunk.size());
      joined += chunk;
    }
    EXPECT_EQ(sizes, c.sizes);
    // Whatever the cuts, the chunks joined in order must give back the value unchanged.
    EXPECT_EQ(joined, c.value);
  }
}

TEST(SettingsStorage, BinaryDecodingStopsAtTheFirstNonHexPair) {
  TempDir dir;
  WriteFileBytes(dir / "a.ini", "[B]\r\nCount=1\r\n0=00AB10\r\n[C]\r\nCount=1\r\n0=41zz42\r\n[D]\r\nCount=1\r\n0=414\r\n");
  TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
  // Upper-case digits are accepted too, although the writer produces lower case.
  EXPECT_EQ(ini.ReadBinary("B"), (std::vector<uint8_t>{0x00, 0xAB, 0x10}));
  // The digit count fixes the length: six digits make three bytes. Decoding stops at "zz", so that
  // byte and the one after it stay zero, even though "42" is valid hex.
  EXPECT_EQ(ini.ReadBinary("C"), (std::vector<uint8_t>{0x41, 0x00, 0x00}));
  // Three digits make one byte; the odd last digit is dropped.
  EXPECT_EQ(ini.ReadBinary("D"), (std::vector<uint8_t>{0x41}));
}

// Reading has to end at the first chunk that is absent instead of trusting Count, which would mean
// over two billion lookups. The chunks that do exist are still returned.
TEST(SettingsStorage, AHugeChunkCountInADamagedFileEndsQuickly) {
  TempDir dir;
  WriteFileBytes(dir / "a.ini", "[L]\r\nCount=2147483647\r\n0=abc\r\n1=def\r\n");
  TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
  EXPECT_EQ(ini.ReadLongString("L", ""), "abcdef");
}

// ---- TIniFile

TEST(IniFile, IntegersReadAsTheWindowsReaderDoes) {
  TempDir dir;
  WriteFileBytes(dir / "a.ini",
                 "[S]\r\nA=abc\r\nB=5\r\nC=900\r\nD=100\r\nE= 42\r\nF=-3\r\nG=99999999999\r\nH=\r\nFlag1=true\r\nFlag2=1\r\n");
  TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
  ini.OpenKey("S");
  struct Case {
    const char* name;
    int32_t expected;
  } const cases[] = {{"A", 100}, {"B", 10}, {"C", 500}, {"D", 100}, {"E", 42}, {"F", 10}, {"G", 100}, {"H", 100}, {"Z", 100}};
  // The limits are 10 and 500 and the default is 100. Text, an empty value, an absent one and a
  // number too large for 32 bits all give 100. A blank before the digits is skipped, so " 42"
  // reads as 42, while 5 and -3 are raised to 10.
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger(c.name, 10, 500, 100), c.expected) << c.name;
  EXPECT_EQ(ini.ReadInteger("B", 10, 500, 5), 5) << "a value equal to the default is returned unchanged";
  // The word "true" is not a number, and for a bool that reads as false, not as the default of
  // true.
  EXPECT_FALSE(ini.ReadBool("Flag1", true));
  EXPECT_TRUE(ini.ReadBool("Flag2", false));
}

TEST(IniFile, SectionsMergeAndLineRulesApply) {
  TempDir dir;
  // The sample mixes line ends, with a lone \n after [two] and a lone \r before [ONE], and its
  // last line has no end at all. A value ahead of the first section belongs to none, and lines
  // without an equals sign are skipped.
  WriteFileBytes(dir / "a.ini",
                 "Before=1\r\n[One]\r\na=1\r\nno equals sign\r\n=empty name\r\nab\r\n\r\n[two]\nb=2\r[ONE]\r\nc=x=y\r\n[Short]");
  TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
  EXPECT_TRUE(ini.KeyExists("one"));
  EXPECT_TRUE(ini.KeyExists("Two"));
  EXPECT_TRUE(ini.KeyExists("Short"));
  EXPECT_FALSE(ini.KeyExists("Before"));
  ini.OpenKey("one");
  EXPECT_EQ(ini.ReadString("a", "-"), "1");
  // Only the first equals sign separates name from value, so the second one stays in the text.
  // Section and value names ignore case.
  EXPECT_EQ(ini.ReadString("C", "-"), "x=y") << "the later section joined the first";
  EXPECT_EQ(ini.ReadString("", "-"), "empty name");
  EXPECT_EQ(ini.ReadString("b", "-"), "-");
  ini.OpenKey("Missing");
  EXPECT_EQ(ini.ReadString("a", "-"), "-") << "opening a missing section leaves none current";
  ini.OpenKey("two");
  EXPECT_EQ(ini.ReadString("b", "-"), "2");
}

// Pins the exact bytes: the prefix and key joined in brackets, CRLF line ends, a blank line
// between sections but not before the first, and bools as 0 or 1. Commit is never called, so the
// output also depends on the destructor saving.
TEST(IniFile, WritesTheDocumentedLayoutInUtf8) {
  TempDir dir;
  {
    TIniFile ini(dir / "Quillora.ini", TIniFile::WriteMode);
    ini.KeyPrefix = kSettingsKeyPrefix;
    ini.OpenKey("General");
    ini.WriteInteger("DocsToKeep", 10);
    ini.WriteBool("FullPaths", false);
    ini.WriteString("UsrName", "Zoë");
    ini.OpenKey("View");
    ini.WriteBool("Ruler", true);
  }  // destruction writes the file
  EXPECT_EQ(ReadFileBytes(dir / "Quillora.ini"),
            "[\\Software\\Quillora Word Processor\\General]\r\nDocsToKeep=10\r\nFullPaths=0\r\nUsrName=Zo\xC3\xAB\r\n"
            "\r\n[\\Software\\Quillora Word Processor\\View]\r\nRuler=1\r\n");
}

TEST(IniFile, WindowsMadeFilesAreReadAsWindows1252) {
  TempDir dir;
  // A lone 0xEB is not valid UTF-8, so the file is taken as Windows-1252, where 0x80 is the euro
  // sign and 0x93 and 0x94 are curly quotes. All of them reach the caller as UTF-8.
  WriteFileBytes(dir / "a.ini", "[S]\r\nName=Zo\xEB \x80 \x93x\x94\r\n");
  TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
  ini.OpenKey("S");
  EXPECT_EQ(ini.ReadString("Name", ""), "Zo\xC3\xAB \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
  // This file starts with a UTF-8 byte order mark, which must be skipped or the first section
  // header would not be recognised.
  WriteFileBytes(dir / "b.ini", "\xEF\xBB\xBF[S]\r\nName=Zo\xC3\xAB\r\n");
  TIniFile utf8(dir / "b.ini", TIniFile::ReadMode);
  utf8.OpenKey("S");
  EXPECT_EQ(utf8.ReadString("Name", ""), "Zo\xC3\xAB");
}

TEST(IniFile, MissingFileReadsEmptyAndUnwritableFileReportsIt) {
  TempDir dir;
  TIniFile reader(dir / "none.ini", TIniFile::ReadMode);
  EXPECT_FALSE(reader.KeyExists("General"));
  // The parent folders do not exist and the INI writer does not create them, so the commit fails
  // and must say so with a nonzero result.
  TIniFile writer(dir / "no" / "such" / "folder.ini", TIniFile::WriteMode);
  writer.OpenKey("General");
  EXPECT_NE(writer.Commit(), 0);
}

// A damaged file never crashes the reader: whatever survived is read, the rest defaults.
TEST(IniFile, EveryTruncationAndCorruptionLoads) {
  const std::string text = "[\\Software\\Quillora Word Processor\\General]\r\nDocsToKeep=7\r\nUsrName=Zo\xC3\xAB\r\n"
                           "\r\n[\\Software\\Quillora Word Processor\\L]\r\nCount=2\r\n0=ab\r\n1=cd\r\n";
  TempDir dir;
  // The bound is inclusive, so both the empty file and the whole text are tried.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    // Round 0 only truncates, round 1 turns the last byte kept into 0xFF, which is invalid in
    // UTF-8, and round 2 puts a zero byte in the middle.
    for (int damage = 0; damage < 3; ++damage) {
      std::string bytes = text.substr(0, cut);
      if (damage == 1 && cut > 0) bytes[cut - 1] = '\xFF';
      if (damage == 2 && cut > 0) bytes[cut / 2] = '\0';
      WriteFileBytes(dir / "a.ini", bytes);
      TIniFile ini(dir / "a.ini", TIniFile::ReadMode);
      ini.KeyPrefix = kSettingsKeyPrefix;
      ini.OpenKey("General");
      const int32_t docs = ini.ReadInteger("DocsToKeep", 0, 30, 10);
      EXPECT_TRUE(docs == 7 || docs == 10 || docs == 0) << cut;
      // The result does not matter here; the call only has to return, even when Count or a chunk
      // is damaged.
      ini.ReadLongString("L", "");
    }
  }
}

// ---- TRegistryEx

TEST(RegistryEx, ValuesKeysAndDeletions) {
  TempDir dir;
  // The cfg folder does not exist yet; the commit below succeeds only if saving creates it.
  const fs::path file = dir / "cfg" / "Settings.conf";
  {
    TRegistryEx reg(file);
    reg.KeyPrefix = kSettingsKeyPrefix;
    EXPECT_FALSE(reg.KeyExists("RecentDocs"));
    // In this store opening a key creates it at once, before any value is written.
    reg.OpenKey("RecentDocs");
    EXPECT_TRUE(reg.KeyExists("RecentDocs"));
    reg.WriteInteger("Count", 2);
    reg.WriteString("A", "/home/a.rtf");
    reg.WriteString("B", "/home/b.rtf");
    reg.OpenKey("RecentDocs\\Sub");
    reg.WriteString("X", "y");
    reg.OpenKey("General");
    // The quote, backslash and line break would all upset a line-based file with quoted text
    // unless they were escaped.
    reg.WriteString("Name", "a\"b\\c\r\nd");
    EXPECT_EQ(reg.Commit(), 0);
  }
  TRegistryEx reg(file);
  reg.KeyPrefix = kSettingsKeyPrefix;
  reg.OpenKey("general");
  EXPECT_EQ(reg.ReadString("NAME", ""), "a\"b\\c\r\nd") << "names compare without case";
  // The bytes of a, quote, b and backslash are 61, 22, 62 and 5C; read with the lowest byte first
  // they make 0x5C622261.
  EXPECT_EQ(reg.ReadInteger("Name", INT32_MIN, INT32_MAX, 0), 0x5C622261)
      << "an integer read of a text gives its first 32 bits";
  reg.OpenKey("RecentDocs");
  EXPECT_TRUE(reg.ValueExists("B"));
  reg.DeleteValue("B");
  EXPECT_FALSE(reg.ValueExists("B"));
  EXPECT_EQ(reg.ReadString("B", "gone"), "gone");
  // Deleting a key takes its sub-keys along, even though it is the key currently open.
  reg.DeleteKey("RecentDocs");
  EXPECT_FALSE(reg.KeyExists("RecentDocs"));
  EXPECT_FALSE(reg.KeyExists("RecentDocs\\Sub"));
  EXPECT_TRUE(reg.KeyExists("General"));
  ASSERT_EQ(reg.Commit(), 0);

  // A third object loads the file afresh, which shows that the deletions were saved and did not
  // just happen in memory.
  TRegistryEx again(file);
  again.KeyPrefix = kSettingsKeyPrefix;
  EXPECT_FALSE(again.KeyExists("RecentDocs\\Sub"));
  again.OpenKey("General");
  EXPECT_EQ(again.ReadString("Name", ""), "a\"b\\c\r\nd");
}

TEST(RegistryEx, UnchangedTreeIsWrittenWithTheSameBytes) {
  TempDir dir;
  const fs::path file = dir / "Settings.conf";
  {
    TRegistryEx reg(file);
    reg.KeyPrefix = kSettingsKeyPrefix;
    // The keys are written out of alphabetical order, and the second session does not touch Bin,
    // so the equal bytes also show that values left alone are kept.
    reg.OpenKey("Zeta");
    reg.WriteInteger("N", -5);
    reg.OpenKey("Alpha");
    reg.WriteString("S", "x");
    const uint8_t b[] = {1, 2, 3};
    reg.WriteBinary("Bin", b, 3);
  }
  const std::string first = ReadFileBytes(file);
  {
    TRegistryEx reg(file);
    reg.KeyPrefix = kSettingsKeyPrefix;
    reg.OpenKey("Zeta");
    reg.WriteInteger("N", -5);  // the same value again
    reg.OpenKey("Alpha");
    reg.WriteString("S", "x");
  }
  EXPECT_EQ(ReadFileBytes(file), first);
  EXPECT_EQ(TRegistryTree::Parse(first).Serialize(), first);
}

TEST(RegistryEx, TwoWritersKeepEachOthersChanges) {
  TempDir dir;
  const fs::path file = dir / "Settings.conf";
  // Both objects exist before either one saves, so the second commit has to merge its change into
  // what the file holds by then. Writing out its own tree alone would lose "One".
  TRegistryEx one(file), two(file);
  one.OpenKey("K");
  two.OpenKey("K");
  one.WriteInteger("One", 1);
  two.WriteInteger("Two", 2);
  ASSERT_EQ(one.Commit(), 0);
  ASSERT_EQ(two.Commit(), 0);
  TRegistryEx reader(file);
  reader.OpenKey("K");
  EXPECT_EQ(reader.ReadInteger("One", 0, 9, 0), 1);
  EXPECT_EQ(reader.ReadInteger("Two", 0, 9, 0), 2);
}

TEST(RegistryEx, FailedSaveKeepsThePreviousFile) {
  TempDir dir;
  const fs::path file = dir / "Settings.conf";
  {
    TRegistryEx reg(file);
    reg.OpenKey("K");
    reg.WriteInteger("V", 1);
  }
  const std::string before = ReadFileBytes(file);
  TRegistryEx reg(file);
  reg.OpenKey("K");
  // The change stays pending in memory until a commit succeeds.
  reg.WriteInteger("V", 2);
  // The lock file cannot be opened where a folder of its name stands.
  fs::remove(dir / "Settings.conf.lock");
  // Creating the folder would fail if a lock file from the first save still stood there, hence the
  // removal just before. Removing a file that is absent is no error.
  fs::create_directory(dir / "Settings.conf.lock");
  EXPECT_NE(reg.Commit(), 0);
  EXPECT_EQ(ReadFileBytes(file), before);
  fs::remove(dir / "Settings.conf.lock");
  EXPECT_EQ(reg.Commit(), 0) << "the change is kept for a later attempt";
  TRegistryEx reader(file);
  reader.OpenKey("K");
  EXPECT_EQ(reader.ReadInteger("V", 0, 9, 0), 2);
}

// What is written is read back whatever the key: the root's own values (a key path of only
// separators) and keys with separators and bytes the file must escape.
TEST(RegistryTree, WhatIsSavedReadsBackAsSaved) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"", "AtTheRoot"}, {"\\", "Root"}, {"A\\B", "x"}, {"%[]\n\x7f", "y\"z"}, {"Software\\Q", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TRegistryTree tree;
    tree.SetValue(c.path, c.name, {kRegSz, "text"});
    const std::string saved = tree.Serialize();
    const TRegistryTree loaded = TRegistryTree::Parse(saved);
    const TRegistryValue* value = loaded.FindValue(c.path, c.name);
    ASSERT_NE(value, nullptr) << saved;
    EXPECT_EQ(value->Data, "text");
    EXPECT_EQ(loaded.Serialize(), saved);
  }
}

TEST(RegistryTree, EveryTruncationAndCorruptionLoads) {
  TRegistryTree tree;
  // The explicit length is needed because the value contains zero bytes, at which a plain literal
  // would end.
  tree.SetValue("Software\\Q\\General", "DocsToKeep", {kRegDword, std::string("\x07\0\0\0", 4)});
  tree.SetValue("Software\\Q\\General", "Name", {kRegSz, std::string("a\"b\x01\0", 5)});
  tree.SetValue("Software\\Q\\L%x", "Bin", {kRegBinary, "\x01\xFF"});
  const std::string text = tree.Serialize();
  ASSERT_EQ(TRegistryTree::Parse(text).Serialize(), text);
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    for (int damage = 0; damage < 4; ++damage) {
      std::string bytes = text.substr(0, cut);
      // A stray quote or backslash as the last byte leaves a string or an escape unfinished at the
      // end of the file.
      if (damage == 1 && cut > 0) bytes[cut - 1] = '"';
      if (damage == 2 && cut > 0) bytes[cut / 2] = '\0';
      if (damage == 3 && cut > 0) bytes[cut - 1] = '\\';
      const TRegistryTree loaded = TRegistryTree::Parse(bytes);
      const TRegistryValue* v = loaded.FindValue("Software\\Q\\General", "DocsToKeep");
      if (v) {
        // A damaged number may be dropped, but one that is kept must have its full four bytes,
        // since a reader takes 32 bits from it.
        EXPECT_EQ(v->Data.size(), 4u);
      }
      if (damage == 0 && cut == text.size()) {
        EXPECT_NE(v, nullptr);
      }
    }
  }
}

}  // namespace

namespace {

TEST(RegistryEx, AStoredDefaultOutsideTheLimitsStaysTheDefault) {
  TempDir dir;
  TRegistryEx reg(dir / "Settings.conf");
  reg.OpenKey("Internal");
  reg.WriteInteger("FloatTlbrPos1", kUndefined);
  reg.WriteInteger("Other", kUndefined);
  // A stored value equal to the default is returned before the limits apply. The next line reads
  // the same number with a default of 5 and gets it clamped to 0.
  EXPECT_EQ(reg.ReadInteger("FloatTlbrPos1", 0, 1000, kUndefined), kUndefined);
  EXPECT_EQ(reg.ReadInteger("Other", 0, 1000, 5), 0);
}

}  // namespace
