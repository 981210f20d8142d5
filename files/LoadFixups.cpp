#include "files/LoadFixups.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "core/DataLocations.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Url.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "document/TableRow.h"
#include "editing/ListNumbering.h"
#include "files/LoadState.h"
#include "platform/ByteOrder.h"

TPictureDownloader::~TPictureDownloader() = default;

namespace {

constexpr int kFieldIncludePicture = 67;

int32_t BigEndian32(const uint8_t* p) { return static_cast<int32_t>(ReadBE32(p)); }
int32_t LittleEndian32(const uint8_t* p) { return static_cast<int32_t>(ReadLE32(p)); }

// Removes a field's marks from the text and the field from the document.
void DeleteFieldMarks(TDoc& doc, TField* field) {
  for (const uint8_t code : {rcRangeEnd, rcRangeStart}) {
    const int32_t index = code == rcRangeStart ? field->Start.Par : field->End.Par;
    TPar* par = doc.ParAt(index);
    if (par == nullptr) continue;
    const int32_t offset = FindObjectRecord(*par, code, field->Handle);
    if (offset >= 0) par->DeleteStream(offset, kRecordSize);
  }
  doc.DeleteField(field);
}

// The pixel size of a picture file by its kind's header; false when it does not say.
bool DeclaredSize(TPictureKind kind, const std::vector<uint8_t>& data, int32_t& width, int32_t& height) {
  if (kind == pkPng && data.size() >= 24) {
    width = BigEndian32(data.data() + 16);
    height = BigEndian32(data.data() + 20);
    return width > 0 && height > 0;
  }
  return PictureServices().ReadDeclaredSize(kind, data.data(), data.size(), width, height);
}


bool IsWhitePixelPng(const std::vector<uint8_t>& data);

// The picture shows nothing: every pixel of the rows outside the middle third is white.
bool IsBlankPicture(TDocObject& picture) {
  std::vector<uint8_t> data;
  if (!picture.Image || !picture.Image->ReadData(data)) return true;
  if (IsWhitePixelPng(data)) return true;
  std::unique_ptr<TDecodedPicture> decoded;
  if (picture.Image->Kind == pkMetafile) {
    int32_t width = 0;
    int32_t height = 0;
    picture.GetDeviceSize(width, height);
    decoded = PictureServices().MetafileToBitmap(data.data(), data.size(), picture.Image->WindowsMetafile != 0,
                                                 std::max(width, 1), std::max(height, 1));
  } else {
    decoded = PictureServices().Decode(picture.Image->Kind, data.data(), data.size());
  }
  if (!decoded || decoded->Width <= 0 || decoded->Height <= 0) return false;
  const int32_t third = decoded->Height / 3;
  for (int32_t y = 0; y < decoded->Height; ++y) {
    if (y >= third && y < decoded->Height - third) continue;
    const uint8_t* row = decoded->Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(decoded->Width) * 4;
    for (int32_t x = 0; x < decoded->Width; ++x)
      if (row[x * 4] != 0xFF || row[x * 4 + 1] != 0xFF || row[x * 4 + 2] != 0xFF) return false;
  }
  return true;
}

// The first argument of an instruction that is no switch.
AnsiString FirstArgument(const AnsiString& instruction) {
  for (const AnsiString& token : SplitFieldInstruction(instruction))
    if (!token.empty() && token[0] != '\\') return token;
  return {};
}

bool IsWebScheme(const AnsiString& scheme) { return scheme == "http" || scheme == "https"; }

// What a load fetches from the web, kept for the load's length.
struct TDownloads {
  std::map<std::string, std::filesystem::path> Fetched;
  std::vector<std::filesystem::path> Files;
  uint32_t Options = 3;  // silent, falling back to the cache
  ~TDownloads() {
    for (const auto& file : Files) ::unlink(file.c_str());
  }
};

std::filesystem::path Fetch(TLoadState& state, TDownloads& downloads, const AnsiString& url, const TURLComponents& parts) {
  const auto known = downloads.Fetched.find(url);
  if (known != downloads.Fetched.end()) return known->second;
  const std::string name = UniqueTempFileName(".tmp");
  if (name.empty()) return {};
  downloads.Files.emplace_back(name);
  TLoadUi& ui = state.Ui;
  const bool showStatus = !state.Dispatcher.BatchConversionRunning();
  const int savedMode = showStatus ? ui.StatusMode() : 0;
  if (showStatus) {
    ui.SetStatusMode(2);
    ui.SetStatusText("Retrieving \"" + parts.Host + "/" + parts.Path + "\" ...");
  }
  uint32_t outFlags = 0;
  const bool ok = state.Services.Downloader->Download(url, name, kMaxLinkedPictureBytes, kLinkedPictureTimeout,
                                                      downloads.Options, outFlags);
  if (showStatus) ui.SetStatusMode(savedMode);
  if (!ok) return {};
  if (outFlags & 1) downloads.Options |= 4;
  downloads.Fetched[url] = name;
  return name;
}

}  // namespace

