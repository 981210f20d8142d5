#include "files/FormatDetection.h"

#include <algorithm>
#include <cstring>

#include "files/DocFormats.h"
#include "files/LoadState.h"
#include "formats/CompoundFile.h"
#include "formats/ZipArchive.h"

namespace {

constexpr uint8_t kEncryptedSignature[10] = {0x39, 0x38, 0x37, 0x44, 0x20, 0x54, 0x74, 0x63, 0x61, 0x64};
constexpr int64_t kEncryptedMinimumSize = 58;  // 42-byte header and 16-byte check value
// Entries read by the package checks are small; anything larger is not what we look for.
constexpr uint64_t kMaxContentTypesSize = 4 << 20;
constexpr std::string_view kOdtMimeType = "application/vnd.oasis.opendocument.text";

uint16_t Word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Word32(const uint8_t* p) { return Word16(p) | static_cast<uint32_t>(Word16(p + 2)) << 16; }

char LowerAscii(uint8_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// The size of what is being checked: the file, or the memory buffer.
int64_t ContentSize(const TLoadState& state) {
  return state.FromFile() ? state.FileSize : state.Options.BufferSize;
}

bool IsRtf(const TLoadState& state) {
  const int32_t prefix = RtfPrefixLength(state);
  if (ContentSize(state) - prefix < 6 || state.Limit - prefix < 5) return false;
  const uint8_t* p = state.Buffer + prefix;
  return p[0] == '{' && p[1] == '\\' && LowerAscii(p[2]) == 'r' && LowerAscii(p[3]) == 't' && LowerAscii(p[4]) == 'f';
}

bool IsEncrypted(const TLoadState& state) {
  return state.FileSize > kEncryptedMinimumSize && state.Limit >= 10 &&
         std::memcmp(state.Buffer, kEncryptedSignature, sizeof kEncryptedSignature) == 0;
}

// The header Write shares with Word for DOS: its identifier and tool word.
bool HasWriteHeader(const TLoadState& state) {
  if (state.Limit < 128) return false;
  const uint16_t magic = Word16(state.Buffer);
  return (magic == 0xBE31 || magic == 0xBE32) && Word16(state.Buffer + 4) == 0xAB00;
}

// Word for DOS keeps 0 where Write keeps its page count (96) and fills fields Write leaves 0: the
// page count at 106 and the DOS code page of its text at 126 (beside the name of its style sheet
// at 30, which some Write files carry too).
bool IsWordForDos(const TLoadState& state) {
  if (!HasWriteHeader(state) || Word16(state.Buffer + 96) != 0) return false;
  const uint16_t pages = Word16(state.Buffer + 106);
  const uint16_t codePage = Word16(state.Buffer + 126);
  constexpr uint16_t kDosCodePages[] = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869};
  return pages != 0 && std::find(std::begin(kDosCodePages), std::end(kDosCodePages), codePage) != std::end(kDosCodePages);
}

// Word for Windows 1.x and 2.0 files start with their FIB: identifier 0xA59B or 0xA5DB and a
// FIB version below Word 6's.
bool IsEarlyWordForWindows(const TLoadState& state) {
  if (state.Limit < 32 || state.FileSize < 128) return false;
  const uint16_t ident = Word16(state.Buffer);
  const uint16_t fib = Word16(state.Buffer + 2);
  return (ident == 0xA59B || ident == 0xA5DB) && fib > 0 && fib < 101;
}

bool IsWrite(const TLoadState& state) {
  if (state.FileSize <= 0 || state.FileSize % 128 != 0 || !HasWriteHeader(state)) return false;
  if (IsWordForDos(state)) return false;
  if (Word16(state.Buffer + 96) != 0) return true;
  // Files whose page count is left 0: the text and the paragraph pages must lie in the file.
  const int64_t pnPara = Word16(state.Buffer + 18);
  const int64_t fcMac = Word32(state.Buffer + 14);
  return pnPara >= 1 && pnPara < state.FileSize / 128 && fcMac >= 128 && fcMac <= pnPara * 128;
}

}  // namespace

int32_t RtfPrefixLength(const TLoadState& state) {
  int32_t length = 0;
  if (state.Limit >= 3 && state.Buffer[0] == 0xEF && state.Buffer[1] == 0xBB && state.Buffer[2] == 0xBF) length = 3;
  while (length < state.Limit) {
    const uint8_t c = state.Buffer[length];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    ++length;
  }
  return length;
}

