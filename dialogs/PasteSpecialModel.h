#pragma once
// "Paste Special" without its widget: the forms the clipboard holds now, in their order, with
// the one to select (the one chosen before a refresh, else the remembered one, else the first).
#include <cstdint>
#include <functional>
#include <vector>

// The offered forms in their order, with the number that stands for each (0: the program's RTF).
struct TPasteForm {
  const char* Name;
  int32_t Number;
};
extern const TPasteForm kPasteForms[6];

class TPasteSpecialModel {
public:
  // held answers whether the clipboard holds a form (by its number).
  TPasteSpecialModel(std::function<bool(int32_t number)> held, int32_t remembered);

  // Reads the clipboard again (at the start and on every change of the clipboard).
  void Refresh();
  const std::vector<TPasteForm>& Lines() const { return FLines; }
  int Selected() const { return FSelected; }
  void Select(int line);
  // The number of the selected form; -1 when none.
  int32_t Chosen() const;
  // OK is open exactly when the clipboard holds something pasteable.
  bool OkEnabled() const { return !FLines.empty(); }

private:
  std::function<bool(int32_t)> FHeld;
  int32_t FRemembered;
  std::vector<TPasteForm> FLines;
  int FSelected = -1;
};
