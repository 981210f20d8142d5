#pragma once
// Builds small windowless documents and writes them with the save dispatcher.
#include <string>
#include <vector>

#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"

namespace savetest {

// What a file held before a save replaced it.
inline constexpr const char* kOriginal = "{\\rtf1 the original bytes}";

// The main text becomes the paragraphs, each ended by a paragraph mark unless it is the last
// and lastWithoutMark is set. Times are cleared so that output does not depend on the clock.
inline void SetMainText(TDoc& doc, const std::vector<std::string>& pars) {
  doc.Properties.Created = 0;
  doc.Properties.Revised = 0;
  while (doc.StoryCount(stMain) < static_cast<int32_t>(pars.size())) doc.AppendPar(stMain, DefaultParFormat);
  for (size_t i = 0; i < pars.size(); ++i) {
    TPar& par = *doc.ParAt(static_cast<int32_t>(i));
    par.AppendText(pars[i]);
    par.AppendRecord(rcSpecialChar, ccParMark);
  }
}

inline TDocSavingOptions MemoryOptions(const TDoc& doc, TMemory& memory, int32_t format = kFormatRtf,
                                       uint8_t flags = 0) {
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &memory;
  options.Format = format;
  options.Flags = flags;
  options.Range = MainTextRange(doc);
  return options;
}

inline std::string WriteToMemory(TDoc& doc, int32_t format = kFormatRtf, uint8_t flags = 0,
                                 const TSaveServices& services = {}) {
  TMemory memory;
  const uint8_t result = WriteDocument(doc, MemoryOptions(doc, memory, format, flags), services);
  if (result != 0) return "#failed";
  return std::string(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
}

// Whether text holds part.
inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace savetest