// A picture made from a file of a known kind; nullptr for anything else.
static TDocPicture* PictureFromFile(TDoc& doc, const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size < 8 || size > static_cast<uint64_t>(std::min(kMaxLinkedPictureBytes, PictureMemory().Limit))) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> data(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return nullptr;
  TPictureKind kind;
  bool windowsMetafile = false;
  if (std::memcmp(data.data(), "\x89PNG", 4) == 0) {
    kind = pkPng;
  } else if (data[0] == 0xFF && data[1] == 0xD8) {
    kind = pkJpeg;
  } else if (data.size() >= 44 && LittleEndian32(data.data()) == 1 && std::memcmp(data.data() + 40, " EMF", 4) == 0) {
    kind = pkMetafile;
  } else if (LittleEndian32(data.data()) == static_cast<int32_t>(0x9AC6CDD7)) {
    kind = pkMetafile;
    windowsMetafile = true;
  } else {
    return nullptr;
  }
  auto picture = std::make_unique<TDocPicture>(&doc);
  picture->Image->Kind = kind;
  picture->Image->WindowsMetafile = windowsMetafile;
  if (!picture->Image->StoreData({}, data.data(), data.size())) return nullptr;
  int32_t width = 0;
  int32_t height = 0;
  if (kind == pkMetafile && !windowsMetafile) {
    // The frame, hundredths of a millimetre.
    width = (LittleEndian32(data.data() + 32) - LittleEndian32(data.data() + 24)) * 1440 / 2540;
    height = (LittleEndian32(data.data() + 36) - LittleEndian32(data.data() + 28)) * 1440 / 2540;
  } else if (DeclaredSize(kind, data, width, height)) {
    width = doc.DevToTwips(std::min(width, 20000));
    height = doc.DevToTwips(std::min(height, 20000));
  }
  picture->Width = width > 0 ? std::min(width, 31680) : 1440;
  picture->Height = height > 0 ? std::min(height, 31680) : 1440;
  return static_cast<TDocPicture*>(doc.AddObject(std::move(picture)));
}

namespace {

constexpr uint8_t kWhitePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
    0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xFF, 0xFF, 0x3F,
    0x00, 0x05, 0xFE, 0x02, 0xFE, 0xA7, 0x35, 0x81, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
    0x44, 0xAE, 0x42, 0x60, 0x82,
};

bool IsWhitePixelPng(const std::vector<uint8_t>& data) {
  return data.size() == sizeof kWhitePixelPng && std::memcmp(data.data(), kWhitePixelPng, data.size()) == 0;
}

}  // namespace

const uint8_t* PlaceholderPng(size_t& size) {
  size = sizeof kWhitePixelPng;
  return kWhitePixelPng;
}

void UpdateRangePositions(TDoc& doc) {
  for (int32_t index = 0; index < doc.ParCount(); ++index) {
    const TPar& par = *doc.ParAt(index);
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    int32_t chars = 0;  // characters before the item
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        chars += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (IsCharRecordCode(item.Code)) ++chars;
      if (!IsMarkerCode(item.Code)) continue;
      auto* field = static_cast<TField*>(ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &doc));
      if (field == nullptr) continue;
      const TDocPos pos{index, chars, 0, 0};
      if (item.Code == rcRangeStart) field->Start = pos;
      else field->End = pos;
    }
  }
}

