#pragma once
// "Hot Key": one key for a format palette item or a symbol. OK checks the key as the Hot Keys
// dialog does (reserved keys refused, a key someone holds taken after a question); the caller
// stores the key.
#include <cstdint>

#include "core/Types.h"
#include "core/ui/Forms.h"

class QPushButton;
class THotKey;

class THotKeyForm : public TStdDlgForm {
  Q_OBJECT
public:
  THotKeyForm(QWidget* parent, uint32_t key, const AnsiString& commandText, bool allowChords);

  THotKey* HotKey;
  QPushButton* ChooseBtn;
  QPushButton* ClearBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  uint32_t FStartKey;
  AnsiString FCommandText;
  bool FAllowChords;
};

// Shows the dialog on key; on OK key becomes the captured key (0 for none) and the answer is true.
bool EditHotKey(uint32_t& key, const AnsiString& commandText, bool allowChords);
