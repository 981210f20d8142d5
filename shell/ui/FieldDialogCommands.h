#pragma once
#include <filesystem>
// The field commands that open a dialog first: Table Of Contents (4600) asks its options before
// edit action 36 builds the table. Over a table of contents (its menu, or the caret in it) the
// dialog starts from that table's own options, and the stored options come back afterwards.
// Modify Properties of the field menu (4930) runs the Field dialog on the fields of the menu and
// changes them (edit action 48) as one step named "insert field". Insert Hyperlink (4540) and Edit
// of the hyperlink menu (4541) open the Hyperlink dialog on a new link or the menu's one.
#include <cstdint>
#include <vector>

#include "shell/CommandDispatcher.h"

class TDoc;
class TDocDispatcher;
class TField;

class TFieldDialogCommands final : public ICommandRangeExecutor {
public:
  TFieldDialogCommands(TCommandDispatcher& commands, TDocDispatcher& documents);
  ~TFieldDialogCommands() override;
  void ExecuteCommand(int32_t command) override;

  // 4600: the dialog, then (on OK) the table at the selection as one undoable step.
  void TableOfContents(TDoc& doc, const TField* menuToc);
  // 4930: the Field dialog on the fields' kind and instructions, then the change.
  void FieldProperties(TDoc& doc, const std::vector<TField*>& fields);
  // 4540, 4541: the Hyperlink dialog on the link (nullptr: a new one over the selection).
  void Hyperlink(TDoc& doc, TField* link);

  // The hyperlink dialog's "Book&mark from another document...": a document picked in the open
  // dialog (an open one as it is, else read for the choice only) and one of its bookmarks.
  bool ChooseBookmarkInOtherDocument(std::filesystem::path& file, AnsiString& name);

private:
  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  // The document a bookmark was last picked from; the next choice starts there.
  std::filesystem::path FLastBookmarkFile;
};
