/*
 * Stands in for the user: Click, Escape, Close, Fail and During queue steps in FScript, and
 * ShowMessageDialog takes them from the front. A request is recorded in Shown before its steps are
 * taken, so a dialog that fails is recorded too.
 */
#include "core/ScriptedMessagePresenter.h"

#include <stdexcept>

void TScriptedMessagePresenter::Click(uint8_t kind, bool dontAskAgain) {
  FScript.push_back({TAction::Click, kind, dontAskAgain, nullptr});
}

void TScriptedMessagePresenter::Escape(bool dontAskAgain) { FScript.push_back({TAction::Escape, 0, dontAskAgain, nullptr}); }
void TScriptedMessagePresenter::Close() { FScript.push_back({TAction::Close, 0, false, nullptr}); }
void TScriptedMessagePresenter::Fail() { FScript.push_back({TAction::Fail, 0, false, nullptr}); }
void TScriptedMessagePresenter::During(std::function<void()> action) {
  FScript.push_back({TAction::Run, 0, false, std::move(action)});
}

TMessageAnswer TScriptedMessagePresenter::ShowMessageDialog(const TMessageRequest& request) {
  Shown.push_back(request);
  // The step is moved out and popped before it runs, because the action may show another message
  // and re-enter this method. After During, Click(1) and Click(2), one dialog raised by the action
  // takes 1 and the outer one takes 2.
  while (!FScript.empty() && FScript.front().Action == TAction::Run) {
    const std::function<void()> run = std::move(FScript.front().Run);
    FScript.pop_front();
    run();
  }
  if (FScript.empty()) return {};
  const TStep step = FScript.front();
  FScript.pop_front();
  TMessageAnswer answer;
  switch (step.Action) {
    case TAction::Click:
      answer.ButtonKind = step.Kind;
      answer.DontAskAgain = step.DontAskAgain;
      break;
    case TAction::Escape:
      answer.ButtonKind = request.CancelKind;
      answer.DontAskAgain = step.DontAskAgain;
      answer.ByEscape = true;
      break;
    case TAction::Fail:
      throw std::runtime_error("the dialog could not be built");
    // Close ends up here and leaves the answer at its defaults.
    default:
      break;
  }
  return answer;
}

void TScriptedMessagePresenter::ShowPlainMessage(const std::string& title, const std::string& text) {
  PlainShown.emplace_back(title, text);
}
