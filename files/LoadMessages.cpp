#include "files/LoadMessages.h"

#include "core/RichMessage.h"

std::string FormatMessage(std::string_view text, std::string_view first, std::string_view second) {
  std::string result;
  int used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && used < 2) {
      // Names go in as they stand: a "^" in one is no markup.
      result += RichLiteral(used++ == 0 ? first : second);
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string FormatStatusText(std::string_view text, std::string_view name) {
  std::string result(text);
  if (const size_t at = result.find("%s"); at != std::string::npos) result.replace(at, 2, name);
  return result;
}