void FixListLevels(TDoc& doc) {
  for (int32_t i = 0; i < doc.ListCount(); ++i) {
    for (TListLevel& level : doc.ListAt(i)->Levels) {
      if (level.ParFormat[psFirstIndent] == kUndefined) level.ParFormat[psFirstIndent] = 0;
      if (level.ParFormat[psLeftIndent] == kUndefined) level.ParFormat[psLeftIndent] = 0;
      if (!IsBulletFormat(level.NumberFormat)) continue;
      // The first character after any placeholders (a placeholder stays one).
      size_t first = 0;
      while (first < level.LevelText.size() && level.LevelText[first] < kListLevels) ++first;
      if (first >= level.LevelText.size() || level.LevelText[first] >= 256) continue;
      const int32_t font = level.CharFormat[csFont];
      if (font == kUndefined || FontManager == nullptr || FontManager->CharsetOf(font) != 2) continue;
      level.LevelText[first] = static_cast<char16_t>(0xF000 + level.LevelText[first]);
    }
  }
}

void ResolveLinkedPictures(TDoc& doc, TLoadState& state) {
  const std::string& sourceUrl = state.Options.SourceUrl;
  const bool webAllowed = state.Services.Settings.DownloadWebPictures && state.Services.Downloader != nullptr;
  TDownloads downloads;
  bool marksMoved = false;
  for (int32_t i = doc.FieldCount() - 1; i >= 0; --i) {
    TField* field = doc.FieldAt(i);
    if (field == nullptr || field->Type != rtField) continue;
    if (field->Kind == fkHyperlink) {
      if (sourceUrl.empty()) continue;
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(field->Text, target, bookmark, tooltip);
      if (target.empty()) continue;
      TURLComponents parts;
      field->Text = BuildHyperlinkInstruction(ResolveUrl(sourceUrl, target, parts), bookmark, tooltip);
      continue;
    }
    if (field->Kind != kFieldIncludePicture) continue;
    TPar* par = doc.ParAt(field->Start.Par);
    if (par == nullptr) continue;
    // The picture the result shows: the first character after the start mark.
    const int32_t start = FindObjectRecord(*par, rcRangeStart, field->Handle);
    if (start < 0) continue;
    int32_t pictureOffset = -1;
    TDocPicture* shown = nullptr;
    {
      TStreamWalker walker(par->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Offset <= start) continue;
        if (item.Kind == TStreamItemKind::Text) break;
        if (item.Kind != TStreamItemKind::Record || CharCodeOfRecord(item.Code, item.Value) < 0) continue;
        if (item.Code == rcPicture) {
          shown = static_cast<TDocPicture*>(ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Picture, &doc));
          if (shown != nullptr) pictureOffset = item.Offset;
        }
        break;
      }
    }
    if (shown != nullptr && !IsBlankPicture(*shown)) {
      DeleteFieldMarks(doc, field);
      marksMoved = true;
      continue;
    }
    AnsiString target = FirstArgument(field->Text);
    if (target.empty()) continue;
    TURLComponents parts;
    if (!sourceUrl.empty()) {
      target = ResolveUrl(sourceUrl, target, parts);
      field->Text = "INCLUDEPICTURE \"" + EscapeFieldText(target) + "\"";
    } else {
      SplitUrl(target, parts);
    }
    TDocPicture* picture = nullptr;
    if (parts.Scheme.empty() || parts.IsFileUrl || parts.Scheme.size() == 1) {
      // A local file: relative names are read against the document's own folder.
      std::filesystem::path path;
      if (parts.IsFileUrl) {
        std::string local(1, '/');
        if (!parts.Host.empty()) local.append(parts.Host).append(1, '/');
        local += parts.Path;
        path = local;
      } else {
        AnsiString local = target;
        std::replace(local.begin(), local.end(), '\\', '/');
        path = local;
      }
      if (path.is_relative() && !doc.FileName.empty()) path = doc.FileName.parent_path() / path;
      std::error_code error;
      if (path.is_absolute() && std::filesystem::is_regular_file(path, error)) picture = PictureFromFile(doc, path);
    } else if (IsWebScheme(parts.Scheme) && webAllowed) {
      const std::filesystem::path file = Fetch(state, downloads, target, parts);
      if (!file.empty()) picture = PictureFromFile(doc, file);
    }
    if (picture == nullptr) continue;
    if (pictureOffset >= 0) {
      par->DeleteStream(pictureOffset, kRecordSize);
      par->InsertRecord(pictureOffset, rcPicture, static_cast<int32_t>(picture->Handle));
      doc.DeleteObject(shown);
    } else {
      par->InsertRecord(start + kRecordSize, rcPicture, static_cast<int32_t>(picture->Handle));
    }
    DeleteFieldMarks(doc, field);
    marksMoved = true;
  }
  if (marksMoved) UpdateRangePositions(doc);
}

