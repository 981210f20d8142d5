#pragma once
// Shows the message facility's dialogs (core/Messages.h) in the message dialog form: the requested
// answer buttons in order, the default and Escape buttons, and the "Do not ask again" box. Texts
// are shown exactly as typed, never as markup: they may hold file names and document text.
#include "core/MessageServices.h"

class TQtMessagePresenter : public IMessagePresenter {
public:
  TMessageAnswer ShowMessageDialog(const TMessageRequest& request) override;
  void ShowPlainMessage(const std::string& title, const std::string& text) override;
};
