#include <gtest/gtest.h>

#include <thread>

#include "core/FontManager.h"
#include "core/Options.h"
#include "core/GlobalObjects.h"
#include "platform/ServiceBitmap.h"
#include "core/FontSubstitutes.h"
#include "core/KerningPairs.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "platform/FakeFontSystem.h"
#include "support/RecordingFontMessages.h"
#include "support/TestSupport.h"

namespace {

class FontManagerTest : public ::testing::Test {
protected:
  FontManagerTest() {
    System.AddFace("Times New Roman", kAnsiCharset).MoreCharsets = {204};
    System.AddFace("arial narrow");
    System.AddFace("Arial", kAnsiCharset, 400).MoreCharsets = {204, 238};
    System.AddFace("Symbol", kSymbolCharset);
    System.AddFace("Fake Sans");
    System.AddFace("MS Mincho", 128);
  }
  TFontManager& Make(int32_t userCharset = 0) {
    TFontManager::TOptions options;
    options.FontSystem = &System;
    options.UserCharset = userCharset;
    Manager = std::make_unique<TFontManager>(options);
    return *Manager;
  }
  TFontFormat Format(int32_t font, int32_t height = -16) {
    TFontFormat f;
    f.Font = font;
    f.Height = height;
    return f;
  }

  TFakeFontSystem System;
  std::unique_ptr<TFontManager> Manager;
};

}  // namespace

TEST_F(FontManagerTest, StartsWithOneEntryPerFamilyInNameOrder) {
  TFontManager& m = Make();
  ASSERT_EQ(m.FamilyCount(), 6);
  const std::vector<std::string> sorted = {"Arial", "arial narrow", "Fake Sans", "MS Mincho", "Symbol", "Times New Roman"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.Family(i).Name, sorted[i]);
  ASSERT_EQ(m.FontCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m.Font(i).FontNumber, i);
    EXPECT_EQ(m.Font(i).FamilyIndex, i);
    EXPECT_TRUE(m.Font(i).Bound);
    EXPECT_EQ(m.Font(i).Charset, m.Family(i).Charset);
    EXPECT_EQ(m.Font(i).EffectiveCharset, m.Font(i).Charset);
  }
  EXPECT_EQ(m.FontName(m.DefaultFont()), "Arial");
  EXPECT_EQ(m.FontName(m.SerifFont()), "Times New Roman");
  // "Symbol" asked with the default charset becomes the symbol-charset entry.
  EXPECT_EQ(m.SymbolFont(), 4);
  EXPECT_EQ(m.Font(m.SymbolFont()).Charset, kSymbolCharset);
  EXPECT_EQ(m.IndexOfFamily("ARIAL"), 0);
  EXPECT_EQ(m.IndexOfFamily("Arial Black"), -1);
  EXPECT_EQ(m.IndexOfFont("TIMES NEW ROMAN"), 5);
}

// The favourites are listed, not sorted, when a manager starts: the list must already be in the
// order a sort under any user locale gives.
TEST_F(FontManagerTest, TheStartingFavouritesAreInTheirSortedOrderUnderEveryLocale) {
  TFontManager& m = Make();
  ASSERT_EQ(m.Favourites.Count(), static_cast<int>(std::size(kFavouriteFonts)));
  EXPECT_TRUE(m.Favourites.Sorted);
  for (const uint32_t locale : {1033u, 1031u, 1053u, 1055u, 1061u, 1041u, 1049u}) {
    TStringList sorted;
    sorted.Locale = locale;
    for (int i = m.Favourites.Count() - 1; i >= 0; --i) sorted.Add(m.Favourites[i]);
    sorted.Sort();
    for (int i = 0; i < m.Favourites.Count(); ++i) {
      EXPECT_EQ(m.Favourites[i], kFavouriteFonts[i]) << locale;
      EXPECT_EQ(sorted[i], m.Favourites[i]) << locale;
    }
  }
}

