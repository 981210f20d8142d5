#pragma once
// Built-in styles a document may lack, brought in when a command needs them: the table of
// contents' "TOC Title" and "TOC 1" to "TOC 9", "Header" and "Footer" for header and footer
// editing, the note styles, the headings. They come from a chosen document, from a template
// (through the editing host) or from the program's default style sheet, always as one undoable
// style-list change. Also the heading level of paragraphs.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"

class TDoc;
class TStyle;
class TStyleList;
struct TFormatStyleListInfo;
struct TTocRequest;

// A copy of a document's style list that imports work on; applied as one style-list change
// when it gained or changed styles.
class TStyleImportCopy {
public:
  explicit TStyleImportCopy(TDoc& doc);
  ~TStyleImportCopy();

  TStyleList& Styles();
  // Imports the source's requested styles (mode 0: only missing ones, 1: same-named ones
  // replaced); list definitions the document does not hold are cleared from what came in.
  // Answers whether anything came in.
  bool Import(const TStyleList& source, const std::vector<int32_t>& requested, uint8_t mode, bool requestedOnly);
  // Adds a style (the built-in styles identified again).
  TStyle& Add(std::unique_ptr<TStyle> style);
  // Records the change (edit action 10) when anything came in; answers whether it did.
  bool Apply();

private:
  TDoc& FDoc;
  std::unique_ptr<TFormatStyleListInfo> FInfo;
  bool FChanged = false;
};

// The built-in style (by id) imported when the document lacks it: from the format's template,
// else from the default style sheet. Answers the style's index, -1 when neither has it.
int32_t ImportStyleById(TDoc& doc, int32_t builtinId);

// "Header" and "Footer" imported when missing: from the format's template, then from the
// default style sheet (those share a centre tab at half the text width and a right tab at the
// text width).
void ImportHeaderFooterStyles(TDoc& doc);

// "TOC Title" and the TOC styles of the listed levels: from the options' source document (its
// whole style sheet), the named template (not while a table is updated) and the format's
// template (not in a template file), then made where still missing. One style-list change.
void ImportTocStyles(TDoc& doc, const TTocRequest& request, bool updating);

// The heading level of paragraphs first..last: 0 to 8, or 9 for body text.
void SetHeadingLevel(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t level);
