// The font system on fontconfig (finding faces) and FreeType (reading them).
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/CodePage.h"
#include "platform/FontFaceCache.h"
#include "platform/FontSystem.h"
#include "platform/SfntTables.h"
#include "platform/SymbolFontMap.h"
#include "platform/Utf8.h"

namespace {

// The configuration fontconfig's own loader (FcInit, FcInitLoadConfigAndFonts) makes, without the
// part no program uses: that loader also parses every file of the library's template folder
// (conf.avail, some forty files) only to describe its rule sets to configuration tools, which
// took a tenth of the program's start. nullptr when the configuration cannot be loaded so, or
// when this fontconfig is older than the one whose current-configuration rules were checked;
// the caller then uses fontconfig's own loader, with its fallbacks and defaults.
FcConfig* LoadConfigWithoutTemplates() {
  if (FcGetVersion() < 21400) return nullptr;
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue) != FcFalse;
  // Without a cache folder fontconfig's loader adds the user's: that case is left to it.
  if (loaded) {
    FcStrList* caches = FcConfigGetCacheDirs(config);
    loaded = caches && FcStrListNext(caches) != nullptr;
    if (caches) FcStrListDone(caches);
  }
  if (loaded) loaded = FcConfigBuildFonts(config) != FcFalse;
  if (!loaded) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

// Makes the process's default configuration current, loading it as above where it can.
bool InitDefaultConfig() {
  if (FcConfig* config = LoadConfigWithoutTemplates()) {
    // The default configuration takes its own reference (fontconfig 2.14 and later).
    const bool current = FcConfigSetCurrent(config) != FcFalse;
    FcConfigDestroy(config);
    if (current) return true;
  }
  return FcInit() != FcFalse;
}

// ---------------------------------------------------------------------------------------------
// Small helpers

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Face names are at most 31 characters, as in a LOGFONT; the cut keeps UTF-8 sequences whole.
std::string CutFaceName(std::string name) {
  if (name.size() <= 31) return name;
  size_t cut = 31;
  while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

std::string Utf16BeToUtf8(const FT_Byte* data, FT_UInt length) {
  std::string out;
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t c = (data[i] << 8) | data[i + 1];
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
      const char32_t low = (data[i + 2] << 8) | data[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c == 0) break;
    AppendUtf8(out, c);
  }
  return out;
}

// Scaling from font units to pixels: v * Mul / Div, rounded half away from zero.
struct TScale {
  int64_t Mul = 1;
  int64_t Div = 1;
  int32_t operator()(int64_t v) const {
    const int64_t n = v * Mul;
    const int64_t q = (2 * (n < 0 ? -n : n) + Div) / (2 * Div);
    return static_cast<int32_t>(n < 0 ? -q : q);
  }
};

// The charset of each OS/2 code-page bit (ulCodePageRange1), in the order faces offer them.
constexpr std::array<std::pair<int, uint8_t>, 16> kCodePageBitCharsets = {{
    {0, 0},     // 1252 Latin 1
    {1, 238},   // 1250 Latin 2
    {2, 204},   // 1251 Cyrillic
    {3, 161},   // 1253 Greek
    {4, 162},   // 1254 Turkish
    {5, 177},   // 1255 Hebrew
    {6, 178},   // 1256 Arabic
    {7, 186},   // 1257 Baltic
    {8, 163},   // 1258 Vietnamese
    {16, 222},  // 874 Thai
    {17, 128},  // 932 Japanese
    {18, 134},  // 936 Simplified Chinese
    {19, 129},  // 949 Korean
    {20, 136},  // 950 Traditional Chinese
    {21, 130},  // 1361 Korean Johab
    {29, 77},   // Macintosh
}};

// The language fontconfig knows a charset's script by, for finding a face that has it.
const char* CharsetLanguage(uint8_t charset) {
  switch (charset) {
    case 238: return "pl";
    case 204: return "ru";
    case 161: return "el";
    case 162: return "tr";
    case 177: return "he";
    case 178: return "ar";
    case 186: return "lt";
    case 163: return "vi";
    case 222: return "th";
    case 128: return "ja";
    case 134: return "zh-cn";
    case 129: case 130: return "ko";
    case 136: return "zh-tw";
    default: return nullptr;
  }
}

// The generic fontconfig family for a pitch-and-family byte: fixed pitch and the modern kind are
// "monospace", the roman kind "serif", everything else (swiss, script, decorative, no
// preference) "sans-serif".
const char* GenericFamilyOf(uint8_t pitchAndFamily) {
  if ((pitchAndFamily & 3) == kFixedPitch || (pitchAndFamily & 0xF0) == kFamilyModern) return "monospace";
  if ((pitchAndFamily & 0xF0) == kFamilyRoman) return "serif";
  return "sans-serif";
}

// Common Windows face names: each one that the fontconfig configuration binds firmly to an
// installed face (the metric-compatible stand-ins of fonts.conf) is listed as a family of its
// own, so documents that name it find it installed.
constexpr const char* kWindowsFaceNames[] = {
    "Arial", "Arial Black", "Arial Narrow", "Arial Unicode MS", "Batang", "Book Antiqua",
    "Bookman Old Style", "Calibri", "Cambria", "Cambria Math", "Candara", "Century Gothic",
    "Century Schoolbook", "Comic Sans MS", "Consolas", "Constantia", "Corbel", "Courier",
    "Courier New", "Franklin Gothic Medium", "Garamond", "Georgia", "Gulim", "Helvetica",
    "Impact", "Lucida Console", "Lucida Sans Unicode", "Microsoft Sans Serif", "MingLiU",
    "Monotype Corsiva", "MS Gothic", "MS Mincho", "MS Sans Serif", "MS Serif", "Palatino",
    "Palatino Linotype", "Segoe UI", "SimSun", "Symbol", "Tahoma", "Times", "Times New Roman",
    "Trebuchet MS", "Verdana", "Webdings", "Wingdings", "ZapfDingbats",
};

// ---------------------------------------------------------------------------------------------
// Faces

// What enumeration learns about one face of a font file.
// An opened face with the numbers every font made from it needs.
struct TOpenFace {
  FT_Face Face = nullptr;
  std::string File;
  int Index = 0;
  int UnitsPerEm = 0;
  int WinAscent = 0;
  int WinDescent = 0;
  int HheaAscender = 0;
  int HheaDescender = 0;
  int LineGap = 0;
  int AvgCharWidth = 0;
  int AdvanceWidthMax = 0;
  int WeightClass = 400;
  bool Italic = false;
  bool SymbolCmap = false;  // has a (3, 0) cmap: bytes live at U+F000 + byte
  bool KernRead = false;
  std::vector<TGlyphKernPair> Kern;

