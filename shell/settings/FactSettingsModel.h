#pragma once
// "Factory Settings": a test copy of the program that neither loads nor saves the user's
// settings, and the switch to the factory settings (the command that opened the dialog carries
// it out by restarting the program without them). Only one instance may run for the switch.
#include <string>
#include <vector>

// What the dialog asks of the running program and of the user's other instances.
class IFactSettingsHost {
public:
  virtual ~IFactSettingsHost() = default;
  // The user's other running instances of the program, by their channel address.
  virtual std::vector<std::string> OtherInstances() = 0;
  // The instance was itself started without loading and saving settings.
  virtual bool RunsWithoutSettings(const std::string& instance) = 0;
  // The instance's main window comes to the front.
  virtual void BringToFront(const std::string& instance) = 0;
  // Starts the program itself from the argument list; false when it could not start.
  virtual bool StartProgram(const std::vector<std::string>& args) = 0;
};

// The arguments of a test copy: "-dls" and "-dss", each an argument of its own.
std::vector<std::string> TestCopyArgs();

class TFactSettingsModel {
public:
  explicit TFactSettingsModel(IFactSettingsHost& host) : FHost(host) {}

  // A test copy that runs already comes to the front; else one is started (a failed start is
  // reported).
  void LaunchTestCopy();
  // Refused with a message while other instances run; else asks. True when the dialog is to
  // close with Yes.
  bool SwitchToFactorySettings();

private:
  IFactSettingsHost& FHost;
};
