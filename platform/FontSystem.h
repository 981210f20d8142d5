#pragma once
// The installed fonts as layout and painting see them, in place of GDI's font mapper.
//
// Every number here is derived from the font's own tables at a fixed 96 dpi, in integers:
// heights follow the GDI rule (a negative height is the em height, a positive one the cell height
// usWinAscent + usWinDescent), ascent and descent come from the OS/2 win metrics, and advance
// widths are the unhinted advances scaled and rounded half away from zero. Line breaks therefore
// never depend on hinting, the toolkit version or the screen.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// GDI charsets the font layer gives a meaning of its own.
inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;  // "whatever the face offers for the user's code page"
inline constexpr uint8_t kSymbolCharset = 2;
inline constexpr uint8_t kOemCharset = 255;

// Pitch-and-family bits (LOGFONT lfPitchAndFamily): pitch in the low two bits, kind in the
// high nibble.
inline constexpr uint8_t kFixedPitch = 1;
inline constexpr uint8_t kVariablePitch = 2;
inline constexpr uint8_t kFamilyRoman = 0x10;
inline constexpr uint8_t kFamilySwiss = 0x20;
inline constexpr uint8_t kFamilyModern = 0x30;
inline constexpr uint8_t kFamilyScript = 0x40;
inline constexpr uint8_t kFamilyDecorative = 0x50;

// The pixel size documents assume: 96 pixels per inch.
inline constexpr int kScreenDpi = 96;

// One installed family, as a family enumeration reports it: the face name, the first charset
// the face offers, its pitch and kind.
struct TFontFamilyInfo {
  std::string Name;
  uint8_t Charset = kAnsiCharset;
  uint8_t PitchAndFamily = 0;
};

// What a font is asked for (the LOGFONT fields that matter).
struct TFontRequest {
  std::string FaceName;
  int32_t Height = 0;  // < 0: em height; > 0: cell height; 0: the default of 12 points
  int32_t Width = 0;   // average character width; 0 keeps the face's own proportions
  int32_t Weight = 400;
  bool Italic = false;
  uint8_t Charset = kDefaultCharset;
  // The pitch and kind of face wanted (lfPitchAndFamily): when the name is not installed, a face
  // of that kind stands in (serif, sans serif, fixed pitch); 0 for no preference.
  uint8_t PitchAndFamily = 0;
};

// The text metrics of a created font, in pixels.
struct TFontMetrics {
  int32_t Height = 0;  // Ascent + Descent
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t InternalLeading = 0;
  int32_t ExternalLeading = 0;
  int32_t AveCharWidth = 0;
  int32_t MaxCharWidth = 0;
  int32_t Weight = 400;
  bool Italic = false;
  uint8_t Charset = kAnsiCharset;
  uint8_t PitchAndFamily = 0;
};

// One kerning pair in the layout of a Windows KERNINGPAIR (8 bytes).
struct TKernPair {
  uint16_t First = 0;
  uint16_t Second = 0;
  int32_t Amount = 0;
};
static_assert(sizeof(TKernPair) == 8);

// Where the outlines of a font are and how they are scaled, for the raster back end that draws
// glyph runs. An empty FileName means there are no outlines (nothing is drawn).
struct TFontOutlineSource {
  std::string FileName;
  int32_t FaceIndex = 0;
  double PixelSize = 0;  // pixels per em, vertically
  double StretchX = 1;   // horizontal scale against PixelSize
  bool Embolden = false; // the face is lighter than asked for
  bool Oblique = false;  // the face is upright but italic was asked for
};

// A created font. Glyph indexes are those of the font file, so a glyph run drawn from them shows
// exactly the characters that were measured.
class TPlatformFont {
public:
  virtual ~TPlatformFont() = default;
  // The face actually used (what GetTextFace reports).
  virtual const std::string& FaceName() const = 0;
  virtual const TFontMetrics& Metrics() const = 0;
  // The Windows code page that single-byte text in this font is read through (the code page of
  // Metrics().Charset; 42 for symbol fonts).
  virtual int CodePage() const = 0;
  // The advance widths of the 256 byte codes of the code page.
  virtual void GetByteWidths(int32_t (&widths)[256]) const = 0;
  // The advance width of one character (a UTF-16 unit or a code point); the missing-glyph width
  // when the face has no glyph for it.
  virtual int32_t CharWidth(char32_t ch) const = 0;
  virtual bool HasGlyph(char32_t ch) const = 0;
  virtual uint32_t GlyphOfByte(uint8_t code) const = 0;
  virtual uint32_t GlyphOfChar(char32_t ch) const = 0;
  // The horizontal kerning pairs of the face's 'kern' table (format 0) as byte codes of the code
  // page, sorted by first and then second code, amounts in pixels (pairs scaled to 0 are left out).
  virtual std::vector<TKernPair> KerningPairs() const = 0;
  // A table of the font file as stored (big-endian), empty when the face has none.
  virtual std::string FontTable(uint32_t tag) const = 0;
  virtual const TFontOutlineSource& OutlineSource() const = 0;
  // The font is a symbol font (SymbolFontMap.h) that no installed face has the glyphs of: its
  // bytes and the characters U+F020..U+F0FF are drawn as the Unicode characters they stand for.
  virtual bool DrawsThroughSymbolMap() const = 0;
};

// Builds a table tag from its four characters.
inline constexpr uint32_t FontTableTag(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint8_t>(d);
}

class TFontSystem {
public:
  virtual ~TFontSystem() = default;
  // The installed outline families, one entry per family, sorted by nothing in particular.
  virtual std::vector<TFontFamilyInfo> EnumerateFamilies() = 0;
  // Never fails: a face that is not installed, or whose file cannot be read, gives a fallback
  // face of the kind asked for (and FaceName() tells which).
  virtual std::unique_ptr<TPlatformFont> CreateFont(const TFontRequest& request) = 0;
  // The font files of the installed faces.
  virtual std::vector<std::filesystem::path> InstalledFontFiles() = 0;
  // Makes a font file available to this process only; false when it cannot be used.
  virtual bool AddPrivateFontFile(const std::filesystem::path& file) = 0;
  // Forgets every private font file.
  virtual void RemovePrivateFontFiles() = 0;
  // Reads the installed fonts again (after they changed).
  virtual void Rescan() = 0;
  // A font or configuration file of the installed fonts was added, removed or changed since they
  // were last read (Rescan answers it). Built-in: never.
  virtual bool InstalledFontsChanged() { return false; }
  // The charset of the user's ANSI code page, which requests for kDefaultCharset get.
  virtual void SetUserCharset(uint8_t /*charset*/) {}
};

// The font system on fontconfig and FreeType. It uses the fontconfig configuration named by
// FONTCONFIG_FILE (the project's fonts.conf in tests), else the system's. userCharset is the
// charset of the user's ANSI code page, used for requests with kDefaultCharset. processDefault:
// its configuration, loaded again at each rescan, becomes fontconfig's default for the process
// (the one the UI toolkit uses), so it is loaded once, not twice; the process's font system does.
std::unique_ptr<TFontSystem> CreateFontconfigFontSystem(uint8_t userCharset = kAnsiCharset,
                                                        bool processDefault = false);

// The font system the process measures with: the fontconfig one, made on first use, unless
// another was installed (tests install a fake; it is not owned and must outlive its use).
// nullptr puts the fontconfig one back.
TFontSystem& ProcessFontSystem();
void SetProcessFontSystem(TFontSystem* system);
