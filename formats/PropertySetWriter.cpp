/*
 * Turns the summary texts into the bytes of a property set with a single section. The values are
 * encoded first, because the table of ids and offsets that precedes them needs their sizes. The
 * section is then assembled, its size filled in, and the 48-byte stream header put in front. Empty
 * texts are written too, as a lone closing zero.
 */
#include "formats/PropertySetWriter.h"

#include <utility>

#include "core/CodePages.h"
#include "platform/ByteOrder.h"

const uint8_t kSummaryInformationFmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                              0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

namespace {

constexpr uint16_t kWrittenVtI2 = 2;
constexpr uint16_t kWrittenVtLpstr = 30;

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> BuildSummaryInformation(const TSummaryInformation& info) {
  const auto utf8 = [](const WideString& text) { return WideToUtf8String(text); };
  // PID_CODEPAGE first, then the strings in the order they are listed.
  const std::pair<uint32_t, AnsiString> strings[] = {
      {2, utf8(info.Title)},    {3, utf8(info.Subject)},  {4, utf8(info.Author)}, {5, utf8(info.Keywords)},
      {6, utf8(info.Comments)}, {18, utf8(info.AppName)}, {8, utf8(info.LastAuthor)},
  };
  const uint32_t count = 1 + static_cast<uint32_t>(std::size(strings));
  std::vector<std::vector<uint8_t>> values;
  std::vector<uint8_t> codePageValue;
  Put16(codePageValue, kWrittenVtI2);
  Put16(codePageValue, 0);
  // 65001 is above the signed 16-bit range, so only its bit pattern is kept: bytes E9 FD, which
  // ParsePropertySet reads back as unsigned.
  Put16(codePageValue, 65001);
  Put16(codePageValue, 0);
  values.push_back(std::move(codePageValue));
  for (const auto& [id, text] : strings) {
    std::vector<uint8_t> value;
    Put16(value, kWrittenVtLpstr);
    Put16(value, 0);
    // Counts the closing zero but not the padding: "abcd" stores 5, and its value grows from 13
    // bytes to 16.
    Put32(value, static_cast<uint32_t>(text.size() + 1));
    value.insert(value.end(), text.begin(), text.end());
    value.push_back(0);
    while (value.size() % 4 != 0) value.push_back(0);
    values.push_back(std::move(value));
  }

  std::vector<uint8_t> section;
  // Size and count take 8 bytes and each property 8 more: with 8 properties the values begin at
  // 72, counted from the section's start.
  const uint32_t headerSize = 8 + 8 * count;
  Put32(section, 0);  // size, patched
  Put32(section, count);
  uint32_t offset = headerSize;
  Put32(section, 1);
  Put32(section, offset);
  offset += static_cast<uint32_t>(values[0].size());
  // values[0] is the code page, so string i has its value at i + 1; both lists must keep the same
  // order.
  for (size_t i = 0; i < std::size(strings); ++i) {
    Put32(section, strings[i].first);
    Put32(section, offset);
    offset += static_cast<uint32_t>(values[i + 1].size());
  }
  for (const auto& value : values) section.insert(section.end(), value.begin(), value.end());
  WriteLE32(section.data(), static_cast<uint32_t>(section.size()));

  std::vector<uint8_t> stream;
  Put16(stream, 0xFFFE);
  Put16(stream, 0);
  Put32(stream, 0x00020006);  // system identifier: a 32-bit Windows
  stream.insert(stream.end(), kSummaryInformationFmtid, kSummaryInformationFmtid + 16);  // class id
  Put32(stream, 1);
  stream.insert(stream.end(), kSummaryInformationFmtid, kSummaryInformationFmtid + 16);
  // The section begins right after this field: 28 bytes of header, 16 of format id and 4 of
  // offset.
  Put32(stream, 48);
  stream.insert(stream.end(), section.begin(), section.end());
  return stream;
}
