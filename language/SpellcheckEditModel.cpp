/*
 * Lists the installed spellcheckers and their dictionaries for a dialog, changes them on disk at
 * once, and makes those changes reversible. EditSpellcheckers frames a run: it backs the files up,
 * hands a TSpellcheckEditModel to the caller's function and restores the files when that answers
 * false. The model works on the manager's own list, and a change to a spellchecker or its
 * dictionaries ends in Rebuild, which refreshes the names and the selection. The backup is one
 * process-wide object shared by these functions and by Uninstall, which may add files to it before
 * deleting them. Pointers into the manager's list must be cleared before their spellcheckers are
 * freed.
 */
#include "language/SpellcheckEditModel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileDialogs.h"
#include "core/FileRoutines.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "language/DictionaryNames.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"

namespace fs = std::filesystem;

namespace {

const char* const kDictionaryFilter = "Dictionaries (*.tlx;*.dic;*.txt)|*.tlx;*.dic;*.txt|All Files (*.*)|*.*";

// Compares names without regard to case. The casts matter because std::tolower is undefined for a
// negative char, which a byte above 127 may be.
bool SameSpellcheckFileName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The error_code overload makes a missing file or an unreachable folder answer false instead of
// throwing.
bool SpellcheckFileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A hunspell dictionary's affix file: the dictionary's name with ".aff".
std::string AffixFileOf(const std::string& dictionary) { return fs::path(dictionary).replace_extension(".aff").string(); }

// A file of a spellchecker; Lexicon names the dictionary it belongs to (itself, or the
// dictionary of a hunspell ".aff" file), empty for the settings and the cache.
struct TSpellcheckerFile {
  std::string Path;
  std::string Lexicon;
};

// The files of a spellchecker in the order they are backed up.
std::vector<TSpellcheckerFile> SpellcheckerFilesOf(const TSpellchecker& spellchecker) {
  // The settings file is listed even if it does not exist, so callers test each path before they
  // copy or delete it.
  std::vector<TSpellcheckerFile> files{{spellchecker.SettingsFileName, {}}};
  if (const std::string user = spellchecker.UserSettingsFileName(); !user.empty()) files.push_back({user, {}});
  for (const TSpellchecker::TLexiconItem& item : spellchecker.FixedLexicons) {
    // The affix file carries its dictionary's name as Lexicon, so Uninstall keeps or deletes the
    // two together: for "en.dic" the entries are "en.aff" and "en.dic", both with Lexicon
    // "en.dic".
    if (spellchecker.UsesHunspell) files.push_back({AffixFileOf(item.FileName), item.FileName});
    files.push_back({item.FileName, item.FileName});
  }
  for (const TSpellchecker::TLexiconItem& item : spellchecker.EditableLexicons) files.push_back({item.FileName, item.FileName});
  if (!spellchecker.ZidadUvudCacheFileName.empty()) files.push_back({spellchecker.ZidadUvudCacheFileName, {}});
  return files;
}

// Loads the settings at most once and swallows failure, so a caller that depends on them tests
// SettingsLoaded afterwards.
void EnsureSpellcheckerSettings(TSpellchecker& spellchecker) {
  if (spellchecker.SettingsLoaded) return;
  try {
    spellchecker.LoadSettings();
  } catch (...) {
    // An unreadable settings file leaves the spellchecker unloaded.
  }
}

}  // namespace

bool PathInsideFolder(const std::string& path, const std::string& folder, bool noLink) {
  if (path.empty() || folder.empty()) return false;
  std::error_code error;
  // The link test must look at the path as given: the canonical form below has its links resolved
  // already and would never show one.
  if (noLink && fs::is_symlink(fs::symlink_status(path, error))) return false;
  const fs::path base = fs::weakly_canonical(folder, error);
  if (error) return false;
  // weakly_canonical accepts a path whose last parts do not exist yet, so the name of a dictionary
  // still to be created can be tested too.
  const fs::path file = fs::weakly_canonical(path, error);
  if (error) return false;
  std::string prefix = base.string();
  // Without the closing separator the folder "/u/Spell" would also accept "/u/Spelling/a.dic".
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  const std::string full = file.string();
  // The length must be greater, not equal, so the folder itself does not count as inside.
  return full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0;
}

