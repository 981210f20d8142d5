#include "files/LoadMessages.h"

std::string FormatMessage(std::string_view text, std::string_view first, std::string_view second) {
  std::string result;
  int used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && used < 2) {
      result += used++ == 0 ? first : second;
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}
