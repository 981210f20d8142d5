#pragma once
// The SummaryInformation property set of a compound file: one section of the summary
// properties, its strings in UTF-8 (code page 65001).
#include <cstdint>
#include <vector>

#include "core/Types.h"

struct TSummaryInformation {
  // Text in the user's ANSI code page; written as UTF-8.
  AnsiString Title, Subject, Author, Keywords, Comments, LastAuthor, AppName;
};

// The stream "\x05SummaryInformation". codePage: the code page of the texts, 0 for the user's
// ANSI code page.
std::vector<uint8_t> BuildSummaryInformation(const TSummaryInformation& info, int codePage);

// The format id of the summary properties as stored.
extern const uint8_t kSummaryInformationFmtid[16];
