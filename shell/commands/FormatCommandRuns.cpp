/*
 * Runs a format command on the command document with its errors shown, and works out what an
 * on/off slot becomes when toggled.
 */
#include "shell/commands/FormatCommandRuns.h"

#include <exception>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/Types.h"
#include "document/Doc.h"
#include "editing/Selection.h"
#include "shell/CommandManager.h"

namespace {

constexpr int32_t kBrushTool = 2;

}  // namespace

bool FormatBrushOn() { return CommandManager().StateSource().MouseMode() == kBrushTool; }

// With the brush on, repeated toggles cycle: unset gives 1, 1 gives 0, 0 gives unset again.
int32_t ToggledSlot(int32_t current) {
  if (current == kUndefined) return 1;
  if (FormatBrushOn() && current == 0) return kUndefined;
  return current ^ 1;
}

void RunOnCommandDoc(const std::function<void(TDoc&)>& run) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  doc->CountEditingTime();
  try {
    run(*doc);
  } catch (const std::exception& error) {
    ShowErrorMsg(RichLiteral(error.what()));  // it may name a file
  }
  // Reached after a caught error too.
  if (doc->Edit.HasSelection()) UpdateCurrentFormat(*doc);
}
