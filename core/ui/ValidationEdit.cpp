/*
 * Number edits that keep an integer beside their text, and a variant with up and down buttons.
 * Typing passes through Change, which parses the text and stores the value if it is valid; code
 * passes through SetValue, which writes the text with ReactToChange off so that Change does not
 * answer it. Reading and showing share one Format. The buttons are a sibling widget of the edit,
 * so the edit's move, resize, show, hide and enable events have to carry them along.
 */
#include "core/ui/ValidationEdit.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>

#include "core/CodePages.h"
#include "core/Messages.h"
#include "platform/Locale.h"

namespace {

constexpr int kUpDownWidth = 17;

std::string Utf8(const WideString& text) {
  std::string out;
  WideToUtf8(text, out);
  return out;
}

// One whole unit in a value with `digits` implied decimals.
int32_t WholeUnit(int32_t digits) {
  int32_t unit = 1;
  // Two digits give 100. The bound stops the growth at 1000000000, which still fits 32 bits.
  for (int32_t i = 0; i < digits && unit <= 100000000; ++i) unit *= 10;
  return unit;
}

}  // namespace

// ---- TValidationEdit ----

TValidationEdit::TValidationEdit(QWidget* parent) : TEditW(parent) {
  resize(70, sizeHint().height());
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
  ShowValue();
}

TNumberTextFormat TValidationEdit::Format() const {
  TNumberTextFormat format;
  format.NumberKind = NumberKind;
  format.DigitsAfterSeparator = FDigits;
  format.TailString = FTailString;
  format.DecimalSeparator = UserDecimalSeparator();
  return format;
}

WideString TValidationEdit::ParseText() const { return ParseNumberText(GetTextW(), Format(), OnParseText); }

std::optional<int32_t> TValidationEdit::ParsedValue() const { return DecimalTextToInt(ParseText()); }

bool TValidationEdit::IsValid() const {
  const std::optional<int32_t> value = ParsedValue();
  return value && (!RangeCheck || (*value >= Min && *value <= Max));
}

WideString TValidationEdit::FormatValue(int32_t value) const { return FormatNumberText(value, Format()); }

void TValidationEdit::SetTextQuietly(const QString& text) {
  // The former state is restored rather than set to true, because Step calls this with reactions
  // already off.
  const bool reacting = ReactToChange;
  ReactToChange = false;
  setText(text);
  ReactToChange = reacting;
}

void TValidationEdit::ShowValue() {
  // An empty edit stays empty until it is given a value.
  if (!FEmpty) SetTextQuietly(WideToQString(FormatValue(FValue)));
}

void TValidationEdit::SetValue(int32_t value) {
  // A value out of range is dropped without notice: text, stored value and owner stay untouched.
  if (RangeCheck && (value < Min || value > Max)) return;
  // Equal values are skipped only while the text is valid. If the text cannot be parsed, setting
  // the stored number again rewrites it.
  if (!FEmpty && IsValid() && ParsedValue() == value) return;
  FValue = value;
  FEmpty = false;
  ShowValue();
  if (OnValueChanged) OnValueChanged(this);
}

void TValidationEdit::SetEmpty(bool empty) {
  FEmpty = empty;
  // Clearing is silent, but leaving the empty state uses plain setText, so Change runs and the
  // owner is told.
  if (empty) SetTextQuietly(QString());
  else setText(WideToQString(FormatValue(FValue)));
}

void TValidationEdit::SetNrOfDigitsAfterSeparator(int32_t digits) {
  FDigits = digits;
  // The stored integer is unchanged; only its text is rebuilt, without OnValueChanged.
  ShowValue();
}

void TValidationEdit::SetTailString(const WideString& tail) {
  FTailString = tail;
  ShowValue();
}

void TValidationEdit::Change() {
  if (!ReactToChange) return;
  // Invalid text leaves the last valid number in FValue, yet the owner is still notified and can
  // ask IsValid.
  if (const std::optional<int32_t> value = ParsedValue(); value && IsValid()) FValue = *value;
  FEmpty = false;
  if (OnValueChanged) OnValueChanged(this);
}

