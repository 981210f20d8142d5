#pragma once
// The destination of an archive streamed out: every byte written is kept; from the FailFrom-th
// write on (counted from 0; negative: never) each write is refused, as a full disk or a closed
// connection would refuse it.
#include <cstddef>
#include <string>

#include "formats/zip/ZipFile.h"

namespace testsupport {

class TRecordingZipSink final : public TZipSink {
public:
  explicit TRecordingZipSink(int failFrom = -1) : FFailFrom(failFrom) {}
  std::string Bytes;

  bool Write(const void* data, size_t length) override {
    if (FFailFrom >= 0 && FWrites++ >= FFailFrom) return false;
    Bytes.append(static_cast<const char*>(data), length);
    return true;
  }

private:
  int FFailFrom;
  int FWrites = 0;
};

}  // namespace testsupport
