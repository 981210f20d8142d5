/*
 * Collects the bytes of a save in one of two modes fixed by the constructor: appended straight to
 * a memory object, or gathered in FBuffer until Flush writes them to the target. FWritten + FUsed
 * is the file offset reached, and the transform's offsets are counted the same way. The last bytes
 * leave the buffer only through Flush, so a writer has to end with it.
 */
#include "files/SaveOutput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Messages.h"
#include "files/LoadMessages.h"
#include "platform/FileService.h"

namespace {
constexpr std::string_view kMsgErrorWritingFile = "Error writing file \"%s\".";
}

std::string WriteErrorMessage(const std::filesystem::path& fileName, int error) {
  std::string message = FormatMessage(kMsgErrorWritingFile, fileName.string());
  if (error != 0) message += std::string("\r") + std::strerror(error) + ".";
  return message;
}

// What the memory already holds lies before this output's offset 0, so Produced does not count it
// and the transform does not touch it.
TSaveOutput::TSaveOutput(TMemory& memory) : FMemory(&memory), FMemoryStart(memory.Size()) {}

TSaveOutput::TSaveOutput(TSaveTarget& target, std::filesystem::path fileName)
    : FTarget(&target), FFileName(std::move(fileName)), FBuffer(kSaveBufferSize) {}

int64_t TSaveOutput::Produced() const {
  return FMemory != nullptr ? FMemory->Size() - FMemoryStart : FWritten + FUsed;
}

void TSaveOutput::PutByte(uint8_t b) {
  if (FMemory != nullptr) {
    FMemory->AppendByte(b);
    return;
  }
  EnsureRoom(1);
  FBuffer[static_cast<size_t>(FUsed++)] = b;
}

void TSaveOutput::PutWord(uint16_t w) {
  PutByte(static_cast<uint8_t>(w & 0xFF));
  PutByte(static_cast<uint8_t>(w >> 8));
}

void TSaveOutput::PutBytes(const void* data, int32_t count) {
  if (count <= 0) return;
  if (FMemory != nullptr) {
    FMemory->Append(data, count);
    return;
  }
  EnsureRoom(count);
  std::memcpy(FBuffer.data() + FUsed, data, static_cast<size_t>(count));
  FUsed += count;
}

void TSaveOutput::EnsureRoom(int32_t count) {
  if (FMemory != nullptr) return;
  if (static_cast<int64_t>(FUsed) + count > static_cast<int64_t>(FBuffer.size())) Flush();
  // A count above the whole buffer has also met the condition before it, so the buffer is empty
  // when it grows. The size is kept even: 65537 becomes 65538.
  if (static_cast<size_t>(count) > FBuffer.size()) FBuffer.resize(static_cast<size_t>(count + (count & 1)));
}

void TSaveOutput::SetTransform(int64_t from, TTransform transform) {
  FTransform = std::move(transform);
  FTransformed = from;
}

uint8_t* TSaveOutput::MemoryBytes() const { return FMemory ? FMemory->Data() + FMemoryStart : nullptr; }

void TSaveOutput::Flush() {
  if (FTransform) {
    // The bytes at hand start at offset 0 (memory) or where the file stands (the buffer).
    const int64_t first = FMemory ? 0 : FWritten;
    uint8_t* bytes = FMemory ? MemoryBytes() : FBuffer.data();
    // With FWritten 100, FUsed 50 and FTransformed 120, the range is 120 to 150: 30 bytes starting
    // 20 into the buffer. Moving FTransformed to the end keeps a second Flush of the same memory
    // from transforming them again.
    const int64_t from = std::max(FTransformed, first), end = Produced();
    if (from < end) FTransform(bytes + (from - first), static_cast<size_t>(end - from));
    FTransformed = std::max(FTransformed, end);
  }
  if (FTarget == nullptr || FUsed == 0) return;
  int32_t done = 0;
  while (done < FUsed) {
    const int64_t n = FTarget->Write(FBuffer.data() + done, FUsed - done);
    done += static_cast<int32_t>(n);
    if (done >= FUsed) break;
    // What was written stays written; a retry goes on behind it.
    if (ShowMessageDlg(WriteErrorMessage(FFileName, FTarget->LastError()), mtError, mbRetryCancel) != mrRetry)
      throw ESaveCancelled();
  }
  FWritten += FUsed;
  FUsed = 0;
}