  ~TOpenFace() {
    if (Face) FT_Done_Face(Face);
  }
  uint32_t Glyph(char32_t ch) const { return FT_Get_Char_Index(Face, ch); }
  int32_t Advance(uint32_t glyph) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(Face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM, &advance) != 0)
      return 0;
    return static_cast<int32_t>(advance);
  }
  std::string Table(uint32_t tag) const {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(Face, tag, 0, nullptr, &length) != 0 || length == 0 || length > (64u << 20))
      return {};
    std::string data(length, '\0');
    if (FT_Load_Sfnt_Table(Face, tag, 0, reinterpret_cast<FT_Byte*>(data.data()), &length) != 0)
      return {};
    return data;
  }
  const std::vector<TGlyphKernPair>& KernPairs() {
    if (!KernRead) {
      KernRead = true;
      Kern = ReadKernTable(Table(FontTableTag('k', 'e', 'r', 'n')));
    }
    return Kern;
  }
};

class TFreeType {
public:
  TFreeType() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFreeType() {
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  FT_Library Library() const { return FLibrary; }

private:
  FT_Library FLibrary = nullptr;
};

std::string FaceNameOf(FT_Face face) {
  // The legacy family name (name id 1) is the face name documents and LOGFONTs use; Windows
  // names in US English first, then any Windows name, then the Macintosh one.
  std::string windowsAny, mac;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_FONT_FAMILY) continue;
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
      std::string text = Utf16BeToUtf8(name.string, name.string_len);
      if (text.empty()) continue;
      if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) return text;
      if (windowsAny.empty()) windowsAny = text;
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
               mac.empty()) {
      for (FT_UInt k = 0; k < name.string_len && name.string[k]; ++k)
        if (name.string[k] < 0x80) mac += static_cast<char>(name.string[k]);
    }
  }
  if (!windowsAny.empty()) return windowsAny;
  if (!mac.empty()) return mac;
  return face->family_name ? face->family_name : "";
}

uint8_t PitchAndFamilyOf(FT_Face face, const TT_OS2* os2) {
  const TT_Postscript* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if ((post && post->isFixedPitch) || FT_IS_FIXED_WIDTH(face)) return kFixedPitch | kFamilyModern;
  uint8_t kind = 0;
  if (os2 && os2->version != 0xFFFF) {
    switch ((os2->sFamilyClass >> 8) & 0xFF) {
      case 1: case 2: case 3: case 4: case 5: case 7: kind = kFamilyRoman; break;
      case 8: kind = kFamilySwiss; break;
      case 9: case 12: kind = kFamilyDecorative; break;
      case 10: kind = kFamilyScript; break;
      default:
        switch (os2->panose[0]) {
          case 2: kind = (os2->panose[1] >= 11 && os2->panose[1] <= 13) ? kFamilySwiss
                         : os2->panose[1] >= 2                         ? kFamilyRoman
                                                                       : 0;
            break;
          case 3: kind = kFamilyScript; break;
          case 4: case 5: kind = kFamilyDecorative; break;
          default: break;
        }
    }
  }
  return kVariablePitch | kind;
}

bool HasSymbolCmap(FT_Face face) {
  for (int i = 0; i < face->num_charmaps; ++i)
    if (face->charmaps[i]->platform_id == TT_PLATFORM_MICROSOFT &&
        face->charmaps[i]->encoding_id == TT_MS_ID_SYMBOL_CS)
      return true;
  return false;
}

