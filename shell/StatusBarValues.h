#pragma once
// What the status bar shows of a document: where the caret is (page, section, line, column,
// height on the page), whether the document is modified, the typing mode, the caret's language,
// the counts, the file size and the writing time. The counts are the quick word count of the
// selection or the text, taken again only after the document changed.
#include <cstdint>

#include "editing/Statistics.h"
#include "shell/StatusPanels.h"

class TDoc;

class TStatusBarValues {
public:
  // The values for the document; insertMode is the window's typing mode.
  TStatusValues ValuesOf(TDoc& doc, bool insertMode);
  // The counts are taken again at the next call (the selection moved).
  void Forget() { FCountedDoc = nullptr; }

private:
  const TDocStatistics& Counts(TDoc& doc);

  const TDoc* FCountedDoc = nullptr;
  uint32_t FCountedSerial = 0;
  int32_t FCountedModified = -1;
  TDocStatistics FCounts{};
};
