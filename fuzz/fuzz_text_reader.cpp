// Feeds arbitrary bytes to the plain-text reader as a memory source, into a windowless
// document: encoding guesses, UTF-8 and UTF-16 decoding, line breaks and special characters.
#include <cstddef>
#include <cstdint>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "files/text/TextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDoc doc(true);
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatPlainText;
  options.FileName = "fuzz.txt";
  TLoadState state(target, options, services);
  state.Format = kFormatPlainText;
  state.StartMemoryWindow(data, static_cast<int32_t>(size));
  TextReader(state);
  return 0;
}
