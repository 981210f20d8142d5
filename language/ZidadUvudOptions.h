#pragma once
// The Zidad Uvud options the word list editor shows above the list (Tools > Zidad Uvud): whether
// completions are offered, whether the spellchecker collects the words typed, whether
// password-protected documents are left out, and how much longer than the typed text a completion
// must be. Each change is written at once; Restore puts back what was there when the editor
// opened (Cancel), Accept ends the edit (OK).
#include <cstdint>
#include <functional>
#include <string>

class TSpellchecker;

class TZidadUvudOptions {
public:
  // spellAsYouTypeOn: the program's answer to spelling as you type switched on from here (the
  // results made stale, the document windows laid out and the command states refreshed).
  TZidadUvudOptions(TSpellchecker& spellchecker, std::function<void()> spellAsYouTypeOn);

  bool Enabled() const;
  bool Collect() const;
  bool ExcludeEncrypted() const;
  int32_t AddedLength() const;
  // Collecting and the length count only while completions are on; leaving out protected
  // documents only while words are collected too.
  bool CollectEnabled() const { return Enabled(); }
  bool ExcludeEnabled() const { return Enabled() && Collect(); }
  bool LengthEnabled() const { return Enabled(); }

  // The Enable box clicked; answers its state afterwards. Completions need spelling as you type:
  // switching them on while it is off asks whether to switch it on too, and No leaves both off.
  bool SetEnabled(bool on);
  void SetCollect(bool on);
  void SetExcludeEncrypted(bool on);
  // The number field's text after every change: a whole number from 1 to 20 is written at once;
  // anything else is remembered as not valid.
  void SetAddedLengthText(const std::string& text);
  bool AddedLengthValid() const { return FLengthValid; }
  // OK's check: with a number field that does not hold a valid value, a message says so and the
  // answer is false (the field gets the focus back).
  bool Validate() const;

  // Cancel: the four values as they were when the options were made.
  void Restore();
  // OK: completions were chosen by hand now, so they are no longer marked as switched off with
  // spelling as you type; the spellchecker's settings are to be saved.
  void Accept();

  static constexpr int32_t kMinAddedLength = 1, kMaxAddedLength = 20;
  static std::string InvalidLengthMessage();

private:
  TSpellchecker& FSpellchecker;
  std::function<void()> FSpellAsYouTypeOn;
  bool FSavedEnabled, FSavedCollect, FSavedExclude;
  int32_t FSavedLength;
  bool FLengthValid = true;
};
