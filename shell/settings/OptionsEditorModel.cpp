/*
 * Edits a copy of the live options, plus a working colour scheme held beside it, and moves both
 * into the live options on Accept. The constructor keeps the live font sizes, message answers and
 * colours, so Cancel can put them back if they were changed while the dialog was open. Colour
 * changes go to FEdited, and ShowScheme then looks for the listed scheme that equals it. Schemes
 * share one list with the built-in ones first, so an index below kBuiltinColorSchemeCount marks a
 * scheme that must not be overwritten or deleted.
 */
#include "shell/settings/OptionsEditorModel.h"

#include <algorithm>
#include <cstring>

#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/TextRoutines.h"
#include "shell/desktop/ProgramRestart.h"
#include "shell/settings/BuiltinColorSchemes.h"

namespace {

constexpr int32_t kSpellAsYouTypeBit = 0x80;
// Always written: the checker's own setting that the dialog does not show.
constexpr int32_t kSpellAlwaysSet = 0x20;
constexpr int32_t kFullScreenCommand = 7000, kExitCommand = 360;
constexpr uint8_t kMsgDisableZidadUvud = 40, kMsgEnableZidadUvud = 41;


}  // namespace

const char* const kMeasurementNames[5] = {"Centimeters", "Inches", "Points", "Picas", "Millimeters"};

// The static is built on the first call and lives until the program ends; callers get a reference,
// so what they write is still there at the next opening.
TOptionsEditorMemory& OptionsEditorMemory() {
  static TOptionsEditorMemory memory;
  return memory;
}

// Copy and FavoriteFonts are declared before FLive and FHost and so are initialised first; the
// initialisers therefore read the parameters, not the members.
TOptionsEditorModel::TOptionsEditorModel(TOptions& live, IOptionsEditorHost& host)
    : Copy(live), FavoriteFonts(host.FavoriteFonts()), FLive(live), FHost(host),
      FKeptFontSizes(live.General.FontSizes), FKeptOptMsgs(live.Internal.OptMsgs), FKeptColors(live.Colors.Colors2) {
  for (int i = 0; i < kBuiltinColorSchemeCount; ++i) FSchemes.push_back({kBuiltinColorSchemes[static_cast<size_t>(i)].Name, BuiltinColorScheme(i)});
  for (const TUserColorScheme& user : live.Colors.UserSchemes) {
    TColorScheme scheme;
    scheme.Name = user.Name;
    scheme.LoadFromText(user.Data);
    FSchemes.push_back({user.Name, scheme});
  }
  // The edited colours come from the live text, not from a listed scheme, so they may match none;
  // FSelected then stays -1.
  FEdited.LoadFromText(live.Colors.Colors2);
  ShowScheme();
}

// ---- bits

bool TOptionsEditorModel::SpecialSymbol(int index) const { return (Copy.View.SpecSymbTypesEx >> index) & 1; }

// Only the six low bits follow the boxes; bits 6 and 7 are set on each write. With all boxes
// checked (0xFF), unchecking index 2 gives 0x3F & ~4 = 0x3B, stored as 0xFB.
void TOptionsEditorModel::SetSpecialSymbol(int index, bool checked) {
  int32_t shown = Copy.View.SpecSymbTypesEx & 0x3F;
  shown = checked ? shown | (1 << index) : shown & ~(1 << index);
  // 255 less the bits of the unchecked boxes.
  Copy.View.SpecSymbTypesEx = 0xC0 | shown;
}

bool TOptionsEditorModel::AllSpecialSymbols() const { return (Copy.View.SpecSymbTypesEx & 0x3F) == 0x3F; }

void TOptionsEditorModel::SetAllSpecialSymbols(bool checked) { Copy.View.SpecSymbTypesEx = checked ? 0xFF : 0xC0; }

bool TOptionsEditorModel::FullScreenHides(int index) const { return ((Copy.View.FS_GUI >> index) & 1) == 0; }

