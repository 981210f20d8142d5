/*
 * Converts two-sided profiles to and from their stored text and keeps the per-printer list. The
 * constructor splits the option into lines, Find and Store locate a printer through IndexOf, and
 * ToOption joins the lines again for saving. All of them rely on names at even indices, each
 * followed by its profile, so lines must be added and removed in pairs.
 */
#include "printing/TwoSidedProfile.h"

#include <cctype>

std::string EncodeTwoSidedProfile(const TTwoSidedProfile& profile) {
  return {static_cast<char>('0' + profile.Duplex), static_cast<char>('0' + profile.Binding),
          static_cast<char>('0' + profile.TrayFlags)};
}

TTwoSidedProfile DecodeTwoSidedProfile(const std::string& text) {
  TTwoSidedProfile profile;
  if (text.size() < 3) return profile;
  // Each field falls back to 0 on its own: "019" keeps Binding 1 and only TrayFlags becomes 0.
  const auto digit = [](char c, int max) -> uint8_t {
    const int value = c - '0';
    return value >= 0 && value <= max ? static_cast<uint8_t>(value) : 0;
  };
  profile.Duplex = digit(text[0], 1);
  profile.Binding = digit(text[1], 1);
  profile.TrayFlags = digit(text[2], 3);
  return profile;
}

TTwoSidedProfileList::TTwoSidedProfileList(const std::string& option) {
  // Without this return the loop would store one empty line, which would count as a printer with
  // an empty name.
  if (option.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t bar = option.find("||", start);
    FLines.push_back(option.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 2;
  }
}

int32_t TTwoSidedProfileList::IndexOf(const std::string& printer) const {
  // The cast to unsigned char is required, as std::tolower is undefined for negative values other
  // than EOF.
  const auto same = [&](const std::string& line) {
    if (line.size() != printer.size()) return false;
    for (size_t i = 0; i < line.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(printer[i])))
        return false;
    return true;
  };
  // Names stand on the even lines; a profile text that happens to equal a name is no match.
  for (size_t i = 0; i < FLines.size(); i += 2)
    if (same(FLines[i])) return static_cast<int32_t>(i);
  return -1;
}

std::optional<TTwoSidedProfile> TTwoSidedProfileList::Find(const std::string& printer) const {
  const int32_t at = IndexOf(printer);
  if (at < 0) return std::nullopt;
  const size_t next = static_cast<size_t>(at) + 1;
  // A name at the end of the list with no profile line still counts as found and yields the
  // all-zero profile, not nullopt.
  return DecodeTwoSidedProfile(next < FLines.size() ? FLines[next] : std::string());
}

void TTwoSidedProfileList::Store(const std::string& printer, const TTwoSidedProfile& profile) {
  const int32_t at = IndexOf(printer);
  if (at >= 0) {
    const auto first = FLines.begin() + at;
    // The limit keeps the erase inside the list when the name is its last line. Storing B in A,
    // 000, B, 100 gives B, its new profile, A, 000.
    FLines.erase(first, first + std::min<ptrdiff_t>(2, FLines.end() - first));
  }
  FLines.insert(FLines.begin(), {printer, EncodeTwoSidedProfile(profile)});
}

std::string TTwoSidedProfileList::ToOption() const {
  std::string text;
  for (size_t i = 0; i < FLines.size(); ++i) {
    if (i) text += "||";
    text += FLines[i];
  }
  return text;
}
