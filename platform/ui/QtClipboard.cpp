/*
 * Translates between the program's numbered clipboard formats and Qt's MIME data, in both
 * directions. MimeDataFormats lists what a data object offers and ReadMimeDataFormat fetches the
 * bytes of one format; MimeDataItems runs the two together to take a copy. MimeDataOf goes the
 * other way, and Publish hands its result to the system clipboard. The free functions take the
 * data object as an argument, so they work on a drop's data as well. TQtClipboard adds a counter
 * of content changes, by which it tells whether the clipboard still holds what it published.
 */
#include "platform/ui/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "platform/CfHtml.h"
#include "platform/CodePage.h"

namespace {

// The order matters: FirstOf reads the earliest of these that is present, so text/rtf wins over
// the other two names.
constexpr const char* kRichTextTypes[] = {"text/rtf", "application/rtf", "text/richtext"};
constexpr const char* kImageTypes[] = {"image/png", "image/jpeg", "image/bmp", "application/x-qt-image"};

struct TPrivateType {
  int32_t Format;
  const char* Mime;
};
// One table serves both directions, so a private format written by MimeDataOf is found again under
// the same name by MimeDataFormats and ReadMimeDataFormat.
constexpr TPrivateType kPrivateTypes[] = {
    {cfColumnBlock, "application/x-quillora-column-block"},
    {cfNonWholeWords, "application/x-quillora-non-whole-words"},
    {cfTableSelectionType, "application/x-quillora-table-selection-type"},
    {cfClipLibrary, "application/x-quillora-cliplib"},
};

// Parameters after a semicolon are accepted, as in "text/plain;charset=utf-8", but a longer type
// name that merely starts with text/plain is not.
bool IsPlainTextType(const QString& type) {
  return type == QLatin1String("text/plain") || type.startsWith(QLatin1String("text/plain;"));
}

bool HasLocalFile(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Several MIME types can lead to one format (text/rtf and application/rtf, say); the list keeps
// one entry, at the place where it was first met.
void AddOnce(std::vector<int32_t>& formats, int32_t format) {
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
}

std::string Bytes(const QByteArray& data) { return std::string(data.constData(), static_cast<size_t>(data.size())); }

QByteArray ToQt(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The first of the types that the data holds.
template <size_t N>
QString FirstOf(const QMimeData& data, const char* const (&types)[N]) {
  for (const char* type : types)
    if (data.hasFormat(QLatin1String(type))) return QLatin1String(type);
  return {};
}

std::u16string Utf16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

TQtClipboard::TQtClipboard() {
  // FContext ties the connection to this object's life: when it is destroyed with the clipboard
  // object, Qt drops the connection and the lambda can no longer reach a dead this.
  QObject::connect(&Clipboard(), &QClipboard::dataChanged, &FContext, [this] { ++FSequence; });
}

TQtClipboard::~TQtClipboard() = default;

QClipboard& TQtClipboard::Clipboard() const { return *QGuiApplication::clipboard(); }

// Zero means nothing of ours is published; FSequence starts at 1, so the two cannot match at the
// start. If publishing brings the counter to 2, both are 2 and the content is ours; a later change
// makes it 3 and ownership ends.
bool TQtClipboard::OwnsContent() { return FPublishedSequence != 0 && FPublishedSequence == FSequence; }

std::vector<int32_t> TQtClipboard::OfferedFormats() { return MimeDataFormats(Clipboard().mimeData()); }

bool TQtClipboard::ReadFormat(int32_t format, std::string& bytes) {
  return ReadMimeDataFormat(Clipboard().mimeData(), format, bytes);
}

std::vector<TClipItem> MimeDataItems(const QMimeData* data) {
  std::vector<TClipItem> items;
  for (const int32_t format : MimeDataFormats(data)) {
    std::string bytes;
    // A format can be offered and still fail to read, such as a picture that does not decode; it
    // is left out instead of being stored empty.
    if (ReadMimeDataFormat(data, format, bytes)) items.emplace_back(format, std::move(bytes));
  }
  return items;
}

std::vector<int32_t> MimeDataFormats(const QMimeData* data) {
  std::vector<int32_t> formats;
  if (!data) return formats;
  for (const QString& type : data->formats()) {
    const QByteArray latin = type.toLatin1();
    if (std::any_of(std::begin(kRichTextTypes), std::end(kRichTextTypes), [&](const char* t) { return latin == t; })) {
      AddOnce(formats, cfRichText);
    } else if (type == QLatin1String("text/html")) {
      AddOnce(formats, cfHtml);
    } else if (IsPlainTextType(type)) {
      AddOnce(formats, cfUnicodeText);
      // Qt hands out the same text for both ids: ReadMimeDataFormat gives it as UTF-16 for one and
      // in code page 1252 for the other.
      AddOnce(formats, cfText);
    } else if (std::any_of(std::begin(kImageTypes), std::end(kImageTypes), [&](const char* t) { return latin == t; })) {
      AddOnce(formats, cfBitmap);
    } else if (type == QLatin1String("text/uri-list")) {
      // A list of web links alone is not a file list, so the format is offered when at least one
      // entry is a local file.
      if (HasLocalFile(*data)) AddOnce(formats, cfHDrop);
    } else {
      for (const TPrivateType& own : kPrivateTypes)
        if (latin == own.Mime) AddOnce(formats, own.Format);
    }
  }
  return formats;
}

// Clears bytes first, so a format that is absent leaves no old content behind. A null data object
// or an unknown format answers false.
bool ReadMimeDataFormat(const QMimeData* data, int32_t format, std::string& bytes) {
  bytes.clear();
  if (!data) return false;
  switch (format) {
    case cfRichText: {
      const QString type = FirstOf(*data, kRichTextTypes);
      if (type.isEmpty()) return false;
      bytes = Bytes(data->data(type));
      // Some programs end the text with a zero byte.
      if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
      return true;
    }
    case cfHtml: {
      if (!data->hasHtml()) return false;
      const QByteArray source = data->data(QStringLiteral("text/x-moz-url-priv"));
      // The address comes as UTF-16 from the browsers that offer it.
      std::string sourceUrl;
      if (!source.isEmpty()) {
        // UTF-16 is recognised by an even length and a zero second byte: "ht" arrives as the four
        // bytes h, 0, t, 0 and is read as two units. Anything else is read as UTF-8.
        const QString url = source.size() % 2 == 0 && source.size() > 1 && source[1] == '\0'
                                ? QString::fromUtf16(reinterpret_cast<const char16_t*>(source.constData()), source.size() / 2)
                                : QString::fromUtf8(source);
        // Just the first line is kept as the address; trimming also removes a carriage return
        // before the line break.
        sourceUrl = url.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
      }
      bytes = MakeCfHtml(data->html().toStdString(), sourceUrl);
      return true;
    }
    case cfUnicodeText: {
      if (!data->hasText()) return false;
      const std::u16string text = Utf16(data->text());
      // Two bytes per UTF-16 unit and no closing zero: "Hi" gives 4 bytes.
      bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
      return true;
    }
    case cfText:
      if (!data->hasText()) return false;
      bytes = WideToCodePage(1252, Utf16(data->text()));
      return true;
    case cfBitmap: {
      // PNG and JPEG data pass through byte for byte, without being decoded and packed again; PNG
      // is taken first when both are there.
      for (const char* type : {"image/png", "image/jpeg"})
        if (data->hasFormat(QLatin1String(type))) {
          bytes = Bytes(data->data(QLatin1String(type)));
          return !bytes.empty();
        }
      // Other images (a BMP, Qt's own) go on as PNG.
      const QImage image = qvariant_cast<QImage>(data->imageData());
      if (image.isNull()) return false;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) return false;
      bytes = Bytes(png);
      return true;
    }
    case cfHDrop: {
      for (const QUrl& url : data->urls())
        if (url.isLocalFile()) {
          bytes += url.toLocalFile().toStdString();
          // A zero byte follows each path, the last one included, and links that are not local
          // files are skipped. MimeDataOf splits the list at the same zero bytes.
          bytes += '\0';
        }
      return !bytes.empty();
    }
    default:
      for (const TPrivateType& own : kPrivateTypes)
        if (own.Format == format && data->hasFormat(QLatin1String(own.Mime))) {
          bytes = Bytes(data->data(QLatin1String(own.Mime)));
          return true;
        }
      return false;
  }
}

void TQtClipboard::Publish(const std::vector<TClipItem>& items) {
  if (items.empty()) {
    Clipboard().clear();
    // Zero marks the emptied clipboard as not ours, whatever the counter reads.
    FPublishedSequence = 0;
    return;
  }
  Clipboard().setMimeData(MimeDataOf(items));
  // Read after setMimeData, so that a change notice raised during that call is already counted.
  // Taken before it, our own notice would look like a foreign change.
  FPublishedSequence = FSequence;
}

QMimeData* MimeDataOf(const std::vector<TClipItem>& items) {
  auto data = std::make_unique<QMimeData>();
  bool hasUnicode = false;
  // Found before the main loop so that the order of the items does not matter: both text formats
  // set the same plain text, and the 1252 form must not replace the fuller Unicode one.
  for (const TClipItem& item : items) hasUnicode = hasUnicode || item.first == cfUnicodeText;
  for (const auto& [format, bytes] : items) {
    switch (format) {
      case cfRichText: {
        std::string text = bytes;
        if (!text.empty() && text.back() == '\0') text.pop_back();
        data->setData(QStringLiteral("text/rtf"), ToQt(text));
        break;
      }
      case cfHtml: data->setHtml(QString::fromUtf8(ToQt(PageOfCfHtml(bytes)))); break;
      case cfUnicodeText:
        data->setText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size() / 2)));
        break;
      case cfText: {
        if (hasUnicode) break;
        const std::u16string text = CodePageToWide(1252, bytes);
        data->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        break;
      }
      case cfBitmap: {
        // A JPEG file starts with the bytes FF D8; all other picture bytes go out labelled as PNG.
        const bool jpeg = bytes.size() > 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8;
        data->setData(jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"), ToQt(bytes));
        break;
      }
      case cfHDrop: {
        QList<QUrl> urls;
        size_t start = 0;
        while (start < bytes.size()) {
          size_t end = bytes.find('\0', start);
          // The last path may lack its zero byte; it then runs to the end of the data. Empty
          // entries, as from a doubled zero at the end, are skipped.
          if (end == std::string::npos) end = bytes.size();
          if (end > start) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(bytes.substr(start, end - start))));
          start = end + 1;
        }
        data->setUrls(urls);
        break;
      }
      default:
        for (const TPrivateType& own : kPrivateTypes)
          if (own.Format == format) data->setData(QLatin1String(own.Mime), ToQt(bytes));
        break;
    }
  }
  // Ownership passes to the caller; Publish passes it on to the Qt clipboard, which deletes the
  // object.
  return data.release();
}
