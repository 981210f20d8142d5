#pragma once
// The message facility: every error, warning, information and question the program shows goes
// through ShowMessageDlg and its wrappers. It decides whether a message is shown at all (optional
// messages answered for good are not), plays the kind's event sound, describes the dialog in
// MessageDlgInfo, has it shown through the registered presenter (core/MessageServices.h) and
// returns the modal result of the chosen button. Messages raised where no dialog may open are
// queued and shown later from the main window's idle pass.
//
// Message texts are UTF-8 and may carry the rich-message markup (core/RichMessage.h). Main thread
// only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Message kinds (DlgType).
enum : uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button kinds: bit n of a button set shows kind n.
enum : uint8_t {
  mbkYes = 0, mbkNo = 1, mbkOK = 2, mbkCancel = 3, mbkAbort = 4, mbkRetry = 5, mbkIgnore = 6,
  mbkAll = 7, mbkNoToAll = 8, mbkYesToAll = 9, mbkHelp = 10,
};
inline constexpr int kMsgButtonKinds = 11;
inline constexpr uint16_t mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
                          mbAll = 128, mbNoToAll = 256, mbYesToAll = 512, mbHelp = 1024;
inline constexpr uint16_t mbYesNo = mbYes | mbNo;
inline constexpr uint16_t mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr uint16_t mbOKCancel = mbOK | mbCancel;
inline constexpr uint16_t mbRetryCancel = mbRetry | mbCancel;

// Modal results.
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

// 255 in a byte-sized index: none.
inline constexpr uint8_t kNoIndex = 255;

// "Warning", "Error", "Information", "Confirm"; empty for the custom kind and unknown values.
const char* MsgDlgCaption(uint8_t dlgType);
// "&Yes" ... "&Help" and their modal results; empty and mrNone for an unknown kind.
const char* MsgButtonCaption(uint8_t kind);
int MsgButtonResult(uint8_t kind);

// The dialog about to be built. DefaultButton, LastButton and Caption are one-shot: a caller sets
// them just before a question and the dialog resets them once it has used them.
struct TMessageDlgInfo {
  std::string Text;                    // as shown: ampersands doubled, "-" as "- "
  uint8_t DlgType = mtWarning;
  uint16_t Buttons = 0;
  uint8_t DefaultButton = kNoIndex;    // kind index; 255: the dialog chooses
  uint8_t LastButton = kNoIndex;       // kind index placed at the end of the row; 255: none
  std::string Caption;                 // replaces the kind's caption; empty: the kind's
  uint8_t OptionalMsgIndex = kNoIndex; // the optional message being shown; 255: not optional
};
extern TMessageDlgInfo MessageDlgInfo;

// Set only while drawing something that may look for a spellchecker: no dialog may open then.
extern bool MessagesSuppressed;

// A stored answer byte: bit 7 set means "do not ask again", bits 0..6 the chosen button kind.
inline constexpr uint8_t kOptionalAnswerStored = 0x80;
// The optional question "Document ... has been modified. Save changes?".
inline constexpr uint8_t kOptionalMsgSaveChanges = 6;

int ShowMessageDlg(const std::string& msg, uint8_t dlgType, uint16_t buttons);
// With the button set of the optional message from the optional-message table.
int ShowOptionalMessage(const std::string& msg, uint8_t dlgType, uint8_t optionalMsgIndex);
int ShowInfoMsg(const std::string& msg);
int ShowWarningMsg(const std::string& msg);
int ShowErrorMsg(const std::string& msg);

// Queues a message for the main window's idle pass; nothing is queued while messages are
// suppressed or before the main window exists.
void PostDeferredMessage(const std::string& msg, uint8_t dlgType, uint16_t buttons, uint8_t optionalMsgIndex);
// The idle pass: shows the first queued message (unless one is being shown) and removes it.
// True when a message was shown.
bool ShowNextDeferredMessage();
size_t DeferredMessageCount();
// The main window going away drops what is still queued.
void ClearDeferredMessages();

// Plays the system sound of a message-box icon type (16 hand, 32 question, 48 exclamation,
// 64 asterisk) when the sound scheme has one; a question without its own sound uses the
// exclamation sound; other types always beep.
void PlayMessageBeep(int iconType);

// What a presenter is asked to show (built from MessageDlgInfo).
struct TMessageRequest {
  std::string Caption;
  std::string Text;
  uint8_t DlgType = mtWarning;
  std::vector<uint8_t> ButtonKinds;  // in the order shown
  uint8_t DefaultKind = kNoIndex;    // the default button's kind
  uint8_t CancelKind = kNoIndex;     // the kind that answers Escape
  bool ShowDontAsk = false;          // the "Do not ask again" check box
  std::string DontAskText;
  // What the explanation under a ticked box adds for this question (rich-message markup): the
  // consequence of an answer that loses work.
  std::string DontAskCaution;
};

// The dialog's default button when the caller chose none: OK, else Yes, else Retry, else Cancel.
uint8_t ChooseDefaultButton(uint16_t buttons);
// The button that answers Escape: Cancel, else No, else OK.
uint8_t CancelRoleButton(uint16_t buttons);
// The kinds of a set in kind order, lastButton (when in the set) moved to the end.
std::vector<uint8_t> OrderedButtonKinds(uint16_t buttons, uint8_t lastButton);

// Back to the state at start: record, flag and queue (tests).
void ResetMessageFacility();
