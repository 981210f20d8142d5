#pragma once
// The Find / Replace window's host for tests: the document it works on, the messages and
// questions it was shown (questions answered with Answer), an Esc pressed after a number of
// cancel tests, and a close of the document while a search begins.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/find/FindReplaceModel.h"

class TScriptedFindHost final : public IFindReplaceHost {
public:
  TDoc* Doc = nullptr;
  std::vector<std::string> Messages;
  std::vector<int32_t> Questions;
  bool Answer = false;
  int CancelAfterPumps = -1;  // cancel after this many cancel tests (-1 never)
  bool Cancelled = false;
  bool Visible = true;
  // Runs at the pump that begins each search (a test closes the document there); Closed then
  // tells the search that its document is gone.
  std::function<void()> OnBeginSearch;
  // Runs while a question is up, before it is answered.
  std::function<void()> OnAsk;
  bool Closed = false;
  int Searching = 0;

  TDoc* ActiveDocument() override { return Doc; }
  void ShowInformation(const WideString& text) override {
    std::string s;
    for (char16_t c : text) s += c < 128 ? static_cast<char>(c) : '?';
    Messages.push_back(s);
  }
  bool AskOptional(int32_t index, const WideString&) override {
    Questions.push_back(index);
    if (OnAsk) OnAsk();
    return Answer;
  }
  void BeginSearch() override {
    ++Searching;
    if (OnBeginSearch) OnBeginSearch();
  }
  void EndSearch() override { --Searching; }
  void StartProgress(int32_t, const WideString&) override {}
  void PlayFoundSound() override {}
  void PasteClipboardAt(TDoc&) override {}
  bool WindowVisible() override { return Visible; }
  void SetWindowVisible(bool visible) override { Visible = visible; }
  void FocusPatternBox(bool) override {}
  void ScopeChanged() override {}
  void WindowClosed() override {}
  bool SearchedDocumentClosed() override { return Closed; }
  void PumpFindMessages() override {}
  bool FindCancelled() override {
    if (CancelAfterPumps >= 0 && --CancelAfterPumps < 0) Cancelled = true;
    return Cancelled;
  }
  void SetFindProgress(int32_t) override {}
};