// The favourites as the settings keep them, one name a line: each name once (as font names
// compare), no empty names, sorted; written back the same way.
TEST_F(FontManagerTest, FavouritesFromTheSettingsAreKeptOnceAndSorted) {
  TFontManager& m = Make();
  struct Case {
    std::string lines;
    std::vector<std::string> favourites;
  } cases[] = {
      {"Verdana\r\nArial\r\nFake Sans", {"Arial", "Fake Sans", "Verdana"}},
      {"Arial\r\n\r\narial\r\nSymbol\r\n", {"Arial", "Symbol"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    m.LoadFavourites(c.lines);
    std::vector<std::string> got;
    for (int i = 0; i < m.Favourites.Count(); ++i) got.push_back(m.Favourites[i]);
    EXPECT_EQ(got, c.favourites) << c.lines;
    std::string joined;
    for (size_t i = 0; i < c.favourites.size(); ++i) joined += (i > 0 ? "\r\n" : "") + c.favourites[i];
    EXPECT_EQ(m.FavouriteLines(), joined);
  }
}

TEST_F(FontManagerTest, CharsetsAndSymbolFamilies) {
  TFontManager& m = Make();
  const int32_t count = m.FontCount();
  // Two charsets of one face: two entries, one font number.
  const int32_t cyrillic = m.GetFontIndex("Arial", 204, false);
  EXPECT_EQ(cyrillic, count);
  EXPECT_EQ(m.Font(cyrillic).FontNumber, m.Font(0).FontNumber);
  EXPECT_EQ(m.GetFontIndex("arial", 204, false), cyrillic);
  EXPECT_TRUE(m.SameFace(cyrillic, 0));
  EXPECT_EQ(m.CharsetOf(cyrillic), 204);
  // A symbol family is always the symbol charset.
  EXPECT_EQ(m.GetFontIndex("Symbol", 0, false), 4);
  // A non-symbol font asked for the symbol charset gets the user's charset.
  EXPECT_EQ(m.GetFontIndex("Times New Roman", kSymbolCharset, false), 5);
  // Any charset of a name: its first entry.
  EXPECT_EQ(m.GetFontIndex("Arial", kUndefined, false), 0);
  EXPECT_EQ(m.FontCount(), count + 1);
}

TEST_F(FontManagerTest, NamesThatAreNotInstalled) {
  TFontManager& m = Make();
  // Helvetica is not installed: the entry keeps its name, the font is asked for as Arial.
  const int32_t helvetica = m.GetFontIndex("Helvetica", 0, false);
  EXPECT_FALSE(m.Font(helvetica).Bound);
  EXPECT_EQ(m.Font(helvetica).FamilyIndex, -1);
  EXPECT_EQ(m.FontName(helvetica), "Helvetica");
  EXPECT_EQ(m.BuildLogFont(Format(helvetica)).FaceName, "Arial");
  EXPECT_EQ(m.GetFontIndex("HELVETICA", 0, false), helvetica);
  // Another charset of it shares its number; a new name takes the next one.
  EXPECT_EQ(m.Font(m.GetFontIndex("Helvetica", 238, false)).FontNumber, m.Font(helvetica).FontNumber);
  EXPECT_EQ(m.Font(m.GetFontIndex("Unknown Face", 0, false)).FontNumber, m.Font(helvetica).FontNumber + 1);
  // With no charset given, the entry keeps "no charset".
  EXPECT_EQ(m.Font(m.GetFontIndex("Other Face", kUndefined, false)).Charset, kUndefined);

  // A longer name binds to the family of its shortened name; a one-word name has nothing left.
  const int32_t narrowBold = m.GetFontIndex("Arial Narrow Bold", 0, true);
  EXPECT_TRUE(m.Font(narrowBold).Bound);
  EXPECT_EQ(m.FontName(narrowBold), "arial narrow");
  const int32_t single = m.GetFontIndex("Garamondish", 0, true);
  EXPECT_FALSE(m.Font(single).Bound);
  EXPECT_EQ(ShortenFontName("Arial Narrow Bold"), "Arial Narrow");
  EXPECT_EQ(ShortenFontName("Garamondish"), "");
  EXPECT_EQ(ShortenFontName("A B"), "A");
}

TEST_F(FontManagerTest, SubstitutesFollowTheTableAndStopAtCycles) {
  TFontManager& m = Make();
  struct TCase {
    const char* Name;
    bool Strict;
    const char* Expected;
  } cases[] = {
      {"Helv", true, "Arial"},              // Helv -> Helvetica -> Arial
      {"Tms Rmn", true, "Times New Roman"}, // Tms Rmn -> Times Roman -> Times New Roman
      {"helvetica", true, "Arial"},         // names compare without case
      {"Univers", true, "Arial"},           // Univers -> Univers (W1) -> Arial
      {"Courier", true, ""},                // Courier -> Courier New -> Courier: a cycle
      {"Nothing Like It", true, ""},
      {"Nothing Like It", false, "Nothing Like It"},
  };
  for (const auto& c : cases) EXPECT_EQ(m.GetSubstituteFont(c.Name, c.Strict), c.Expected) << c.Name;

  TFontSubstituteTable table;
  EXPECT_EQ(table.Count(), 71);
  ASSERT_NE(table.Find("ZAPFDINGBATS"), nullptr);
  EXPECT_EQ(*table.Find("ZapfDingbats"), "Zapf Dingbats");
  // The substitute comes from the name's own row, not from its place in the sorted list.
  EXPECT_EQ(*table.Find("Arial Narrow"), "Helvetica-Narrow");
  EXPECT_EQ(*table.Find("Times New Roman"), "Times");
}

TEST_F(FontManagerTest, SymbolFamilyWithoutItsSymbolEntryDoesNotLoop) {
  System.AddFace("Foo");
  TFontManager& m = Make();
  const int32_t foo = m.GetFontIndex("Foo", 0, false);
  // Foo turns into a symbol face; its old entry is re-bound with charset 0.
  System.Faces.back().Charset = kSymbolCharset;
  m.FontsChanged();
  const int32_t symbolEntry = m.GetFontIndex("Foo", kSymbolCharset, false);
  EXPECT_NE(symbolEntry, foo);
  EXPECT_EQ(m.Font(symbolEntry).Charset, kSymbolCharset);
  EXPECT_EQ(m.Font(symbolEntry).FontNumber, m.Font(foo).FontNumber);
  EXPECT_EQ(m.GetFontIndex("Foo", 162, false), symbolEntry);
}

TEST_F(FontManagerTest, CharsetVariants) {
  TFontManager& m = Make();
  const int32_t count = m.FontCount();
  const int32_t arialCyrillic = m.GetCharsetVariant(m.Font(0).FontNumber, 204);
  EXPECT_EQ(arialCyrillic, count);
  EXPECT_EQ(m.Font(arialCyrillic).Name, "Arial");
  EXPECT_TRUE(m.Font(arialCyrillic).Bound);
  EXPECT_EQ(m.GetCharsetVariant(m.Font(0).FontNumber, 204), arialCyrillic);
  // Symbol families force the symbol charset; others refuse it.
  EXPECT_EQ(m.GetCharsetVariant(m.Font(4).FontNumber, 0), 4);
  EXPECT_EQ(m.GetCharsetVariant(m.Font(0).FontNumber, kSymbolCharset), 0);
  // A number the table does not hold.
  EXPECT_EQ(m.GetCharsetVariant(999, 0), -1);
}

TEST_F(FontManagerTest, SelectFontCachesByFontKey) {
  TFontManager& m = Make();
  int32_t slots[23] = {};
  slots[0] = 0;
  slots[18] = 100;
  TFontFormat a = TFontFormat::FromSlots(slots, -16);
  slots[15] = 0x0000FF;  // colour and language do not make another font
  slots[22] = 1031;
  TFontFormat b = TFontFormat::FromSlots(slots, -16);
  TSharedFont& first = m.SelectFont(a, -16);
  TSharedFont& second = m.SelectFont(b, -16);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.UseCount, 2);
  EXPECT_EQ(m.CacheSize(), 1);
  TSharedFont& larger = m.SelectFont(a, -20);
  EXPECT_NE(&larger, &first);
  EXPECT_EQ(m.CacheSize(), 2);
  a.Bold = 1;
  TSharedFont& bold = m.SelectFont(a, -20);
  EXPECT_NE(&bold, &larger);
  EXPECT_EQ(System.Requests.back().Weight, 700);
  // Back to an earlier font: found in the cache, not made again.
  const size_t requests = System.Requests.size();
  a.Bold = 0;
  EXPECT_EQ(&m.SelectFont(a, -16), &first);
  EXPECT_EQ(System.Requests.size(), requests);
  EXPECT_EQ(first.UseCount, 3);
  m.SortFontCache();
  EXPECT_EQ(m.SelectFont(a, -16).UseCount, 4);
  // Widths: 400 per mille at 16 pixels.
  EXPECT_EQ(first.Widths()['a'], 6);
  EXPECT_EQ(first.Widths()[10], 0);
  EXPECT_EQ(first.TextWidth("abc"), 18);
}

TEST_F(FontManagerTest, CreatingFontsLearnsAliasesAndScales) {
  System.Faces[2].ExternalLeading = 190;  // Arial: 3 pixels at 16
  TFontManager& m = Make();
  TSharedFont& arial = m.SelectFont(Format(0), -16);
  EXPECT_EQ(arial.Ascent(), 13 + 1);
  EXPECT_EQ(arial.Descent(), 3 + 2);
  EXPECT_TRUE(m.AliasNames().empty());

  // A name nothing resolves: the face the font system gives is remembered for it.
  const int32_t unknown = m.GetFontIndex("Quite Unknown", 0, false);
  TSharedFont& fallback = m.SelectFont(Format(unknown), -16);
  EXPECT_EQ(fallback.Font().FaceName(), "Fake Sans");
  ASSERT_EQ(m.AliasNames().size(), 1u);
  EXPECT_EQ(m.AliasNames()[0], "Quite Unknown");
  EXPECT_EQ(m.AliasFaces()[0], "Fake Sans");
  EXPECT_EQ(m.GetSubstituteFont("Quite Unknown", false), "Fake Sans");
  EXPECT_EQ(m.GetSubstituteFont("Quite Unknown", true), "");

  // A face the system has but does not list: the same face back for an unresolved name
  // falls back to the universal face.
  TFakeFontSystem::TFace& ghost = System.AddFace("Ghost");
  ghost.Enumerated = false;
  const int32_t ghostIndex = m.GetFontIndex("Ghost", 0, false);
  m.SelectFont(Format(ghostIndex), -16);
  EXPECT_EQ(System.Requests.back().FaceName, "Arial Unicode MS");

  // A character scale asks again with the average width scaled.
  TFontFormat wide = Format(0);
  wide.Scale = 150;
  TSharedFont& scaled = m.SelectFont(wide, -16);
  EXPECT_EQ(System.Requests.back().Width, 9);  // 6 * 150 %
  EXPECT_EQ(scaled.Widths()['a'], 9);

  // Far East families are asked for with the default charset.
  m.SelectFont(Format(m.IndexOfFont("MS Mincho")), -16);
  EXPECT_EQ(System.Requests.back().Charset, kDefaultCharset);
}

TEST_F(FontManagerTest, FontNamesAndValidation) {
  TFontManager& m = Make();
  TStringList names;
  m.GetFontNames(names);
  ASSERT_EQ(names.Count(), 6);
  EXPECT_EQ(names[0], "Arial");  // favourites first (Verdana is not installed)
  EXPECT_EQ(names[1], "Times New Roman");
  EXPECT_EQ(names[2], "arial narrow");
  EXPECT_EQ(reinterpret_cast<intptr_t>(names.Object(1)), 5);
  m.GetFontNames(names, true);
  EXPECT_EQ(names.Count(), 2);
  // The lists the user picks from follow "Use My Favorite Fonts only".
  const bool kept = Options().General.FavFonts;
  Options().General.FavFonts = true;
  m.GetFontNames(names);
  EXPECT_EQ(names.Count(), 2);
  Options().General.FavFonts = false;
  m.GetFontNames(names);
  EXPECT_EQ(names.Count(), 6);
  Options().General.FavFonts = kept;

  testsupport::TRecordingFontMessages messages;
  int32_t index = kUndefined;
  EXPECT_TRUE(m.ValidateFontName(index, "", messages));
  EXPECT_EQ(index, kUndefined);
  index = 0;
  EXPECT_FALSE(m.ValidateFontName(index, "", messages));
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0], "Font name cannot be blank.");
  EXPECT_EQ(index, 0);
  // Installed: no question.
  EXPECT_TRUE(m.ValidateFontName(index, "Times New Roman", messages));
  EXPECT_EQ(index, 5);
  EXPECT_TRUE(messages.Asked.empty());
  // Installed but in no document yet: no question either.
  EXPECT_TRUE(m.ValidateFontName(index, "arial narrow", messages));
  EXPECT_EQ(m.FontName(index), "arial narrow");
  EXPECT_TRUE(messages.Asked.empty());
  index = 5;
  // Absent: asked; No keeps the index.
  messages.Answer = false;
  EXPECT_FALSE(m.ValidateFontName(index, "Wingdings", messages));
  ASSERT_EQ(messages.Asked.size(), 1u);
  EXPECT_EQ(messages.Asked[0], "10:The \"Wingdings\" font is absent from the System Font List. Use this font anyway?");
  EXPECT_EQ(index, 5);
  messages.Answer = true;
  EXPECT_TRUE(m.ValidateFontName(index, "Wingdings", messages));
  EXPECT_EQ(m.FontName(index), "Wingdings");
}

