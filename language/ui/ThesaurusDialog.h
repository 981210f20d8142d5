#pragma once
// The thesaurus window: the meanings of a word with their synonyms; the chosen synonym (or the
// text typed in "Replace with") replaces the word.
#include <QDialog>

#include "core/Types.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TThesaurus;

class TThesaurusDialog : public QDialog {
  Q_OBJECT
public:
  TThesaurusDialog(const TThesaurus& thesaurus, const AnsiString& word, QWidget* parent = nullptr);

  // Looks up the text of the word box.
  void LookUp();
  AnsiString Replacement() const;

  QLineEdit* WordEdit;
  QListWidget* Meanings;
  QListWidget* Synonyms;
  QLineEdit* ReplaceEdit;
  QPushButton* ReplaceButton;

private:
  void ShowSynonyms(int meaning);

  const TThesaurus& FThesaurus;
  std::vector<std::vector<AnsiString>> FSynonyms;
};

// Shows the window modally for a word; true with the replacement when the user chose one.
bool ShowThesaurusDialog(const AnsiString& word, AnsiString& replacement);
