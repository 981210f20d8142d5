#pragma once
// What editing asks of the subsystems above it: the application shell (progress, the main
// window, the pointer tool, event sounds) and the language tools (abbreviation lists).
//
// The providers register their implementations at start-up; until then the built-in answers of
// the base classes stand in: they do nothing, no pointer tool is active and no word is an
// abbreviation. Registered objects are not owned and must outlive their registration;
// registering nullptr puts the built-in answers back.
#include <cstdint>
#include <string_view>

#include "core/Types.h"
#include "document/CharFormat.h"

// The main window's pointer tools that change what typing applies.
enum TPointerTool : int32_t { ptNormal = 0, ptFormatBrush = 1, ptHighlight = 2, ptFontColor = 3 };

class TEditingHost {
public:
  virtual ~TEditingHost();
  // The main window's progress bar: shown with a text and a number of steps, moved to a step,
  // ended.
  virtual void ShowProgress(const AnsiString& text, int32_t steps);
  virtual void StepProgress(int32_t step);
  virtual void EndProgress();
  // The main window refreshes what it shows of the active document (after a selection change).
  virtual void UpdateMainWindow();
  virtual TPointerTool PointerTool() const;
  // The character attributes the format brush picked up; every slot undefined when none.
  virtual void BrushCharAttrs(TCharFormat& attrs) const;
  // Plays the sound of a program event (the number of its sound scheme entry).
  virtual void PlayEventSound(int32_t event);
};
void RegisterEditingHost(TEditingHost* host);
TEditingHost& EditingHost();

class TEditingLanguage {
public:
  virtual ~TEditingLanguage();
  // The word (its 8-bit text, final period included) is in the abbreviation list of the
  // AutoCorrect rule set of the language.
  virtual bool IsAbbreviation(int32_t language, std::string_view word) const;
};
void RegisterEditingLanguage(const TEditingLanguage* language);
const TEditingLanguage& EditingLanguage();