// The question names the font as it is typed, carets and all.
TEST_F(FontManagerTest, TheAbsentFontQuestionNamesTheFontAsTyped) {
  TFontManager& m = Make();
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  for (const char* name : {"Wing^bdings", "^p", "Dings^^%s"}) {
    SCOPED_TRACE(name);
    presenter.Shown.clear();
    int32_t index = 0;
    presenter.Click(mbkNo);
    EXPECT_FALSE(m.ValidateFontName(index, name));
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(RichMessagePlainText(presenter.Shown[0].Text),
              "The \"" + std::string(name) + "\" font is absent from the System Font List. Use this font anyway?");
  }
  SetMessagePresenter(nullptr);
  ResetMessageFacility();
}

TEST_F(FontManagerTest, ValidationAsksThroughTheMessageFacility) {
  TFontManager& m = Make();
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  int32_t index = 0;
  presenter.Click(mbkNo);
  EXPECT_FALSE(m.ValidateFontName(index, "Wingdings"));
  presenter.Click(mbkOK);
  EXPECT_FALSE(m.ValidateFontName(index, ""));
  SetMessagePresenter(nullptr);
  ResetMessageFacility();
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].Text, "The \"Wingdings\" font is absent from the System Font List. Use this font anyway?");
  EXPECT_EQ(presenter.Shown[0].DlgType, mtConfirmation);
  EXPECT_EQ(presenter.Shown[1].Text, "Font name cannot be blank.");
  EXPECT_EQ(presenter.Shown[1].DlgType, mtInformation);
  EXPECT_EQ(index, 0);
}

