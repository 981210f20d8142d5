/*
 * Maps document format ids to their long and short names and back; both tables are indexed by the
 * id itself, so their order must follow TDocFormat.
 */
#include "files/DocFormats.h"

#include "core/Types.h"

namespace {

constexpr std::string_view kDisplayNames[] = {"Rich Text Format", "MS Word DOC", "MS Word DOCX", "OpenDocument ODF",
                                              "Encrypted Document", "Windows Write", "Plain Text"};
constexpr std::string_view kShortNames[] = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};

}  // namespace

std::string_view DocFormatDisplayName(int32_t format) {
  if (format < 0) return {};
  // Id 7 (kFormatDetect) and anything above share entry 6, which keeps the index inside the seven
  // names.
  if (format >= kFormatPlainText) return kDisplayNames[kFormatPlainText];
  return kDisplayNames[format];
}

std::string_view DocFormatShortName(int32_t format) {
  if (format < 0 || format > kFormatPlainText) return {};
  return kShortNames[format];
}

int32_t DocFormatFromName(std::string_view name) {
  for (int32_t format = 0; format <= kFormatPlainText; ++format)
    if (kShortNames[format] == name) return format;
  return kUndefined;
}
