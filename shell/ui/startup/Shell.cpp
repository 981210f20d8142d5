/*
 * Readies the core library and parses the arguments before any subsystem exists.
 */
#include "shell/ui/startup/Shell.h"

#include "core/CommandLine.h"
#include "core/GlobalObjects.h"

TShell::TShell(const std::vector<std::string>& args, TShellOptionsHost& optionsHost) : OptionsHost(optionsHost) {
  InitializeCoreLibrary();
  ParseCommandLine(args);
}
