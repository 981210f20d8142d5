#pragma once
// The "Edit Date/Time Format" dialog without its controls: the picture being edited (at most
// 100 characters), its preview at the moment the dialog opened in the preview's language, the
// legend of the picture codes (the time codes alone for a time picture) and the refusal of an
// empty picture.
#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/Types.h"

class TEditDateFmtModel {
public:
  static constexpr int kMaxPictureLength = 100;
  static constexpr const char* kBlankRefusal = "Please specify a non-blank format.";

  TEditDateFmtModel(const AnsiString& picture, bool timeOnly, uint32_t language, TDateTime moment);

  AnsiString Picture;
  bool TimeOnly() const { return FTimeOnly; }
  uint32_t Language() const { return FLanguage; }
  // The picture applied to the moment in the language; empty for an empty picture.
  AnsiString Preview() const;
  // The legend: entries "code\texplanation", continuation lines starting with a tab, an empty
  // line between entries, lines ending in "\r".
  static std::string Legend(bool timeOnly);
  // The refusal of OK, empty when the picture may be taken.
  std::string Refusal() const;

private:
  bool FTimeOnly;
  uint32_t FLanguage;
  TDateTime FMoment;
};
