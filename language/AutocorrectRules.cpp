#include "language/AutocorrectRules.h"

#include <algorithm>

#include "core/LangCase.h"

namespace {

class TBuiltInAutocorrectRules final : public TAutocorrectRules {
public:
  std::vector<AnsiString> ExceptionWords(int32_t) const override { return {}; }
  std::vector<std::pair<AnsiString, AnsiString>> ReplacementPairs(int32_t) const override { return {}; }
  bool AcceptsUnaccentedCapitals(int32_t) const override { return false; }
  bool SmartQuotes(int32_t, char&, char&) const override { return false; }
  bool IsOrdinal(int32_t language, const AnsiString& word) const override {
    if ((language & 0x3FF) != 9) return false;
    size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
    if (digits == 0) return false;
    const AnsiString ending = LangLowerCase(word.substr(digits));
    return ending == "st" || ending == "nd" || ending == "rd" || ending == "th";
  }
  AnsiString ApplyLigatures(int32_t, const AnsiString& word) const override { return word; }
};

const TAutocorrectRules* gRules = nullptr;

}  // namespace

TAutocorrectRules::~TAutocorrectRules() = default;

void RegisterAutocorrectRules(const TAutocorrectRules* rules) { gRules = rules; }

const TAutocorrectRules& AutocorrectRules() {
  static const TBuiltInAutocorrectRules builtIn;
  return gRules ? *gRules : builtIn;
}

bool ExpandLigatures(AnsiString& word) {
  // Asked for every word checked: most hold no ligature and are left as they are.
  if (std::none_of(word.begin(), word.end(), [](char c) {
        const auto b = static_cast<uint8_t>(c);
        return b == 0x8C || b == 0x9C || b == 0xC6 || b == 0xE6;
      }))
    return false;
  // A capital ligature that only starts a word of small letters is a capital and a small letter
  // ("\x8C" "uvre" is "Oeuvre"); in capitals it stays two capitals.
  const bool capitalised = IsAllLower(word.substr(1));
  AnsiString out;
  bool changed = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const bool leading = i == 0 && capitalised;
    switch (static_cast<uint8_t>(c)) {
      case 0x8C: out += leading ? "Oe" : "OE"; changed = true; break;
      case 0x9C: out += "oe"; changed = true; break;
      case 0xC6: out += leading ? "Ae" : "AE"; changed = true; break;
      case 0xE6: out += "ae"; changed = true; break;
      default: out += c;
    }
  }
  if (changed) word = out;
  return changed;
}