// Opens a face and checks the numbers measuring depends on; nullptr when the file cannot be
// read or its tables make no sense.
std::unique_ptr<TOpenFace> OpenFace(FT_Library library, const std::string& file, int index) {
  if (!library) return nullptr;
  auto open = std::make_unique<TOpenFace>();
  if (FT_New_Face(library, file.c_str(), index, &open->Face) != 0) {
    open->Face = nullptr;
    return nullptr;
  }
  FT_Face face = open->Face;
  if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || face->units_per_EM < 16 ||
      face->units_per_EM > 16384 || face->num_glyphs <= 0)
    return nullptr;
  open->File = file;
  open->Index = index;
  open->UnitsPerEm = face->units_per_EM;
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (!hhea) return nullptr;
  open->HheaAscender = hhea->Ascender;
  open->HheaDescender = hhea->Descender;
  open->LineGap = hhea->Line_Gap;
  open->AdvanceWidthMax = hhea->advance_Width_Max;
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    open->WinAscent = os2->usWinAscent;
    open->WinDescent = os2->usWinDescent;
    open->AvgCharWidth = std::max<int>(0, os2->xAvgCharWidth);
    open->WeightClass = os2->usWeightClass ? os2->usWeightClass : 400;
    open->Italic = (os2->fsSelection & 1) != 0;
  } else {
    // A face without OS/2 win metrics (Macintosh fonts): the hhea line metrics stand in.
    open->WinAscent = std::max<int>(0, hhea->Ascender);
    open->WinDescent = std::max<int>(0, -hhea->Descender);
    open->WeightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    open->Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  if (open->WinAscent + open->WinDescent <= 0) return nullptr;
  if (open->AvgCharWidth == 0) open->AvgCharWidth = open->Advance(open->Glyph(U'x'));
  open->SymbolCmap = HasSymbolCmap(face);
  // Unicode lookups go through the Unicode charmap; symbol faces are looked up at U+F0xx in
  // their symbol charmap, which FreeType also offers as its Unicode one.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && open->SymbolCmap)
    FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  return open;
}

