#include "editing/PasteSources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/DataLocations.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "core/Url.h"
#include "document/DocObject.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ContentStream.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/EditingServices.h"
#include "editing/Formatting.h"
#include "editing/ImportDocument.h"
#include "editing/InsertFile.h"
#include "editing/PasteClipboard.h"
#include "editing/PasteData.h"
#include "editing/Typing.h"
#include "platform/CfHtml.h"
#include "platform/Clipboard.h"

namespace {

// The text formats and RTF are read as documents; everything else is a picture.
bool IsTextFormat(int32_t format) {
  return format == cfText || format == cfUnicodeText || format == cfRichText || format == cfFileGroupDescriptor;
}

// UTF-16 text up to its first zero character, with its byte-order mark.
std::string UnicodeClip(const std::string& bytes) {
  std::string text = "\xFF\xFE";
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') break;
    text += bytes[i];
    text += bytes[i + 1];
  }
  return text;
}

// The story of the paragraph is not the main text.
bool InSecondaryStory(const TDoc& doc, int32_t par) { return doc.StoryOfPar(par) != stMain; }

// Reads the clip's bytes into the temporary document: RTF for "Rich Text Format", plain text
// otherwise.
void ReadClipBytes(TPasteState& state, const std::string& bytes, const TDocPos& pos) {
  TClipReadRequest request;
  request.PlainText = state.Result.Format != cfRichText;
  request.SourceUrl = state.HtmlSourceUrl;
  request.SecondaryStory = InSecondaryStory(state.Target, pos.Par);
  TMemory memory;
  memory.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (!RichTextMemory().ReadClip(*state.Temp, memory, request)) {
    state.Result.Failed = true;
    return;
  }
  state.Result.ParagraphCount = request.ParCount;
  state.Result.TableSelectionType = request.TableSelectionType;
}

// The clip's text or RTF from the buffer or the clipboard.
void LoadClipboardText(TPasteState& state, const TDocPos& pos) {
  std::string bytes;
  if (state.Data.SourceKind == psRichTextBuffer) {
    if (!state.Data.Buffer) {
      state.Result.Failed = true;
      return;
    }
    bytes.assign(reinterpret_cast<const char*>(state.Data.Buffer->Data()), static_cast<size_t>(state.Data.Buffer->Size()));
  } else if (state.Result.Format == cfFileGroupDescriptor) {
    // A dragged link: the address of the shortcut it carries is the text.
    std::string shortcut;
    if (PasteClipboard().GetData(cfFileContents, shortcut)) state.ShortcutUrl = InternetShortcutUrl(shortcut);
    if (state.ShortcutUrl.empty()) {
      state.Result.Failed = true;
      return;
    }
    bytes = state.ShortcutUrl;
  } else {
    int32_t format = state.Result.Format;
    if (!PasteClipboard().GetDataOrFallback(format, bytes)) {
      state.Result.Failed = true;
      return;
    }
    state.Result.Format = format;
    if (format == cfUnicodeText) {
      bytes = UnicodeClip(bytes);
    } else if (format == cfText) {
      const size_t zero = bytes.find('\0');
      if (zero != std::string::npos) bytes.resize(zero);
    }
  }
  ReadClipBytes(state, bytes, pos);
}

// A file of the private temporary folder, made exclusively, removed however the paste ends.
class TPrivateTempFile {
public:
  TPrivateTempFile() : FName(UniqueTempFileName(".tmp")) {}
  ~TPrivateTempFile() {
    std::error_code error;
    if (!FName.empty()) std::filesystem::remove(FName, error);
  }
  TPrivateTempFile(const TPrivateTempFile&) = delete;
  TPrivateTempFile& operator=(const TPrivateTempFile&) = delete;
  bool Made() const { return !FName.empty(); }
  const std::filesystem::path& Name() const { return FName; }
  bool Write(const std::string& bytes) const {
    std::ofstream out(FName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }

private:
  std::filesystem::path FName;
};

// A source-address or "src" character: 0x21 to 0xFF except the double quote and the characters
// that never stand in an address.
bool IsSrcChar(unsigned char c) {
  if (c == ' ') return true;
  if (c < 0x21 || c == '"' || c == '[' || c == ']' || c == '^' || c == '`' || c == '{' || c == '|' || c == '}') return false;
  return c != 0x7F && c != 0x84 && c != 0x93 && c != 0x94 && c != 0xAB && c != 0xBB;
}

bool IsLocalAddress(const TURLComponents& parts) {
  return parts.Scheme.empty() || parts.IsFileUrl || parts.Scheme.size() == 1;
}

}  // namespace

