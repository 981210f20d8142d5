/*
 * Runs TOptionsHolder through whole program sessions: choose a storage from the command line, load
 * the options, change them, save them, then load them again with a second holder. A session calls
 * GetStorage before LoadSettings and saves last. Holders made in one test get their own options
 * and command line but share the scripted host and the registry file, so a later holder sees what
 * an earlier one stored. Other tests cover failed saves, damaged files, seeding from a shared file
 * and the rules for single values.
 */
#include "core/OptionsHolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

#include "LocationsTestSupport.h"
#include "core/CommandLine.h"
#include "core/IniFile.h"
#include "core/OptionRecords.h"
#include "core/OptionsHost.h"
#include "core/RegistryEx.h"
#include "core/ScriptedMessagePresenter.h"
#include "support/ScriptedOptionsHost.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

using FakeHost = testsupport::TScriptedOptionsHost;

// Owns what the holders refer to. The holders are locals of the test bodies, so they are gone
// before these members are destroyed.
class OptionsHolderTest : public LocationsTest {
protected:
  void SetUp() override {
    LocationsTest::SetUp();
    fs::create_directories(GetDataFolder(4) + "Documents");
    Registry = Dir.Path() / "cfg" / "Settings.conf";
  }
  // A holder over fresh options for one command line.
  std::unique_ptr<TOptionsHolder> Holder(const std::vector<std::string>& args) {
    Lines.push_back(std::make_unique<TCommandLine>(args));
    // The vector stores pointers, so adding another set does not move the earlier ones, and a
    // reference taken from LastOptions() stays valid after the next Holder call.
    OptionSets.push_back(std::make_unique<TOptions>());
    auto holder = std::make_unique<TOptionsHolder>(*OptionSets.back(), *Lines.back(), Host);
    // Set before the holder is handed out, so that loading and saving use the file in the test
    // folder.
    holder->RegistryFileName = Registry;
    return holder;
  }
  // Follows the latest Holder call: once a second holder exists, this returns its options and no
  // longer those of the first.
  TOptions& LastOptions() { return *OptionSets.back(); }
  // Fills options with values that exercise every encoding.
  void Customise(TOptionsHolder& holder, TOptions& o) {
    o.General.DocsToKeep = 7;
    o.General.FontSizes = {20, 24, 30};
    o.Internal.OptMsgs[3] = 0x81;
    o.Internal.Envelopes.AddrFont = std::string(700, 'f') + " x";
    o.FindReplace.FindHistory = {u"first", u"d\u00e9j\u00e0"};
    o.FindReplace.ReplaceHistory = {u"r"};
    o.Colors.UserSchemes = {{"Dark", "00000000"}, {"Light", "FFFFFFFF"}};
    o.Colors.Palette = {kAutoColor, 0x123456};
    o.DateTime.GetLangInfo(1036).Modified = true;
    o.DateTime.GetLangInfo(1033).Overrides[5] = "yyyy";
    o.DateTime.GetLangInfo(1033).Modified = true;
    // The two documents are created just below, because a record whose document is missing does
    // not survive a save and load, as DocumentsToReloadAndOldWritingRecords shows. The third entry
    // is no path and is expected back all the same.
    o.WritingData = {{Docs() + "a.rtf", 60, 3, 734990}, {Docs() + "b.rtf", 5, 1, 734999}, {"Vavuro Ruze", 1, 2, 734999}};
    WriteFileBytes(Docs() + "a.rtf", "x");
    WriteFileBytes(Docs() + "b.rtf", "x");
    // The length 9 is needed: built from the literal alone, the string would end at the zero byte
    // and hold only "meta".
    o.EbookMeta = {{Docs() + "a.rtf", std::string("meta\0data", 9)}};
    holder.RecentDocs.Add(Docs() + "a.rtf", 7);
    holder.RecentDocs.Add("/elsewhere/c.rtf", 7);
    holder.InsertPicture_Folders.Add(Docs(), 7);
  }

  FakeHost Host;
  fs::path Registry;
  std::vector<std::unique_ptr<TCommandLine>> Lines;
  std::vector<std::unique_ptr<TOptions>> OptionSets;
};

enum TStorageKind { Empty, Ini, Reg };