std::optional<TFaceInfo> ReadFaceInfo(FT_Library library, const std::string& file, int index) {
  std::unique_ptr<TOpenFace> open = OpenFace(library, file, index);
  if (!open) return std::nullopt;
  FT_Face face = open->Face;
  TFaceInfo info;
  info.File = file;
  info.Index = index;
  info.Family = CutFaceName(FaceNameOf(face));
  info.WeightClass = open->WeightClass;
  info.Italic = open->Italic;
  info.Symbol = open->SymbolCmap;
  if (const TT_Header* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
    info.Revision = head->Font_Revision;
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  info.PitchAndFamily = PitchAndFamilyOf(face, os2);
  if (info.Symbol) {
    info.Charsets.push_back(kSymbolCharset);
  } else {
    const uint32_t bits = (os2 && os2->version != 0xFFFF && os2->version >= 1) ? os2->ulCodePageRange1 : 0;
    for (const auto& [bit, charset] : kCodePageBitCharsets)
      if (bits & (1u << bit)) info.Charsets.push_back(charset);
    if (info.Charsets.empty()) info.Charsets.push_back(kAnsiCharset);
  }
  return info;
}

// ---------------------------------------------------------------------------------------------
// Fonts

class TFcFont : public TPlatformFont {
public:
  // symbolMap: the symbol font whose codes this face draws through their Unicode characters
  // (empty for none). symbolStandIn: the face stands in for a symbol font and keeps its
  // characters at the font's own codes, so U+F000 + code is the code.
  TFcFont(std::shared_ptr<TOpenFace> face, std::string faceName, const TFontRequest& request,
          uint8_t charset, uint8_t pitchAndFamily, const std::string& symbolMap = {},
          bool symbolStandIn = false);
  // A font without outlines, for a system where no face can be read at all.
  TFcFont(const TFontRequest& request, uint8_t charset);

  const std::string& FaceName() const override { return FFaceName; }
  const TFontMetrics& Metrics() const override { return FMetrics; }
  int CodePage() const override { return FCodePage; }
  void GetByteWidths(int32_t (&widths)[256]) const override {
    std::copy(FWidths.begin(), FWidths.end(), widths);
  }
  int32_t CharWidth(char32_t ch) const override {
    if (!FFace) return FMetrics.AveCharWidth;
    return GlyphWidth(GlyphOfChar(ch));
  }
  bool HasGlyph(char32_t ch) const override { return GlyphOfChar(ch) != 0; }
  uint32_t GlyphOfByte(uint8_t code) const override { return FByteGlyphs[code]; }
  uint32_t GlyphOfChar(char32_t ch) const override {
    if (!FFace) return 0;
    if (FMapsSymbols) {
      // A byte of the symbol font, or the same at U+F000 + byte, is the character it stands for.
      const char32_t code = ch >= 0xF000 && ch <= 0xF0FF ? ch - 0xF000 : ch;
      if (code < 0x100 && FSymbolChars[code] != 0)
        if (const uint32_t g = FFace->Glyph(FSymbolChars[code])) return g;
    }
    if (FSymbolStandIn && ch >= 0xF020 && ch <= 0xF0FF) return FByteGlyphs[ch - 0xF000];
    if (FFace->SymbolCmap) {
      // Symbol faces keep their characters at U+F000 + byte; text may name them either way.
      if (ch < 0x100)
        if (const uint32_t g = FFace->Glyph(0xF000 + ch)) return g;
      return FFace->Glyph(ch);
    }
    return FFace->Glyph(ch);
  }
  std::vector<TKernPair> KerningPairs() const override;
  std::string FontTable(uint32_t tag) const override { return FFace ? FFace->Table(tag) : std::string(); }
  const TFontOutlineSource& OutlineSource() const override { return FSource; }
  bool DrawsThroughSymbolMap() const override { return FMapsSymbols; }

private:
  int32_t GlyphWidth(uint32_t glyph) const {
    return FScaleX(FFace->Advance(glyph)) + (FSource.Embolden ? 1 : 0);
  }
  void MapBytes();

  std::shared_ptr<TOpenFace> FFace;
  std::string FFaceName;
  TFontMetrics FMetrics;
  TScale FScaleX;
  int FCodePage = 1252;
  std::array<int32_t, 256> FWidths{};
  std::array<uint32_t, 256> FByteGlyphs{};
  TFontOutlineSource FSource;
  bool FMapsSymbols = false;
  bool FSymbolStandIn = false;
  std::array<char32_t, 256> FSymbolChars{};
};

int32_t EffectiveHeight(int32_t height) { return height == 0 ? -16 : height; }

TFcFont::TFcFont(std::shared_ptr<TOpenFace> face, std::string faceName, const TFontRequest& request,
                 uint8_t charset, uint8_t pitchAndFamily, const std::string& symbolMap,
                 bool symbolStandIn)
    : FFace(std::move(face)), FFaceName(std::move(faceName)), FSymbolStandIn(symbolStandIn) {
  if (!symbolMap.empty()) {
    FMapsSymbols = true;
    charset = kSymbolCharset;
    for (uint32_t code = 0; code < 0x100; ++code) FSymbolChars[code] = SymbolFontChar(symbolMap, code);
  }
  const TOpenFace& f = *FFace;
  const int32_t height = EffectiveHeight(request.Height);
  const int64_t cell = f.WinAscent + f.WinDescent;
  TScale scaleY;
  double ppem;
  if (height < 0) {
    scaleY = {-static_cast<int64_t>(height), f.UnitsPerEm};
    ppem = -static_cast<double>(height);
    FMetrics.Ascent = scaleY(f.WinAscent);
    FMetrics.Descent = scaleY(f.WinDescent);
  } else {
    scaleY = {height, cell};
    ppem = static_cast<double>(height) * f.UnitsPerEm / static_cast<double>(cell);
    FMetrics.Ascent = scaleY(f.WinAscent);
    FMetrics.Descent = height - FMetrics.Ascent;
  }
  FMetrics.Height = FMetrics.Ascent + FMetrics.Descent;
  FMetrics.InternalLeading =
      std::max(0, FMetrics.Height - (height < 0 ? -height : TScale{height * f.UnitsPerEm, cell}(1)));
  const int64_t gap = f.LineGap - (cell - (f.HheaAscender - f.HheaDescender));
  FMetrics.ExternalLeading = std::max(0, scaleY(gap));
  FScaleX = scaleY;
  if (request.Width > 0 && f.AvgCharWidth > 0) FScaleX = {request.Width, f.AvgCharWidth};
  FSource.Embolden = request.Weight >= 600 && f.WeightClass <= 500;
  FSource.Oblique = request.Italic && !f.Italic;
  FMetrics.AveCharWidth = FScaleX(f.AvgCharWidth) + (FSource.Embolden ? 1 : 0);
  FMetrics.MaxCharWidth = FScaleX(f.AdvanceWidthMax) + (FSource.Embolden ? 1 : 0);
  FMetrics.Weight = FSource.Embolden ? 700 : f.WeightClass;
  FMetrics.Italic = request.Italic || f.Italic;
  FMetrics.Charset = charset;
  FMetrics.PitchAndFamily = pitchAndFamily;
  FCodePage = f.SymbolCmap || charset == kSymbolCharset ? kCodePageSymbol : CharsetCodePage(charset);
  if (!IsValidCodePage(FCodePage)) FCodePage = 1252;
  FSource.FileName = f.File;
  FSource.FaceIndex = f.Index;
  FSource.PixelSize = ppem;
  FSource.StretchX = static_cast<double>(FScaleX.Mul) * scaleY.Div /
                     (static_cast<double>(FScaleX.Div) * scaleY.Mul);
  MapBytes();
  for (int b = 0; b < 256; ++b) FWidths[b] = GlyphWidth(FByteGlyphs[b]);
}

TFcFont::TFcFont(const TFontRequest& request, uint8_t charset) : FFaceName(request.FaceName) {
  const int32_t height = EffectiveHeight(request.Height);
  const int32_t em = height < 0 ? -height : height;
  FMetrics.Ascent = (em * 4 + 2) / 5;
  FMetrics.Descent = em - FMetrics.Ascent;
  FMetrics.Height = em;
  FMetrics.AveCharWidth = request.Width > 0 ? request.Width : (em + 1) / 2;
  FMetrics.MaxCharWidth = FMetrics.AveCharWidth;
  FMetrics.Charset = charset;
  FMetrics.Weight = request.Weight;
  FMetrics.Italic = request.Italic;
  FWidths.fill(FMetrics.AveCharWidth);
}

void TFcFont::MapBytes() {
  if (FCodePage == kCodePageSymbol || FSymbolStandIn) {
    for (int b = 0; b < 256; ++b) FByteGlyphs[b] = GlyphOfChar(static_cast<char32_t>(b));
    return;
  }
  std::string bytes(256, '\0');
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  if (IsMultiByteCodePage(FCodePage)) {
    // Lead bytes of a double-byte page are no characters of their own.
    for (int b = 0; b < 256; ++b) {
      const std::u16string one = IsDbcsLeadByte(FCodePage, static_cast<unsigned char>(b))
                                     ? std::u16string()
                                     : CodePageToWide(FCodePage, bytes.substr(b, 1));
      FByteGlyphs[b] = (one.size() == 1 && one[0] != 0xFFFD) ? GlyphOfChar(one[0]) : 0;
    }
    return;
  }
  const std::u16string wide = CodePageToWide(FCodePage, bytes);
  for (int b = 0; b < 256; ++b) {
    const char16_t ch = b < static_cast<int>(wide.size()) ? wide[b] : 0xFFFD;
    FByteGlyphs[b] = ch == 0xFFFD ? 0 : GlyphOfChar(ch);
  }
}

std::vector<TKernPair> TFcFont::KerningPairs() const {
  if (!FFace) return {};
  const std::vector<TGlyphKernPair>& glyphPairs = FFace->KernPairs();
  if (glyphPairs.empty()) return {};
  std::unordered_multimap<uint32_t, uint8_t> bytesOfGlyph;
  for (int b = 0; b < 256; ++b)
    if (FByteGlyphs[b] != 0) bytesOfGlyph.emplace(FByteGlyphs[b], static_cast<uint8_t>(b));
  std::vector<TKernPair> pairs;
  for (const TGlyphKernPair& p : glyphPairs) {
    const int32_t amount = FScaleX(p.Value);
    if (amount == 0) continue;
    auto [leftFrom, leftTo] = bytesOfGlyph.equal_range(p.Left);
    for (auto l = leftFrom; l != leftTo; ++l) {
      auto [rightFrom, rightTo] = bytesOfGlyph.equal_range(p.Right);
      for (auto r = rightFrom; r != rightTo; ++r) pairs.push_back({l->second, r->second, amount});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const TKernPair& a, const TKernPair& b) {
    return a.First != b.First ? a.First < b.First : a.Second < b.Second;
  });
  return pairs;
}

// ---------------------------------------------------------------------------------------------
// The font system

struct TFamily {
  std::string Name;
  std::vector<const TFaceInfo*> Faces;
  uint8_t Charset = kAnsiCharset;
  uint8_t PitchAndFamily = 0;
  bool Symbol = false;
  // The face name fonts of this family report: the family's own name, also for the
  // configuration's stand-ins (a document asking for "Arial" gets "Arial").
  std::set<uint8_t> Charsets;
};

class TFontconfigFontSystem : public TFontSystem {
public:
  TFontconfigFontSystem(uint8_t userCharset, bool processDefault)
      : FUserCharset(userCharset), FProcessDefault(processDefault) {
    LoadConfig();
  }
  ~TFontconfigFontSystem() override {
    FOpenFaces.clear();
    if (FConfig) FcConfigDestroy(FConfig);
  }

  std::vector<TFontFamilyInfo> EnumerateFamilies() override {
    EnsureScanned();
    std::vector<TFontFamilyInfo> result;
    for (const TFamily& f : FFamilies) result.push_back({f.Name, f.Charset, f.PitchAndFamily});
    return result;
  }
  std::unique_ptr<TPlatformFont> CreateFont(const TFontRequest& request) override;
  std::vector<std::filesystem::path> InstalledFontFiles() override {
    EnsureScanned();
    std::set<std::string> files;
    for (const auto& [key, info] : FFaceInfos)
      if (info) files.insert(info->File);
    return {files.begin(), files.end()};
  }
  bool AddPrivateFontFile(const std::filesystem::path& file) override {
    if (!FLoaded || !FcConfigAppFontAddFile(FConfig, reinterpret_cast<const FcChar8*>(file.c_str())))
      return false;
    FPrivateFiles.push_back(file);
    FScanned = false;
    return true;
  }
  void RemovePrivateFontFiles() override {
    if (FLoaded) FcConfigAppFontClear(FConfig);
    FPrivateFiles.clear();
    FScanned = false;
  }
  void SetUserCharset(uint8_t charset) override { FUserCharset = charset; }
  // The configuration compares the modification times of its files and font folders with the
  // moment it was loaded.
  bool InstalledFontsChanged() override { return FLoaded && !FcConfigUptoDate(FConfig); }
  void Rescan() override {
    LoadConfig();
    for (const auto& file : FPrivateFiles)
      if (FLoaded) FcConfigAppFontAddFile(FConfig, reinterpret_cast<const FcChar8*>(file.c_str()));
    FOpenFaces.clear();
    FScanned = false;
  }

private:
  void LoadConfig() {
    // The process's font system works on fontconfig's default configuration (a null FConfig),
    // which the UI toolkit uses too, so the files are loaded once rather than twice (a load
    // costs as much as the rest of start-up's font work); a rescan loads the default anew.
    // Others load a configuration of their own.
    if (FProcessDefault) {
      FLoaded = FLoaded ? FcInitReinitialize() != FcFalse : InitDefaultConfig();
      // Fonts installed meanwhile are noticed by InstalledFontsChanged, not by fontconfig
      // reloading the default configuration behind the family list's back.
      if (FLoaded) FcConfigSetRescanInterval(nullptr, 0);
      return;
    }
    if (FConfig) FcConfigDestroy(FConfig);
    FConfig = FcInitLoadConfigAndFonts();
    FLoaded = FConfig != nullptr;
  }
  void EnsureScanned() {
    if (!FScanned) Scan();
  }
  void Scan();
  const TFamily* FindFamily(std::string_view name) const {
    auto it = FFamilyIndex.find(Lower(name));
    return it == FFamilyIndex.end() ? nullptr : &FFamilies[it->second];
  }
  const TFamily* FindFirmAlias(const std::string& name) const;
  const TFamily* FindFamilyWithCharset(const std::string& name, uint8_t charset) const;
  const TFamily* FallbackFamily(const char* generic) const;
  std::shared_ptr<TOpenFace> Open(const TFaceInfo& face);
  std::unique_ptr<TPlatformFont> MakeFont(const TFamily& family, const std::string& faceName,
                                          const TFontRequest& request, const std::string& symbolMap = {},
                                          bool symbolStandIn = false);
  // The family whose faces have the most characters of the symbol font's table, among those of
  // ordinary line height (a math face's tall cell would space every line of the text apart);
  // nullptr when no face has any.
  const TFamily* SymbolMapFamily(const std::string& symbolFont);

  uint8_t FUserCharset;
  bool FProcessDefault;
  FcConfig* FConfig = nullptr;  // null: the process's default configuration
  bool FLoaded = false;
  TFreeType FFreeType;
  bool FScanned = false;
  bool FCacheRead = false;
  std::vector<std::filesystem::path> FPrivateFiles;
  // Face information by file and index, kept across scans while the file stays the same.
  std::map<std::pair<std::string, int>, std::optional<TFaceInfo>> FFaceInfos;
  std::vector<TFamily> FFamilies;
  std::unordered_map<std::string, size_t> FFamilyIndex;  // lower-case name -> family
  std::map<std::pair<std::string, int>, std::shared_ptr<TOpenFace>> FOpenFaces;
  std::set<std::pair<std::string, int>> FBadFaces;
  // The family chosen for each symbol font drawn through its table (lower-case name), or "".
  std::unordered_map<std::string, std::string> FSymbolMapFamilies;
};

void TFontconfigFontSystem::Scan() {
  FScanned = true;
  FFamilies.clear();
  FFamilyIndex.clear();
  FSymbolMapFamilies.clear();
  FBadFaces.clear();
  if (!FLoaded) return;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(FConfig, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);

  // The faces read at an earlier run, the first time this program's fonts are listed.
  if (!FCacheRead) {
    FCacheRead = true;
    for (TFaceInfo& face : ReadFontFaceCache(FontFaceCacheFile())) {
      const std::pair<std::string, int> key{face.File, face.Index};
      FFaceInfos.emplace(key, std::move(face));
    }
  }
  bool changed = false;
  std::set<std::pair<std::string, int>> seen;
  std::vector<const TFaceInfo*> faces;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Only the sfnt outline formats carry the tables measuring reads; named instances of
    // variable fonts are not faces of their own.
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
    const std::string fmt = reinterpret_cast<const char*>(format);
    if ((fmt != "TrueType" && fmt != "CFF") || (index >> 16) != 0) continue;
    const std::pair<std::string, int> key{reinterpret_cast<const char*>(file), index};
    if (!seen.insert(key).second) continue;
    struct stat st {};
    if (::stat(key.first.c_str(), &st) != 0) continue;
    const int64_t fileTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    auto& slot = FFaceInfos[key];
    if (!slot || slot->FileTime != fileTime || slot->FileSize != st.st_size) {
      // A face FreeType cannot read is not kept, and is tried again at the next run.
      changed |= slot.has_value();
      slot = ReadFaceInfo(FFreeType.Library(), key.first, index);
      changed |= slot.has_value();
      if (slot) {
        slot->FileTime = fileTime;
        slot->FileSize = st.st_size;
      }
    }
    if (!slot) continue;  // FreeType cannot read it: not offered at all
    slot->FcFamilies.clear();
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
      slot->FcFamilies.push_back(reinterpret_cast<const char*>(name));
    faces.push_back(&*slot);
  }
  if (set) FcFontSetDestroy(set);

  // Files that went away lose their entries.
  for (auto it = FFaceInfos.begin(); it != FFaceInfos.end();) {
    if (seen.count(it->first)) {
      ++it;
    } else {
      changed |= it->second.has_value();
      it = FFaceInfos.erase(it);
    }
  }
  // The next run finds what was read here in the cache.
  if (changed) {
    std::vector<const TFaceInfo*> kept;
    for (const auto& [key, info] : FFaceInfos)
      if (info) kept.push_back(&*info);
    WriteFontFaceCache(FontFaceCacheFile(), kept);
  }

  auto addFamily = [this](const std::string& name, const std::vector<const TFaceInfo*>& members) {
    TFamily family;
    family.Name = name;
    family.Faces = members;
    // The face nearest to regular describes the family.
    const TFaceInfo* regular = members.front();
    const auto score = [](const TFaceInfo* x) { return std::abs(x->WeightClass - 400) + (x->Italic ? 1000 : 0); };
    for (const TFaceInfo* f : members)
      if (score(f) < score(regular) || (score(f) == score(regular) && f->Revision > regular->Revision))
        regular = f;
    family.Charset = regular->Charsets.front();
    family.PitchAndFamily = regular->PitchAndFamily;
    family.Symbol = regular->Symbol;
    for (const TFaceInfo* f : members) family.Charsets.insert(f->Charsets.begin(), f->Charsets.end());
    FFamilyIndex.emplace(Lower(name), FFamilies.size());
    FFamilies.push_back(std::move(family));
  };

  std::map<std::string, std::vector<const TFaceInfo*>> byName;  // lower-case name -> faces
  std::vector<std::string> order;
  for (const TFaceInfo* f : faces) {
    // Vertical faces ("@" names) are not offered, like nameless ones.
    if (f->Family.empty() || f->Family[0] == '@') continue;
    auto& members = byName[Lower(f->Family)];
    if (members.empty()) order.push_back(f->Family);
    members.push_back(f);
  }
  for (const std::string& name : order) addFamily(name, byName[Lower(name)]);

  for (const char* probe : kWindowsFaceNames) {
    if (FindFamily(probe)) continue;
    if (const TFamily* target = FindFirmAlias(probe)) {
      const std::vector<const TFaceInfo*> members = target->Faces;
      addFamily(probe, members);
    }
  }
}

