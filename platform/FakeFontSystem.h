#pragma once
// A font system for tests: a fixed list of faces with simple, predictable metrics, and a
// record of every font asked for.
#include <string>
#include <vector>

#include "platform/FontSystem.h"

class TFakeFontSystem : public TFontSystem {
public:
  struct TFace {
    std::string Name;
    uint8_t Charset = kAnsiCharset;  // the first charset the face offers
    uint8_t PitchAndFamily = kVariablePitch;
    // Advance of every character from the space up: em * Advance / 1000 (bytes below 32 are 0).
    int32_t Advance = 500;
    // Other charsets the face offers besides its first.
    std::vector<uint8_t> MoreCharsets;
    int32_t ExternalLeading = 0;     // pixels at an em of 1000
    std::vector<TKernPair> Kerning;  // by byte code, amounts in pixels at an em of 1000
    std::string Cmap;                // the 'cmap' table, if any
    bool Enumerated = true;          // false: found when asked for by name, but not listed
  };

  std::vector<TFace> Faces;
  // The face for a name no face has.
  std::string FallbackFace = "Fake Sans";
  // Every request made of CreateFont, in order.
  std::vector<TFontRequest> Requests;
  int RescanCount = 0;
  std::vector<std::filesystem::path> PrivateFiles;

  TFace& AddFace(const std::string& name, uint8_t charset = kAnsiCharset, int32_t advance = 500);

  std::vector<TFontFamilyInfo> EnumerateFamilies() override;
  std::unique_ptr<TPlatformFont> CreateFont(const TFontRequest& request) override;
  std::vector<std::filesystem::path> InstalledFontFiles() override { return {}; }
  bool AddPrivateFontFile(const std::filesystem::path& file) override {
    PrivateFiles.push_back(file);
    return true;
  }
  void RemovePrivateFontFiles() override { PrivateFiles.clear(); }
  void Rescan() override { ++RescanCount; }

  // The em height (pixels per em) of a request: the height itself, with the cell rule
  // (ascent 80 %, descent 20 % of the em) for positive heights.
  static int32_t EmOf(int32_t height);
};
