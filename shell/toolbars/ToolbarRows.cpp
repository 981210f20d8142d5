/*
 * Decides which toolbars appear and lays their command lists out as rows of positioned controls.
 * FillToolbar calls FillRow repeatedly, each row going on at the NextPosition of the one before,
 * until the list is exhausted. FillRow places controls from left to right through AddButton and,
 * on the main row, takes some back with RemoveLast to make room for the closing buttons.
 * NextPlaceholderImage is carried from row to row and from call to call, so a new build has to
 * call ResetPlaceholders first.
 */
#include "shell/toolbars/ToolbarRows.h"

#include <algorithm>
#include <utility>

#include "shell/toolbars/ToolbarBoxes.h"

namespace {

constexpr int32_t kDropDownCommands[] = {100,  120,  200,  300,  1260, 3360, 3485,  4020,  3960,  3540,  3560, 3580,
                                         3600, 3620, 702,  704,  705,  12440, 12445, 15600, 9320, 9321, 9322, 12160};
constexpr int32_t kSeparatorWidth = 8;

}  // namespace

bool HasDropDown(int32_t command, bool dropDownMenus) {
  // These three are answered before the option is looked at, so turning drop-down menus off leaves
  // theirs in place.
  if (command == 702 || command == 704 || command == 705) return true;
  return dropDownMenus && std::find(std::begin(kDropDownCommands), std::end(kDropDownCommands), command) !=
                              std::end(kDropDownCommands);
}

bool IsToolbarShown(const TToolbarSettings& settings, int toolbar, bool alternativeShown, const TToolbarShowState& state) {
  if (state.FullScreenHidesToolbars) return false;
  // Toolbars 3 and 4 follow the document's mode alone; their Visible flag and lists are not
  // consulted.
  if (toolbar == 3) return state.HasDocument && state.InPrintPreview;
  if (toolbar == 4) return state.HasDocument && state.InHeaderFooter;
  if (toolbar < 0 || toolbar >= kStoredToolbarCount) return false;
  const TSingleToolbarSettings& single = settings.Toolbars[toolbar];
  return single.Visible && !single.ActiveCommands(alternativeShown).empty() &&
         !(state.HasDocument && state.InPrintPreview);
}

int HistoryToolbar(const TToolbarSettings& settings) {
  // Only the Visible flag counts here, so a visible toolbar with an empty list can be chosen.
  for (int i = kStoredToolbarCount - 1; i >= 0; --i)
    if (settings.Toolbars[i].Visible) return i;
  return -1;
}

std::vector<int32_t> WithHistoryButtons(const std::vector<int32_t>& commands) {
  std::vector<int32_t> result = commands;
  auto at = result.end();
  // The insertion point moves in front of a final switch button, which keeps that button last. A
  // list of 100, 120 becomes 100, 120, separator, 4546, 4547; an empty list gets the two buttons
  // without a separator.
  if (!result.empty() && result.back() == kSwitchToolbarsCommand) --at;
  std::vector<int32_t> inserted;
  if (at != result.begin() && *(at - 1) != kToolbarSeparator) inserted.push_back(kToolbarSeparator);
  inserted.push_back(kBackCommand);
  inserted.push_back(kForwardCommand);
  result.insert(at, inserted.begin(), inserted.end());
  return result;
}

// NextPlaceholderImage is declared before FEnvironment and so is initialized first, while the
// parameter has not yet been moved from.
TToolbarRowFill::TToolbarRowFill(TToolbarRowEnvironment environment)
    : NextPlaceholderImage(environment.FirstPlaceholderImage), FEnvironment(std::move(environment)) {}

int32_t TToolbarRowFill::ButtonWidth() const {
  return FEnvironment.ScaleToScreen(FEnvironment.LargeButtons ? 46 : 23);
}

bool TToolbarRowFill::IsPlaceholder(int32_t image) const {
  return image >= FEnvironment.FirstPlaceholderImage && image < FEnvironment.FirstPlaceholderImage + 6;
}

TToolbarRow TToolbarRowFill::FillRow(const std::vector<int32_t>& commands, int32_t position, int32_t width,
                                     bool popupRow) {
  const int32_t large = FEnvironment.LargeButtons ? 1 : 0;
  const auto count = static_cast<int32_t>(commands.size());
  TToolbarRow row;
  // An alias of the row's own position: when RemoveLast steps NextPosition back, p follows, and
  // the commands taken off are left for the next row.
  int32_t& p = row.NextPosition;
  p = std::max(position, 0);
  int32_t used = 1;
  while (p < count) {
    const int32_t command = commands[p];
    if (const TToolbarBoxKind* box = ToolbarBoxKind(command)) {
      const int32_t scaled = FEnvironment.ScaleToScreen(box->Width);
      const int32_t boxWidth = FEnvironment.BoxWidth ? FEnvironment.BoxWidth(command, scaled) : scaled;
      // The first control of a row is accepted even when it is too wide, so a box can never stall
      // the filling.
      if (!row.Controls.empty() && boxWidth + used + kBoxPanelMargin > width) break;
      row.Controls.push_back({command, TToolbarControlKind::Box, used, boxWidth + kBoxPanelMargin, 0, false});
      used += boxWidth + kBoxPanelMargin;
    } else if (!AddButton(row, used, commands, command, p, width, popupRow)) {
      break;
    }
    ++p;
  }
  row.Exhausted = p >= count;
  // Only a main row with commands left over gets the closing buttons. Controls are removed until
  // 12 units are free, or 24 with large buttons.
  if (!row.Exhausted && !popupRow) {
    while (!row.Controls.empty() && used + 12 + 12 * large > width) RemoveLast(row, used);
    const auto firstSwitch = std::find(commands.begin(), commands.end(), kSwitchToolbarsCommand);
    // The switch button is added here only if its list entry was not reached yet. It needs 35
    // units, or 70 with large buttons, which covers the more-commands button too. NextPosition
    // does not move for it; a pop-up row later passes over the entry.
    if (firstSwitch != commands.end() && firstSwitch - commands.begin() >= p) {
      while (!row.Controls.empty() && used + 35 + 35 * large > width) RemoveLast(row, used);
      AddButton(row, used, commands, kSwitchToolbarsCommand, -1, width, popupRow);
    }
    AddButton(row, used, commands, kMoreCommandsButton, -1, width, popupRow);
  }
  return row;
}