// Whatever is neither an INI nor a registry storage counts as Empty, which is what -dls is
// expected to give.
TStorageKind KindOf(TSettingsStorage& s) {
  if (dynamic_cast<TIniFile*>(&s)) return Ini;
  if (dynamic_cast<TRegistryEx*>(&s)) return Reg;
  return Empty;
}

TEST_F(OptionsHolderTest, StorageChoiceAndSaveTargetMatrix) {
  const std::string ini = (Dir.Path() / "q.ini").string();
  // Load and save are separate columns because the switches act on them separately. A portable
  // program with -lsr, for example, loads from the registry but still saves to the INI file.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool portable;
    bool iniExists;
    TStorageKind load;
    int errors;
    TStorageKind save;  // Empty: nothing written
  } const cases[] = {
      {"default", {}, false, true, Reg, 0, Reg},
      {"dont load", {"-dls"}, false, true, Empty, 0, Reg},
      {"load ini", {"-lsi", "-sfn", ini}, false, true, Ini, 0, Reg},
      {"load missing ini", {"-lsi", "-sfn", ini}, false, false, Empty, 1, Reg},
      {"load registry", {"-lsr", "-sfn", ini}, false, true, Reg, 0, Reg},
      {"load registry portable", {"-lsr", "-sfn", ini}, true, true, Reg, 0, Ini},
      {"portable with ini", {"-sfn", ini}, true, true, Ini, 0, Ini},
      {"portable without ini", {"-sfn", ini}, true, false, Reg, 0, Ini},
      {"dont save", {"-dss"}, false, true, Reg, 0, Empty},
      {"save ini", {"-ssi", "-sfn", ini}, false, true, Reg, 0, Ini},
      {"save registry portable", {"-ssr", "-sfn", ini}, true, true, Ini, 0, Reg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed for each case, so that what one case saved cannot decide the storage
    // of the next.
    fs::remove(Registry);
    fs::remove(ini);
    if (c.iniExists) WriteFileBytes(ini, "[\\Software\\Quillora Word Processor\\General]\r\nDocsToKeep=3\r\n");
    UseProgram(c.portable ? Dir.Path() / "stick" / "quillora" : Dir.Path() / "bin" / "quillora", c.portable, "");
    Host.Errors.clear();
    auto holder = Holder(c.args);
    EXPECT_EQ(KindOf(holder->GetStorage()), c.load);
    EXPECT_EQ(Host.Errors.size(), static_cast<size_t>(c.errors));
    holder->LoadSettings();
    // The INI file holds 3 and the default is 10, so the value tells which source was read. A
    // registry load also gives 10, since the registry file was just removed.
    EXPECT_EQ(LastOptions().General.DocsToKeep, c.load == Ini ? 3 : 10);
    const std::string before = fs::exists(ini) ? ReadFileBytes(ini) : "";
    EXPECT_TRUE(holder->SaveSettings());
    EXPECT_EQ(fs::exists(Registry), c.save == Reg);
    // The INI file may exist before the save, so a write is recognised by changed bytes and not by
    // the file being there.
    EXPECT_EQ(fs::exists(ini) && ReadFileBytes(ini) != before, c.save == Ini);
  }
}

TEST_F(OptionsHolderTest, ShortSwitchesWriteACompleteIniFile) {
  const std::string file = (Dir.Path() / "out" / "all.ini").string();
  fs::create_directories(Dir.Path() / "out");
  // With -dls nothing is read, so the saved file shows the defaults and what saving itself adds.
  auto holder = Holder({"-dls", "-ssi", "-sfn", file});
  holder->GetStorage();
  holder->LoadSettings();
  ASSERT_TRUE(holder->SaveSettings());
  TIniFile ini(file, TIniFile::ReadMode);
  // The table holds section names without the common prefix, so the reader needs the same prefix
  // as the holder to find them.
  ini.KeyPrefix = kSettingsKeyPrefix;
  for (const TOptionRecord& r : OptionRecords()) {
    if (r.Flags & ofNoTableSave) continue;
    ASSERT_TRUE(ini.KeyExists(r.Section)) << r.Section;
    ini.OpenKey(r.Section);
    EXPECT_TRUE(ini.ValueExists(r.Name)) << r.Section << "/" << r.Name;
  }
  ini.OpenKey("Internal");
  // The fallback -1 lies outside the allowed range and so tells a missing value from a stored one.
  EXPECT_EQ(ini.ReadInteger("RunCount", 0, INT32_MAX, -1), 1);
  EXPECT_EQ(ini.ReadInteger("LastRunVer", 0, INT32_MAX, -1), 20001000);
  EXPECT_EQ(ini.ReadString("InitDir", ""), "%Documents/") << "the current directory in its stored form";
  ini.OpenKey("Internal\\MainWnd");
  // The value name carries the screen resolution, which keeps bounds for several screens side by
  // side. 682 is two thirds of 1024, rounded down.
  EXPECT_EQ(ini.ReadInteger("cx_1024x768", 0, 9999, -1), 682);
  EXPECT_TRUE(ini.KeyExists("RecentDocs"));
  EXPECT_TRUE(ini.KeyExists("Sounds")) << "other managers write into the same storage";
  EXPECT_EQ(ini.ReadLongString("FontHistory", ""), "Arial||Times New Roman||Verdana");
}

