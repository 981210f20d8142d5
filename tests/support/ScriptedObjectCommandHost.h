#pragma once
// The object family's dialogs as a test scripts them: every dialog cancels unless given an
// answer; what the table and Columns dialogs were offered, the other dialogs asked for and the
// window refreshes are kept.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "document/Section.h"
#include "shell/commands/ObjectCommands.h"

namespace testsupport {

class TScriptedObjectCommandHost final : public IObjectCommandHost {
public:
  bool AskTableSize(int32_t, int32_t& columns, int32_t& rows) override {
    Proposed = {columns, rows};
    if (!TableSize) return false;
    columns = TableSize->first;
    rows = TableSize->second;
    return true;
  }
  bool AskDeleteCells(bool& shiftLeft) override {
    if (!DeleteShiftsLeft) return false;
    shiftLeft = *DeleteShiftsLeft;
    return true;
  }
  bool AskInsertCells(bool& down) override {
    if (!InsertShiftsDown) return false;
    down = *InsertShiftsDown;
    return true;
  }
  int32_t HighlightedSection() override { return Section; }
  bool EditColumns(TDoc&, TSectFormat& format, int32_t& applyTo) override {
    OfferedColumns = format;
    return Columns && Columns(format, applyTo);
  }
  bool EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info) override {
    OfferedPictures = records;
    OfferedInfo = info;
    return PictureFormat && PictureFormat(records);
  }
  bool EditTableProperties(TTablePropsModel& model) override {
    ++TablePropertiesShown;
    return TableProperties && TableProperties(model);
  }
  void ShowDialog(int32_t command) override { Dialogs.push_back(command); }
  void UpdateDocWindows() override { ++Relayouts; }
  void FocusDocument() override { ++Focused; }

  // Columns and rows the table dialogs answer with; none: cancelled.
  std::optional<std::pair<int32_t, int32_t>> TableSize;
  std::pair<int32_t, int32_t> Proposed;
  std::optional<bool> DeleteShiftsLeft, InsertShiftsDown;
  int32_t Section = -1;
  // The Columns dialog's change of the format and "Apply to"; none: cancelled.
  std::function<bool(TSectFormat& format, int32_t& applyTo)> Columns;
  TSectFormat OfferedColumns{};
  // The Picture dialog's change of the records; none: cancelled.
  std::function<bool(std::vector<TPictureFormatRecord>& records)> PictureFormat;
  std::vector<TPictureFormatRecord> OfferedPictures;
  TPictureInfo OfferedInfo;
  // What "Table Properties" does with its model before OK; none: cancelled.
  std::function<bool(TTablePropsModel& model)> TableProperties;
  int TablePropertiesShown = 0;
  std::vector<int32_t> Dialogs;
  int Relayouts = 0;
  int Focused = 0;
};

}  // namespace testsupport
