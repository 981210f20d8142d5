#pragma once
// Tests of the Word writer: documents made from small RTF texts through the real document
// services, written as Word files into memory, and the written file taken apart again (streams,
// FIB, text, FKP runs, sprms) without the program's own Word reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "core/Memory.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "formats/CompoundFile.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/FakeFileService.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

namespace wordtest {

using TBytes = std::vector<uint8_t>;

// An RTF text with Times New Roman (f0) and Arial (f1).
inline std::string Rtf(const std::string& body, const std::string& head = {}) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}" + head + body + "}";
}

// A document read from RTF text with the program's own reader.
inline std::unique_ptr<TDoc> DocFromRtf(const std::string& rtf) {
  testsupport::TempDir dir;
  const auto file = dir / "source.rtf";
  testsupport::WriteFileBytes(file, rtf);
  auto doc = std::make_unique<TDoc>(true);
  EXPECT_TRUE(ReadDocumentFile(*doc, file)) << rtf;
  return doc;
}

// The document (or a range of it) written as a Word file into memory; empty when it failed.
inline TBytes WriteWord(TDoc& doc, const TDocRange* range = nullptr, TSaveServices services = {}) {
  TMemory memory;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &memory;
  options.Format = kFormatWordBinary;
  options.Range = range != nullptr ? *range : MainTextRange(doc);
  if (WriteDocument(doc, options, services) != srSaved) return {};
  return TBytes(memory.Data(), memory.Data() + memory.Size());
}

struct TRun {
  uint32_t FcFirst = 0;
  uint32_t FcLim = 0;
  TBytes Grpprl;  // a PAPX's begins with its istd
  int32_t Offset = 0;  // the word offset on its page
  int32_t Page = 0;
};

// The size of a sprm's operand (the operand starting at p); -1 when the grpprl ends too soon.
inline int32_t SprmOperandSize(uint16_t sprm, const uint8_t* p, size_t left) {
  switch (sprm >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default:
      if (left < 1) return -1;
      if (sprm == 0xD608 || sprm == 0xD606) return left < 2 ? -1 : 2 + ReadLE16(p) - 1;
      return 1 + p[0];
  }
}

// The operands of every sprm of a grpprl, in order.
struct TSprm {
  uint16_t Code = 0;
  TBytes Operand;
};
inline std::vector<TSprm> Sprms(const TBytes& grpprl, size_t from = 0) {
  std::vector<TSprm> out;
  size_t i = from;
  while (i + 2 <= grpprl.size()) {
    const uint16_t code = ReadLE16(grpprl.data() + i);
    const int32_t size = SprmOperandSize(code, grpprl.data() + i + 2, grpprl.size() - i - 2);
    if (size < 0 || i + 2 + static_cast<size_t>(size) > grpprl.size()) break;
    out.push_back({code, TBytes(grpprl.begin() + static_cast<long>(i) + 2, grpprl.begin() + static_cast<long>(i) + 2 + size)});
    i += 2 + static_cast<size_t>(size);
  }
  return out;
}
// A copy of the first sprm with that code; nullptr when there is none.
inline std::unique_ptr<TSprm> FindSprm(const std::vector<TSprm>& sprms, uint16_t code) {
  for (const TSprm& sprm : sprms)
    if (sprm.Code == code) return std::make_unique<TSprm>(sprm);
  return nullptr;
}

class TWordFile {
public:
  explicit TWordFile(const TBytes& bytes) {
    FService.AddFile("/out.doc", std::string(bytes.begin(), bytes.end()));
    FOpened = FService.OpenReadOnly("/out.doc");
    if (!FOpened.File) return;
    FStorage = std::make_unique<TCompoundFile>(*FOpened.File);
    if (!FStorage->Open()) return;
    Word = Stream(u"WordDocument");
    Table = Stream(u"1Table");
    Data = Stream(u"Data");
    Summary = Stream(u"\x05SummaryInformation");
    Ok = Word.size() >= 1536;
  }

