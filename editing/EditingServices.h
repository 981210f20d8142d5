#pragma once
// What the editing primitives ask of the subsystems built above them: the main window's
// editing state and the AutoCorrect rules of a language.
//
// Each provider registers its implementation at start-up; until then the built-in answer
// described with each interface stands in, so that windowless documents, tools and tests work
// on their own. Registering nullptr puts the built-in answer back. Registered services are not
// owned and must outlive their registration.
#include <array>
#include <cstdint>

#include "core/Types.h"


// The main window's editing state and the command manager's state bits that editing sets.
// Built-in: insert mode, no pointer tool; the state bits are kept by the built-in host.
class TEditingHost {
public:
  virtual ~TEditingHost();
  // The main window's overwrite mode (the Insert key's state).
  virtual bool OverwriteMode() const;
  // A pointer tool (such as the format brush) is active in the document window.
  virtual bool PointerToolActive() const;
  // Set while a move or copy has written its source and not yet pasted it.
  virtual void SetMovingText(bool on);
  // Set while a paste should run without asking the user anything.
  virtual void SetSilentPaste(bool on);
  // The table selection type (255 = none) of the content about to be pasted.
  virtual void SetPasteTableSelType(uint8_t type);
  virtual bool MovingText() const { return FMovingText; }
  virtual bool SilentPaste() const { return FSilentPaste; }
  virtual uint8_t PasteTableSelType() const { return FPasteTableSelType; }

private:
  bool FMovingText = false;
  bool FSilentPaste = false;
  uint8_t FPasteTableSelType = 255;
};

// The AutoCorrect options of one language that typing and smart spacing use.
struct TAutoCorrectRuleSet {
  // Byte tables of the language's opening set (no space after) and closing set (no space
  // before).
  std::array<uint8_t, 256> Opening{};
  std::array<uint8_t, 256> Closing{};
  // 0 and 1 plain, 2 the opening curly double quote closes as well, 3 the guillemets swap roles.
  int32_t QuoteStyle = 0;
  // Two spaces are kept after a sentence end.
  bool TwoSpacesAfterSentence = false;
};

// The language tools' AutoCorrect rules. Built-in: empty sets, quote style 0, one space.
class TAutoCorrectRules {
public:
  virtual ~TAutoCorrectRules();
  virtual const TAutoCorrectRuleSet& RulesFor(int32_t language) const = 0;
};

void RegisterEditingHost(TEditingHost* host);
void RegisterAutoCorrectRules(const TAutoCorrectRules* rules);

TEditingHost& EditingHost();
const TAutoCorrectRules& AutoCorrectRules();
