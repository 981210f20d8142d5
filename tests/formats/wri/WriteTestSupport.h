/*
 * Assembles the bytes of a Windows Write file and loads them with the Write reader. Chp, Pap and
 * Picture make the property and picture bytes a test puts into a TWriteSample; its Build lays out
 * header, text, property pages and font table, and enters their page numbers in the header as it
 * goes. TWriteOpen then loads the result and keeps the document and messages for checking. Offsets
 * and page numbers depend on each section filling whole 128-byte pages.
 */
#pragma once
// Builds small Windows Write files (text, property pages, font table, pictures) and opens them
// through LoadDocument, the way the program does.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadFakes.h"
#include "files/ReaderRun.h"
#include "files/rtf/RtfReaderSupport.h"
#include "formats/wri/WriteReader.h"
#include "platform/FakeFileService.h"

namespace writeread {

// Low byte first: 0xBE31 is stored as 31 BE. Higher bits of the value are dropped, and a string
// that is too short grows with zeros.
inline void Put16(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 2) s.resize(at + 2, '\0');
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

// A run of properties: it ends after Limit bytes of text; Prop holds the FPROP bytes (empty: the
// defaults, bfprop 0xFFFF).
struct TWriteRun {
  // Counted from the start of the text, without the header; AddRuns adds the 128 bytes.
  uint32_t Limit;
  std::string Prop;
};

// A character FPROP: font number, half-point size, bold, italic, underline and hpsPos.
inline std::string Chp(int font, int size = 24, bool bold = false, bool italic = false, bool underline = false,
                       int position = 0) {
  std::string chp(6, '\0');
  chp[0] = 1;
  // Only six bits of the font number fit here; the next three go into byte 4. Font 70 gives 6
  // here, stored as 24, and 1 there.
  chp[1] = static_cast<char>((font & 63) << 2 | (italic ? 2 : 0) | (bold ? 1 : 0));
  chp[2] = static_cast<char>(size);
  chp[3] = static_cast<char>(underline ? 1 : 0);
  chp[4] = static_cast<char>((font >> 6) & 7);
  chp[5] = static_cast<char>(static_cast<int8_t>(position));
  return chp;
}

// A paragraph FPROP: alignment, indents, line spacing, the special bits of byte 16 and tab stops
// (position, decimal).
inline std::string Pap(int alignment, int right = 0, int left = 0, int first = 0, int line = 240, uint8_t bits = 0,
                       const std::vector<std::pair<int, bool>>& tabs = {}) {
  // 17 bytes are just enough to reach the special bits in byte 16. Tab stops begin at byte 22 with
  // 4 bytes each, so two stops make 30.
  std::string pap(tabs.empty() ? 17 : 22 + 4 * tabs.size(), '\0');
  pap[0] = 61;
  pap[1] = static_cast<char>(alignment);
  pap[2] = 30;
  // The casts keep the low 16 bits, so a negative indent is stored as two's complement.
  Put16(pap, 4, static_cast<uint16_t>(right));
  Put16(pap, 6, static_cast<uint16_t>(left));
  Put16(pap, 8, static_cast<uint16_t>(first));
  Put16(pap, 10, static_cast<uint16_t>(line));
  pap[16] = static_cast<char>(bits);
  for (size_t i = 0; i < tabs.size(); ++i) {
    Put16(pap, 22 + 4 * i, static_cast<uint16_t>(tabs[i].first));
    pap[22 + 4 * i + 2] = static_cast<char>(tabs[i].second ? 3 : 0);
  }
  return pap;
}

// A picture paragraph's bytes: the 40-byte header and the data.
inline std::string Picture(int mappingMode, int width, int height, int scaleX, int scaleY, const std::string& data,
                           int64_t declaredSize = -1) {
  std::string bytes(40, '\0');
  Put16(bytes, 0, static_cast<uint16_t>(mappingMode));
  Put16(bytes, 2, 2000);
  Put16(bytes, 4, 1000);
  Put16(bytes, 10, static_cast<uint16_t>(width));
  Put16(bytes, 12, static_cast<uint16_t>(height));
  // A negative declaredSize means the true size; any other value lets a test claim more or less
  // data than follows.
  Put32(bytes, 16, static_cast<uint32_t>(declaredSize < 0 ? data.size() : declaredSize));
  Put16(bytes, 36, static_cast<uint16_t>(scaleX));
  Put16(bytes, 38, static_cast<uint16_t>(scaleY));
  return bytes + data;
}

class TWriteSample {
public:
  std::string Text;
  // Limits must rise from run to run, as the runs are written in the order given.
  std::vector<TWriteRun> CharRuns;
  std::vector<TWriteRun> ParaRuns;
  std::vector<std::string> Fonts;
  // Must be above zero, or AddRuns would not advance. Runs with properties share the page with
  // them: with Chp's 6 bytes each takes 13 of the 123 available, so at most 9 fit.
  int FodsPerPage = 20;      // FODs a property page takes
  bool FontPageAtMac = false;  // the font table's page number is pnMac

