#pragma once
// The SummaryInformation property set of a compound file: one section of the summary
// properties, its strings in UTF-8 (code page 65001).
#include <cstdint>
#include <vector>

#include "core/Types.h"

struct TSummaryInformation {
  WideString Title, Subject, Author, Keywords, Comments, LastAuthor, AppName;
};

// The stream "\x05SummaryInformation", its texts in UTF-8.
std::vector<uint8_t> BuildSummaryInformation(const TSummaryInformation& info);

// The format id of the summary properties as stored.
extern const uint8_t kSummaryInformationFmtid[16];
