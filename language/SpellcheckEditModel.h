#pragma once
// "Spellcheckers & Dictionaries": the installed spellcheckers of the spellcheck manager, each
// one's main and user dictionaries, adding, creating, removing and editing user dictionaries,
// and uninstalling a spellchecker with its files. Changes reach the disk at once, so the files
// are first copied to a backup that Cancel (of this dialog or of the Options dialog around it)
// copies back.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TSpellcheckManager;
class TSpellchecker;

// A copy of the spellcheckers' files in a private temporary folder: pairs of the file's path and
// its copy ("0", "2", "4" ... in the folder, by the list's size when the pair was added).
struct TSpellcheckerBackup {
  std::string Folder;
  std::vector<std::pair<std::string, std::string>> Files;
  bool Exists = false;
  // Copies the file into the backup unless it is listed already; false when the copy failed.
  bool Add(const std::string& fileName);
  bool Holds(const std::string& fileName) const;
};

// The backup of the current opening of the Options dialog.
TSpellcheckerBackup& SpellcheckerBackup();
// Nothing when a backup exists. Else every spellchecker's lexicons are let go (its settings
// written when changed), and its settings file, main dictionaries (with a hunspell dictionary's
// ".aff" before it), user dictionaries and word-completion cache are copied, each file once.
// Only files inside the user's Spellcheck folder are copied: nothing else is ever changed.
void BackupSpellcheckerFiles(TSpellcheckManager& manager);
// Every copy goes back over its file and the manager lists the spellcheckers again.
void RestoreSpellcheckerFiles(TSpellcheckManager& manager);
// The backup's folder goes with its contents; spelling results are made stale.
void DiscardSpellcheckerBackup(TSpellcheckManager& manager);

// Whether a path may be deleted or taken as the user's: its canonical form lies inside the
// canonical folder (the prefix ends on a separator) and, when noLink, the path itself is no
// symbolic link.
bool PathInsideFolder(const std::string& path, const std::string& folder, bool noLink);

class TSpellcheckEditModel {
public:
  explicit TSpellcheckEditModel(TSpellcheckManager& manager);

  // Lines of the three lists, the current lines and what the buttons may do, rebuilt by every
  // change.
  const std::vector<std::string>& SpellcheckerNames() const { return FNames; }
  std::vector<std::string> MainDictionaries() const;
  std::vector<std::string> UserDictionaries() const;
  int Current() const { return FCurrent; }
  int CurrentUserDictionary() const { return FCurrentUser; }
  bool CanUninstall() const { return !FNames.empty(); }
  bool CanAddDictionaries() const;
  bool CanChangeDictionaries() const;

  // A click on a spellchecker or on a user dictionary.
  void SelectSpellchecker(int index);
  void SelectUserDictionary(int index);
  // "Add...": an existing file inside the Spellcheck folder (another folder is refused and the
  // dialog comes again); "New...": a file made there when missing. True when one was added.
  bool AddDictionary();
  bool NewDictionary();
  // "Remove" and "Edit..." of the current user dictionary.
  void RemoveDictionary();
  void EditDictionary();
  // "Uninstall": asks, then deletes the spellchecker's files that no other one lists and drops
  // it from the manager. A file is deleted only once its copy is in the backup (a copy that
  // fails stops the uninstall with a message), and only inside the Spellcheck folder and not
  // through a symbolic link; other files only leave the list. True when it was removed.
  bool Uninstall();

  // The spellcheck folder that dictionaries must lie in.
  std::string Folder() const;

private:
  void Rebuild();
  TSpellchecker* CurrentSpellchecker() const;
  bool ChooseDictionary(bool create, std::string& chosen);

  TSpellcheckManager& FManager;
  std::vector<std::string> FNames;
  int FCurrent = 0;
  int FCurrentUser = 0;
};

// Backs the files up, runs the dialog (run answers whether it closed with OK) and, on Cancel,
// puts the files back. A backup the Options dialog already holds is set aside meanwhile and
// becomes current again afterwards (this run's own backup then goes); otherwise this run's backup
// stays for the Options dialog, which restores it on its Cancel and discards it in any case.
bool EditSpellcheckers(TSpellcheckManager& manager, const std::function<bool(TSpellcheckEditModel&)>& run);