// The installed family that the configuration binds the name to as firmly as the name itself
// (an alias with binding "same" or "strong"), or nullptr.
const TFamily* TFontconfigFontSystem::FindFirmAlias(const std::string& name) const {
  if (!FLoaded) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
  const TFamily* found = nullptr;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; !found && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (binding == FcValueBindingWeak || value.type != FcTypeString) continue;
    const std::string candidate = reinterpret_cast<const char*>(value.u.s);
    if (Lower(candidate) == Lower(name)) continue;
    found = FindFamily(candidate);
    if (!found)
      for (const TFamily& f : FFamilies)
        for (const TFaceInfo* face : f.Faces)
          for (const std::string& fc : face->FcFamilies)
            if (!found && Lower(fc) == Lower(candidate)) found = &f;
  }
  FcPatternDestroy(pattern);
  return found;
}

// The first family in fontconfig's order for the name that offers the charset's script.
const TFamily* TFontconfigFontSystem::FindFamilyWithCharset(const std::string& name, uint8_t charset) const {
  const char* language = CharsetLanguage(charset);
  if (!FLoaded || !language) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* sorted = FcFontSort(FConfig, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  const TFamily* found = nullptr;
  for (int i = 0; sorted && !found && i < sorted->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    auto it = FFaceInfos.find({reinterpret_cast<const char*>(file), index});
    if (it == FFaceInfos.end() || !it->second) continue;
    const TFamily* family = FindFamily(it->second->Family);
    if (family && family->Charsets.count(charset)) found = family;
  }
  if (sorted) FcFontSetDestroy(sorted);
  return found;
}

// The face that stands in for a name nothing knows: the configuration's face of the generic
// family ("serif", "sans-serif", "monospace").
const TFamily* TFontconfigFontSystem::FallbackFamily(const char* generic) const {
  if (const TFamily* f = FindFirmAlias(generic)) return f;
  if (FLoaded) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(FConfig, pattern, &result);
    FcPatternDestroy(pattern);
    const TFamily* found = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      auto it = FFaceInfos.find({reinterpret_cast<const char*>(file), index});
      if (it != FFaceInfos.end() && it->second) found = FindFamily(it->second->Family);
    }
    if (match) FcPatternDestroy(match);
    if (found) return found;
  }
  return FFamilies.empty() ? nullptr : &FFamilies.front();
}