// Loading settings and saving them again changes nothing but the run count.
TEST_F(OptionsHolderTest, UnchangedSettingsAreWrittenBackAsTheyWere) {
  for (const bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "ini");
    const std::string a = (Dir.Path() / "a.ini").string(), b = (Dir.Path() / "b.ini").string();
    fs::remove(Registry);
    auto first = Holder({"-dls", registry ? "-ssr" : "-ssi", "-sfn", a});
    first->GetStorage();
    first->LoadSettings();
    Customise(*first, LastOptions());
    ASSERT_TRUE(first->SaveSettings());
    // Read before the second holder saves, because in the registry round that save goes to this
    // same file.
    const std::string bytesA = registry ? ReadFileBytes(Registry) : ReadFileBytes(a);

    auto second = Holder({registry ? "-lsr" : "-lsi", "-sfn", a});
    second->GetStorage();
    second->LoadSettings();
    EXPECT_EQ(LastOptions().General.DocsToKeep, 7);
    EXPECT_EQ(LastOptions().FindReplace.FindHistory[1], u"d\u00e9j\u00e0");
    EXPECT_EQ(second->RecentDocs.Paths(), (std::vector<std::string>{"/elsewhere/c.rtf", Docs() + "a.rtf"}));
    EXPECT_EQ(LastOptions().WritingData.size(), 3u);
    EXPECT_EQ(LastOptions().EbookMeta.at(0).Meta, std::string("meta\0data", 9));
    EXPECT_EQ(LastOptions().DateTime.GetLangInfo(1033).Overrides[5], "yyyy");
    int error = registry ? second->SaveToRegistry(LastOptions()) : second->SaveToIniFile(LastOptions(), b);
    ASSERT_EQ(error, 0);
    const std::string bytesB = registry ? ReadFileBytes(Registry) : ReadFileBytes(b);
    // Replaces the run count, in INI or registry notation, with one fixed mark. The INI patterns
    // include the line end, so that RunCount=1 does not match the start of a longer number.
    auto normalise = [](std::string s) {
      for (const char* from : {"RunCount=1\r\n", "RunCount=2\r\n", "\"RunCount\"=dword:00000001", "\"RunCount\"=dword:00000002"}) {
        const size_t at = s.find(from);
        if (at != std::string::npos) s.replace(at, std::strlen(from), "RunCount#");
      }
      return s;
    };
    // Makes sure the second save really wrote a new count; otherwise the comparison below could
    // pass on a file that was never rewritten.
    EXPECT_NE(bytesA, bytesB) << "the run count moved on";
    EXPECT_EQ(normalise(bytesA), normalise(bytesB));
  }
}

TEST_F(OptionsHolderTest, DamagedIniFilesLoadWithoutFailing) {
  const std::string a = (Dir.Path() / "a.ini").string();
  auto first = Holder({"-dls", "-ssi", "-sfn", a});
  first->GetStorage();
  first->LoadSettings();
  Customise(*first, LastOptions());
  ASSERT_TRUE(first->SaveSettings());
  const std::string text = ReadFileBytes(a);
  const std::string damaged = (Dir.Path() / "d.ini").string();
  // The step grows with the position: each of the first 64 lengths is tried, while at 640 the step
  // is 11. This covers the start of the file closely without loading once per byte of the whole.
  for (size_t cut = 0; cut < text.size(); cut += 1 + cut / 64) {
    std::string bytes = text.substr(0, cut);
    // About a third of the shortened files also get a byte outside ASCII in the middle. For a cut
    // of 100, byte 50 becomes 0x80.
    if (cut % 3 == 1 && cut > 0) bytes[cut / 2] = static_cast<char>(0x80 + cut % 100);
    WriteFileBytes(damaged, bytes);
    auto holder = Holder({"-lsi", "-dss", "-sfn", damaged});
    holder->GetStorage();
    holder->LoadSettings();
    const TOptions& o = LastOptions();
    // Damage may lose the value, but it must not produce a third one: either the stored 7 or the
    // default 10.
    EXPECT_TRUE(o.General.DocsToKeep == 7 || o.General.DocsToKeep == 10);
    EXPECT_GE(o.Internal.OptMsgs.size(), 51u);
    EXPECT_FALSE(o.General.FontSizes.empty());
  }
}

