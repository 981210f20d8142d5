/*
 * Stores one clipboard content per item and gives it back in the clipboard's form. The constructor
 * reads the data through the manager, puts it in a temporary file or in memory, and then derives
 * the menu text and the HTML source. LoadData reads the stored data back, and the destructor
 * deletes the file. The format is set only once the data is stored, so an item still at
 * kNoClipData has nothing to load. File lists are converted to URI text for storing and back again
 * on loading.
 */
#include "window/ClipHistory.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

#include "core/DataLocations.h"
#include "core/HexDigits.h"
#include "platform/CodePage.h"
#include "window/ClipboardManager.h"

namespace {

constexpr size_t kDisplayChars = 75;

WideString Widen(const std::string& text) {
  WideString wide;
  for (const char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

// Pairs are read low byte first, so 41 00 is "A"; an odd byte at the end is dropped.
WideString Utf16Of(const std::string& bytes) {
  WideString text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

bool IsPictureFormat(int32_t format) { return format == cfBitmap || format == cfDib || format == cfEnhMetafile; }

// "%20" for the characters a URI path may not hold as they are.
std::string EscapePath(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Each byte is escaped by itself, so a character of several bytes becomes several escapes.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

WideString ClipDisplayText(const WideString& whole) {
  // Without a zero, find gives npos, the largest size, and the minimum falls back to 75.
  WideString text = whole.substr(0, std::min(whole.find(u'\0'), kDisplayChars));
  size_t first = 0;
  while (first < text.size() && text[first] <= u' ') ++first;
  text.erase(0, first);
  size_t cut = text.find(u'\r');
  if (cut == WideString::npos) cut = text.find(u'\n');
  if (cut != WideString::npos) text.resize(cut);
  first = 0;
  while (first < text.size() && text[first] <= u' ') ++first;
  text.erase(0, first);
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  if (text.empty()) return text;
  // Measured on the whole text, not on the line shown: "one\r\ntwo" appears as "one" without dots,
  // since it is no longer than 75 characters.
  const size_t length = std::min(whole.find(u'\0'), whole.size());
  if (length > kDisplayChars) text += u"...";
  return u"\"" + text + u"\"";
}

std::string FileListToUriList(const std::string& paths) {
  std::string out;
  size_t start = 0;
  while (start < paths.size()) {
    size_t end = paths.find('\0', start);
    if (end == std::string::npos) end = paths.size();
    if (end > start) out += "file://" + EscapePath(paths.substr(start, end - start)) + "\r\n";
    start = end + 1;
  }
  return out;
}

std::string UriListToFileList(const std::string& uriList) {
  std::string out;
  size_t start = 0;
  while (start < uriList.size()) {
    size_t end = uriList.find('\n', start);
    if (end == std::string::npos) end = uriList.size();
    std::string line = uriList.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.rfind("file://", 0) != 0) continue;
    std::string path;
    for (size_t i = 7; i < line.size(); ++i) {
      // A percent sign without two hexadecimal digits after it is kept as it stands.
      if (line[i] == '%' && i + 2 < line.size() && HexDigitOf(line[i + 1]) >= 0 && HexDigitOf(line[i + 2]) >= 0) {
        path += static_cast<char>(HexDigitOf(line[i + 1]) * 16 + HexDigitOf(line[i + 2]));
        i += 2;
      } else {
        path += line[i];
      }
    }
    out += path;
    out += '\0';
  }
  return out;
}

TClipHistoryItem::TClipHistoryItem(TClipboardManager& manager, int32_t format, int32_t& clipCounter, bool inMemory)
    : FInMemory(inMemory) {
  std::string bytes;
  // Handed to the manager and used afterwards as the format found, which may be a fallback instead
  // of the one asked for.
  int32_t read = format;
  if (!manager.GetDataOrFallback(read, bytes)) return;
  // A file list is kept as uri-list text, so that its paths survive as they are.
  std::string stored = read == cfHDrop ? FileListToUriList(bytes) : bytes;
  if (FInMemory) {
    FMemory = std::move(stored);
  } else {
    FFileName = UniqueTempFileNameOfKind(0);
    if (FFileName.empty()) return;
    std::ofstream file(FFileName, std::ios::binary | std::ios::trunc);
    file.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    // FFileName stays set on failure, so the destructor still removes what was written.
    if (!file) return;
  }
  FFormat = read;
  // The text shown: the clipboard's text, else a numbered name.
  std::string text;
  if (manager.HasFormat(cfUnicodeText) && manager.GetData(cfUnicodeText, text))
    FDisplayText = ClipDisplayText(Utf16Of(text));
  else if (manager.HasFormat(cfText) && manager.GetData(cfText, text))
    FDisplayText = ClipDisplayText(CodePageToWide(1252, text));
  if (FDisplayText.empty()) {
    // The counter belongs to the caller and goes up only for items without text, so items with
    // text leave no gaps in the numbers.
    ++clipCounter;
    const bool picture = IsPictureFormat(read) || manager.HasFormat(cfBitmap) || manager.HasFormat(cfDib);
    char name[40];
    std::snprintf(name, sizeof name, picture ? "Clip %d (picture)" : "Clip %d", clipCounter);
    FDisplayText = Widen(name);
  }
  manager.ParseHtmlClip();
  FHtmlSource = manager.HtmlSource();
  FSourceUrl = manager.HtmlSourceUrl();
  // Cleared only after both strings have been taken from the manager.
  manager.ClearHtmlClip();
}

TClipHistoryItem::~TClipHistoryItem() {
  if (FFileName.empty()) return;
  // With an error code, remove reports a failure without throwing, which a destructor must not do.
  std::error_code error;
  std::filesystem::remove(FFileName, error);
}

bool TClipHistoryItem::LoadData(std::string& bytes) const {
  bytes.clear();
  if (FFormat == kNoClipData) return false;
  if (FInMemory) {
    bytes = FMemory;
  } else {
    std::ifstream file(FFileName, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  switch (FFormat) {
    case cfText: bytes.resize(std::min(bytes.find('\0'), bytes.size())); break;
    case cfUnicodeText:
      // Steps by whole units: the bytes 41 00 00 41 hold two adjacent zeros but no terminating
      // zero.
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
          bytes.resize(i);
          break;
        }
      break;
    case cfHDrop: bytes = UriListToFileList(bytes); break;
    default: break;
  }
  return true;
}
