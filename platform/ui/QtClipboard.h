#pragma once
// The system clipboard through Qt: formats map to MIME types ("Rich Text Format" to text/rtf,
// CF_HTML to text/html without its header, both text ids to text/plain, pictures to image/png,
// file lists to text/uri-list, the program's own formats to application/x-quillora-...).
// Bytes are fetched when asked for; one Publish puts all formats into one QMimeData.
#include <QObject>

#include "platform/Clipboard.h"

class QClipboard;
class QMimeData;

// The formats a MIME data object offers in the program's terms, the bytes of one of them, and
// all of them at once (a copy that outlives the object: a drop's data is gone once its event
// returns).
std::vector<int32_t> MimeDataFormats(const QMimeData* data);
bool ReadMimeDataFormat(const QMimeData* data, int32_t format, std::string& bytes);
std::vector<TClipItem> MimeDataItems(const QMimeData* data);
// A new MIME data object holding the formats (the caller owns it).
QMimeData* MimeDataOf(const std::vector<TClipItem>& items);

class TQtClipboard final : public TClipboard {
public:
  TQtClipboard();
  ~TQtClipboard() override;
  bool Acquire() override { return true; }
  void Release() override {}
  std::vector<int32_t> OfferedFormats() override;
  bool ReadFormat(int32_t format, std::string& bytes) override;
  void Publish(const std::vector<TClipItem>& items) override;
  uint32_t SequenceNumber() override { return FSequence; }
  bool OwnsContent() override;

private:
  QClipboard& Clipboard() const;
  QObject FContext;
  uint32_t FSequence = 1;
  uint32_t FPublishedSequence = 0;
};
