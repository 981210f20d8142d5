/*
 * Holds the state behind a password prompt: the typed text is cut to length and its scrambled form
 * replaces the remembered one on Ok, on SetTryAll(true), or on Cancel after SetTryAll was called.
 */
#include "shell/documents/EncPswdForOpening.h"

#include "core/Messages.h"
#include "files/EncryptionManager.h"

std::string RememberedOpenPassword;

TEncPswdForOpening::TEncPswdForOpening(int32_t& reuseEncPass, std::string& remembered)
    : FReuseEncPass(reuseEncPass), FRemembered(remembered) {}

TEncPswdForOpening::~TEncPswdForOpening() { WipeSecret(Password); }

void TEncPswdForOpening::SetTryAll(bool on) {
  if (on)
    FReuseEncPass |= kReuseOpenPasswordBit;
  else
    FReuseEncPass &= ~kReuseOpenPasswordBit;
  FCancelReadsClose = true;
  if (on) Remember();
}

void TEncPswdForOpening::Remember() {
  LimitPasswordLength(Password);
  // An empty box keeps what was remembered rather than forgetting it unasked.
  if (Password.empty()) return;
  std::string scrambled = EncryptionManager().ScrambleString(Password);
  FRemembered.swap(scrambled);
  // After the swap this local holds the previously remembered text.
  WipeSecret(scrambled);
}

bool TEncPswdForOpening::Ok(std::string& password) {
  if (Password.empty()) {
    ShowInfoMsg("Please specify a non-blank password.");
    return false;
  }
  // Has to precede the swap: it reads Password and cuts it to the length the caller receives.
  Remember();
  WipeSecret(password);
  password.swap(Password);
  return true;
}

void TEncPswdForOpening::Cancel() {
  if (FCancelReadsClose) Remember();
  WipeSecret(Password);
}