// The sense is inverted: from 0, unchecking index 3 stores 8 and checking it again brings back 0.
// Bits above the low eight are dropped.
void TOptionsEditorModel::SetFullScreenHides(int index, bool checked) {
  int32_t kept = Copy.View.FS_GUI & 0xFF;
  kept = checked ? kept & ~(1 << index) : kept | (1 << index);
  Copy.View.FS_GUI = kept;
}

bool TOptionsEditorModel::SpellFlag(int32_t bit) const { return (Copy.SpellFlags2 & bit) != 0; }

// kSpellAlwaysSet is added last, so it survives even a call that clears that very bit.
void TOptionsEditorModel::SetSpellFlag(int32_t bit, bool checked) {
  Copy.SpellFlags2 = (checked ? Copy.SpellFlags2 | bit : Copy.SpellFlags2 & ~bit) | kSpellAlwaysSet;
}

bool TOptionsEditorModel::SpellAsYouType() const { return SpellFlag(kSpellAsYouTypeBit); }

// On unchecking, any answer but Yes returns before anything is changed. On checking, the question
// comes only if the flag was off, and the flag is set whatever the answer; Yes merely turns
// ZidadUvud on as well. ZidadUvud_AutoDisabled records that ZidadUvud was switched off here and
// not by its own box.
bool TOptionsEditorModel::SetSpellAsYouType(bool checked) {
  TEditOptions& edit = Copy.Edit;
  if (!checked && edit.ZidadUvud) {
    if (ShowOptionalMessage(OptionalMessageText(kMsgDisableZidadUvud), mtConfirmation, kMsgDisableZidadUvud) != mrYes)
      return SpellAsYouType();
    edit.ZidadUvud = false;
    edit.ZidadUvud_AutoDisabled = true;
  } else if (checked && !SpellAsYouType() && !edit.ZidadUvud) {
    if (ShowOptionalMessage(OptionalMessageText(kMsgEnableZidadUvud), mtConfirmation, kMsgEnableZidadUvud) == mrYes) {
      edit.ZidadUvud = true;
      edit.ZidadUvud_AutoDisabled = false;
    }
  }
  SetSpellFlag(kSpellAsYouTypeBit, checked);
  return checked;
}

void TOptionsEditorModel::SetSafeguard(bool checked) { Copy.LoadSave.AutoSave = checked ? 3 : 0; }

// The comparison must come before the assignment. Switching the box back does not clear
// FavoriteFontsChanged, so Accept still rebuilds the toolbars.
void TOptionsEditorModel::SetFavoriteFontsOnly(bool checked) {
  if (Copy.General.FavFonts != checked) FavoriteFontsChanged = true;
  Copy.General.FavFonts = checked;
}

void TOptionsEditorModel::SetFavoriteFonts(std::vector<AnsiString> fonts) {
  FavoriteFonts = std::move(fonts);
  FavoriteFontsChanged = true;
}

// ---- colour schemes

bool TOptionsEditorModel::IsBuiltinScheme(int index) const { return index >= 0 && index < kBuiltinColorSchemeCount; }

// A selection that still equals the edited colours is kept, so of two schemes with the same
// colours the chosen one stays selected; otherwise the first match wins. The range check in equal
// makes an FSelected of -1 acceptable here.
void TOptionsEditorModel::ShowScheme() {
  const auto equal = [this](int index) {
    return index >= 0 && index < static_cast<int>(FSchemes.size()) &&
           TColorManager::SameSchemeColors(FSchemes[static_cast<size_t>(index)].Scheme, FEdited);
  };
  if (!equal(FSelected)) {
    FSelected = -1;
    for (int i = 0; i < static_cast<int>(FSchemes.size()) && FSelected < 0; ++i)
      if (equal(i)) FSelected = i;
  }
  // The name outlasts the match: after a user scheme is edited away from its saved colours,
  // ProposedSchemeName still offers it, and saving under it updates that scheme.
  if (FSelected >= kBuiltinColorSchemeCount) FLastUserScheme = FSchemes[static_cast<size_t>(FSelected)].Name;
}

