/*
 * Supplies fonts whose measurements follow from simple arithmetic on a face's settings, so tests
 * can work out the expected numbers by hand. CreateFont records the request, picks a face by name
 * and builds a font from a copy of it. That font computes its metrics once, in its constructor,
 * and derives widths and kerning from the em size when asked.
 */
#include "platform/FakeFontSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts matter: tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

class TFakeFont : public TPlatformFont {
public:
  TFakeFont(const TFakeFontSystem::TFace& face, const TFontRequest& request, uint8_t charset)
      : FFace(face), FName(face.Name) {
    FEm = TFakeFontSystem::EmOf(request.Height);
    // Rounded to the nearest pixel, with the descent taking the rest, so the two add up to the em:
    // 16 gives 13 and 3.
    FMetrics.Ascent = (FEm * 8 + 5) / 10;
    FMetrics.Descent = FEm - FMetrics.Ascent;
    FMetrics.Height = FEm;
    FMetrics.ExternalLeading = FEm * face.ExternalLeading / 1000;
    FMetrics.AveCharWidth = FEm * face.Advance / 1000;
    // A requested width stretches all characters. At em 16 and Advance 500 the average is 8; a
    // width of 12 sets the ratio 12/8, and CharWidth gives 12. The test for a positive average
    // keeps the divisor from being 0.
    if (request.Width > 0 && FMetrics.AveCharWidth > 0) {
      FStretchNum = request.Width;
      FStretchDen = FMetrics.AveCharWidth;
      FMetrics.AveCharWidth = request.Width;
    }
    FMetrics.MaxCharWidth = FMetrics.AveCharWidth;
    FMetrics.Weight = request.Weight;
    FMetrics.Italic = request.Italic;
    FMetrics.Charset = charset;
    FMetrics.PitchAndFamily = face.PitchAndFamily;
    FSource.PixelSize = FEm;
  }
  const std::string& FaceName() const override { return FName; }
  const TFontMetrics& Metrics() const override { return FMetrics; }
  int CodePage() const override {
    if (FMetrics.Charset == kSymbolCharset) return kCodePageSymbol;
    const int page = CharsetCodePage(FMetrics.Charset);
    return page ? page : 1252;
  }
  void GetByteWidths(int32_t (&widths)[256]) const override {
    for (int b = 0; b < 256; ++b) widths[b] = CharWidth(static_cast<char32_t>(b));
  }
  int32_t CharWidth(char32_t ch) const override {
    if (ch < 32) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(FEm) * FFace.Advance * FStretchNum / (1000 * FStretchDen));
  }
  bool HasGlyph(char32_t ch) const override { return ch >= 32 && ch < 0x250; }
  uint32_t GlyphOfByte(uint8_t code) const override { return code; }
  uint32_t GlyphOfChar(char32_t ch) const override { return HasGlyph(ch) ? static_cast<uint32_t>(ch) : 0; }
  std::vector<TKernPair> KerningPairs() const override {
    std::vector<TKernPair> pairs = FFace.Kerning;
    // Scaled from an em of 1000 and cut toward zero: -50 gives -2 at em 40 and 0 at em 16.
    for (TKernPair& p : pairs) p.Amount = static_cast<int32_t>(static_cast<int64_t>(p.Amount) * FEm / 1000);
    return pairs;
  }
  std::string FontTable(uint32_t tag) const override {
    return tag == FontTableTag('c', 'm', 'a', 'p') ? FFace.Cmap : std::string();
  }
  const TFontOutlineSource& OutlineSource() const override { return FSource; }
  bool DrawsThroughSymbolMap() const override { return false; }

private:
  // A copy, so later changes to Faces don't reach fonts already made.
  TFakeFontSystem::TFace FFace;
  std::string FName;
  int32_t FEm = 16;
  int64_t FStretchNum = 1;
  int64_t FStretchDen = 1;
  TFontMetrics FMetrics;
  TFontOutlineSource FSource;
};

}  // namespace

int32_t TFakeFontSystem::EmOf(int32_t height) {
  if (height == 0) return 16;
  return height < 0 ? -height : height;
}

// The reference points into a vector: finish setting up the face before adding another, which may
// move it.
TFakeFontSystem::TFace& TFakeFontSystem::AddFace(const std::string& name, uint8_t charset, int32_t advance) {
  TFace face;
  face.Name = name;
  face.Charset = charset;
  face.Advance = advance;
  Faces.push_back(face);
  return Faces.back();
}

std::vector<TFontFamilyInfo> TFakeFontSystem::EnumerateFamilies() {
  std::vector<TFontFamilyInfo> families;
  for (const TFace& face : Faces)
    if (face.Enumerated) families.push_back({face.Name, face.Charset, face.PitchAndFamily});
  return families;
}

std::unique_ptr<TPlatformFont> TFakeFontSystem::CreateFont(const TFontRequest& request) {
  Requests.push_back(request);
  auto find = [&](const std::string& name) -> const TFace* {
    for (const TFace& face : Faces)
      if (SameName(face.Name, name)) return &face;
    return nullptr;
  };
  // The requested name comes first, then FallbackFace, then a built-in face, so a font results
  // even with no faces. Among equal names the first added wins, and faces hidden from the list are
  // found too.
  const TFace* face = find(request.FaceName);
  if (!face) face = find(FallbackFace);
  static const TFace kNoFace = [] {
    TFace none;
    none.Name = "Fake Sans";
    return none;
  }();
  if (!face) face = &kNoFace;
  uint8_t charset = face->Charset;
  // A charset the face doesn't offer is not an error; the font then reports the face's first one.
  if (request.Charset != kDefaultCharset &&
      std::find(face->MoreCharsets.begin(), face->MoreCharsets.end(), request.Charset) != face->MoreCharsets.end())
    charset = request.Charset;
  return std::make_unique<TFakeFont>(*face, request, charset);
}
