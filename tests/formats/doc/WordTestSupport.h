#pragma once
// Builds small Word binary documents (Word 97 or Word 6/95) inside a compound file and opens them
// through LoadDocument, the way the program does.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "files/LoadFakes.h"
#include "files/ReaderRun.h"
#include "files/rtf/RtfReaderSupport.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "formats/doc/WordDateTime.h"
#include "formats/doc/WordReader.h"
#include "platform/FakeFileService.h"
#include "support/CompoundFileBuilder.h"

namespace wordread {

// A text piece: its characters, 8-bit or UTF-16, the character sprms of all its characters, the
// paragraph sprms of its paragraphs and its property modifier.
struct TSamplePiece {
  TSamplePiece(std::u16string text, bool is8Bit = false, std::string chpx = {}, std::string papx = {}, uint16_t prm = 0)
      : Text(std::move(text)), Is8Bit(is8Bit), Chpx(std::move(chpx)), Papx(std::move(papx)), Prm(prm) {}
  std::u16string Text;
  bool Is8Bit = false;
  std::string Chpx;
  std::string Papx;
  uint16_t Prm = 0;
};

inline void Put16(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 2) s.resize(at + 2, '\0');
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 4) s.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
inline void Add16(std::string& s, uint32_t v) { Put16(s, s.size(), v); }
inline void Add32(std::string& s, uint32_t v) { Put32(s, s.size(), v); }

// Sprm helpers: a Word 97 sprm with a one-, two- or four-byte operand.
inline std::string Sprm8(uint16_t opcode, uint8_t value) {
  return {static_cast<char>(opcode), static_cast<char>(opcode >> 8), static_cast<char>(value)};
}
inline std::string Sprm16(uint16_t opcode, uint16_t value) {
  return {static_cast<char>(opcode), static_cast<char>(opcode >> 8), static_cast<char>(value), static_cast<char>(value >> 8)};
}
inline std::string Sprm32(uint16_t opcode, uint32_t value) {
  std::string s = {static_cast<char>(opcode), static_cast<char>(opcode >> 8)};
  Add32(s, value);
  return s;
}

class TWordSample {
public:
  bool Word6 = false;
  bool Complex = true;
  bool Encrypted = false;
  bool Table1 = true;  // the tables in "1Table" (else "0Table")
  bool LastPieceUnlisted = false;  // no property page or bin lists the last piece
  bool LastPieceOnNextPage = false;  // with LastPieceUnlisted: its runs on the next page of each
                                     // kind, which no bin names
  bool PapxZeroCount = false;      // Word 97 paragraph properties with a count byte of 0 first
  uint16_t Language = 0x0409;      // the FIB's lid
  std::vector<TSamplePiece> Pieces;
  // Story lengths: main, footnotes, headers, comments, endnotes, text boxes, header text boxes.
  // All zero: the main text is every character.
  int32_t Ccp[7] = {};
  std::vector<int32_t> FootnoteRefCps, FootnoteTextCps, EndnoteRefCps, EndnoteTextCps;
  std::vector<uint16_t> FootnoteFrds, EndnoteFrds;
  std::vector<std::u16string> BookmarkNames;
  std::vector<int32_t> BookmarkStartCps, BookmarkEndCps;  // starts and ends, one more CP each
  std::vector<uint16_t> BookmarkEndIndexes;
  std::vector<int32_t> FieldCps;  // the main text's field table: CPs and (character, type)
  std::vector<std::pair<uint8_t, uint8_t>> Fields;
  std::vector<int32_t> FootnoteFieldCps;
  std::vector<std::pair<uint8_t, uint8_t>> FootnoteFields;
  // Drawn objects: the main text's anchors and their FSPAs, the text-box table (CPs; each box
  // but the last gets its 22 bytes), the drawing, and bytes written into the main stream at 1024
  // (behind the FIB).
  std::vector<int32_t> ShapeCps;
  std::vector<std::string> Fspas;
  std::vector<int32_t> TextBoxCps;
  std::vector<int32_t> HeaderShapeCps, HeaderTextBoxCps;  // the headers' anchors and boxes
  std::vector<std::string> HeaderFspas;
  std::string Drawing;
  std::string MainAt1024;
  // The header table (story-relative CPs) and the headers' field table.
  std::vector<int32_t> HeaderCps;
  std::vector<int32_t> HeaderFieldCps;
  std::vector<std::pair<uint8_t, uint8_t>> HeaderFields;
  std::string Dop;
  std::string Assoc;
  // Sections: the CP after each section's end, and each section's SEPX sprms (none: no SEPX).
  std::vector<int32_t> SectionEnds;
  std::vector<std::string> Sepxs;
  // The font table, the style sheet and the list tables as stored.
  std::string Fonts, Styles, Lists, ListOverrides;
  std::vector<std::string> Prcs;  // grpprls of the CLX
  std::vector<std::pair<std::u16string, std::string>> ExtraStreams;

