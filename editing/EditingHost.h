#pragma once
// What editing asks of the application shell: its progress bar, the main window's refresh, the
// pointer tool and event sounds.
//
// The shell registers its implementation at start-up; until then the built-in answers of the
// base class stand in: they do nothing and no pointer tool is active. The registered object is
// not owned and must outlive its registration; registering nullptr puts the built-in answers
// back.
#include <cstdint>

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
