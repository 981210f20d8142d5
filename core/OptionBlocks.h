#pragma once
// The option values that are not plain numbers or texts: hexadecimal lists and the
// zlib-compressed per-file blocks. Decoders never fail: damaged input gives what could be
// read, or the built-in default.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Options.h"

// OptMsgs: the optional-message answers as hexadecimal bytes, padded with "00" on loading to
// more than 101 digits.
std::vector<uint8_t> DecodeOptMsgs(const AnsiString& text);
AnsiString EncodeOptMsgs(const std::vector<uint8_t>& answers);

// FontSizes: half-points as 8 hexadecimal digits each (32-bit little-endian). Loading sorts,
// drops values outside 2..kMaxStoredFontSize and repeats, and falls back to the built-in list;
// saving an unchanged built-in list writes the empty text. The largest stored size is the
// largest the Font Sizes dialog accepts (2000 points), so every size it takes survives a restart.
inline constexpr int32_t kMaxStoredFontSize = 4000;
extern const std::vector<int32_t> kBuiltinFontSizes;
std::vector<int32_t> DecodeFontSizes(const AnsiString& text);
AnsiString EncodeFontSizes(const std::vector<int32_t>& sizes);

// ColPal: the palette without its automatic first entry; "?" for an empty palette.
extern const std::array<uint32_t, 40> kBuiltinPalette;
std::vector<uint32_t> DecodeColorPalette(const AnsiString& text);
AnsiString EncodeColorPalette(const std::vector<uint32_t>& palette);

// ColDlg_CustCols: sixteen colours in 128 hexadecimal digits.
std::array<uint32_t, 16> DecodeCustomColors(const AnsiString& text);
AnsiString EncodeCustomColors(const std::array<uint32_t, 16>& colors);

// WritingData and EbookMeta: zlib blocks of front-coded stored paths. Paths are given and
// returned in stored short form. A name holding a byte 15..31 (the front-coding marks) or
// longer than a length byte allows is left out rather than written so that it decodes wrongly.
std::vector<uint8_t> EncodeWritingData(const std::vector<TWritingRecord>& records);
std::vector<TWritingRecord> DecodeWritingData(const std::vector<uint8_t>& block);
std::vector<uint8_t> EncodeEbookMeta(const std::vector<TEbookMetaRecord>& records);
std::vector<TEbookMetaRecord> DecodeEbookMeta(const std::vector<uint8_t>& block);

// LangCustomData: per language its id and four word lists (lines joined by CR LF); a language
// whose lists 0, 1 and 3 are empty and whose list 2 equals its default is left out.
struct TLangCustomData {
  uint32_t Lang = 0;
  std::array<AnsiString, 4> Lists;
  AnsiString DefaultList2;
};
std::vector<uint8_t> EncodeLangCustomData(const std::vector<TLangCustomData>& languages);
std::vector<TLangCustomData> DecodeLangCustomData(const std::vector<uint8_t>& block);

// zlib streams; inflating stops with nothing past maxOutput bytes (damaged or hostile data).
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);
bool ZlibDecompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, size_t maxOutput = 64u << 20);