  TBytes Stream(const std::u16string& name) {
    const int entry = FStorage->FindStream(name);
    if (entry < 0) return {};
    TBytes bytes(static_cast<size_t>(FStorage->Entry(entry).Size));
    const int64_t read = FStorage->ReadStream(entry, 0, bytes.data(), static_cast<int64_t>(bytes.size()));
    bytes.resize(read < 0 ? 0 : static_cast<size_t>(read));
    return bytes;
  }
  bool HasStream(const std::u16string& name) const { return FStorage && FStorage->FindStream(name) >= 0; }

  uint32_t Fib32(uint32_t offset) const { return ReadLE32(Word.data() + offset); }
  uint16_t Fib16(uint32_t offset) const { return ReadLE16(Word.data() + offset); }
  // The table-stream block a FIB fc/lcb pair names.
  TBytes Block(uint32_t fibOffset) const {
    const uint32_t fc = Fib32(fibOffset);
    const uint32_t lcb = Fib32(fibOffset + 4);
    if (lcb == 0 || static_cast<size_t>(fc) + lcb > Table.size()) return {};
    return TBytes(Table.begin() + fc, Table.begin() + fc + lcb);
  }
  // A PLC's CPs (n + 1) given the size of its data elements.
  static std::vector<uint32_t> PlcCps(const TBytes& plc, uint32_t elementSize) {
    std::vector<uint32_t> cps;
    if (plc.size() < 4) return cps;
    const size_t n = (plc.size() - 4) / (4 + elementSize);
    for (size_t i = 0; i <= n; ++i) cps.push_back(ReadLE32(plc.data() + 4 * i));
    return cps;
  }

  bool Unicode() const {
    const TBytes clx = Block(0x1A2);
    return clx.size() == 21 && (ReadLE32(clx.data() + 15) & 0x40000000u) == 0;
  }
  // All text of the single piece, as UTF-16 units (8-bit text in Windows-1252).
  std::u16string Text() const {
    const TBytes clx = Block(0x1A2);
    if (clx.size() != 21) return {};
    const uint32_t cps = ReadLE32(clx.data() + 9);
    const uint32_t fc = ReadLE32(clx.data() + 15);
    std::u16string out;
    if (fc & 0x40000000u) {
      const uint32_t at = (fc & ~0x40000000u) / 2;
      for (uint32_t i = 0; i < cps && at + i < Word.size(); ++i) {
        const char byte = static_cast<char>(Word[at + i]);
        const std::u16string one = byte >= 0 ? std::u16string(1, static_cast<char16_t>(byte))
                                             : CodePageToWide(1252, std::string_view(&byte, 1));
        out += one.size() == 1 && one[0] != u'\uFFFD' ? one[0] : static_cast<char16_t>(Word[at + i]);
      }
    } else {
      for (uint32_t i = 0; i < cps && fc + 2 * i + 1 < Word.size(); ++i) out += static_cast<char16_t>(ReadLE16(Word.data() + fc + 2 * i));
    }
    return out;
  }
  // The text with the paragraph marks as "|" and other control characters as "{n}".
  std::string Shown() const {
    std::string out;
    for (char16_t c : Text()) {
      if (c == 13) out += '|';
      else if (c < 32 || c > 126) out += "{" + std::to_string(c) + "}";
      else out += static_cast<char>(c);
    }
    return out;
  }

  // The runs of the CHPX (papx false) or PAPX FKP pages through their bin table.
  std::vector<TRun> Runs(bool papx) const {
    std::vector<TRun> runs;
    const TBytes bte = Block(papx ? 0x102 : 0xFA);
    if (bte.size() < 4) return runs;
    const size_t pages = (bte.size() - 4) / 8;
    for (size_t n = 0; n < pages; ++n) {
      const uint32_t pn = ReadLE32(bte.data() + 4 * (pages + 1) + 4 * n);
      if (static_cast<size_t>(pn) * 512 + 512 > Word.size()) break;
      const uint8_t* page = Word.data() + 512 * pn;
      const int crun = page[511];
      for (int r = 0; r < crun; ++r) {
        TRun run;
        run.FcFirst = ReadLE32(page + 4 * r);
        run.FcLim = ReadLE32(page + 4 * (r + 1));
        run.Page = static_cast<int32_t>(n);
        const int entry = papx ? 13 : 1;
        run.Offset = page[4 * (crun + 1) + entry * r];
        if (run.Offset != 0) {
          const uint8_t* p = page + 2 * run.Offset;
          if (papx) {
            const int cb = p[0] != 0 ? 2 * p[0] - 1 : 2 * p[1];
            const uint8_t* start = p[0] != 0 ? p + 1 : p + 2;
            run.Grpprl.assign(start, start + cb);
          } else {
            run.Grpprl.assign(p + 1, p + 1 + p[0]);
          }
        }
        runs.push_back(run);
      }
    }
    return runs;
  }
  // The run holding an fc.
  static const TRun* RunAt(const std::vector<TRun>& runs, uint32_t fc) {
    for (const TRun& run : runs)
      if (fc >= run.FcFirst && fc < run.FcLim) return &run;
    return nullptr;
  }
  // The fc of a CP of the single piece.
  uint32_t FcOfCp(uint32_t cp) const { return 1536 + cp * (Unicode() ? 2 : 1); }

