/*
 * Lets the user edit five texts of a document's properties. EditDocProperties hands
 * RunDocPropertiesDialog a callback that copies the model into a new form, shows it and, after OK
 * only, copies the controls back; the form itself never touches the record.
 */
#include "dialogs/ui/DocPropertiesForm.h"

#include <QLabel>

#include "core/Messages.h"
#include "core/ui/WideControls.h"
#include "dialogs/DocPropertiesModel.h"
#include "document/Doc.h"

namespace {

constexpr int kMaxPropertyChars = static_cast<int>(TDocPropertiesModel::kMaxChars);

// Makes one caption and edit pair. The buddy link lets the caption's Alt letter move the focus to
// the edit. The parent owns both, so nothing is freed by hand.
TEditW* PropertyEdit(QWidget* parent, const char* caption, int top) {
  auto* edit = new TEditW(parent);
  edit->setMaxLength(kMaxPropertyChars);
  edit->setGeometry(100, top, 300, 22);
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(edit);
  label->setGeometry(12, top + 3, 86, 18);
  return edit;
}

}  // namespace

TDocPropertiesForm::TDocPropertiesForm(QWidget* parent) : TStdDlgForm(parent, 412, 250) {
  setWindowTitle("Document Properties");
  Position = TFormPosition::poScreenCenter;
  TitleEdt = PropertyEdit(this, "&Title:", 10);
  SubjEdt = PropertyEdit(this, "&Subject:", 40);
  AuthorEdt = PropertyEdit(this, "&Author:", 70);
  KeywordsEdt = PropertyEdit(this, "&Keywords:", 100);
  CommentMemo = new TMemoW(this);
  CommentMemo->setGeometry(100, 130, 300, 70);
  CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* label = new QLabel("&Comments:", this);
  label->setBuddy(CommentMemo);
  label->setGeometry(12, 133, 86, 18);
  TitleEdt->setFocus();
}

void TDocPropertiesForm::ShowModel(const TDocPropertiesModel& model) {
  TitleEdt->SetTextW(model.Shown(dpTitle));
  SubjEdt->SetTextW(model.Shown(dpSubject));
  AuthorEdt->SetTextW(model.Shown(dpAuthor));
  KeywordsEdt->SetTextW(model.Shown(dpKeywords));
  CommentMemo->SetTextW(model.Shown(dpComments));
}

// The pairs of field and control must match those in ShowModel, or texts would change places on
// OK.
void TDocPropertiesForm::TakeModel(TDocPropertiesModel& model) const {
  model.TakeShown(dpTitle, TitleEdt->GetTextW());
  model.TakeShown(dpSubject, SubjEdt->GetTextW());
  model.TakeShown(dpAuthor, AuthorEdt->GetTextW());
  model.TakeShown(dpKeywords, KeywordsEdt->GetTextW());
  model.TakeShown(dpComments, CommentMemo->GetTextW());
}

bool EditDocProperties(TDocProperties& properties) {
  // The form lives only inside this callback, so its texts must be taken before it returns; false
  // reports that the user did not accept.
  return RunDocPropertiesDialog(properties, [](TDocPropertiesModel& model) {
    TDocPropertiesForm form(MainFormWidget());
    form.ShowModel(model);
    if (form.ShowModal() != mrOk) return false;
    form.TakeModel(model);
    return true;
  });
}
