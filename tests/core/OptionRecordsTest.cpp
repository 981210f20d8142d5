/*
 * Checks the option table as a whole by looping over OptionRecords() instead of naming options one
 * by one. A record gives its section, name, type and flags, a pointer to its field in a TOptions,
 * and limits computed from a TOptionsEnvironment. Two tests send the records through
 * LoadOptionSection over both INI and registry storage, first with nothing stored and then with
 * values written beforehand, and compare the fields as text. The last test covers the defaults
 * that depend on the environment.
 */
#include "core/OptionRecords.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "LocationsTestSupport.h"
#include "core/IniFile.h"
#include "core/RegistryEx.h"

namespace fs = std::filesystem;

namespace {

// Fixed inputs keep the computed defaults repeatable. ComputedDefaultsFollowTheScreenDateAndUser
// depends on these exact figures, for example 735000 coming back as LastChkForUpd.
TOptionsEnvironment TestEnvironment() {
  TOptionsEnvironment env;
  env.ScreenWidth = 1280;
  env.ScreenHeight = 1024;
  env.WorkArea = {0, 0, 1280, 1000};
  env.Today = 735000;
  env.UserName = "tester";
  env.MetricUser = false;
  return env;
}

// Reads one value of a record back as text, whatever its type.
std::string ValueText(const TOptionRecord& r, TOptions& o) {
  // The pointer is untyped, so the cast picked by Type has to match the real type of the field.
  void* field = r.Field(o);
  switch (r.Type) {
    case TOptionType::Int:
    case TOptionType::NoteKind: return std::to_string(*static_cast<int32_t*>(field));
    case TOptionType::Bool: return *static_cast<bool*>(field) ? "1" : "0";
    case TOptionType::String: return *static_cast<AnsiString*>(field);
  }
  return {};
}

class OptionTable : public LocationsTest {};

TEST_F(OptionTable, KeysAreUniquePerSection) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const TOptionRecord& r : OptionRecords()) EXPECT_TRUE(seen.insert({r.Section, r.Name}).second) << r.Section << "/" << r.Name;
  // The loops over the table would pass without checking anything if it were empty, so a minimum
  // size is required.
  EXPECT_GT(OptionRecords().size(), 200u);
}

TEST_F(OptionTable, EveryOptionReadsItsDefaultWhenAbsent) {
  const TOptionsEnvironment env = TestEnvironment();
  for (const bool registry : {false, true}) {
    std::unique_ptr<TSettingsStorage> empty;
    if (registry) empty = std::make_unique<TRegistryEx>(Dir.Path() / "none.conf");
    else empty = std::make_unique<TIniFile>(Dir.Path() / "none.ini", TIniFile::ReadMode);
    TOptions o;
    for (const TOptionRecord& r : OptionRecords()) {
      if (r.Flags & ofNoTableLoad) continue;
      LoadOptionSection(*empty, r.Section, o, env);
      const TOptionLimits l = r.Limits(env);
      std::string expected;
      switch (r.Type) {
        case TOptionType::Int: expected = std::to_string(l.Default); break;
        case TOptionType::Bool: expected = l.Default ? "1" : "0"; break;
        // A NoteKind field is 1 when nothing is stored, whatever Default says; the round trip test
        // below shows that a stored true gives 2.
        case TOptionType::NoteKind: expected = "1"; break;
        case TOptionType::String: expected = (r.Flags & ofStoredPath) ? ExpandStoredPath(l.Text) : l.Text; break;
      }
      EXPECT_EQ(ValueText(r, o), expected) << r.Section << "/" << r.Name;
    }
  }
}

