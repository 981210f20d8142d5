/*
 * Parses the typed percentage at each edit and keeps the last good value; Accept stores it in the
 * shared options, where the next model picks up its start.
 */
#include "dialogs/ScaleFontModel.h"

#include <cctype>
#include <cstdio>

#include "core/Options.h"

TScaleFontModel::TScaleFontModel() : FText(std::to_string(Options().Internal.LastFntScaleFactor)), FPercent(Options().Internal.LastFntScaleFactor) {}

void TScaleFontModel::SetText(const std::string& text) {
  FText = text;
  std::string digits = text;
  // Text of blanks alone gives npos here, which erases all of it and so counts as no number.
  digits.erase(0, digits.find_first_not_of(' '));
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '%')) digits.pop_back();
  // Nine digits keep std::stoi within 32 bits: 999999999 still parses and is then refused by the
  // range check.
  FParsed = !digits.empty() && digits.size() <= 9;
  for (const char c : digits) FParsed = FParsed && std::isdigit(static_cast<unsigned char>(c));
  // Bad text leaves the former value in FPercent, so Refusal must test FParsed first.
  if (FParsed) FPercent = std::stoi(digits);
}

std::string TScaleFontModel::Refusal() const {
  if (!FParsed) return "The specified number is invalid.";
  if (FPercent < kMin || FPercent > kMax) {
    char text[96];
    std::snprintf(text, sizeof text, "The number must be between %d%% and %d%%.", kMin, kMax);
    return text;
  }
  return {};
}

bool TScaleFontModel::Accept() {
  if (!Refusal().empty()) return false;
  Options().Internal.LastFntScaleFactor = FPercent;
  return true;
}

bool TScaleFontModel::Result(int32_t& percent) const {
  if (FPercent == 100) return false;
  percent = FPercent;
  return true;
}
