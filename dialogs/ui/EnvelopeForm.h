#pragma once
// The "Envelopes" form: the addressee (one typed or chosen from an address book, several chosen
// from a book, or the envelope pages already selected in the document), the return address, the
// envelope's size and the places of its addresses, the address fonts, the way the printer's tray
// feeds envelopes, a miniature of the envelope, and the buttons that print the envelopes or add
// them to the document. The third mode shows only what printing needs.
#include <functional>

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "core/ui/Forms.h"
#include "dialogs/EnvelopeDialog.h"
#include "editing/Envelopes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TEnvelopeForm;
class TUpDownEdit;
class TValidationEdit;

// One of the six feed pictures: an envelope entering the tray as its method says, face up or
// down; the current method is framed. A click chooses it.
class TEnvelopeFeedBox : public QWidget {
  Q_OBJECT
public:
  TEnvelopeFeedBox(TEnvelopeForm& form, int32_t method, QWidget* parent);
  const int32_t Method;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TEnvelopeForm& FForm;
};

// The full preview: the envelope page as it prints, in a window of its own; a click or Esc
// closes it.
class TEnvelopePreviewForm : public QDialog {
  Q_OBJECT
public:
  TEnvelopePreviewForm(const QImage& page, QWidget* parent);
  const QImage Page;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The first page of a windowless document painted at 100 % as the printer paints it.
QImage RenderFirstPage(TDoc& doc);

// What the form closed with.
enum class TEnvelopeAction : uint8_t { None, Print, AddToDocument };

class TEnvelopeForm : public TFormEx {
  Q_OBJECT
public:
  // selected: the active document holds envelope pages at its caret (the third mode is offered).
  TEnvelopeForm(const TEnvelopeOptions& options, bool selected, QWidget* parent = nullptr);
  ~TEnvelopeForm() override;

  QRadioButton* AddresseeRadBtn1;
  QRadioButton* AddresseeRadBtn2;
  QRadioButton* AddresseeRadBtn3;
  QWidget* PrintPanel;
  QLabel* DelivAddrLbl;
  QPlainTextEdit* DelivAddrMemo;
  QToolButton* SelectDelivAddrSpdBtn;
  QLineEdit* MailListEdt;
  QToolButton* ChooseMailListSpdBtn;
  QLabel* MailListNoteLbl;
  QLabel* RetAddrLbl;
  QPlainTextEdit* RetAddrMemo;
  QToolButton* SelectRetAddrSpdBtn;
  QCheckBox* OmitChkBx;
  QGroupBox* OptionsGrpBx;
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
  QPushButton* DelivAddrFntBtn;
  QPushButton* RetAddrFntBtn;
  QWidget* FeedPanel;
  TEnvelopeFeedBox* FeedBoxes[6];
  QRadioButton* FaceUpRadBtn;
  QRadioButton* FaceDnRadBtn;
  QWidget* PreviewPaintBx;
  QToolButton* PreviewSpdBtn;
  QPushButton* PrintBtn;
  QPushButton* AddToDocBtn;
  QPushButton* CloseBtn;

  const TEnvelopeDialogModel& Model() const { return FModel; }
  TEnvelopeDialogModel& Model() { return FModel; }
  // The addresses of the memos (the return address empty when omitted), lines joined by CR LF.
  QString DeliveryText() const;
  QString ReturnText() const;
  // The delivery addresses the envelopes are for: the memo's, or the chosen ones.
  std::vector<QString> DeliveryTexts() const;

  TEnvelopeAction Action() const { return FAction; }
  // "&Add to Document" was chosen and the input is valid.
  bool AddRequested() const { return FAction == TEnvelopeAction::AddToDocument; }

  void UpdateControls();
  // The addresses, then the number edits in order; the first problem is reported.
  bool ValidateInput();
  // The choosers of the address buttons (after making sure books exist).
  void ChooseDeliveryAddress();
  void ChooseReturnAddress();
  void ChooseAddressees();
  // A font button: the style's character format in the font dialog, kept in "AddrFont".
  void EditAddressFont(int32_t styleId);
  void ChooseFeedMethod(int32_t method);
  // The preview button: when the input is valid, the envelope for the delivery address (the first
  // chosen one) and the return address in a scratch document, shown as it prints.
  void ShowFullPreview();
  QImage FullPreviewImage();
  QPixmap FeedPicture(int32_t method, bool faceUp) const;

private:
  void ControlChanged(QObject* control);
  void ButtonClick(QPushButton* button);
  void RememberDesignLayout();

  TEnvelopeDialogModel FModel;
  bool FUpdating = false;
  bool FCentreNext = false;
  TEnvelopeAction FAction = TEnvelopeAction::None;
  QPixmap FFeedStrip;
  QSize FDesignSize;
  QRect FDesignPrintPanel, FDesignOptions, FDesignPrintBtn, FDesignAddBtn, FDesignCloseBtn;
};

// The form's addresses in the code page of the document's language at the caret.
TEnvelopeAddresses EnvelopeAddressesFor(TDoc& doc, const QString& delivery, const QString& returnAddress);