std::string InternetShortcutUrl(const std::string& shortcut) {
  bool inSection = true;  // lines before any section header count
  size_t start = 0;
  while (start < shortcut.size()) {
    size_t end = shortcut.find_first_of("\r\n", start);
    if (end == std::string::npos) end = shortcut.size();
    std::string line = shortcut.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(line.begin());
    if (!line.empty() && line.front() == '[') {
      std::string name = line;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      inSection = name.rfind("[internetshortcut]", 0) == 0;
      continue;
    }
    if (!inSection || line.size() < 4) continue;
    std::string key = line.substr(0, 4);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key != "URL=") continue;
    std::string value = line.substr(4);
    const size_t zero = value.find('\0');
    if (zero != std::string::npos) value.resize(zero);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    return value;
  }
  return {};
}

std::string FirstPictureSource(const std::string& html) {
  const size_t at = html.find(" src=\"");
  if (at == std::string::npos) return {};
  size_t end = at + 6;
  while (end < html.size() && IsSrcChar(static_cast<unsigned char>(html[end]))) ++end;
  std::string value = html.substr(at + 6, end - at - 6);
  while (!value.empty() && value.front() == ' ') value.erase(value.begin());
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

bool LinkedPicturePath(const std::string& src, const std::string& sourceUrl, std::string& webUrl,
                       std::filesystem::path& file) {
  webUrl.clear();
  file.clear();
  if (src.empty()) return false;
  TURLComponents base;
  SplitUrl(sourceUrl, base);
  TURLComponents parts;
  const AnsiString resolved = ResolveUrl(sourceUrl, src, parts);
  if (parts.Scheme == "http" || parts.Scheme == "https") {
    webUrl = resolved;
    return true;
  }
  // Local files only for a clip that came from this machine.
  if (!sourceUrl.empty() && !IsLocalAddress(base)) return false;
  if (parts.Scheme.size() == 1) {
    file = std::filesystem::path(resolved);
    return true;
  }
  if (!parts.Scheme.empty() && !parts.IsFileUrl) return false;
  if (parts.Scheme.empty()) {
    if (!parts.PathRooted) return false;
    file = std::filesystem::path("/" + parts.Path);
    return true;
  }
  // "file:" then "//host/path" ("file:///path" has an empty host) or the path itself.
  std::string rest = resolved.substr(resolved.find(':') + 1);
  if (rest.rfind("//", 0) == 0) {
    const size_t slash = rest.find('/', 2);
    const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && host != "localhost") return false;
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') return false;
  file = std::filesystem::path(rest);
  return true;
}

namespace {

bool IsPlainHttp(const std::string& url) {
  return url.size() > 5 && (url[0] | 0x20) == 'h' && (url[1] | 0x20) == 't' && (url[2] | 0x20) == 't' &&
         (url[3] | 0x20) == 'p' && url[4] == ':';
}

// The picture of the temporary document, scaled to fit the caret page's text area.
void FinishPicture(TPasteState& state) {
  state.Result.IsPicture = true;
  for (int32_t i = 0; i < state.Temp->ObjectCount(); ++i)
    FitPictureScale(*state.Temp, *state.Temp->ObjectAt(i), state.AreaWidth, state.AreaHeight);
}

// The first picture an HTML clip links to: fetched from the web when the setting allows it, or
// read from a local file; false when there is none.
bool LoadLinkedPicture(TPasteState& state) {
  std::string webUrl;
  std::filesystem::path file;
  if (!LinkedPicturePath(FirstPictureSource(state.HtmlSource), state.HtmlSourceUrl, webUrl, file)) return false;
  TInsertedFileReader& reader = InsertedFileReader();
  if (!webUrl.empty()) {
    // Pictures are fetched over plain "http" only, with the setting on; any other address
    // gives the clipboard's own picture.
    if (!Options().LoadSave.DnldImgsFromWeb || !IsPlainHttp(webUrl)) return false;
    TPrivateTempFile download;
    if (!download.Made() || !reader.DownloadPicture(webUrl, download.Name())) return false;
    return reader.ReadPictureFile(*state.Temp, download.Name());
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  return reader.ReadPictureFile(*state.Temp, file);
}

// A picture from the HTML clip's link or else from the clipboard's picture bytes (PNG or JPEG,
// through a private temporary file); anything else fails.
void LoadClipboardPicture(TPasteState& state) {
  if (state.Data.RequestedFormat == 0 && !state.HtmlSource.empty() && LoadLinkedPicture(state)) {
    FinishPicture(state);
    return;
  }
  std::string bytes;
  int32_t format = cfBitmap;
  TPrivateTempFile file;
  if (!PasteClipboard().GetData(format, bytes) || !file.Made() || !file.Write(bytes) ||
      !InsertedFileReader().ReadPictureFile(*state.Temp, file.Name())) {
    state.Result.Failed = true;
    return;
  }
  state.Result.Format = format;
  FinishPicture(state);
}

// Web content asked for by name. Reading a page with its formatting needs the web-page reader,
// which this program does not have: the fragment goes in as the text a browser shows, in the
// formatting at the insertion point.
void LoadClipboardHtml(TPasteState& state, const TDocPos& pos) {
  const std::u16string text = HtmlFragmentText(FragmentOfCfHtml(state.HtmlSource));
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  state.PlainText = true;
  ReadClipBytes(state, bytes, pos);
}

void LoadClipboardData(TPasteState& state, const TDocPos& pos) {
  if (state.Data.SourceKind == psRichTextBuffer) {
    state.Result.Format = cfRichText;
    LoadClipboardText(state, pos);
    return;
  }
  if (state.Data.SourceKind == psClipboardHistory)
    throw std::logic_error("pasting a clipboard-history item needs the clipboard history, which is not built");
  TPasteClipboard& clipboard = PasteClipboard();
  clipboard.ParseHtmlClip();
  state.HtmlSource = clipboard.HtmlSource();
  state.HtmlSourceUrl = clipboard.HtmlSourceUrl();
  const int32_t requested = state.Data.RequestedFormat;
  if (requested != 0 && clipboard.HasFormat(requested))
    state.Result.Format = requested;
  else if (state.PlainText)
    state.Result.Format = clipboard.FindTextFormat();
  else
    state.Result.Format = clipboard.GetPasteFormat();
  if (state.Result.Format == cfHtml) {
    LoadClipboardHtml(state, pos);
    return;
  }
  if (!IsTextFormat(state.Result.Format)) {
    LoadClipboardPicture(state);
    return;
  }
  LoadClipboardText(state, pos);
  // A fallback that found no text format ends with the picture.
  if (requested == 0 && !IsTextFormat(state.Result.Format)) LoadClipboardPicture(state);
}

// The content is one table from its first paragraph to the end of the main text (an empty
// paragraph after the table's last row still counts as its end).
bool IsSingleTable(TDoc& temp) {
  const int32_t last = temp.StoryEnd(stMain);
  if (!temp.IsTablePar(temp.StoryStart(stMain))) return false;
  const int32_t tableEnd = temp.GetTableRange(temp.StoryStart(stMain)).End.Par;
  if (tableEnd == last) return true;
  const TPar* after = temp.ParAt(last);
  return tableEnd + 1 == last && after && after->CharCount() <= 1;
}

}  // namespace

void DropTableStructure(TDoc& temp) {
  for (int32_t p = temp.StoryEnd(stMain); p >= temp.StoryStart(stMain); --p) {
    if (!temp.IsTablePar(p)) continue;
    if (temp.IsRowEndPar(p) && temp.StoryCount(stMain) > 1) {
      temp.DeletePars(p, 1);
      continue;
    }
    TPar* par = temp.ParAt(p);
    par->Format.Set(psInTable, 0);
    // The end-of-cell mark becomes a paragraph mark.
    const int32_t last = par->CharCount() - 1;
    if (last >= 0 && par->CharCodes().Data()[last] == CharCodeOfRecord(rcCellEnd, 0)) {
      const int32_t offset = par->CharToOffset(last);
      par->DeleteStream(offset, kRecordSize);
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
  }
  temp.ClearTableIndex();
}

void SplitClipAtTabs(TPasteState& state) {
  TDoc& temp = *state.Temp;
  const int32_t tab = CharCodeOfRecord(rcSpecialChar, ccTab);
  for (int32_t p = temp.StoryStart(stMain); p <= temp.StoryEnd(stMain); ++p) {
    const TPar* par = temp.ParAt(p);
    const uint8_t* codes = par->CharCodes().Data();
    if (std::find(codes, codes + par->CharCount(), tab) == codes + par->CharCount()) {
      // A last empty paragraph (the text's closing line break) needs none.
      if (p == temp.StoryEnd(stMain) && p > temp.StoryStart(stMain) && par->CharCount() <= 1) break;
      return;
    }
  }
  // Every line holds tabs: each value goes on a line of its own, read again as plain text.
  const TEditText text = PlainTextOfDocument(temp, temp.StoryCount(stMain));
  std::string bytes = "\xFF\xFE";
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    if (text[i] == '\t' && text[i + 1] == '\0')
      bytes.append("\r\0\n\0", 4);
    else
      bytes.append(text, i, 2);
  }
  state.Temp = std::make_unique<TDoc>(true);
  state.Result.Format = cfUnicodeText;
  ReadClipBytes(state, bytes, TDocPos{});
}

TPasteState::TPasteState(TDoc& target, TPasteData& data) : Target(target), Data(data) {}
TPasteState::~TPasteState() = default;

void LoadPasteSource(TPasteState& state, const TDocPos& pos, bool keepTables) {
  state.Temp = std::make_unique<TDoc>(true);
  state.Result = TPasteLoadResult{};
  LoadClipboardData(state, pos);
  if (state.Result.Failed) return;
  TDoc& temp = *state.Temp;
  if (!keepTables) DropTableStructure(temp);
  const int32_t first = temp.StoryStart(stMain);
  const TPar* par = temp.ParAt(first);
  if (temp.StoryEnd(stMain) == first && (!par || par->CharCount() <= 1)) {
    state.Result.Failed = true;
    return;
  }
  // The document's own default language, or a picture's language, goes over the whole clip.
  const int32_t defaultLanguage = DocumentDefaultLanguage(state.Target);
  if (defaultLanguage != 0 || state.Result.IsPicture) {
    TCharFormat language;
    ClearCharFormat(language);
    language[csLanguage] = defaultLanguage != 0 ? defaultLanguage : GetCaretLanguage(state.Target);
    const TPar* last = temp.ParAt(temp.StoryEnd(stMain));
    if (language[csLanguage] != kUndefined && last)
      RecordFontFormat(temp, TDocRange{TDocPos{first, 0, 0, 0}, TDocPos{temp.StoryEnd(stMain), last->CharCount(), 0, 0}},
                       language);
  }
  if (temp.StoryEnd(stMain) > first) {
    for (int32_t p = first; p <= temp.StoryEnd(stMain) && !state.Result.HasTables; ++p)
      state.Result.HasTables = temp.IsTablePar(p);
    state.Result.IsSingleTable = state.Result.HasTables && IsSingleTable(temp);
  }
}
