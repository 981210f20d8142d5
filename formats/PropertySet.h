#pragma once
// The first section of an OLE property set (the "\005SummaryInformation" stream of a compound
// file): its code page and its 8-bit text properties by property id. Every offset, count and
// length is checked against the stream; a damaged set reads as empty.
#include <cstdint>
#include <map>
#include <string>

class TCompoundFile;

struct TPropertySetTexts {
  int32_t CodePage = 0;                  // property 1 (VT_I2), 0 when absent
  // VT_LPSTR values as stored, without their final zeros (zero bytes; in code page 1200, whose
  // texts are UTF-16 little-endian, zero units).
  std::map<uint32_t, std::string> Texts;
};

// Parses a property-set stream held in memory; false when it is no readable set.
bool ParsePropertySet(const uint8_t* data, size_t size, TPropertySetTexts& out);
// Reads the named stream of the root storage and parses it; false when absent or unreadable.
bool ReadPropertySet(TCompoundFile& storage, const std::u16string& streamName, TPropertySetTexts& out);
