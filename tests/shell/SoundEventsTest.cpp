/*
 * Checks the sound event table and the functions that read it. Names lead to ids by an exact
 * search and ids lead back to names, while a smaller set of events has display texts for the
 * settings. The last test covers the mark that stops a held key from restarting its sound.
 */
#include "shell/sounds/SoundEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

TEST(SoundEvents, EventIdByNameFindsExactNamesOnly) {
  // An id of -1 means not found. The name with an embedded null is built with its length of 7,
  // since a comparison that stopped at the null would wrongly take it for "ABOUT".
  const struct {
    std::string name;
    int32_t id;
  } cases[] = {
      {"TYPE_KEY_A", 12100}, {"type_key_a", -1}, {"", -1},  {"ABOUT", 9000}, {"WARNINGMSG", 1000},
      {"TYPE_KEY_Z", 12125}, {"TYPE_KEY_0", 12200},          {"TYPE_KEY_9", 12209},
      {"TYPE_CAPSLOCK", 12420}, {"TYPE_CAPS_NUM_LOCK_WARNING", 12470}, {"MOUSE_DOUBLECLICK", 13100},
      {"ABOUT ", -1}, {"ABOU", -1}, {std::string("ABOUT\0X", 7), -1}, {"ZZZ", -1}, {"A", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(EventIdByName(c.name), c.id) << c.name;
}

// Every record is found by its own name: the table is in the byte order the search halves over.
TEST(SoundEvents, EveryRecordIsFoundByItsNameAndIdsAreUnique) {
  std::set<int32_t> ids;
  for (const TEventName& entry : EventNames) {
    EXPECT_EQ(EventIdByName(entry.Name), entry.Id) << entry.Name;
    EXPECT_TRUE(ids.insert(entry.Id).second) << entry.Id;
    EXPECT_STREQ(EventNameById(entry.Id), entry.Name);
  }
  // The id just after TYPE_KEY_Z, 12125, belongs to no event and gives a null pointer.
  EXPECT_EQ(EventNameById(12126), nullptr);
}

TEST(SoundEvents, DisplayNamesAreTheConfigurableEventsInIdOrder) {
  const auto names = LoadEventDisplayNames();
  ASSERT_EQ(names.size(), 67u);
  EXPECT_EQ(names.front(), (std::pair<int32_t, std::string>{200, "Program start"}));
  EXPECT_EQ(names.back(), (std::pair<int32_t, std::string>{13000, "Mouse click"}));
  // Pairs compare by their first member, so this is the order by id.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  auto text = [&](int32_t id) {
    for (const auto& [eventId, name] : names) {
      if (eventId == id) return name;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(text(12000), "Keystroke");
  EXPECT_EQ(text(12500), "Typing - \"end of line\" warning");
  EXPECT_EQ(text(12470), "Caps & Num Lock warning");
  EXPECT_EQ(text(2460), "Inserting date / time");
  EXPECT_EQ(text(12100), "(none)");  // letter keys share the Keystroke setting
  EXPECT_EQ(text(13100), "(none)");
  for (const auto& [id, name] : names) EXPECT_NE(EventNameById(id), nullptr) << id;
}

TEST(SoundEvents, TheNoRestartMarkCoversTheSafeCopyAndHeldEditingKeys) {
  // Event 2065 is marked whatever the key count. Events 2300, 2320, 2340 and 12400 are marked from
  // the second key-down on, so 2300 gives 0 at 1 and 2300 at 2. The other events give 0 even when
  // held.
  const struct {
    int32_t event;
    int heldKeyDowns;
    int32_t mark;
  } cases[] = {
      {2065, -1, 2065}, {2065, 0, 2065},   {2300, 2, 2300},  {2300, 5, 2300}, {2300, 1, 0},
      {2300, -1, 0},    {2320, 2, 2320},   {2340, 3, 2340},  {12400, 2, 12400}, {12400, 1, 0},
      {12100, 9, 0},    {12000, 2, 0},     {1000, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NoRestartMarkFor(c.event, c.heldKeyDowns), c.mark) << c.event << "/" << c.heldKeyDowns;
}

}  // namespace
