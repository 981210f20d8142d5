#pragma once
// A word span: where a word to check stands in a document. Length 0 means no word.
#include <cstdint>

struct TWordSpan {
  int32_t Par = 0;
  int32_t Start = 0;
  int32_t Reserved1 = 0;
  int32_t Reserved2 = 0;
  int32_t Length = 0;
  uint8_t Address = 0;  // a web or e-mail address or a file path

  int32_t End() const { return Start + Length; }
  bool operator==(const TWordSpan&) const = default;
};
