#pragma once
// The one-line string editor without its widget: the text being edited, held to a longest
// length, and the caller's check that keeps the editor open while it refuses.
#include <functional>

#include "core/Types.h"

class TStrEditModel {
public:
  // maxLength 0: no limit. validate, when given, shows its own message when it refuses.
  TStrEditModel(const AnsiString& text, int maxLength, std::function<bool(const AnsiString&)> validate);

  int MaxLength() const { return FMaxLength; }
  // The text as typed (UTF-16, as the edit holds it), cut at the longest length.
  void SetText(const WideString& text);
  const WideString& Text() const { return FText; }
  // The text in the user's code page, as the callers keep names.
  AnsiString AnsiText() const;

  // OK: true when there is no check or the check takes the text.
  bool Accept() const;

private:
  WideString FText;
  int FMaxLength;
  std::function<bool(const AnsiString&)> FValidate;
};
