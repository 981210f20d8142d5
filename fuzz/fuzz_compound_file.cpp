// Feeds arbitrary bytes to the compound-file reader: header, allocation tables, directory, and
// every stream read to its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/CompoundFile.h"
#include "platform/FakeFileService.h"

// Wraps the input in an in-memory file, opens it as a storage and, if both opens succeed, walks
// the directory by index, draining each stream through one shared buffer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  TFakeFileService files;
  files.AddFile("/fuzz.doc", std::string(reinterpret_cast<const char*>(data), size));
  TFileOpenResult opened = files.OpenReadOnly("/fuzz.doc");
  if (!opened.File) return 0;
  TCompoundFile storage(*opened.File);
  if (!storage.Open()) return 0;
  storage.FindStream(u"WordDocument");
  std::vector<uint8_t> buffer(4096);
  for (int entry = 0; entry < storage.EntryCount(); ++entry) {
    if (storage.Entry(entry).Type != TCompoundFile::kStream) continue;
    uint64_t offset = 0;
    int64_t read;
    // Zero or a negative count ends the stream, so a negative result is never cast into the
    // unsigned offset; full reads move it 0, 4096, 8192.
    while ((read = storage.ReadStream(entry, offset, buffer.data(), static_cast<int64_t>(buffer.size()))) > 0)
      offset += static_cast<uint64_t>(read);
  }
  return 0;
}