// ---- backup

TSpellcheckerBackup& SpellcheckerBackup() {
  static TSpellcheckerBackup backup;
  return backup;
}

// Compares the path byte for byte, so the same file spelled in two ways counts as two.
bool TSpellcheckerBackup::Holds(const std::string& fileName) const {
  return std::any_of(Files.begin(), Files.end(), [&](const auto& pair) { return pair.first == fileName; });
}

bool TSpellcheckerBackup::Add(const std::string& fileName) {
  if (Holds(fileName)) return true;
  if (Folder.empty()) return false;
  // The number is appended directly, so Folder must bring its own trailing separator. Pairs are
  // not removed singly, so the names do not repeat: with three pairs listed the next copy is "6".
  const std::string copy = Folder + std::to_string(Files.size() * 2);
  std::error_code error;
  if (!fs::copy_file(fileName, copy, fs::copy_options::overwrite_existing, error) || error) return false;
  // Listed only after the copy succeeded, so a restore does not meet a pair without its copy.
  Files.emplace_back(fileName, copy);
  return true;
}

void BackupSpellcheckerFiles(TSpellcheckManager& manager) {
  TSpellcheckerBackup& backup = SpellcheckerBackup();
  // An existing backup holds the older state, the one Cancel must return to, and is not
  // overwritten.
  if (backup.Exists) return;
  // All spellcheckers are written in this first pass before any file is copied in the second,
  // because two of them may list the same dictionary.
  for (auto it = manager.Spellcheckers.rbegin(); it != manager.Spellcheckers.rend(); ++it) {
    TSpellchecker& spellchecker = **it;
    EnsureSpellcheckerSettings(spellchecker);
    // Lexicons let go are written, so the copies hold what the user added.
    spellchecker.Unload();
    if (spellchecker.SettingsModified) spellchecker.SaveSpellcheckerSettings();
  }
  backup.Folder = CreateUniqueTempFolder();
  backup.Files.clear();
  // Without a temporary folder there is no backup: restoring and discarding then do nothing, and
  // Uninstall refuses to delete files because Add fails.
  backup.Exists = !backup.Folder.empty();
  if (!backup.Exists) return;
  const std::string folder = manager.UserFolder();
  for (const auto& spellchecker : manager.Spellcheckers) {
    // A spellchecker whose settings could not be read has no reliable list of files.
    if (!spellchecker->SettingsLoaded) continue;
    // A failed copy is passed over here. Uninstall calls Add again for each file it means to
    // delete and stops if that fails.
    for (const TSpellcheckerFile& file : SpellcheckerFilesOf(*spellchecker))
      if (SpellcheckFileExists(file.Path) && PathInsideFolder(file.Path, folder, true)) backup.Add(file.Path);
  }
}

void RestoreSpellcheckerFiles(TSpellcheckManager& manager) {
  TSpellcheckerBackup& backup = SpellcheckerBackup();
  if (!backup.Exists) return;
  for (const auto& spellchecker : manager.Spellcheckers) spellchecker->WaitForZidadUvudLoad();
  // Both pointers lead into the list that is about to be cleared and would dangle.
  manager.FixedSpellchecker = nullptr;
  manager.MisspeltWordAtCaret.Spellchecker = nullptr;
  // Freeing them writes what they hold; the copies then go over it.
  manager.Spellcheckers.clear();
  std::error_code error;
  for (const auto& [file, copy] : backup.Files) {
    // If a link now stands where the file was, copying would write through it to its target, so it
    // is left alone.
    if (fs::is_symlink(fs::symlink_status(file, error))) continue;
    // An error affects only this file, and the loop goes on with the others. The backup stays in
    // place until DiscardSpellcheckerBackup.
    fs::copy_file(copy, file, fs::copy_options::overwrite_existing, error);
  }
  manager.LoadSpellcheckers();
}

