/*
 * Turns single characters of symbol fonts into small PNG pictures and answers which fonts need
 * that treatment. A character's attributes are cut down to a key, the cache is searched by key and
 * code, and on a miss the caller renders the picture and adds its file name. Other functions tell
 * whether a font is a symbol font and whether its characters can be written as Unicode text
 * instead. The font lookups go through the shared FontManager and give false, null or empty text
 * when it is missing or the index is out of range.
 */
#include "formats/html/SymbolGlyphs.h"

#include <algorithm>
#include <cmath>

#include "core/FontManager.h"
#include "document/FormatDefaults.h"
#include "pictures/ColorReduction.h"
#include "pictures/PngImage.h"
#include "platform/FontSystem.h"
#include "platform/GlyphRaster.h"
#include "platform/SymbolFontMap.h"

// Runs that differ only in other slots, underline for example, get equal keys and so share one
// picture.
TCharFormat SymbolGlyphKey(const TCharFormat& attrs) {
  TCharFormat key;
  ClearCharFormat(key);
  for (int slot : {csFont, csSize, csBold, csItalic, csColor}) key[slot] = attrs[slot];
  return key;
}

// png is touched only once the bitmap is finished, so an earlier failure leaves its old content in
// place.
bool RenderSymbolGlyphPng(const TCharFormat& key, char32_t code, std::vector<uint8_t>& png) {
  if (FontManager == nullptr || key[csFont] < 0 || key[csFont] >= FontManager->FontCount()) return false;
  // Sizes are in half-points: 20, or an undefined size, gives 10 points and 13 pixels at 96 dpi.
  // The division drops a half point, so 21 also gives 10.
  const int32_t points = std::max(1, (key[csSize] != kUndefined ? key[csSize] : 20) / 2);
  const int32_t pixels = std::max(1, static_cast<int32_t>(std::lround(points * 96.0 / 72.0)));
  // A key leaves most slots undefined, so they get neutral values here; for the scale that is 100,
  // not 0.
  TCharFormat slots = key;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (slots[slot] == kUndefined) slots[slot] = slot == csScale ? 100 : 0;
  TFontRequest request = FontManager->BuildLogFont(TFontFormat::FromSlots(slots.Slots, -pixels));
  request.Height = -pixels;
  request.Weight = key[csBold] == 1 ? 700 : 400;
  request.Italic = key[csItalic] == 1;
  const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request);
  if (!font) return false;
  // Symbol faces map their characters at U+F020..U+F0FF; read as bytes through the face's own
  // code page they find the glyph whatever its character map says.
  const uint32_t glyph = code >= 0xF000 && code <= 0xF0FF ? font->GlyphOfByte(static_cast<uint8_t>(code & 0xFF))
                                                           : font->GlyphOfChar(code);
  TGlyphCoverage coverage;
  const bool drawn = RenderGlyphCoverage(font->OutlineSource(), glyph, 0, coverage);
  const TFontMetrics& metrics = font->Metrics();
  // The picture is the character's whole cell, advance by line height, not just its ink; ink
  // outside the cell is cut off.
  const int32_t width = std::clamp(static_cast<int32_t>(std::lround(coverage.AdvanceX)), 1, 4000);
  const int32_t height = std::clamp(metrics.Ascent + metrics.Descent, 1, 4000);
  TPNGImage bitmap;
  bitmap.SetFormat(width, height, 24);
  uint32_t color = 0;
  if (key[csColor] != kUndefined && key[csColor] != static_cast<int32_t>(kAutoColor)) {
    const uint32_t c = static_cast<uint32_t>(key[csColor]);
    // The key holds red in the low byte, so 0x0000FF becomes 0xFF0000.
    color = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);  // 0xRRGGBB
  }
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel = 0xFFFFFF;
      if (drawn) {
        const int32_t gx = x - coverage.Left;
        // Top counts up from the baseline, which lies at row Ascent: with Ascent 12 and Top 9 the
        // coverage starts at row 3.
        const int32_t gy = y - (metrics.Ascent - coverage.Top);
        if (gx >= 0 && gy >= 0 && gx < coverage.Width && gy < coverage.Height) {
          const uint32_t alpha = coverage.Alpha[static_cast<size_t>(gy) * static_cast<size_t>(coverage.Width) + static_cast<size_t>(gx)];
          const auto blend = [&](int shift) {
            const uint32_t ink = (color >> shift) & 0xFF;
            // Mixes ink with white, 127 rounding to nearest: black ink at alpha 128 gives 127.
            return ((ink * alpha + 255 * (255 - alpha) + 127) / 255) << shift;
          };
          pixel = blend(16) | blend(8) | blend(0);
        }
      }
      bitmap.SetPixel(x, y, pixel);
    }
  ReduceBitmapToPalette(bitmap);
  png.clear();
  bitmap.SaveToStream(png);
  return !png.empty();
}

namespace {

// The font as the screen draws it; nullptr for an index the table does not hold.
const TPlatformFont* ScreenFont(int32_t font, int32_t fontHeight) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return nullptr;
  TCharFormat slots = DefaultCharAttrs;
  slots[csFont] = font;
  return &FontManager->SelectFont(TFontFormat::FromSlots(slots.Slots, fontHeight), fontHeight).Font();
}

}  // namespace

bool DrawsThroughSymbolMap(int32_t font, int32_t fontHeight) {
  const TPlatformFont* face = ScreenFont(font, fontHeight);
  return face != nullptr && face->DrawsThroughSymbolMap();
}

std::u16string MappedSymbolText(int32_t font, char32_t code, int32_t fontHeight) {
  const TPlatformFont* face = ScreenFont(font, fontHeight);
  if (face == nullptr || !face->DrawsThroughSymbolMap()) return {};
  const char32_t c = SymbolFontChar(face->FaceName(), code);
  if (c == 0) return {};
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  // Beyond 16 bits a surrogate pair is needed: 0x1F4E7 leaves 0xF4E7, giving D83D DCE7.
  const char32_t v = c - 0x10000;
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

// The whole key is compared, so it must come from SymbolGlyphKey.
const TSymbolGlyph* TSymbolGlyphCache::Find(const TCharFormat& key, char32_t code) const {
  for (const TSymbolGlyph& glyph : FGlyphs)
    if (glyph.Code == code && glyph.Attrs == key) return &glyph;
  return nullptr;
}

// Duplicates are not checked, so call Find first. Growing the vector can move its entries, so
// pointers and references obtained earlier must not be used after another Add.
const TSymbolGlyph& TSymbolGlyphCache::Add(const TCharFormat& key, char32_t code, std::string fileName) {
  FGlyphs.push_back({key, code, std::move(fileName)});
  return FGlyphs.back();
}

bool IsSymbolFontIndex(int32_t font, int32_t fontHeight) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return false;
  const TRegFont& entry = FontManager->Font(font);
  if (FontManager->CharsetOf(font) == 2 || (entry.Charset != kUndefined && (entry.Charset & 0xFF) == 2) ||
      (entry.Bound && entry.FamilyIndex >= 0 && FontManager->Family(entry.FamilyIndex).Charset == 2))
    return true;
  TCharFormat slots = DefaultCharAttrs;
  slots[csFont] = font;
  // Reached only when none of the recorded charsets is 2; the selected face then decides.
  return FontManager->SelectFont(TFontFormat::FromSlots(slots.Slots, fontHeight), fontHeight).Font().CodePage() == 42;
}
