#pragma once
// AutoCorrect over the selected paragraphs or the whole text (command 850): every change is its
// own edit action 27, shown selected and kept or taken back as the user answers in the correction
// pop-up (for this change, or for every change of its kind in the run); one Undo takes all kept
// changes back. At the end a message says how many changes were kept.
#include <cstdint>
#include <functional>

#include "core/Types.h"

class TDoc;
struct TAutocorrectReport;

// The pop-up's answers.
enum TAutocorrectAnswer : int {
  aaNone = 0,
  aaAccept = 1,
  aaAcceptAll = 2,
  aaAutoCorrectAll = 3,
  aaReject = 4,
  aaRejectAll = 5,
  aaCancel = 6,
};

// The correction pop-up (registered by the user interface).
class TAutocorrectPopup {
public:
  virtual ~TAutocorrectPopup();
  // Asks about the change on display (the word may be added to the language's exceptions); one
  // of the answers 1 to 6. While it asks, show(true) puts the text before the change back for a
  // moment and show(false) the change again: the change blinks; it is on display when the answer
  // comes back.
  virtual int Ask(const WideString& description, const AnsiString& word, int32_t language,
                  const std::function<void(bool original)>& show) = 0;
  // A run begins: every other window of the program takes no input until EndRun.
  virtual void BeginRun() = 0;
  // The run ended: the other windows take input again, the pop-up is hidden and the document
  // window has the focus.
  virtual void EndRun() = 0;
  // Between paragraphs, once the pop-up was shown in the run: it shows busy (only Cancel
  // enabled), one pending event is handled, and the answer is Cancel (6) or none (0).
  virtual int Poll() = 0;
};
void RegisterAutocorrectPopup(TAutocorrectPopup* popup);

// The pop-up's text for a change of the case in the language.
WideString DescribeAutocorrectCase(int caseNumber, const TAutocorrectReport& report, int32_t language);

struct TAutocorrectRun {
  int32_t Changes = 0;
  bool Cancelled = false;
};
// The whole run on the document. Without a registered pop-up an error names it.
TAutocorrectRun AutoCorrectDocument(TDoc& doc);
