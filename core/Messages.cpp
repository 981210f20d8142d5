/*
 * Turns a message into a modal result: a stored answer is returned at once, otherwise a request
 * goes to the registered presenter and its answer is translated back. ShowMessageDlg wraps this
 * with the sound, the spellcheck switches and the fallback to a plain box, while the global
 * MessageDlgInfo carries the optional index and the one-shot settings into the dialog. The
 * services are reached through pointers that the setters keep non-null by falling back to the
 * defaults here. Deferred messages wait in a queue and enter the same path one at a time.
 */
#include "core/Messages.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <vector>

#include "core/MessageServices.h"
#include "core/RichMessage.h"
#include "core/TextRoutines.h"

TMessageDlgInfo MessageDlgInfo;
bool MessagesSuppressed = false;

namespace {

constexpr const char* kDlgCaptions[] = {"Warning", "Error", "Information", "Confirm"};

struct TButtonInfo {
  const char* Caption;
  int Result;
};

// Indexed by button kind: the entries must stay in the order of the mbk values, which differs from
// the order of the modal results.
constexpr TButtonInfo kButtons[kMsgButtonKinds] = {
    {"&Yes", mrYes},          {"&No", mrNo},         {"OK", mrOk},
    {"Cancel", mrCancel},     {"&Abort", mrAbort},   {"&Retry", mrRetry},
    {"&Ignore", mrIgnore},    {"&All", mrAll},       {"N&o to All", mrNoToAll},
    {"Yes to &All", mrYesToAll}, {"&Help", mrNone},
};

// The range test comes first because kNoIndex is passed here too, and shifting by 255 bits would
// be undefined.
bool InSet(uint16_t buttons, uint8_t kind) { return kind < kMsgButtonKinds && (buttons & (1u << kind)) != 0; }

// ---- default services ----

class TConsolePresenter : public IMessagePresenter {
public:
  TMessageAnswer ShowMessageDialog(const TMessageRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", request.Caption.c_str(), RichMessagePlainText(request.Text).c_str());
    // The default answer has ButtonKind -1, which ExecuteMessageDlg treats as closed without a
    // button: a Yes/No question yields mrNo.
    return {};
  }
  void ShowPlainMessage(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
};

// With MainFormExists false, PostDeferredMessage drops messages instead of queuing them; with
// OwnerWindowVisible true, ShowMessageDlg finds no owner window to hide again.
class TNoShell : public IMessageShell {
public:
  bool Terminating() override { return false; }
  std::string ApplicationTitle() override { return "Quillora Word Processor"; }
  void BringLastPopupToFront() override {}
  bool OwnerWindowVisible() override { return true; }
  void HideOwnerWindow() override {}
  void PlayEventSound(int) override {}
  bool MainFormExists() override { return false; }
  void SetStatusPanelText(int, const std::string&) override {}
  void InvalidateCommandStates() override {}
  void NoteMessageShownDuringEdit() override {}
  uint16_t OptionalMessageButtons(uint8_t) override { return mbOK; }
};

class TMemoryOptions : public IMessageOptions {
public:
  bool OptionStoreExists() override { return false; }
  bool SpellcheckAsYouType() override { return false; }
  void SetSpellcheckAsYouType(bool) override {}
  void SetSpellcheckSuspended(bool) override {}
  uint8_t OptionalMsgAnswer(uint8_t index) override { return index < FAnswers.size() ? FAnswers[index] : 0; }
  void SetOptionalMsgAnswer(uint8_t index, uint8_t answer) override {
    // The gap up to a new index is filled with 0, which StoredAnswer reads as not answered.
    if (index >= FAnswers.size()) FAnswers.resize(index + 1u, 0);
    FAnswers[index] = answer;
  }

private:
  std::vector<uint8_t> FAnswers;
};

class TNoSounds : public ISystemSounds {
public:
  bool SchemeHasSound(const std::string&) override { return false; }
  void MessageBeep(int) override {}
};

TConsolePresenter gConsolePresenter;
TNoShell gNoShell;
TMemoryOptions gMemoryOptions;
TNoSounds gNoSounds;
IMessagePresenter* gPresenter = &gConsolePresenter;
TMessageDialogListener gDialogListener = nullptr;
IMessageShell* gShell = &gNoShell;
IMessageOptions* gOptions = &gMemoryOptions;
ISystemSounds* gSounds = &gNoSounds;

// ---- stored answers and the dialog ----

// A stored answer counts only with bit 7 set and a button kind that exists: the byte comes from
// the settings, which may be damaged.
bool StoredAnswer(uint8_t index, uint8_t& kind) {
  if (index == kNoIndex) return false;
  const uint8_t answer = gOptions->OptionalMsgAnswer(index);
  // 0x81 yields kind 1 (No); 0x8B yields kind 11, which no button has, and is refused. kind may be
  // written even on failure, so callers use it only after true.
  kind = answer & 0x7F;
  return (answer & kOptionalAnswerStored) != 0 && kind < kMsgButtonKinds;
}

// Copies the record into a request and uses up its one-shot fields, so the next message does not
// inherit them. OptionalMsgIndex stays, because ExecuteMessageDlg still needs it to store the
// answer.
TMessageRequest BuildRequest(TMessageDlgInfo& info) {
  TMessageRequest r;
  if (!info.Caption.empty()) {
    r.Caption = info.Caption;
    info.Caption.clear();
  } else {
    r.Caption = MsgDlgCaption(info.DlgType);
  }
  r.Text = info.Text;
  r.DlgType = info.DlgType;
  r.ButtonKinds = OrderedButtonKinds(info.Buttons, info.LastButton);
  r.DefaultKind = info.DefaultButton != kNoIndex ? info.DefaultButton : ChooseDefaultButton(info.Buttons);
  r.CancelKind = CancelRoleButton(info.Buttons);
  r.ShowDontAsk = info.OptionalMsgIndex != kNoIndex;
  if (r.ShowDontAsk) r.DontAskText = info.Buttons == mbOK ? "Do not &show this message again" : "Do not a&sk again";
  if (info.OptionalMsgIndex == kOptionalMsgSaveChanges)
    r.DontAskCaution =
        "^p^p^b^RWarning!^d If you record ^bNo^d, Quillora will close modified documents without asking and "
        "^Bevery later change to them will be discarded unsaved^A. Record ^bYes^d to have the changes saved "
        "instead, or leave the box clear.";
  info.DefaultButton = kNoIndex;
  info.LastButton = kNoIndex;
  return r;
}

// Runs the dialog described by MessageDlgInfo and records a "do not ask again" answer.
int ExecuteMessageDlg() {
  TMessageDlgInfo& info = MessageDlgInfo;
  uint8_t stored = 0;
  if (StoredAnswer(info.OptionalMsgIndex, stored)) return MsgButtonResult(stored);
  const TMessageRequest request = BuildRequest(info);
  // The listener hears the close also when the dialog fails.
  struct TOpenDialog {
    TOpenDialog() {
      if (gDialogListener) gDialogListener(true);
    }
    ~TOpenDialog() {
      if (gDialogListener) gDialogListener(false);
    }
  };
  TMessageAnswer answer;
  {
    TOpenDialog open;
    answer = gPresenter->ShowMessageDialog(request);
  }
  const bool clicked = answer.ButtonKind >= 0 && answer.ButtonKind < kMsgButtonKinds;
  const auto kind = static_cast<uint8_t>(clicked ? answer.ButtonKind : mbkCancel);
  int result = clicked ? MsgButtonResult(kind) : mrCancel;
  // Cancel is passed on only when the set contains it: a closed Yes/No dialog returns mrNo, a
  // closed OK dialog mrOk.
  if (result == mrCancel && !InSet(info.Buttons, mbkCancel)) result = InSet(info.Buttons, mbkNo) ? mrNo : mrOk;
  // Only a deliberate click is remembered; a stored Cancel or Escape would silence the question
  // for good. No is stored as 1 | 0x80 = 0x81.
  if (clicked && request.ShowDontAsk && answer.DontAskAgain && kind != mbkCancel && !answer.ByEscape)
    gOptions->SetOptionalMsgAnswer(info.OptionalMsgIndex, static_cast<uint8_t>(kind | kOptionalAnswerStored));
  return result;
}

// ---- the deferred queue ----

struct TDeferredMessage {
  std::string Text;
  uint8_t DlgType;
  uint16_t Buttons;
  // With kNoIndex the message is plain and Buttons applies; otherwise Buttons is ignored and the
  // shell supplies the set.
  uint8_t OptionalMsgIndex;
};

std::deque<TDeferredMessage> gDeferred;
// Keeps a second pass from starting while a deferred dialog is open: the front entry stays queued
// until its dialog closes and would be shown again.
bool gShowingDeferred = false;

}  // namespace

const char* MsgDlgCaption(uint8_t dlgType) { return dlgType < 4 ? kDlgCaptions[dlgType] : ""; }
const char* MsgButtonCaption(uint8_t kind) { return kind < kMsgButtonKinds ? kButtons[kind].Caption : ""; }
int MsgButtonResult(uint8_t kind) { return kind < kMsgButtonKinds ? kButtons[kind].Result : mrNone; }

// Falls back to Cancel even when the set lacks it: Abort and Ignore alone give mbkCancel.
uint8_t ChooseDefaultButton(uint16_t buttons) {
  for (uint8_t kind : {mbkOK, mbkYes, mbkRetry})
    if (InSet(buttons, kind)) return kind;
  return mbkCancel;
}

uint8_t CancelRoleButton(uint16_t buttons) {
  if (InSet(buttons, mbkCancel)) return mbkCancel;
  if (InSet(buttons, mbkNo)) return mbkNo;
  return mbkOK;
}

// Yes, No and Cancel with mbkYes as lastButton give No, Cancel, Yes. A lastButton that is kNoIndex
// or not in the set changes nothing.
std::vector<uint8_t> OrderedButtonKinds(uint16_t buttons, uint8_t lastButton) {
  std::vector<uint8_t> kinds;
  for (uint8_t kind = 0; kind < kMsgButtonKinds; ++kind)
    if (InSet(buttons, kind) && kind != lastButton) kinds.push_back(kind);
  if (InSet(buttons, lastButton)) kinds.push_back(lastButton);
  return kinds;
}

int ShowMessageDlg(const std::string& msg, uint8_t dlgType, uint16_t buttons) {
  if (MessagesSuppressed) return mrCancel;
  IMessageShell& shell = *gShell;

  // Repainting behind the dialog keeps the spelling marks but starts no new checks.
  const bool optionsExist = gOptions->OptionStoreExists();
  bool asYouType = false;
  if (optionsExist) {
    asYouType = gOptions->SpellcheckAsYouType();
    // Checks are suspended only if they were on; asYouType keeps the old option value for the
    // restore after the dialog.
    gOptions->SetSpellcheckSuspended(asYouType);
    gOptions->SetSpellcheckAsYouType(false);
  }

  uint8_t stored = 0;
  // Tested here only to keep an already answered message from raising windows or playing a sound;
  // ExecuteMessageDlg looks the answer up again for the result.
  const bool toShow = !StoredAnswer(MessageDlgInfo.OptionalMsgIndex, stored);
  const bool terminating = shell.Terminating();
  if (toShow && !terminating) shell.BringLastPopupToFront();
  const bool ownerVisible = shell.OwnerWindowVisible();
  if (toShow && dlgType < mtCustom) shell.PlayEventSound(1000 + dlgType);

  int result = mrCancel;
  // During shutdown the dialog form is bypassed; the plain box reports no button, so the result
  // stays mrCancel.
  if (terminating) {
    gPresenter->ShowPlainMessage(shell.ApplicationTitle(), RichMessagePlainText(msg));
  } else {
    MessageDlgInfo.Text = EscapeAmpersands(msg);
    MessageDlgInfo.DlgType = dlgType;
    MessageDlgInfo.Buttons = buttons;
    try {
      result = ExecuteMessageDlg();
    } catch (...) {
      result = mrCancel;
      try {
        gPresenter->ShowPlainMessage(shell.ApplicationTitle(), RichMessagePlainText(msg));
      } catch (...) {
        // Nothing more can be shown; the caller still gets Cancel.
      }
    }
  }

  // Hides the owner window only if it was hidden before the message and became visible meanwhile.
  if (!ownerVisible && shell.OwnerWindowVisible()) shell.HideOwnerWindow();
  if (optionsExist) gOptions->SetSpellcheckAsYouType(asYouType);
  gOptions->SetSpellcheckSuspended(false);
  if (shell.MainFormExists()) {
    shell.SetStatusPanelText(6, "");
    shell.InvalidateCommandStates();
    shell.NoteMessageShownDuringEdit();
  }
  return result;
}

int ShowOptionalMessage(const std::string& msg, uint8_t dlgType, uint8_t optionalMsgIndex) {
  // ShowMessageDlg has no parameter for the index and reads it from the record; it is reset
  // afterwards so that later plain messages are not taken for optional ones.
  MessageDlgInfo.OptionalMsgIndex = optionalMsgIndex;
  const uint16_t buttons = gShell->OptionalMessageButtons(optionalMsgIndex);
  const int result = ShowMessageDlg(msg, dlgType, buttons);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  return result;
}

int ShowInfoMsg(const std::string& msg) { return ShowMessageDlg(msg, mtInformation, mbOK); }
int ShowWarningMsg(const std::string& msg) { return ShowMessageDlg(msg, mtWarning, mbOK); }
int ShowErrorMsg(const std::string& msg) { return ShowMessageDlg(msg, mtError, mbOK); }

void PostDeferredMessage(const std::string& msg, uint8_t dlgType, uint16_t buttons, uint8_t optionalMsgIndex) {
  if (MessagesSuppressed || !gShell->MainFormExists()) return;
  gDeferred.push_back({msg, dlgType, buttons, optionalMsgIndex});
}

bool ShowNextDeferredMessage() {
  if (gShowingDeferred || gDeferred.empty()) return false;
  gShowingDeferred = true;
  // The entry is copied: showing it may queue further messages.
  const TDeferredMessage entry = gDeferred.front();
  try {
    if (entry.OptionalMsgIndex != kNoIndex) ShowOptionalMessage(entry.Text, entry.DlgType, entry.OptionalMsgIndex);
    else ShowMessageDlg(entry.Text, entry.DlgType, entry.Buttons);
  } catch (...) {
    // The entry stays at the front of the queue, so a later pass can show it again.
    gShowingDeferred = false;
    throw;
  }
  // The queue may have been cleared while the dialog was open, and popping an empty deque is
  // undefined.
  if (!gDeferred.empty()) gDeferred.pop_front();
  gShowingDeferred = false;
  return true;
}

size_t DeferredMessageCount() { return gDeferred.size(); }
void ClearDeferredMessages() { gDeferred.clear(); }

void PlayMessageBeep(int iconType) {
  struct TPair {
    int IconType;
    const char* Event;
  };
  // Question must precede Exclamation: the fallback switches lookFor to 48 and relies on the same
  // loop reaching that entry later.
  static constexpr TPair kPairs[] = {{32, "Question"}, {64, "Asterisk"}, {16, "Hand"}, {48, "Exclamation"}};
  int lookFor = iconType;
  for (const TPair& pair : kPairs) {
    if (pair.IconType != lookFor) continue;
    if (gSounds->SchemeHasSound(pair.Event)) {
      gSounds->MessageBeep(iconType);
      return;
    }
    // A listed type without a sound in the scheme stays silent.
    if (lookFor != 32) return;
    lookFor = 48;  // a question without its own sound takes the exclamation sound
  }
  if (lookFor == iconType) gSounds->MessageBeep(iconType);
}

// Registered services and the listener stay as they are.
void ResetMessageFacility() {
  MessageDlgInfo = TMessageDlgInfo{};
  MessagesSuppressed = false;
  gDeferred.clear();
  gShowingDeferred = false;
}

// The pointer is kept, not a copy of the object, which must therefore stay alive until another one
// or nullptr is set.
void SetMessagePresenter(IMessagePresenter* presenter) { gPresenter = presenter ? presenter : &gConsolePresenter; }
void SetMessageDialogListener(TMessageDialogListener listener) { gDialogListener = listener; }
void SetMessageShell(IMessageShell* shell) { gShell = shell ? shell : &gNoShell; }
void SetMessageOptions(IMessageOptions* options) { gOptions = options ? options : &gMemoryOptions; }
void SetSystemSounds(ISystemSounds* sounds) { gSounds = sounds ? sounds : &gNoSounds; }
IMessagePresenter& MessagePresenter() { return *gPresenter; }
IMessageShell& MessageShell() { return *gShell; }
IMessageOptions& MessageOptions() { return *gOptions; }
ISystemSounds& SystemSounds() { return *gSounds; }
