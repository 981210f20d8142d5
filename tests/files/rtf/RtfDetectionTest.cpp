/*
 * Checks that RTF is told from plain text by its first bytes, both when DetectFormat picks the
 * format and when CheckFormat confirms a given one, with TDetection supplying the reading state.
 */
#include <gtest/gtest.h>

#include <string>

#include "../DetectionSupport.h"
#include "files/DocFormats.h"
#include "files/FormatDetection.h"

using loadfakes::TDetection;

namespace {

// Six bytes are the least that count: "{\rtf1" is RTF, while "{\rtf" stays plain text.
TEST(RtfDetection, TheSignatureStartsTheTextInAnyCase) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    int32_t Expected;
  } const cases[] = {
      {"rtf", "{\\rtf1\\ansi hello}", kFormatRtf},
      {"RTF upper case", "{\\RTF1 hello}", kFormatRtf},
      {"rTf mixed case", "{\\rTf1}", kFormatRtf},
      {"six-byte rtf", "{\\rtf1", kFormatRtf},
      {"five-byte rtf", "{\\rtf", kFormatPlainText},
      {"rtf after a UTF-8 mark", "\xEF\xBB\xBF{\\rtf1 x}", kFormatRtf},
      {"rtf after white space", "\r\n \t{\\rtf1 x}", kFormatRtf},
      {"text before rtf", "x{\\rtf1 x}", kFormatPlainText},
  };
  for (const TCase& c : cases) {
    TDetection detection(c.Bytes);
    EXPECT_EQ(DetectFormat(*detection.State), c.Expected) << c.Name;
  }
}

// The detection starts with no bytes, so the window over the text has to be started before
// CheckFormat.
TEST(RtfDetection, AMemoryBufferPassesTheCheck) {
  TDetection rtf("");
  const std::string text = "{\\rtf1}";
  rtf.Options.BufferSize = static_cast<int32_t>(text.size());
  rtf.State->StartMemoryWindow(text.data(), static_cast<int32_t>(text.size()));
  EXPECT_TRUE(CheckFormat(kFormatRtf, *rtf.State));
}

}  // namespace
