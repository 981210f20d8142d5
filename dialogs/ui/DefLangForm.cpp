/*
 * Asks whether new text gets a default language and which one. The constructor fills the language
 * box and sets the check box from the document's value, after which the controls alone hold the
 * state. Chosen turns them back into one number, both for the Default button's callback and for
 * the result of EditDefaultLanguage.
 */
#include "dialogs/ui/DefLangForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Types.h"
#include "dialogs/ui/ChooseLangForm.h"
#include "platform/Locale.h"

TDefLangForm::TDefLangForm(QWidget* parent, int32_t language, int32_t userLanguage) : TStdDlgForm(parent, 352, 107) {
  setWindowTitle(QStringLiteral("Default Language"));
  Position = TFormPosition::poScreenCenter;
  DefLangChkBx = new QCheckBox(QStringLiteral("Associate all new text with the following &language:"), this);
  DefLangChkBx->setGeometry(8, 8, 336, 22);
  LangCmbBx = new QComboBox(this);
  LangCmbBx->setGeometry(24, 34, 320, 24);
  LangCmbBx->setItemDelegate(NewLangItemDelegate(LangCmbBx));
  const auto add = [this](uint32_t lcid, bool separator) {
    LangCmbBx->addItem(QString::fromStdString(LangManager().GetLangName(lcid)));
    LangCmbBx->setItemData(LangCmbBx->count() - 1, lcid, Qt::UserRole);
    LangCmbBx->setItemData(LangCmbBx->count() - 1, separator, kLangSeparatorRole);
  };
  for (const TLanguageLine& line : LanguageLines(true)) add(line.Language, line.Separator);
  const bool has = language != kUndefined;
  const uint32_t shown = static_cast<uint32_t>(has ? language : userLanguage);
  int row = LangCmbBx->findData(shown, Qt::UserRole);
  // A language missing from the offered lines is appended, so that the box can show it and OK does
  // not silently change it.
  if (row < 0) {
    add(shown, false);
    row = LangCmbBx->count() - 1;
  }
  LangCmbBx->setCurrentIndex(row);
  DefLangChkBx->setChecked(has);
  LangCmbBx->setEnabled(has);
  // Connected after the initial state is set, which is why setEnabled is called directly above.
  connect(DefLangChkBx, &QCheckBox::toggled, LangCmbBx, &QWidget::setEnabled);
  DefaultBtn = new QPushButton(QStringLiteral("&Default..."), this);
  DefaultBtn->setGeometry(8, 72, 80, 26);
  // The dialog stays open after this call, so the callback may have run even if the user then
  // cancels.
  connect(DefaultBtn, &QPushButton::clicked, this, [this] {
    if (OnDefault) OnDefault(Chosen());
  });
}

int32_t TDefLangForm::Chosen() const {
  if (!DefLangChkBx->isChecked() || LangCmbBx->currentIndex() < 0) return kNoDefaultLanguage;
  return static_cast<int32_t>(LangCmbBx->currentData(Qt::UserRole).toUInt());
}

bool EditDefaultLanguage(int32_t& language, std::function<void(int32_t language)> onDefault) {
  // The low 16 bits of a locale identifier are its language part: 0x00010407 gives 0x0407.
  TDefLangForm form(MainFormWidget(), language, static_cast<int32_t>(UserDefaultLcid() & 0xFFFF));
  form.OnDefault = std::move(onDefault);
  if (form.ShowModal() != mrOk) return false;
  language = form.Chosen();
  // The value for no language is kept out of the recently used languages.
  if (language != kNoDefaultLanguage) LangManager().AddToHistory(static_cast<uint32_t>(language));
  return true;
}