void DiscardSpellcheckerBackup(TSpellcheckManager& manager) {
  TSpellcheckerBackup& backup = SpellcheckerBackup();
  if (!backup.Exists) return;
  backup.Files.clear();
  DeleteFolderTree(backup.Folder);
  backup.Folder.clear();
  manager.InvalidateResults();
  backup.Exists = false;
}

// ---- the dialog's model

TSpellcheckEditModel::TSpellcheckEditModel(TSpellcheckManager& manager) : FManager(manager) { Rebuild(); }

std::string TSpellcheckEditModel::Folder() const { return FManager.UserFolder(); }

// The range test also covers an empty list, where FCurrent is 0. The pointer holds only until the
// manager's list changes.
TSpellchecker* TSpellcheckEditModel::CurrentSpellchecker() const {
  if (FCurrent < 0 || FCurrent >= static_cast<int>(FManager.Spellcheckers.size())) return nullptr;
  return FManager.Spellcheckers[static_cast<size_t>(FCurrent)].get();
}

// Names are rebuilt in the manager's order, so one index serves both FNames and Spellcheckers.
// Only the current spellchecker is initialized; the others just have their settings read.
void TSpellcheckEditModel::Rebuild() {
  FNames.clear();
  for (const auto& spellchecker : FManager.Spellcheckers) {
    EnsureSpellcheckerSettings(*spellchecker);
    std::string name;
    if (spellchecker->SettingsLoaded) {
      name = LangManager().GetLangName(static_cast<uint32_t>(spellchecker->Language));
      // A language the language list does not know is named by its settings file.
      if (name.rfind("<Another language", 0) == 0) name.clear();
    }
    // Reached when the settings did not load or the language is unknown: "/u/custom.ini" is then
    // shown as "custom".
    if (name.empty()) name = fs::path(spellchecker->SettingsFileName).stem().string();
    FNames.push_back(name);
  }
  // Keeps the selection in range after the list shrank: index 3 with two names left becomes 1.
  FCurrent = FNames.empty() ? 0 : std::clamp(FCurrent, 0, static_cast<int>(FNames.size()) - 1);
  if (TSpellchecker* current = CurrentSpellchecker(); current && current->SettingsLoaded && !current->Initialized)
    current->InitSpellchecker();
  // The user dictionary selection goes back to the first line, so a method that wants another one
  // sets FCurrentUser after Rebuild, not before.
  FCurrentUser = 0;
}

std::vector<std::string> TSpellcheckEditModel::MainDictionaries() const {
  std::vector<std::string> names;
  if (const TSpellchecker* current = CurrentSpellchecker())
    for (const TSpellchecker::TLexiconItem& item : current->FixedLexicons)
      names.push_back(fs::path(item.FileName).filename().string());
  return names;
}

// The order is that of EditableLexicons, so a line's index can be passed to the spellchecker as
// the dictionary's index.
std::vector<std::string> TSpellcheckEditModel::UserDictionaries() const {
  std::vector<std::string> names;
  if (const TSpellchecker* current = CurrentSpellchecker())
    for (const TSpellchecker::TLexiconItem& item : current->EditableLexicons)
      names.push_back(fs::path(item.FileName).filename().string());
  return names;
}

bool TSpellcheckEditModel::CanAddDictionaries() const {
  const TSpellchecker* current = CurrentSpellchecker();
  return current && current->SettingsLoaded && !current->DictionaryFolder().empty() && !Folder().empty();
}

// CanAddDictionaries goes first because it establishes that there is a current spellchecker to
// dereference.
bool TSpellcheckEditModel::CanChangeDictionaries() const {
  return CanAddDictionaries() && !CurrentSpellchecker()->EditableLexicons.empty();
}

