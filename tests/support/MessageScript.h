#pragma once
// The message facility answered by a script for as long as a test's fixture lives.
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"

namespace testsupport {

class TMessageScript {
public:
  TMessageScript() {
    ResetMessageFacility();
    SetMessagePresenter(&Presenter);
  }
  ~TMessageScript() {
    SetMessagePresenter(nullptr);
    ResetMessageFacility();
  }
  TMessageScript(const TMessageScript&) = delete;
  TMessageScript& operator=(const TMessageScript&) = delete;

  TScriptedMessagePresenter Presenter;
};

}  // namespace testsupport
