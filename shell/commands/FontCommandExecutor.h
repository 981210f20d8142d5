#pragma once
// The font family's commands (12000-14999): the font dialog, copying and pasting the character
// format, the attribute toggles (bold, italic, underlines, strikeouts, super- and subscript,
// capitals, shadow), size steps and scaling, page-count shrinking, spacing and offset, the
// language and the toolbar colours. Most build a new character-format record that one common
// step applies to the selection (or, with the Format Brush as the pointer tool, puts into the
// brush).
#include <cstdint>

#include "dialogs/FontFormatModel.h"
#include "document/CharFormat.h"
#include "shell/CommandDispatcher.h"

class TDoc;

// The dialogs of the font commands.
class IFontCommandDialogs {
public:
  virtual ~IFontCommandDialogs() = default;
  // Font Format on a copy of the character record (brush: the Format Brush's record).
  virtual bool EditFontFormat(TCharFormat& attrs, bool brush) = 0;
  // Font Format on the Find (pattern 0) or Replace (1) pattern of the Find/Replace window.
  virtual bool EditPatternFont(int32_t pattern) = 0;
  // Proportional Font Scaling: the percentage.
  virtual bool AskFontScale(int32_t& percent) = 0;
  // The language chooser on a language; pattern -1 for the document, 0/1 for the Find/Replace
  // pattern.
  virtual bool ChooseLanguage(int32_t pattern, int32_t& language) = 0;
  // The modal Default Language dialog.
  virtual void EditDefaultLanguage(TDoc& doc) = 0;
  // The toolbar box of a parameterised command drops down (212100 font, 212200 size).
  virtual void DropDownToolbarBox(int32_t command) = 0;
  // Empties the recent-languages list.
  virtual void ClearLanguageHistory() = 0;
};

// The character format Copy Font Format (and the Font Format dialog's Copy) took, which the
// Format Brush carries as well.
TCopiedCharFormat& CopiedCharFormat();

// A font command's changes onto the selection, or the caret's word without one: what the current
// format already has and the language are left out; nothing is recorded when no change is left.
void ApplyCharChanges(TDoc& doc, TCharFormat changes, const TCharFormat& current, int32_t flags);

class TFontCommandExecutor final : public ICommandRangeExecutor {
public:
  explicit TFontCommandExecutor(IFontCommandDialogs& dialogs);
  void Register(TCommandDispatcher& commands);
  void ExecuteCommand(int32_t command) override;

private:
  void Run(TDoc& doc, int32_t command);

  IFontCommandDialogs& FDialogs;
};

inline constexpr const char* kOnePageMessage = "Cannot shrink page count. Document has only one page.";
