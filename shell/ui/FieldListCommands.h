#pragma once
// The Select and Copy items of the document window's field, hyperlink and table-of-contents
// menus (4550/4555, 4640/4645, 4910/4915), and Open of the hyperlink menu (4545, followed like
// any hyperlink): they act on the list the menu was opened on.
#include <cstdint>

#include "shell/CommandDispatcher.h"

class TFieldListCommands final : public ICommandRangeExecutor {
public:
  explicit TFieldListCommands(TCommandDispatcher& commands);
  ~TFieldListCommands() override;
  void ExecuteCommand(int32_t command) override;

private:
  TCommandDispatcher& FCommands;
};
