/*
 * Finds spellchecker settings files in a list of folders, holds one spellchecker object for each
 * usable file and picks the one that serves a language id. The first call of SpellcheckManager
 * makes the single manager and loads the list; a spellchecker is initialised only when a lookup
 * passes init. A lookup tries the exact id, then a substitute id, then, except for primary
 * languages 20 and 26, an id with the same primary part. A spellchecker that fails to start is
 * erased and freed, so a lookup with init can invalidate pointers and indexes into the list.
 */
#include "language/SpellcheckManager.h"

#include <algorithm>
#include <filesystem>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "language/AutoSpell.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckerDownload.h"
#include "platform/Locale.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TSpellcheckManager> gSpellcheckManager;
std::vector<std::string> gFolders;
// Kept apart from gFolders being empty, so that an empty list can be set on purpose and is not
// replaced by the defaults.
bool gFoldersSet = false;
std::string gHunspellFolder = "/usr/share/hunspell/";

// A language id holds the primary language in its low 10 bits and the sublanguage in the 6 above:
// 2057 (0x809) splits into primary 9 and sub 2.
int32_t Primary(int32_t language) { return language & 0x3FF; }
int32_t Sub(int32_t language) { return (language >> 10) & 0x3F; }

// Writes a settings file for each hunspell dictionary whose language no own-engine package
// serves, into the user's folder.
void SynthesizeHunspellPackages(const std::string& userFolder, const std::vector<int32_t>& served) {
  std::error_code error;
  if (userFolder.empty() || !fs::is_directory(gHunspellFolder, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(gHunspellFolder, error)) {
    const fs::path dic = entry.path();
    if (dic.extension() != ".dic") continue;
    fs::path aff = dic;
    aff.replace_extension(".aff");
    // A dictionary counts only as a pair: en_GB.dic needs en_GB.aff beside it, and then yields
    // en_GB.qsc in the user's folder.
    if (!fs::exists(aff, error)) continue;
    const std::string stem = dic.stem().string();
    const int32_t language = static_cast<int32_t>(IcuLocaleToLcid(stem));
    // Ids are compared whole, so a package for 2057 does not keep a dictionary for 1033 from
    // getting its file.
    if (language == 0 || std::find(served.begin(), served.end(), language) != served.end()) continue;
    const std::string settings = userFolder + stem + ".qsc";
    // An existing settings file is never overwritten, which keeps changes made to it.
    if (fs::exists(settings, error)) continue;
    SaveStringToFile(settings, "[General]\r\nLanguage=" + std::to_string(language) +
                                   "\r\nEngine=hunspell\r\nZidadUvudCollectsWords=1\r\n\r\n[Fixed Lexicons]\r\n"
                                   "Count=1\r\nLexicon1=" + dic.filename().string() +
                                   "\r\n\r\n[Editable Lexicons]\r\nCount=0\r\n");
  }
}

// Whether the file lies in the folder or one of its subfolders.
bool InsideFolder(const std::string& file, const std::string& folder) {
  // Without this an empty folder would go on to be compared as a path; a false answer here makes
  // LoadSpellcheckers mark the package as a system one.
  if (folder.empty()) return false;
  std::error_code error;
  std::string base = fs::weakly_canonical(folder, error).string();
  if (error) return false;
  const std::string path = fs::weakly_canonical(file, error).string();
  if (error) return false;
  // The closing slash makes the prefix end at a folder name: without it "/a/Spell" would also
  // claim "/a/Spellcheck/x.qsc".
  if (base.empty() || base.back() != '/') base += '/';
  return path.rfind(base, 0) == 0;
}

}  // namespace

// Gives an empty string when the program folder is unknown or the path cannot be resolved;
// LoadSpellcheckers skips empty folders.
std::string SystemSpellcheckFolder() {
  const std::string& program = ProgramLocation().ProgramFolder;
  if (program.empty()) return {};
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(fs::path(program) / ".." / "share" / "quillora" / "Spellcheck", error);
  return error ? std::string() : folder.string() + "/";
}

