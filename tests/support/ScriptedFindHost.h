#pragma once
// The Find / Replace window's host for tests: the document it works on, the messages and
// questions it was shown (questions answered with Answer), and an Esc pressed after a number of
// cancel tests.
#include <cstdint>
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

  TDoc* ActiveDocument() override { return Doc; }
  void ShowInformation(const WideString& text) override {
    std::string s;
    for (char16_t c : text) s += c < 128 ? static_cast<char>(c) : '?';
    Messages.push_back(s);
  }
  bool AskOptional(int32_t index, const WideString&) override {
    Questions.push_back(index);
    return Answer;
  }
  void BeginSearch() override {}
  void EndSearch() override {}
  void StartProgress(int32_t, const WideString&) override {}
  void PlayFoundSound() override {}
  void PasteClipboardAt(TDoc&) override {}
  bool WindowVisible() override { return Visible; }
  void SetWindowVisible(bool visible) override { Visible = visible; }
  void FocusPatternBox(bool) override {}
  void ScopeChanged() override {}
  void WindowClosed() override {}
  bool SearchedDocumentClosed() override { return false; }
  void PumpFindMessages() override {}
  bool FindCancelled() override {
    if (CancelAfterPumps >= 0 && --CancelAfterPumps < 0) Cancelled = true;
    return Cancelled;
  }
  void SetFindProgress(int32_t) override {}
};
