#pragma once
// A writer of compound files (OLE structured storage, version 3): streams are collected in
// memory in the root storage and laid out once into 512-byte sectors. Streams under 4096 bytes
// go to the mini stream in 64-byte mini sectors; the allocation table gets DIFAT sectors when
// it needs more than the header's 109 entries; the directory of each storage is a red-black
// tree in the compound-file name order (shorter names first, then by upper-cased UTF-16 units).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCompoundFileWriter {
public:
  // The bytes of a stream, added (empty) when it is new; valid for the writer's life.
  std::vector<uint8_t>& Stream(const std::u16string& name);
  bool HasStream(const std::u16string& name) const;
  // The bytes of a stream; nullptr when there is none.
  const std::vector<uint8_t>* FindStream(const std::u16string& name) const;
  // The class id of the root storage (16 bytes as stored); zero when never set.
  void SetRootClassId(const uint8_t id[16]);

  // The file's bytes, in order, through sink (called with blocks of the file from its start).
  using TSink = std::function<void(const uint8_t* data, size_t count)>;
  void Write(const TSink& sink) const;
  // The file as one block.
  std::vector<uint8_t> Build() const;

  // Compound-file name order: -1, 0 or 1.
  static int CompareNames(const std::u16string& a, const std::u16string& b);

private:
  struct TStreamEntry {
    std::u16string Name;
    std::vector<uint8_t> Bytes;
  };
  std::vector<std::unique_ptr<TStreamEntry>> FStreams;
  uint8_t FRootClassId[16] = {};
};
