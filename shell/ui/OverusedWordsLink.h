#pragma once
// The Overused Words window in the program: made at its first use (Tools > Overused Words) over
// the option store's word-usage data, working on the active document; the browse buttons step
// through repetitions and overlong sentences with it, without a word when nothing is found.
#include <memory>

class TDocDispatcher;
class TMainForm;
class TOverusedWordsForm;
class TOverusedWordsStore;
class TToolbarManager;

class TOverusedWordsLink {
public:
  TOverusedWordsLink(TOverusedWordsStore& store, TDocDispatcher& documents, TMainForm& form, TToolbarManager* toolbars);
  ~TOverusedWordsLink();
  TOverusedWordsLink(const TOverusedWordsLink&) = delete;
  TOverusedWordsLink& operator=(const TOverusedWordsLink&) = delete;

  // Shows the window (made once).
  void Show();
  void Browse(bool repetitions, bool forward);
  TOverusedWordsForm* Form() const { return FForm.get(); }

private:
  TOverusedWordsForm& Window();

  TOverusedWordsStore& FStore;
  TDocDispatcher& FDocuments;
  TMainForm& FMainForm;
  TToolbarManager* FToolbars;
  std::unique_ptr<TOverusedWordsForm> FForm;
};
