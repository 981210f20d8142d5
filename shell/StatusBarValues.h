#pragma once
// What the status bar shows of a document: where the caret is (page, section, line, column,
// height on the page), whether the document is modified, the typing mode, the caret's language,
// the counts, the file size and the writing time. The counts are the quick word count of the
// selection or the text, taken again after the document changed, at most once a second while
// it keeps changing (typing in a long document stays quick); CountsPending says that a later
// refresh will take them. The text of a long document is counted by the background work only:
// until its first count the counts are not known.
#include <cstdint>
#include <functional>

#include "editing/Statistics.h"
#include "shell/StatusPanels.h"

class TDoc;
struct TOpenDoc;

// The counts of a whole document that the background work keeps, with the document state they
// were taken at (the last operation's serial, the undo position and the modified flag).
struct TTextCounts {
  int32_t Words = 0;
  int32_t CharsWithoutSpaces = 0;
  int32_t CharsWithSpaces = 0;
  uint32_t Serial = 0;
  int32_t DoneIndex = -1;
  int32_t Modified = -1;
};

class TStatusBarValues {
public:
  // The document's counts kept by the background work, or nullptr; taken instead of a count of
  // their own while nothing is selected and the document has not changed since.
  std::function<const TTextCounts*(const TDoc&)> KeptCounts;

  // The values for the document; insertMode is the window's typing mode.
  // nowMs: a monotonic clock in milliseconds.
  TStatusValues ValuesOf(TDoc& doc, bool insertMode, int64_t nowMs);
  // The same for an open document of the dispatcher, with the status icons of its Safe Copy.
  TStatusValues ValuesOf(TOpenDoc& entry, bool insertMode, int64_t nowMs);
  bool CountsPending() const { return FCountsPending; }
  // The counts are taken again at the next call (the selection moved).
  void Forget() { FCountedDoc = nullptr; }

private:
  const TDocStatistics& Counts(TDoc& doc, int64_t nowMs);

  const TDoc* FCountedDoc = nullptr;
  uint32_t FCountedSerial = 0;
  int32_t FCountedModified = -1;
  TDocStatistics FCounts{};
  int64_t FCountedAt = 0;
  bool FCountsPending = false;
  bool FCountsKnown = true;
  bool FCountsOfText = false;  // the counts are of the whole text, not of a selection
};
