/*
 * Turns delimited text into address entries through a template that gives each chosen column a
 * row. `Load` fills `Lines` and `Columns`, `Preselect` or `SetTicked` sets the choice, and
 * `BuildLayout` then computes the boxes and marks the records, which the drag methods, `Sample`
 * and `Result` rely on. `Chosen` and `CsvRowTemplate` run in parallel, one digit per name, and the
 * digits must not decrease, because both the layout and the address builder walk them once from
 * front to back.
 */
#include "dialogs/CsvAddressImport.h"

#include <algorithm>
#include <cmath>

namespace csv_import_detail {

const char* const kEnglishNames[] = {"Name", "Home Street", "Home City", "Home Postal Code", "Home State",
                                     "Home Country/Region"};
const char* const kFrenchNames[] = {"Nom", "Rue (domicile)", "Ville (domicile)", "Code postal (domicile)",
                                    "Département (domicile)", "Pays/région (domicile)"};
const char* const kFrenchChosen[] = {"Nom", "Rue (domicile)", "Code postal (domicile)", "Ville (domicile)",
                                     "Pays/région (domicile)"};

// Keeps empty parts, so "a||b" split at "|" gives "a", "" and "b", and an empty text gives one
// empty part. The separator must not be empty, or the search would never advance.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace csv_import_detail

using namespace csv_import_detail;

bool TImportCSVModel::Load(std::string_view bytes) {
  Lines.clear();
  Columns.clear();
  Chosen.clear();
  CsvRowTemplate.clear();
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.remove_prefix(3);
  const std::string text = OutsideTextToUtf8(bytes);
  size_t start = 0;
  while (start < text.size() && Lines.size() < kMaxCsvLines) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Steps over the LF of a CR LF pair, so that a lone CR, a lone LF and the pair each end one
    // line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
    if (line.empty()) continue;
    // CR can stand for both separators because lines were cut at every CR, so none is left inside
    // one. "a,b;c" becomes three fields.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == ';'; }, '\r');
    Lines.push_back(std::move(line));
  }
  // On failure `Columns` is still empty from the start of the call, so only `Lines` needs
  // clearing.
  if (Lines.size() < 2 || Lines[0].find('\r') == std::string::npos) {
    Lines.clear();
    return false;
  }
  Columns = SplitAt(Lines[0], "\r");
  if (Columns.size() > kMaxCsvColumns) Columns.resize(kMaxCsvColumns);
  return true;
}

// "01123" passes for five columns; "0102" fails because a row goes back up. The first digit need
// not be 0.
bool TImportCSVModel::IsValidTemplate(const std::string& rows, size_t count) {
  if (rows.size() != count) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] < '0' || rows[i] > '5') return false;
    if (i > 0 && rows[i] < rows[i - 1]) return false;
  }
  return true;
}

void TImportCSVModel::Preselect(const std::string& storedNames, const std::string& storedTemplate) {
  const auto isColumn = [this](const std::string& name) {
    return std::find(Columns.begin(), Columns.end(), name) != Columns.end();
  };
  Chosen.clear();
  CsvRowTemplate.clear();
  if (!storedNames.empty()) {
    const std::vector<std::string> names = SplitAt(storedNames, "||");
    // One missing name rejects the whole stored choice, and the known header sets are tried
    // instead.
    if (std::all_of(names.begin(), names.end(), isColumn)) {
      Chosen = names;
      CsvRowTemplate = storedTemplate;
      if (!IsValidTemplate(CsvRowTemplate, Chosen.size())) {
        CsvRowTemplate.clear();
        // Two names per row, with the rest gathered on row 5: five names give "00112".
        for (size_t i = 0; i < Chosen.size(); ++i) CsvRowTemplate += static_cast<char>('0' + std::min<size_t>(5, i / 2));
      }
      return;
    }
  }
  if (std::all_of(std::begin(kEnglishNames), std::end(kEnglishNames), isColumn)) {
    Chosen.assign(std::begin(kEnglishNames), std::end(kEnglishNames));
    CsvRowTemplate = "011223";
  } else if (std::all_of(std::begin(kFrenchNames), std::end(kFrenchNames), isColumn)) {
    // All six French names must be present, but the state column is left out of the choice and the
    // postal code goes before the city, sharing row 2 with it.
    Chosen.assign(std::begin(kFrenchChosen), std::end(kFrenchChosen));
    CsvRowTemplate = "01223";
  }
}

// Puts the first name alone on row 0, pairs the following ones, and gives the last a row of its
// own: five names give "01123", six give "011223".
void TImportCSVModel::RebuildTemplate() {
  const size_t k = Chosen.size();
  CsvRowTemplate.clear();
  for (size_t i = 0; i < k; ++i) {
    if (i == 0)
      CsvRowTemplate += '0';
    else if (i + 1 < k)
      CsvRowTemplate += static_cast<char>('0' + std::min<size_t>(5, (i + 1) / 2));
    else
      CsvRowTemplate += static_cast<char>(CsvRowTemplate.back() + 1);
  }
}

