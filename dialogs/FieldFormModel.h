#pragma once
// The Field dialog's state: the 25 field kinds it offers with their options (case, number
// format, date or time picture, style and search direction, bookmark, note reference), the lists
// it fills from the document, what an existing field's instructions preselect, whether OK may be
// pressed, and the instructions it writes. A style or bookmark name goes into the instruction
// escaped, so a name holding a quote or a backslash reads back unchanged.
#include <cstdint>
#include <vector>

#include "core/DateTime.h"
#include "core/Types.h"

class TDoc;
class TField;

// The option controls a field kind shows.
enum TFieldOptionSet : uint32_t {
  foCase = 1,
  foNumber = 2,
  foDate = 4,
  foTime = 8,
  foStyle = 16,
  foBookmark = 32,
  foNoteRef = 64,
};

struct TFieldKindRow {
  const char* Text;
  uint8_t Kind;
  const char* Switch;
  uint32_t Options;
  const char* Description;
};

inline constexpr int kFieldKindCount = 25;
extern const TFieldKindRow kFieldKinds[kFieldKindCount];
inline constexpr const char* kFieldCaseItems[] = {"Original case", "Uppercase", "Lowercase", "First capital", "Title case"};
inline constexpr const char* kFieldCaseSwitches[] = {"", "Upper", "Lower", "FirstCap", "Caps"};
inline constexpr const char* kFieldNumberItems[] = {"1, 2, 3, 4, 5, ...", "a, b, c, d, e, ...", "A, B, C, D, E, ...",
                                                    "i, ii, iii, iv, v, ...", "I, II, III, IV, V, ...", "Use Default Numbering"};
inline constexpr const char* kFieldNumberSwitches[] = {"Arabic", "alphabetic", "ALPHABETIC", "roman", "ROMAN"};
inline constexpr int kDefaultNumbering = 5;

// The dialog offers the field kind (its Modify Properties item shows for such a field).
bool FieldDialogOffersKind(int32_t kind);

// One footnote or endnote as the note lists show it, with its reference mark.
struct TFieldNoteItem {
  WideString Text;
  TField* Reference = nullptr;
};

class TFieldFormModel {
public:
  // kind: of the first field edited, 255 for a new field; instructions: one per field edited (a
  // new field: one empty). language: the caret's, for the date and time pictures; now: the
  // moment the samples show.
  TFieldFormModel(TDoc& doc, uint8_t kind, const std::vector<AnsiString>& instructions, uint32_t language,
                  TDateTime now, bool editingHeaderFooter);

  int32_t Row() const { return FRow; }
  void SelectRow(int32_t row);
  const TFieldKindRow& Kind() const { return kFieldKinds[FRow]; }
  // The row's description with its full stop.
  AnsiString Description() const;
  // The number list offers "Use Default Numbering" (page numbers and page references).
  bool HasDefaultNumbering() const;

  // The lists the document fills.
  const std::vector<AnsiString>& Styles() const { return FStyles; }
  const std::vector<AnsiString>& Bookmarks() const { return FBookmarks; }
  const std::vector<TFieldNoteItem>& Notes(int32_t noteKind) const { return noteKind == 1 ? FEndnotes : FFootnotes; }
  // The date (or time) pictures of the language: (picture, format index); their samples for the
  // row's kind (a creation, save or print date of the document, else the moment).
  const std::vector<std::pair<AnsiString, int>>& Pictures(bool time) const { return time ? FTimes : FDates; }
  AnsiString Sample(bool time, int32_t row) const;
  bool RelativePositionEnabled() const { return !FEditingHeaderFooter; }

  // The choices; -1 is no selection.
  int32_t CaseRow = 0;
  int32_t NumberRow = 0;
  int32_t DateRow = -1;
  int32_t TimeRow = -1;
  int32_t StyleRow = -1;
  bool FromBottom = false;
  int32_t BookmarkRow = -1;
  bool Hyperlink = false;
  bool RelativePosition = false;
  int32_t NoteKind = 0;  // 0 footnote, 1 endnote
  int32_t NoteRow = -1;
  bool Formatted = true;
  bool NoteHyperlink = false;

  bool OkEnabled() const;
  // OK: each instruction rebuilt from the choices (a note's reference gets its bookmark first,
  // edit action 29, when it has none); kind becomes the row's and the row is remembered.
  void Accept(uint8_t& kind, std::vector<AnsiString>& instructions);
  // The instruction the choices give for the field edited at that place in the list.
  AnsiString Instruction(size_t field, const AnsiString& noteBookmark) const;

  // The row chosen last in this run (new fields start there).
  static int32_t& RememberedRow();

private:
  void ReadInstructions(uint8_t kind);
  AnsiString NoteBookmark();

  TDoc& FDoc;
  std::vector<AnsiString> FInstructions;
  int32_t FRow = 0;
  uint32_t FLanguage;
  TDateTime FNow;
  bool FEditingHeaderFooter;
  std::vector<AnsiString> FStyles;
  std::vector<AnsiString> FBookmarks;
  std::vector<TFieldNoteItem> FFootnotes, FEndnotes;
  std::vector<std::pair<AnsiString, int>> FDates, FTimes;
};

// The bookmark spanning a note's reference mark, else a new "_Ref%d" (the first free number)
// put around it (edit action 29), the caret and selection kept.
AnsiString NoteReferenceBookmark(TDoc& doc, TField& reference);
