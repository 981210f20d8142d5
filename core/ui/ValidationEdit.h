#pragma once
// The numeric edits of the dialogs: an integer Value shown as text (core/NumberEditText.h), an
// Empty state for a property that differs across a selection, and a range. Typing is never
// refused; invalid input is reported when the dialog asks (ReportInvalid), which shows the
// edit's page, focuses it and warns. TUpDownEdit adds spin arrows and the step keys.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "core/NumberEditText.h"
#include "core/ui/WideControls.h"

class QToolButton;

class TValidationEdit : public TEditW {
  Q_OBJECT
public:
  explicit TValidationEdit(QWidget* parent = nullptr);

  int32_t Value() const { return FValue; }
  // Ignored outside Min..Max while RangeCheck is on; fires OnValueChanged when it changes.
  void SetValue(int32_t value);
  bool Empty() const { return FEmpty; }
  // True empties the text quietly; false shows the value as if it had been typed.
  void SetEmpty(bool empty);
  int32_t NrOfDigitsAfterSeparator() const { return FDigits; }
  void SetNrOfDigitsAfterSeparator(int32_t digits);
  const WideString& TailString() const { return FTailString; }
  void SetTailString(const WideString& tail);

  // The text in canonical decimal digits, empty when it is no number.
  WideString ParseText() const;
  // The text is a number (within Min..Max when RangeCheck is on).
  bool IsValid() const;
  // Shows the edit's page, focuses it and warns why its text is not taken.
  void ReportInvalid();
  WideString FormatValue(int32_t value) const;
  // Writes the value into the text.
  void ShowValue();

  int32_t Max = 100;
  int32_t Min = 0;
  bool RangeCheck = true;
  int32_t NumberKind = nfDecimal;
  // While false, text changes leave Value alone.
  bool ReactToChange = true;
  std::function<void(TValidationEdit* sender)> OnValueChanged;
  TParseTextHook OnParseText;

protected:
  // A text change: reads the value when reacting.
  void Change();
  // Sets the text without reading it back.
  void SetTextQuietly(const QString& text);

private:
  TNumberTextFormat Format() const;
  std::optional<int32_t> ParsedValue() const;

  int32_t FValue = 0;
  bool FEmpty = false;
  int32_t FDigits = 2;
  WideString FTailString;
};

// The spin arrows beside a TUpDownEdit.
class TUpDown : public QWidget {
  Q_OBJECT
public:
  explicit TUpDown(QWidget* parent);
  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QToolButton* FUp;
  QToolButton* FDown;
};

class TUpDownEdit : public TValidationEdit {
  Q_OBJECT
public:
  explicit TUpDownEdit(QWidget* parent = nullptr);
  ~TUpDownEdit() override;

  // One step by s (see StepNumberValue); a "+" typed in front of the number stays.
  void Step(int32_t s);
  TUpDown* UpDown() const { return FUpDown; }

  // In units of Value.
  int32_t Increment = 10;
  std::function<void(TUpDownEdit* sender)> OnSpin;

protected:
  // Page Up and Page Down step by one whole unit, Up and Down by Increment.
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // The arrows stand right of the edit, as high as it, with its parent, state and visibility.
  void PlaceUpDown();

  QPointer<TUpDown> FUpDown;
};