  bool Ok = false;
  TBytes Word, Table, Data, Summary;

private:
  TFakeFileService FService;
  TFileOpenResult FOpened;
  std::unique_ptr<TCompoundFile> FStorage;
};

// Word file bytes read back by the program's own Word reader (through a file, as the program
// opens one); false when the reader refused them.
inline bool ReadWordBack(TDoc& doc, const TBytes& bytes) {
  testsupport::TempDir dir;
  const auto file = dir / "again.doc";
  testsupport::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
  return ReadDocumentFile(doc, file);
}

// The document written as a Word file and read back into `again`: the bytes written, empty when
// writing failed or the reader refused them.
inline TBytes WriteAndReadBack(TDoc& doc, TDoc& again) {
  TBytes bytes = WriteWord(doc);
  if (!bytes.empty() && !ReadWordBack(again, bytes)) bytes.clear();
  return bytes;
}

// What a Word file keeps of the style sheet: a style without a base has its size and its widow
// control in the file (where the file gives none, a reader takes Word's own: 10 points, widow
// control on), so the writer gives such a style the values its unset slots stand for, and they
// read back set. A numbered style names its list in the file, and a reader gives it the
// paragraph settings of its level where it sets none itself (the indents it is shown with
// anyway). A style that sets no tab stops reads back with its base's (a reader starts a style's
// stops from its base's), the stops it is shown with anyway. Applied to a document before it is
// compared with its reading.
inline void AsTheWordFileKeepsStyles(TDoc& doc) {
  TStyleList& styles = doc.Styles();
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t i = 0; i < styles.Count(); ++i) {
      TStyle& style = *styles[i];
      const TStyle* base = style.BasedOn != i ? styles.At(style.BasedOn) : nullptr;
      if (base == nullptr || IsDefined(style.ParFormat[psTabs]) || !IsDefined(base->ParFormat[psTabs])) continue;
      style.ParFormat[psTabs] = base->ParFormat[psTabs];
      changed = true;
    }
  }
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TStyle& style = *styles[i];
    const TAutoList* list = style.HasList() ? doc.ListOfHandle(static_cast<uint32_t>(style.ParFormat[psList])) : nullptr;
    if (list != nullptr) {
      const int32_t level = IsDefined(style.ParFormat[psListLevel]) ? style.ParFormat[psListLevel] : 0;
      const TParFormat& given = list->Level(level).ParFormat;
      for (int slot = 0; slot < psTabs; ++slot)
        if (!IsDefined(style.ParFormat[slot]) && IsDefined(given[slot])) style.ParFormat[slot] = given[slot];
      if (!IsDefined(style.ParFormat[psTabs]) && IsDefined(given[psTabs]) && given[psTabs] >= 0)
        style.ParFormat[psTabs] = given[psTabs];
    }
    if (styles.At(style.BasedOn) != nullptr) continue;
    if (!IsDefined(style.CharFormat[csSize])) style.CharFormat[csSize] = DefaultCharAttrs[csSize];
    if (!IsDefined(style.ParFormat[psWidowControl])) style.ParFormat[psWidowControl] = 0;
  }
}

