#pragma once
// Number formats that show what they were asked: "[format:number]" for list numbers and
// "<number>" for note numbers.
#include <cstdint>
#include <string>

#include "core/NumberFormats.h"

namespace testsupport {

class TBracketNumberFormats final : public INumberFormats {
public:
  AnsiString FormatNumber(int32_t number, int32_t format) override {
    return "[" + std::to_string(format) + ":" + std::to_string(number) + "]";
  }
  AnsiString FormatNoteNumber(int32_t number, int32_t) override { return "<" + std::to_string(number) + ">"; }
};

}  // namespace testsupport