TEST_F(FontManagerTest, FontsChangedKeepsEveryIndex) {
  TFontManager& m = Make();
  TKerningManager kerning;
  KerningManager = &kerning;
  // The documents are laid out again with the new list, never the old one.
  struct TRelayouts final : IFontListFollower {
    explicit TRelayouts(TFontManager& manager) : Manager(manager) {}
    void FontListChanged() override { Names.push_back(Manager.FontName(Manager.FontCount() - 1)); }
    TFontManager& Manager;
    std::vector<std::string> Names;
  } relayouts(m);
  m.SetFollower(&relayouts);
  const int32_t helvetica = m.GetFontIndex("Helvetica", 0, false);
  m.SelectFont(Format(0), -16);
  kerning.SelectKerningPairs(Format(0), -16, m.CurrentFont()->Font());
  std::vector<std::pair<std::string, int32_t>> before;
  for (int32_t i = 0; i < m.FontCount(); ++i) before.push_back({m.Font(i).Name, m.Font(i).FontNumber});

  // A new family sorts first and moves every family index.
  System.AddFace("Aardvark");
  System.AddFace("Helvetica");
  m.FontsChanged();
  KerningManager = nullptr;
  for (int32_t i = 0; i < static_cast<int32_t>(before.size()); ++i) {
    EXPECT_EQ(m.Font(i).Name, before[i].first);
    EXPECT_EQ(m.Font(i).FontNumber, before[i].second);
  }
  EXPECT_EQ(m.FontName(0), "Arial");
  EXPECT_EQ(m.Font(0).FamilyIndex, 1);
  EXPECT_TRUE(m.Font(helvetica).Bound);
  EXPECT_EQ(m.FontName(m.FontCount() - 1), "Aardvark");
  EXPECT_EQ(m.CacheSize(), 0);
  EXPECT_EQ(m.CurrentFont(), nullptr);
  EXPECT_EQ(kerning.CacheSize(), 0);
  EXPECT_EQ(System.RescanCount, 1);
  EXPECT_EQ(relayouts.Names, std::vector<std::string>{"Aardvark"});
  m.SetFollower(nullptr);
}

