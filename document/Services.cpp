#include "document/Services.h"

#include "platform/CodePage.h"

namespace {

class TBuiltInFontFaces final : public TFontFaces {
public:
  bool SameFace(int32_t font1, int32_t font2) const override { return font1 == font2; }
  int32_t CharSet(int32_t) const override { return 0; }
};

class TBuiltInLanguageTools final : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return 0; }
  bool IsApostrophe(uint8_t ch, int32_t) const override {
    return ch == 0x27 || ch == 0x60 || ch == 0x91 || ch == 0x92;
  }
};

class TBuiltInHyphenation final : public THyphenation {
public:
  bool HasHyphenationData(int32_t) const override { return false; }
  void HyphenateWordPositions(int32_t, const AnsiString&, std::vector<int32_t>& positions) const override {
    positions.clear();
  }
};

const TFontFaces* gFontFaces = nullptr;
const THyphenation* gHyphenation = nullptr;
const TLanguageTools* gLanguageTools = nullptr;

}  // namespace

TFontFaces::~TFontFaces() = default;
TLanguageTools::~TLanguageTools() = default;
TLangMarks::~TLangMarks() = default;
THyphenation::~THyphenation() = default;

void RegisterFontFaces(const TFontFaces* service) { gFontFaces = service; }
void RegisterLanguageTools(const TLanguageTools* service) { gLanguageTools = service; }
void RegisterHyphenation(const THyphenation* service) { gHyphenation = service; }

const TFontFaces& FontFaces() {
  static const TBuiltInFontFaces builtIn;
  return gFontFaces ? *gFontFaces : builtIn;
}

const TLanguageTools& LanguageTools() {
  static const TBuiltInLanguageTools builtIn;
  return gLanguageTools ? *gLanguageTools : builtIn;
}

const THyphenation& Hyphenation() {
  static const TBuiltInHyphenation builtIn;
  return gHyphenation ? *gHyphenation : builtIn;
}

int32_t FontCodePage(int32_t font) {
  const int32_t charSet = FontFaces().CharSet(font);
  if (charSet == 2) return 1252;
  const int32_t codePage = CharsetCodePage(charSet);
  return codePage < 1250 ? 1252 : codePage;
}
