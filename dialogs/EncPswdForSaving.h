#pragma once
// The "Specify Password" dialog that asks for the password a document is to be encrypted under:
// typed twice, at least kMinSavePasswordChars characters, and optionally suggested again for
// later encrypted documents of this run. The remembered copy is held only scrambled
// (TEncryptionManager::ScrambleString) and never written anywhere.
//
// A password is remembered only when OK has accepted it: ticking the suggestion box or leaving
// with "Close" never keeps what is typed, so a typo is not offered for the next document.
#include <cstdint>
#include <string>

// The scrambled password suggested for new encrypted documents; empty at start.
extern std::string RememberedSavePassword;

// Bit of the "ReuseEncPass" setting: suggest RememberedSavePassword.
inline constexpr int32_t kReuseSavePasswordBit = 2;
inline constexpr int kMinSavePasswordChars = 8;

enum class TPasswordBox { Password, Retype };

class TEncPswdForSaving {
public:
  // reuseEncPass is the "ReuseEncPass" setting, changed at once by the suggestion box;
  // remembered is the scrambled remembered password. Both boxes start with the remembered
  // password while the suggestion is on.
  TEncPswdForSaving(int32_t& reuseEncPass, std::string& remembered);
  ~TEncPswdForSaving();
  TEncPswdForSaving(const TEncPswdForSaving&) = delete;
  TEncPswdForSaving& operator=(const TEncPswdForSaving&) = delete;

  // The two boxes (UTF-8); cut to kMaxPasswordChars characters when OK checks them.
  std::string Password, Retyped;

  bool Suggest() const { return (FReuseEncPass & kReuseSavePasswordBit) != 0; }
  void SetSuggest(bool on);
  // Once the suggestion box has been clicked the Cancel button reads "Close": the setting has
  // changed and cannot be cancelled.
  bool CancelReadsClose() const { return FCancelReadsClose; }

  // Checks the boxes. A refusal shows its message, clears boxes as the message says, sets
  // Focus and returns false (the dialog stays open). On success the password is remembered,
  // moved to password, both boxes are wiped, and true is returned.
  bool Ok(std::string& password);
  TPasswordBox Focus = TPasswordBox::Password;

private:
  int32_t& FReuseEncPass;
  std::string& FRemembered;
  bool FCancelReadsClose = false;
};
