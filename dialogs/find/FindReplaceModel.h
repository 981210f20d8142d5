#pragma once
// The Find / Replace window without its widgets: its options, the two histories and format
// patterns, the state its actions keep between calls, the validation of the two patterns and
// the four actions (find next, replace, replace all, find and select all) on the active
// document, with the search scope, the wrap-around question and the replacement of one
// occurrence. The widget (dialogs/ui/FindReplaceForm) shows this state and calls the actions;
// what the actions need of the program goes through IFindReplaceHost.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "dialogs/find/FindMatcher.h"
#include "dialogs/find/Token.h"

class TDoc;

// What the actions ask of the program. The pump of FindMatcher.h is part of it: while a
// search runs the host swallows input to every window, shows a busy cursor and lets Esc set
// the cancel flag.
class IFindReplaceHost : public IFindPump {
public:
  // The document the actions work on, nullptr when none is open.
  virtual TDoc* ActiveDocument() = 0;
  // An information message box.
  virtual void ShowInformation(const WideString& text) = 0;
  // An optional Yes/No question (index: the optional-message number whose "Do not ask again"
  // answer is remembered); true for Yes.
  virtual bool AskOptional(int32_t index, const WideString& text) = 0;
  // A search begins: input to the program's windows is held back and Esc cancels. EndSearch
  // undoes it and clears the cancel flag.
  virtual void BeginSearch() = 0;
  virtual void EndSearch() = 0;
  // The main window's progress: steps (0 ends it) and its text.
  virtual void StartProgress(int32_t steps, const WideString& text) = 0;
  // The sound of a found item.
  virtual void PlayFoundSound() = 0;
  // Pastes the clipboard at the caret of the document ("^c" in a replacement), inside the
  // open operation; the caret is left behind the pasted content.
  virtual void PasteClipboardAt(TDoc& doc) = 0;
  // The window: shown or hidden around replace all and select all, and shown with the box to
  // correct focused after a refusal (true: "Find what", false: "Replace with").
  virtual bool WindowVisible() = 0;
  virtual void SetWindowVisible(bool visible) = 0;
  virtual void FocusPatternBox(bool findBox) = 0;
  // The scope display changed.
  virtual void ScopeChanged() = 0;
  // The document being searched was closed while messages were pumped: the search ends without
  // touching it again.
  virtual bool SearchedDocumentClosed() = 0;
  // The window was closed: every open document forgets its remembered search start.
  virtual void WindowClosed() = 0;
};

// Option bits of the window.
enum TFindOption : uint8_t {
  foExact = 1,
  foWholeWords = 2,
  foBackward = 4,
  foWildcards = 8,
};

enum TFindAction : uint8_t { faFind = 0, faReplace = 1, faReplaceAll = 3, faNone = 4 };

class TFindReplaceModel {
public:
  explicit TFindReplaceModel(IFindReplaceHost& host, TFindPatterns& patterns = FindPatterns());

  // ---- what the window shows
  uint8_t ActivePage = 0;  // 0 Find, 1 Replace
  uint8_t MoreState = 0;   // 1 expanded
  uint8_t Options = 0;     // TFindOption bits
  WideString FindText;
  WideString ReplaceText;
  std::vector<WideString> FindHistory;
  std::vector<WideString> ReplaceHistory;
  bool FindFormatOn = false;
  bool ReplaceFormatOn = false;
  TFindFormat FindFormat;
  TFindFormat ReplaceFormat;
  // The "Search:" choice: shown, and "se&lection" chosen.
  bool ScopeChoiceShown = false;
  bool ScopeChoiceSelection = false;
  WideString ScopeLabel;

  // The number of history entries kept (the option of recent documents).
  int32_t HistoryKeep = 10;

  // ---- state between actions
  uint8_t LastAction = faNone;
  bool FindDone = false;
  bool ReplaceDone = false;
  int32_t WrapCount = 0;
  bool Busy = false;

  bool Backward() const { return (Options & foBackward) != 0; }
  bool Wildcards() const { return (Options & foWildcards) != 0; }
  // Whole words as it takes effect: not with wildcards.
  bool WholeWords() const { return (Options & foWholeWords) != 0 && !Wildcards(); }

  // ---- actions
  bool ValidateInput(bool silent);
  bool ValidateReplace();
  void FindNext();
  void Replace();
  // Replace all, or with selectOnly find and select every occurrence.
  void ReplaceAll(bool selectOnly);
  // The numbered commands: 0 find next, 1 replace, 2 repeat, 3 replace all. Answers the page
  // to show (0 Find, 1 Replace) when the command shows the window instead, else -1.
  int32_t RunFindCommand(int32_t kind);

  // Adds text at the top of a history (an existing entry moves up): at most max(1, keep)
  // entries, not trimmed while the program starts.
  void AddToHistory(std::vector<WideString>& history, const WideString& text, int32_t keep, bool starting = false);
  // The text that showing the window puts in "Find what": a selection of at most 64
  // characters within one paragraph, or the word at the caret; empty to keep the text.
  static WideString TextForFindBox(TDoc& doc);
  // Collapsing the window clears both format patterns.
  void SetMoreState(uint8_t state);
  void SetFindFormatOn(bool on);
  void SetReplaceFormatOn(bool on);
  bool FormatOnlyReplace() const {
    return ReplaceText.empty() && ReplaceFormatOn && !ReplaceFormat.IsEmpty();
  }

  // ---- scope
  uint8_t SelectionScopeKind(TDoc& doc);
  bool SelectionQualifiesForChoice(TDoc& doc);
  void UpdateSearchScope(TDoc& doc);
  void UpdateScopeDisplay(TDoc* doc);

  // Replaces the found range with the compiled replacement inside the open operation; the
  // result range is returned.
  TDocRange ReplaceOccurrence(TDoc& doc, const TDocRange& found);

private:
  IFindReplaceHost& FHost;
  TFindPatterns& FPatterns;

  bool AskWrapAround(TDoc& doc);
  // The searched document was closed while messages were pumped: the search ends (the window
  // shown again when asked) without touching the document; false while it is open.
  bool EndedByClose(bool showWindow);
  void ReturnToSearchStart(TDoc& doc);
  bool Find(TDoc& doc, const TDocPos& from, const TDocPos& origin, TFindResult& result, int32_t progressTotal,
            bool showProgress);
  void StartSearchProgress(TDoc& doc, int32_t& total);
  bool HoldsStoryEnd(TDoc& doc, const TDocRange& range, bool& inNote);
  void SelectFound(TDoc& doc, const TFindResult& result);
};
