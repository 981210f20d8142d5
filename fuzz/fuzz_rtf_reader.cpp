// Feeds arbitrary bytes to the RTF reader as a memory source, into a windowless document, runs
// the post-load fix-ups over what it read and paginates the whole document, so that a damaged
// file that makes layout loop or crash is found here (run with libFuzzer's -timeout).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "files/LoadFixups.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The project's font configuration, so that layout measures with the same faces as the tests.
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  // Made once for the run: the managers, the line formatter and the paginated layout.
  static TDocumentServices services;
  return 0;
}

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
  // The post-load fix-ups and the layout read what the reader built: they run on every input it
  // accepts.
  if (ReadRtfDocument(state)) {
    RunLoadFixups(doc, state);
    doc.Paginate(0, TDoc::kPaginateAll);
  }
  return 0;
}
