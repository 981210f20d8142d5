/*
 * Puts names into message texts, through FillInValues for messages and by plain replacement for
 * the status bar.
 */
#include "files/LoadMessages.h"

#include "core/RichMessage.h"

std::string FormatMessage(std::string_view text, std::string_view first, std::string_view second) {
  return FillInValues(text, {first, second});
}

std::string FormatStatusText(std::string_view text, std::string_view name) {
  std::string result(text);
  // Only the first "%s" is replaced; a text without one comes back unchanged.
  if (const size_t at = result.find("%s"); at != std::string::npos) result.replace(at, 2, name);
  return result;
}