// Takes effect when the next manager is made, since an existing one keeps its own copy of the
// list.
void SetSpellcheckFolders(const std::vector<std::string>& folders) {
  gFolders = folders;
  gFoldersSet = true;
}

void SetHunspellDictionaryFolder(const std::string& folder) { gHunspellFolder = folder; }
const std::string& HunspellDictionaryFolder() { return gHunspellFolder; }

TSpellcheckManager* ExistingSpellcheckManager() { return gSpellcheckManager.get(); }

TSpellcheckManager& SpellcheckManager() {
  if (!gSpellcheckManager) {
    if (!gFoldersSet) {
      // The program folder has to be known before SystemSpellcheckFolder is called, or the system
      // folder comes out empty.
      if (ProgramLocation().ProgramFolder.empty()) InitProgramLocation();
      gFolders = {GetDataFolder(5), SystemSpellcheckFolder()};
    }
    // The global is set before loading starts, so a nested call during the load gets this manager
    // instead of making a second one.
    gSpellcheckManager = std::make_unique<TSpellcheckManager>(gFolders);
    gSpellcheckManager->LoadSpellcheckers();
  }
  return *gSpellcheckManager;
}

// The list is emptied while the global still points to the manager. Left to the destructor,
// SharedLexicons would go first, being declared after Spellcheckers, and the spellcheckers would
// then release lexicons already freed.
void FreeSpellcheckGlobals() {
  // Spellcheckers release their lexicons through the manager while they go.
  if (gSpellcheckManager)
    while (!gSpellcheckManager->Spellcheckers.empty()) gSpellcheckManager->Spellcheckers.pop_back();
  gSpellcheckManager.reset();
  QuickSuggestions().clear();
  MissingLanguages().clear();
  OfferedLanguages().clear();
  ReportedLanguages().clear();
}

TSuggestions& QuickSuggestions() {
  static TSuggestions list;
  return list;
}
std::vector<int32_t>& MissingLanguages() {
  static std::vector<int32_t> list;
  return list;
}
std::vector<int32_t>& OfferedLanguages() {
  static std::vector<int32_t> list;
  return list;
}
std::vector<int32_t>& ReportedLanguages() {
  static std::vector<int32_t> list;
  return list;
}

int32_t SpellFlags() { return Options().SpellFlags2; }
void SetSpellFlags(int32_t flags) { Options().SpellFlags2 = flags; }

TSpellcheckManager::TSpellcheckManager(std::vector<std::string> folders) : FFolders(std::move(folders)) {}

TSpellcheckManager::~TSpellcheckManager() = default;

void TSpellcheckManager::LoadSpellcheckers() {
  Spellcheckers.clear();
  std::vector<std::string> files;
  for (const std::string& folder : FFolders)
    if (!folder.empty() && FolderExists(folder)) FindFilesInTree(folder, "*.qsc", files, false);
  // Has an entry for each file found, with 0 where no language is given; the 0 matches nothing
  // because dictionaries with id 0 are passed over.
  std::vector<int32_t> served;
  auto languageOf = [](const std::string& file) {
    TIniFile ini(file, TIniFile::ReadMode);
    ini.OpenKey("General");
    return ini.ReadInteger("Language", INT32_MIN, INT32_MAX, 0);
  };
  for (const std::string& file : files) served.push_back(languageOf(file));
  if (!FFolders.empty() && !FFolders[0].empty() && FolderExists(FFolders[0])) {
    const size_t before = files.size();
    SynthesizeHunspellPackages(FFolders[0], served);
    // The search is repeated from an empty list, so that files just written are included and the
    // earlier ones are not listed twice.
    files.clear();
    for (const std::string& folder : FFolders)
      if (!folder.empty() && FolderExists(folder)) FindFilesInTree(folder, "*.qsc", files, false);
    (void)before;
  }
  for (const std::string& file : files) {
    try {
      if (languageOf(file) == 0) continue;
      auto spellchecker = std::make_unique<TSpellchecker>(file);
      // A package outside the user's folder is the program's own: the user's part of it lives in
      // the user's folder.
      const std::string user = UserFolder();
      // With no user folder set, InsideFolder answers false and each package counts as a system
      // one.
      spellchecker->SystemPackage = !InsideFolder(file, user);
      if (spellchecker->SystemPackage && !user.empty() && FolderExists(user)) spellchecker->UserFolder = user;
      Spellcheckers.push_back(std::move(spellchecker));
    } catch (...) {
      // An unreadable file is skipped.
    }
  }
}

