/*
 * Links the option controls of the word list dialog to the program's settings. Setters write
 * straight into the global options or the spellchecker, so a change takes effect while the dialog
 * is still open. The constructor therefore records the starting values for Restore, and the
 * dialog's owner ends with either Restore or Accept.
 */
#include "language/ZidadUvudOptions.h"

#include <charconv>

#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "language/Spellchecker.h"

namespace {

// Serves both to fetch the message text and to identify the message when it is shown.
constexpr uint8_t kZidadUvudNeedsAsYouType = 39;

}  // namespace

TZidadUvudOptions::TZidadUvudOptions(TSpellchecker& spellchecker, std::function<void()> spellAsYouTypeOn)
    : FSpellchecker(spellchecker),
      FSpellAsYouTypeOn(std::move(spellAsYouTypeOn)),
      FSavedEnabled(Options().Edit.ZidadUvud),
      FSavedCollect(spellchecker.ZidadUvudCollectsWords),
      FSavedExclude(Options().Edit.ZidadUvud_DontCollectEncDoc),
      FSavedLength(Options().Edit.ZidadUvud_SuggAddedLength) {}

bool TZidadUvudOptions::Enabled() const { return Options().Edit.ZidadUvud; }
bool TZidadUvudOptions::Collect() const { return FSpellchecker.ZidadUvudCollectsWords; }
bool TZidadUvudOptions::ExcludeEncrypted() const { return Options().Edit.ZidadUvud_DontCollectEncDoc; }
int32_t TZidadUvudOptions::AddedLength() const { return Options().Edit.ZidadUvud_SuggAddedLength; }

// Returns the setting now in force, which may differ from the one asked for: any answer but Yes
// leaves it as it was, and the caller can set its control by the result.
bool TZidadUvudOptions::SetEnabled(bool on) {
  TOptions& options = Options();
  if (on && !(options.SpellFlags2 & sfAsYouType)) {
    if (ShowOptionalMessage(OptionalMessageText(kZidadUvudNeedsAsYouType), mtConfirmation,
                            kZidadUvudNeedsAsYouType) != mrYes)
      return options.Edit.ZidadUvud;
    options.SpellFlags2 |= sfAsYouType;
    // Runs after the flag is set, so the callback already finds spelling as you type switched on.
    // It may be empty.
    if (FSpellAsYouTypeOn) FSpellAsYouTypeOn();
  }
  options.Edit.ZidadUvud = on;
  return on;
}

void TZidadUvudOptions::SetCollect(bool on) { FSpellchecker.ZidadUvudCollectsWords = on; }

void TZidadUvudOptions::SetExcludeEncrypted(bool on) { Options().Edit.ZidadUvud_DontCollectEncDoc = on; }

void TZidadUvudOptions::SetAddedLengthText(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be a number: "12a" stops at the "a" and fails, as do an empty text, a
  // leading space and a value too large for 32 bits. A rejected text leaves the last good value in
  // the options and makes Validate refuse.
  FLengthValid = error == std::errc() && at == end && value >= kMinAddedLength && value <= kMaxAddedLength;
  if (FLengthValid) Options().Edit.ZidadUvud_SuggAddedLength = value;
}

std::string TZidadUvudOptions::InvalidLengthMessage() {
  return "Please enter a whole number from " + std::to_string(kMinAddedLength) + " to " +
         std::to_string(kMaxAddedLength) + ".";
}

bool TZidadUvudOptions::Validate() const {
  if (FLengthValid) return true;
  ShowInfoMsg(InvalidLengthMessage());
  return false;
}

void TZidadUvudOptions::Restore() {
  TOptions& options = Options();
  options.Edit.ZidadUvud = FSavedEnabled;
  FSpellchecker.ZidadUvudCollectsWords = FSavedCollect;
  options.Edit.ZidadUvud_DontCollectEncDoc = FSavedExclude;
  options.Edit.ZidadUvud_SuggAddedLength = FSavedLength;
  // The restored length replaces whatever was typed, so an earlier bad entry no longer counts.
  FLengthValid = true;
}

void TZidadUvudOptions::Accept() {
  Options().Edit.ZidadUvud_AutoDisabled = false;
  // SetCollect changes the spellchecker without marking it, so the mark is made here, once the
  // user has confirmed.
  FSpellchecker.SettingsModified = true;
}
