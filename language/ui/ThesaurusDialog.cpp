/*
 * Leads from a word to a replacement in two steps, a meaning and then one of its synonyms. LookUp
 * fills the meanings and, in the same order, FSynonyms; choosing a meaning makes ShowSynonyms fill
 * the second list, and choosing a synonym copies it into the replace field. That field alone
 * decides whether Replace is enabled and what is returned, so typed text counts as much as a
 * picked synonym. Words are in code page 1252 outside the widgets and in UTF-16 inside them.
 */
#include "language/ui/ThesaurusDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "language/Thesaurus.h"
#include "platform/CodePage.h"

namespace {

QString ToQt(const AnsiString& text) {
  const std::u16string wide = CodePageToWide(1252, text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The counterpart of ToQt, using the same code page, so lookups and the returned replacement are
// encoded like the word passed in.
AnsiString ThesaurusAnsi(const QString& text) {
  const std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  return WideToCodePage(1252, wide);
}

}  // namespace

TThesaurusDialog::TThesaurusDialog(const TThesaurus& thesaurus, const AnsiString& word, QWidget* parent)
    : QDialog(parent), FThesaurus(thesaurus) {
  setWindowTitle(QStringLiteral("Thesaurus"));
  auto* layout = new QGridLayout(this);
  auto* wordLabel = new QLabel(QStringLiteral("&Word:"));
  layout->addWidget(wordLabel, 0, 0);
  WordEdit = new QLineEdit(ToQt(word));
  wordLabel->setBuddy(WordEdit);
  layout->addWidget(WordEdit, 0, 1);
  auto* lookUp = new QPushButton(QStringLiteral("&Look Up"));
  layout->addWidget(lookUp, 0, 2);
  auto* meaningsLabel = new QLabel(QStringLiteral("&Meanings:"));
  auto* synonymsLabel = new QLabel(QStringLiteral("&Synonyms:"));
  layout->addWidget(meaningsLabel, 1, 0, 1, 2);
  layout->addWidget(synonymsLabel, 1, 2);
  Meanings = new QListWidget;
  Synonyms = new QListWidget;
  meaningsLabel->setBuddy(Meanings);
  synonymsLabel->setBuddy(Synonyms);
  layout->addWidget(Meanings, 2, 0, 1, 2);
  layout->addWidget(Synonyms, 2, 2);
  auto* replaceLabel = new QLabel(QStringLiteral("R&eplace with:"));
  layout->addWidget(replaceLabel, 3, 0);
  ReplaceEdit = new QLineEdit;
  replaceLabel->setBuddy(ReplaceEdit);
  layout->addWidget(ReplaceEdit, 3, 1, 1, 2);
  auto* buttons = new QDialogButtonBox;
  ReplaceButton = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(buttons, 4, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(lookUp, &QPushButton::clicked, this, &TThesaurusDialog::LookUp);
  connect(Meanings, &QListWidget::currentRowChanged, this, &TThesaurusDialog::ShowSynonyms);
  connect(Synonyms, &QListWidget::currentTextChanged, ReplaceEdit, &QLineEdit::setText);
  connect(ReplaceEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { ReplaceButton->setEnabled(!text.trimmed().isEmpty()); });
  resize(520, 320);
  // Comes after the connections because LookUp only selects the first meaning; the signal from
  // that selection is what fills the synonyms.
  LookUp();
}

void TThesaurusDialog::LookUp() {
  Meanings->clear();
  Synonyms->clear();
  FSynonyms.clear();
  ReplaceEdit->clear();
  // Clearing a field that is already empty raises no textChanged, as on the first lookup, so the
  // button is disabled here explicitly.
  ReplaceButton->setEnabled(false);
  for (const TThesaurusMeaning& meaning : FThesaurus.Lookup(ThesaurusAnsi(WordEdit->text().trimmed()))) {
    Meanings->addItem(ToQt(meaning.Definition));
    // Pushed once per row added, which keeps the row number valid as an index into FSynonyms.
    FSynonyms.push_back(meaning.Synonyms);
  }
  // The notice is a row without an entry in FSynonyms. The list is disabled below in that case, so
  // the notice can't be picked as a meaning.
  if (Meanings->count() > 0) Meanings->setCurrentRow(0);
  else Meanings->addItem(QStringLiteral("(no meanings found)"));
  Meanings->setEnabled(!FSynonyms.empty());
}

// The row is -1 when nothing is current, and the notice row lies past the end of the empty
// FSynonyms; both just leave the synonyms cleared.
void TThesaurusDialog::ShowSynonyms(int meaning) {
  Synonyms->clear();
  if (meaning < 0 || meaning >= static_cast<int>(FSynonyms.size())) return;
  for (const AnsiString& synonym : FSynonyms[meaning]) Synonyms->addItem(ToQt(synonym));
}

AnsiString TThesaurusDialog::Replacement() const { return ThesaurusAnsi(ReplaceEdit->text().trimmed()); }

// On false the caller's replacement is untouched: no thesaurus, a cancelled window, or a
// replacement that is blank after trimming.
bool ShowThesaurusDialog(const AnsiString& word, AnsiString& replacement) {
  const TThesaurus* thesaurus = EnglishThesaurus();
  if (!thesaurus) return false;
  TThesaurusDialog dialog(*thesaurus, word);
  if (dialog.exec() != QDialog::Accepted || dialog.Replacement().empty()) return false;
  replacement = dialog.Replacement();
  return true;
}
