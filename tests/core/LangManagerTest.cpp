/*
 * Checks the names of languages, the history of recently used ones and the lookup in the
 * autocorrect flags. The history runs from newest to oldest and is either loaded from settings or,
 * when none is stored, started from the user's language and the spellcheckers. Most tests build
 * their own manager; one goes through the global accessor, which takes its spellcheckers from the
 * registered services.
 */
#include "core/LangManager.h"

#include <gtest/gtest.h>

#include <map>

#include "core/LangCompare.h"
#include "core/SettingsStorage.h"
#include "core/Vocabulary.h"
#include "platform/Locale.h"
#include "support/FixedLangManagerServices.h"
#include "support/MemorySettingsStorage.h"

namespace {

class LangManagerTest : public testing::Test {
protected:
  // Fixes the user's language to US English, since it appears in the expected histories and would
  // otherwise vary with the machine.
  void SetUp() override { SetUserDefaultLcid(1033); }
  void TearDown() override {
    SetUserDefaultLcid(0);
    // The services may be a test's local object, and a global manager left alive would keep its
    // history for the next test, so both are dropped.
    SetLangManagerServices(nullptr);
    FreeLangManager();
  }
};

TEST_F(LangManagerTest, NamesOfLanguages) {
  TLangManager manager;
  manager.Init(nullptr, {});
  EXPECT_GT(manager.Names.Count(), 100);
  EXPECT_EQ(manager.GetLangName(1024), "<none>");
  EXPECT_EQ(manager.GetLangName(0x80000000u), "<none>");
  EXPECT_EQ(manager.GetLangName(99999), "<Another language (ID: 99999)>");
  EXPECT_NE(manager.GetLangName(1033).find("English"), std::string::npos);
  EXPECT_NE(manager.GetLangName(1033), manager.GetLangName(2057));
  // Each language once: an identifier the locale library only knows by its language is left out.
  std::map<std::string, int> seen;
  // The counter reaches 2 at the first repeated name, which fails and prints it.
  for (int i = 0; i < manager.Names.Count(); ++i) EXPECT_EQ(++seen[manager.Names[i]], 1) << manager.Names[i];
  EXPECT_EQ(seen.count("Afrikaans (South Africa)"), 1u);
  // Sorted by the list's own comparison, the text locale's.
  for (int i = 1; i < manager.Names.Count(); ++i)
    EXPECT_LE(LangStrIComp(manager.Names[i - 1].c_str(), manager.Names[i].c_str()), 0) << manager.Names[i];
}

TEST_F(LangManagerTest, HistoryKeepsTheEightNewestWithoutDuplicates) {
  TLangManager manager;
  // Nine languages go in, so the first, 1031, falls off the end. Adding 1049 again below moves it
  // to the front and pushes nothing out.
  for (uint32_t lang : {1031u, 1036u, 1040u, 1049u, 1033u, 2057u, 3082u, 1043u, 1045u}) manager.AddToHistory(lang);
  EXPECT_EQ(manager.History, (std::vector<uint32_t>{1045, 1043, 3082, 2057, 1033, 1049, 1040, 1036}));
  manager.AddToHistory(1049);
  EXPECT_EQ(manager.History, (std::vector<uint32_t>{1049, 1045, 1043, 3082, 2057, 1033, 1040, 1036}));
}

TEST_F(LangManagerTest, FirstRunStartsWithTheUsersLanguageThenSpellcheckers) {
  testsupport::TMemorySettingsStorage storage;
  TLangManager manager;
  manager.Init(&storage, {1031, 1033, 1036});
  // 1033 is also among the spellcheckers but is listed once, and the others keep their order.
  EXPECT_EQ(manager.History, (std::vector<uint32_t>{1033, 1031, 1036}));
}

TEST_F(LangManagerTest, HistoryRoundTripsThroughTheSettings) {
  testsupport::TMemorySettingsStorage storage;
  TLangManager saved;
  for (uint32_t lang : {1036u, 1031u, 1049u}) saved.AddToHistory(lang);
  saved.SaveHistory(storage);
  EXPECT_EQ(storage.Keys["LangHistory"]["Count"], "3");
  // The letters number the entries from the newest, so A holds the language added last.
  EXPECT_EQ(storage.Keys["LangHistory"]["A"], "1049");
  EXPECT_EQ(storage.Keys["LangHistory"]["C"], "1036");

  TLangManager loaded;
  // The stored history wins: neither the spellchecker 2057 nor the user's 1033 is added.
  loaded.Init(&storage, {2057});
  EXPECT_EQ(loaded.History, saved.History);

  storage.Keys["LangHistory"]["Count"] = "50";  // clamped to 8; missing letters give the user's language
  TLangManager clamped;
  clamped.Init(&storage, {});
  // Letters D to H are missing, and the five resulting entries of 1033 collapse into one.
  EXPECT_EQ(clamped.History, (std::vector<uint32_t>{1049, 1031, 1036, 1033}));
}

TEST_F(LangManagerTest, MadeAndInitialisedOnceOnFirstUse) {
  testsupport::TFixedLangManagerServices services;
  services.Spellcheckers = {1049};
  // Has to come before the first LangManager call, which is when the services are asked.
  SetLangManagerServices(&services);
  TLangManager& first = LangManager();
  TLangManager& second = LangManager();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(services.Asked, 1);
  EXPECT_EQ(first.History, (std::vector<uint32_t>{1033, 1049}));
}

TEST(LangSpecificFlags, IndexOfCounted) {
  // The bound is the last index and not the count, so passing 0 below searches the first entry
  // alone.
  const int high = static_cast<int>(AutocorrectLangFlags.size()) - 1;
  EXPECT_EQ(TLangManager::IndexOfCounted(AutocorrectLangFlags.data(), high, 12), 0);
  EXPECT_EQ(TLangManager::IndexOfCounted(AutocorrectLangFlags.data(), high, 10), 1);
  EXPECT_EQ(TLangManager::IndexOfCounted(AutocorrectLangFlags.data(), 0, 10), -1);
  EXPECT_EQ(TLangManager::IndexOfCounted(AutocorrectLangFlags.data(), high, 7), -1);
  const TLangSpecificFlags empty[] = {{12, 0, {"", "", ""}}, {12, 2, {"a", "b", ""}}};
  // The first entry has the right language but a count of 0, so it is passed over for the second.
  EXPECT_EQ(TLangManager::IndexOfCounted(empty, 1, 12), 1);
}

}  // namespace
