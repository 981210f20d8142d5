// The update check's logic: which releases are news and in what order, the beta question, dates
// that are no dates, the monthly reminder's day count, the signature of the information file,
// the addresses the file may open, and the post-update copy: the documents an update lists
// replace the user's copies unless marked "!", the application data fills in only what a user lacks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/DateTime.h"
#include "shell/desktop/UpdateCheck.h"
#include "support/Ed25519TestSigner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const int64_t kThisVersion = VersionToNumber(kProgramVersion);

std::string IsoDate(int year, int month, int day) {
  return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

TEST(UpdateCheck, VersionsCompareAsTheirNumbers) {
  struct TCase {
    const char* Text;
    int64_t Number;
  };
  for (const TCase& c : {TCase{"2.0.1.0", 20001000}, TCase{"2.1.0.0", 20100000}, TCase{"2.0.1.1", 20001001},
                         TCase{"2.0", 20000000}, TCase{" 3.2.1.9 ", 30201009}, TCase{"", 0}, TCase{"2.x.1.0", 0},
                         TCase{"2..1", 0}, TCase{"1.2.3.4.5", 0}, TCase{"-2.0.0.0", 0}}) {
    EXPECT_EQ(VersionToNumber(c.Text), c.Number) << '"' << c.Text << '"';
  }
}

TEST(UpdateCheck, NewerReleasesAreNewsTheNewestFirstAndBadDatesLeaveThemUndated) {
  const TUpdateInfo info = ParseUpdateInfo(
      "[General]\r\nUpdate_Count=3\r\nUpdate_URL=/download/\r\n"
      "[Update_1]\r\nVersion=2.0.0.9\r\nRelease_Date=20231201\r\nDetails=Old fixes.\r\n"
      "[update_2]\r\nversion=2.0.1.1\r\nRelease_Date=20240230\r\nDetails=First line.||Second line.\r\n"
      "[Update_3]\nVersion=2.1.0.0\nRelease_Date=20240615\nDetails=New features.\n");
  ASSERT_EQ(info.Releases.size(), 3u);
  EXPECT_EQ(info.UpdateUrl, "/download/");
  const TUpdateNews news = CollectUpdateNews(info, kThisVersion, IsoDate);
  ASSERT_TRUE(news.Any);
  EXPECT_EQ(news.LatestVersion, "2.1.0.0");
  EXPECT_EQ(news.Text,
            "Version 2.1.0.0 (released on 2024/6/15)\r\n-------\r\nNew features.\r\n\r\n"
            "Version 2.0.1.1\r\n-------\r\nFirst line.\r\nSecond line.\r\n\r\n");

  // Once one release is newer, the later ones count even when older (the file's order rules).
  const TUpdateInfo unordered = ParseUpdateInfo(
      "[General]\nUpdate_Count=2\n[Update_1]\nVersion=2.0.1.1\nRelease_Date=abc\n[Update_2]\nVersion=2.0.0.1\n");
  const TUpdateNews both = CollectUpdateNews(unordered, kThisVersion, IsoDate);
  EXPECT_EQ(both.LatestVersion, "2.0.0.1");
  EXPECT_EQ(both.Text, "Version 2.0.0.1\r\n-------\r\n\r\n\r\nVersion 2.0.1.1\r\n-------\r\n\r\n\r\n");

  // What cannot be read is no news: no sections, a count that is no number, a negative count,
  // a count beyond the sections (their versions default to this build's).
  for (const char* text : {"", "garbage\x01\xff", "[General]\nUpdate_Count=x\n[Update_1]\nVersion=9.0.0.0\n",
                           "[General]\nUpdate_Count=-4\n", "[General]\nUpdate_Count=999999999\n"}) {
    const TUpdateInfo parsed = ParseUpdateInfo(text);
    EXPECT_LE(parsed.Releases.size(), static_cast<size_t>(kMaxUpdateReleases));
    EXPECT_FALSE(CollectUpdateNews(parsed, kThisVersion, IsoDate).Any) << text;
  }
}

TEST(UpdateCheck, OnlyABetaAboveThisBuildIsOffered) {
  struct TCase {
    const char* Beta;
    bool Offered;
  };
  for (const TCase& c : {TCase{"", false}, TCase{"2.0.1.0", false}, TCase{"2.0.1.1", true}, TCase{"2.0.0.9", false},
                         TCase{"beta", false}}) {
    const TUpdateInfo info = ParseUpdateInfo(std::string("[General]\r\nBeta_Version=") + c.Beta + "\r\n");
    EXPECT_EQ(BetaOffered(info, kThisVersion), c.Offered) << c.Beta;
  }
}

TEST(UpdateCheck, TheReminderIsDueOnTheThirtiethCountedDay) {
  TDateTime last = 0, day29 = 0, day30 = 0;
  // 20 February to 19 March: 28 calendar days, 30 as year x 365 + month x 31 + day counts them.
  ASSERT_TRUE(TryEncodeDate(2024, 2, 20, last));
  ASSERT_TRUE(TryEncodeDate(2024, 3, 18, day29));
  ASSERT_TRUE(TryEncodeDate(2024, 3, 19, day30));
  const int32_t lastNumber = DateToDayNumber(last);
  EXPECT_EQ(DateToDayNumber(day30) - lastNumber, 30);
  EXPECT_FALSE(UpdateReminderDue(true, true, DateToDayNumber(day29), lastNumber));
  EXPECT_TRUE(UpdateReminderDue(true, true, DateToDayNumber(day30), lastNumber));
  EXPECT_FALSE(UpdateReminderDue(false, true, DateToDayNumber(day30), lastNumber));
  EXPECT_FALSE(UpdateReminderDue(true, false, DateToDayNumber(day30), lastNumber));
  // Never checked: due at once.
  EXPECT_TRUE(UpdateReminderDue(true, true, DateToDayNumber(day29), 0));
}

using TestSigner = testsupport::TEd25519TestSigner;

TEST(UpdateCheck, OnlyTheServersSignatureOfTheVeryTextIsBelieved) {
  TestSigner server, stranger;
  const std::string text = "[General]\r\nUpdate_Count=1\r\n[Update_1]\r\nVersion=2.1.0.0\r\n";
  const std::string signature = server.Sign(text);
  EXPECT_TRUE(UpdateInfoSigned(text, signature, server.PublicKey()));
  std::string altered = text;
  altered[altered.size() - 3] = '1';
  EXPECT_FALSE(UpdateInfoSigned(altered, signature, server.PublicKey()));
  EXPECT_FALSE(UpdateInfoSigned(text, stranger.Sign(text), server.PublicKey()));
  EXPECT_FALSE(UpdateInfoSigned(text, signature.substr(0, 63), server.PublicKey()));
  EXPECT_FALSE(UpdateInfoSigned(text, "", server.PublicKey()));
  // Nobody but the maker signs for the maker's key.
  EXPECT_FALSE(UpdateInfoSigned(text, signature, MakersUpdateServer().PublicKey));
}

TEST(UpdateCheck, AddressesFromTheFileOpenOnlyAsHttpsOnTheUpdateServer) {
  const std::string host = "update.example.org";
  struct TCase {
    const char* Value;
    const char* Address;
  };
  for (const TCase& c : {TCase{"", "https://update.example.org/"},
                         TCase{"/download/linux.html", "https://update.example.org/download/linux.html"},
                         TCase{"beta.html?v=2", "https://update.example.org/beta.html?v=2"},
                         TCase{"https://update.example.org/beta", "https://update.example.org/beta"},
                         TCase{"HTTPS://Update.Example.org/beta", "https://update.example.org/beta"},
                         TCase{"http://update.example.org/beta", ""}, TCase{"https://update.example.org.evil/x", ""},
                         TCase{"https://update.example.org@evil.org/x", ""}, TCase{"https://evil.org/x", ""},
                         TCase{"file:///etc/passwd", ""}, TCase{"//evil.org/x", ""}, TCase{"/a b", ""},
                         TCase{"/a\\b", ""}}) {
    EXPECT_EQ(UpdateServerAddress(c.Value, host), c.Address) << c.Value;
  }
}

// The shared folders an installed update filled and one user's folders.
class PendingUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"shared", "shared/Hidden", "shared/Public", "user", "docs"})
      fs::create_directories(root / name);
    folders = {(root / "shared").string(), (root / "shared/Hidden").string(), (root / "shared/Public").string(),
               (root / "user").string(), (root / "docs").string()};
  }
  static std::string Stamp(double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
  }
  static std::string Hex(double value) {
    const std::string bytes = Stamp(value);
    std::string hex = "*";
    static const char* digits = "0123456789ABCDEF";
    for (const char b : bytes) {
      hex += digits[static_cast<uint8_t>(b) >> 4];
      hex += digits[static_cast<uint8_t>(b) & 15];
    }
    return hex;
  }
  void Put(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    testsupport::WriteFileBytes(root / relative, bytes);
  }
  std::string Get(const std::string& relative) { return testsupport::ReadFileBytes(root / relative); }

  testsupport::TempDir root;
  TPendingUpdateFolders folders;
};