std::shared_ptr<TOpenFace> TFontconfigFontSystem::Open(const TFaceInfo& face) {
  const std::pair<std::string, int> key{face.File, face.Index};
  if (FBadFaces.count(key)) return nullptr;
  auto it = FOpenFaces.find(key);
  if (it != FOpenFaces.end()) return it->second;
  std::shared_ptr<TOpenFace> open = OpenFace(FFreeType.Library(), face.File, face.Index);
  if (!open) {
    FBadFaces.insert(key);
    return nullptr;
  }
  FOpenFaces.emplace(key, open);
  return open;
}

std::unique_ptr<TPlatformFont> TFontconfigFontSystem::MakeFont(const TFamily& family,
                                                               const std::string& faceName,
                                                               const TFontRequest& request,
                                                               const std::string& symbolMap,
                                                               bool symbolStandIn) {
  // Nearest style first: italic as asked, then the nearest weight.
  std::vector<const TFaceInfo*> faces = family.Faces;
  const auto score = [&](const TFaceInfo* f) {
    return (f->Italic != request.Italic ? 10000 : 0) + std::abs(f->WeightClass - request.Weight) * 2 +
           (f->WeightClass > request.Weight ? 1 : 0);
  };
  std::stable_sort(faces.begin(), faces.end(), [&](const TFaceInfo* a, const TFaceInfo* b) {
    return score(a) != score(b) ? score(a) < score(b) : a->Revision > b->Revision;
  });
  // The charset: the one asked for when the face has it; the user's for "default"; else the
  // face's first.
  uint8_t charset = family.Charset;
  if (family.Symbol)
    charset = kSymbolCharset;
  else if (request.Charset == kDefaultCharset)
    charset = family.Charsets.count(FUserCharset) ? FUserCharset : family.Charset;
  else if (family.Charsets.count(request.Charset))
    charset = request.Charset;
  for (const TFaceInfo* face : faces)
    if (std::shared_ptr<TOpenFace> open = Open(*face))
      return std::make_unique<TFcFont>(std::move(open), faceName, request, charset, family.PitchAndFamily, symbolMap,
                                       symbolStandIn);
  return nullptr;
}

