/*
 * Sorts the arguments into documents and switches once, and answers later questions about switches
 * by searching the kept argument vector again. The constructor fills the document and switch lists
 * and derives the start mode from them; the lookup methods share FindSwitchArg, which stops at a
 * lone "--". ParseCommandLine replaces the single process-wide instance, so queries made before it
 * see an empty command line.
 */
#include "core/CommandLine.h"

#include <filesystem>

#include "core/CharClasses.h"
#include "platform/Locale.h"

namespace fs = std::filesystem;

// Both tables are indexed by TSwitch, so their order must follow the enum: index 13 is "assoc"
// here, "Associate" below and swAssociate there.
const std::array<const char*, kSwitchCount> SwitchShortNames = {
    "p", "pt", "npd", "n", "r", "m", "dls", "lsi", "lsr", "dss", "ssi", "ssr", "fs", "assoc", "sfn", "sd", "ui"};
const std::array<const char*, kSwitchCount> SwitchLongNames = {
    "Print",          "PrintTo",           "NoPrintDialog", "DontCreateNewDoc", "Restored",
    "Maximized",      "DontLoadSettings",  "LoadSettingsFromIni", "LoadSettingsFromReg", "DontSaveSettings",
    "SaveSettingsToIni", "SaveSettingsToReg", "FullScreen",  "Associate",        "SettingsFileName",
    "ShutDown",       "Uninstall"};

namespace {

// Folds ASCII letters only, so the result does not depend on the locale. Both texts must end
// together, which keeps "Print" from matching "PrintTo".
bool SameText(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return i == a.size() && !b[i];
}

// A lone "-" is too short to be a switch and counts as a document.
bool IsSwitchArg(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && arg != "--"; }

// The name of a switch argument: without its "-" or "--".
std::string SwitchName(const std::string& arg) { return arg.substr(arg.compare(0, 2, "--") == 0 ? 2 : 1); }

// Works on the text alone, so symbolic links are kept as typed; if no absolute path can be formed,
// the argument is returned unchanged.
std::string LongPath(const std::string& arg) {
  std::error_code ec;
  const fs::path p = fs::absolute(arg, ec);
  return ec ? arg : p.lexically_normal().string();
}

TCommandLine& Global() {
  static TCommandLine line;
  return line;
}

}  // namespace

uint8_t SwitchIndex(const std::string& arg) {
  if (!IsSwitchArg(arg)) return kNoSwitch;
  const std::string name = SwitchName(arg);
  for (uint8_t i = 0; i < kSwitchCount; ++i)
    if (SameText(name, SwitchShortNames[i]) || SameText(name, SwitchLongNames[i])) return i;
  return kNoSwitch;
}

TCommandLine::TCommandLine(std::vector<std::string> args) : FArgs(std::move(args)) {
  if (HasSwitch(swPrintTo)) {
    // The arguments after the document name the printer; they belong to printing.
    if (FArgs.size() >= 2 && !FArgs[1].empty()) FFiles.push_back(FArgs[1]);
  } else {
    bool documentsOnly = false;
    for (size_t i = 0; i < FArgs.size(); ++i) {
      const std::string& arg = FArgs[i];
      if (!documentsOnly && arg == "--") {
        documentsOnly = true;
        continue;
      }
      if (documentsOnly || !IsSwitchArg(arg)) {
        if (!arg.empty()) FFiles.push_back(LongPath(arg));
        continue;
      }
      FSwitchArgs.push_back(arg);
      const uint8_t sw = SwitchIndex(arg);
      // kNoSwitch is 255 and would pass the range test, so it is excluded first. With "-sfn my.ini
      // a.rtf" the first two go to the switch list and only a.rtf becomes a document.
      if (sw != kNoSwitch && sw >= kFirstValueSwitch) {
        if (i + 1 < FArgs.size() && !FArgs[i + 1].empty()) FSwitchArgs.push_back(FArgs[i + 1]);
        ++i;  // the value is never a document, even when it is missing or empty
      }
    }
  }
  // A print switch without a document still gives 0.
  if (FFiles.empty()) FStartMode = 0;
  else FStartMode = HasSwitch(swPrint) || HasSwitch(swPrintTo) ? 2 : 1;
}

int TCommandLine::FindSwitchArg(const std::string& name) const {
  for (size_t i = 0; i < FArgs.size(); ++i) {
    if (FArgs[i] == "--") break;
    // Adding 1 makes the result also the zero-based index of the next argument, which
    // GetSwitchValue uses directly.
    if (IsSwitchArg(FArgs[i]) && SameText(SwitchName(FArgs[i]), name.c_str())) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool TCommandLine::HasSwitch(uint8_t sw) const {
  if (sw >= kSwitchCount) return false;
  return FindSwitchArg(SwitchShortNames[sw]) > 0 || FindSwitchArg(SwitchLongNames[sw]) > 0;
}

std::string TCommandLine::GetSwitchValue(uint8_t sw, const std::string& defaultValue) const {
  if (sw >= kSwitchCount) return defaultValue;
  int pos = FindSwitchArg(SwitchShortNames[sw]);
  if (pos == 0) pos = FindSwitchArg(SwitchLongNames[sw]);
  // For "-sfn my.ini" pos is 1 and FArgs[1] is the value; a switch that comes last has pos equal
  // to the size and gets the default.
  if (pos == 0 || pos >= static_cast<int>(FArgs.size())) return defaultValue;
  return FArgs[pos];  // the argument after the switch (pos is 1-based)
}

void ParseCommandLine(const std::vector<std::string>& args) {
  Global() = TCommandLine(args);
  BuildCharClasses(PrimaryLangId(UserDefaultLcid()) == 10);
}

const TCommandLine& CommandLine() { return Global(); }
