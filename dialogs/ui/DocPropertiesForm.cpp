#include "dialogs/ui/DocPropertiesForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/CodePages.h"
#include "core/Messages.h"
#include "document/Doc.h"

namespace {

constexpr int kMaxPropertyChars = 2048;

QString ToQString(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

AnsiString FromQString(const QString& text) {
  const WideString wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  AnsiString out;
  WideToAnsiCP(wide, 0, out);
  return out;
}

QLineEdit* PropertyEdit(QWidget* parent, const char* caption, int top) {
  auto* edit = new QLineEdit(parent);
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
  CommentMemo = new QPlainTextEdit(this);
  CommentMemo->setGeometry(100, 130, 300, 70);
  CommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* label = new QLabel("&Comments:", this);
  label->setBuddy(CommentMemo);
  label->setGeometry(12, 133, 86, 18);
  TitleEdt->setFocus();
}

void TDocPropertiesForm::ShowProperties(const TDocProperties& properties) {
  TitleEdt->setText(ToQString(properties.Title));
  SubjEdt->setText(ToQString(properties.Subject));
  AuthorEdt->setText(ToQString(properties.Author));
  KeywordsEdt->setText(ToQString(properties.Keywords));
  CommentMemo->setPlainText(ToQString(properties.Comments));
}

void TDocPropertiesForm::TakeProperties(TDocProperties& properties) const {
  properties.Title = FromQString(TitleEdt->text());
  properties.Subject = FromQString(SubjEdt->text());
  properties.Author = FromQString(AuthorEdt->text());
  properties.Keywords = FromQString(KeywordsEdt->text());
  properties.Comments = FromQString(CommentMemo->toPlainText().left(kMaxPropertyChars));
}

bool EditDocProperties(TDocProperties& properties) {
  TDocPropertiesForm form(MainFormWidget());
  form.ShowProperties(properties);
  if (form.ShowModal() != mrOk) return false;
  form.TakeProperties(properties);
  return true;
}