void TValidationEdit::ReportInvalid() {
  // Climbs from the edit to the tab page that holds it. QTabWidget keeps its pages in a
  // QStackedWidget, hence the two-level test. The page is brought forward before setFocus, since a
  // widget on a hidden page cannot show the focus.
  for (QWidget* page = this; page && !page->isWindow(); page = page->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) {
      tabs->setCurrentWidget(page);
      break;
    }
  }
  setFocus();
  const std::optional<int32_t> value = ParsedValue();
  if (!value) {
    ShowWarningMsg("The specified number is invalid.");
  } else if (RangeCheck && (*value < Min || *value > Max)) {
    // The limits are written in the edit's own format, and snprintf cuts the message off at 255
    // characters.
    char text[256];
    std::snprintf(text, sizeof text, "The number must be between %s and %s.", Utf8(FormatValue(Min)).c_str(),
                  Utf8(FormatValue(Max)).c_str());
    ShowWarningMsg(text);
  }
}

// ---- TUpDown ----

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)) {
  FUp->setArrowType(Qt::UpArrow);
  FDown->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {FUp, FDown}) {
    button->setAutoRepeat(true);
    // Clicking a button leaves the keyboard focus in the edit.
    button->setFocusPolicy(Qt::NoFocus);
  }
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  FUp->setGeometry(0, 0, width(), half);
  // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
  FDown->setGeometry(0, half, width(), height() - half);
}

// ---- TUpDownEdit ----

TUpDownEdit::TUpDownEdit(QWidget* parent) : TValidationEdit(parent), FUpDown(new TUpDown(parent)) {
  connect(FUpDown->UpButton(), &QToolButton::clicked, this, [this] { Step(Increment); });
  connect(FUpDown->DownButton(), &QToolButton::clicked, this, [this] { Step(-Increment); });
  PlaceUpDown();
}

void TUpDownEdit::Step(int32_t s) {
  const QString before = text();
  ReactToChange = false;
  SetValue(StepNumberValue(Value(), s, Min, Max));
  if (before.startsWith(QLatin1Char('+')) && !text().startsWith(QLatin1Char('+')))
    SetTextQuietly(QLatin1Char('+') + text());
  ReactToChange = true;
  // Fires for each step, even at a limit where SetValue found nothing to change.
  if (OnSpin) OnSpin(this);
}

void TUpDownEdit::keyPressEvent(QKeyEvent* event) {
  // Arrows on the numeric keypad carry KeypadModifier and step too; with Shift, Ctrl or Alt the
  // keys go to the base class.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      // With one digit after the separator a page key moves by 10, which is one whole unit.
      case Qt::Key_PageUp: Step(WholeUnit(NrOfDigitsAfterSeparator())); return;
      case Qt::Key_PageDown: Step(-WholeUnit(NrOfDigitsAfterSeparator())); return;
      case Qt::Key_Up: Step(Increment); return;
      case Qt::Key_Down: Step(-Increment); return;
      default: break;
    }
  }
  TValidationEdit::keyPressEvent(event);
}

void TUpDownEdit::PlaceUpDown() {
  // As a sibling, the button pair does not follow when the edit gets another parent, so it is
  // moved here.
  if (FUpDown->parentWidget() != parentWidget()) FUpDown->setParent(parentWidget());
  FUpDown->setGeometry(x() + width() + 1, y(), kUpDownWidth, height());
  FUpDown->setEnabled(isEnabled());
}

// The buttons belong to the edit's parent, so without this they would outlive the edit.
TUpDownEdit::~TUpDownEdit() { delete FUpDown.data(); }

void TUpDownEdit::moveEvent(QMoveEvent* event) {
  TValidationEdit::moveEvent(event);
  PlaceUpDown();
}

void TUpDownEdit::resizeEvent(QResizeEvent* event) {
  TValidationEdit::resizeEvent(event);
  PlaceUpDown();
}

void TUpDownEdit::changeEvent(QEvent* event) {
  TValidationEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange) PlaceUpDown();
}

void TUpDownEdit::showEvent(QShowEvent* event) {
  TValidationEdit::showEvent(event);
  PlaceUpDown();
  // Qt hides a widget when its parent changes, so the buttons are shown explicitly.
  FUpDown->show();
}

void TUpDownEdit::hideEvent(QHideEvent* event) {
  TValidationEdit::hideEvent(event);
  // isHidden is true only if the edit itself was hidden. When just an ancestor is, the buttons
  // disappear with it and need no flag of their own.
  if (isHidden()) FUpDown->hide();
}
