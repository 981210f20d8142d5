#pragma once
// The "Document Properties" form: title, subject, author, keywords and comments of a document,
// in wide-text controls (any script, whatever the user's code page). "Last saved by" is neither
// shown nor changed.
#include "core/ui/Forms.h"

class TEditW;
class TMemoW;
class TDocPropertiesModel;
struct TDocProperties;

class TDocPropertiesForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TDocPropertiesForm(QWidget* parent = nullptr);

  // The controls show the model's texts.
  void ShowModel(const TDocPropertiesModel& model);
  // The controls' texts go back into the model.
  void TakeModel(TDocPropertiesModel& model) const;

  TEditW* TitleEdt;
  TEditW* SubjEdt;
  TEditW* AuthorEdt;
  TEditW* KeywordsEdt;
  TMemoW* CommentMemo;
};

// Runs the form on the record; on OK writes the five texts back and answers true.
bool EditDocProperties(TDocProperties& properties);