TEST_F(OptionTable, EveryIntegerIsClampedAndEveryValueRoundTrips) {
  const TOptionsEnvironment env = TestEnvironment();
  for (const bool registry : {false, true}) {
    const fs::path file = Dir.Path() / (registry ? "r.conf" : "r.ini");
    fs::remove(file);
    struct TExpect {
      // Points into the table that OptionRecords() returns, so the table has to outlive the loop
      // that fills this list.
      const TOptionRecord* Record;
      std::string Text;
    };
    std::vector<TExpect> expected;
    {
      std::unique_ptr<TSettingsStorage> w;
      if (registry) w = std::make_unique<TRegistryEx>(file);
      else w = std::make_unique<TIniFile>(file, TIniFile::WriteMode);
      int i = 0;
      for (const TOptionRecord& r : OptionRecords()) {
        const TOptionLimits l = r.Limits(env);
        w->OpenKey(r.Section);
        switch (r.Type) {
          case TOptionType::Int: {
            // Alternate between below the minimum, above the maximum and inside the range.
            const int mode = i++ % 3;
            // The arithmetic is 64-bit because Min - 5 or Max + 5 can leave the 32-bit range. With
            // limits 0 and 100 the three modes write -5, 105 and 50, which should read back as 0,
            // 100 and 50.
            int64_t value = mode == 0 ? int64_t{l.Min} - 5 : mode == 1 ? int64_t{l.Max} + 5 : (int64_t{l.Min} + l.Max) / 2;
            if (value < INT32_MIN || value > INT32_MAX || value == l.Default) value = (int64_t{l.Min} + l.Max) / 2;
            // Reading back the default would prove nothing, so another value is taken where the
            // range has one. With limits 0 to 2 and default 1 the midpoint 1 is replaced by 2.
            if (value == l.Default && l.Max > l.Min) value = value == l.Max ? l.Min : l.Max;
            w->WriteInteger(r.Name, static_cast<int32_t>(value));
            const int64_t clamped = std::clamp<int64_t>(value, l.Min, l.Max);
            expected.push_back({&r, std::to_string(value == l.Default ? value : clamped)});
            break;
          }
          case TOptionType::Bool:
          case TOptionType::NoteKind: {
            // The opposite of the default is stored, so a value that was never read cannot pass.
            const bool value = r.Type == TOptionType::NoteKind ? true : l.Default == 0;
            w->WriteBool(r.Name, value);
            expected.push_back({&r, r.Type == TOptionType::NoteKind ? "2" : (value ? "1" : "0")});
            break;
          }
          case TOptionType::String: {
            const std::string value = std::string("/v/") + r.Name;
            w->WriteString(r.Name, value);
            expected.push_back({&r, value});
            break;
          }
        }
      }
      ASSERT_EQ(w->Commit(), 0);
    }
    std::unique_ptr<TSettingsStorage> rd;
    if (registry) rd = std::make_unique<TRegistryEx>(file);
    else rd = std::make_unique<TIniFile>(file, TIniFile::ReadMode);
    TOptions o;
    for (const TExpect& e : expected) {
      if (e.Record->Flags & ofNoTableLoad) continue;
      LoadOptionSection(*rd, e.Record->Section, o, env);
      EXPECT_EQ(ValueText(*e.Record, o), e.Text) << (registry ? "registry " : "ini ") << e.Record->Section << "/" << e.Record->Name;
    }
  }
}

TEST_F(OptionTable, ComputedDefaultsFollowTheScreenDateAndUser) {
  TOptionsEnvironment env = TestEnvironment();
  TOptions o;
  ResetOptions(o, env);
  EXPECT_EQ(o.View.DocBarWidth, 170);
  EXPECT_EQ(o.View.SBarPanels, 0x1A7F);
  EXPECT_EQ(o.Internal.LastChkForUpd, 735000);
  EXPECT_EQ(o.General.UsrName, "tester");
  EXPECT_EQ(o.SaveAsWeb.Author, "tester");
  EXPECT_EQ(o.General.Measurements, 1);
  EXPECT_EQ(o.Internal.InitDir, GetDataFolder(4) + "Documents/");
  env.ScreenWidth = 600;
  env.MetricUser = true;
  ResetOptions(o, env);
  EXPECT_EQ(o.View.DocBarWidth, 150);
  // Compared with 0x1A7F above, the bits 0x1800 are gone. Resetting the same object again also
  // shows that earlier computed values are replaced.
  EXPECT_EQ(o.View.SBarPanels, 0x027F);
  EXPECT_EQ(o.General.Measurements, 0);
}

}  // namespace
