/*
 * Gathers one snapshot of a document for the status bar: ValuesOf finds the caret's line in the
 * laid-out text, adds section, language, file size and timing, and asks Counts for the words and
 * characters. Counts keeps its last result together with the document, serial, modified flag and
 * time it belongs to, and decides from these whether to reuse, recount or postpone. The times
 * passed in must therefore come from one clock, and a moved selection has to be announced through
 * Forget.
 */
#include "shell/StatusBarValues.h"

#include <filesystem>
#include <system_error>

#include "core/GlobalObjects.h"
#include "core/LangTags.h"
#include "core/MeasureUnits.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "editing/UndoHistory.h"
#include "files/DocFormats.h"
#include "shell/documents/DocDispatcher.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

constexpr int64_t kCountInterval = 1000;  // ms between two counts of a changing document
// A document with more characters than this is counted by the background work alone (a count
// of 400 pages took longer than the rest of the program's start); a smaller one is counted
// at once.
constexpr int64_t kCountAtOnceLimit = 100000;

// Stops at the first paragraph that takes the sum past the limit, so a huge text is not walked to
// its end. Exactly 100000 characters are still counted at once.
bool CountedAtOnce(const TDoc& doc) {
  int64_t chars = 0;
  for (int32_t index = 0; index < doc.ParCount(); ++index) {
    if (const TPar* par = doc.ParAt(index)) chars += par->CharCount();
    if (chars > kCountAtOnceLimit) return false;
  }
  return true;
}

// The caret line's page, its height from the page's top (twips) and its number among the lines
// of its story on that page.
struct TCaretPlace {
  const TPage* Page = nullptr;
  int32_t Top = 0;
  int32_t Line = 1;
  int32_t Column = 1;
};

TCaretPlace PlaceOfCaret(TDoc& doc, bool pageLayout) {
  TCaretPlace place;
  const TDocPos& caret = doc.Edit.Caret;
  place.Column = caret.Char + 1;
  const TPar* caretPar = doc.ParAt(caret.Par);
  // Without valid lines only the column is known, counted from the paragraph's start; Page stays
  // null and Line stays 1.
  if (!caretPar || !(caretPar->Flags & pfLinesValid)) return place;
  const int32_t lineIndex = caretPar->FindLine(caret.Char, 0, false);
  if (lineIndex < 0 || lineIndex >= static_cast<int32_t>(caretPar->Lines.size())) return place;
  const TLine* line = caretPar->Lines[static_cast<size_t>(lineIndex)];
  // With a line starting at character 40 and the caret at 45 the column is 6.
  place.Column = caret.Char - line->FirstChar + 1;
  if (!line->Box || !line->Box->Page) return place;
  place.Page = line->Box->Page;
  place.Top = line->Top;
  // Each box's top is relative to its parent, so the tops are summed up the chain; the page's own
  // top is left out, because the height is measured from it.
  for (const TBox* box = line->Box; box && box != place.Page; box = box->Parent) place.Top += box->Rect.Top;
  // Lines up to the caret's, paragraph by paragraph backwards: in page layout those of the
  // caret's page, in the draft views those from the document's start.
  int32_t count = 0;
  for (int32_t index = caret.Par; index >= 0; --index) {
    const TPar* par = doc.ParAt(index);
    if (!par) break;
    bool left = false;
    for (size_t k = par->Lines.size(); k > 0; --k) {
      const TLine* each = par->Lines[k - 1];
      if (index == caret.Par && each->FirstChar > line->FirstChar) continue;
      // The first line met on another page, or without a box, ends the count for earlier
      // paragraphs too, hence the flag that also leaves the outer loop.
      if (pageLayout && (!each->Box || each->Box->Page != place.Page)) {
        left = true;
        break;
      }
      ++count;
    }
    if (left) break;
  }
  place.Line = std::max(count, 1);
  return place;
}

AnsiString ThousandsSeparator() {
  std::u16string separator;
  if (!GetLocaleInfoText(kLocaleUserDefault, kLocaleSThousand, separator) || separator.empty()) return ",";
  return WideToCodePage(UserAnsiCodePage, separator);
}

}  // namespace

