#pragma once
// The Select and Copy items of the document window's field, hyperlink and table-of-contents
// menus (4550/4555, 4640/4645, 4910/4915), their Deactivate, Update, Convert To Text and Delete
// items (4560/4565, 4620/4630/4650/4655, 4920/4925), Open of the hyperlink menu (4545, followed like any
// hyperlink), Update of the field menu (4900) and the note-reference and note menus
// (5055-5062): they act on the list the menu was opened on. Convert To URL of the hyperlink menu
// (4561) shows each listed hyperlink's target as its text; Back and Forward (4546/4547) step
// through the document's history of followed links.
#include <cstdint>
#include <vector>

#include "shell/CommandDispatcher.h"

class TDoc;
class TField;
class THyperlinkServices;

class TFieldListCommands final : public ICommandRangeExecutor {
public:
  TFieldListCommands(TCommandDispatcher& commands, THyperlinkServices& hyperlinks);
  ~TFieldListCommands() override;
  void ExecuteCommand(int32_t command) override;

private:
  void ChangeFields(TDoc& doc, int32_t command, const std::vector<TField*>& fields);
  void DeleteFields(TDoc& doc, const std::vector<TField*>& fields);
  void UpdateField(TDoc& doc, const TField& field);
  void RunNoteCommand(TDoc& doc, int32_t command, const std::vector<TField*>& references,
                      const std::vector<TField*>& notes);
  TCommandDispatcher& FCommands;
  THyperlinkServices& FHyperlinks;
};
