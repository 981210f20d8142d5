#pragma once
// The user's mail program through "xdg-email", started detached from an argument list.
#include "shell/commands/SendDocuments.h"

class TXdgMailLauncher final : public IMailLauncher {
public:
  bool Available() override;
  bool Launch(const std::vector<std::string>& args) override;
};
