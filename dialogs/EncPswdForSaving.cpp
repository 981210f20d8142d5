/*
 * Takes a password typed twice through a fixed series of checks and hands it out only once the
 * last one passes. The constructor fills both boxes from the scrambled copy while the suggestion
 * bit is set, and Ok replaces that copy on success. The setting and the copy are references to the
 * caller's variables, so changes to them outlive the dialog and both variables must too.
 */
#include "dialogs/EncPswdForSaving.h"

#include <string_view>

#include "core/Messages.h"
#include "files/EncryptionManager.h"

std::string RememberedSavePassword;

namespace {

constexpr std::string_view kMsgBlankPassword = "Please specify a non-blank password.";
constexpr std::string_view kMsgPasswordTooShort = "The password cannot be shorter than %d characters.";
constexpr std::string_view kMsgReenterPassword = "Please reenter password.";
constexpr std::string_view kMsgPasswordsDiffer = "Both password entries must match.";

std::string TooShortMessage() {
  std::string text(kMsgPasswordTooShort);
  text.replace(text.find("%d"), 2, std::to_string(kMinSavePasswordChars));
  return text;
}

}  // namespace

TEncPswdForSaving::TEncPswdForSaving(int32_t& reuseEncPass, std::string& remembered)
    : FReuseEncPass(reuseEncPass), FRemembered(remembered) {
  if (Suggest() && !FRemembered.empty()) {
    Password = EncryptionManager().UnscrambleString(FRemembered);
    Retyped = Password;
  }
}

TEncPswdForSaving::~TEncPswdForSaving() {
  WipeSecret(Password);
  WipeSecret(Retyped);
}

void TEncPswdForSaving::SetSuggest(bool on) {
  if (on)
    FReuseEncPass |= kReuseSavePasswordBit;
  else
    FReuseEncPass &= ~kReuseSavePasswordBit;
  FCancelReadsClose = true;
}

bool TEncPswdForSaving::Ok(std::string& password) {
  // Both boxes are cut before anything is compared, so entries that differ only beyond the limit
  // still match.
  LimitPasswordLength(Password);
  LimitPasswordLength(Retyped);
  if (Password.empty()) {
    ShowInfoMsg(std::string(kMsgBlankPassword));
    WipeSecret(Retyped);
    Focus = TPasswordBox::Password;
    return false;
  }
  if (PasswordLength(Password) < kMinSavePasswordChars) {
    ShowInfoMsg(TooShortMessage());
    WipeSecret(Password);
    WipeSecret(Retyped);
    Focus = TPasswordBox::Password;
    return false;
  }
  if (Retyped.empty()) {
    ShowInfoMsg(std::string(kMsgReenterPassword));
    // The first entry is kept here, so only the second box has to be filled in.
    Focus = TPasswordBox::Retype;
    return false;
  }
  if (Password != Retyped) {
    ShowWarningMsg(std::string(kMsgPasswordsDiffer));
    WipeSecret(Password);
    WipeSecret(Retyped);
    Focus = TPasswordBox::Password;
    return false;
  }
  std::string scrambled = EncryptionManager().ScrambleString(Password);
  // The swap leaves the previously remembered text in the local string, where the next line wipes
  // it.
  FRemembered.swap(scrambled);
  WipeSecret(scrambled);
  WipeSecret(password);
  password.swap(Password);
  WipeSecret(Retyped);
  return true;
}
