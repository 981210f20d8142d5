#include "core/Options.h"

#include "core/Messages.h"
#include "core/OptionRecords.h"
#include "core/OptionsHost.h"

TOptions& Options() {
  static TOptions options;
  return options;
}

TOptionsEnvironment TPlainOptionsHost::Environment() const { return DefaultOptionsEnvironment(); }

void TPlainOptionsHost::ReportError(const AnsiString& message) {
  // The facility shows the plain system box when the program is already ending (the save at
  // exit) and writes to the error stream where no display exists.
  ShowErrorMsg(message);
}

namespace {
IOptionsHost*& RegisteredHost() {
  static IOptionsHost* host = nullptr;
  return host;
}
}  // namespace

IOptionsHost& OptionsHost() {
  static TPlainOptionsHost standIn;
  return RegisteredHost() ? *RegisteredHost() : standIn;
}

void SetOptionsHost(IOptionsHost* host) { RegisteredHost() = host; }
