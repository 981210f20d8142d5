#include "shell/HelpManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MessageServices.h"
#include "core/Resources.h"
#include "core/ScriptedMessagePresenter.h"
#include "support/RecordingHelpBrowser.h"
#include "support/RecordingMessageShell.h"
#include "support/TestSupport.h"

namespace {

constexpr char kBase[] = "https://help.example.org/en/help/";
constexpr int kHelpSound = 8300;

class HelpManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageShell(&shell);
    SetMessagePresenter(&presenter);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetMessageShell(nullptr);
  }

  testsupport::TRecordingHelpBrowser browser;
  testsupport::TRecordingMessageShell shell;
  TScriptedMessagePresenter presenter;
};

// The topics of the embedded table, in its order.
std::vector<int32_t> HelpTopics() {
  const auto table = FindResourceData("HELPINDEX", "HELPINDEX");
  EXPECT_TRUE(table.has_value());
  std::vector<int32_t> topics;
  if (!table || table->Size < 4) return topics;
  uint32_t count = 0;
  std::memcpy(&count, table->Data, 4);
  for (uint32_t i = 0; i < count && 8 + 4 * size_t(i) <= table->Size; ++i) {
    int32_t topic = 0;
    std::memcpy(&topic, table->Data + 4 + 4 * size_t(i), 4);
    topics.push_back(topic);
  }
  return topics;
}

TEST_F(HelpManagerTest, ATopicOpensItsPageBelowTheBaseAndAnUnknownTopicNothing) {
  struct TCase {
    int32_t Topic;
    const char* Page;  // nullptr: no page
  };
  const TCase cases[] = {
      {37632, "table_formatting.htm"},
      {24550, "_general_settings.htm#Measurements"},  // the anchor stays
      {100070, "hotkeys.htm"},
      {2500, "_doc_formats.htm"},       // the first topic of the table
      {300000, "hotkeys_cursor.htm"},   // and its last
      {37636, nullptr},                 // just past a range of topics
      {0, nullptr},
      {-1, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Topic);
    testsupport::TRecordingHelpBrowser fresh;
    THelpManager help(fresh, kBase);
    help.ShowHelp(c.Topic);
    if (c.Page) {
      ASSERT_EQ(fresh.Opened.size(), 1u);
      EXPECT_EQ(fresh.Opened[0], std::string(kBase) + c.Page);
    } else {
      EXPECT_TRUE(fresh.Opened.empty());
      EXPECT_EQ(help.PageOf(c.Topic), "");
    }
  }
  EXPECT_EQ(shell.Sounds, std::vector<int>(5, kHelpSound)) << "one HELP sound per page opened, none for no page";
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(HelpManagerTest, RequestsWithinThreeSecondsOfTheLastPageOpenNothing) {
  THelpManager help(browser, kBase);
  browser.Now = 1000;  // a clock that starts near zero still opens the first page
  help.ShowHelp(37630);
  browser.Now += 2000;  // 2 s later: dropped
  help.ShowHelp(24550);
  EXPECT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(shell.Sounds.size(), 1u);
  browser.Now += 999;  // 2.999 s after the page: still dropped, and a drop does not restart the wait
  help.OpenHelpHome();
  EXPECT_EQ(browser.Opened.size(), 1u);
  browser.Now += 1;  // 3 s: opens
  help.ShowHelp(24550);
  browser.Now += 4000;  // 4 s later: opens too
  help.ShowHelp(37200);
  ASSERT_EQ(browser.Opened.size(), 3u);
  EXPECT_EQ(browser.Opened[1], std::string(kBase) + "_general_settings.htm#Measurements");
  EXPECT_EQ(browser.Opened[2], std::string(kBase) + "_organize_clip_lib.htm");
  EXPECT_EQ(shell.Sounds, std::vector<int>(3, kHelpSound));
}

TEST_F(HelpManagerTest, WithoutABrowserTheAddressGoesToTheClipboardAndTheUserIsTold) {
  browser.Works = false;
  THelpManager help(browser, kBase);
  help.ShowHelp(23000);
  const std::string address = std::string(kBase) + "_sound_settings.htm";
  EXPECT_EQ(browser.Copied, std::vector<std::string>{address});
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);
  EXPECT_NE(presenter.Shown[0].Text.find("You might wish to visit this URL manually:\r\r" + address + "\r\r"),
            std::string::npos)
      << presenter.Shown[0].Text;
  // Counted as an opening all the same: a second F1 at once does not repeat the message.
  help.ShowHelp(23000);
  EXPECT_EQ(presenter.Shown.size(), 1u);
}

TEST_F(HelpManagerTest, TheHomePageOfPagesOnDiskIsTheirIndex) {
  THelpManager online(browser, kBase);
  EXPECT_EQ(online.HomeAddress(), kBase);
  THelpManager installed(browser, "file:///opt/quillora/help/en/help/");
  EXPECT_EQ(installed.HomeAddress(), "file:///opt/quillora/help/en/help/index.htm");
  installed.OpenHelpHome();
  EXPECT_EQ(browser.Opened, std::vector<std::string>{"file:///opt/quillora/help/en/help/index.htm"});
}

// Every page the table names, with its anchor, is among the help pages, both where they are
// written and where the build puts them for the program.
TEST_F(HelpManagerTest, EveryPageAndAnchorOfTheTableExistsInTheInstalledHelp) {
  const std::string base = DefaultHelpBase();
  ASSERT_EQ(base.rfind("file://", 0), 0u) << base;
  ASSERT_GE(base.size(), 9u);
  EXPECT_EQ(base.substr(base.size() - 9), "/en/help/");
  const std::filesystem::path installed = base.substr(7);
  const std::filesystem::path written = testsupport::SourceDir() / "resources" / "help";
  THelpManager help(browser, base);
  const std::vector<int32_t> topics = HelpTopics();
  EXPECT_EQ(topics.size(), 119u);
  for (const int32_t topic : topics) {
    const std::string page = help.PageOf(topic);
    SCOPED_TRACE(std::to_string(topic) + " " + page);
    ASSERT_FALSE(page.empty());
    const size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    for (const std::filesystem::path& folder : {written, installed}) {
      ASSERT_TRUE(std::filesystem::is_regular_file(folder / file)) << (folder / file);
      const std::string html = testsupport::ReadFileBytes(folder / file);
      EXPECT_NE(html.find("<title>"), std::string::npos);
      if (hash != std::string::npos) {
        EXPECT_NE(html.find("id=\"" + page.substr(hash + 1) + "\""), std::string::npos) << "anchor in " << file;
      }
    }
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(installed / "index.htm")) << "the home page";
}

}  // namespace
