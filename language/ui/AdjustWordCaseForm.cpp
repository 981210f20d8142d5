/*
 * Asks which capitalisation pattern a word should be added under and turns the checked radio
 * button into a number from 1 to 3. TAdjustWordCaseQuestion::Ask runs the form modally and reads
 * Choice only after OK, so a cancelled question leaves the caller's value as it was. Clicks on the
 * pattern labels arrive through the event filter, because a QLabel has no clicked signal.
 */
#include "language/ui/AdjustWordCaseForm.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "language/WordList.h"
#include "platform/CodePage.h"

namespace {

QString ToQt(const AnsiString& text, int32_t language) {
  // The bytes of a word mean something only in the code page of its language, so the language has
  // to come with the text.
  const std::u16string wide = CodePageToWide(LanguageCodePage(static_cast<uint32_t>(language)), text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The order is that of the answers: caption 0 belongs to choice 1, caption 2 to choice 3.
constexpr const char* kCaptions[3] = {
    "This word can be written entirely in &lower case, and three capitalization patterns are possible for this word:",
    "The &first letter of this word is always in upper case, and only two capitalization patterns are possible for "
    "this word:",
    "This word is always written entirely in &upper case:",
};

}  // namespace

TAdjustWordCaseForm::TAdjustWordCaseForm(const TWordCaseForms& forms, int32_t language, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add Word To Dictionary"));
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(QStringLiteral(
      "You are about to add a word containing capital letters to the current user dictionary. It is important to add "
      "this word with proper capitalization. Otherwise, Quillora might not be able to detect wrongly capitalized forms "
      "of this word nor suggest proper replacements in the future. Please select one of the following options, then "
      "click OK:"));
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  const QString upper = ToQt(forms.Upper, language);
  const QString capitalized = ToQt(forms.Capitalized, language) + QLatin1Char('\n') + upper;
  // Each pattern includes the ones after it. With the forms paris, Paris and PARIS the labels show
  // all three, then Paris and PARIS, then PARIS alone.
  const QString patterns[3] = {ToQt(forms.Lower, language) + QLatin1Char('\n') + capitalized, capitalized, upper};
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 3; ++i) {
    Buttons[i] = new QRadioButton(QString::fromUtf8(kCaptions[i]));
    Patterns[i] = new QLabel(patterns[i]);
    Patterns[i]->setFont(bold);
    Patterns[i]->setAlignment(Qt::AlignCenter);
    Patterns[i]->installEventFilter(this);
    Buttons[i]->installEventFilter(this);
    layout->addWidget(Buttons[i]);
    layout->addWidget(Patterns[i]);
  }
  // Preselected counts from 1: 3 checks index 2, while a value outside 1 to 3, such as 0, checks
  // the middle button.
  Buttons[forms.Preselected >= 1 && forms.Preselected <= 3 ? forms.Preselected - 1 : 1]->setChecked(true);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TAdjustWordCaseForm::Choice() const {
  for (int i = 0; i < 3; ++i)
    if (Buttons[i]->isChecked()) return i + 1;
  // Reached only with no button checked; the answer is then the constructor's own fallback, the
  // middle pattern.
  return 2;
}

bool TAdjustWordCaseForm::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 3; ++i) {
    const bool label = watched == Patterns[i];
    if (!label && watched != Buttons[i]) continue;
    // A click on a pattern checks its button; a double click on the first button or any
    // pattern is OK.
    if (label && event->type() == QEvent::MouseButtonPress) {
      Buttons[i]->setChecked(true);
      Buttons[i]->setFocus();
    }
    if (event->type() == QEvent::MouseButtonDblClick && (label || i == 0)) {
      Buttons[i]->setChecked(true);
      accept();
      return true;
    }
  }
  // A single click is not consumed, so the button or label still handles it itself.
  return QDialog::eventFilter(watched, event);
}

bool TAdjustWordCaseQuestion::Ask(const TWordCaseForms& forms, int32_t language, int& choice) {
  TAdjustWordCaseForm form(forms, language);
  if (form.exec() != QDialog::Accepted) return false;
  choice = form.Choice();
  return true;
}
