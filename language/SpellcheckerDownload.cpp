/*
 * Turns a language identifier into the name of a Debian package and tells the user to install it.
 * The offer walks the manager's list of missing languages, looks each one up in a fixed table,
 * asks, and on Yes shows the package message. State that outlasts a call is the manager's list of
 * offered languages and a flag that is set while an offer runs.
 */
#include "language/SpellcheckerDownload.h"

#include <algorithm>
#include <iterator>

#include "core/LangManager.h"
#include "core/Messages.h"
#include "language/SpellcheckManager.h"

namespace {

constexpr uint8_t kOptMsgOfferSpellchecker = 49;

constexpr TSpellcheckerDownload kDownloads[] = {
    {2, "bg", "hunspell-bg"},          {5, "cz", "hunspell-cs"},         {6, "da", "hunspell-da"},
    {19, "du", "hunspell-nl"},         {9, "en", "hunspell-en-us"},      {37, "et", "myspell-et"},
    {12, "fr", "hunspell-fr"},         {7, "de_new", "hunspell-de-de"},  {8, "gr", "hunspell-el"},
    {14, "hu", "hunspell-hu"},         {60, "ir", "myspell-ga"},         {16, "it", "hunspell-it"},
    {38, "lv", "hunspell-lv"},         {39, "lt", "hunspell-lt"},        {1044, "no_bokmal", "hunspell-no"},
    {2068, "no_nynorsk", "hunspell-no"}, {21, "pl", "hunspell-pl"},      {22, "pt", "hunspell-pt-pt"},
    {25, "ru", "hunspell-ru"},         {26, "sr", "hunspell-hr"},        {27, "sk", "hunspell-sk"},
    {36, "sl", "hunspell-sl"},         {10, "es", "hunspell-es"},        {29, "se", "hunspell-sv"},
    {31, "tr", "hunspell-tr"},         {34, "ua", "hunspell-uk"},
};

// Set while an offer runs, so a call arriving while a question is up returns at once instead of
// asking again.
bool gOffering = false;

}  // namespace

const TSpellcheckerDownload* FindSpellcheckerDownload(int32_t language) {
  // The low ten bits are the primary language: 1033 gives 9 and finds "en". Both 1044 and 2068
  // give 20, so those are compared whole, and a bare 20 finds nothing.
  const int32_t primary = language & 0x3FF;
  for (const TSpellcheckerDownload& entry : kDownloads) {
    if (primary == 20 ? entry.Language == language : entry.Language == primary) return &entry;
  }
  return nullptr;
}

std::string SpellcheckerPackageMessage(const std::string& languageName, const std::string& package) {
  return "The spellchecker for " + languageName + " comes with the Debian package \"" + package +
         "\".\r\rPlease install it with your system's package manager (for example \"sudo apt install " + package +
         "\"), then start Quillora again.";
}

bool OfferSpellcheckerDownload() {
  if (gOffering) return false;
  gOffering = true;
  std::vector<int32_t>& offered = OfferedLanguages();
  // The list may grow while a question is up: walk it by index.
  for (size_t i = 0; i < MissingLanguages().size(); ++i) {
    const int32_t language = MissingLanguages()[i];
    if (std::find(offered.begin(), offered.end(), language) != offered.end()) continue;
    const TSpellcheckerDownload* entry = FindSpellcheckerDownload(language);
    // A language without a table entry is passed over unrecorded, so a later call looks it up
    // again.
    if (!entry) continue;
    // Recorded before the question, so a No counts as offered too.
    offered.push_back(language);
    const std::string name = LangManager().GetLangName(static_cast<uint32_t>(language));
    if (ShowOptionalMessage("No spellchecker is installed for language " + name +
                                ".\r\rWould you like to download and install it now?",
                            mtConfirmation, kOptMsgOfferSpellchecker) != mrYes)
      continue;
    ShowInfoMsg(SpellcheckerPackageMessage(name, entry->Package));
  }
  gOffering = false;
  return false;
}