  std::string Build() const {
    std::string main(1536, '\0');
    std::string table;
    Put16(main, 0, Word6 ? 0xA5DC : 0xA5EC);
    Put16(main, 2, Word6 ? 104 : 193);
    Put16(main, 6, Language);
    main[0x0A] = static_cast<char>(Complex ? 4 : 0);
    main[0x0B] = static_cast<char>((Encrypted ? 1 : 0) | (Table1 ? 2 : 0));
    Put32(main, 0x18, 1536);
    // The text.
    std::vector<uint32_t> fcs;
    int32_t total = 0;
    for (const TSamplePiece& piece : Pieces) {
      fcs.push_back(static_cast<uint32_t>(main.size()));
      for (const char16_t c : piece.Text) {
        if (piece.Is8Bit || Word6) main.push_back(static_cast<char>(c));
        else Add16(main, c);
      }
      total += static_cast<int32_t>(piece.Text.size());
    }
    const auto pieceEnd = [&](size_t i) {
      return fcs[i] + static_cast<uint32_t>(Pieces[i].Text.size()) * (Pieces[i].Is8Bit || Word6 ? 1 : 2);
    };
    main.resize((main.size() + 511) / 512 * 512, '\0');
    const size_t listed = Pieces.size() - (LastPieceUnlisted && !Pieces.empty() ? 1 : 0);
    const bool nextPage = LastPieceOnNextPage && listed < Pieces.size();
    const uint32_t chpxPage = static_cast<uint32_t>(main.size() / 512);
    main += Fkp(fcs, pieceEnd, false, 0, listed);
    if (nextPage) main += Fkp(fcs, pieceEnd, false, listed, Pieces.size());
    const uint32_t papxPage = static_cast<uint32_t>(main.size() / 512);
    main += Fkp(fcs, pieceEnd, true, 0, listed);
    if (nextPage) main += Fkp(fcs, pieceEnd, true, listed, Pieces.size());

    // The SEPXs: in the main stream, behind the property pages.
    std::vector<uint32_t> sepxAt;
    for (const std::string& sepx : Sepxs) {
      sepxAt.push_back(sepx.empty() ? 0xFFFFFFFFu : static_cast<uint32_t>(main.size()));
      if (sepx.empty()) continue;
      Add16(main, static_cast<uint32_t>(sepx.size()));
      main += sepx;
      if (main.size() % 2) main.push_back('\0');
    }
    // The tables: in the table stream, or behind the text in a Word 6/95 file.
    std::string& tables = Word6 ? main : table;
    const auto place = [&](int off6, int off97, const std::string& block) {
      const int offset = Word6 ? off6 : off97;
      Put32(main, offset, static_cast<uint32_t>(tables.size()));
      Put32(main, offset + 4, static_cast<uint32_t>(block.size()));
      tables += block;
    };
    int32_t ccp[7];
    std::memcpy(ccp, Ccp, sizeof ccp);
    bool any = false;
    for (const int32_t c : ccp) any = any || c != 0;
    if (!any) ccp[0] = total;
    const int ccpOffsets6[7] = {0x34, 0x38, 0x3C, 0x44, 0x48, 0x4C, 0x50};
    const int ccpOffsets97[7] = {0x4C, 0x50, 0x54, 0x5C, 0x60, 0x64, 0x68};
    for (int i = 0; i < 7; ++i) Put32(main, Word6 ? ccpOffsets6[i] : ccpOffsets97[i], static_cast<uint32_t>(ccp[i]));

    std::string clx;
    for (const std::string& prc : Prcs) {
      clx.push_back(1);
      Add16(clx, static_cast<uint32_t>(prc.size()));
      clx += prc;
    }
    clx.push_back(2);
    Add32(clx, static_cast<uint32_t>(4 + Pieces.size() * 12));
    int32_t cp = 0;
    for (const TSamplePiece& piece : Pieces) {
      Add32(clx, static_cast<uint32_t>(cp));
      cp += static_cast<int32_t>(piece.Text.size());
    }
    Add32(clx, static_cast<uint32_t>(cp));
    for (size_t i = 0; i < Pieces.size(); ++i) {
      Add16(clx, 0);
      Add32(clx, Word6 || !Pieces[i].Is8Bit ? fcs[i] : (fcs[i] * 2) | 0x40000000u);
      Add16(clx, Pieces[i].Prm);
    }
    if (Complex || !Word6) place(0x160, 0x1A2, clx);

    const auto bins = [&](uint32_t page) {
      std::string plc;
      Add32(plc, fcs.empty() ? 1536 : fcs.front());
      Add32(plc, listed == 0 ? 1536 : pieceEnd(listed - 1));
      if (Word6) Add16(plc, page);
      else Add32(plc, page);
      return plc;
    };
    place(0xB8, 0xFA, bins(chpxPage));
    place(0xC0, 0x102, bins(papxPage));
    const auto cps = [](const std::vector<int32_t>& list) {
      std::string plc;
      for (const int32_t c : list) Add32(plc, static_cast<uint32_t>(c));
      return plc;
    };
    const auto withData = [&](const std::vector<int32_t>& list, const std::vector<uint16_t>& data) {
      std::string plc = cps(list);
      for (const uint16_t d : data) Add16(plc, d);
      return plc;
    };
    if (!FootnoteRefCps.empty()) place(0x68, 0xAA, withData(FootnoteRefCps, FootnoteFrds));
    if (!FootnoteTextCps.empty()) place(0x70, 0xB2, cps(FootnoteTextCps));
    if (!EndnoteRefCps.empty()) place(0x1D2, 0x20A, withData(EndnoteRefCps, EndnoteFrds));
    if (!EndnoteTextCps.empty()) place(0x1DA, 0x212, cps(EndnoteTextCps));
    if (!BookmarkNames.empty()) {
      std::string sttb;
      if (!Word6) {
        Add16(sttb, 0xFFFF);
        Add16(sttb, static_cast<uint32_t>(BookmarkNames.size()));
        Add16(sttb, 0);
        for (const std::u16string& name : BookmarkNames) {
          Add16(sttb, static_cast<uint32_t>(name.size()));
          for (const char16_t c : name) Add16(sttb, c);
        }
      } else {
        Add16(sttb, 0);
        for (const std::u16string& name : BookmarkNames) {
          sttb.push_back(static_cast<char>(name.size()));
          for (const char16_t c : name) sttb.push_back(static_cast<char>(c));
        }
        Put16(sttb, 0, static_cast<uint32_t>(sttb.size()));
      }
      place(0x100, 0x142, sttb);
      std::string bkf = cps(BookmarkStartCps);
      for (const uint16_t end : BookmarkEndIndexes) {
        Add16(bkf, end);
        Add16(bkf, 0);
      }
      place(0x108, 0x14A, bkf);
      place(0x110, 0x152, cps(BookmarkEndCps));
    }
    const auto fieldTable = [&](const std::vector<int32_t>& list, const std::vector<std::pair<uint8_t, uint8_t>>& flds) {
      std::string plc = cps(list);
      for (const auto& [ch, type] : flds) {
        plc.push_back(static_cast<char>(ch));
        plc.push_back(static_cast<char>(type));
      }
      return plc;
    };
    if (!FieldCps.empty()) place(0xD8, 0x11A, fieldTable(FieldCps, Fields));
    if (!FootnoteFieldCps.empty()) place(0xE8, 0x12A, fieldTable(FootnoteFieldCps, FootnoteFields));
    if (!HeaderFieldCps.empty()) place(0xE0, 0x122, fieldTable(HeaderFieldCps, HeaderFields));
    if (!HeaderCps.empty()) place(0xB0, 0xF2, cps(HeaderCps));
    if (!Word6 && !ShapeCps.empty()) {
      std::string plc = cps(ShapeCps);
      for (const std::string& fspa : Fspas) plc += fspa;
      place(0, 0x1DA, plc);
    }
    if (!Word6 && !TextBoxCps.empty()) place(0, 0x25A, cps(TextBoxCps) + std::string(22 * (TextBoxCps.size() - 1), '\0'));
    if (!Word6 && !HeaderShapeCps.empty()) {
      std::string plc = cps(HeaderShapeCps);
      for (const std::string& fspa : HeaderFspas) plc += fspa;
      place(0, 0x1E2, plc);
    }
    if (!Word6 && !HeaderTextBoxCps.empty())
      place(0, 0x26A, cps(HeaderTextBoxCps) + std::string(22 * (HeaderTextBoxCps.size() - 1), '\0'));
    if (!Word6 && !Drawing.empty()) place(0, 0x22A, Drawing);
    if (!MainAt1024.empty() && MainAt1024.size() <= 512) main.replace(1024, MainAt1024.size(), MainAt1024);
    if (!Dop.empty()) place(0x150, 0x192, Dop);
    if (!SectionEnds.empty()) {
      std::string plc;
      Add32(plc, 0);
      for (const int32_t end : SectionEnds) Add32(plc, static_cast<uint32_t>(end));
      for (size_t i = 0; i < SectionEnds.size(); ++i) {
        Add16(plc, 0);
        Add32(plc, i < sepxAt.size() ? sepxAt[i] : 0xFFFFFFFFu);
        Add16(plc, 0);
        Add32(plc, 0);
      }
      place(0x88, 0xCA, plc);
    }
    if (!Fonts.empty()) place(0xD0, 0x112, Fonts);
    if (!Styles.empty()) place(0x60, 0xA2, Styles);
    if (!Lists.empty() && !Word6) {
      place(0, 0x2E2, Lists);
      place(0, 0x2EA, ListOverrides);
    }
    if (!Assoc.empty()) place(0x158, 0x19A, Assoc);

    testsupport::TCompoundFileBuilder file;
    file.AddStream(u"WordDocument", main);
    if (!Word6) file.AddStream(Table1 ? u"1Table" : u"0Table", table);
    for (const auto& [name, data] : ExtraStreams) file.AddStream(name, data);
    return file.Build();
  }

private:
  // One FKP page with a run per piece (CHPX or PAPX), of the pieces [first, limit).
  template <typename End>
  std::string Fkp(const std::vector<uint32_t>& fcs, End pieceEnd, bool papx, size_t first, size_t limit) const {
    std::string page(512, '\0');
    const size_t entry = papx ? (Word6 ? 7 : 13) : 1;
    const size_t runs = limit - first;
    for (size_t i = 0; i < runs; ++i) Put32(page, 4 * i, fcs[first + i]);
    if (runs > 0) Put32(page, 4 * runs, pieceEnd(limit - 1));
    size_t free = 511;
    for (size_t i = 0; i < runs; ++i) {
      const TSamplePiece& piece = Pieces[first + i];
      std::string data = papx ? std::string("\0\0", 2) + piece.Papx : piece.Chpx;
      if (!papx && data.empty()) continue;
      std::string stored;
      if (papx) {
        if (data.size() % 2) data.push_back('\0');
        if (PapxZeroCount && !Word6) stored.push_back('\0');
        stored.push_back(static_cast<char>(data.size() / 2));
      } else {
        stored.push_back(static_cast<char>(data.size()));
      }
      stored += data;
      free = (free - stored.size()) & ~size_t(1);
      page.replace(free, stored.size(), stored);
      page[4 * (runs + 1) + i * entry] = static_cast<char>(free / 2);
    }
    page[511] = static_cast<char>(runs);
    return page;
  }
};

