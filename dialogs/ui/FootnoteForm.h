#pragma once
// The "Footnote & Endnote" form over TNoteOptionsChoice: the kind of note with where each kind
// goes, the number format, start number and numbering of the chosen kind, a custom reference
// mark, the marks' character format, the "Apply changes to" choice, and the buttons that
// insert a note, only apply the options, or convert the notes. In options-only mode (the
// sections page) only the options can be changed.
#include <functional>

#include "core/ui/Forms.h"
#include "dialogs/NoteOptions.h"
#include "document/CharFormat.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TEditW;
class TUpDownEdit;

enum TFootnoteFormResult : int { frInsert = 0, frCancelled = 1, frApply = 2 };

class TFootnoteFrm : public TFormEx {
  Q_OBJECT
public:
  struct TSetup {
    TNoteOptions Footnotes;
    TNoteOptions Endnotes;
    TCharFormat Marks[2]{};  // footnote and endnote reference marks
    int32_t Kind = nkFootnote;
    bool OptionsOnly = false;
    bool InMainText = true;  // a note can be inserted at the selection
    bool HasNotes = false;   // "Con&vert..." has something to convert
    TApplyToChoices Choices;
    int32_t ApplyTo = atWholeDocument;
  };
  explicit TFootnoteFrm(const TSetup& setup, QWidget* parent = nullptr);
  ~TFootnoteFrm() override;

  QGroupBox* LocationGrpBx;
  QRadioButton* FootRadBtn;
  QComboBox* FootLocatCmbBx;
  QRadioButton* EndRadBtn;
  QComboBox* EndLocatCmbBx;
  QGroupBox* FormatGrpBx;
  QComboBox* NumFmtCmbBx;
  QLabel* CustomMarkLbl;
  TEditW* CustomMarkEdtW;
  QPushButton* SymbBtn;
  TUpDownEdit* StartAtUpDnEdt;
  QPushButton* FntBtn;
  QComboBox* NumberingCmbBx;
  QLabel* ApplyLbl;
  QComboBox* ApplyCmbBx;
  QPushButton* InsBtn;
  QPushButton* CancelBtn;
  QPushButton* ApplyBtn;
  QPushButton* ConvertBtn;

  // The font dialog on a reference mark's format with the preview text; true on OK.
  std::function<bool(TCharFormat& format, const QString& preview)> OnFont;
  // The symbol picker with the remembered font and character; true when one was chosen.
  std::function<bool(AnsiString& font, char16_t& symbol)> OnChooseSymbol;
  // The "Convert Notes" dialog; true when it converted.
  std::function<bool()> OnConvert;

  // 0 insert, 1 cancelled, 2 apply.
  int Result() const { return FResult; }
  const TNoteOptionsChoice& Choice() const { return FChoice; }
  const TCharFormat& Mark(int32_t kind) const { return FMarks[kind == nkEndnote ? 1 : 0]; }
  int32_t ApplyTo() const;
  // Runs the "&Symbol..." button's picker (enabled once OnChooseSymbol is set).
  void SymbolClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Fill();
  void Changed(QObject* sender);
  void Close(int result);
  void FontClick();

  TNoteOptionsChoice FChoice;
  TCharFormat FMarks[2]{};
  bool FFilling = false;
  int FResult = frCancelled;
  int32_t FStartKind = -1;
};

// "Convert Notes": all footnotes to endnotes (0), all endnotes to footnotes (1), or swap them (2);
// each offered only when there are notes of the kinds it converts.
class TConvertNotesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TConvertNotesForm(bool footnotes, bool endnotes, QWidget* parent = nullptr);

  QRadioButton* F2ERadBtn;
  QRadioButton* E2FRadBtn;
  QRadioButton* SwapRadBtn;

  int Choice() const;
};

// The conversion chosen in "Convert Notes", -1 when cancelled.
int ChooseNoteConversion(bool footnotes, bool endnotes);

// Shows the form: 0 insert or 2 apply (the form's choices are then handed to written), or 1
// cancelled.
int EditFootnoteOptions(const TFootnoteFrm::TSetup& setup, const std::function<void(TFootnoteFrm&)>& prepare,
                        const std::function<void(const TFootnoteFrm&)>& written);