bool CheckFormat(int32_t format, TLoadState& state) {
  switch (format) {
    case kFormatRtf: return IsRtf(state);
    case kFormatWordBinary: return IsWordBinaryFile(state);
    case kFormatDocx: return OpenPackage(state) && IsDocxPackage(state);
    case kFormatOdt: return OpenPackage(state) && IsOdtPackage(state);
    case kFormatEncrypted: return IsEncrypted(state);
    case kFormatWrite: return IsWrite(state);
    default: return format >= kFormatPlainText;
  }
}

int32_t DetectFormat(TLoadState& state) {
  for (const int32_t format : {kFormatWrite, kFormatEncrypted, kFormatOdt, kFormatDocx, kFormatWordBinary, kFormatRtf})
    if (CheckFormat(format, state)) return format;
  return kFormatPlainText;
}

bool LooksBinary(const TLoadState& state) {
  // UTF-16 text is full of zero bytes; its byte-order mark tells it from binary data.
  if (state.Limit >= 2 && ((state.Buffer[0] == 0xFF && state.Buffer[1] == 0xFE) ||
                           (state.Buffer[0] == 0xFE && state.Buffer[1] == 0xFF)))
    return false;
  for (int32_t i = 0; i < state.Limit; ++i) {
    const uint8_t c = state.Buffer[i];
    if (c <= 8 || (c >= 17 && c <= 30)) return true;
  }
  return false;
}

bool OpenPackage(TLoadState& state) {
  if (state.Package) return true;
  if (!state.FromFile() || state.Limit < 4 || std::memcmp(state.Buffer, "PK\x03\x04", 4) != 0) return false;
  // Entries are read from the document's open file at their offsets; the window stays as it is.
  auto package = std::make_unique<TZipArchive>(*state.SourceFile());
  if (!package->Open()) return false;
  state.Package = std::move(package);
  return true;
}

bool IsDocxPackage(TLoadState& state) {
  if (!state.Package) return false;
  std::string types;
  if (!state.Package->Extract(state.Package->Find("[Content_Types].xml"), types, kMaxContentTypesSize)) return false;
  return types.find("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml") !=
             std::string::npos ||
         types.find("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml") !=
             std::string::npos;
}

TUnreadKind UnreadKindOf(TLoadState& state) {
  if (state.FromFile() && IsWordForDos(state)) return TUnreadKind::WordForDos;
  if (state.FromFile() && IsEarlyWordForWindows(state)) return TUnreadKind::EarlyWordForWindows;
  if (state.FromFile() && HasCompoundFileSignature(state.Buffer, state.Limit)) {
    TCompoundFile storage(*state.SourceFile());
    return storage.Open() && storage.FindStream(u"EncryptedPackage") >= 0 ? TUnreadKind::EncryptedPackage
                                                                          : TUnreadKind::None;
  }
  std::string types;
  if (!OpenPackage(state) ||
      !state.Package->Extract(state.Package->Find("[Content_Types].xml"), types, kMaxContentTypesSize))
    return TUnreadKind::None;
  return types.find("application/vnd.ms-word.document.macroEnabled.main+xml") != std::string::npos ||
                 types.find("application/vnd.ms-word.template.macroEnabledTemplate.main+xml") != std::string::npos
             ? TUnreadKind::MacroPackage
             : TUnreadKind::None;
}

bool IsOdtPackage(TLoadState& state) {
  if (!state.Package) return false;
  std::string mimeType;
  return state.Package->Extract(state.Package->Find("mimetype"), mimeType, kOdtMimeType.size()) &&
         mimeType == kOdtMimeType;
}

bool IsWordBinaryFile(TLoadState& state) {
  if (state.WordCheck == TWordCheck::IsWord) return true;
  if (state.WordCheck == TWordCheck::IsNotWord) return false;
  state.WordCheck = TWordCheck::IsNotWord;
  if (!state.FromFile() || !HasCompoundFileSignature(state.Buffer, state.Limit)) return false;

  // The storage is read through the document's own open file; nothing needs reopening.
  auto storage = std::make_unique<TCompoundFile>(*state.SourceFile());
  if (!storage->Open()) return false;
  const int stream = storage->FindStream(u"WordDocument");
  if (stream < 0) return false;
  std::memset(state.WordHeader, 0, sizeof state.WordHeader);
  const int64_t read = storage->ReadStream(stream, 0, state.WordHeader, kWordHeaderSize);
  if (read < 4) return false;
  const uint16_t ident = Word16(state.WordHeader);
  if ((ident != 0xA5DC && ident != 0xA5EC) || Word16(state.WordHeader + 2) <= 100) return false;
  state.Storage = std::move(storage);
  state.WordStream = stream;
  state.WordCheck = TWordCheck::IsWord;
  return true;
}

std::string ToBackslashPath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '/', '\\');
  for (size_t at; (at = result.find("\\\\")) != std::string::npos;) result.erase(at, 1);
  return result;
}
