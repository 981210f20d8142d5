#pragma once
// The one window that shows every message of the message facility: icon, text, a row of answer
// buttons and, for optional messages, a "Do not ask again" box that reveals an explanation of what
// ticking it means. Texts are shown by the rich message viewer: its markup ("^b", "^R", "^p" ...)
// sets emphasis, colour and line breaks, and nothing else in them is read as markup.
#include <QPointer>

#include <map>

#include "core/MessageDlgLayout.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ui/Forms.h"
#include "core/ui/RichViewerWidget.h"

class QCheckBox;
class QFrame;
class QPushButton;

class TMessageDlgForm : public TFormEx {
  Q_OBJECT
public:
  explicit TMessageDlgForm(const TMessageRequest& request, QWidget* parent = nullptr);

  // How the dialog was answered; valid after it closed.
  const TMessageAnswer& Answer() const { return FAnswer; }

  const TMessageDlgLayout& Layout() const { return FLayout; }
  QCheckBox* DontAskCheckBox() const { return FDontAsk; }
  TRichViewerWidget* Explanation() const { return FExplanation; }
  QPushButton* ButtonOfKind(uint8_t kind) const;
  TRichViewerWidget* TextViewer() const { return FText; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void ToggleExplanation(bool shown);
  // Clicks the button (or ticks the box) whose accelerator letter the key types; false when none.
  bool PressAccelerator(const QKeyEvent& event);
  void RecordAnswer(uint8_t kind, bool byEscape);

  TMessageAnswer FAnswer;
  TMessageDlgLayout FLayout;
  uint8_t FCancelKind = kNoIndex;
  int32_t FHeightWithoutExplanation = 0;
  TRichViewerWidget* FText = nullptr;
  QCheckBox* FDontAsk = nullptr;
  TRichViewerWidget* FExplanation = nullptr;
  QFrame* FExplanationFrame = nullptr;
  std::map<uint8_t, QPushButton*> FButtons;
};
