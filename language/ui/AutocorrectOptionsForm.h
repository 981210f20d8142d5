#pragma once
// The AutoCorrect dialogs of one language: "AutoCorrect Options" (the switches, the replacement
// pairs and the way to the other editors), "Smart Space Management" (the signs that take a space
// before or after them) and the language flags. Thin windows over TAutocorrectOptionsEditor,
// TAutocorrectSpacingEditor and TLangSpecificFlagsEditor.
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "core/ui/Forms.h"
#include "language/AutocorrectOptionsEditor.h"
#include "language/AutocorrectSpacingEditor.h"
#include "language/LangSpecificFlagsEditor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The symbol picker the character-map buttons open: the font to show (the chosen character's
// font on return) and, when given, the only characters offered; the chosen code, 0 on Cancel.
using TAutocorrectSymbolPicker = std::function<int32_t(AnsiString& font, const std::vector<char16_t>* offered)>;

// Draws a pair: the left text at the left, the right text from the middle (° for a no-break
// space), its superscript part one point smaller and raised.
class TAutocorrectPairDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TAutocorrectPairDelegate(const TAutocorrectOptionsEditor& editor, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  const TAutocorrectOptionsEditor& FEditor;
};

class TAutocorrectOptionsForm : public TStdDlgForm {
  Q_OBJECT
public:
  // Edits the rule set and the global switches; word (may be empty) is preset as the text to
  // replace, the focus then on the right text.
  TAutocorrectOptionsForm(QWidget* parent, TAutocorrectLangOptions& rules, TAutocorrectOptions& switches,
                          const AnsiString& word, TAutocorrectSymbolPicker chooseSymbol);
  ~TAutocorrectOptionsForm() override;

  TAutocorrectOptionsEditor& Editor() { return *FEditor; }

  QCheckBox* AsYouTypeChkBx;
  QCheckBox* InitCapsChkBx;
  QCheckBox* CapSentChkBx;
  QPushButton* CapSentExceptBtn;
  QCheckBox* CapsLockChkBx;
  QCheckBox* RmvSpacesChkBx;
  QPushButton* RulesBtn;
  QCheckBox* RplcQuotesChkBx;
  QRadioButton* QuoteRadBtns[4];  // “ ”, « », „ “, » «
  QCheckBox* FmtUrlChkBx;
  QCheckBox* OrdinalChkBx;
  QPushButton* OrdinalBtn;
  QPushButton* FileExtsBtn;  // "Supported File Extensions..."
  QCheckBox* FractChkBx;
  QPushButton* OtherExBtn;  // "Other Exceptions..."
  QCheckBox* NumberingChkBx;
  QCheckBox* RplcChkBx;
  QGroupBox* RplcGrpBx;
  QLineEdit* RplcEdt;
  QLineEdit* WithEdt;
  QToolButton* CharMapSpdBtn;
  QListWidget* RplcLstBx;
  QPushButton* AddBtn;
  QPushButton* RplcBtn;
  QPushButton* DelBtn;
  QPushButton* RestoreBtn;
  QCheckBox* SplchkChkBx;
  QPushButton* MoreOptBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillPairs();
  void UpdateControls();
  void WriteSwitches();
  void EditList(const char* caption, const char* label, std::vector<AnsiString>& items,
                std::function<bool(const AnsiString&)> validate, int32_t helpTopic);

  std::unique_ptr<TAutocorrectOptionsEditor> FEditor;
  TAutocorrectSymbolPicker FChooseSymbol;
  bool FUpdating = false;
};

class TAutocorrectRulesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TAutocorrectRulesForm(QWidget* parent, TAutocorrectLangOptions& rules, TAutocorrectSymbolPicker chooseSymbol);

  QLineEdit* RightAdjEdt;  // space before these signs
  QToolButton* RightAdjSpdBtn;
  QLineEdit* LeftAdjEdt;  // space after these signs
  QToolButton* LeftAdjSpdBtn;
  QCheckBox* TwoSpacesChkBx;
  QCheckBox* NonbrSpcsChkBx;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void PickSign(QLineEdit* edit);
  TAutocorrectSpacingEditor FEditor;
  TAutocorrectSymbolPicker FChooseSymbol;
};

class TLangSpecificFlagsForm : public TStdDlgForm {
  Q_OBJECT
public:
  TLangSpecificFlagsForm(QWidget* parent, const QString& caption, int32_t row, int32_t flags);

  QListWidget* ChkLstBx;
  TLangSpecificFlagsEditor& Flags() { return FFlags; }

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  TLangSpecificFlagsEditor FFlags;
};

// The options dialog of the language (its rule set from the AutoCorrect manager, the switches
// of the options); true on OK. Cancel puts everything back.
bool ShowAutocorrectOptions(int32_t language, const AnsiString& word, const TAutocorrectSymbolPicker& chooseSymbol);
// "Smart Space Management" on the rule set; true on OK.
bool EditSpacingRules(QWidget* parent, TAutocorrectLangOptions& rules, const TAutocorrectSymbolPicker& chooseSymbol);
// The language flags of the row; true on OK with the row's bits of flags set from the checks.
bool EditLangFlags(QWidget* parent, const QString& caption, int32_t row, int32_t& flags);
