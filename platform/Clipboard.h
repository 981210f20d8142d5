#pragma once
// The system clipboard as the program sees it: a list of offered formats, each a logical id
// with bytes of a fixed meaning, read on demand and replaced as one set. The toolkit backend
// maps the ids to MIME types; tests use the in-memory clipboard.
//
// What the bytes of each id hold:
//   cfText         8-bit text in the Windows-1252 page (no terminating zero required)
//   cfUnicodeText  UTF-16 little-endian text (no terminating zero required)
//   cfRichText     an RTF document
//   cfHtml         a CF_HTML block: the offset header, then the page
//   cfBitmap       a PNG or JPEG image file
//   cfHDrop        local file paths in UTF-8, each followed by one zero byte
//   the program's own ids  their bytes as written
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum TClipFormat : int32_t {
  cfText = 1,
  cfBitmap = 2,
  cfMetafilePict = 3,
  cfDib = 8,
  cfPalette = 9,
  cfUnicodeText = 13,
  cfEnhMetafile = 14,
  cfHDrop = 15,
  cfLocale = 16,
  // Named formats.
  cfRichText = 0xC001,
  cfHtml = 0xC002,
  cfColumnBlock = 0xC003,
  cfNonWholeWords = 0xC004,
  cfTableSelectionType = 0xC005,
  cfClipLibrary = 0xC006,
  cfFileGroupDescriptor = 0xC007,
  cfFileContents = 0xC008,
};

// The registered name of a named format ("Rich Text Format" ...); empty for the numbered ones.
const char* ClipFormatName(int32_t format);

// One format and its bytes, as a copy offers them.
using TClipItem = std::pair<int32_t, std::string>;

class TClipboard {
public:
  virtual ~TClipboard();
  // Takes the clipboard for a read or write; false while another program holds it.
  virtual bool Acquire() = 0;
  virtual void Release() = 0;
  // The formats offered now, in the order offered, each once.
  virtual std::vector<int32_t> OfferedFormats() = 0;
  // The bytes of an offered format, fetched now; false when it cannot be read.
  virtual bool ReadFormat(int32_t format, std::string& bytes) = 0;
  // Replaces the whole content with these formats at once; an empty list empties it.
  virtual void Publish(const std::vector<TClipItem>& items) = 0;
  // Changes with every new content, from this program or another.
  virtual uint32_t SequenceNumber() = 0;
  // The content is the one this program published last.
  virtual bool OwnsContent() = 0;
};

// The clipboard held in memory, for tests and for runs without a display.
class TMemoryClipboard final : public TClipboard {
public:
  bool Acquire() override;
  void Release() override;
  std::vector<int32_t> OfferedFormats() override;
  bool ReadFormat(int32_t format, std::string& bytes) override;
  void Publish(const std::vector<TClipItem>& items) override;
  uint32_t SequenceNumber() override { return FSequence; }
  bool OwnsContent() override { return FOwned; }

  // Another program puts its content there.
  void SetForeignContent(const std::vector<TClipItem>& items);
  const std::vector<TClipItem>& Items() const { return FItems; }
  // Acquire fails this many more times (another program holds the clipboard).
  int BusyCount = 0;
  bool Held() const { return FHeld; }

private:
  std::vector<TClipItem> FItems;
  uint32_t FSequence = 1;
  bool FOwned = false;
  bool FHeld = false;
};
