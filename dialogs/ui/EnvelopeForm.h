#pragma once
// The "Envelopes" form: the delivery and return addresses, the envelope's size and the places of
// its addresses, a miniature of the envelope, and the envelope added to the document. Choosing
// addresses from an address book, the address fonts, the feed method and printing need parts of
// the program that do not exist yet: their controls are disabled or absent.
#include <functional>

#include "core/ui/Forms.h"
#include "dialogs/EnvelopeDialog.h"
#include "editing/Envelopes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TUpDownEdit;
class TValidationEdit;

class TEnvelopeForm : public TFormEx {
  Q_OBJECT
public:
  // selected: the active document holds envelope pages at its caret (the third mode is offered).
  TEnvelopeForm(const TEnvelopeOptions& options, bool selected, QWidget* parent = nullptr);
  ~TEnvelopeForm() override;

  QRadioButton* AddresseeRadBtn1;
  QRadioButton* AddresseeRadBtn2;
  QRadioButton* AddresseeRadBtn3;
  QPlainTextEdit* DelivAddrMemo;
  QPlainTextEdit* RetAddrMemo;
  QCheckBox* OmitChkBx;
  QComboBox* SizeCmbBx;
  TUpDownEdit* WidthUpDnEdt;
  TUpDownEdit* HeightUpDnEdt;
  TUpDownEdit* DelivAddrLeftUpDnEdt;
  TUpDownEdit* DelivAddrTopUpDnEdt;
  TUpDownEdit* RetAddrLeftUpDnEdt;
  TUpDownEdit* RetAddrTopUpDnEdt;
  QLabel* DelivAddrLeftLbl2;
  QLabel* DelivAddrTopLbl2;
  QLabel* RetAddrLeftLbl2;
  QLabel* RetAddrTopLbl2;
  QWidget* PreviewPaintBx;
  QPushButton* PrintBtn;
  QPushButton* AddToDocBtn;
  QPushButton* CloseBtn;

  const TEnvelopeDialogModel& Model() const { return FModel; }
  // The addresses of the memos (the return address empty when omitted), lines joined by CR LF.
  QString DeliveryText() const;
  QString ReturnText() const;

  // "&Add to Document" was chosen and the input is valid.
  bool AddRequested() const { return FAdd; }

  void UpdateControls();
  // The addresses, then the number edits in order; the first problem is reported.
  bool ValidateInput();

private:
  void ControlChanged(QObject* control);
  void ButtonClick(QPushButton* button);

  TEnvelopeDialogModel FModel;
  bool FUpdating = false;
  bool FAdd = false;
};

// The envelope command's dialog: on "&Add to Document" the envelope goes to the end of the
// active document's main text (a new document when none is active), in the code page of the
// language at its caret.
class TEnvelopeFormDialog final : public TEnvelopeDialog {
public:
  void ShowEnvelopeForm(TDoc* active, const std::function<TDoc*()>& newDocument) override;
};

// The form's addresses in the code page of the document's language at the caret.
TEnvelopeAddresses EnvelopeAddressesFor(TDoc& doc, const QString& delivery, const QString& returnAddress);
