#pragma once
// The Format Palette page without its widgets: the highlighted format, and what the page's
// commands do to the program's palette (add, edit, rename, bind a key, delete, move, restore the
// built-in set, apply) with the rules for the highlight after each, the popup descriptions and
// which commands are open. What the page asks of the program (questions, the format dialogs,
// the name and hot-key editors, commands and the focus) goes through IFormatPalManagerHost.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TFormatPalette;

class IFormatPalManagerHost {
public:
  virtual ~IFormatPalManagerHost() = default;
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The Font Format dialog on a pattern (the format palette's help topic); true on OK.
  virtual bool EditFont(TCharFormat& format) = 0;
  // The Paragraph Format dialog on a pattern within a page's text width and height.
  virtual bool EditParagraph(TParFormat& format, int32_t textWidth, int32_t pageHeight) = 0;
  // The string dialog captioned "Format Name", which keeps itself open while validate refuses
  // (validate shows its own message).
  virtual bool EditName(AnsiString& name, const std::function<bool(const AnsiString&)>& validate) = 0;
  // The hot-key dialog for a command text, single keys only; key 0 is none.
  virtual bool EditHotKey(const AnsiString& commandText, uint32_t& key) = 0;
  virtual void ShowInformation(const std::string& text) = 0;
  // Mouse tool 2, the Format Brush.
  virtual bool FormatBrushOn() = 0;
  virtual void ExecuteCommand(int32_t command) = 0;
  // ApplyFormatPaletteItem of the style (the palette format counted from 1).
  virtual void ApplyItem(int32_t styleIndex) = 0;
  // The copied formats changed: command states and toolbars are refreshed.
  virtual void RefreshCommandStates() = 0;
  virtual void FocusDocument() = 0;
};

class TFormatPalManagerModel {
public:
  TFormatPalManagerModel(TFormatPalette& palette, IFormatPalManagerHost& host);

  // The page's commands.
  static constexpr int32_t kAddFormat = 15800, kEditFont = 15811, kEditParagraph = 15812, kEditName = 15813,
                           kEditHotKey = 15814, kDelete = 15820, kRestore = 15825, kApply = 15830;

  TFormatPalette& Palette() const { return FPalette; }
  // Formats listed (the base style left out).
  int32_t ItemCount() const;
  // The highlighted format counted from 0; -1 when none.
  int32_t Selected() const;
  void Select(int32_t item);

  // A new "Format n" with the character format (all unset without one), highlighted.
  int32_t AddFormat(const TCharFormat* format);
  // 15811 .. 15814 on the highlighted format; true when the sub-dialog took a change.
  bool EditItem(int32_t command);
  // The name of the highlighted format: true when it may be taken, else the refusal is shown.
  bool ValidateName(const AnsiString& name);
  // 15820 after the question: the highlight stays at its place, or goes to the new last format.
  bool DeleteItem();
  // 15825 after the question: the built-in set, the first format highlighted.
  bool RestoreDefault();
  // The highlighted format one place up (-1) or down (+1); false at either end.
  bool MoveItem(int32_t delta);
  // 15830 and the double-click: the Format Brush switched off when on, else the highlighted
  // format applied.
  void ApplyItem();
  // A click: with the Format Brush on the format is loaded into it; else only the highlight.
  void ItemClick(int32_t item);
  void ItemDblClick();

  // Told after every change of the palette or the highlight the page did not start itself.
  std::function<void()> OnChanged;

  // Runs one of the page's commands; false for another number.
  bool ExecuteCommand(int32_t command);
  bool CommandEnabled(int32_t command) const;
  bool UpEnabled() const { return Selected() > 0; }
  bool DownEnabled() const { return Selected() >= 0 && Selected() < ItemCount() - 1; }

  // "Popup descriptions" (stored as the Internal option FmtPal_ShowDesc).
  static bool ShowDescriptions();
  static void SetShowDescriptions(bool show);
  // The hint over a format: its description with a capital first letter, and its hot key.
  AnsiString Hint(int32_t item) const;

private:
  int32_t StyleOf(int32_t item) const { return item + 1; }

  TFormatPalette& FPalette;
  IFormatPalManagerHost& FHost;
  int32_t FSelected = 0;
};

// The page the program shows, for the object commands and their states; nullptr: none made yet.
TFormatPalManagerModel* FormatPalettePage();
void SetFormatPalettePage(TFormatPalManagerModel* page);
