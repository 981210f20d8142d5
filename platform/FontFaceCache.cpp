#include "platform/FontFaceCache.h"

#include <charconv>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/WholeFiles.h"
#include "platform/XdgDirs.h"

namespace {

// The number goes up whenever what is read from a face changes, so that older entries go.
constexpr std::string_view kFaceCacheHeader = "quillora font faces 1";
// Far more than any installation has: a larger file is not one of ours.
constexpr int64_t kFaceCacheLimit = 64 << 20;
constexpr size_t kFaceCacheFields = 12;

template <typename T>
bool ParseFaceNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A value written on a cache line must not hold its separators.
bool FitsOnFaceLine(std::string_view text) {
  return text.find_first_of("\t\n\r") == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

bool ParseFaceLine(std::string_view line, TFaceInfo& face) {
  std::string_view fields[kFaceCacheFields];
  size_t count = 0;
  bool ended = false;  // the last field taken ends the line
  while (count < kFaceCacheFields && !ended) {
    const size_t tab = line.find('\t');
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) ended = true;
    else line.remove_prefix(tab + 1);
  }
  // The family comes last and holds no tab, so a line with more fields is not an entry.
  if (count != kFaceCacheFields || !ended || fields[0] != "face") return false;
  int italic = 0, symbol = 0, pitch = 0;
  if (!ParseFaceNumber(fields[2], face.Index) || !ParseFaceNumber(fields[3], face.FileTime) ||
      !ParseFaceNumber(fields[4], face.FileSize) || !ParseFaceNumber(fields[5], face.Revision) ||
      !ParseFaceNumber(fields[6], face.WeightClass) || !ParseFaceNumber(fields[7], italic) ||
      !ParseFaceNumber(fields[8], symbol) || !ParseFaceNumber(fields[9], pitch))
    return false;
  // What the writer would not write is not read either (a name with a NUL or a carriage return).
  if (!FitsOnFaceLine(fields[1]) || !FitsOnFaceLine(fields[11])) return false;
  if (fields[1].empty() || fields[1][0] != '/' || face.Index < 0 || face.FileSize < 0 || face.WeightClass < 1 ||
      face.WeightClass > 1000 || italic < 0 || italic > 1 || symbol < 0 || symbol > 1 || pitch < 0 || pitch > 255)
    return false;
  face.File = std::string(fields[1]);
  face.Italic = italic != 0;
  face.Symbol = symbol != 0;
  face.PitchAndFamily = static_cast<uint8_t>(pitch);
  face.Charsets.clear();
  std::string_view charsets = fields[10];
  while (!charsets.empty()) {
    const size_t comma = charsets.find(',');
    int charset = 0;
    if (!ParseFaceNumber(charsets.substr(0, comma), charset) || charset < 0 || charset > 255) return false;
    face.Charsets.push_back(static_cast<uint8_t>(charset));
    if (comma == std::string_view::npos) break;
    charsets.remove_prefix(comma + 1);
  }
  // Every face offers at least one charset (the ANSI one when its table names none).
  if (face.Charsets.empty()) return false;
  face.Family = std::string(fields[11]);
  face.FcFamilies.clear();
  return true;
}

}  // namespace

std::filesystem::path FontFaceCacheFile() { return XdgCacheHome() / "quillora" / "font-faces"; }

std::vector<TFaceInfo> ParseFontFaceCache(std::string_view text) {
  std::vector<TFaceInfo> faces;
  const size_t first = text.find('\n');
  if (first == std::string_view::npos || text.substr(0, first) != kFaceCacheHeader) return faces;
  text.remove_prefix(first + 1);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // A last line without its end was cut short.
    if (end == std::string_view::npos) break;
    TFaceInfo face;
    if (ParseFaceLine(text.substr(0, end), face)) faces.push_back(std::move(face));
    text.remove_prefix(end + 1);
  }
  return faces;
}

std::string FormatFontFaceCache(const std::vector<const TFaceInfo*>& faces) {
  std::string text(kFaceCacheHeader);
  text += '\n';
  for (const TFaceInfo* face : faces) {
    if (!face || face->File.empty() || face->File[0] != '/' || !FitsOnFaceLine(face->File) ||
        !FitsOnFaceLine(face->Family) || face->Charsets.empty())
      continue;
    text += "face\t" + face->File + '\t' + std::to_string(face->Index) + '\t' + std::to_string(face->FileTime) + '\t' +
            std::to_string(face->FileSize) + '\t' + std::to_string(face->Revision) + '\t' +
            std::to_string(face->WeightClass) + '\t' + (face->Italic ? "1" : "0") + '\t' + (face->Symbol ? "1" : "0") +
            '\t' + std::to_string(face->PitchAndFamily) + '\t';
    for (size_t i = 0; i < face->Charsets.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(face->Charsets[i]);
    }
    text += '\t' + face->Family + '\n';
  }
  return text;
}

std::vector<TFaceInfo> ReadFontFaceCache(const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadWholeFile(file, kFaceCacheLimit, bytes)) return {};
  return ParseFontFaceCache(bytes);
}

bool WriteFontFaceCache(const std::filesystem::path& file, const std::vector<const TFaceInfo*>& faces) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  return SaveFileAtomically(file, FormatFontFaceCache(faces), 0600) == 0;
}
