#pragma once
#include "core/MessageServices.h"

// The option store's answers for the message facility: the optional-message answers live in
// "OptMsgs".
class TShellMessageOptions final : public IMessageOptions {
public:
  bool OptionStoreExists() override;
  bool SpellcheckAsYouType() override;
  void SetSpellcheckAsYouType(bool on) override;
  void SetSpellcheckSuspended(bool) override;
  uint8_t OptionalMsgAnswer(uint8_t index) override;
  void SetOptionalMsgAnswer(uint8_t index, uint8_t answer) override;

private:
  bool FSpellAsYouType = false;
};
