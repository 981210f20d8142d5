#pragma once
// Values the Word binary reader and writer share: the packed date-time (DTTM), the page-number
// format codes both ways, the names of the streams, and the section values a Word section
// starts from.
#include <cstdint>
#include <string_view>

#include "core/DateTime.h"

// DTTM: minutes in bits 0-5, hours 6-10, day 11-15, month 16-19, years since 1900 20-28,
// weekday 29-31; 0 is no date.
// A DTTM that is no valid date or time reads as the moment of reading (readingTime; the clock
// when not given).
TDateTime WordDttmToDateTime(uint32_t dttm);
TDateTime WordDttmToDateTime(uint32_t dttm, TDateTime readingTime);
// Seconds are dropped and the weekday stays 0; the date-time 0 gives 0, and so does a year the
// nine year bits cannot hold (before 1900 or after 2411), which would spill into the weekday.
uint32_t DateTimeToWordDttm(TDateTime value);
inline constexpr int kWordDttmFirstYear = 1900;
inline constexpr int kWordDttmLastYear = 1900 + 511;

// Page-number formats of sections (0 decimal, 1 lower letters, 2 upper letters, 3 lower roman,
// 4 upper roman) and Word's number-format codes; codes without a match give decimal.
uint8_t PageNumberFormatFromNfc(int32_t nfc);
int32_t NfcFromPageNumberFormat(uint8_t format);

inline constexpr std::u16string_view kWordDocumentStream = u"WordDocument";
inline constexpr std::u16string_view kWordTable0Stream = u"0Table";
inline constexpr std::u16string_view kWordTable1Stream = u"1Table";
inline constexpr std::u16string_view kWordDataStream = u"Data";

// The section properties a Word section starts from, in the order of the reader's section
// record. kWordUnset in the note slots: the section leaves the document's note options alone.
enum TWordSectionSlot : int {
  wsOrientation = 0,  // 1 portrait, 2 landscape
  wsPageWidth,
  wsPageHeight,
  wsLeftMargin,
  wsRightMargin,
  wsTopMargin,
  wsBottomMargin,
  wsHeaderDistance,
  wsFooterDistance,
  wsTitlePage,
  wsHeaderFooterBits,
  wsColumns,          // 0 stands for one column
  wsBreakKind,        // Word's bkc, 2 = new page
  wsEvenlySpaced,
  wsColumnSpacing,
  wsLineBetween,
  wsPageNumberNfc,
  wsFirstPageNumber,
  wsPageNumberRestart,
  wsFootnotePosition,
  wsFootnoteNfc,
  wsFootnoteStart,
  wsFootnoteRestart,
  wsEndnoteNfc,
  wsEndnoteStart,
  wsEndnoteRestart,
  wsEndnotesAtSectionEnd,
};
inline constexpr int kWordSectionSlots = 27;
inline constexpr int32_t kWordUnset = static_cast<int32_t>(0x80000000u);
// Read-only once the program has started: FillWordSectionDefaults fills it (the document services
// call it at start-up); all zero before.
extern const int32_t (&WordSectionDefaults)[kWordSectionSlots];
void FillWordSectionDefaults();
// Whether FillWordSectionDefaults has run.
bool WordSectionDefaultsFilled();
