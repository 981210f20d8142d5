#pragma once
// Fakes of the services the document model takes from other subsystems, and a builder for
// content streams, shared by the document tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Services.h"

namespace docfakes {

// A font table of (face name, character set) entries; font numbers are indexes.
class FakeFontFaces : public TFontFaces {
public:
  struct Font {
    std::string Name;
    int32_t CharSet;
  };
  explicit FakeFontFaces(std::vector<Font> fonts) : Fonts(std::move(fonts)) {}
  bool SameFace(int32_t a, int32_t b) const override {
    return Valid(a) && Valid(b) && Fonts[a].Name == Fonts[b].Name;
  }
  int32_t CharSet(int32_t font) const override { return Valid(font) ? Fonts[font].CharSet : 0; }
  std::vector<Font> Fonts;

private:
  bool Valid(int32_t font) const { return font >= 0 && font < static_cast<int32_t>(Fonts.size()); }
};

// Code pages 1252 (Latin-1 below 0x80 and above 0x9F, euro at 0x80) and 1251 (Cyrillic
// letters from 0xC0), enough to tell which page a run was read with.
class FakeCodePages : public TCodePages {
public:
  int32_t CharSetCodePage(int32_t charSet) const override {
    switch (charSet) {
      case 0: return 1252;
      case 204: return 1251;
      case 222: return 874;
      default: return 0;
    }
  }
  WideString ToWide(int32_t codePage, std::string_view bytes) const override {
    WideString out;
    for (char c : bytes) {
      const auto b = static_cast<uint8_t>(c);
      if (codePage == 1251 && b >= 0xC0)
        out += static_cast<char16_t>(0x0410 + (b - 0xC0));
      else if (b == 0x80)
        out += u'\u20AC';
      else
        out += static_cast<char16_t>(b);
    }
    return out;
  }
};

class FakeLanguageTools : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return Generation; }
  bool IsApostrophe(uint8_t ch, int32_t language) const override {
    return ch == 0x27 || ch == 0x60 || ch == 0x91 || ch == 0x92 ||
           (ch == 0xB4 && (language & 0x3FF) == 12);
  }
  uint32_t Generation = 0;
};

// Registers services for a test's lifetime and puts the built-in answers back afterwards.
class ScopedServices {
public:
  ScopedServices(const TFontFaces* fonts, const TCodePages* codePages = nullptr,
                 const TLanguageTools* language = nullptr, const TCharClasses* classes = nullptr) {
    RegisterFontFaces(fonts);
    RegisterCodePages(codePages);
    RegisterLanguageTools(language);
    RegisterCharClasses(classes);
  }
  ~ScopedServices() {
    RegisterFontFaces(nullptr);
    RegisterCodePages(nullptr);
    RegisterLanguageTools(nullptr);
    RegisterCharClasses(nullptr);
  }
};

// Builds a content stream: Text("ab").Rec(rcBold, 1).Special(ccParMark).
class Stream {
public:
  Stream& Text(std::string_view text) {
    FBytes.append(text);
    return *this;
  }
  Stream& Rec(uint8_t code, int32_t value) {
    uint8_t record[kRecordSize];
    WriteControlRecord(record, code, value);
    FBytes.append(reinterpret_cast<const char*>(record), kRecordSize);
    return *this;
  }
  Stream& Special(uint8_t kind) { return Rec(rcSpecialChar, kind); }
  Stream& ParMark() { return Special(ccParMark); }
  Stream& Raw(std::string_view bytes) { return Text(bytes); }
  const std::string& Bytes() const { return FBytes; }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(FBytes.data()); }
  int32_t Size() const { return static_cast<int32_t>(FBytes.size()); }
  void To(TMemory& m) const { m.AssignBuffer(FBytes.data(), Size()); }

private:
  std::string FBytes;
};

inline std::string Bytes(const TMemory& m) {
  return std::string(reinterpret_cast<const char*>(m.Data()), static_cast<size_t>(m.Size()));
}

}  // namespace docfakes