namespace {

void NormalizeBorder(TTableBorder& border, const TTableBorder* fallback) {
  if (border.Style == 0 && fallback != nullptr) border = *fallback;
  if (border.Style == 0) {
    border.Style = kNoBorder;
    border.Width = 0;
  } else if (border.Style != kNoBorder && border.Width < 5) {
    border.Width = 10;
  }
}

void FixTable(const std::vector<TTableRow*>& rows) {
  // Boundaries a few twips apart are one column edge: every row takes the edge most rows have.
  std::vector<int32_t> edges;
  for (const TColumnBoundary& boundary : CollectColumnBoundaries(rows, true)) edges.push_back(boundary.Position);
  for (size_t r = 0; r < rows.size(); ++r) {
    TTableRow& row = *rows[r];
    const int32_t cells = row.UsedCells();
    std::copy(std::begin(rows[0]->CellMargins), std::end(rows[0]->CellMargins), std::begin(row.CellMargins));
    row.LeftEdge = MatchCellBoundary(row.LeftEdge, edges);
    for (int32_t c = 0; c < cells; ++c)
      if (row.Cells[c].RightBoundary != kUndefined)
        row.Cells[c].RightBoundary = MatchCellBoundary(row.Cells[c].RightBoundary, edges);
    bool allMerged = cells > 0;
    for (int32_t c = 0; c < cells; ++c) allMerged = allMerged && row.Cells[c].Merged;
    if (row.RowHeight == 0 && allMerged) row.RowHeight = 180;
    if (r > 0 && row.HeaderRow) {
      // A header row continues the header rows above it; only a row that continues a merge
      // of a header row above it is one in any case.
      if (!rows[r - 1]->HeaderRow) row.HeaderRow = 0;
    } else if (r > 0 && rows[r - 1]->HeaderRow) {
      for (int32_t c = 0; c < cells; ++c)
        if (row.Cells[c].Merged && !row.Cells[c].MergeStart) row.HeaderRow = 1;
    }
    if (row.Shading == 10000 && row.PatternColor != kUndefined) row.Background = row.PatternColor;
    for (TTableBorder& border : row.Borders) NormalizeBorder(border, nullptr);
    for (int32_t c = 0; c < cells; ++c) {
      TTableCell& cell = row.Cells[c];
      if (cell.Shading == 10000 && cell.PatternColor != kUndefined) cell.Background = cell.PatternColor;
      NormalizeBorder(cell.Borders[0], c == 0 ? &row.Borders[0] : &row.Borders[5]);
      NormalizeBorder(cell.Borders[1], r == 0 ? &row.Borders[1] : &row.Borders[4]);
      NormalizeBorder(cell.Borders[2], c == cells - 1 ? &row.Borders[2] : &row.Borders[5]);
      NormalizeBorder(cell.Borders[3], r + 1 == rows.size() ? &row.Borders[3] : &row.Borders[4]);
    }
  }
  // A vertical merge shows the borders of its first cell, and the bottom border of its last.
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int32_t c = 0; c < rows[r]->UsedCells(); ++c) {
      TTableCell& first = rows[r]->Cells[c];
      if (!first.MergeStart) continue;
      std::vector<TTableCell*> continued;
      for (size_t below = r + 1; below < rows.size(); ++below) {
        TTableCell* match = nullptr;
        for (int32_t k = 0; k < rows[below]->UsedCells(); ++k) {
          TTableCell& cell = rows[below]->Cells[k];
          if (CellBoundariesMatch(cell.RightBoundary, first.RightBoundary) && cell.Merged && !cell.MergeStart) match = &cell;
        }
        if (match == nullptr) break;
        continued.push_back(match);
      }
      if (continued.empty()) continue;
      first.Borders[3] = continued.back()->Borders[3];
      for (TTableCell* cell : continued) std::copy(std::begin(first.Borders), std::end(first.Borders), std::begin(cell->Borders));
    }
  }
}

}  // namespace