void TSpellcheckEditModel::SelectSpellchecker(int index) {
  if (index < 0 || index >= static_cast<int>(FNames.size())) return;
  FCurrent = index;
  Rebuild();
}

// A list without a selection may give -1, which becomes 0. There is no upper limit here, so the
// index must come from UserDictionaries.
void TSpellcheckEditModel::SelectUserDictionary(int index) { FCurrentUser = std::max(0, index); }

// Asks until the user cancels or picks a file inside the folder. The current spellchecker is used
// without a null test, so callers check CanAddDictionaries first.
bool TSpellcheckEditModel::ChooseDictionary(bool create, std::string& chosen) {
  const std::string folder = Folder();
  TSpellchecker* current = CurrentSpellchecker();
  for (;;) {
    TOpenDialog open;
    TSaveDialog save;
    TOpenDialog& dialog = create ? save : open;
    dialog.Filter = kDictionaryFilter;
    dialog.SetInitialDir(folder);
    if (create) {
      dialog.Title = "Create New User Dictionary";
      dialog.Options = ofOverwritePrompt | ofPathMustExist | ofHideReadOnly;
      dialog.FileName = fs::path(NewDictionaryFileName(current->DictionaryFolder())).filename();
    } else {
      dialog.Title = "Add Dictionary";
      dialog.Options = ofFileMustExist | ofHideReadOnly | ofNoReadOnlyReturn;
    }
    if (!dialog.Execute()) return false;
    const std::string file = dialog.FileName.lexically_normal().string();
    // Links are allowed here, unlike for deletion, but the canonical path must still lie inside
    // the folder, so a link leading out of it is refused.
    if (PathInsideFolder(file, folder, false)) {
      chosen = file;
      return true;
    }
    ShowInfoMsg(FillIn("Spellchecker files should be stored under this folder:\r\r%s", folder));
  }
}

bool TSpellcheckEditModel::AddDictionary() {
  if (!CanAddDictionaries()) return false;
  std::string file;
  if (!ChooseDictionary(false, file)) return false;
  TSpellchecker* current = CurrentSpellchecker();
  current->AddLexicon(file, 1);
  // Taken before Rebuild, which resets the selection. The addition is expected at the end: with
  // three dictionaries afterwards, index 2 is selected.
  const int last = static_cast<int>(current->EditableLexicons.size()) - 1;
  Rebuild();
  FCurrentUser = std::max(0, last);
  return true;
}

bool TSpellcheckEditModel::NewDictionary() {
  if (!CanAddDictionaries()) return false;
  std::string file;
  if (!ChooseDictionary(true, file)) return false;
  TSpellchecker* current = CurrentSpellchecker();
  // Differs from AddDictionary in the mode 2, which goes with a file that may not exist yet.
  current->AddLexicon(file, 2);
  const int last = static_cast<int>(current->EditableLexicons.size()) - 1;
  Rebuild();
  FCurrentUser = std::max(0, last);
  return true;
}

void TSpellcheckEditModel::RemoveDictionary() {
  if (!CanChangeDictionaries()) return;
  CurrentSpellchecker()->RemoveUserLexicon(FCurrentUser, true);
  Rebuild();
}

void TSpellcheckEditModel::EditDictionary() {
  if (!CanChangeDictionaries()) return;
  // Rebuild would move the selection to the first dictionary, so the edited one is remembered and
  // selected again.
  const int keep = FCurrentUser;
  CurrentSpellchecker()->EditDictionary(FCurrentUser, "");
  Rebuild();
  FCurrentUser = keep;
}

