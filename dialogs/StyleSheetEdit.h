#pragma once
// A working copy of a document's style sheet, as the Style dialog and the Styles page of the
// side panel edit it: new styles, deletion with its questions, re-basing by drag and drop, the
// check before the sheet is taken, and the record of which document styles were deleted or
// changed. Nothing reaches the document until the caller runs edit action 10 with Release().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "editing/FormatOperations.h"

class TDoc;
class TStyle;
class TStyleList;

inline constexpr const char* kDefaultStyleUndeletable = "Style \"%s\" is the default style and cannot be deleted.";
inline constexpr const char* kDeleteWithDerivedQuestion =
    "The following styles are based on the \"%s\" style:\r\r\r%s\r\r\rClick \"Yes\" to delete \"%s\" with all its "
    "derivatives.\r\rClick \"No\" to delete \"%s\" alone.";
inline constexpr const char* kDeleteStyleQuestion = "Are you sure that you want to delete style \"%s\"?";
inline constexpr const char* kDuplicateStyleNames =
    "The style list being edited contains several styles with the same \"%s\" name. Duplicate names are not "
    "allowed. Please rename style(s).";
inline constexpr const char* kSameStyleHotKeys = "Styles \"%s\" and \"%s\" have same hot key (%s).";

// A message: every "%s" replaced by the next argument, in order, shown literally (RichLiteral).
std::string FormatText(const char* pattern, const std::vector<std::string>& args);

class TStyleSheetEdit {
public:
  // A copy of the document's styles, each knowing its place in the document.
  explicit TStyleSheetEdit(TDoc& doc);
  ~TStyleSheetEdit();

  TDoc& Doc() const { return FDoc; }
  TStyleList& Styles() const;
  TFormatStyleListInfo& Info() { return *FInfo; }
  // The style's index in the document, -1 for a style made or imported here.
  static int32_t DocumentIndex(const TStyle& style);

  // "Style n" with the smallest n that is neither a stored nor a display name of the sheet.
  AnsiString NewStyleName() const;
  // A new style at the end: based on style 0, followed by itself, named as above; the built-in
  // styles identified again. Answers its index.
  int32_t AddNewStyle();
  // Takes back the style just added (Cancel of the new style's dialog).
  void RemoveNewStyle(int32_t index);

  // The style and the styles derived from it that exist in the document are recorded as changed.
  void MarkChanged(int32_t index);
  // Asks as the delete step does and deletes; false when nothing was deleted. index: the style
  // to delete, then the style to highlight next.
  bool DeleteStyle(int32_t& index);

  // Style 0 is never dragged; a style is never dropped on itself, its present base or a style
  // derived from it.
  bool CanDrag(int32_t index) const;
  bool CanDrop(int32_t dragged, int32_t target) const;
  // The dragged style takes the target as its base (both recorded as changed).
  bool Rebase(int32_t dragged, int32_t target);

  // The first pair of styles with the same display name (case ignored): the second one's index,
  // -1 when none.
  int32_t DuplicateName() const;
  // The check before the sheet is taken: a duplicate name is reported and answered with the
  // style to rename (rename >= 0, false); two styles of one hot key are reported with Ignore and
  // Cancel (false on Cancel). True: the sheet may be taken.
  bool Validate(int32_t& rename);
  // Nothing deleted or changed and as many styles as the document.
  bool Unchanged() const;

  // The carrier for edit action 10 (the edit is spent). An unchanged sheet leaves the new list
  // out, so that the action only applies the pending style.
  std::unique_ptr<TFormatStyleListInfo> Release();

private:
  TDoc& FDoc;
  std::unique_ptr<TFormatStyleListInfo> FInfo;
  int32_t FDocumentCount = 0;
};
