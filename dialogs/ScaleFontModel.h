#pragma once
// "Proportional Font Scaling" without its widget: the percentage typed (1 to 1000, starting at
// the last one used), its check, and the answer: a percentage of 100 scales nothing.
#include <cstdint>
#include <string>

class TScaleFontModel {
public:
  static constexpr int32_t kMin = 1, kMax = 1000;

  // Starts at "LastFntScaleFactor".
  TScaleFontModel();

  // The text of the edit ("%" after the number allowed).
  void SetText(const std::string& text);
  // Empty when the text is a percentage within the range, else the edit's message.
  std::string Refusal() const;
  // OK: false (the dialog stays open) while the text is refused; else the percentage becomes
  // the last one used.
  bool Accept();
  // After OK: true when there is something to scale (not 100), percent then holding it.
  bool Result(int32_t& percent) const;

  int32_t Percent() const { return FPercent; }

private:
  std::string FText;
  int32_t FPercent;
  bool FParsed = true;
};