const TFamily* TFontconfigFontSystem::SymbolMapFamily(const std::string& symbolFont) {
  const std::string key = Lower(symbolFont);
  const auto known = FSymbolMapFamilies.find(key);
  if (known != FSymbolMapFamilies.end()) return known->second.empty() ? nullptr : FindFamily(known->second);
  std::vector<char32_t> chars;
  for (uint32_t code = 0x21; code < 0x100; ++code)
    if (const char32_t c = SymbolFontChar(symbolFont, code)) chars.push_back(c);
  const TFamily* best = nullptr;
  size_t bestCount = 0;
  for (const TFamily& candidate : FFamilies) {
    std::shared_ptr<TOpenFace> open;
    for (const TFaceInfo* face : candidate.Faces)
      if ((open = Open(*face))) break;
    if (!open || open->UnitsPerEm <= 0) continue;
    if (2 * (static_cast<int64_t>(open->WinAscent) + open->WinDescent) > 3 * static_cast<int64_t>(open->UnitsPerEm)) continue;
    const size_t count = static_cast<size_t>(
        std::count_if(chars.begin(), chars.end(), [&](char32_t c) { return open->Glyph(c) != 0; }));
    if (count > bestCount) {
      best = &candidate;
      bestCount = count;
    }
  }
  FSymbolMapFamilies[key] = best ? best->Name : std::string();
  return best;
}

