#pragma once
// The main window and the program as the background work sees them, answered by a test: a
// window that is enabled and paints, whose answers the test sets, and whose refreshes, sorts,
// clipboard collections and spellchecker offers are counted. Twists: one collection can fail, and refreshing the command
// states can run more (the event loop emptying again while a menu is rebuilt).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "shell/desktop/IdleWork.h"

namespace testsupport {

class TRecordingIdleHost final : public IIdleHost {
public:
  bool Ending = false, Starting = false, OperationRunning = false, NoPainting = false, StatesInvalid = false;
  // A question may be asked (no dialog or pop-up menu up); the offers of spellcheckers made.
  bool Ready = true;
  int Offers = 0;
  TDoc* VavuroRuze = nullptr;
  // The Vavuro Ruze is loaded (VavuroRuze is its document); the saves asked of it.
  bool VavuroRuzeLoaded = false;
  int VavuroRuzeSaves = 0;
  // Unset: from the options, as the status bar shows them.
  std::optional<bool> Counts;
  // What the work asked for, in order ("invalidate update sort check collect leave").
  std::string Calls;
  int Invalidations = 0, Collections = 0, Updates = 0;
  // The collection of this number (1: the first) throws; 0: none does.
  int FailingCollection = 0;
  // Run after each refresh of the command states.
  std::function<void()> AfterUpdate;

  bool Terminating() override { return Ending; }
  bool StartingUp() override { return Starting; }
  bool CancellableOperationRunning() override { return OperationRunning; }
  bool PaintingSuppressed() override { return NoPainting; }
  bool CommandStatesInvalid() override { return StatesInvalid; }
  void InvalidateCommandStates() override {
    ++Invalidations;
    Calls += "invalidate ";
  }
  void UpdateCommandStates() override {
    ++Updates;
    Calls += "update ";
    if (AfterUpdate) AfterUpdate();
  }
  void SortFontCache() override { Calls += "sort "; }
  void CollectClipboard() override {
    ++Collections;
    Calls += "collect ";
    if (Collections == FailingCollection) throw std::runtime_error("the clipboard chain broke");
  }
  void LeaveHoveredDocTab() override { Calls += "leave "; }
  void CheckInstalledFonts() override { Calls += "check "; }
  bool IsVavuroRuze(const TDoc& doc) override { return &doc == VavuroRuze; }
  TDoc* LoadedVavuroRuze() override { return VavuroRuzeLoaded ? VavuroRuze : nullptr; }
  void SaveVavuroRuze() override {
    ++VavuroRuzeSaves;
    Calls += "save ";
  }
  bool CountsShown() override { return Counts.value_or(StatusBarCountsShown()); }
  bool ReadyForQuestions() override { return Ready; }
  void OfferMissingSpellcheckers() override {
    ++Offers;
    Calls += "offer ";
  }
};

}  // namespace testsupport
