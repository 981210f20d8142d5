/*
 * Edits a document's hyphenation settings and connects the hyphenation dialogs to the language
 * services and the user's word store. THyphOptForm works on its own copy of the settings, which
 * ReadControls fills only after Validate has passed and which the caller takes over only on OK.
 * The user's hyphenation words go another way: Customize stores them at once, so
 * EditHyphenationOptions keeps a snapshot for Cancel. ManualHyphenateWord prepares a single word
 * for the manual dialog and lets it ask for new suggestions.
 */
#include "dialogs/ui/HyphOptForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "core/CodePages.h"
#include "core/LangCase.h"
#include "core/LangManager.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/HyphenationDialogs.h"
#include "dialogs/ui/CustomizeHyphForm.h"
#include "dialogs/ui/ManualHyphForm.h"
#include "document/Services.h"
#include "platform/CodePage.h"

namespace {

// Widens byte by byte without any code page, so it suits ASCII text only.
WideString HyphWide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

constexpr int32_t kHelpHyphenationOptions = 37510;

}  // namespace

THyphOptForm::THyphOptForm(const THyphenationSettings& settings, const QString& languageName, QWidget* parent)
    : TStdDlgForm(parent, 400, 200), FSettings(settings) {
  setWindowTitle(QStringLiteral("Hyphenation: %1").arg(languageName));
  SetHelpTopic(kHelpHyphenationOptions);
  Position = TFormPosition::poScreenCenter;
  AutoChkBx = new QCheckBox("&Automatically hyphenate document", this);
  AutoChkBx->setGeometry(12, 10, 270, 22);
  CustomizeBtn = new QPushButton("C&ustomize...", this);
  CustomizeBtn->setGeometry(290, 8, 98, 26);
  // Greyed until SetCustomize supplies something to run.
  CustomizeBtn->setEnabled(false);
  connect(CustomizeBtn, &QPushButton::clicked, this, [this] {
    if (FCustomize) FCustomize();
  });
  CapsChkBx = new QCheckBox("Hyphenate words in &CAPS", this);
  CapsChkBx->setGeometry(12, 38, 230, 22);

  const int32_t unit = MeasurementUnit();
  HyphZoneUpDnEdt = new TUpDownEdit(this);
  HyphZoneUpDnEdt->setGeometry(200, 70, 100, 24);
  // The limits are in twips while the box counts in the user's unit, so both limits and the
  // starting value are converted with the one unit read above.
  HyphZoneUpDnEdt->Min = TwipsToMeasurement(kMinHyphenationZone, unit);
  HyphZoneUpDnEdt->Max = TwipsToMeasurement(kMaxHyphenationZone, unit);
  HyphZoneUpDnEdt->SetNrOfDigitsAfterSeparator(2);
  HyphZoneUpDnEdt->SetTailString(HyphWide(MeasurementSuffix(unit)));
  auto* zoneLabel = new QLabel("Hyphenation &zone:", this);
  zoneLabel->setBuddy(HyphZoneUpDnEdt);
  zoneLabel->setGeometry(12, 72, 180, 20);

  ConsecHyphLimitUpDnEdt = new TUpDownEdit(this);
  ConsecHyphLimitUpDnEdt->setGeometry(200, 104, 100, 24);
  ConsecHyphLimitUpDnEdt->Min = 0;
  ConsecHyphLimitUpDnEdt->Max = kMaxConsecutiveHyphens;
  ConsecHyphLimitUpDnEdt->Increment = 1;
  ConsecHyphLimitUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  // Lets the box accept the wording for "no limit" as well as digits. It is the counterpart of
  // ConsecutiveLimitText, which writes that wording for 0.
  ConsecHyphLimitUpDnEdt->OnParseText = [](const WideString& text, int32_t& value) { return ReadNoLimit(text, value); };
  auto* limitLabel = new QLabel("&Limit consecutive hyphens to:", this);
  limitLabel->setBuddy(ConsecHyphLimitUpDnEdt);
  limitLabel->setGeometry(12, 106, 186, 20);
  ManualBtn = new QPushButton("&Manual...", this);
  ManualBtn->setGeometry(12, 150, 98, 26);

  AutoChkBx->setChecked(FSettings.AutoHyphenate);
  CapsChkBx->setChecked(FSettings.HyphenateCaps);
  HyphZoneUpDnEdt->SetValue(TwipsToMeasurement(FSettings.HyphenationZone, unit));
  HyphZoneUpDnEdt->ShowValue();
  // A stored limit outside the box's range is pulled to the nearest end, so -1 becomes 0 and shows
  // as no limit.
  ConsecHyphLimitUpDnEdt->SetValue(std::clamp(FSettings.ConsecutiveHyphenLimit, 0, kMaxConsecutiveHyphens));
  ConsecHyphLimitUpDnEdt->setText(QString::fromStdString(ConsecutiveLimitText(ConsecHyphLimitUpDnEdt->Value())));
  // Connected only after the box is filled, so the filling itself does not call LimitChanged.
  ConsecHyphLimitUpDnEdt->OnValueChanged = [this](TValidationEdit*) { LimitChanged(); };
  connect(ManualBtn, &QPushButton::clicked, this, [this] { ManualBtnClick(); });
}

THyphOptForm::~THyphOptForm() = default;

// Passing an empty function greys the button again.
void THyphOptForm::SetCustomize(std::function<void()> customize) {
  FCustomize = std::move(customize);
  CustomizeBtn->setEnabled(static_cast<bool>(FCustomize));
}

