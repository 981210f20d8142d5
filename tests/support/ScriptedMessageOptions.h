#pragma once
// The option store and the spellcheck manager as the message facility sees them: the stored
// optional-message answers and the spelling switches, as a test sets them.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/MessageServices.h"

namespace testsupport {

class TScriptedMessageOptions final : public IMessageOptions {
public:
  bool Exists = true;
  bool AsYouType = true;
  bool Suspended = false;
  std::vector<std::pair<bool, bool>> DuringDialog;  // (as-you-type, suspended), when a test records them
  std::map<uint8_t, uint8_t> Answers;

  bool OptionStoreExists() override { return Exists; }
  bool SpellcheckAsYouType() override { return AsYouType; }
  void SetSpellcheckAsYouType(bool on) override { AsYouType = on; }
  void SetSpellcheckSuspended(bool suspended) override { Suspended = suspended; }
  uint8_t OptionalMsgAnswer(uint8_t index) override { return Answers.count(index) ? Answers[index] : 0; }
  void SetOptionalMsgAnswer(uint8_t index, uint8_t answer) override { Answers[index] = answer; }
};

}  // namespace testsupport
