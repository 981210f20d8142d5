#pragma once
// The Options dialog's work, without widgets: a copy of the options that the pages edit, the
// rules that tie some of their boxes together, the colour schemes, and what OK, Cancel and
// "&Apply" do to the running program. The sub-dialogs that change things at once (font sizes,
// optional-message answers) are taken back by Cancel; nothing else reaches the live options
// before OK.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Colors.h"
#include "core/Options.h"
#include "core/Types.h"

// The pages, in their order.
enum TOptionsPage : int32_t { opGeneral = 0, opView, opEdit, opLoadSave, opColors, opSpellcheck, kOptionsPageCount };

// What the dialog asks of the running program.
class IOptionsEditorHost {
public:
  virtual ~IOptionsEditorHost() = default;
  // The font manager's favourite fonts.
  virtual std::vector<AnsiString> FavoriteFonts() = 0;
  virtual void SetFavoriteFonts(const std::vector<AnsiString>& fonts) = 0;
  // The options' current scheme (its text in "Colors2") becomes the palette's; documents,
  // toolbars and the Diruvid Ozovi repaint, with smartColors in force meanwhile.
  virtual void ApplyColorScheme(bool smartColors) = 0;
  // The changed options reach the rest of the program (the option store's ApplyOptions).
  virtual void ApplyOptions() = 0;
  // Toolbars are rebuilt (rebuild) or only refreshed; an open symbol window refreshes.
  virtual void RefreshToolbars(bool rebuild) = 0;
  // The active document is shown full screen.
  virtual bool FullScreen() = 0;
  virtual void RunCommand(int32_t command) = 0;
  // The main window accepts dropped files.
  virtual void SetFileDropTarget(bool accept) = 0;
  // The option store writes the options into an ini file; 0, else the errno of the failure.
  virtual int SaveToIniFile(const TOptions& options, const std::string& fileName) = 0;
};

class TOptionsEditorModel {
public:
  TOptionsEditorModel(TOptions& live, IOptionsEditorHost& host);

  // The edited copy; the pages read and write it directly where no rule ties boxes together.
  TOptions Copy;

  // "Special symbols:" boxes 0-5 (tab characters ... automatic note marks) and "&All".
  bool SpecialSymbol(int index) const;
  void SetSpecialSymbol(int index, bool checked);
  bool AllSpecialSymbols() const;
  void SetAllSpecialSymbols(bool checked);
  // "\"Full Screen\" mode hides:" boxes 0-7 (main menu ... Windows taskbar): a checked box
  // clears the element's bit.
  bool FullScreenHides(int index) const;
  void SetFullScreenHides(int index, bool checked);
  // The spellcheck page's bits of "Flags2" (0-4, 6, 8); as-you-type (bit 7) has its own rule.
  bool SpellFlag(int32_t bit) const;
  void SetSpellFlag(int32_t bit, bool checked);
  bool SpellAsYouType() const;
  // Switching as-you-type may ask about Zidad Uvud (which needs it). The box's state afterwards:
  // unchecking and answering No keeps it checked.
  bool SetSpellAsYouType(bool checked);
  // "&Safeguard every": 3 minutes when checked, 0 (off) when not.
  bool Safeguard() const { return Copy.LoadSave.AutoSave > 0; }
  void SetSafeguard(bool checked);
  // "Use M&y Favorite Fonts only".
  void SetFavoriteFontsOnly(bool checked);
  // The stored optional-message answers, edited in place by "Option&al Messages..." (Cancel gives
  // the ones before back, as it does for answers given to questions while the dialog is open).
  std::vector<uint8_t>& OptionalMessageAnswers() { return FLive.Internal.OptMsgs; }

  // The favourite fonts being edited ("My Fa&vorite Fonts...").
  std::vector<AnsiString> FavoriteFonts;
  bool FavoriteFontsChanged = false;
  void SetFavoriteFonts(std::vector<AnsiString> fonts);

  // ---- colour schemes: the 17 built-in ones, then the user's
  struct TSchemeEntry {
    AnsiString Name;
    TColorScheme Scheme;
  };
  const std::vector<TSchemeEntry>& Schemes() const { return FSchemes; }
  bool IsBuiltinScheme(int index) const;
  const TColorScheme& Edited() const { return FEdited; }
  // The scheme whose colours equal the edited ones (the one selected before first), -1 for none.
  int SelectedScheme() const { return FSelected; }
  void ChooseScheme(int index);
  // color -1: the item's default.
  void SetItemColor(int item, int32_t color);
  // "Sa&ve As...": the name proposed, the check of a typed name (refusals are shown), the save.
  AnsiString ProposedSchemeName() const;
  bool CheckSchemeName(const AnsiString& name) const;
  bool SaveSchemeAs(const AnsiString& name);
  // "&Delete" of the selected scheme; built-in ones are refused with a message.
  bool DeleteSelectedScheme();
  // "&Apply": the edited scheme becomes the program's at once.
  void ApplyColors();
  bool ColorsApplied() const { return FColorsApplied; }

  // "Save to File...": the copy as an ini file; false (reported) when it could not be written.
  bool SaveToFile(const std::string& fileName);
  // "Load from File...": asks, then queues a run of the program with the file's settings; true
  // when the dialog is to close (as Cancel) and the program to exit.
  bool LoadFromFile(const std::string& fileName);
  bool ExitRequested() const { return FExitRequested; }

  // OK: the copy becomes the options and the program takes them.
  void Accept();
  // Cancel: what sub-dialogs and "&Apply" changed at once is put back.
  void Cancel();

private:
  void ShowScheme();

  TOptions& FLive;
  IOptionsEditorHost& FHost;
  std::vector<int32_t> FKeptFontSizes;
  std::vector<uint8_t> FKeptOptMsgs;
  AnsiString FKeptColors;
  std::vector<TSchemeEntry> FSchemes;
  TColorScheme FEdited;
  int FSelected = -1;
  AnsiString FLastUserScheme;
  bool FColorsApplied = false;
  bool FExitRequested = false;
};

// The measurement systems of the "&Measurement system:" box, by index.
extern const char* const kMeasurementNames[5];
// The remembered page and colour item between openings (not stored).
struct TOptionsEditorMemory {
  int32_t Page = opGeneral;
  int32_t ColorItem = 0;
};
TOptionsEditorMemory& OptionsEditorMemory();