void TOptionsEditorModel::ChooseScheme(int index) {
  if (index < 0 || index >= static_cast<int>(FSchemes.size())) return;
  FEdited.Assign(FSchemes[static_cast<size_t>(index)].Scheme);
  // Set before ShowScheme, which would otherwise settle on an earlier scheme with the same
  // colours.
  FSelected = index;
  ShowScheme();
}

void TOptionsEditorModel::SetItemColor(int item, int32_t color) {
  if (item < 0 || item >= kColorSchemeSlots) return;
  FEdited.Colors[static_cast<size_t>(item)] = color;
  ShowScheme();
}

AnsiString TOptionsEditorModel::ProposedSchemeName() const {
  if (!FLastUserScheme.empty()) return FLastUserScheme;
  // Takes the lowest free number: with "Color Scheme 1" and "Color Scheme 3" listed, the result is
  // "Color Scheme 2". The list is finite, so the loop ends.
  for (int number = 1;; ++number) {
    const AnsiString name = "Color Scheme " + std::to_string(number);
    if (std::none_of(FSchemes.begin(), FSchemes.end(), [&](const TSchemeEntry& entry) { return entry.Name == name; }))
      return name;
  }
}

bool TOptionsEditorModel::CheckSchemeName(const AnsiString& name) const {
  if (name.empty()) {
    ShowInfoMsg("Please specify name for the color scheme.");
    return false;
  }
  for (int i = 0; i < kBuiltinColorSchemeCount; ++i)
    if (name == kBuiltinColorSchemes[static_cast<size_t>(i)].Name) {
      ShowInfoMsg(FillIn("\"%s\" is the name of a built-in color scheme of Quillora.\rYou cannot modify built-in color schemes.", name));
      return false;
    }
  return true;
}

bool TOptionsEditorModel::SaveSchemeAs(const AnsiString& name) {
  if (!CheckSchemeName(name)) return false;
  // The search starts after the built-in schemes, whose names CheckSchemeName has already refused.
  // A user scheme of the same name is overwritten without a question.
  for (size_t i = kBuiltinColorSchemeCount; i < FSchemes.size(); ++i)
    if (FSchemes[i].Name == name) {
      FSchemes[i].Scheme.Assign(FEdited);
      FSelected = static_cast<int>(i);
      ShowScheme();
      return true;
    }
  TColorScheme scheme = FEdited;
  scheme.Name = name;
  FSchemes.push_back({name, scheme});
  FSelected = static_cast<int>(FSchemes.size()) - 1;
  ShowScheme();
  return true;
}

bool TOptionsEditorModel::DeleteSelectedScheme() {
  if (FSelected < 0) return false;
  if (IsBuiltinScheme(FSelected)) {
    ShowInfoMsg("The built-in color schemes of Quillora cannot be deleted.");
    return false;
  }
  // Otherwise ProposedSchemeName would go on offering the name of a scheme that is gone.
  if (FSchemes[static_cast<size_t>(FSelected)].Name == FLastUserScheme) FLastUserScheme.clear();
  FSchemes.erase(FSchemes.begin() + FSelected);
  // After the erase the old index would name the following scheme or lie past the end, so it is
  // dropped before ShowScheme searches again.
  FSelected = -1;
  ShowScheme();
  return true;
}

// The text is stored first because the host takes the scheme from Colors2. FKeptColors is left
// alone, so Cancel returns to the colours from the dialog's opening however often this ran.
void TOptionsEditorModel::ApplyColors() {
  FLive.Colors.Colors2 = FEdited.SaveToText();
  FHost.ApplyColorScheme(Copy.Colors.SmrtClrs);
  FColorsApplied = true;
}

// ---- files

