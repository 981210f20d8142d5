#pragma once
// The numbered state flags of a document. Each is one byte; most are pushed around a piece of
// work with TDoc::PushFlagOn/PushFlagOff and restored with TDoc::PopFlags, a few are set and
// cleared directly. Codes not named here are free.
#include <cstdint>

inline constexpr int kDocFlagCount = 148;

enum TDocFlag : uint8_t {
  dfConstructing = 0,
  dfNoHeaderFooterBoxes = 4,
  dfNewDocPrepared = 6,
  dfNoArrange = 7,
  dfInitialized = 8,
  dfWindowReady = 10,        // caret updates and window refreshes may run
  dfThirdScroll = 11,
  dfNoSelectionRepaint = 16,
  dfNoScrollClamp = 17,
  dfFirstPageOnly = 18,
  dfScrollToPageTop = 20,    // after a whole-page or two-page zoom
  dfKeepScrollPosition = 21,
  dfLayoutComplete = 22,
  dfDraftAreaChanged = 23,
  dfHeaderFooterEdited = 25,
  dfSectionBoundsStale = 26,
  dfFitColumns = 27,
  dfFullPagination = 30,
  dfTypingAttrsPending = 31,
  dfKeepCurrentAttrs = 32,
  dfInputLanguageChanged = 33,
  dfPostEditRunning = 34,
  dfHoldView = 35,
  dfKeyboardStep = 36,
  dfTextStoriesTogether = 37,
  dfNewDocument = 47,        // never saved
  dfNewDocument2 = 48,
  dfReaderState = 55,
  dfWindowless = 60,
  dfOwnWindow = 61,
  dfTemporaryCopy = 67,       // works on a copy of its file, which another program holds
  dfPainted = 69,
  dfBusy = 72,
  dfStoredAttrs = 84,        // attribute queries answer the stored attributes, unadjusted at range ends
  dfFieldIndexStale = 86,
  dfFieldListUnsorted = 87,
  dfHeaderFooterPageFields = 88,
  dfNoSpellRestart = 93,
  dfNotSaved = 98,           // Save and Save All pass the document by
  dfFormatLossWarned = 99,   // the warning about formatting a format cannot keep was shown
  dfCaretFollowsSelection = 106,  // post-edit work: the caret shape takes the selection start's attributes
  dfPaginationAddedPages = 109,  // the last completed pagination added pages
  dfCommandCompleted = 103,  // the last dispatched command committed; follow-up steps link to it
  dfExporting = 104,
  dfDispatching = 105,       // an edit command runs
  dfCaretRebuildRequested = 111,
  dfPaintRequested = 112,    // a paint came while painting was deferred
  dfPaintingDeferred = 113,  // the window neither paints nor rebuilds its caret (pushed)
  dfHeadingsChanged = 119,
  dfHeaderFooterBoxesOnly = 116,  // painting while a header or footer is edited skips the other stories
  dfFieldStatistics = 117,   // statistics for document-information fields: no paragraphs, lines or sentences
  dfQuickWordCount = 118,    // statistics count words and characters only
  dfFindMoving = 120,
  dfFreeWindowWithDoc = 122,
  dfListParBreak = 123,
  dfNoSelectionHighlight = 124,
  dfKeepHyperlinkState = 131,  // selection changes keep the remembered hyperlink and table ranges
  dfTableGridlines = 139,
  dfScratchCopy = 140,       // holds copied content (a selection's copy, the Vavuro Ruze): tables keep their boundaries
};

// View modes.
enum TViewMode : int32_t { vmPageLayout = 0, vmDraft1 = 1, vmDraft2 = 2 };

// Zoom modes.
enum TZoomMode : int32_t { zmFixed = 0, zmPageWidth = 1, zmTextWidth = 2, zmWholePage = 3, zmTwoPages = 4 };
