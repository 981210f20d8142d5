/*
 * Checks the reader of data plugins: files that hold a four-byte signature followed by named
 * elements, whose data may be a list of further elements. The tests build files byte by byte, open
 * them with TDataPlugin and inspect the element lists. Damage at the top level makes Open fail
 * with a message, while a nested list is parsed when a TDPElementList is constructed on its
 * element, and throws. Messages go to a scripted presenter that records them and gives the
 * prepared answers.
 */
#include "shell/sounds/DataPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/DataLocations.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"
#include "tools/SoundSchemeWriter.h"

namespace {

using soundscheme::Element;
using soundscheme::LE32;

// Open is given the signature it has to find, so files meant to be accepted start with this same
// value.
constexpr uint32_t kSignature = 0x11223344u;

class DataPluginTest : public ::testing::Test {
protected:
  std::string Write(const std::string& bytes, const std::string& name = "plugin.dat") {
    const auto path = Dir / name;
    testsupport::WriteFileBytes(path, bytes);
    return path.string();
  }
  // Opens and reports whether the file was refused with the invalid-plugin message alone.
  bool RefusedAsInvalid(const std::string& bytes) {
    TDataPlugin plugin;
    // The count is taken per call because one test may refuse several files, with the earlier
    // messages still in the list.
    const size_t before = Messages.Presenter.Shown.size();
    const bool opened = plugin.Open(Write(bytes), kSignature);
    // This check also guards the back() below, which must not be called on an empty list.
    if (opened || Messages.Presenter.Shown.size() != before + 1) return false;
    const TMessageRequest& shown = Messages.Presenter.Shown.back();
    return plugin.Elements() == nullptr && shown.DlgType == mtError &&
           shown.Text == "File \"" + (Dir / "plugin.dat").string() + "\" is not a valid data plugin";
  }

  testsupport::TempDir Dir;
  testsupport::TMessageScript Messages;
};

TEST_F(DataPluginTest, ASignatureAloneOpensWithNoElements) {
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(Write(LE32(kSignature)), kSignature));
  // An empty list differs from none: Elements() is null after a refused Open, but here the file is
  // valid and just has no elements.
  ASSERT_NE(plugin.Elements(), nullptr);
  EXPECT_EQ(plugin.Elements()->Count(), 0u);
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
}

TEST_F(DataPluginTest, ElementsListNamesKindsAndDataRangesReadLazily) {
  // These bytes become the data of SOUND. Open does not look into them; they are parsed when a
  // list is built on that element.
  const std::string nested = Element("EVENT", "TYPE_KEY_A") + Element("WAVE", "xyz");
  const std::string bytes = LE32(kSignature) + Element("", "") + Element("SOUND", nested, 7) + Element("X", "12345");
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(Write(bytes), kSignature));
  const TDPElementList& top = *plugin.Elements();
  ASSERT_EQ(top.Count(), 3u);
  // Name length 0 and Size 2: an empty name and empty data.
  EXPECT_EQ(top[0].Name, "");
  EXPECT_EQ(top[0].DataSize(), 0);
  EXPECT_EQ(top[1].Name, "SOUND");
  EXPECT_EQ(top[1].Kind, 7);
  // 4 bytes of signature, 6 for the empty element (4 of Size and 2 of header), 6 for this
  // element's own Size and header and 5 for its name: the data starts at 21.
  EXPECT_EQ(top[1].DataStart, 4 + 6 + 6 + 5);
  EXPECT_EQ(top[1].DataSize(), int64_t(nested.size()));
  EXPECT_EQ(top.ReadString("X", "none"), "12345");
  const TDPElementList inner(top[1]);
  ASSERT_EQ(inner.Count(), 2u);
  EXPECT_EQ(inner.ReadString("EVENT", ""), "TYPE_KEY_A");
  EXPECT_EQ(inner.Find("WAVE")->ReadAsString(), "xyz");
  EXPECT_EQ(inner.Find("wave"), nullptr);  // names are compared exactly
}

TEST_F(DataPluginTest, FindGivesTheFirstOfTwoNamesakesAndReadStringItsDefaultForNone) {
  const std::string bytes = LE32(kSignature) + Element("A", "first") + Element("B", "") + Element("A", "second");
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(Write(bytes), kSignature));
  EXPECT_EQ(plugin.Elements()->Find("A")->ReadAsString(), "first");
  // B exists with empty data, so its empty string is returned; the default is for a name that is
  // not in the list.
  EXPECT_EQ(plugin.Elements()->ReadString("B", "default"), "");
  EXPECT_EQ(plugin.Elements()->ReadString("C", "default"), "default");
}

TEST_F(DataPluginTest, ALastElementEndingAtTheFileEndIsTakenOneByteLongerIsRefused) {
  const std::string exact = LE32(kSignature) + Element("A", "abc");
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(Write(exact), kSignature));
  EXPECT_EQ(plugin.Elements()->Count(), 1u);

  std::string longer = exact;
  // Byte 4 is the lowest byte of the first Size, right after the signature. Size counts what
  // follows it: 2 of header, 1 of name and 3 of data make 6, so 7 reaches one byte too far.
  longer[4] = char(longer[4] + 1);  // Size one byte beyond the file
  EXPECT_TRUE(RefusedAsInvalid(longer));
}

