#include "shell/ui/FieldListCommands.h"

#include <vector>

#include "document/Doc.h"
#include "shell/CommandManager.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/FieldLists.h"

namespace {

constexpr int32_t kListCommands[][2] = {{4550, 4555}, {4640, 4645}, {4910, 4915}};
constexpr int32_t kOpenHyperlink = 4545;

}  // namespace

TFieldListCommands::TFieldListCommands(TCommandDispatcher& commands) : FCommands(commands) {
  for (const auto& pair : kListCommands)
    for (const int32_t command : pair) FCommands.RegisterExecutor(command, command, this);
  FCommands.RegisterExecutor(kOpenHyperlink, kOpenHyperlink, this);
}

TFieldListCommands::~TFieldListCommands() { FCommands.UnregisterExecutor(this); }

void TFieldListCommands::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  auto* form = doc ? dynamic_cast<TDocForm*>(doc->Window()) : nullptr;
  if (!form) return;
  const TDocFormObjects& objects = form->Objects();
  if (command == kOpenHyperlink) {
    // The one hyperlink of the menu is followed with the checks every followed link gets.
    if (objects.Hyperlinks.size() == 1) WindowShell().FollowHyperlink(*doc, *objects.Hyperlinks.front());
    return;
  }
  const bool hyperlinks = command == 4550 || command == 4555;
  const std::vector<TField*>& list = hyperlinks ? objects.Hyperlinks : command < 4900 ? objects.Tocs : objects.Fields;
  if (list.empty()) return;
  // The list is the form's: a copy outlives a refresh of the form's objects while the copy runs.
  const std::vector<TField*> fields = list;
  if (command == 4550 || command == 4640 || command == 4910)
    SelectFields(*doc, fields);
  else
    CopyFields(*doc, fields, hyperlinks);
}
