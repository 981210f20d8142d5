/*
 * Lets the user capture one key, pick it from the free ones or clear it, and hands it back only
 * once it has been accepted. EditHotKey runs the form modally; OK reaches DlgButtonsClick, which
 * puts the key to AcceptEditedHotKey and withdraws the modal result when the answer is no. The
 * HotKey control holds the key throughout, so the buttons, the check and the final read share one
 * value.
 */
#include "shell/ui/HotKeyForm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "shell/HotKeyManager.h"
#include "shell/HotKeysModel.h"
#include "shell/ui/ChooseHotKeyForm.h"

THotKeyForm::THotKeyForm(QWidget* parent, uint32_t key, const AnsiString& commandText, bool allowChords)
    : TStdDlgForm(parent, 249, 190), FStartKey(key), FCommandText(commandText), FAllowChords(allowChords) {
  setWindowTitle(QStringLiteral("Hot Key"));
  Position = TFormPosition::poScreenCenter;
  auto* caption = new QLabel(QStringLiteral("Hot key:"), this);
  caption->move(8, 8);
  HotKey = new THotKey(this);
  HotKey->setGeometry(8, 24, 140, 22);
  HotKey->SetSupportsComplexHotKeys(allowChords);
  HotKey->SetHotKey(key);
  caption->setBuddy(HotKey);
  ChooseBtn = new QPushButton(QStringLiteral("..."), this);
  ChooseBtn->setGeometry(152, 24, 26, 22);
  ChooseBtn->setToolTip(QStringLiteral("Choose from the list of unused hot keys"));
  ClearBtn = new QPushButton(QStringLiteral("Clear"), this);
  ClearBtn->setGeometry(182, 24, 59, 22);
  // The text wraps at the label's width, whatever the font: fixed breaks would cut it off.
  auto* help = new QLabel(QStringLiteral("Click the \"Hot key\" box above, and press the required hot key on your keyboard. "
                                         "Or click the three dots button in this dialog, to choose from the list of unused hot keys."),
                          this);
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  help->setGeometry(8, 52, 233, 100);
  connect(ChooseBtn, &QPushButton::clicked, this, [this] {
    // The control keeps its key unless ChooseFreeHotKey returns true; either way it gets the focus
    // back, ready for the next key stroke.
    uint32_t chosen = 0;
    if (ChooseFreeHotKey(chosen, FAllowChords)) HotKey->SetHotKey(chosen);
    HotKey->setFocus();
  });
  connect(ClearBtn, &QPushButton::clicked, this, [this] {
    HotKey->SetHotKey(0);
    HotKey->setFocus();
  });
  HotKey->setFocus();
}

void THotKeyForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Only a dialog button of another kind leaves here; a sender that is no TDlgButton goes through
  // the check like OK.
  if (button && button->Kind() != dbkOK) return;
  if (!AcceptEditedHotKey(HotKeyManager(), HotKey->HotKey(), FStartKey, FCommandText)) {
    SetModalResult(mrNone);
    HotKey->setFocus();
  }
}

bool EditHotKey(uint32_t& key, const AnsiString& commandText, bool allowChords) {
  // A modal dialog that is already up becomes the parent, otherwise the main form.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
  THotKeyForm form(parent, key, commandText, allowChords);
  if (form.ShowModal() != mrOk) return false;
  key = form.HotKey->HotKey();
  return true;
}