// Sizes, ranges and depths read from the file that must refuse it, never loop or invert a range.
TEST_F(DataPluginTest, DamagedFilesAreRefusedWithTheInvalidPluginMessage) {
  const std::string sig = LE32(kSignature);
  // Size must cover the two header bytes and the name: 3 is too small for a five-letter name,
  // which needs 7. 0xFFFFFFF0 is -16 as a signed number, and 2^31 - 1 added to a file position
  // would overflow 32 bits. The literals with zero bytes are given a length, as the string would
  // otherwise end at the first zero.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"shorter than a signature", sig.substr(0, 3)},
      {"another signature", LE32(kSignature + 1) + Element("A", "")},
      {"size 0", sig + LE32(0) + std::string("\0\0", 2)},
      {"negative size", sig + LE32(0xFFFFFFF0u) + std::string("\0\0", 2) + std::string(32, 'x')},
      {"size below the name", sig + LE32(3) + std::string("\0\5ABCDE", 7)},
      {"a header cut short", sig + Element("A", "") + std::string("\x02\0", 2)},
      {"a size of 2^31 - 1", sig + LE32(0x7FFFFFFFu) + std::string("\0\0", 2)},
  };
  for (const auto& c : cases) EXPECT_TRUE(RefusedAsInvalid(c.bytes)) << c.what;
}

TEST_F(DataPluginTest, NestedListsRefuseAChildPastItsParentAndDepthsBeyondEight) {
  // The child's Size reaches past the parent's data though not past the file.
  const std::string child = LE32(20) + std::string("\0\1C", 3) + "abc";
  // The child takes 10 bytes, all of P's data, but its Size claims 20 after the Size field, 14 too
  // many. Q adds 39 bytes behind it, so only the parent's end can stop it.
  const std::string bytes = LE32(kSignature) + Element("P", child) + Element("Q", std::string(32, 'q'));
  TDataPlugin plugin;
  ASSERT_TRUE(plugin.Open(Write(bytes), kSignature));
  // Open has accepted the file, since P itself fits.
  EXPECT_THROW(TDPElementList{(*plugin.Elements())[0]}, EDataPluginError);

  std::string deep = Element("LEAF", "x");
  // Eight wrappers around LEAF: the top list holds the outermost N, the list at depth 1 the next
  // one, and the list at depth 8 holds LEAF.
  for (int level = 0; level < 8; ++level) deep = Element("N", deep);
  TDataPlugin nested;
  ASSERT_TRUE(nested.Open(Write(LE32(kSignature) + deep, "deep.dat"), kSignature));
  // Walk down: the lists at depths 1 to 8 are read; the ninth is refused.
  std::vector<std::unique_ptr<TDPElementList>> lists;
  const TDPElement* element = &(*nested.Elements())[0];
  for (int depth = 1; depth <= 8; ++depth) {
    // The element pointer leads into the list read last, so every list is kept alive, and at a
    // fixed address while the vector grows.
    lists.push_back(std::make_unique<TDPElementList>(*element));
    ASSERT_EQ(lists.back()->Count(), 1u) << depth;
    element = &(*lists.back())[0];
  }
  EXPECT_EQ(element->Name, "LEAF");
  // The braces matter: with parentheses the statement would declare a pointer named element and
  // construct no list.
  EXPECT_THROW(TDPElementList{*element}, EDataPluginError);
}

TEST_F(DataPluginTest, AFileThatCannotBeOpenedAsksRetryOrCancel) {
  const std::string missing = (Dir / "gone.qsn").string();
  // Answers are queued before Open and used in order: Retry leads to a second failed attempt and a
  // second message, which Cancel ends.
  Messages.Presenter.Click(mbkRetry);
  Messages.Presenter.Click(mbkCancel);
  TDataPlugin plugin;
  EXPECT_FALSE(plugin.Open(missing, kSignature));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 2u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, "Cannot open file \"" + missing + "\".");
  EXPECT_EQ(Messages.Presenter.Shown[0].DlgType, mtError);
  EXPECT_EQ(Messages.Presenter.Shown[0].ButtonKinds, (std::vector<uint8_t>{mbkCancel, mbkRetry}));
  EXPECT_EQ(plugin.Elements(), nullptr);

  // Retry finds the file once it is there.
  Messages.Presenter.Shown.clear();
  // Runs while the message is up, so the file exists by the time Retry tries again and one message
  // is enough.
  Messages.Presenter.During([&] { testsupport::WriteFileBytes(missing, LE32(kSignature)); });
  Messages.Presenter.Click(mbkRetry);
  EXPECT_TRUE(plugin.Open(missing, kSignature));
  EXPECT_EQ(Messages.Presenter.Shown.size(), 1u);
}

TEST_F(DataPluginTest, AMovedPluginIsFoundInTheDocumentsDataFolderByItsName) {
  std::string folder = GetDataFolder(4);
  // The name is appended as plain text below, so the folder has to end in a separator.
  AddBackslash(folder);
  const std::string inFolder = folder + "moved-scheme-test.qsn";
  testsupport::WriteFileBytes(inFolder, "x");
  // The same name now exists in both places, which shows that the given path wins over the
  // documents folder.
  const std::string existing = Write("y", "moved-scheme-test.qsn");
  const std::string gone = (Dir / "old" / "moved-scheme-test.qsn").string();
  EXPECT_EQ(ResolveDataPluginPath(existing), existing);  // an existing file is kept
  EXPECT_EQ(ResolveDataPluginPath(gone), inFolder);
  EXPECT_EQ(ResolveDataPluginPath("C:\\Sounds\\moved-scheme-test.qsn"), inFolder);
  // Found in neither place, the path comes back unchanged.
  EXPECT_EQ(ResolveDataPluginPath((Dir / "other.qsn").string()), (Dir / "other.qsn").string());
  // This file was written to the data folder and not to Dir, so the test removes it itself.
  std::filesystem::remove(inFolder);
}

}  // namespace
