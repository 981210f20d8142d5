/*
 * Checks the font system's metrics, styles, charsets, kerning, symbol fonts and fallbacks against
 * the font files on the machine. Expected numbers come from a small TrueType reader that opens the
 * very file a font reports and scales its units to pixels, so both sides start from the same
 * bytes. The fixture's tests share one font system, created after the project's configuration is
 * put in the environment. Tests that add private font files build a system of their own, so the
 * shared list of families stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <thread>

#include "platform/CodePage.h"
#include "platform/FontSystem.h"
#include "platform/SymbolFontMap.h"
#include "support/FontFileGlyph.h"
#include "support/RenamedFont.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Reads the numbers straight from a TrueType file, without FreeType or fontconfig, so that the
// font system's answers can be checked against the files themselves.
class TTrueTypeFile {
public:
  explicit TTrueTypeFile(const fs::path& file) : FData(testsupport::ReadFileBytes(file)) {
    // The table directory starts after a 12-byte header and has 16 bytes per table: the tag in the
    // first four, the table's offset from the start of the file at byte 8. Only the offset is
    // kept, so lookups are not checked against a table's length.
    const int tables = U16(4);
    for (int i = 0; i < tables; ++i) FTables[std::string(FData.substr(12 + 16 * i, 4))] = U32(12 + 16 * i + 8);
  }
  int UnitsPerEm() const { return U16(Table("head") + 18); }
  int WinAscent() const { return U16(Table("OS/2") + 74); }
  int WinDescent() const { return U16(Table("OS/2") + 76); }
  // Takes the Windows Unicode subtable (platform 3, encoding 1) and reads it as segments of
  // consecutive characters, which is format 4; the format field itself is not checked. Returns 0,
  // the missing glyph, when no segment covers the character.
  int Glyph(uint16_t ch) const {
    const size_t cmap = Table("cmap");
    for (int i = 0, n = U16(cmap + 2); i < n; ++i) {
      if (U16(cmap + 4 + 8 * i) != 3 || U16(cmap + 6 + 8 * i) != 1) continue;
      const size_t sub = cmap + U32(cmap + 8 + 8 * i);
      const int segX2 = U16(sub + 6);
      // Four parallel arrays of segX2 bytes each follow the 14-byte subtable header. The extra 2
      // steps over the padding word between the end codes and the start codes.
      const size_t ends = sub + 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
      for (int s = 0; s < segX2 / 2; ++s) {
        if (ch > U16(ends + 2 * s) || ch < U16(starts + 2 * s)) continue;
        const int offset = U16(ranges + 2 * s);
        // Without a range offset the glyph is the character plus the delta modulo 65536: 'A'
        // (0x41) with a delta of 0xFFE3 gives 0x10024, masked to glyph 0x24.
        if (offset == 0) return (ch + U16(deltas + 2 * s)) & 0xFFFF;
        // The range offset is counted in bytes from the place where it is stored itself, hence its
        // own address in the sum. A stored glyph of 0 means missing and must not have the delta
        // added.
        const int g = U16(ranges + 2 * s + offset + 2 * (ch - U16(starts + 2 * s)));
        return g ? (g + U16(deltas + 2 * s)) & 0xFFFF : 0;
      }
    }
    return 0;
  }
  // Each full entry of hmtx is four bytes, the advance first. Glyphs past the last full entry
  // share its advance: with 3 entries, glyph 10 reads entry 2.
  int Advance(int glyph) const {
    const int metrics = U16(Table("hhea") + 34);
    return U16(Table("hmtx") + 4 * std::min(glyph, metrics - 1));
  }
  // Searches only the first kern subtable, whose pairs of six bytes (left glyph, right glyph,
  // amount) start 14 bytes in. The arguments are glyph numbers, not characters. The amount is
  // signed, so the cast is needed to keep tightening pairs negative.
  int Kern(int left, int right) const {
    const size_t kern = Table("kern");
    const size_t sub = kern + 4;
    const int pairs = U16(sub + 6);
    for (int i = 0; i < pairs; ++i) {
      const size_t p = sub + 14 + 6 * i;
      if (U16(p) == left && U16(p + 2) == right) return static_cast<int16_t>(U16(p + 4));
    }
    return 0;
  }

private:
  // Throws std::out_of_range for a table the file does not have, which fails the test instead of
  // reading from offset 0.
  size_t Table(const std::string& tag) const { return FTables.at(tag); }
  // TrueType numbers are big-endian. The casts to uint8_t keep bytes from 0x80 up from being
  // sign-extended where char is signed.
  int U16(size_t at) const { return (static_cast<uint8_t>(FData[at]) << 8) | static_cast<uint8_t>(FData[at + 1]); }
  uint32_t U32(size_t at) const { return (static_cast<uint32_t>(U16(at)) << 16) | U16(at + 2); }

  std::string FData;
  std::map<std::string, uint32_t> FTables;
};

// v * px / upem rounded half away from zero.
int Scaled(int v, int px, int upem) {
  // Works on the absolute value because integer division cuts towards zero. For 64 units at 16
  // pixels in an em of 2048, exactly half a pixel, (2048 + 2048) / 4096 gives 1, and -64 gives -1.
  const int q = (2 * std::abs(v) * px + upem) / (2 * upem);
  return v < 0 ? -q : q;
}

// System is built once for the whole suite and shared by its tests, which therefore only ask it
// for fonts and families. It is a raw pointer that owns its object from SetUpTestSuite to
// TearDownTestSuite.
class FontSystemTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The project's configuration, whatever the caller set: layout must not depend on it.
    setenv("FONTCONFIG_FILE", (testsupport::SourceDir() / "fonts.conf").c_str(), 1);
    System = CreateFontconfigFontSystem(kAnsiCharset).release();
  }
  static void TearDownTestSuite() {
    delete System;
    System = nullptr;
  }
  // Asks the shared system and leaves Width at the request's default; a test that needs a width or
  // a system of its own goes through MakeFont.
  static std::unique_ptr<TPlatformFont> Font(const std::string& face, int32_t height, int32_t weight = 400,
                                             bool italic = false, uint8_t charset = kAnsiCharset) {
    TFontRequest request;
    request.FaceName = face;
    request.Height = height;
    request.Weight = weight;
    request.Italic = italic;
    request.Charset = charset;
    return System->CreateFont(request);
  }
  static TFontSystem* System;
};
TFontSystem* FontSystemTest::System = nullptr;

std::unique_ptr<TPlatformFont> MakeFont(TFontSystem& system, const std::string& face, int32_t height,
                                        int32_t weight = 400, bool italic = false,
                                        uint8_t charset = kAnsiCharset, int32_t width = 0) {
  TFontRequest request;
  request.FaceName = face;
  request.Height = height;
  request.Width = width;
  request.Weight = weight;
  request.Italic = italic;
  request.Charset = charset;
  return system.CreateFont(request);
}

// The result points into the vector passed in, so the vector must outlive it. Calls that pass a
// temporary list may only compare the result with nullptr within the same expression.
const TFontFamilyInfo* FindFamily(const std::vector<TFontFamilyInfo>& families, const std::string& name) {
  for (const auto& f : families)
    if (f.Name == name) return &f;
  return nullptr;
}

}  // namespace

// 12 points at 96 dpi are an em of 16 pixels.
TEST_F(FontSystemTest, TwelvePointFacesMatchTheirFiles) {
  for (const char* face : {"Times New Roman", "Arial"}) {
    SCOPED_TRACE(face);
    const auto font = Font(face, -16);
    const std::string file = font->OutlineSource().FileName;
    // The font keeps the name that was asked for, although the file behind it is a Liberation face
    // standing in for it.
    EXPECT_EQ(font->FaceName(), face);
    EXPECT_NE(file.find("Liberation"), std::string::npos) << file;
    const TTrueTypeFile tt(file);
    const int upem = tt.UnitsPerEm();
    int32_t widths[256];
    font->GetByteWidths(widths);
    // Printed ahead of the comparisons, so the log shows the values even when one of them fails. A
    // missing AV pair prints as 0 here and is caught by the assertion below.
    std::cout << face << " -> " << file << ": ascent " << font->Metrics().Ascent << ", descent "
              << font->Metrics().Descent << ", widths of AVWa";
    for (char c : std::string("AVWa")) std::cout << ' ' << widths[static_cast<uint8_t>(c)];
    const auto pairs = font->KerningPairs();
    const auto av = std::find_if(pairs.begin(), pairs.end(), [](const TKernPair& p) { return p.First == 'A' && p.Second == 'V'; });
    std::cout << ", kern AV " << (av == pairs.end() ? 0 : av->Amount) << "\n";

    EXPECT_EQ(font->Metrics().Ascent, Scaled(tt.WinAscent(), 16, upem));
    EXPECT_EQ(font->Metrics().Descent, Scaled(tt.WinDescent(), 16, upem));
    // Each advance is scaled and rounded on its own: 1366 units of a 2048 em at 16 pixels are
    // 10.67, so 11.
    for (char c : std::string("AVWa"))
      EXPECT_EQ(widths[static_cast<uint8_t>(c)], Scaled(tt.Advance(tt.Glyph(c)), 16, upem)) << c;
    const int kern = Scaled(tt.Kern(tt.Glyph('A'), tt.Glyph('V')), 16, upem);
    // A kern that rounds to 0 would leave nothing to compare, so the chosen pair has to move by at
    // least one pixel at this size.
    ASSERT_NE(kern, 0);
    ASSERT_NE(av, pairs.end());
    EXPECT_EQ(av->Amount, kern);
  }
}


TEST_F(FontSystemTest, EnumerationListsEachFamilyOnceWithTheConfiguredStandIns) {
  const auto families = System->EnumerateFamilies();
  for (const char* name : {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Arial", "Times New Roman",
                           "Courier New", "Symbol", "Calibri", "Cambria", "Helvetica", "Times", "Courier"})
    EXPECT_NE(FindFamily(families, name), nullptr) << name;
  // Nothing the configuration does not bind firmly becomes a family.
  EXPECT_EQ(FindFamily(families, "Verdana"), nullptr);
  std::map<std::string, int> count;
  for (const auto& f : families) {
    EXPECT_FALSE(f.Name.empty());
    EXPECT_NE(f.Name[0], '@');
    EXPECT_LE(f.Name.size(), 31u);
    // The count is raised before it is compared, so a repeated name fails at its second appearance
    // and is printed.
    EXPECT_EQ(++count[f.Name], 1) << f.Name;
  }
  const TFontFamilyInfo* arial = FindFamily(families, "Arial");
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->Charset, kAnsiCharset);
  // The low two bits hold the pitch; the mask drops the family bits stored above them.
  EXPECT_EQ(arial->PitchAndFamily & 3, kVariablePitch);
  const TFontFamilyInfo* courier = FindFamily(families, "Courier New");
  ASSERT_NE(courier, nullptr);
  EXPECT_EQ(courier->PitchAndFamily & 3, kFixedPitch);
}

TEST_F(FontSystemTest, HeightRuleAndStyles) {
  // A positive height is the cell: ascent and descent fill it exactly.
  for (int h : {10, 17, 33}) {
    const auto font = Font("Arial", h);
    EXPECT_EQ(font->Metrics().Ascent + font->Metrics().Descent, h);
    EXPECT_GT(font->Metrics().InternalLeading, 0);
  }
  // A negative height is the em: the cell is larger.
  const auto em = Font("Arial", -40);
  EXPECT_GT(em->Metrics().Height, 40);
  EXPECT_DOUBLE_EQ(em->OutlineSource().PixelSize, 40);
  // Styles pick the faces of the family; nothing is simulated when the face exists.
  const auto boldItalic = Font("Arial", -16, 700, true);
  EXPECT_NE(boldItalic->OutlineSource().FileName.find("LiberationSans-BoldItalic"), std::string::npos);
  EXPECT_FALSE(boldItalic->OutlineSource().Embolden);
  EXPECT_FALSE(boldItalic->OutlineSource().Oblique);
  // A family without a bold or italic face is emboldened (one pixel wider per character) and
  // slanted.
  testsupport::TempDir dir;
  // The renamed copy forms a family with a single regular face, "Liberation Sanz", so bold and
  // italic can only be simulated.
  testsupport::WriteFileBytes(dir / "Single.ttf",
                              testsupport::RenamedFontCopy("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 'z'));
  auto system = CreateFontconfigFontSystem(kAnsiCharset);
  ASSERT_TRUE(system->AddPrivateFontFile(dir / "Single.ttf"));
  const auto single = MakeFont(*system, "Liberation Sanz", -16);
  const auto singleBold = MakeFont(*system, "Liberation Sanz", -16, 700, true);
  // Makes sure the copy itself was found. The fallback, Liberation Sans, has real bold and italic
  // faces, and nothing would be simulated with it.
  ASSERT_EQ(single->FaceName(), "Liberation Sanz");
  EXPECT_FALSE(single->OutlineSource().Embolden);
  EXPECT_TRUE(singleBold->OutlineSource().Embolden);
  EXPECT_TRUE(singleBold->OutlineSource().Oblique);
  EXPECT_EQ(singleBold->CharWidth(U'm'), single->CharWidth(U'm') + 1);
  EXPECT_EQ(singleBold->Metrics().Weight, 700);
  // A width asked for stretches every advance.
  const auto natural = Font("Arial", -16);
  // Twice the average width asks for a stretch of about 2. The average is a whole number of pixels
  // and each advance is rounded, so the results are compared with a tolerance.
  const auto wide = MakeFont(*System, "Arial", -16, 400, false, kAnsiCharset, natural->Metrics().AveCharWidth * 2);
  EXPECT_NEAR(wide->CharWidth(U'W'), natural->CharWidth(U'W') * 2, 2);
  EXPECT_NEAR(wide->OutlineSource().StretchX, 2.0, 0.2);
}

TEST_F(FontSystemTest, CharsetsChooseTheCodePageOfByteWidths) {
  const auto cyrillic = Font("Arial", -16, 400, false, 204);
  EXPECT_EQ(cyrillic->Metrics().Charset, 204);
  EXPECT_EQ(cyrillic->CodePage(), 1251);
  int32_t widths[256];
  cyrillic->GetByteWidths(widths);
  // The byte is turned into a character through code page 1251 before its glyph is looked up; in
  // 1252 the same 0xC4 would be Ä.
  EXPECT_EQ(widths[0xC4], cyrillic->CharWidth(U'\u0414'));  // Д
  EXPECT_EQ(cyrillic->GlyphOfByte(0xC4), cyrillic->GlyphOfChar(U'\u0414'));
  const auto western = Font("Arial", -16, 400, false, kAnsiCharset);
  EXPECT_EQ(western->CodePage(), 1252);
  // Byte 0x80 separates code page 1252 from Latin-1, where it is a control code and not the euro
  // sign.
  EXPECT_EQ(western->GlyphOfByte(0x80), western->GlyphOfChar(U'\u20AC'));  // the euro sign
  // "Default" is the user's charset.
  EXPECT_EQ(Font("Arial", -16, 400, false, kDefaultCharset)->Metrics().Charset, kAnsiCharset);
  EXPECT_TRUE(western->HasGlyph(U'A'));
  EXPECT_FALSE(western->HasGlyph(U'\u0E01'));  // Thai
}

TEST(SymbolFontMap, CodesOfTheSymbolFontsAndTheirCharacters) {
  struct TCase {
    const char* Face;
    uint32_t Code;
    char32_t Char;
  };
  const TCase cases[] = {
      {"Wingdings", 0xFC, U'\u2713'},   {"Wingdings", 0xF0FC, U'\u2713'}, {"wingdings", 0xD8, U'\u27A2'},
      {"Wingdings", 0x76, U'\u2756'},   {"Wingdings", 0xA7, U'\u25AA'},   {"Wingdings", 0x71, U'\u2751'},
      {"Wingdings", 0x81, U'\u2460'},   {"Wingdings", 0x9F, U'\u2022'},   {"Wingdings", 0xE8, U'\u2192'},   {"Symbol", 0x61, U'\u03B1'},
      {"Symbol", 0xF0B7, U'\u2022'},    {"Symbol", 0xA8, U'\u2666'},      {"SYMBOL", 0x44, U'\u0394'},
      {"Symbol", 0xE5, U'\u2211'},      {"Wingdings 2", 0x50, U'\u2713'}, {"Wingdings 3", 0x70, U'\u25B2'},
      {"Wingdings 3", 0xF07D, U'\u25BA'},
      // No character: control codes, codes beyond a byte, an unused code, a face without a table.
      {"Wingdings", 0x1F, 0},            {"Wingdings", 0xF100, 0},          {"Symbol", 0xF0, 0},
      {"Arial", 0xFC, 0},                {"Wingdings 4", 0xFC, 0},
  };
  // A code matches both as a byte and at U+F000 plus the byte, so 0xFC and 0xF0FC give the same
  // check mark, while 0xF100 lies past that range and gives 0. Face names match in either case,
  // but their spaces count.
  for (const TCase& c : cases)
    EXPECT_EQ(SymbolFontChar(c.Face, c.Code), c.Char) << c.Face << " " << std::hex << c.Code;
  EXPECT_TRUE(HasSymbolFontMap("WINGDINGS 2"));
  EXPECT_FALSE(HasSymbolFontMap("Wingdings2"));
}

// No installed face has the glyphs of Wingdings: its codes are drawn as the characters they stand
// for, by a face of ordinary line height that has those characters, whether the text holds them as
// bytes of the font or at U+F000 + byte.
TEST_F(FontSystemTest, SymbolFontsWithoutTheirFacesDrawTheCharactersTheirCodesStandFor) {
  struct TCase {
    const char* Face;
    uint8_t Code;
    char32_t Char;
  };
  for (const TCase& c : {TCase{"Wingdings", 0xFC, U'\u2713'}, TCase{"Wingdings", 0x76, U'\u2756'},
                         TCase{"Wingdings", 0xD8, U'\u27A2'}, TCase{"Wingdings", 0xE8, U'\u2192'},
                         TCase{"Wingdings 3", 0x7D, U'\u25BA'}}) {
    SCOPED_TRACE(std::string(c.Face) + " " + std::to_string(c.Code));
    const auto font = Font(c.Face, -16, 400, false, kSymbolCharset);
    ASSERT_TRUE(font->DrawsThroughSymbolMap());
    EXPECT_EQ(font->FaceName(), c.Face);
    EXPECT_EQ(font->CodePage(), kCodePageSymbol);
    EXPECT_EQ(font->Metrics().Charset, kSymbolCharset);
    // The expected glyph is looked up in the file the font chose, under the Unicode character. The
    // byte, its U+F000 form and the width table must then all lead to that glyph: for 0xFC, the
    // second form is 0xF0FC.
    const uint32_t glyph = testsupport::FontFileGlyph(font->OutlineSource(), c.Char);
    ASSERT_NE(glyph, 0u) << font->OutlineSource().FileName;
    EXPECT_EQ(font->GlyphOfByte(c.Code), glyph);
    EXPECT_EQ(font->GlyphOfChar(0xF000 + c.Code), glyph);
    int32_t widths[256];
    font->GetByteWidths(widths);
    EXPECT_EQ(widths[c.Code], font->CharWidth(c.Char));
    EXPECT_GT(widths[c.Code], 0);
    EXPECT_LE(font->Metrics().Height, 24);  // a 16-pixel em in an ordinary cell
    // The same character asked for in the charset the document gave the font.
    EXPECT_EQ(Font(c.Face, -16, 400, false, kAnsiCharset)->GlyphOfByte(c.Code), glyph);
  }
  // Symbol has its stand-in, whose own character map holds Symbol's codes: it is no table's, and
  // the codes at U+F000 + code are the codes.
  for (const uint8_t charset : {kSymbolCharset, kAnsiCharset}) {
    const auto symbol = Font("Symbol", -16, 400, false, charset);
    EXPECT_FALSE(symbol->DrawsThroughSymbolMap());
    for (const uint8_t code : {0x61, 0xB7, 0xE5}) {
      SCOPED_TRACE(code);
      const uint32_t glyph = testsupport::FontFileGlyph(symbol->OutlineSource(), code);
      ASSERT_NE(glyph, 0u) << symbol->OutlineSource().FileName;
      EXPECT_EQ(symbol->GlyphOfByte(code), glyph);
      EXPECT_EQ(symbol->GlyphOfChar(0xF000 + code), glyph);
    }
  }
  // A font without a table is found as before.
  EXPECT_FALSE(Font("Arial", -16)->DrawsThroughSymbolMap());
  // The symbol charset alone does not bring in a map; the face name must have a table.
  EXPECT_FALSE(Font("No Such Face At All", -16, 400, false, kSymbolCharset)->DrawsThroughSymbolMap());
}

TEST_F(FontSystemTest, KerningPairsAreByteCodesInAscendingOrder) {
  const auto pairs = Font("Times New Roman", -32)->KerningPairs();
  // An empty list would pass the loops below without checking anything.
  ASSERT_FALSE(pairs.empty());
  for (size_t i = 1; i < pairs.size(); ++i) {
    // Strictly ascending by first, then second code, which also rules out a pair listed twice.
    const bool ascending = pairs[i - 1].First < pairs[i].First ||
                           (pairs[i - 1].First == pairs[i].First && pairs[i - 1].Second < pairs[i].Second);
    ASSERT_TRUE(ascending) << i;
  }
  for (const TKernPair& p : pairs) {
    EXPECT_LT(p.First, 256);
    EXPECT_LT(p.Second, 256);
    EXPECT_NE(p.Amount, 0);
  }
  // A face without a kern table has no pairs.
  EXPECT_TRUE(Font("Calibri", -16)->KerningPairs().empty());
}

TEST_F(FontSystemTest, UnknownNamesGetTheFallbackFace) {
  const auto font = Font("No Such Face At All", -16);
  EXPECT_EQ(font->FaceName(), "Liberation Sans");
  EXPECT_GT(font->Metrics().Height, 0);
  EXPECT_GT(font->CharWidth(U'a'), 0);
}

TEST_F(FontSystemTest, DamagedFontFilesFallBackInsteadOfFailing) {
  testsupport::TempDir dir;
  const fs::path source = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  const fs::path good = dir / "Good.ttf", broken = dir / "Broken.ttf", garbage = dir / "Garbage.ttf";
  testsupport::WriteFileBytes(good, testsupport::RenamedFontCopy(source, 'z'));
  testsupport::WriteFileBytes(broken, testsupport::RenamedFontCopy(source, 'q'));
  testsupport::WriteFileBytes(garbage, std::string(4096, 'x'));

  auto system = CreateFontconfigFontSystem(kAnsiCharset);
  ASSERT_TRUE(system->AddPrivateFontFile(good));
  ASSERT_TRUE(system->AddPrivateFontFile(broken));
  // The result is left unchecked: the test only needs a file that is no font not to disturb the
  // two real ones.
  system->AddPrivateFontFile(garbage);
  const auto families = system->EnumerateFamilies();
  ASSERT_NE(FindFamily(families, "Liberation Sanz"), nullptr);
  ASSERT_NE(FindFamily(families, "Liberation Sanq"), nullptr);
  EXPECT_EQ(MakeFont(*system, "Liberation Sanz", -16)->OutlineSource().FileName, good.string());

  // Damaged after it was listed: its fonts fall back to another face.
  std::string damaged = testsupport::ReadFileBytes(broken);
  // 200 bytes hold the header and 11 whole table records (12 + 16 * 11 = 188), so the file still
  // begins like a font but its outlines are gone.
  damaged.resize(200);
  testsupport::WriteFileBytes(broken, damaged);
  // No rescan has happened yet, so the system still lists the family and meets the damage only
  // when it opens the file.
  const auto fallback = MakeFont(*system, "Liberation Sanq", -16);
  EXPECT_EQ(fallback->FaceName(), "Liberation Sans");
  EXPECT_GT(fallback->CharWidth(U'a'), 0);
  // Read again, the damaged face is not offered any more.
  system->Rescan();
  EXPECT_EQ(FindFamily(system->EnumerateFamilies(), "Liberation Sanq"), nullptr);
  // Comes after the rescan check, so that the damaged family's absence there is due to its file
  // and not to this removal.
  system->RemovePrivateFontFiles();
  EXPECT_EQ(FindFamily(system->EnumerateFamilies(), "Liberation Sanz"), nullptr);
}

TEST(FontconfigNotice, AFontAddedToAFontFolderIsNoticedUntilTheFontsAreReadAgain) {
  testsupport::TempDir home;
  const fs::path fonts = home / "fonts";
  fs::create_directories(fonts);
  const char* saved[] = {getenv("XDG_DATA_HOME"), getenv("XDG_CACHE_HOME"), getenv("FONTCONFIG_FILE")};
  // Copies the values, since setenv may invalidate the pointers getenv returned. Afterwards the
  // pointers only tell whether a variable was set at all.
  const std::string savedValues[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  // All three variables must be in place before the font system is created. The data and cache
  // folders point into the temporary home, so the user's own fonts folder and cache are not
  // touched.
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("FONTCONFIG_FILE", (testsupport::SourceDir() / "fonts.conf").c_str(), 1);
  auto system = CreateFontconfigFontSystem(kAnsiCharset);
  EXPECT_FALSE(system->InstalledFontsChanged());
  ASSERT_EQ(FindFamily(system->EnumerateFamilies(), "Liberation Sanw"), nullptr);
  // The configuration compares whole seconds with the moment it was loaded.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  testsupport::WriteFileBytes(fonts / "Added.ttf",
                              testsupport::RenamedFontCopy("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 'w'));
  EXPECT_TRUE(system->InstalledFontsChanged());
  system->Rescan();
  // Only the rescan clears the notice, and it has to pick up the new family as well.
  EXPECT_FALSE(system->InstalledFontsChanged());
  EXPECT_NE(FindFamily(system->EnumerateFamilies(), "Liberation Sanw"), nullptr);
  const char* names[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "FONTCONFIG_FILE"};
  for (int i = 0; i < 3; ++i) {
    // The names stand in the same order as the saved values. A variable that was not set is
    // removed again, since an empty one is not the same as none.
    if (saved[i]) {
      setenv(names[i], savedValues[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}
