#pragma once
// The clipboard as paste reads it: the window subsystem's clipboard manager registers itself
// at start-up; a clipboard paste without one is an error that names it. Format ids are those
// of platform/Clipboard.h.
#include <cstdint>
#include <string>

// Data kinds of GetDataKind.
enum TClipDataKind : int32_t { cdkNone = 0, cdkText = 1, cdkRichText = 2, cdkPicture = 3, cdkFiles = 4 };

class TPasteClipboard {
public:
  virtual ~TPasteClipboard();
  // Open retries until the clipboard is free or timeoutMs has passed; queries read the formats
  // that Open found.
  virtual bool Open(int32_t timeoutMs) = 0;
  virtual void Close() = 0;
  virtual bool HasFormat(int32_t format) const = 0;
  virtual int32_t GetDataKind() const = 0;
  bool HasPasteableData() const { return GetDataKind() != cdkNone; }
  bool HasPlainTextOnly() const { return GetDataKind() == cdkText; }
  // -1 when no text is offered; UTF-16 text is preferred to 8-bit text.
  virtual int32_t FindTextFormat() = 0;
  virtual int32_t GetPasteFormat() = 0;
  // The bytes of a format; false when it is not offered or cannot be read.
  virtual bool GetData(int32_t format, std::string& bytes) = 0;
  // The format's bytes or, without them, those of the first offered format of the fallback
  // list, whose id is stored back.
  virtual bool GetDataOrFallback(int32_t& format, std::string& bytes) = 0;
  // The language of the offered text (its locale entry; a bare primary language gets the
  // default sub-language); 0 when none is offered.
  virtual int32_t GetClipboardLocale() = 0;
  // The offered web content and its "SourceURL:" value.
  virtual void ParseHtmlClip() = 0;
  virtual const std::string& HtmlSource() const = 0;
  virtual const std::string& HtmlSourceUrl() const = 0;
};

void RegisterPasteClipboard(TPasteClipboard* clipboard);
TPasteClipboard& PasteClipboard();
