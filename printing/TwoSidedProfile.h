#pragma once
// How a printer handles two-sided output, kept once per printer: whether it prints both sides
// itself, how a duplex printer binds, on which side of the input sheet it prints and whether
// printed sheets arrive face up. The profiles of all printers are one list of alternating lines
// (a printer name, then its profile as three digits), the most recently edited printer first,
// stored in one option with its lines joined by "||".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TTwoSidedProfile {
  uint8_t Duplex = 0;     // 1: the printer prints both sides itself
  uint8_t Binding = 0;    // 0 book, 1 tablet (the back is turned to read calendar-style)
  uint8_t TrayFlags = 0;  // bit 0 prints on the upper side of input sheets; bit 1 output face up
  friend bool operator==(const TTwoSidedProfile&, const TTwoSidedProfile&) = default;
};

inline constexpr uint8_t kPrintsOnFront = 1;
inline constexpr uint8_t kOutputFaceUp = 2;

// Three digits: Duplex, Binding, TrayFlags ("013").
std::string EncodeTwoSidedProfile(const TTwoSidedProfile& profile);
// A text shorter than three characters, or a digit out of its field's range, reads as 0.
TTwoSidedProfile DecodeTwoSidedProfile(const std::string& text);

class TTwoSidedProfileList {
public:
  // From the option's text ("||" between lines).
  explicit TTwoSidedProfileList(const std::string& option = std::string());
  // The profile of a printer (its name matched without case); nullopt when it has none.
  std::optional<TTwoSidedProfile> Find(const std::string& printer) const;
  // The printer's profile goes to the top; its old lines go.
  void Store(const std::string& printer, const TTwoSidedProfile& profile);
  std::string ToOption() const;
  const std::vector<std::string>& Lines() const { return FLines; }

private:
  // The index of the printer's name line, or -1.
  int32_t IndexOf(const std::string& printer) const;
  std::vector<std::string> FLines;
};