TEST_F(FontManagerTest, PortableFontFilesLiveForTheRun) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  testsupport::WriteFileBytes(dir / "a.ttf", "x");
  testsupport::WriteFileBytes(dir / "sub" / "b.otf", "x");
  testsupport::WriteFileBytes(dir / "c.txt", "x");
  {
    TFontManager::TOptions options;
    options.FontSystem = &System;
    options.PortableFontFolder = dir.Path().string();
    TFontManager m(options);
    ASSERT_EQ(System.PrivateFiles.size(), 2u);
  }
  EXPECT_TRUE(System.PrivateFiles.empty());
}

TEST_F(FontManagerTest, CoveredCharsFromTheCmap) {
  // cmap: header, one (3, 1) record, format 4 with segments 0x41-0x43, 0x7F-0xA2, 0xFFFF.
  std::string cmap;
  auto u16 = [&](uint16_t v) { cmap += static_cast<char>(v >> 8); cmap += static_cast<char>(v & 0xFF); };
  u16(0); u16(1); u16(3); u16(1); u16(0); u16(12);
  u16(4); u16(0); u16(0); u16(6); u16(0); u16(0); u16(0);
  u16(0x43); u16(0xA2); u16(0xFFFF); u16(0);
  u16(0x41); u16(0x7F); u16(0xFFFF);
  System.Faces[2].Cmap = cmap;
  TFontManager& m = Make();
  std::vector<char16_t> list;
  bool found = false;
  GetFontCoveredChars(m.SelectFont(Format(0), -16).Font(), list, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(list, (std::vector<char16_t>{0x41, 0x42, 0x43, 0x7F, 0xA1, 0xA2}));
  // Without a usable cmap: 32..255 less 128..160 and 173.
  GetFontCoveredChars(m.SelectFont(Format(5), -16).Font(), list, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(list.size(), 224u - 33u - 1u);
  EXPECT_EQ(list.front(), 32);
  EXPECT_EQ(list.back(), 255);
  EXPECT_TRUE(IsPrivateUseChar(0xE000));
  EXPECT_TRUE(IsPrivateUseChar(0xF8FF));
  EXPECT_FALSE(IsPrivateUseChar(0xF900));
}

TEST(FontGlobals, MadeAndFreedWithTheGlobalObjects) {
  TFakeFontSystem system;
  system.AddFace("Arial");
  SetProcessFontSystem(&system);
  TServiceBitmap::SetLargestScreenSize(800, 600);
  CreateGlobalManagers();
  ASSERT_NE(FontManager, nullptr);
  EXPECT_EQ(&FontManager->FontSystem(), &system);
  EXPECT_EQ(FontManager->FontName(FontManager->DefaultFont()), "Arial");
  ASSERT_NE(FontSubstitutes, nullptr);
  EXPECT_EQ(FontSubstitutes->Count(), 71);
  ASSERT_NE(KerningManager, nullptr);
  ASSERT_NE(ServiceBitmap, nullptr);
  // No pixels before the first paint, then the size asked, never beyond the screen plus 32.
  EXPECT_EQ(ServiceBitmap->Width(), 0);
  EXPECT_EQ(ServiceBitmap->Pixels(), nullptr);
  ServiceBitmap->SetSize(300, 200);
  EXPECT_EQ(ServiceBitmap->Width(), 300);
  EXPECT_EQ(ServiceBitmap->Height(), 200);
  ServiceBitmap->SetSize(5000, 5000);
  EXPECT_EQ(ServiceBitmap->Width(), 832);
  EXPECT_EQ(ServiceBitmap->Height(), 632);
  FreeGlobalManagers();
  EXPECT_EQ(FontManager, nullptr);
  EXPECT_EQ(FontSubstitutes, nullptr);
  EXPECT_EQ(KerningManager, nullptr);
  EXPECT_EQ(ServiceBitmap, nullptr);
  SetProcessFontSystem(nullptr);
  TServiceBitmap::SetLargestScreenSize(1920, 1080);
}
