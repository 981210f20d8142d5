#pragma once
// The "New Style" / "Edit Style" dialog over TEditStyleModel: the name, the base and next styles,
// the hot key, the Font, Paragraph and Tabs dialogs on the style's formats (List where the
// program provides it) and the style's description.
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/EditStyleModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THotKey;
struct TCopiedCharFormat;

class TEditStyleForm : public TStdDlgForm {
  Q_OBJECT
public:
  // copied: the Font dialog's copied format; textWidth and pageHeight: the page at the caret of
  // the sheet's document (twips), for the Paragraph dialog.
  TEditStyleForm(QWidget* parent, TStyleList& styles, int32_t index, uint8_t flags, IStyleHotKeyOwners& keys,
                 TCopiedCharFormat& copied, int32_t textWidth, int32_t pageHeight);
  ~TEditStyleForm() override;

  TEditStyleModel& Model() { return *FModel; }
  // The controls show the model.
  void Refresh();

  QLineEdit* StyleNameEdt;
  QComboBox* BasedOnCmbBx;
  QComboBox* NextStyleCmbBx;
  THotKey* HotKey;
  QPushButton* FntFmtBtn;
  QPushButton* ParFmtBtn;
  QPushButton* TabsBtn;
  QPushButton* ListBtn;
  QLabel* DescStrLbl;
  // The symbol picker of the list dialog's "Symbol..." (nullptr: none).
  std::function<bool(AnsiString& font, char16_t& symbol)> ChooseSymbol;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void FntFmtBtnClick();
  void ParFmtBtnClick();
  void TabsBtnClick();
  // "&List...": the Bullets and Numbering dialog on the style's list; OK binds the chosen list.
  void ListBtnClick();

  std::unique_ptr<TEditStyleModel> FModel;
  TCopiedCharFormat& FCopied;
  int32_t FTextWidth;
  int32_t FPageHeight;
  bool FReacting = true;
};

// What the style dialog needs of the program: the holders of hot keys, the copied character
// format, the page at the caret, and the symbol picker of the list dialog.
struct TEditStyleEnvironment {
  IStyleHotKeyOwners* Keys = nullptr;
  TCopiedCharFormat* Copied = nullptr;
  int32_t TextWidth = 12240;
  int32_t PageHeight = 15840;
  // The symbol picker of the list dialog (nullptr: none).
  std::function<bool(AnsiString& font, char16_t& symbol)> ChooseSymbol;
};

// A description or message for a label: its carriage returns as line breaks.
QString StyleDialogText(const AnsiString& text);

// Edits style index of the working sheet in place; true on OK. The list dialog of "&List..."
// changes the document's list definitions at once: Cancel gives them back.
bool EditStyle(TStyleList& styles, int32_t index, uint8_t flags, const TEditStyleEnvironment& environment);