bool AddParagraphAfterTable(TDoc& doc, int32_t index) {
  TPar* last = doc.ParAt(index);
  if (last == nullptr) return false;
  const int32_t story = doc.StoryOfPar(index);
  // Behind the row end only the closing marks of a note's text or of a header/footer may stand;
  // anything else, or a paragraph after it in the story, keeps the table where it is.
  std::vector<TStreamItem> items;
  bool rowEndSeen = false, closing = false;
  TStreamWalker walker(last->Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd) {
      rowEndSeen = true;
      continue;
    }
    if (!rowEndSeen) continue;
    if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeEnd) continue;
    const TField* field = static_cast<TField*>(ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &doc));
    if (field == nullptr || (field->Type != rtNoteText && field->Type != rtHeaderFooter)) return false;
    items.push_back(item);
    closing = true;
  }
  if (!rowEndSeen || (!closing && index != doc.StoryEnd(story))) return false;

  TCharFormat attrs;
  last->CharAttrsAt(std::max(last->CharCount() - 1, 0), attrs);
  TParFormat format = last->Format;
  format[psInTable] = 0;
  TPar* added = doc.InsertPar(index + 1, story, format);
  if (added == nullptr) return false;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (attrs[slot] != DefaultCharAttrs[slot]) added->AppendRecord(static_cast<uint8_t>(slot), attrs[slot]);
  added->AppendRecord(rcSpecialChar, ccParMark);
  // The closing marks go with the text they close, last one last.
  for (auto it = items.rbegin(); it != items.rend(); ++it) last->DeleteStream(it->Offset, kRecordSize);
  for (const TStreamItem& mark : items) added->AppendRecord(rcRangeEnd, mark.Value);
  doc.SetFlag(dfFieldIndexStale, true);
  return true;
}

void FixTables(TDoc& doc, bool closeTables) {
  std::vector<TTableRow*> rows;
  std::vector<int32_t> lastRows;  // each table's last row end
  int32_t lastRow = -1;
  for (int32_t i = 0; i <= doc.ParCount(); ++i) {
    const TPar* par = doc.ParAt(i);
    const bool inTable = par != nullptr && par->Format[psInTable] == 1;
    // A paragraph outside any table (or a story's end) ends the table.
    if (!rows.empty() && (!inTable || doc.StoryOfPar(i) != doc.StoryOfPar(std::max(i - 1, 0)))) {
      FixTable(rows);
      lastRows.push_back(lastRow);
      rows.clear();
    }
    if (inTable && doc.IsRowEndPar(i)) {
      if (TTableRow* row = doc.GetTableRow(i)) rows.push_back(row);
      lastRow = i;
    }
  }
  if (!closeTables) return;
  // From the last table back, so that the indexes of the earlier ones stay.
  bool added = false;
  for (auto it = lastRows.rbegin(); it != lastRows.rend(); ++it) added = AddParagraphAfterTable(doc, *it) || added;
  if (added) UpdateRangePositions(doc);
}

