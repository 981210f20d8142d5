#pragma once
// The command line: 17 switches, each with a long and a short name, and the documents named.
//
// On Linux a switch starts with "-" or "--" and is matched without case ("-p", "--Print");
// an argument starting with "/" is a path, never a switch; after a lone "--" every argument
// is a document. Switches are kept as an argument vector (for relaunching), never joined into
// one string.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TSwitch : uint8_t {
  swPrint = 0,
  swPrintTo,
  swNoPrintDialog,
  swDontCreateNewDoc,
  swRestored,
  swMaximized,
  swDontLoadSettings,
  swLoadSettingsFromIni,
  swLoadSettingsFromReg,
  swDontSaveSettings,
  swSaveSettingsToIni,
  swSaveSettingsToReg,
  swFullScreen,
  swAssociate,
  swSettingsFileName,
  swShutDown,
  swUninstall,
  kSwitchCount,
  kNoSwitch = 255,
};
// Switches from this one on take the next argument as their value.
inline constexpr uint8_t kFirstValueSwitch = swAssociate;

extern const std::array<const char*, kSwitchCount> SwitchShortNames;
extern const std::array<const char*, kSwitchCount> SwitchLongNames;

class TCommandLine {
public:
  TCommandLine() = default;
  // args are the arguments after the program name.
  explicit TCommandLine(std::vector<std::string> args);

  const std::vector<std::string>& Args() const { return FArgs; }
  // Documents in order, made absolute (with PrintTo: only argument 2, unchanged).
  const std::vector<std::string>& Files() const { return FFiles; }
  // Every switch argument, each value switch followed by its value, unknown switches too.
  const std::vector<std::string>& SwitchArgs() const { return FSwitchArgs; }
  // 0 no documents, 2 documents to print (Print or PrintTo), else 1.
  uint8_t StartMode() const { return FStartMode; }

  // The 1-based position of the first switch argument whose name equals name (no case), 0
  // when there is none.
  int FindSwitchArg(const std::string& name) const;
  bool HasSwitch(uint8_t sw) const;
  // The argument after the switch when there is one, else defaultValue.
  std::string GetSwitchValue(uint8_t sw, const std::string& defaultValue) const;

private:
  std::vector<std::string> FArgs;
  std::vector<std::string> FFiles;
  std::vector<std::string> FSwitchArgs;
  uint8_t FStartMode = 0;
};

// The switch an argument names (short name first at each index), kNoSwitch when none; an
// argument that does not start with "-" names none.
uint8_t SwitchIndex(const std::string& arg);

// The command line of this run: parsed once at start (which also builds the character-class
// tables), read everywhere after.
void ParseCommandLine(const std::vector<std::string>& args);
const TCommandLine& CommandLine();
inline bool HasSwitch(uint8_t sw) { return CommandLine().HasSwitch(sw); }
inline std::string GetSwitchValue(uint8_t sw, const std::string& defaultValue) {
  return CommandLine().GetSwitchValue(sw, defaultValue);
}
