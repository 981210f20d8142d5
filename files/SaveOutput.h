#pragma once
// The output buffer every writer emits through: bytes go to the caller's memory buffer, or
// through a buffer of at least 64 KB into the save target. A failed write of the buffer asks
// Retry or Cancel; Cancel raises ESaveCancelled, which the writers catch like any error.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"

class TSaveTarget;

// "Error writing file "name"." with the system's reason on a line of its own ("No space left on
// device.", "Permission denied."), from the errno value; without one when error is 0.
std::string WriteErrorMessage(const std::filesystem::path& fileName, int error);

class ESaveCancelled : public std::runtime_error {
public:
  ESaveCancelled() : std::runtime_error("save cancelled") {}
};

inline constexpr int32_t kSaveBufferSize = 65536;

class TSaveOutput {
public:
  // Appends to memory.
  explicit TSaveOutput(TMemory& memory);
  // Writes to the target; fileName is what the error message names.
  TSaveOutput(TSaveTarget& target, std::filesystem::path fileName);
  TSaveOutput(const TSaveOutput&) = delete;
  TSaveOutput& operator=(const TSaveOutput&) = delete;

  bool ToMemory() const { return FTarget == nullptr; }

  void PutByte(uint8_t b);
  // Two bytes, low byte first.
  void PutWord(uint16_t w);
  void PutBytes(const void* data, int32_t count);
  void Put(std::string_view text) { PutBytes(text.data(), static_cast<int32_t>(text.size())); }
  // Makes room for count bytes: flushes when they do not fit, grows the buffer when they alone
  // exceed it.
  void EnsureRoom(int32_t count);
  // Writes the buffer to the target (nothing for memory or an empty buffer).
  void Flush();
  // The buffer is full to its capacity.
  bool BufferFull() const { return FUsed == static_cast<int32_t>(FBuffer.size()); }

  // Bytes handed to the target so far, and bytes produced in all (memory: appended by this
  // output).
  int64_t Written() const { return FWritten; }
  int64_t Produced() const;

  // From the byte at offset from (counted from this output's start) on, every byte passes
  // through transform in order, once, before it leaves the buffer; for memory, when Flush is
  // called. The encrypted format encrypts its body this way.
  using TTransform = std::function<void(uint8_t* data, size_t count)>;
  void SetTransform(int64_t from, TTransform transform);

  // The file being written; nullptr for memory.
  TSaveTarget* Target() const { return FTarget; }
  // The bytes appended to memory so far.
  uint8_t* MemoryBytes() const;

private:
  TMemory* FMemory = nullptr;
  int32_t FMemoryStart = 0;
  TSaveTarget* FTarget = nullptr;
  std::filesystem::path FFileName;
  std::vector<uint8_t> FBuffer;
  int32_t FUsed = 0;
  int64_t FWritten = 0;
  TTransform FTransform;
  int64_t FTransformed = 0;  // bytes before this offset went through the transform or skip it
};
