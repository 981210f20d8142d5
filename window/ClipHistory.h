#pragma once
// The clipboard history: the last contents of the clipboard, newest first, each kept in a file
// of the private temporary folder (content copied from an encrypted document in memory only)
// with the short text the history menu shows for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

class TClipboardManager;

// The format of an item that could not be read.
inline constexpr int32_t kNoClipData = static_cast<int32_t>(0x80000000u);

class TClipHistoryItem {
public:
  // Reads the format (or the first of the fallback formats) from the open manager. With
  // inMemory the data never reaches a file. clipCounter numbers the items without text.
  TClipHistoryItem(TClipboardManager& manager, int32_t format, int32_t& clipCounter, bool inMemory);
  // The file goes with the item.
  ~TClipHistoryItem();
  TClipHistoryItem(const TClipHistoryItem&) = delete;
  TClipHistoryItem& operator=(const TClipHistoryItem&) = delete;

  int32_t Format() const { return FFormat; }
  const WideString& DisplayText() const { return FDisplayText; }
  const std::string& HtmlSource() const { return FHtmlSource; }
  const std::string& SourceUrl() const { return FSourceUrl; }
  const std::string& FileName() const { return FFileName; }
  // The stored data as the clipboard offered it: texts up to their terminating zero, a file
  // list as its paths, everything else at its stored length. False when it cannot be read.
  bool LoadData(std::string& bytes) const;

private:
  std::string FFileName;
  bool FInMemory = false;
  std::string FMemory;
  int32_t FFormat = kNoClipData;
  WideString FDisplayText;
  std::string FHtmlSource;
  std::string FSourceUrl;
};

// The text the history shows for a clipboard text (UTF-16): its first non-blank line within the
// first 75 characters, in quotes, with "..." when the text is longer; empty for a blank text.
WideString ClipDisplayText(const WideString& text);

// A file list (local paths, each followed by a zero byte) as a uri-list and back.
std::string FileListToUriList(const std::string& paths);
std::string UriListToFileList(const std::string& uriList);