void TImportCSVModel::SetTicked(const std::vector<bool>& ticked) {
  Chosen.clear();
  for (size_t i = 0; i < Columns.size() && i < ticked.size(); ++i)
    if (ticked[i]) Chosen.push_back(Columns[i]);
  RebuildTemplate();
}

// Columns are matched by name, so two header columns with the same name are reported ticked
// together.
std::vector<bool> TImportCSVModel::Ticked() const {
  std::vector<bool> ticked(Columns.size(), false);
  for (size_t i = 0; i < Columns.size(); ++i)
    ticked[i] = std::find(Chosen.begin(), Chosen.end(), Columns[i]) != Chosen.end();
  return ticked;
}

int32_t TImportCSVModel::RowOf(size_t chosen) const {
  return chosen < CsvRowTemplate.size() ? CsvRowTemplate[chosen] - '0' : 0;
}

void TImportCSVModel::BuildLayout(const std::function<int32_t(const std::string&)>& textWidth, int32_t rowHeight) {
  FTextWidth = textWidth;
  RowHeight = rowHeight;
  BuildLayout();
}

void TImportCSVModel::BuildLayout() {
  BoxRects.clear();
  TemplateWidth = 0;
  for (size_t i = 0; i < Chosen.size(); ++i) {
    TBox box;
    const int32_t row = RowOf(i);
    // A box starts at the left margin when its row differs from the previous one's, else 4 after
    // its neighbour. This relies on names of one row being adjacent in `Chosen`.
    box.Left = i == 0 || row != RowOf(i - 1) ? 10 : BoxRects.back().Right + 4;
    // With a row height of 16, row 2 runs from 50 to 66.
    box.Top = row * (RowHeight + 4) + 10;
    box.Right = box.Left + (FTextWidth ? FTextWidth(Chosen[i]) : static_cast<int32_t>(Chosen[i].size()) * 7) + 4;
    box.Bottom = box.Top + RowHeight;
    TemplateWidth = std::max(TemplateWidth, box.Right + 10);
    BoxRects.push_back(box);
  }
  CheckRecords();
}

std::vector<std::string> TImportCSVModel::Fields(const std::string& record) const {
  std::vector<std::string> fields = SplitAt(record, "\r");
  // Short records are padded with empty fields to the header's length; surplus fields stay.
  if (fields.size() < Columns.size()) fields.resize(Columns.size());
  return fields;
}

// A record has content when at least one chosen column is non-empty. Filtering is switched on only
// if records of both kinds exist, so a file whose chosen columns are all empty still yields its
// records.
void TImportCSVModel::CheckRecords() {
  ValidRecord.assign(Lines.size(), true);
  FilterRecords = false;
  if (Chosen.size() < 4) return;
  std::vector<size_t> indexes;
  for (const std::string& name : Chosen)
    indexes.push_back(static_cast<size_t>(std::find(Columns.begin(), Columns.end(), name) - Columns.begin()));
  bool some = false, none = false;
  for (size_t r = 1; r < Lines.size(); ++r) {
    const std::vector<std::string> fields = Fields(Lines[r]);
    const bool content = std::any_of(indexes.begin(), indexes.end(),
                                     [&](size_t i) { return i < fields.size() && !fields[i].empty(); });
    ValidRecord[r] = content;
    (content ? some : none) = true;
  }
  FilterRecords = some && none;
}

std::string TImportCSVModel::Sample() const {
  if (Lines.size() < 2) return {};
  // The size test covers a call made before the records have been checked.
  for (size_t r = 1; r < Lines.size(); ++r)
    if (r < ValidRecord.size() && ValidRecord[r]) return BuildCsvAddress(Lines[r]);
  return BuildCsvAddress(Lines[1]);
}

std::string TImportCSVModel::BuildCsvAddress(const std::string& record) const {
  if (Chosen.empty()) return {};
  const std::vector<std::string> fields = Fields(record);
  const auto value = [&](size_t chosen) -> const std::string& {
    // Static because the lambda returns a reference, which must outlive the call.
    static const std::string empty;
    const size_t index = static_cast<size_t>(std::find(Columns.begin(), Columns.end(), Chosen[chosen]) - Columns.begin());
    return index < fields.size() ? fields[index] : empty;
  };
  std::string text;
  for (int32_t k = 0; k < RowOf(0); ++k) text += "\r\n";
  text += value(0);
  for (size_t i = 1; i < Chosen.size(); ++i) {
    const int32_t step = RowOf(i) - RowOf(i - 1);
    // A skipped row gets a line holding one space, which survives the removal of empty lines
    // below. Names on rows 0 and 2 give "Ann", " " and "Paris", whereas a row in use whose fields
    // are all empty disappears.
    for (int32_t k = 0; k < step; ++k) text += k == 0 ? "\r\n" : " \r\n";
    const std::string& v = value(i);
    if (v.empty()) continue;
    // Separates values sharing a line, but adds nothing at the start of a line or after a value
    // that already ends in a space.
    if (!text.empty() && text.back() != '\n' && text.back() != ' ') text += ' ';
    text += v;
  }
  std::string address;
  for (const std::string& line : SplitAt(text, "\r\n"))
    if (!line.empty()) address += line + "\r\n";
  return address;
}

