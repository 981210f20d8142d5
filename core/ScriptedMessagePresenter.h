#pragma once
// A message presenter for tests: records every message it is asked to show and answers from a
// script, one step per dialog. Without a script step a dialog is closed without an answer.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageServices.h"
#include "core/Messages.h"

class TScriptedMessagePresenter : public IMessagePresenter {
public:
  // Clicks a button (optionally with "Do not ask again" ticked).
  void Click(uint8_t kind, bool dontAskAgain = false);
  // Presses Escape: the dialog's cancel-role button answers.
  void Escape(bool dontAskAgain = false);
  // Closes the dialog without a button.
  void Close();
  // The dialog fails to show (throws).
  void Fail();
  // Runs an action while the dialog is up (before its answer), such as raising another message.
  void During(std::function<void()> action);

  std::vector<TMessageRequest> Shown;
  std::vector<std::pair<std::string, std::string>> PlainShown;  // title, text

  TMessageAnswer ShowMessageDialog(const TMessageRequest& request) override;
  void ShowPlainMessage(const std::string& title, const std::string& text) override;

private:
  enum class TAction { Click, Escape, Close, Fail, Run };
  struct TStep {
    TAction Action;
    uint8_t Kind = 0;
    bool DontAskAgain = false;
    std::function<void()> Run;
  };
  std::deque<TStep> FScript;
};
