#pragma once
// The Windows Write reader (.wri files): text, fonts, character and paragraph properties and
// metafile pictures. Running heads, bitmap and OLE pictures and the section properties are not
// read: page settings and styles come from the Write template the loading path applies.
//
// The file is read whole (at most what its 16-bit page count can address) and every structure
// lies in 128-byte pages: the text from page 1, the character-property pages right after it, the
// paragraph-property pages from pnPara, the font table at pnFfntb. Files come from anywhere:
// every page walk stays below the page count and the file, every FOD, FPROP and font entry
// inside its page, every picture inside the text.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "files/DocBuilder.h"

class TLoadState;
class TDoc;

// The reader entry for format 5: false after the error message when the file cannot be read.
bool ReadWriteDocument(TLoadState& state);

// Layout of a Write file.
inline constexpr int32_t kWritePageSize = 128;
inline constexpr int32_t kWriteMaxFods = (kWritePageSize - 4) / 6;
inline constexpr int32_t kWriteChpSize = 6;
inline constexpr int32_t kWritePapSize = 78;
inline constexpr int32_t kWriteMaxTabs = 14;
inline constexpr int32_t kWritePictureHeaderSize = 40;
// The most a Write file can address: 65535 pages.
inline constexpr int64_t kWriteMaxFileSize = int64_t{65535} * kWritePageSize;
// Paragraph bits of PAP byte 16.
inline constexpr uint8_t kWriteRunningHeadBits = 0x06;
inline constexpr uint8_t kWritePictureBit = 0x10;
// Picture mapping modes that hold no metafile.
inline constexpr int32_t kWriteBitmapPicture = 0xE3;
inline constexpr int32_t kWriteOlePicture = 0xE4;

// A read outside the file, or a file that cannot be read.
class EWriteReadError : public std::exception {
public:
  const char* what() const noexcept override { return "Write file read error"; }
};

// One kind of property run (character or paragraph): where its FODs stand and the run in force.
struct TWriteRunWalk {
  int64_t FirstPage = 0;   // the kind's first page
  int64_t LimitPage = 0;   // pages of the kind lie below it
  int64_t Page = 0;        // the page of the next FOD
  int32_t Index = 0;       // the next FOD in that page
  uint32_t Limit = 0;      // fcLim of the run in force
  // The FPROP of the run in force: its page and bfprop (-1: none yet), and whether it gives the
  // defaults (bfprop 0xFFFF, or an FPROP outside its page).
  int64_t PreviousKey = -1;
  bool Defaults = true;
  bool Exhausted = false;
  std::vector<uint8_t> Image;  // the property image in force
};

class TWriteReader {
public:
  explicit TWriteReader(TLoadState& state);
  TWriteReader(const TWriteReader&) = delete;
  TWriteReader& operator=(const TWriteReader&) = delete;

  // Reads the document; raises EWriteReadError.
  void Read();

  void ReadWholeFile();
  void ReadWriteFonts();
  void NextWriteParagraphRun();
  void NextWriteCharacterRun();
  void AdvanceWriteCharacterRun();
  void AdvanceWriteParagraphRun();
  void SkipWriteSpecialParagraphs();
  void ReadWritePicture();
  void ReadWriteText();

  // The font list: entry i is the font table index of the file's font i.
  const std::vector<int32_t>& Fonts() const { return FontList; }

private:
  uint16_t Get16(int64_t at) const;
  uint32_t Get32(int64_t at) const;
  // Takes the next FOD of a walk into its image; false when none is left.
  bool NextFod(TWriteRunWalk& walk, const uint8_t* defaults, int32_t imageSize);
  void EmitCharFormat();
  bool SpecialParagraph() const;

  TLoadState& State;
  TDoc& Doc;
  TDocBuilder Builder;
  std::vector<uint8_t> File;
  uint32_t FcMac = 0;
  int64_t PageCount = 0;  // pnMac, bounded by the file
  std::vector<int32_t> FontList;
  TWriteRunWalk CharWalk, ParaWalk;
  TCharFormat CharFormat{};
  TParFormat ParaFormat{};
  int64_t Position = kWritePageSize;
};
