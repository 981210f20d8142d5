#pragma once
// The list editor as a person uses it: the caption, label and entry it opened with are kept; on
// OK (Accept) the Edits run on the program's editor model, opened on the request's list, and the
// edited items go back to the caller.
#include <functional>
#include <string>

#include "language/StringListEditor.h"

namespace testsupport {

class TScriptedStringListDialog final : public TStringListDialog {
public:
  bool Accept = true;
  std::function<void(TStringListEditor&, const TStringListRequest&)> Edits;
  std::string Caption, Label;
  WideString Initial;

  bool Edit(TStringListRequest& request) override {
    Caption = request.Caption;
    Label = request.Label;
    Initial = request.InitialText;
    if (!Accept) return false;
    TStringListEditor editor(*request.List, request.Language, request.Validate);
    if (Edits) Edits(editor, request);
    *request.List = editor.Items();
    return true;
  }
};

}  // namespace testsupport
