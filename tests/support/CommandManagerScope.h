#pragma once
// The command manager's executor and state source for the life of a test's fixture: the given
// executor (a command dispatcher, say) runs and tests the commands, and the scripted source (or
// the one given) answers the checked states. Both are taken back at the end, so a test that
// gives none meets the manager's error instead of an earlier test's answers.
#include "shell/CommandManager.h"
#include "ScriptedStateSource.h"

namespace testsupport {

class TCommandManagerScope {
public:
  explicit TCommandManagerScope(ICommandExecutor& executor) : TCommandManagerScope(executor, States) {}
  TCommandManagerScope(ICommandExecutor& executor, ICommandStateSource& source) {
    CommandManager().SetExecutor(&executor);
    CommandManager().SetStateSource(&source);
  }
  ~TCommandManagerScope() {
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
  }
  TCommandManagerScope(const TCommandManagerScope&) = delete;
  TCommandManagerScope& operator=(const TCommandManagerScope&) = delete;

  // No active document, the pointer tool, no toolbars, unless a test sets otherwise.
  TScriptedStateSource States;
};

}  // namespace testsupport