TEST_F(PendingUpdateTest, NewerBlocksReplaceUnmarkedFilesKeepMarkedOnesAndRefuseLinksAndDotDot) {
  const std::string pub = folders.SharedDocs;
  Put("shared/Hidden/install_stamp", Stamp(45300.5));
  Put("user/install_stamp", Stamp(45000.0));
  Put("shared/Hidden/AutoCorrect/en.acl", "shipped list");
  Put("shared/Hidden/Settings.dat", "shipped settings");
  Put("user/Settings.dat", "the user's own settings");
  Put("shared/Public/Templates/Letter.rtf", "new letter");
  Put("shared/Public/Templates/Memo.rtf", "shipped memo");
  Put("docs/Templates/Memo.rtf", "the user's memo");
  Put("shared/Public/Old.rtf", "from an update already copied");
  Put("shared/Public/Kept.rtf", "marked");
  Put("shared/Public/Templates/Own.rtf", "shipped own");
  Put("docs/Templates/Own.rtf", "the user's own");
  Put("shared/Public/Folder.rtf", "shipped");
  fs::create_directories(root / "docs/Folder.rtf");
  Put("shared/Public/Linked.rtf", "shipped linked");
  Put("victim.txt", "untouched");
  ASSERT_EQ(::symlink((root / "victim.txt").c_str(), (root / "docs/Linked.rtf").c_str()), 0);
  Put("outside.txt", "secret");
  ASSERT_EQ(::symlink((root / "outside.txt").c_str(), (root / "shared/Public/Link.rtf").c_str()), 0);
  Put("shared/Update.log", Hex(44000.0) + "\r\n" + pub + "/Old.rtf\r\n" + Hex(45300.5) + "\r\n" + pub +
                               "/Templates/Letter.rtf\r\n" + pub + "/TEMPLATES/../../outside.txt\r\n" + pub +
                               "/Templates/Memo.rtf\r\n" + pub + "/Templates/Own.rtf !\r\n" + pub + "/Folder.rtf\r\n" + pub + "/Linked.rtf\r\n" + pub +
                               "/Link.rtf\r\n" + (root / "shared/PUBLIC").string() + "/Kept.rtf !\r\n" +
                               "/elsewhere/Other.rtf\r\n");
  // Links and ".." never lead outside; the shared folder is matched without regard to case; an
  // unmarked file replaces the user's copy, a marked one only fills a gap; a folder in the way
  // stays; the user's application data stays.
  EXPECT_EQ(ApplyPendingUpdate(folders), 5);
  EXPECT_EQ(Get("docs/Templates/Letter.rtf"), "new letter");
  EXPECT_EQ(Get("docs/Kept.rtf"), "marked");
  EXPECT_EQ(Get("docs/Templates/Memo.rtf"), "shipped memo");
  EXPECT_EQ(Get("docs/Templates/Own.rtf"), "the user's own");
  EXPECT_TRUE(fs::is_directory(root / "docs/Folder.rtf"));
  // A link in the user's folder is replaced by the file, never written through.
  EXPECT_FALSE(fs::is_symlink(root / "docs/Linked.rtf"));
  EXPECT_EQ(Get("docs/Linked.rtf"), "shipped linked");
  EXPECT_EQ(Get("victim.txt"), "untouched");
  EXPECT_FALSE(fs::exists(root / "docs/Old.rtf"));
  EXPECT_FALSE(fs::exists(root / "docs/Link.rtf"));
  EXPECT_FALSE(fs::exists(root / "docs/Other.rtf"));
  EXPECT_EQ(Get("user/AutoCorrect/en.acl"), "shipped list");
  EXPECT_EQ(Get("user/Settings.dat"), "the user's own settings");
  EXPECT_EQ(Get("user/install_stamp"), Stamp(45300.5));
  // The copy ran for this update: nothing more the next time, even for a file deleted since.
  fs::remove(root / "docs/Templates/Letter.rtf");
  EXPECT_EQ(ApplyPendingUpdate(folders), 0);
  EXPECT_FALSE(fs::exists(root / "docs/Templates/Letter.rtf"));
}

TEST_F(PendingUpdateTest, WithoutANewerStampOrLogNothingOrOnlyTheTreeIsCopied) {
  Put("shared/Hidden/Data.dat", "data");
  // No stamps at all: both count 0, nothing is newer.
  EXPECT_EQ(ApplyPendingUpdate(folders), 0);
  EXPECT_FALSE(fs::exists(root / "user/Data.dat"));
  // A newer stamp without "Update.log": only the tree.
  Put("shared/Hidden/install_stamp", Stamp(1.0));
  EXPECT_EQ(ApplyPendingUpdate(folders), 1);
  EXPECT_EQ(Get("user/Data.dat"), "data");
}

}  // namespace
