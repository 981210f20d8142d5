#pragma once
// The choices of the "Footnote & Endnote" dialog: the kind of note, the footnote and endnote
// options of the sections (where the notes go, their number format, start number and
// numbering), the custom reference mark, and the items of its lists.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "document/Doc.h"
#include "document/Section.h"

enum TNoteKind : int32_t { nkFootnote = 1, nkEndnote = 2 };

struct TNoteChoiceItem {
  WideString Text;
  int32_t Value = 0;
};

// Arabic, upper- and lower-case Roman, upper- and lower-case letters and symbols, each shown as
// the numbers 1 to 7 in that format.
std::vector<TNoteChoiceItem> NoteNumberFormatItems();
// Footnotes: bottom of page, below text; endnotes: end of section, end of document.
std::vector<TNoteChoiceItem> NoteLocationItems(int32_t kind);
// Continuous, restart each section and, for footnotes only, restart each page.
std::vector<TNoteChoiceItem> NoteNumberingItems(int32_t kind);
// The "Apply changes to" choice shown first: a remembered "This point forward" or "Selected text"
// becomes "Selected sections" when that is offered, else "Whole document".
int32_t NoteApplyToShown(int32_t remembered, const TApplyToChoices& choices);

inline constexpr int32_t kMaxNoteStartNumber = 16383;

class TNoteOptionsChoice {
public:
  TNoteOptionsChoice(const TNoteOptions& footnotes, const TNoteOptions& endnotes, int32_t kind);

  TNoteOptions Footnotes;
  TNoteOptions Endnotes;
  int32_t Kind = nkFootnote;

  TNoteOptions& Selected() { return Kind == nkEndnote ? Endnotes : Footnotes; }
  const TNoteOptions& Selected() const { return Kind == nkEndnote ? Endnotes : Footnotes; }
  void SetKind(int32_t kind) { Kind = kind == nkEndnote ? nkEndnote : nkFootnote; }
  // How the start edit shows numbers: the format code, 9 for symbols.
  int32_t StartDisplayKind() const;
  // A start number within 1..16383 is taken; false leaves the options as they are.
  bool SetStartNumber(int32_t number);
  // Restarting each page is for footnotes only.
  void SetNumbering(int32_t numbering);

  // The custom mark: typed text (its font the surrounding one) or one symbol picked with its font.
  WideString Mark;
  AnsiString MarkFont;
  bool SymbolPicked = false;
  void TypeMark(const WideString& text);
  void PickSymbol(char16_t symbol, const AnsiString& font);
};