// Works in stages so that a refusal or a failed copy leaves the files in place: collect what to
// delete, write pending changes, copy everything, and only then delete and drop the spellchecker.
bool TSpellcheckEditModel::Uninstall() {
  TSpellchecker* current = CurrentSpellchecker();
  if (!current) return false;
  if (ShowMessageDlg(FillIn("Are you sure that you want to remove the %s spellchecker from Quillora completely?",
                            FNames[static_cast<size_t>(FCurrent)]),
                     mtConfirmation, mbYesNo) != mrYes)
    return false;
  // What the other spellcheckers list stays.
  std::vector<std::string> kept;
  // The others' settings must be loaded first, since their dictionary lists would otherwise be
  // empty and a shared file would seem free to delete.
  for (const auto& other : FManager.Spellcheckers) {
    if (other.get() == current) continue;
    EnsureSpellcheckerSettings(*other);
    for (const auto* list : {&other->FixedLexicons, &other->EditableLexicons})
      for (const TSpellchecker::TLexiconItem& item : *list) kept.push_back(item.FileName);
  }
  const auto listedElsewhere = [&](const std::string& file) {
    return std::any_of(kept.begin(), kept.end(), [&](const std::string& name) { return SameSpellcheckFileName(name, file); });
  };
  std::vector<std::string> doomed;
  for (const TSpellcheckerFile& file : SpellcheckerFilesOf(*current)) {
    if (std::find(doomed.begin(), doomed.end(), file.Path) != doomed.end()) continue;
    // The settings and cache entries have no Lexicon and skip this test. An affix file is judged
    // by its dictionary, because the lists do not name affix files.
    if (!file.Lexicon.empty() && listedElsewhere(file.Lexicon)) continue;
    doomed.push_back(file.Path);
  }
  // Lexicons let go now are written now, not after their files are gone.
  current->WaitForZidadUvudLoad();
  current->Unload();
  if (current->SettingsModified) current->SaveSpellcheckerSettings();
  // Cancel brings every file back from the backup: a file whose copy cannot be made stays.
  TSpellcheckerBackup& backup = SpellcheckerBackup();
  const std::string folder = Folder();
  std::vector<std::string> deletable;
  for (const std::string& file : doomed) {
    if (!SpellcheckFileExists(file) || !PathInsideFolder(file, folder, true)) continue;
    // Every copy is made before the first deletion, so a failure here leaves all files where they
    // were.
    if (!backup.Add(file)) {
      ShowErrorMsg(FillIn("Cannot make a backup copy of \"%s\". The spellchecker was not removed.", file));
      return false;
    }
    deletable.push_back(file);
  }
  std::error_code error;
  for (const std::string& file : deletable) fs::remove(file, error);
  // Freeing a spellchecker writes what it holds. With the flag cleared the deleted settings file
  // does not count as needing to be written.
  current->SettingsModified = false;
  if (FManager.FixedSpellchecker == current) FManager.FixedSpellchecker = nullptr;
  if (FManager.MisspeltWordAtCaret.Spellchecker == current) FManager.MisspeltWordAtCaret.Spellchecker = nullptr;
  // This frees the object, so current must not be used from here on.
  FManager.Spellcheckers.erase(FManager.Spellcheckers.begin() + FCurrent);
  FManager.InvalidateResults();
  FCurrent = 0;
  Rebuild();
  return true;
}

bool EditSpellcheckers(TSpellcheckManager& manager, const std::function<bool(TSpellcheckEditModel&)>& run) {
  // Moving the outer backup out leaves an empty one in its place. BackupSpellcheckerFiles would
  // otherwise return at once, and Cancel here would go back to the state before the outer dialog.
  TSpellcheckerBackup aside = std::exchange(SpellcheckerBackup(), TSpellcheckerBackup{});
  const bool setAside = aside.Exists;
  BackupSpellcheckerFiles(manager);
  bool accepted = false;
  {
    TSpellcheckEditModel model(manager);
    accepted = run(model);
  }
  if (!accepted) RestoreSpellcheckerFiles(manager);
  if (setAside) {
    // Discard works on the shared object, so this run's backup must go before the outer one is
    // moved back. The outer dialog's Cancel can then still restore the files as they were when it
    // opened.
    DiscardSpellcheckerBackup(manager);
    SpellcheckerBackup() = std::move(aside);
  }
  return accepted;
}