bool TSpellcheckManager::LoadSettingsOf(TSpellchecker& spellchecker) {
  if (!spellchecker.SettingsLoaded) spellchecker.LoadSettings();
  return spellchecker.SettingsLoaded;
}

// Frees the spellchecker, so the caller's pointer is dead afterwards. The settings file is
// renamed, as in "x.qsc" to "x._sc", so the "*.qsc" search no longer finds it; a failed rename is
// ignored and the entry still leaves the list.
void TSpellcheckManager::Drop(TSpellchecker* spellchecker) {
  ShowErrorMsg("Error initializing the \"" + RichLiteral(spellchecker->SettingsFileName) + "\" spellchecker.");
  const std::string name = spellchecker->SettingsFileName;
  const std::string disabled = fs::path(name).replace_extension("._sc").string();
  std::error_code error;
  // The read-only system folder is never changed.
  if (!spellchecker->SystemPackage && name.rfind("/usr/", 0) != 0) {
    fs::remove(disabled, error);
    fs::rename(name, disabled, error);
  }
  // Cleared before the erase, or it would point to a freed object.
  if (FixedSpellchecker == spellchecker) FixedSpellchecker = nullptr;
  auto it = std::find_if(Spellcheckers.begin(), Spellcheckers.end(),
                         [&](const std::unique_ptr<TSpellchecker>& s) { return s.get() == spellchecker; });
  if (it != Spellcheckers.end()) Spellcheckers.erase(it);
}

// With init false the spellchecker is returned as it is, perhaps not initialised. With init true
// the result is either initialised or null, and null means it has been dropped.
TSpellchecker* TSpellcheckManager::Ready(TSpellchecker* spellchecker, bool init) {
  if (!init || spellchecker->Initialized) return spellchecker;
  spellchecker->InitSpellchecker();
  if (spellchecker->Initialized) return spellchecker;
  Drop(spellchecker);
  return nullptr;
}

TSpellchecker* TSpellcheckManager::ExactPass(int32_t language, bool init) {
  // Runs backwards because Drop may erase the current element, which leaves the lower indexes
  // valid. It also means that of two packages for one language the later listed wins.
  for (int i = static_cast<int>(Spellcheckers.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(Spellcheckers.size())) continue;
    TSpellchecker* s = Spellcheckers[i].get();
    if (!LoadSettingsOf(*s)) {
      if (init) Drop(s);
      continue;
    }
    if (s->Language == language) return Ready(s, init);
  }
  return nullptr;
}

