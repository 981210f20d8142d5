/*
 * Turns a typed character code into a character and a kind of code, or refuses it. The prefix
 * picks a provisional kind, the digits are added up, and the range checks then correct the kind or
 * reject the value before an OEM code is mapped to UTF-16. That order matters: the table lookup
 * and the one-byte conversion rely on the checks before them.
 */
#include "window/CharByCode.h"

#include <string_view>

#include "platform/CodePage.h"

namespace {

// What code page 437 shows for the control codes 1 to 31.
constexpr char16_t kOemGraphics[31] = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr int32_t kOptionalHyphen = 16;
constexpr int64_t kLastCodePoint = 0x10FFFF;

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<TCharByCode> ParseCharByCode(const AnsiString& text) {
  std::string_view rest(text);
  const bool hex = !rest.empty() && (rest[0] == 'X' || rest[0] == 'x');
  if (hex) rest.remove_prefix(1);
  TCharByCode result;
  if (rest.size() >= 2 && rest[0] == '0' && rest[1] == '0')
    result.Kind = ckUtf16;
  else if (!rest.empty() && rest[0] == '0')
    result.Kind = ckCodePage;
  if (rest.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : rest) {
    const int digit = DigitValue(c, hex);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    // Checked at each digit, so a long run of digits cannot overflow the value.
    if (value > kLastCodePoint) return std::nullopt;
  }
  if (value >= 256 && value <= 65533) result.Kind = ckUtf16;
  if (value < 32 && !(result.Kind == ckOem && value >= 1)) return std::nullopt;
  // Only values above 65533 can still fail here, so those need the "00": "X001F600" passes,
  // "X1F600" does not.
  if (value >= 256 && result.Kind != ckUtf16) return std::nullopt;
  if (value == 65534 || value == 65535 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;

  result.Code = static_cast<int32_t>(value);
  if (result.Kind == ckOem) {
    if (value < 32) {
      result.Code = kOemGraphics[value - 1];
    } else if (value == 173) {
      result.Code = kOptionalHyphen;
    } else {
      // An OEM value is between 32 and 255 here and fits one byte: 128 becomes U+00C7.
      const char byte = static_cast<char>(value);
      const std::u16string wide = CodePageToWide(437, std::string_view(&byte, 1));
      if (wide.size() != 1) return std::nullopt;
      result.Code = wide[0];
    }
  }
  return result;
}
