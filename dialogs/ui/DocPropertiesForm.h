#pragma once
// The "Document Properties" form: title, subject, author, keywords and comments of a document.
// "Last saved by" is neither shown nor changed.
#include "core/ui/Forms.h"

class QLineEdit;
class QPlainTextEdit;
struct TDocProperties;

class TDocPropertiesForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TDocPropertiesForm(QWidget* parent = nullptr);

  // The controls show the record's texts (in the user's code page).
  void ShowProperties(const TDocProperties& properties);
  // The controls' texts go back into the record.
  void TakeProperties(TDocProperties& properties) const;

  QLineEdit* TitleEdt;
  QLineEdit* SubjEdt;
  QLineEdit* AuthorEdt;
  QLineEdit* KeywordsEdt;
  QPlainTextEdit* CommentMemo;
};

// Runs the form on the record; on OK writes the five texts back and answers true.
bool EditDocProperties(TDocProperties& properties);
