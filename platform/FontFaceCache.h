#pragma once
// What the font system reads from each installed face (its names, weight, style, charsets),
// kept between runs in the user's cache folder: reading every face with FreeType at start-up
// cost more than the rest of the program's start. An entry holds while its file keeps its size
// and modification time; a damaged or foreign cache file is read as empty.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontSystem.h"

struct TFaceInfo {
  std::string File;
  int Index = 0;
  std::string Family;                  // the face name (the legacy family, name id 1)
  std::vector<std::string> FcFamilies; // the names fontconfig knows the face by (not kept on disk)
  int WeightClass = 400;
  bool Italic = false;
  bool Symbol = false;
  int64_t Revision = 0;                // head.fontRevision: of two equal faces the newer wins
  uint8_t PitchAndFamily = kVariablePitch;
  std::vector<uint8_t> Charsets;       // in the order the face offers them
  int64_t FileTime = 0;                // modification time in nanoseconds
  int64_t FileSize = 0;
};

// $XDG_CACHE_HOME/quillora/font-faces.
std::filesystem::path FontFaceCacheFile();
// The entries of a cache file's text; lines that are not whole entries are left out.
std::vector<TFaceInfo> ParseFontFaceCache(std::string_view text);
// The text of a cache file; faces whose file or family name cannot be written on one line are
// left out.
std::string FormatFontFaceCache(const std::vector<const TFaceInfo*>& faces);
// Read and written whole; a failed write leaves the previous file.
std::vector<TFaceInfo> ReadFontFaceCache(const std::filesystem::path& file);
bool WriteFontFaceCache(const std::filesystem::path& file, const std::vector<const TFaceInfo*>& faces);