  std::string Build() const {
    std::string file(128, '\0');
    Put16(file, 0, 0xBE31);
    Put16(file, 4, 0xAB00);
    file += Text;
    // Taken before padding, so it marks the true end of the text as a file offset: 6 bytes of text
    // give 134.
    const uint32_t fcMac = static_cast<uint32_t>(file.size());
    Put32(file, 14, fcMac);
    Pad(file);
    AddRuns(file, CharRuns, 6);
    // The file is a whole number of pages at this point, so the division gives the page that comes
    // next.
    const uint32_t pnPara = static_cast<uint32_t>(file.size() / 128);
    Put16(file, 18, pnPara);
    AddRuns(file, ParaRuns, 78);
    const uint32_t pnFfntb = static_cast<uint32_t>(file.size() / 128);
    // These words name the font table's page too, so nothing lies between the paragraph pages and
    // it.
    for (const int at : {20, 22, 24, 26}) Put16(file, at, pnFfntb);
    if (!Fonts.empty()) {
      std::string page(128, '\0');
      Put16(page, 0, static_cast<uint32_t>(Fonts.size()));
      size_t at = 2;
      for (const std::string& name : Fonts) {
        // Length word, family byte, name and closing zero: "Arial" takes 9 bytes, and the length
        // stored is 7, without the word itself.
        const size_t entry = 2 + 1 + name.size() + 1;
        // Two bytes are kept free for the 0xFFFF that sends the reader to the next page. Entries
        // there start at 0, since only the first page has the count.
        if (at + entry + 2 > 128) {
          Put16(page, at, 0xFFFF);
          file += page;
          page.assign(128, '\0');
          at = 0;
        }
        Put16(page, at, static_cast<uint32_t>(entry - 2));
        page[at + 2] = 0x10;  // family
        page.replace(at + 3, name.size(), name);
        at += entry;
      }
      file += page;
    }
    const uint32_t pnMac = static_cast<uint32_t>(file.size() / 128);
    Put16(file, 28, FontPageAtMac ? pnMac : pnFfntb);
    Put16(file, 96, pnMac);
    return file;
  }

private:
  // Rounds up to whole pages: 143 becomes 256, while 128 stays.
  static void Pad(std::string& file) { file.resize((file.size() + 127) / 128 * 128, '\0'); }

  void AddRuns(std::string& file, const std::vector<TWriteRun>& runs, size_t) const {
    for (size_t first = 0; first < runs.size(); first += static_cast<size_t>(FodsPerPage)) {
      std::string page(128, '\0');
      const size_t count = std::min(runs.size() - first, static_cast<size_t>(FodsPerPage));
      // Properties grow downwards from the count byte at 127, while the run entries grow upwards
      // from byte 4.
      size_t free = 127;
      for (size_t i = 0; i < count; ++i) {
        const TWriteRun& run = runs[first + i];
        Put32(page, 4 + 6 * i, 128 + run.Limit);
        uint16_t bfprop = 0xFFFF;
        if (!run.Prop.empty()) {
          free -= 1 + run.Prop.size();
          page[free] = static_cast<char>(run.Prop.size());
          page.replace(free + 1, run.Prop.size(), run.Prop);
          // Offsets count from byte 4 of the page. A first Chp has its length byte at 120, so 116
          // is stored.
          bfprop = static_cast<uint16_t>(free - 4);
        }
        Put16(page, 4 + 6 * i + 4, bfprop);
      }
      page[127] = static_cast<char>(count);
      file += page;
    }
  }
};

// Opens bytes as "/doc.wri" through LoadDocument with the Write reader registered.
class TWriteOpen : public loadfakes::TReaderRun {
public:
  // The base class must be complete before Load can run, so loading happens in the body.
  explicit TWriteOpen(const std::string& bytes, uint32_t states = 0)
      : TReaderRun(kFormatWrite, ReadWriteDocument, "/doc.wri", bytes) {
    Load(states);
  }
};

}  // namespace writeread
