// Our tokenizer of package parts against expat over arbitrary bytes: both accept or both refuse
// (a part handed over to expat aside, which must come before any element), the same events on
// what both accept; and the same document fed in pieces gives the same verdict and events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>
#include <vector>

#include "support/XmlEventRecord.h"

namespace {

[[noreturn]] void Differ(const char* what, const TXmlEventRecord& ours, const TXmlEventRecord& other) {
  std::fprintf(stderr, "%s\n-- ours (%d, %s at %zu):\n%s\n-- other (%d):\n%s\n", what, static_cast<int>(ours.Verdict),
               ours.Error.c_str(), ours.Offset, ours.Events.c_str(), static_cast<int>(other.Verdict),
               other.Events.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the pieces the document is fed in; the rest is the document.
  const size_t piece = 1 + data[0] % 17;
  const std::string_view xml(reinterpret_cast<const char*>(data) + 1, size - 1);
  const TXmlEventRecord ours = RecordTokens(xml);
  if (ours.Verdict == TXmlVerdict::HandedOver) {
    if (ours.Elements != 0) Differ("an element before a hand-over", ours, ours);
  } else {
    const TXmlEventRecord expat = RecordExpat(xml);
    if (ours.Verdict != expat.Verdict) Differ("verdicts differ", ours, expat);
    if (ours.Verdict == TXmlVerdict::WellFormed && ours.Events != expat.Events) Differ("events differ", ours, expat);
  }
  const TXmlEventRecord pieces = RecordTokens(xml, {piece, piece * 3 + 1, piece});
  if (pieces.Verdict != ours.Verdict) Differ("verdict in pieces differs", pieces, ours);
  if (ours.Verdict != TXmlVerdict::HandedOver && pieces.Events != ours.Events) Differ("events in pieces differ", pieces, ours);
  return 0;
}