bool TToolbarRowFill::AddButton(TToolbarRow& row, int32_t& used, const std::vector<int32_t>& commands,
                                int32_t command, int32_t position, int32_t width, bool popupRow) {
  const int32_t large = FEnvironment.LargeButtons ? 1 : 0;
  const bool separator = command == kToolbarSeparator;
  const bool more = command == kMoreCommandsButton;
  const bool switchButton = command == kSwitchToolbarsCommand;
  int32_t image = FEnvironment.ImageIndexOf(command);
  // A command without a picture that the command manager knows borrows the next placeholder.
  if (image == -1 && !separator && !more && FEnvironment.HasHintText(command)) image = NextPlaceholderImage;

  const bool dropDown = !separator && !more && HasDropDown(command, FEnvironment.DropDownMenus);
  int32_t buttonWidth = ButtonWidth();
  // Half as wide again for the arrow, rounded down: 23 becomes 34.
  if (dropDown) buttonWidth = buttonWidth * 3 / 2;
  // An empty pop-up row takes its first button whatever its width, so every row makes progress.
  const bool fits = separator || more || (switchButton && popupRow) || buttonWidth + used <= width ||
                    (popupRow && row.Controls.empty());
  if (!fits) return false;
  // The ring of six advances only once the button fits, so a refused command gets the same picture
  // when the next row tries it again.
  if (image == NextPlaceholderImage && image != -1) {
    NextPlaceholderImage = NextPlaceholderImage == FEnvironment.FirstPlaceholderImage + 5
                               ? FEnvironment.FirstPlaceholderImage
                               : NextPlaceholderImage + 1;
  }
  // Returning true without adding a control makes the caller step past the entry.
  if (popupRow && (separator || switchButton)) return true;

  const bool atListEnd = position == -1 || position == static_cast<int32_t>(commands.size()) - 1;
  // These buttons stretch over the rest of the row. With width 300, small buttons and the last
  // control ending at 200, a switch button added at position -1 gets 88 and the more-commands
  // button the final 12.
  if (more || (switchButton && atListEnd)) {
    const int32_t right = row.Controls.empty() ? 0 : row.Controls.back().Left + row.Controls.back().Width;
    int32_t panelWidth = width - right;
    // Room stays for the more-commands button, also in a row that holds nothing else.
    if (switchButton && position == -1) panelWidth -= 12 + 12 * large;
    panelWidth = std::max(panelWidth, 0);
    row.Controls.push_back({command, more ? TToolbarControlKind::MoreCommands : TToolbarControlKind::SwitchButton,
                            right, panelWidth, std::max(0, image), false});
    used = right + panelWidth;
    return true;
  }
  if (separator) {
    const int32_t separatorWidth = FEnvironment.ScaleToScreen(kSeparatorWidth);
    row.Controls.push_back({command, TToolbarControlKind::Separator, used, separatorWidth, 0, false});
    used += separatorWidth;
    return true;
  }
  row.Controls.push_back({command, TToolbarControlKind::Button, used, buttonWidth, std::max(0, image), dropDown});
  used += buttonWidth;
  return true;
}

// Takes back one control and one list position, which match because on the main row each command
// consumed added exactly one control. A removed placeholder picture becomes the next one to hand
// out. The row must not be empty.
void TToolbarRowFill::RemoveLast(TToolbarRow& row, int32_t& used) {
  const TToolbarControl& last = row.Controls.back();
  used -= last.Width;
  if (last.Kind == TToolbarControlKind::Button && IsPlaceholder(last.ImageIndex)) NextPlaceholderImage = last.ImageIndex;
  row.Controls.pop_back();
  --row.NextPosition;
}

// The first pass always runs, so even an empty list yields one row, already exhausted.
std::vector<TToolbarRow> TToolbarRowFill::FillToolbar(const std::vector<int32_t>& commands, int32_t mainRowWidth,
                                                      int32_t popupRowWidth) {
  std::vector<TToolbarRow> rows;
  int32_t position = 0;
  do {
    const bool popupRow = !rows.empty();
    rows.push_back(FillRow(commands, position, popupRow ? popupRowWidth : mainRowWidth, popupRow));
    position = rows.back().NextPosition;
  } while (!rows.back().Exhausted);
  return rows;
}
