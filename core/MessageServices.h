#pragma once
// What the message facility needs of the rest of the program. Each side registers its
// implementation when it exists; until then (and in tools without a display) the defaults
// answer: no dialog is shown (the message goes to the standard error stream and counts as closed
// without an answer), no sound plays, no main window exists, answers live in memory only.
#include <cstdint>
#include <string>

struct TMessageRequest;

// How the user answered a message dialog.
struct TMessageAnswer {
  int ButtonKind = -1;        // the kind clicked; -1: closed without a button
  bool DontAskAgain = false;  // the "Do not ask again" box was ticked
  bool ByEscape = false;      // the answer came from the Escape key
};

// Shows messages: the message dialog form (a Qt implementation in the user interface; a scripted
// one in tests) and the plain system box used while the program shuts down.
class IMessagePresenter {
public:
  virtual ~IMessagePresenter() = default;
  // Modal. May throw: the facility then shows the plain box instead.
  virtual TMessageAnswer ShowMessageDialog(const TMessageRequest& request) = 0;
  virtual void ShowPlainMessage(const std::string& title, const std::string& text) = 0;
};

// The application shell and main window.
class IMessageShell {
public:
  virtual ~IMessageShell() = default;
  // The application has received the quit message.
  virtual bool Terminating() = 0;
  virtual std::string ApplicationTitle() = 0;
  // Brings the application's last active pop-up window (an open dialog) to the front.
  virtual void BringLastPopupToFront() = 0;
  // The application's hidden owner window (shown while the program runs visibly).
  virtual bool OwnerWindowVisible() = 0;
  virtual void HideOwnerWindow() = 0;
  // The sound manager's event sounds (1000 + message kind).
  virtual void PlayEventSound(int eventId) = 0;
  virtual bool MainFormExists() = 0;
  virtual void SetStatusPanelText(int item, const std::string& text) = 0;
  virtual void InvalidateCommandStates() = 0;
  // Tells the active document, when it is in the middle of an edit action, that a message was
  // shown (the dispatcher then rebuilds the caret).
  virtual void NoteMessageShownDuringEdit() = 0;
  // The button set of an optional message (the optional-message table, indexes 0 to 50).
  virtual uint16_t OptionalMessageButtons(uint8_t index) = 0;
};

// The option store and the spellcheck manager.
class IMessageOptions {
public:
  virtual ~IMessageOptions() = default;
  virtual bool OptionStoreExists() = 0;
  // The Spellcheck-As-You-Type option, switched off while a dialog is up.
  virtual bool SpellcheckAsYouType() = 0;
  virtual void SetSpellcheckAsYouType(bool on) = 0;
  // The spellcheck manager's "suspended by a message" flag: marks stay, no new checks start.
  virtual void SetSpellcheckSuspended(bool suspended) = 0;
  // The stored optional-message answers ("OptMsgs"); 0 for an index never answered.
  virtual uint8_t OptionalMsgAnswer(uint8_t index) = 0;
  virtual void SetOptionalMsgAnswer(uint8_t index, uint8_t answer) = 0;
};

// The system sounds of message-box icons.
class ISystemSounds {
public:
  virtual ~ISystemSounds() = default;
  // The current sound scheme has a sound for the system event ("Question", "Asterisk", "Hand",
  // "Exclamation").
  virtual bool SchemeHasSound(const std::string& eventName) = 0;
  virtual void MessageBeep(int iconType) = 0;
};

// Told when a message dialog opens (true) and closes (false): painting starts no spelling
// checks meanwhile. nullptr: nobody is told.
using TMessageDialogListener = void (*)(bool open);
void SetMessageDialogListener(TMessageDialogListener listener);

// nullptr restores the default.
void SetMessagePresenter(IMessagePresenter* presenter);
void SetMessageShell(IMessageShell* shell);
void SetMessageOptions(IMessageOptions* options);
void SetSystemSounds(ISystemSounds* sounds);
IMessagePresenter& MessagePresenter();
IMessageShell& MessageShell();
IMessageOptions& MessageOptions();
ISystemSounds& SystemSounds();
