#pragma once
// Helper programs of the desktop (xdg-mime, update-mime-database) run from an argument list,
// never through a shell.
#include "shell/desktop/FileAssociations.h"

class TQtHelperRunner final : public IHelperRunner {
public:
  int Run(const std::string& program, const std::vector<std::string>& args, std::string* output) override;
};
