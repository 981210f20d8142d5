/*
 * Checks how raw bytes are classified before loading: DetectFormat must fall back to plain text,
 * even for bytes that are not text, and LooksBinary must tell binary data from text. Both work on
 * the state of a TDetection built from the bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "../DetectionSupport.h"
#include "files/DocFormats.h"
#include "files/FormatDetection.h"

using loadfakes::TDetection;

namespace {

// What no other format claims is plain text.
TEST(TextDetection, WhatNoFormatClaimsIsText) {
  std::string binary(3000, '\0');
  // As 37 is odd, each run of 256 bytes holds every byte value once, starting 11, 48, 85.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  struct TCase {
    const char* Name;
    std::string Bytes;
    int32_t Expected;
  } const cases[] = {
      {"binary data", binary, kFormatPlainText},
      {"empty", "", kFormatPlainText},
      {"text", "plain words", kFormatPlainText},
  };
  for (const TCase& c : cases) {
    TDetection detection(c.Bytes);
    EXPECT_EQ(DetectFormat(*detection.State), c.Expected) << c.Name;
  }
}

TEST(TextDetection, LooksBinary) {
  struct TBinaryCase {
    // Strings with a NUL inside are given their length, since the literal would otherwise end at
    // the first NUL.
    std::string Bytes;
    bool Binary;
  } cases[] = {
      {"plain text\r\n\ttab", false},
      {std::string("a\x01z"), true},
      {std::string("a\x08z"), true},
      {std::string("a\x0e\x0f\x10\x1fz"), false},  // 14 to 16 and 31 do not count
      {std::string("a\x11z"), true},
      {std::string("a\x1ez"), true},
      {std::string("a\0z", 3), true},
      {std::string("\xFF\xFEh\0i\0", 6), false},  // UTF-16 with its mark
      {std::string("\xFE\xFF\0h\0i", 6), false},
      {std::string("h\0i\0", 4), true},  // without a mark it is binary
  };
  for (const TBinaryCase& c : cases) {
    TDetection detection(c.Bytes);
    EXPECT_EQ(LooksBinary(*detection.State), c.Binary) << c.Bytes;
  }
}

}  // namespace
