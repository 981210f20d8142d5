#pragma once
// The "Date & Time" dialog's state without its controls: a copy of the per-language date and
// time pictures, the chosen language, the list of its pictures rendered at one moment in the
// chosen capitalisation, the selected entry and the buttons' rules. OK hands the copy back to the
// option store with the selected picture as the language's last used one.
#include <cstdint>
#include <vector>

#include "core/DateTime.h"
#include "core/DateTimeFormats.h"
#include "core/Types.h"

// The capitalisation of inserted dates: 0 as the picture gives it, 1 upper case, 2 lower case,
// 3 the first character upper case, 4 lower case with every word's first letter upper case
// (words are runs of letters and digits).
AnsiString ApplyDateTimeCase(const AnsiString& text, int32_t caseFormat);

struct TDateTimeEntry {
  AnsiString Text;    // the picture at the dialog's moment, capitalised
  int32_t Index = 0;  // the picture's format index
};

class TDateTimeDialogModel {
public:
  TDateTimeDialogModel(const TDateTimeFormatInfo& settings, uint32_t language, TDateTime moment);

  TDateTimeFormatInfo Settings;  // the dialog's copy
  uint32_t Language() const { return FLanguage; }
  void SetLanguage(uint32_t language);
  int32_t Case = 0;    // 0..4
  bool Field = false;  // insert as an updatable field

  // The pictures of the language: date pictures, then time pictures.
  const std::vector<TDateTimeEntry>& Entries() const { return FEntries; }
  // Builds the entries again (after a change of language, case or picture); without a
  // selection the first entry is selected.
  void Refresh();
  int Selected() const { return FSelected; }
  void Select(int row);
  // Selects the entry of a format index (none when it is not listed).
  void SelectFormat(int32_t index);

  bool IsTime(int row) const;
  bool IsDefaultDate(int row) const;
  bool IsDefaultTime(int row) const;
  bool CanSetDefaultDate() const { return FSelected >= 0 && !IsTime(FSelected); }
  bool CanSetDefaultTime() const { return FSelected >= 0 && IsTime(FSelected); }
  // The locale pictures (0 and 1) are not edited.
  bool CanEdit() const { return FSelected >= 0 && FEntries[FSelected].Index > 1; }
  bool CanRestore() const;

  void SetDefaultDate();
  void SetDefaultTime();
  AnsiString SelectedPicture() const;
  // A changed picture becomes the override at the selected index; false when unchanged.
  bool ChangePicture(const AnsiString& picture);
  // Every override of the language is dropped.
  void Restore();
  // OK: the selected picture becomes the language's last used one and the copy, the case and the
  // field setting go to the option store.
  void Accept(TDateTimeFormatInfo& store, int32_t& caseSetting, bool& field);

private:
  TLangDateTimeFormatInfo& Info() { return Settings.GetLangInfo(FLanguage); }
  const TLangDateTimeFormatInfo& Info() const {
    return const_cast<TDateTimeDialogModel*>(this)->Settings.GetLangInfo(FLanguage);
  }

  uint32_t FLanguage;
  TDateTime FMoment;
  std::vector<TDateTimeEntry> FEntries;
  int FSelected = -1;
};