TEST_F(OptionsHolderTest, ASaveFailureIsReportedOnceAndKeepsThePreviousFile) {
  auto holder = Holder({});
  holder->GetStorage();
  holder->LoadSettings();
  // This first save has to succeed, so that there is an earlier file to compare with after the
  // failure.
  ASSERT_TRUE(holder->SaveSettings());
  const std::string before = ReadFileBytes(Registry);
  LastOptions().General.DocsToKeep = 3;
  // A lock file left by the first save would occupy the name, so it goes before the directory is
  // made.
  fs::remove(Registry.string() + ".lock");
  fs::create_directory(Registry.string() + ".lock");  // the lock cannot be taken
  EXPECT_FALSE(holder->SaveSettings());
  // The second attempt must also return false, yet the host still holds a single error afterwards.
  EXPECT_FALSE(holder->SaveSettings());
  EXPECT_EQ(Host.Errors.size(), 1u);
  EXPECT_NE(Host.Errors[0].find(Registry.string()), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Registry), before);
}

// Without a host of its own the store reports through the message facility, once.
TEST_F(OptionsHolderTest, ASaveFailureReachesTheMessageFacility) {
  TScriptedMessagePresenter presenter;
  ResetMessageFacility();
  SetMessagePresenter(&presenter);
  TPlainOptionsHost plainHost;
  // The braces matter: with empty parentheses instead, this line would declare a function and not
  // an object.
  TCommandLine line(std::vector<std::string>{});
  TOptions options;
  // Built by hand because Holder() would pass the scripted host, which collects errors itself and
  // keeps them from the message facility.
  TOptionsHolder holder(options, line, plainHost);
  holder.RegistryFileName = Registry;
  holder.GetStorage();
  holder.LoadSettings();
  ASSERT_TRUE(holder.SaveSettings());
  const std::string before = ReadFileBytes(Registry);
  options.General.DocsToKeep = 3;
  fs::remove(Registry.string() + ".lock");
  fs::create_directory(Registry.string() + ".lock");
  EXPECT_FALSE(holder.SaveSettings());
  EXPECT_FALSE(holder.SaveSettings());
  // The presenter is a local object, so it is detached before the assertion below, which can leave
  // the test early.
  SetMessagePresenter(nullptr);
  ResetMessageFacility();
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].DlgType, mtError);
  EXPECT_NE(presenter.Shown[0].Text.find(Registry.string()), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Registry), before);
}

TEST_F(OptionsHolderTest, AppliedOptionsCutTheRecentFileLists) {
  auto holder = Holder({"-dls"});
  holder->GetStorage();
  holder->LoadSettings();
  for (int k = 0; k < 6; ++k) {
    const std::string path = "/d/" + std::to_string(k) + ".rtf";
    holder->RecentDocs.Add(path, 10);
    holder->InsertPicture_Folders.Add("/pictures/" + std::to_string(k) + "/", 10);
  }
  // Locked only after the entries are in, so the list has six of them when the limit drops to 2.
  holder->InsertPicture_Folders.Locked = true;
  LastOptions().General.DocsToKeep = 2;
  holder->ApplyOptions();
  // The newest entry comes first, so a limit of 2 keeps the files added last, 5 and 4.
  EXPECT_EQ(holder->RecentDocs.Paths(), (std::vector<std::string>{"/d/5.rtf", "/d/4.rtf"}));
  EXPECT_EQ(holder->InsertPicture_Folders.Count(), 6) << "a locked list stays as it is";
  EXPECT_EQ(Host.Applied, (std::vector<int32_t>{2}));
  LastOptions().General.DocsToKeep = 0;
  holder->ApplyOptions();
  EXPECT_EQ(holder->RecentDocs.Count(), 0);
}

