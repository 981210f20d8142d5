// Feeds arbitrary bytes to the plain-text reader as a memory source, into a windowless
// document: encoding guesses, UTF-8 and UTF-16 decoding, line breaks and special characters.
#include <cstddef>
#include <cstdint>

#include "LoadFuzzer.h"
#include "files/text/TextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TFuzzLoad load(data, size, kFormatPlainText, "fuzz.txt");
  TextReader(*load.State);
  return 0;
}