// What a Word reader makes of list labels: a bullet in the private area (U+F0A7) is taken by its
// low byte (0xA7), and the loading puts it back in the private area only when the label's font is
// a symbol font (charset 2). Applied to a document before it is compared with its reading.
inline void AsTheWordFileKeepsLists(TDoc& doc) {
  for (int32_t i = 0; i < doc.ListCount(); ++i)
    for (TListLevel& level : doc.ListAt(i)->Levels) {
      const int32_t font = level.CharFormat[csFont];
      if (IsDefined(font) && FontManager != nullptr && FontManager->CharsetOf(font) == 2) continue;
      for (char16_t& ch : level.LevelText)
        if (ch >= 0xF000 && ch <= 0xF0FF) ch = static_cast<char16_t>(ch & 0xFF);
    }
}

// What a Word reader makes of font names: a face that is not installed is bound to the installed
// family its name names without its last word ("Calibri Light" to Calibri), as Word's font rules
// ask; the file itself keeps the name. Applied to a document before it is compared with its
// reading, so that it uses the faces the reading binds.
inline void AsTheWordReaderBindsFonts(TDoc& doc) {
  if (FontManager == nullptr) return;
  const auto bound = [](int32_t font) {
    if (!IsDefined(font) || font < 0 || font >= FontManager->FontCount() || FontManager->Font(font).Bound) return font;
    const int32_t charset = FontManager->CharsetOf(font);
    const int32_t again = FontManager->GetFontIndex(FontManager->Font(font).Name, IsDefined(charset) && charset >= 0 ? charset : 0, true);
    return again >= 0 && again < FontManager->FontCount() && FontManager->Font(again).Bound ? again : font;
  };
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TMemory& stream = doc.ParAt(p)->Stream;
    std::vector<TStreamItem> fonts;
    TStreamWalker walker(stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == csFont) fonts.push_back(item);
    for (const TStreamItem& font : fonts)
      WriteControlRecord(stream.Data() + font.Offset, csFont, bound(font.Value));
  }
  for (int32_t i = 0; i < doc.Styles().Count(); ++i) {
    TCharFormat& format = doc.Styles()[i]->CharFormat;
    format[csFont] = bound(format[csFont]);
  }
  for (int32_t i = 0; i < doc.ListCount(); ++i)
    for (TListLevel& level : doc.ListAt(i)->Levels) level.CharFormat[csFont] = bound(level.CharFormat[csFont]);
}

// What a Word file keeps of pictures: a metafile is written as its PNG rendering (the one every
// writer takes, `BuildPNGCache`), PNG and JPEG bytes as they are. Applied to a document before it
// is compared with its reading.
inline void AsTheWordFileKeepsPictures(TDoc& doc) {
  for (int32_t i = 0; i < doc.ObjectCount(); ++i) {
    TDocObject* object = doc.ObjectAt(i);
    if (object == nullptr || !object->Image || object->Image->Kind != pkMetafile) continue;
    const std::vector<uint8_t> png = object->Image->BuildPNGCache();
    if (png.empty()) continue;
    object->Image->SetUnloaded(true);
    object->Image->Kind = pkPng;
    object->Image->StoreData({}, png.data(), png.size());
  }
}

// What a Word file keeps of headers and footers: an empty story means "the previous section's",
// so the writer leaves out the first section's headers and footers that are one empty paragraph
// (they show nothing, and there is no earlier section whose header they would stop), and they read
// back absent. Applied to a document saved whole before it is compared with its reading.
inline void AsTheWordFileKeepsHeaders(TDoc& doc) {
  TSection* section = doc.SectionAt(0);
  if (section == nullptr) return;
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    TField* container = section->HeaderFooter[slot];
    if (container == nullptr) continue;
    int32_t first = -1, last = -1;
    for (int32_t p = doc.StoryStart(stHeadersFooters); p >= 0 && p <= doc.StoryEnd(stHeadersFooters); ++p) {
      TStreamWalker walker(doc.ParAt(p)->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind != TStreamItemKind::Record || static_cast<uint32_t>(item.Value) != container->Handle) continue;
        if (item.Code == rcRangeStart) first = p;
        if (item.Code == rcRangeEnd) last = p;
      }
    }
    if (first < 0 || first != last || doc.ParAt(first)->CharCount() > 1) continue;
    section->HeaderFooter[slot] = nullptr;
    doc.DeletePars(first, 1);
    doc.DeleteField(container);
  }
}

}  // namespace wordtest
