#pragma once
// The "Specify Password" dialog that asks for the password of an encrypted document being
// opened, and can remember it for the rest of the run so that further encrypted documents are
// tried with it first. The remembered copy is held only scrambled
// (TEncryptionManager::ScrambleString) and never written anywhere; the loader reads it through
// TLoadServices::RunPassword.
#include <cstdint>
#include <string>

// The scrambled password tried on every encrypted document while the setting's bit is on; empty
// at start.
extern std::string RememberedOpenPassword;

// Bit of the "ReuseEncPass" setting: try RememberedOpenPassword on every encrypted document.
inline constexpr int32_t kReuseOpenPasswordBit = 1;

class TEncPswdForOpening {
public:
  // reuseEncPass is the "ReuseEncPass" setting, changed at once by the check box; remembered is
  // the scrambled remembered password.
  TEncPswdForOpening(int32_t& reuseEncPass, std::string& remembered);
  ~TEncPswdForOpening();
  TEncPswdForOpening(const TEncPswdForOpening&) = delete;
  TEncPswdForOpening& operator=(const TEncPswdForOpening&) = delete;

  // The password box (UTF-8); cut to kMaxPasswordChars characters when it is taken.
  std::string Password;

  bool TryAll() const { return (FReuseEncPass & kReuseOpenPasswordBit) != 0; }
  // Sets or clears the bit; once on, the password typed so far is remembered. The Cancel button
  // then reads "Close".
  void SetTryAll(bool on);
  bool CancelReadsClose() const { return FCancelReadsClose; }

  // An empty password shows its message and returns false (the dialog stays open). Otherwise
  // the password is remembered, moved to password, and true is returned.
  bool Ok(std::string& password);
  // Cancel, or "Close" after the check box was clicked: then what is typed is remembered.
  void Cancel();

private:
  void Remember();

  int32_t& FReuseEncPass;
  std::string& FRemembered;
  bool FCancelReadsClose = false;
};
