#pragma once
// Importing styles from one style sheet into another: templates, pasting, the table of
// contents, the style dialogs and every document reader bring styles into a sheet this way.
// Styles are matched by stored name; a style that comes in brings its base and next style with
// it, and their links are turned into indexes of the destination.
#include <cstdint>
#include <vector>

class TStyleList;

struct TImportStylesInfo {
  explicit TImportStylesInfo(const TStyleList& source) : Source(&source) {}

  // 1: a destination style of the same name may be replaced; anything else keeps such styles.
  uint8_t ReplaceMode = 0;
  const TStyleList* Source;
  std::vector<int32_t> Requested;  // source indexes to import
  std::vector<int32_t> Added;      // destination indexes the import appended
  std::vector<int32_t> Replaced;   // destination indexes it overwrote
  // Only requested styles are replaced; styles reached only as a base or next style are kept.
  uint8_t RequestedOnly = 0;
};

// The question asked before a same-named style is replaced ("%s": the source style's display
// name).
inline constexpr const char* kReplaceStyleQuestion =
    "Replace style \"%s\" in destination style list with corresponding style from source style list?";