// The shared file holds 4 and the default is 10, so the loaded value shows whether seeding took
// place. It is expected only when the owner matches, neither group nor others may write, no run
// version is stored and no install stamp exists.
TEST_F(OptionsHolderTest, FirstRunSeedsOnlyFromATrustedSharedFile) {
  const fs::path shared = Dir.Path() / "share" / "Quillora" / "Quillora.ini";
  fs::create_directories(shared.parent_path());
  WriteFileBytes(shared, "[\\Software\\Quillora Word Processor\\General]\r\nDocsToKeep=4\r\n");
  ::chmod(shared.c_str(), 0644);
  // The first row is the only one that meets each condition; the others break one at a time, so a
  // failure points to a single rule.
  struct Case {
    const char* name;
    uid_t owner;
    unsigned mode;
    bool haveRunVersion;
    bool stamp;
    int32_t docsToKeep;
  } const cases[] = {
      {"trusted", ::getuid(), 0644, false, false, 4},
      {"writable by group", ::getuid(), 0664, false, false, 10},
      {"writable by others", ::getuid(), 0646, false, false, 10},
      {"other owner", ::getuid() + 1, 0644, false, false, 10},
      {"not the first run", ::getuid(), 0644, true, false, 10},
      {"installed for this user", ::getuid(), 0644, false, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Registry);
    fs::remove(GetDataFolder(3) + "install_stamp");
    ::chmod(shared.c_str(), c.mode);
    if (c.haveRunVersion) {
      // The block ends the life of this object before the holder opens the same file.
      TRegistryEx reg(Registry);
      reg.KeyPrefix = kSettingsKeyPrefix;
      reg.OpenKey("Internal");
      reg.WriteInteger("LastRunVer", 20001000);
    }
    if (c.stamp) WriteFileBytes(GetDataFolder(3) + "install_stamp", "12345678");
    auto holder = Holder({});
    // The test cannot give its file to another user, so the expected owner is varied instead of
    // the real one.
    holder->SharedSettingsOwner = c.owner;
    holder->GetStorage();
    // Seeding sits between choosing the storage and loading, so that LoadSettings can already pick
    // up the shared values.
    holder->SeedFromSharedSettings();
    holder->LoadSettings();
    EXPECT_EQ(LastOptions().General.DocsToKeep, c.docsToKeep);
  }
}

TEST_F(OptionsHolderTest, LoadRulesOfSingleValues) {
  const std::string ini = (Dir.Path() / "q.ini").string();
  // Stores values that must not be taken over as they stand, such as an odd booklet size, a short
  // palette and an unknown document format. The expectations below give what each becomes on
  // loading.
  WriteFileBytes(ini,
                 "[\\Software\\Quillora Word Processor\\Print]\r\nBookletSize=13\r\n"
                 "[\\Software\\Quillora Word Processor\\Spellcheck]\r\nFlags2=0\r\n"
                 "[\\Software\\Quillora Word Processor\\General]\r\nFontSizes=000000001800000018000000\r\n"
                 "NewDocsContNum=0\r\nNewDoc_Index=7\r\n"
                 "[\\Software\\Quillora Word Processor\\ColorScheme]\r\nColPal=123456789abc\r\n"
                 "[\\Software\\Quillora Word Processor\\Internal\\MainWnd]\r\nState=1\r\n"
                 "[\\Software\\Quillora Word Processor\\DefDocTemplates]\r\nDefDocFmt=WRI\r\nTemplate_TXT=Brouillon.rtf\r\n");
  auto holder = Holder({"-lsi", "-sfn", ini});
  holder->GetStorage();
  holder->LoadSettings();
  const TOptions& o = LastOptions();
  EXPECT_EQ(o.Print.BookletSize, 12);
  EXPECT_EQ(o.SpellFlags2, 0x20);
  EXPECT_FALSE(o.Edit.ZidadUvud);
  EXPECT_TRUE(o.Edit.ZidadUvud_AutoDisabled);
  EXPECT_EQ(o.General.FontSizes, std::vector<int32_t>{24});
  // The stored index 7 is not taken over while NewDocsContNum is 0; numbering begins at 1.
  EXPECT_EQ(o.General.NewDoc_Index, 1);
  // A palette value that is too short leaves the full set of 41 entries in place instead of
  // shrinking it.
  EXPECT_EQ(o.Colors.Palette.size(), 41u);
  EXPECT_EQ(o.Colors.Palette[0], kAutoColor);
  EXPECT_EQ(o.Internal.MainWndState, 0);
  EXPECT_EQ(o.General.Templates.DefDocFmt, 0);
  EXPECT_EQ(o.General.Templates.Template_TXT, "Plain.rtf");
  // No bounds are stored, so they come from the 1024 by 768 screen: a sixth of each side for the
  // position (170, 128) and two thirds for the size (682, 512), rounded down.
  EXPECT_EQ(Host.Placed, (std::array<int32_t, 5>{170, 128, 682, 512, 0}));
  EXPECT_EQ(o.Autocorrect.FileExts.size(), 62u);

  WriteFileBytes(ini, "[\\Software\\Quillora Word Processor\\Print]\r\nBookletSize=100\r\n");
  auto again = Holder({"-lsi", "-sfn", ini, "-m"});
  again->GetStorage();
  again->LoadSettings();
  // 100 is limited to 64, while 13 above became 12.
  EXPECT_EQ(LastOptions().Print.BookletSize, 64);
  EXPECT_EQ(Host.Placed[4], 2) << "-m forces the maximised state";
}

