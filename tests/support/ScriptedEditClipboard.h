#pragma once
// The clipboard as the edit commands see it, scripted by a test: copies and appends succeed
// unless told otherwise, and every request is recorded in order ("copy", "copy html",
// "paste <command> <format>", "append", "empty", "collect"). It stands where another program's
// clipboard would answer.
#include <functional>
#include <string>
#include <vector>

#include "shell/commands/EditCommandExecutor.h"

namespace testsupport {

class TScriptedEditClipboard final : public IEditClipboard {
public:
  bool CopySucceeds = true;
  bool AppendSucceeds = true;
  std::vector<std::string> Log;
  // Sees the document copied from.
  std::function<void(TDoc&)> Copied;

  bool CopySelection(TDoc& doc, bool asHtml) override {
    if (Copied) Copied(doc);
    Log.push_back(asHtml ? "copy html" : "copy");
    return CopySucceeds;
  }
  void Paste(TDoc&, int32_t state, int32_t format) override {
    Log.push_back("paste " + std::to_string(state) + " " + std::to_string(format));
  }
  bool AppendToVavuroRuze(TDoc&) override {
    Log.push_back("append");
    return AppendSucceeds;
  }
  bool EmptyVavuroRuze() override {
    Log.push_back("empty");
    return true;
  }
  void ToggleVavuroRuzeCollecting() override { Log.push_back("collect"); }
};

}  // namespace testsupport
