#pragma once
// How a toolbar's command list becomes rows of controls: the first row on the main window ends
// with the switch-toolbars button and a more-commands button when commands remain, which go into
// narrower rows of the toolbar's pop-up. Which toolbars are shown, and where the history buttons go.
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/toolbars/ToolbarSettings.h"

// Pseudo-commands of the rows.
inline constexpr int32_t kSwitchToolbarsCommand = 6263;
inline constexpr int32_t kMoreCommandsButton = 2000000000;
inline constexpr int32_t kBackCommand = 4546, kForwardCommand = 4547;

// Whether the command's button carries a drop-down: always for the Format Brush and the two
// colour tools, for the other drop-down commands only with the option on.
bool HasDropDown(int32_t command, bool dropDownMenus);

struct TToolbarShowState {
  bool FullScreenHidesToolbars = false;  // full screen without its toolbars
  bool HasDocument = false;
  bool InPrintPreview = false;
  bool InHeaderFooter = false;
};
bool IsToolbarShown(const TToolbarSettings& settings, int toolbar, bool alternativeShown, const TToolbarShowState& state);

// The toolbar that takes Back and Forward: the last visible stored one, or -1.
int HistoryToolbar(const TToolbarSettings& settings);
// The list with Back and Forward before its final switch-toolbars entry (else at its end), after a
// separator unless one is there already.
std::vector<int32_t> WithHistoryButtons(const std::vector<int32_t>& commands);

enum class TToolbarControlKind { Button, Separator, Box, SwitchButton, MoreCommands };

struct TToolbarControl {
  int32_t Command = 0;
  TToolbarControlKind Kind = TToolbarControlKind::Button;
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t ImageIndex = 0;  // buttons and the switch button
  bool DropDown = false;
};

struct TToolbarRow {
  std::vector<TToolbarControl> Controls;
  int32_t NextPosition = 0;  // where the next row goes on in the list
  bool Exhausted = false;
};

// What the fill needs to know about commands and the screen.
struct TToolbarRowEnvironment {
  bool LargeButtons = false;
  bool DropDownMenus = true;
  std::function<int32_t(int32_t)> ScaleToScreen;  // pixels at 96 dots per inch to the screen's
  std::function<int32_t(int32_t)> ImageIndexOf;   // -1: no picture
  std::function<bool(int32_t)> HasHintText;       // the command manager knows the command
  int32_t FirstPlaceholderImage = 0;              // six pictures for commands without their own
  // The screen width of a toolbar box whose kind asks for the given (scaled) width: wider when
  // the screen's controls need more room to show the box's text; unset: the width asked for.
  std::function<int32_t(int32_t command, int32_t width)> BoxWidth;
};

class TToolbarRowFill {
public:
  explicit TToolbarRowFill(TToolbarRowEnvironment environment);

  // A build starts handing out the placeholder pictures from the first again.
  void ResetPlaceholders() { NextPlaceholderImage = FEnvironment.FirstPlaceholderImage; }
  // One row from the list position on. Row 0 lies on the main window; pop-up rows take no
  // separators and no switch button, and always take their first command.
  TToolbarRow FillRow(const std::vector<int32_t>& commands, int32_t position, int32_t width, bool popupRow);
  // Row 0, then pop-up rows until the list is exhausted.
  std::vector<TToolbarRow> FillToolbar(const std::vector<int32_t>& commands, int32_t mainRowWidth, int32_t popupRowWidth);

  int32_t NextPlaceholderImage;

private:
  int32_t ButtonWidth() const;
  bool AddButton(TToolbarRow& row, int32_t& used, const std::vector<int32_t>& commands, int32_t command,
                 int32_t position, int32_t width, bool popupRow);
  void RemoveLast(TToolbarRow& row, int32_t& used);
  bool IsPlaceholder(int32_t image) const;

  TToolbarRowEnvironment FEnvironment;
};