namespace {

struct TItemEdit {
  std::vector<std::pair<uint8_t, int32_t>> Before;  // records put in front of the item
  bool Drop = false;
};

// Writes the paragraph's stream again with the edits (records added before items, items
// dropped); the edit after the last item adds records at the end.
void RewriteStream(TPar& par, const std::vector<TStreamItem>& items, const std::vector<TItemEdit>& edits) {
  TMemory out;
  const uint8_t* bytes = par.Stream.Data();
  for (size_t i = 0; i <= items.size() && i < edits.size(); ++i) {
    for (const auto& [code, value] : edits[i].Before) AppendControlRecord(out, code, value);
    if (i < items.size() && !edits[i].Drop) out.Append(bytes + items[i].Offset, items[i].Length);
  }
  par.AssignStream(out.Data(), static_cast<int32_t>(out.Size()));
}

bool IsRecord(const TStreamItem& item, uint8_t code) { return item.Kind == TStreamItemKind::Record && item.Code == code; }

TField* FieldOfItem(TDoc& doc, const TStreamItem& item) {
  return static_cast<TField*>(ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &doc));
}

// Step 2: the automatic numbers of a note story's paragraph go into runs of the style; a note's
// first paragraph without one has its first superscript run put in one.
bool WrapNoteNumbers(TDoc& doc, TPar& par, int32_t style) {
  const std::vector<TStreamItem> items = StreamItems(par.Stream);
  std::vector<TItemEdit> edits(items.size() + 1);
  bool any = false;
  for (size_t i = 0; i < items.size(); ++i)
    if (IsRecord(items[i], rcSpecialChar) && items[i].Value == ccNoteRef) {
      edits[i].Before.emplace_back(csCharStyle, style);
      edits[i + 1].Before.emplace_back(csCharStyle, -1);
      any = true;
    }
  if (!any) {
    bool noteStart = false;
    for (size_t i = 0; i < items.size() && items[i].Kind == TStreamItemKind::Record && IsZeroWidthCode(items[i].Code); ++i)
      if (IsRecord(items[i], rcRangeStart))
        if (const TField* field = FieldOfItem(doc, items[i]); field && field->Type == rtNoteText) noteStart = true;
    if (!noteStart) return false;
    for (size_t i = 0; i < items.size() && !any; ++i) {
      if (!IsRecord(items[i], csVertPos) || items[i].Value != 1) continue;
      size_t end = i + 1;
      while (end < items.size() && !(IsRecord(items[end], csVertPos) && items[end].Value != 1)) ++end;
      edits[i].Before.emplace_back(csCharStyle, style);
      edits[end].Before.emplace_back(csCharStyle, -1);
      any = true;
    }
  }
  if (!any) return false;
  RewriteStream(par, items, edits);
  return true;
}

