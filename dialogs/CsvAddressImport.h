#pragma once
// Importing addresses from a CSV file a mail program exported: the file's lines with their
// separators ("," and ";") turned into CR, the column names of the header line, the columns
// chosen and the address line (row 0 to 5) each goes on, the template's boxes and their drag
// and drop, the record check and the address built from a record. Quotes get no special
// treatment: a quoted field keeps its quotes and a separator inside quotes still splits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/AddressBook.h"

inline constexpr const char* kInvalidCsvFile =
    "Quillora cannot import addresses from \"%s\" because it is not a valid CSV file, or it contains no "
    "information to import.";
// Bounds on what is taken from a file: lines beyond are not imported, a header's columns beyond
// are not offered.
inline constexpr size_t kMaxCsvLines = 100000;
inline constexpr size_t kMaxCsvColumns = 256;
inline constexpr int32_t kCsvRows = 6;  // rows 0 to 5 take drops

class TImportCSVModel {
public:
  // The file's bytes (a UTF-8 byte-order mark dropped); false when it is no valid CSV file: fewer
  // than two non-empty lines, or a header without a separator.
  bool Load(std::string_view bytes);

  std::vector<std::string> Lines;    // separators turned into CR; line 0 is the header
  std::vector<std::string> Columns;  // the header's column names
  std::vector<std::string> Chosen;   // chosen names in template order
  std::string CsvRowTemplate;        // one digit per chosen column: its row

  // The stored choice when every stored name is a column (an invalid template replaced), else
  // the English set, else the French set, else nothing.
  void Preselect(const std::string& storedNames, const std::string& storedTemplate);
  static bool IsValidTemplate(const std::string& rows, size_t count);
  // Chosen becomes the ticked columns in list order; the template is rebuilt.
  void SetTicked(const std::vector<bool>& ticked);
  std::vector<bool> Ticked() const;
  int32_t RowOf(size_t chosen) const;

  // The template's boxes, one per chosen column (template coordinates, before scrolling).
  struct TBox {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TBox&, const TBox&) = default;
  };
  std::vector<TBox> BoxRects;
  int32_t RowHeight = 16;
  int32_t TemplateWidth = 0;
  // The boxes for the text widths of the chosen names; then the records are checked.
  void BuildLayout(const std::function<int32_t(const std::string&)>& textWidth, int32_t rowHeight);
  void BuildLayout();  // with the widths last given

  // Records with content (only judged with 4 or more chosen columns).
  std::vector<bool> ValidRecord;
  bool FilterRecords = false;
  void CheckRecords();
  // The first record with content (the first record when none is marked), built.
  std::string Sample() const;
  std::string BuildCsvAddress(const std::string& record) const;

  // Drag and drop: the box under a point (-1 none); the target row and the boxes left of the
  // point in that row; the drop itself.
  int32_t BoxAt(int32_t x, int32_t y) const;
  bool DragOver(int32_t x, int32_t y);  // true when the drop place changed
  void Drop(int32_t dragIndex);
  int32_t DropRow = -1, DropCount = 0;
  int32_t DropX = 0;  // the point of the last DragOver
  // The drop caret: x and the top and bottom of the bar.
  int32_t CaretX() const;
  int32_t CaretTop() const;

  // One address per record (records without content left out when FilterRecords is set).
  TAddressList Result() const;
  // The chosen names as stored ("||" between them).
  std::string StoredNames() const;

private:
  void RebuildTemplate();
  std::vector<std::string> Fields(const std::string& record) const;
  std::function<int32_t(const std::string&)> FTextWidth;
};
