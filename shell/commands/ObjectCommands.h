#pragma once
// The object family (15000-17999): the picture format, picture colour reduction, the Format
// Brush's application, section breaks, columns and the sections page, table insertion, splitting,
// merging, deleting and cell alignment, and the table gridlines. The dialogs come from other subsystems through
// IObjectCommandHost.
#include <cstdint>
#include <utility>
#include <vector>

#include "dialogs/ObjectFormatModel.h"
#include "shell/CommandDispatcher.h"

class TDoc;
class TTablePropsModel;
struct TFormatBrush;
struct TSectFormat;

class IObjectCommandHost {
public:
  virtual ~IObjectCommandHost() = default;
  // The "Insert Table" and "Split Cells" dialogs on columns and rows; false when cancelled.
  virtual bool AskTableSize(int32_t command, int32_t& columns, int32_t& rows) = 0;
  // The "Delete Cells" dialog: true with left chosen (shift left) or not (shift up); false when
  // cancelled.
  virtual bool AskDeleteCells(bool& shiftLeft) = 0;
  // The "Insert Cells" dialog: true with down chosen or not.
  virtual bool AskInsertCells(bool& down) = 0;
  // The section the sections page highlights (index), -1 when none.
  virtual int32_t HighlightedSection() = 0;
  // The "Columns" dialog over the selection's common section format (kUndefined where the
  // sections differ) and the "Apply to" choice; false when cancelled.
  virtual bool EditColumns(TDoc& doc, TSectFormat& format, int32_t& applyTo) = 0;
  // The "Picture" dialog on the selected pictures' format records; false when cancelled.
  virtual bool EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info) = 0;
  // The "Table Properties" dialog over the model of the table's rows; true when confirmed (the
  // model's copies then hold the edits).
  virtual bool EditTableProperties(TTablePropsModel& model) = 0;
  // The other dialogs of the family (templates, the sections page's commands, the format
  // palette).
  virtual void ShowDialog(int32_t command) = 0;
  // Every document window lays itself out again (gridlines).
  virtual void UpdateDocWindows() = 0;
  // The keyboard focus goes back to the active document window.
  virtual void FocusDocument() = 0;
};

class TObjectCommandExecutor final : public ICommandRangeExecutor {
public:
  TObjectCommandExecutor(TCommandDispatcher& commands, IObjectCommandHost& host, TFormatBrush& brush);
  ~TObjectCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  // Deletes a section with its text; the last one leaves its formatting to the text before it.
  // One undoable operation.
  void DeleteSection(TDoc& doc, int32_t section);

private:
  void Run(TDoc& doc, int32_t command);
  void AlignCells(TDoc& doc, int32_t command);
  // 15000: the Picture dialog on the selected pictures, applied as one step (edit action 23).
  void FormatPictures(TDoc& doc);
  // 15600: the columns chosen go to the chosen sections as one step, in page layout.
  void EditColumns(TDoc& doc);
  // The Sections page's commands on its highlighted section: 15660 and 15675 caret into it (15660
  // leaves a caret already inside), 15661 select it, 15662 and 15663 merge it with the section
  // before or after it.
  void SectionPageCommand(TDoc& doc, int32_t command);
  // 16000: the dialog edits copies of the table's rows; OK formats them as one undoable step.
  void TableProperties(TDoc& doc);

  TCommandDispatcher& FCommands;
  IObjectCommandHost& FHost;
  TFormatBrush& FBrush;
  // The "Apply to" choice the columns dialog offers first: the last one taken.
  int32_t FColumnsApplyTo = 0;
};

// The cell alignment of 16120-16128: (vertical 0 top, 1 centre, 2 bottom; horizontal 0 left,
// 1 centred, 2 right).
std::pair<int32_t, int32_t> CellAlignmentOf(int32_t command);
// The kind of the section break whose mark the caret stands on (the caret taken to its
// paragraph's last character at most); -1 when the paragraph ends otherwise.
int32_t CaretSectionBreakKind(TDoc& doc);
// The cell alignment the cells that the selection (or the caret) touches share, in the terms of
// CellAlignmentOf; false outside a table or when they differ.
bool CommonCellAlignment(TDoc& doc, int32_t& vertical, int32_t& horizontal);