bool TOptionsEditorModel::SaveToFile(const std::string& fileName) {
  // Copy.Colors still holds the scheme texts from the opening, so the current ones are filled in
  // on a second copy; neither Copy nor the live options change.
  TOptions saved = Copy;
  saved.Colors.Colors2 = FEdited.SaveToText();
  saved.Colors.UserSchemes.clear();
  for (size_t i = kBuiltinColorSchemeCount; i < FSchemes.size(); ++i)
    saved.Colors.UserSchemes.push_back({FSchemes[i].Name, FSchemes[i].Scheme.SaveToText()});
  const int error = FHost.SaveToIniFile(saved, fileName);
  if (error != 0) {
    ShowErrorMsg(FillIn("Cannot write file \"%s\".", fileName) + " " + std::strerror(error));
    return false;
  }
  return true;
}

bool TOptionsEditorModel::LoadFromFile(const std::string& fileName) {
  if (ShowMessageDlg(FillIn("Do you want to load the settings from \"%s\", and restart Quillora?", fileName), mtConfirmation,
                     mbYesNo) != mrYes)
    return false;
  // The file is one argument of its own: nothing in its name can add a switch.
  QueueProgramRestart({"-lsi", "-sfn", fileName});
  FExitRequested = true;
  return true;
}

// ---- closing

void TOptionsEditorModel::Accept() {
  if (FavoriteFontsChanged) FHost.SetFavoriteFonts(FavoriteFonts);
  // Read before View is replaced below, as the test near the end needs the old value.
  const int32_t fullScreenBefore = FLive.View.FS_GUI;
  // The pages' sections replace the live ones; what other windows changed meanwhile (histories,
  // placements) and what the sub-dialogs set at once (font sizes, message answers) stay.
  std::vector<int32_t> fontSizes = std::move(FLive.General.FontSizes);
  FLive.General = Copy.General;
  FLive.General.FontSizes = std::move(fontSizes);
  FLive.View = Copy.View;
  FLive.View.SpecSymbTypesEx = 0xC0 | (Copy.View.SpecSymbTypesEx & 0x3F);
  FLive.View.FS_GUI = Copy.View.FS_GUI & 0xFF;
  FLive.Edit = Copy.Edit;
  FLive.LoadSave = Copy.LoadSave;
  FLive.SpellFlags2 = Copy.SpellFlags2 | kSpellAlwaysSet;
  FLive.Colors.SmrtClrs = Copy.Colors.SmrtClrs;
  FLive.Colors.Colors2 = FEdited.SaveToText();
  FLive.Colors.UserSchemes.clear();
  for (size_t i = kBuiltinColorSchemeCount; i < FSchemes.size(); ++i)
    FLive.Colors.UserSchemes.push_back({FSchemes[i].Name, FSchemes[i].Scheme.SaveToText()});
  FHost.ApplyColorScheme(FLive.Colors.SmrtClrs);
  FHost.ApplyOptions();
  // Font sizes bypass Copy, so a change to them shows only by comparing the live list with the one
  // kept at construction.
  FHost.RefreshToolbars(FavoriteFontsChanged || FLive.General.FontSizes != FKeptFontSizes);
  // A new choice of hidden elements concerns the screen at once only if full screen is on, so
  // otherwise no command is sent.
  if (FHost.FullScreen() && FLive.View.FS_GUI != fullScreenBefore) {
    FHost.RunCommand(kFullScreenCommand);
    FHost.RunCommand(kFullScreenCommand);
  }
  FHost.SetFileDropTarget(FLive.Edit.DragDrop);
}

void TOptionsEditorModel::Cancel() {
  FLive.General.FontSizes = FKeptFontSizes;
  FLive.Internal.OptMsgs = FKeptOptMsgs;
  // The colours are repainted only if ApplyColors ran. The live SmrtClrs is passed because
  // ApplyColors used the copy's value without storing it.
  if (FColorsApplied) {
    FLive.Colors.Colors2 = FKeptColors;
    FHost.ApplyColorScheme(FLive.Colors.SmrtClrs);
    FColorsApplied = false;
  }
}
