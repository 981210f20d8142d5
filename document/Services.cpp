#include "document/Services.h"

namespace {

class TBuiltInFontFaces final : public TFontFaces {
public:
  bool SameFace(int32_t font1, int32_t font2) const override { return font1 == font2; }
  int32_t CharSet(int32_t) const override { return 0; }
};

// Windows-1252 from 0x80 to 0x9F; the other bytes are their own code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

class TBuiltInCodePages final : public TCodePages {
public:
  int32_t CharSetCodePage(int32_t charSet) const override { return charSet == 0 ? 1252 : 0; }
  WideString ToWide(int32_t, std::string_view bytes) const override {
    WideString result(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      result[i] = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return result;
  }
};

class TBuiltInCharClasses final : public TCharClasses {
public:
  TBuiltInCharClasses() {
    auto set = [this](int from, int to) {
      for (int c = from; c <= to; ++c) FTable[c] = true;
    };
    set(2, 15);
    set(17, 17);
    set(19, 21);
    set(32, 37);
    set(40, 47);
    set(58, 64);
    set(91, 95);
    set(123, 126);
    for (int c : {128, 130, 132, 133, 147, 148, 153, 169, 171, 174, 187}) FTable[c] = true;
  }
  bool IsDelimiterChar(uint8_t ch) const override { return FTable[ch]; }

private:
  bool FTable[256] = {};
};

class TBuiltInLanguageTools final : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return 0; }
  bool IsApostrophe(uint8_t ch, int32_t) const override {
    return ch == 0x27 || ch == 0x60 || ch == 0x91 || ch == 0x92;
  }
};

const TFontFaces* gFontFaces = nullptr;
const TCodePages* gCodePages = nullptr;
const TCharClasses* gCharClasses = nullptr;
const TLanguageTools* gLanguageTools = nullptr;

}  // namespace

TFontFaces::~TFontFaces() = default;
TCodePages::~TCodePages() = default;
TCharClasses::~TCharClasses() = default;
TLanguageTools::~TLanguageTools() = default;

void RegisterFontFaces(const TFontFaces* service) { gFontFaces = service; }
void RegisterCodePages(const TCodePages* service) { gCodePages = service; }
void RegisterCharClasses(const TCharClasses* service) { gCharClasses = service; }
void RegisterLanguageTools(const TLanguageTools* service) { gLanguageTools = service; }

const TFontFaces& FontFaces() {
  static const TBuiltInFontFaces builtIn;
  return gFontFaces ? *gFontFaces : builtIn;
}

const TCodePages& CodePages() {
  static const TBuiltInCodePages builtIn;
  return gCodePages ? *gCodePages : builtIn;
}

const TCharClasses& CharClasses() {
  static const TBuiltInCharClasses builtIn;
  return gCharClasses ? *gCharClasses : builtIn;
}

const TLanguageTools& LanguageTools() {
  static const TBuiltInLanguageTools builtIn;
  return gLanguageTools ? *gLanguageTools : builtIn;
}

int32_t FontCodePage(int32_t font) {
  const int32_t charSet = FontFaces().CharSet(font);
  if (charSet == 2) return 1252;
  const int32_t codePage = CodePages().CharSetCodePage(charSet);
  return codePage < 1250 ? 1252 : codePage;
}
