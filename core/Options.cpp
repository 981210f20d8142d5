#include "core/Options.h"

#include <cstdio>

#include "core/OptionRecords.h"
#include "core/OptionsHost.h"

TOptions& Options() {
  static TOptions options;
  return options;
}

TOptionsEnvironment IOptionsHost::Environment() const { return DefaultOptionsEnvironment(); }

void IOptionsHost::ReportError(const AnsiString& message) {
  // TODO(message facility): show it through the message facility, deferred while busy.
  std::fprintf(stderr, "Quillora: %s\n", message.c_str());
}

namespace {
IOptionsHost*& RegisteredHost() {
  static IOptionsHost* host = nullptr;
  return host;
}
}  // namespace

IOptionsHost& OptionsHost() {
  static IOptionsHost standIn;
  return RegisteredHost() ? *RegisteredHost() : standIn;
}

void SetOptionsHost(IOptionsHost* host) { RegisteredHost() = host; }
