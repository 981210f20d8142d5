#pragma once
// The style name dialog's state: the active document's style names in order, the name typed
// (matched without regard to case) and the check at OK. An empty name means no style.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"

class TStyleList;

inline constexpr const char* kStyleNotPresent =
    "The \"%s\" style is not present in the active document.\r\rPlease choose a style from the list, or clear the "
    "\"Style\" box.";

class TStyleNameModel {
public:
  explicit TStyleNameModel(const TStyleList& styles);

  // (display name, style index), sorted by name.
  const std::vector<std::pair<AnsiString, int32_t>>& Names() const { return FNames; }
  // The row whose name the text is, case ignored; -1 when none.
  int32_t RowOf(const AnsiString& text) const;
  // The row's style described with its base; "" for no row.
  AnsiString Description(int32_t row) const;
  // "" when the text may be taken (a style's name or nothing), else the refusal.
  std::string Refusal(const AnsiString& text) const;

private:
  const TStyleList& FStyles;
  std::vector<std::pair<AnsiString, int32_t>> FNames;
};