TSpellchecker* TSpellcheckManager::FindSpellchecker(int32_t language, bool init) {
  TSpellchecker* found = ExactPass(language, init);
  const int32_t primary = Primary(language);
  const int32_t sub = Sub(language);
  if (!found) {
    int32_t mapped = 0;
    // For primary 9, sub 13 goes to 1033 and the rest to 2057: 3081 has sub 3 and becomes 2057.
    // Ids with sub 1 or 2 have no substitute.
    if (primary == 9 && sub != 1 && sub != 2) mapped = sub == 13 ? 1033 : 2057;
    // For primary 26, subs 2, 4, 5 and 6 go to 1050 and the others to 3098: 4122 has sub 4 and
    // becomes 1050.
    if (primary == 26 && sub != 1 && sub != 3) mapped = (sub >= 2 && sub <= 6 && sub != 3) ? 1050 : 3098;
    if (mapped != 0) found = ExactPass(mapped, init);
  }
  bool served = found != nullptr;
  // Primary languages 20 and 26 are left out, so a different variety of these is not used just
  // because the primary part agrees.
  if (!found && primary != 20 && primary != 26) {
    for (size_t i = 0; i < Spellcheckers.size(); ++i) {
      TSpellchecker* s = Spellcheckers[i].get();
      if (!s->SettingsLoaded || s->PrimaryLanguage() != primary) continue;
      found = Ready(s, init);
      // For primary 9 a mere relative is returned but not counted as serving: asking for 1033 with
      // only 2057 installed gives the 2057 spellchecker and can still note 1033 as missing.
      served = found && primary != 9;
      // Stops even when Ready gave null, as the list may have been shortened under the loop.
      break;
    }
  }
  // Only a language a package can be offered for is noted.
  if (!served && FindSpellcheckerDownload(language) &&
      std::find(MissingLanguages().begin(), MissingLanguages().end(), language) == MissingLanguages().end())
    MissingLanguages().push_back(language);
  return found;
}

// Answers without initialising, dropping or noting a missing language. Primary 20 needs the exact
// id, 26 goes by the sublanguage groups below, and otherwise one package with the same primary
// part is enough.
bool TSpellcheckManager::HasSpellchecker(int32_t language) {
  const int32_t primary = Primary(language);
  const int32_t sub = Sub(language);
  for (int i = static_cast<int>(Spellcheckers.size()) - 1; i >= 0; --i) {
    TSpellchecker* s = Spellcheckers[i].get();
    if (!LoadSettingsOf(*s) || s->PrimaryLanguage() != primary) continue;
    if (primary == 20) {
      if (s->Language == language) return true;
      continue;
    }
    if (primary == 26) {
      if (s->Language == 1050 && (sub == 1 || sub == 2 || (sub >= 4 && sub <= 6))) return true;
      if (s->Language == 3098 && (sub == 3 || sub == 7 || sub == 8)) return true;
      continue;
    }
    return true;
  }
  return false;
}

void TSpellcheckManager::InvalidateResults() {
  ++Generation;
  RestartOpenDocuments();
  for (const auto& s : Spellcheckers) s->ClearCaches();
}

bool TSpellcheckManager::HasIgnoredWords() const {
  return std::any_of(Spellcheckers.begin(), Spellcheckers.end(), [](const auto& s) { return s->HasIgnoredWords(); });
}

void TSpellcheckManager::ClearIgnoredWords() {
  for (const auto& s : Spellcheckers) s->ClearIgnoredWords();
}

void TSpellcheckManager::ResetAll() {
  // Reloading comes before the invalidation, so checks restarted by it do not run on the old
  // state.
  for (const auto& s : Spellcheckers) s->Reload();
  InvalidateResults();
  RepaintActiveDocument();
}

// Paths are compared as plain text, so two spellings of one path count as different lexicons.
// RefCount is not touched here; counting is up to the callers.
TSpellcheckLexicon* TSpellcheckManager::FindSharedLexicon(const std::string& fileName) const {
  for (const auto& lexicon : SharedLexicons)
    if (lexicon->FileName == fileName) return lexicon.get();
  return nullptr;
}

// Takes ownership: the lexicon must come from new and be added once, or it would be freed twice.
void TSpellcheckManager::AddSharedLexicon(TSpellcheckLexicon* lexicon) { SharedLexicons.emplace_back(lexicon); }

// Frees the lexicon whether or not it was registered, and without looking at RefCount, so no
// spellchecker may still be using it.
void TSpellcheckManager::DropSharedLexicon(TSpellcheckLexicon* lexicon) {
  auto it = std::find_if(SharedLexicons.begin(), SharedLexicons.end(),
                         [&](const std::unique_ptr<TSpellcheckLexicon>& l) { return l.get() == lexicon; });
  if (it != SharedLexicons.end()) SharedLexicons.erase(it);
  else delete lexicon;
}
