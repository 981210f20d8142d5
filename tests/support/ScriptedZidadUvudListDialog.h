#pragma once
// The Zidad Uvud list editor for headless tests: it keeps what it was shown and lets the test
// act as the person at the dialog (edit the list, click the options) before answering OK (true)
// or Cancel (false). OK is refused, as the form refuses it, while the request's close check says
// no; the refusals are counted and the answer is then Cancel.
#include <functional>
#include <string>
#include <vector>

#include "language/ZidadUvudList.h"
#include "language/ZidadUvudOptions.h"

namespace testsupport {

class TScriptedZidadUvudListDialog final : public TZidadUvudListDialog {
public:
  bool Edit(TStringListRequest& request, TZidadUvudOptions& options) override {
    ++Shown;
    Caption = request.Caption;
    Label = request.Label;
    HelpTopic = request.HelpTopic;
    MaxEntryLength = request.MaxEntryLength;
    Language = request.Language;
    Validate = request.Validate;
    ListShown = request.List ? *request.List : std::vector<AnsiString>();
    const bool ok = Act ? Act(ListShown, options) : false;
    if (!ok) return false;
    if (request.CloseCheck && !request.CloseCheck()) {
      ++RefusedClosings;
      return false;
    }
    if (request.List) *request.List = ListShown;
    return true;
  }

  // Edits the shown list in place and answers OK (true) or Cancel (false).
  std::function<bool(std::vector<AnsiString>& list, TZidadUvudOptions& options)> Act;
  int Shown = 0, RefusedClosings = 0;
  std::string Caption, Label;
  int32_t HelpTopic = 0, Language = 0;
  int MaxEntryLength = 0;
  std::vector<AnsiString> ListShown;
  // The request's check of typed and loaded entries (empty when it has none).
  std::function<bool(const AnsiString&)> Validate;
};

}  // namespace testsupport