// Puts the "no limit" wording in place of a plain 0, for instance after stepping down from 1.
// Invalid text is left alone so that typing is not overwritten. Comparing before setText matters
// because setting the text can lead back here.
void THyphOptForm::LimitChanged() {
  if (ConsecHyphLimitUpDnEdt->Value() != 0 || !ConsecHyphLimitUpDnEdt->IsValid()) return;
  const QString shown = QString::fromStdString(ConsecutiveLimitText(0));
  if (ConsecHyphLimitUpDnEdt->text() != shown) ConsecHyphLimitUpDnEdt->setText(shown);
}

// Stops at the first invalid box, zone before limit, so the user gets one report at a time.
bool THyphOptForm::Validate() {
  for (TValidationEdit* edit : {static_cast<TValidationEdit*>(HyphZoneUpDnEdt), static_cast<TValidationEdit*>(ConsecHyphLimitUpDnEdt)})
    if (!edit->IsValid()) {
      edit->ReportInvalid();
      return false;
    }
  return true;
}

// Call it only after Validate: the values are taken over unchecked. The zone goes back from the
// user's unit to twips.
void THyphOptForm::ReadControls() {
  FSettings.AutoHyphenate = AutoChkBx->isChecked();
  FSettings.HyphenateCaps = CapsChkBx->isChecked();
  FSettings.HyphenationZone = MeasurementToTwips(HyphZoneUpDnEdt->Value());
  FSettings.ConsecutiveHyphenLimit = ConsecHyphLimitUpDnEdt->Value();
}

void THyphOptForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (!Validate()) {
    // Clearing the result keeps the dialog open, and FSettings stays unchanged.
    SetModalResult(mrNone);
    return;
  }
  ReadControls();
}

// The boxes are validated before the question, so the user is not asked about a dialog that cannot
// close yet. Automatic hyphenation is unticked before ReadControls, so the settings handed back
// already have it off. Any answer but yes leaves the dialog as it was.
void THyphOptForm::ManualBtnClick() {
  if (!Validate()) return;
  if (AutoChkBx->isChecked()) {
    if (ShowOptionalMessage(kManualAndAutomaticMessage, mtConfirmation, kOptMsgManualAndAutomatic) != mrYes) return;
    AutoChkBx->setChecked(false);
  }
  ReadControls();
  // The dialog closes as with OK, so the settings are kept too; the flag turns the caller's result
  // into hoManual.
  FManual = true;
  SetModalResult(mrOk);
}

int32_t THyphenationForms::EditHyphenationOptions(THyphenationSettings& settings, int32_t language) {
  const QString name = QString::fromStdString(LangManager().GetLangName(static_cast<uint32_t>(language)));
  THyphOptForm form(settings, name, MainFormWidget());
  // Customize changes the user's words at once; Cancel puts back what they were.
  THyphUserWordStore& store = HyphUserWordStore();
  // Must be read before the dialog opens, as a single Customize already overwrites the stored
  // words.
  const THyphUserWords before = store.LoadUserWords(language);
  // The words are loaded anew at each click, so a second Customize builds on the first. When it is
  // cancelled nothing is stored.
  form.SetCustomize([&store, language] {
    THyphUserWords words = store.LoadUserWords(language);
    if (!CustomizeHyphenation(words.Keys, words.Lines, language, AnsiString())) return;
    words.Modified = true;
    store.StoreUserWords(language, words);
  });
  if (form.ShowModal() != mrOk) {
    store.StoreUserWords(language, before);
    return hoCancelled;
  }
  // Written only here, so a cancelled dialog leaves the caller's settings untouched.
  settings = form.Settings();
  return form.ManualRequested() ? hoManual : hoOk;
}

bool THyphenationForms::ManualHyphenateWord(TDoc&, const AnsiString& word, int32_t language,
                                            const std::vector<int32_t>& suggestions, int32_t keptRight,
                                            int32_t& position) {
  const QString name = QString::fromStdString(LangManager().GetLangName(static_cast<uint32_t>(language)));
  int codePage = LocaleCodePage(static_cast<uint32_t>(language));
  // The break positions count bytes of the word. A single-byte code page turns each byte into one
  // letter, so the same positions fit the wide text; a multi-byte one would shift them.
  if (codePage == 0 || IsMultiByteCodePage(codePage)) codePage = 1252;
  const std::u16string letters = CodePageToWide(codePage, word);
  // Customize starts from the word with its suggested breaks; the user's words then give new
  // suggestions.
  const auto customize = [&word, language](const std::vector<int32_t>& shown, std::vector<int32_t>& renewed) {
    AnsiString pattern = LangLowerCase(word);
    // Hyphens go in from the last break to the first, so the earlier positions stay right. For
    // "hyphenation" with breaks 2 and 6, the 6 gives "hyphen-ation" and the 2 then
    // "hy-phen-ation"; the other way round the second would land at "hy-phe-nation". This relies
    // on ascending positions. Breaks at or beyond either end of the word are dropped.
    for (auto at = shown.rbegin(); at != shown.rend(); ++at)
      if (*at > 0 && *at < static_cast<int32_t>(pattern.size())) pattern.insert(static_cast<size_t>(*at), 1, '-');
    THyphUserWordStore& store = HyphUserWordStore();
    THyphUserWords words = store.LoadUserWords(language);
    if (!CustomizeHyphenation(words.Keys, words.Lines, language, pattern)) return false;
    words.Modified = true;
    store.StoreUserWords(language, words);
    // Comes after the store, so the new words can count. On a cancel the function has already
    // returned false with renewed untouched.
    Hyphenation().HyphenateWordPositions(language, word, renewed);
    return true;
  };
  // The leading :: is needed, because inside this method the plain name would find the member and
  // not the free function that shows the dialog.
  return ::ManualHyphenateWord(QString::fromStdU16String(letters), name, suggestions, position, customize, keptRight);
}