const TDocStatistics& TStatusBarValues::Counts(TDoc& doc, int64_t nowMs) {
  const uint32_t serial = GetLastOperationSerial(doc);
  const bool changed = FCountedSerial != serial || FCountedModified != doc.Modified;
  if (!doc.Edit.HasSelection() && KeptCounts) {
    const TTextCounts* kept = KeptCounts(doc);
    if (kept && kept->Serial == serial && kept->DoneIndex == doc.Edit.LastDoneIndex && kept->Modified == doc.Modified) {
      // Statistics that the kept counts do not carry are zeroed here, so none survive from an
      // earlier full count.
      FCounts = {};
      FCounts.Words = kept->Words;
      FCounts.CharsWithoutSpaces = kept->CharsWithoutSpaces;
      FCounts.CharsWithSpaces = kept->CharsWithSpaces;
      FCountedDoc = &doc;
      FCountedSerial = serial;
      FCountedModified = doc.Modified;
      FCountedAt = nowMs;
      FCountsPending = false;
      FCountsKnown = true;
      FCountsOfText = true;
      return FCounts;
    }
    // A long text waits for the background count, meanwhile showing its last counts when they
    // are of the same text, else none.
    if (!CountedAtOnce(doc)) {
      // After another document, a Forget or a count of a selection there is nothing that may be
      // shown, so the counts become unknown. Recording the document here lets later calls keep
      // this state until the kept counts match.
      if (FCountedDoc != &doc || !FCountsOfText) {
        FCounts = {};
        FCountsKnown = false;
        FCountsOfText = true;
        FCountedDoc = &doc;
        FCountedSerial = serial;
        FCountedModified = doc.Modified;
        FCountedAt = nowMs;
      }
      FCountsPending = true;
      return FCounts;
    }
  }
  // A change within 1000 ms of the last count is put off: after a count at 5000, a change seen at
  // 5400 stays pending and is counted by a call at 6000. Another document, or any after Forget,
  // does not wait.
  FCountsPending = FCountedDoc == &doc && changed && nowMs - FCountedAt < kCountInterval;
  if (FCountedDoc != &doc || (changed && !FCountsPending)) {
    FCounts = {};
    TScopedFlag quick(doc, 118);
    ComputeStatistics(doc, FCounts);
    FCountsKnown = true;
    FCountsOfText = !doc.Edit.HasSelection();
    FCountedDoc = &doc;
    FCountedSerial = serial;
    FCountedModified = doc.Modified;
    FCountedAt = nowMs;
  }
  return FCounts;
}

TStatusValues TStatusBarValues::ValuesOf(TDoc& doc, bool insertMode, int64_t nowMs) {
  TStatusValues values;
  values.PageLayout = doc.ViewMode() == vmPageLayout;
  values.PageCount = std::max(doc.PageCount(), 1);
  values.SectionCount = std::max(doc.SectionCount(), 1);
  const TCaretPlace place = PlaceOfCaret(doc, values.PageLayout);
  // Without a laid-out line the section comes from the caret's paragraph, while page and vertical
  // position keep their defaults.
  if (place.Page) {
    values.CaretPage = place.Page->Index + 1;
    const TSection* section = doc.EditedHeaderFooter ? place.Page->Section : place.Page->GetSection();
    if (section) values.Section = section->Number + 1;
    values.VerticalPosition = TwipsToMeasurementText(place.Top);
  } else if (const TSection* section = doc.SectionOfPar(doc.Edit.Caret.Par)) {
    values.Section = section->Number + 1;
  }
  values.Line = place.Line;
  values.Column = place.Column;
  values.HasSelection = doc.Edit.HasSelection();
  values.Modified = doc.Modified != 0;
  values.InsertMode = insertMode;
  const int32_t language = doc.Edit.CurrentCharAttrs[csLanguage];
  if (language != kUndefined && language > 0) values.Language = GetLangNameOfLocale(static_cast<uint32_t>(language));
  // Counts has to run before FCountsKnown is read, as it may change that flag for this document.
  const TDocStatistics& counts = Counts(doc, nowMs);
  values.CountsKnown = FCountsKnown;
  values.CharsWithoutSpaces = counts.CharsWithoutSpaces;
  values.CharsWithSpaces = counts.CharsWithSpaces;
  values.Words = counts.Words;
  if (!doc.FileName.empty()) {
    // The error_code form does not throw: when the size cannot be read, for example because the
    // file was moved away, FileSize stays unset.
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(doc.FileName), error);
    if (!error) values.FileSize = static_cast<int64_t>(size);
  }
  values.WritingTimeMs = doc.EditingTimeMs;
  values.TypedChars = doc.TypedChars;
  values.ThousandsSeparator = ThousandsSeparator();
  values.SpellcheckState = doc.BackgroundSpelling;
  values.Encrypted = doc.FormatId == kFormatEncrypted;
  return values;
}

TStatusValues TStatusBarValues::ValuesOf(TOpenDoc& entry, bool insertMode, int64_t nowMs) {
  TStatusValues values = ValuesOf(*entry.Doc, insertMode, nowMs);
  values.SafeCopyCreated = !entry.SafeCopy.FileName.empty();
  values.RestoredFromSafeCopy = entry.Save.RestoredFromSafeCopy;
  return values;
}