int32_t TImportCSVModel::BoxAt(int32_t x, int32_t y) const {
  for (size_t i = 0; i < BoxRects.size(); ++i) {
    const TBox& box = BoxRects[i];
    if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) return static_cast<int32_t>(i);
  }
  return -1;
}

// Picks the row whose top is nearest: with a row height of 16, y = 25 gives 0.75 and so row 1.
// `DropCount` is the number of boxes in that row whose centre lies left of x.
bool TImportCSVModel::DragOver(int32_t x, int32_t y) {
  const int32_t row =
      std::clamp(static_cast<int32_t>(std::lround(static_cast<double>(y - 10) / (RowHeight + 4))), 0, kCsvRows - 1);
  int32_t count = 0;
  for (size_t i = 0; i < BoxRects.size(); ++i)
    if (RowOf(i) == row && (BoxRects[i].Left + BoxRects[i].Right) / 2 < x) ++count;
  // Stored even when the drop place is unchanged, since `Drop` compares the dragged box's centre
  // with it.
  DropX = x;
  const bool changed = row != DropRow || count != DropCount;
  DropRow = row;
  DropCount = count;
  return changed;
}

// Before the first box the bar stands 2 left of the margin, otherwise in the middle of the 4-wide
// gap after the last counted box.
int32_t TImportCSVModel::CaretX() const {
  if (DropCount == 0) return 8;
  int32_t counted = 0;
  for (size_t i = 0; i < BoxRects.size(); ++i)
    if (RowOf(i) == DropRow && ++counted == DropCount) return BoxRects[i].Right + 2;
  return 8;
}

int32_t TImportCSVModel::CaretTop() const { return DropRow * (RowHeight + 4) + 7; }

void TImportCSVModel::Drop(int32_t dragIndex) {
  if (dragIndex < 0 || static_cast<size_t>(dragIndex) >= Chosen.size() || DropRow < 0) return;
  const size_t dragged = static_cast<size_t>(dragIndex);
  int32_t count = DropCount;
  // `DragOver` counted the dragged box as well if it lies left of the point in the target row. It
  // is about to be removed, so it must not count towards the insert position.
  if (RowOf(dragged) == DropRow && dragged < BoxRects.size() &&
      (BoxRects[dragged].Left + BoxRects[dragged].Right) / 2 < DropX)
    --count;
  const std::string name = Chosen[dragged];
  Chosen.erase(Chosen.begin() + static_cast<std::ptrdiff_t>(dragged));
  CsvRowTemplate.erase(dragged, 1);
  const char digit = static_cast<char>('0' + DropRow);
  if (Chosen.empty() || DropRow > RowOf(Chosen.size() - 1)) {
    Chosen.push_back(name);
    CsvRowTemplate += digit;
  } else {
    // Finds the first name on the target row or below it, then moves past the counted boxes. If
    // the row is empty, the name lands just before the later rows.
    size_t at = 0;
    while (at < Chosen.size() && RowOf(at) < DropRow) ++at;
    at = std::min(at + static_cast<size_t>(std::max(count, 0)), Chosen.size());
    Chosen.insert(Chosen.begin() + static_cast<std::ptrdiff_t>(at), name);
    CsvRowTemplate.insert(at, 1, digit);
  }
  // Moves all rows up when row 0 has been emptied. Dragging the only name of row 0 in "012" to the
  // front of row 1 gives "112", which becomes "001".
  while (!CsvRowTemplate.empty() && CsvRowTemplate[0] != '0')
    for (char& c : CsvRowTemplate) --c;
  BuildLayout();
}

TAddressList TImportCSVModel::Result() const {
  TAddressList result;
  for (size_t r = 1; r < Lines.size(); ++r) {
    if (FilterRecords && r < ValidRecord.size() && !ValidRecord[r]) continue;
    std::string address = BuildCsvAddress(Lines[r]);
    // A blank last line (a jump of rows with nothing after it) ends nothing.
    while (!address.empty() && (address.back() == '\r' || address.back() == '\n' || address.back() == ' '))
      address.pop_back();
    TEnvAddress entry;
    entry.Title = address.substr(0, address.find("\r\n"));
    // The number is the record's position after the header, so left-out records leave gaps in the
    // numbering.
    if (entry.Title.empty()) entry.Title = "Address " + std::to_string(r);
    entry.Title = CutToCharacters(entry.Title, kMaxAddressTitle);
    entry.Address = CutToCharacters(address, kMaxAddressText);
    result.push_back(std::move(entry));
  }
  return result;
}

// `Preselect` splits at the same "||". With nothing chosen the result is empty, which it takes as
// no stored choice.
std::string TImportCSVModel::StoredNames() const {
  std::string names;
  for (size_t i = 0; i < Chosen.size(); ++i) names += (i ? "||" : "") + Chosen[i];
  return names;
}
