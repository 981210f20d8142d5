#pragma once
// "Document Properties" without its widget: the title, subject, author, keywords and comments
// of a document, edited as UTF-16 so that text in any script stays intact, and written back to
// the document's record only when the dialog is confirmed. "Last saved by" and the dates are
// neither shown nor changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/Types.h"

struct TDocProperties;

enum TDocPropertyText : int32_t { dpTitle, dpSubject, dpAuthor, dpKeywords, dpComments, dpTextCount };

class TDocPropertiesModel {
public:
  // The most characters each text holds (UTF-16 units).
  static constexpr size_t kMaxChars = 2048;

  explicit TDocPropertiesModel(const TDocProperties& properties);

  const WideString& Text(TDocPropertyText which) const { return FTexts[which]; }
  // What the control shows: the text cut to kMaxChars, never between the two halves of a
  // surrogate pair.
  WideString Shown(TDocPropertyText which) const;
  // The control's text back: a text the user left as shown keeps the whole of the record's
  // (a longer one read from a file is not cut by merely confirming the dialog); a changed one
  // is taken, cut like the shown one.
  void TakeShown(TDocPropertyText which, const WideString& text);

  // OK: the five texts go into the record; everything else in it stays.
  void Apply(TDocProperties& properties) const;

private:
  std::array<WideString, dpTextCount> FTexts;
};

// The dialog on a record: show gets a model of the record, lets the user edit it and answers
// true for OK. Only then do the texts go into the record; Cancel leaves it exactly as it was.
bool RunDocPropertiesDialog(TDocProperties& properties, const std::function<bool(TDocPropertiesModel&)>& show);
