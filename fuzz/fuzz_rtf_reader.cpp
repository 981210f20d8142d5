// Feeds arbitrary bytes to the RTF reader as a memory source, into a windowless document, and
// runs the post-load fix-ups over what it read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadFixups.h"
#include "files/LoadState.h"
#include "files/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDoc doc(true);
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatRtf;
  options.FileName = "fuzz.rtf";
  TLoadState state(target, options, services);
  state.Format = kFormatRtf;
  state.StartMemoryWindow(data, static_cast<int32_t>(size));
  // The post-load fix-ups read what the reader built: they run on every input it accepts.
  if (ReadRtfDocument(state)) RunLoadFixups(doc, state);
  return 0;
}
