#pragma once
// A font system for layout tests: faces whose every advance is a fixed fraction of the em, so
// that line-break tables are exact and independent of the installed fonts.
//
// Advances, ascent, descent and kerning amounts are given in thousandths of the em; a font made
// at em height E (a negative request height) measures a character as E x advance / 1000,
// truncated. Layout makes fonts at eight times their screen size: a 12-point font at 96 dpi has
// E = 128, so an advance of 500 is 64 layout units (8 pixels).
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FontSystem.h"

namespace testsupport {

class TFixedAdvanceFontSystem : public TFontSystem {
public:
  struct TFace {
    std::string Name;
    uint8_t Charset = kAnsiCharset;
    int32_t Advance = 500;                  // every character from the space up
    std::map<char32_t, int32_t> Advances;  // characters that differ
    int32_t Ascent = 800;
    int32_t Descent = 200;
    std::vector<TKernPair> Kerning;  // by byte code, amounts in thousandths of the em
  };

  std::vector<TFace> Faces;

  TFace& AddFace(const std::string& name, int32_t advance = 500) {
    TFace face;
    face.Name = name;
    face.Advance = advance;
    Faces.push_back(face);
    return Faces.back();
  }

  std::vector<TFontFamilyInfo> EnumerateFamilies() override {
    std::vector<TFontFamilyInfo> families;
    for (const TFace& face : Faces) families.push_back({face.Name, face.Charset, kVariablePitch});
    return families;
  }

  std::unique_ptr<TPlatformFont> CreateFont(const TFontRequest& request) override {
    const TFace* face = Faces.empty() ? nullptr : &Faces.front();
    for (const TFace& f : Faces)
      if (SameName(f.Name, request.FaceName)) face = &f;
    static const TFace kNone = [] {
      TFace none;
      none.Name = "Fixed";
      return none;
    }();
    return std::make_unique<TFont>(face ? *face : kNone, request);
  }

  std::vector<std::filesystem::path> InstalledFontFiles() override { return {}; }
  bool AddPrivateFontFile(const std::filesystem::path&) override { return false; }
  void RemovePrivateFontFiles() override {}
  void Rescan() override {}

private:
  static bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }

  class TFont : public TPlatformFont {
  public:
    TFont(const TFace& face, const TFontRequest& request) : FFace(face) {
      FEm = request.Height < 0 ? -request.Height : (request.Height == 0 ? 16 : request.Height * 1000 / (face.Ascent + face.Descent));
      FMetrics.Ascent = FEm * face.Ascent / 1000;
      FMetrics.Descent = FEm * face.Descent / 1000;
      FMetrics.Height = FMetrics.Ascent + FMetrics.Descent;
      FMetrics.AveCharWidth = FEm * face.Advance / 1000;
      if (request.Width > 0 && FMetrics.AveCharWidth > 0) {
        FStretchNum = request.Width;
        FStretchDen = FMetrics.AveCharWidth;
        FMetrics.AveCharWidth = request.Width;
      }
      FMetrics.MaxCharWidth = FMetrics.AveCharWidth;
      FMetrics.Weight = request.Weight;
      FMetrics.Italic = request.Italic;
      FMetrics.Charset = face.Charset;
      FMetrics.PitchAndFamily = kVariablePitch;
      FSource.PixelSize = FEm;
    }
    const std::string& FaceName() const override { return FFace.Name; }
    const TFontMetrics& Metrics() const override { return FMetrics; }
    int CodePage() const override { return 1252; }
    void GetByteWidths(int32_t (&widths)[256]) const override {
      for (int b = 0; b < 256; ++b) {
        const std::u16string wide = CodePageToWide(1252, std::string(1, static_cast<char>(b)));
        widths[b] = b < 32 ? 0 : CharWidth(wide.size() == 1 ? wide[0] : static_cast<char32_t>(b));
      }
    }
    int32_t CharWidth(char32_t ch) const override {
      if (ch < 32) return 0;
      auto it = FFace.Advances.find(ch);
      const int64_t advance = it != FFace.Advances.end() ? it->second : FFace.Advance;
      return static_cast<int32_t>(static_cast<int64_t>(FEm) * advance * FStretchNum / (1000 * FStretchDen));
    }
    bool HasGlyph(char32_t ch) const override { return ch >= 32; }
    uint32_t GlyphOfByte(uint8_t code) const override { return code; }
    uint32_t GlyphOfChar(char32_t ch) const override { return static_cast<uint32_t>(ch); }
    std::vector<TKernPair> KerningPairs() const override {
      std::vector<TKernPair> pairs = FFace.Kerning;
      for (TKernPair& p : pairs) p.Amount = static_cast<int32_t>(static_cast<int64_t>(p.Amount) * FEm / 1000);
      std::sort(pairs.begin(), pairs.end(), [](const TKernPair& a, const TKernPair& b) {
        return a.First != b.First ? a.First < b.First : a.Second < b.Second;
      });
      return pairs;
    }
    std::string FontTable(uint32_t) const override { return {}; }
    const TFontOutlineSource& OutlineSource() const override { return FSource; }
    bool DrawsThroughSymbolMap() const override { return false; }

  private:
    TFace FFace;
    int32_t FEm = 16;
    int64_t FStretchNum = 1;
    int64_t FStretchDen = 1;
    TFontMetrics FMetrics;
    TFontOutlineSource FSource;
  };
};

}  // namespace testsupport
