#include "window/ui/DocFormHints.h"

#include "core/HintLayout.h"
#include "window/DocForm.h"

bool DocFormHintShow(TDocForm& form, THintInfo& info) {
  const TDocHint hint = form.HintAt({info.CursorX, info.CursorY});
  if (!hint.Shown || hint.Text.empty()) return true;
  info.Text = hint.Text;
  for (char16_t& c : info.Text)
    if (c == u'\r') c = u'\n';
  info.ReshowTimeout = hint.AskAgainAfter;
  // The link is the hint's data: moving over the same link leaves its hint where it stands.
  info.Data = reinterpret_cast<uintptr_t>(hint.Link);
  return false;
}
