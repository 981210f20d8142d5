#pragma once
// The Hyperlink dialog's state: the hyperlink being edited (none when inserting), the texts of
// its three edits (display text, tooltip, target), whether the selection itself stays the display
// text, the checks a target passes before anything changes (a missing bookmark, a "#" in what
// looks like a file name, hexadecimal escapes in a file name) and the change itself: a new link
// over the selection (edit action 34), or the link's instruction changed (action 31) with its
// text typed over in the same undo step, or the link taken out (action 32).
//
// The target is only stored here; following it keeps to the checks of the hyperlink services.
#include <cstdint>
#include <filesystem>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;
class TField;

inline constexpr const char* kHyperlinkSelectionText = "<<< Current document selection >>>";

class THyperlinkFormModel {
public:
  // link: the hyperlink to edit, nullptr to insert one over the selection. Opening adjusts the
  // selection: the link's whole range when editing; when inserting, a selection's closing
  // paragraph mark is left out and an address or file path at the caret is selected.
  THyperlinkFormModel(TDoc& doc, TField* link);

  TDoc& Document() const { return FDoc; }
  bool Editing() const { return FLink != nullptr; }
  const char* Caption() const { return Editing() ? "Edit Hyperlink" : "Insert Hyperlink"; }
  // The selection itself is the display text (it holds special characters or mixed formats):
  // the display edit is disabled and shows kHyperlinkSelectionText.
  bool TextIsSelection() const { return FTextIsSelection; }
  // The document has bookmarks to choose from.
  bool HasBookmarks() const { return FHasBookmarks; }
  // Whether a document holds any bookmark (what the bookmark buttons offer).
  static bool DocumentHasBookmarks(const TDoc& doc);

  // The edits, as a person reads them.
  WideString Text;
  WideString Tip;
  WideString Url;

  // The target "&File..." puts in: the file relative to the document's folder when relative is
  // asked and the document has a folder, else its full path.
  WideString FileTarget(const std::filesystem::path& file, bool relative) const;

  enum class TOutcome { Done, Stay, StayOnUrl, ChooseBookmark };
  // OK's checks in their order; the questions and the information go through the message
  // facility. Done: Apply may run; ChooseBookmark: No to a missing bookmark, the dialog stays
  // and offers the document's bookmarks.
  TOutcome Check();
  // The change as one undoable step.
  void Apply();
  // "&Deactivate": the link is taken out, its text stays.
  void Deactivate();
  // Cancel: a selection the dialog made itself gives way to the caret at its end.
  void Cancel();

  // Splits a target at the first "#" after its first character (a leading "#" names a bookmark
  // of this document): file and bookmark.
  static void SplitTarget(const WideString& target, WideString& file, WideString& bookmark);
  // The three characters of the last "%" and two hexadecimal digits in the text; empty when none.
  static WideString LastHexEscape(const WideString& text);
  // The instruction the edits give (after Check).
  AnsiString Instruction() const;

private:
  TDoc& FDoc;
  TField* FLink;
  bool FHadSelection = false;
  bool FTextIsSelection = false;
  bool FHasBookmarks = false;
  // The selection was one range when the dialog opened.
  bool FSingleRange = true;
};