std::unique_ptr<TPlatformFont> TFontconfigFontSystem::CreateFont(const TFontRequest& request) {
  EnsureScanned();
  const TFamily* family = FindFamily(request.FaceName);
  if (!family) family = FindFirmAlias(request.FaceName);
  // A symbol font without a face is drawn through its table, by the installed face that has most
  // of the table's characters; it stands in for the symbol font and has its name. A face the
  // configuration puts in its place (Symbol's) has the font's characters at its codes.
  const bool symbolFont = HasSymbolFontMap(request.FaceName);
  if (symbolFont && !family)
    if (const TFamily* mapped = SymbolMapFamily(request.FaceName))
      if (auto font = MakeFont(*mapped, request.FaceName, request, request.FaceName)) return font;
  const TFamily* standIn = symbolFont && family && !family->Symbol ? family : nullptr;
  // A charset the face does not offer picks a face that offers it, as the charset weighs more
  // than the name when fonts are mapped; symbol faces keep their own.
  if (family && !family->Symbol && request.Charset != kDefaultCharset &&
      request.Charset != kSymbolCharset && !family->Charsets.count(request.Charset))
    if (const TFamily* other = FindFamilyWithCharset(request.FaceName, request.Charset)) family = other;
  // A name nothing knows takes a face of the kind the request asks for, in its charset.
  const char* generic = GenericFamilyOf(request.PitchAndFamily);
  if (!family && request.Charset != kDefaultCharset && request.Charset != kAnsiCharset)
    family = FindFamilyWithCharset(generic, request.Charset);

  std::vector<const TFamily*> candidates;
  if (family) candidates.push_back(family);
  if (const TFamily* fallback = FallbackFamily(generic)) candidates.push_back(fallback);
  for (const TFamily& f : FFamilies) candidates.push_back(&f);
  for (const TFamily* candidate : candidates)
    if (auto font = MakeFont(*candidate, candidate->Name, request, {}, candidate == standIn)) return font;
  return std::make_unique<TFcFont>(request, request.Charset == kDefaultCharset ? FUserCharset : request.Charset);
}

}  // namespace

std::unique_ptr<TFontSystem> CreateFontconfigFontSystem(uint8_t userCharset, bool processDefault) {
  return std::make_unique<TFontconfigFontSystem>(userCharset, processDefault);
}