// Step 3: each run of a note-reference style becomes the range of the note reference that
// starts just before it, or of a new note label.
bool MarkNoteRuns(TDoc& doc, TPar& par, const int32_t styles[2]) {
  const std::vector<TStreamItem> items = StreamItems(par.Stream);
  auto isNoteStyle = [&](int32_t value) { return value != kUndefined && (value == styles[0] || value == styles[1]); };
  std::vector<TItemEdit> edits(items.size() + 1);
  bool any = false;
  int32_t current = -1;
  // Where the last run ended at a mark: a record of the same style after it starts a run of its
  // own (a reader that gives each of its runs the style again, as the Word reader does).
  size_t markEnd = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsRecord(items[i], csCharStyle)) continue;
    const int32_t value = items[i].Value;
    const bool starts = isNoteStyle(value) && (value != current || (markEnd < items.size() && i > markEnd));
    current = value;
    if (!starts) continue;
    markEnd = items.size();
    // A note reference starting among the records just before the run (or, as the readers
    // place it, just before the run's first character) takes the run.
    TField* reference = nullptr;
    size_t referenceStart = 0;
    auto noteStart = [&](size_t k) {
      if (!IsRecord(items[k], rcRangeStart)) return false;
      TField* field = FieldOfItem(doc, items[k]);
      if (!field || field->Type != rtNoteRef) return false;
      reference = field;
      referenceStart = k;
      return true;
    };
    for (size_t k = i; k-- > 0 && items[k].Kind == TStreamItemKind::Record && IsZeroWidthCode(items[k].Code);)
      if (noteStart(k)) break;
    for (size_t k = i + 1; !reference && k < items.size() && items[k].Kind == TStreamItemKind::Record && IsZeroWidthCode(items[k].Code); ++k)
      if (noteStart(k)) break;
    // The run ends at the next record of another character style or at the next mark. Marks
    // before its first character (a note text's start that a reader gives after the attributes
    // of its first run) stand before it: a label starts after them.
    size_t start = i;
    size_t end = i + 1;
    bool content = false;
    for (; end < items.size(); ++end) {
      if (IsRecord(items[end], csCharStyle) && items[end].Value != value) break;
      const bool record = items[end].Kind == TStreamItemKind::Record;
      if (record && IsMarkerCode(items[end].Code) && !(reference && FieldOfItem(doc, items[end]) == reference)) {
        if (content || reference) break;
        start = end + 1;
        continue;
      }
      if (!(record && IsZeroWidthCode(items[end].Code))) content = true;
    }
    TField* field = reference;
    if (field) {
      for (size_t k = i + 1; k < items.size(); ++k)
        if (IsRecord(items[k], rcRangeEnd) && FieldOfItem(doc, items[k]) == field) edits[k].Drop = true;
      // A custom mark's reference encloses its superscript switch.
      if (!field->Automatic) {
        size_t to = referenceStart;
        for (size_t k = referenceStart; k-- > 0;) {
          if (items[k].Kind == TStreamItemKind::Record && IsMarkerCode(items[k].Code)) break;
          if (IsRecord(items[k], csVertPos) && items[k].Value == 1) {
            to = k;
            break;
          }
        }
        if (to != referenceStart) {
          edits[referenceStart].Drop = true;
          edits[to].Before.emplace_back(rcRangeStart, static_cast<int32_t>(field->Handle));
        }
      }
    } else {
      field = doc.NewField(rtNoteLabel);
      edits[start].Before.emplace_back(rcRangeStart, static_cast<int32_t>(field->Handle));
    }
    if (end >= items.size()) {
      // The run reaches the paragraph's end: it ends before the paragraph mark.
      end = items.size();
      while (end > start + 1 && !(items[end - 1].Kind == TStreamItemKind::Record && IsCharRecordCode(items[end - 1].Code))) --end;
      if (end > start + 1) --end;
    }
    edits[end].Before.emplace_back(rcRangeEnd, static_cast<int32_t>(field->Handle));
    if (end < items.size() && items[end].Kind == TStreamItemKind::Record && IsMarkerCode(items[end].Code)) markEnd = end;
    any = true;
  }
  if (!any) return false;
  RewriteStream(par, items, edits);
  return true;
}

}  // namespace

bool FixNoteReferenceStyles(TDoc& doc, const TLoadState& state) {
  const int32_t* styles = state.NoteReferenceStyles;
  if (styles[0] == kUndefined && styles[1] == kUndefined) return false;
  // Without notes there is no reference and no label to mark (the styles come with every
  // template's sheet, so most documents that define them have no notes).
  if (doc.StoryCount(stFootnotes) == 0 && doc.StoryCount(stEndnotes) == 0) return false;
  bool changed = false;
  for (int kind = 0; kind < 2; ++kind) {
    if (styles[kind] == kUndefined) continue;
    const int32_t story = kind == 0 ? stFootnotes : stEndnotes;
    for (int32_t p = doc.StoryStart(story), last = p + doc.StoryCount(story); p < last; ++p)
      if (TPar* par = doc.ParAt(p)) changed |= WrapNoteNumbers(doc, *par, styles[kind]);
  }
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (TPar* par = doc.ParAt(p)) changed |= MarkNoteRuns(doc, *par, styles);
  if (changed) doc.SetFlag(dfFieldIndexStale, true);
  return changed;
}

void RunLoadFixups(TDoc& doc, TLoadState& state) {
  FixListLevels(doc);
  if (FixNoteReferenceStyles(doc, state)) state.RangePositionsMoved = true;
  // The readers leave every range's position right: they are counted again only when the end
  // of the load moved paragraphs or marks (and by the picture links when they move marks).
  if (state.RangePositionsMoved) UpdateRangePositions(doc);
  state.RangePositionsMoved = false;
  ResolveLinkedPictures(doc, state);
  if (doc.TableRowCount() > 0) FixTables(doc, state.Doc.HasState(dlsHasWindow));
  RenumberLists(doc);
}