TEST_F(OptionsHolderTest, WindowBoundsAreKeptPerScreenResolution) {
  auto holder = Holder({});
  holder->GetStorage();
  holder->LoadSettings();
  // Saved under the host's starting resolution, to which the last part of the test returns.
  LastOptions().Internal.MainWndX = 11;
  ASSERT_TRUE(holder->SaveSettings());
  Host.Width = 1920;
  Host.Height = 1080;
  auto wide = Holder({});
  wide->GetStorage();
  wide->LoadSettings();
  // 320 is a sixth of 1920, the computed position, so the 11 saved for the other resolution was
  // not used.
  EXPECT_EQ(Host.Placed[0], 320) << "no bounds stored for this resolution yet";
  Host.Width = 1024;
  Host.Height = 768;
  auto back = Holder({});
  back->GetStorage();
  back->LoadSettings();
  EXPECT_EQ(Host.Placed[0], 11);
}

// Two saves by one holder count as one run. The next holder still reads 1, so loading alone does
// not raise the count.
TEST_F(OptionsHolderTest, RunCountMovesOnOncePerRun) {
  auto holder = Holder({});
  holder->GetStorage();
  holder->LoadSettings();
  ASSERT_TRUE(holder->SaveSettings());
  ASSERT_TRUE(holder->SaveSettings());
  auto next = Holder({});
  next->GetStorage();
  next->LoadSettings();
  EXPECT_EQ(LastOptions().Internal.RunCount, 1);
}

TEST_F(OptionsHolderTest, DocumentsToReloadAndOldWritingRecords) {
  WriteFileBytes(Docs() + "open.rtf", "x");
  auto holder = Holder({});
  holder->GetStorage();
  holder->LoadSettings();
  TOptions& o = LastOptions();
  o.LoadSave.ReloadDocs = true;
  // The second file is never created, so it has to drop out of the list of documents to reload.
  Host.Open.Files = {Docs() + "open.rtf", Docs() + "gone.rtf"};
  Host.Open.Active = Docs() + "open.rtf";
  // Tries both sides of the age limit, counted from day 735000: 181 days is too old and 180 is
  // still kept. The third record is from the current day but goes because its document is missing.
  o.WritingData = {{Docs() + "open.rtf", 1, 1, 735000 - 181}, {Docs() + "open.rtf", 1, 1, 735000 - 180},
                   {Docs() + "gone.rtf", 1, 1, 735000}};
  ASSERT_TRUE(holder->SaveSettings());
  auto next = Holder({});
  next->GetStorage();
  next->LoadSettings();
  // Stored in the short form, in which "%" takes the place of the documents folder.
  EXPECT_EQ(LastOptions().LoadSave.DocsToReload, "%open.rtf");
  EXPECT_EQ(LastOptions().LoadSave.ReloadDoc_ToActivate, "%open.rtf");
  ASSERT_EQ(LastOptions().WritingData.size(), 1u);
  EXPECT_EQ(LastOptions().WritingData[0].Day, 735000u - 180);
}

}  // namespace
