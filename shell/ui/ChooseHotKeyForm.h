#pragma once
// "Choose Hot Key": the keys nothing uses, one a line; a double click chooses.
#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"

class QListWidget;

class TChooseHotKeyFrm : public TStdDlgForm {
  Q_OBJECT
public:
  TChooseHotKeyFrm(QWidget* parent, std::vector<uint32_t> keys);

  QListWidget* LstBx;
  // The key of the selected line, 0 when none.
  uint32_t ChosenKey() const;

private:
  std::vector<uint32_t> FKeys;
};

// Offers the free keys (two-stroke keys only withChords); true with the chosen one.
bool ChooseFreeHotKey(uint32_t& key, bool withChords);