// The character format in force at the first text of a paragraph: the default format with the
// attribute records before it.
inline TCharFormat FormatAtText(const TPar& par) {
  TCharFormat format = DefaultCharAttrs;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) break;
    if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code)) format[item.Code] = item.Value;
  }
  return format;
}

// The characters of a header or footer: what its container's marks enclose in the story, as
// rtftest::Chars writes them; "-" for an empty slot.
inline std::string ContainerText(const TDoc& doc, const TField* container) {
  if (container == nullptr) return "-";
  std::string out;
  bool inside = false;
  for (int32_t i = doc.StoryStart(stHeadersFooters); i <= doc.StoryEnd(stHeadersFooters); ++i) {
    const TPar& par = *doc.ParAt(i);
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Record && (item.Code == rcRangeStart || item.Code == rcRangeEnd) &&
          static_cast<uint32_t>(item.Value) == container->Handle) {
        inside = item.Code == rcRangeStart;
        continue;
      }
      if (!inside) continue;
      if (item.Kind == TStreamItemKind::Text)
        out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
      else if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar)
        out += item.Value == ccParMark ? std::string("|") : "{" + std::to_string(item.Value) + "}";
      else if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd)
        out += "<row>";
    }
  }
  return out;
}

// Keeps a file built in a test in build/word-fixtures/ (the fuzz target's seeds come from there).
inline void KeepWordFixture(const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(QUILLORA_TEST_OUTPUT_DIR) / "word-fixtures";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens bytes as "/doc.doc" through LoadDocument with the Word reader registered.
class TWordRun : public loadfakes::TReaderRun {
public:
  explicit TWordRun(const std::string& bytes, uint32_t states = 0)
      : TReaderRun(kFormatWordBinary, ReadWordDocument, "/doc.doc", bytes) {
    FillWordSectionDefaults();
    Load(states);
  }
};

}  // namespace wordread
