#pragma once
// Reads RTF bytes back into a windowless document through the opening path, as the writer's
// round-trip checks need it.
#include <string>

#include "../LoadFakes.h"
#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/rtf/RtfReader.h"
#include "platform/FakeFileService.h"

namespace rtftest {

// The RTF reader serves format 0 while the object lives.
class TRtfReaderRegistered {
public:
  TRtfReaderRegistered() : FSaved(DocReaderOf(kFormatRtf)) { RegisterDocReader(kFormatRtf, ReadRtfDocument); }
  ~TRtfReaderRegistered() { RegisterDocReader(kFormatRtf, FSaved); }
  TRtfReaderRegistered(const TRtfReaderRegistered&) = delete;
  TRtfReaderRegistered& operator=(const TRtfReaderRegistered&) = delete;

private:
  TDocReader FSaved;
};

// Reads RTF bytes into a windowless document; false when the reader refused them.
inline bool ReadInto(TDoc& doc, const std::string& bytes) {
  TRtfReaderRegistered reader;
  TFakeFileService files;
  loadfakes::TScriptedUi ui;
  TLoadServices services;
  services.Files = &files;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatRtf;
  options.FileName = "/memory.rtf";
  options.Buffer = bytes.data();
  options.BufferSize = static_cast<int32_t>(bytes.size());
  return LoadDocument(target, options, services);
}

}  // namespace rtftest
