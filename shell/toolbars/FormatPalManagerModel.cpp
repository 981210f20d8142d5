/*
 * Carries out the Format Palette page's commands on the palette it is given and keeps the
 * highlight valid after each. ExecuteCommand sends a command number to the matching method and
 * then calls OnChanged; dialogs, questions and program commands go through the host. Items count
 * from 0 while palette formats count from 1, because format 0 is the base style, and StyleOf
 * converts the one into the other. The methods read the highlight through Selected, which corrects
 * a stale FSelected.
 */
#include "shell/toolbars/FormatPalManagerModel.h"

#include <algorithm>
#include <cctype>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace {

// Not owned: whoever sets the page has to clear it before the page is destroyed.
TFormatPalManagerModel* gPage = nullptr;

}  // namespace

TFormatPalManagerModel* FormatPalettePage() { return gPage; }
void SetFormatPalettePage(TFormatPalManagerModel* page) { gPage = page; }

TFormatPalManagerModel::TFormatPalManagerModel(TFormatPalette& palette, IFormatPalManagerHost& host)
    : FPalette(palette), FHost(host) {}

// Five formats in the palette make four items; the max keeps an empty style list from giving -1.
int32_t TFormatPalManagerModel::ItemCount() const { return std::max(FPalette.Count() - 1, 0); }

int32_t TFormatPalManagerModel::Selected() const {
  // The palette may have been replaced or shortened behind the page's back.
  if (ItemCount() == 0) return -1;
  return std::clamp(FSelected, 0, ItemCount() - 1);
}

void TFormatPalManagerModel::Select(int32_t item) {
  if (item >= 0 && item < ItemCount()) FSelected = item;
}

int32_t TFormatPalManagerModel::AddFormat(const TCharFormat* format) {
  const int32_t style = FPalette.AddFormat(format);
  // AddFormat returns the palette's number, one above the item's.
  FSelected = style - 1;
  return FSelected;
}

bool TFormatPalManagerModel::EditItem(int32_t command) {
  const int32_t item = Selected();
  if (item < 0) return false;
  TStyle& style = FPalette.Format(StyleOf(item));
  bool changed = false;
  switch (command) {
    case kEditFont: {
      // The dialog edits a copy, so a cancelled dialog leaves the style as it was.
      TCharFormat format = style.CharFormat;
      changed = FHost.EditFont(format);
      if (changed) style.CharFormat = format;
      break;
    }
    case kEditParagraph: {
      const TSection* section = FPalette.Doc().PageSectionOfPar(0);
      // Without a section the dialog gets the default page measures.
      const TPageParams page = section ? section->Page : TPageParams();
      TParFormat format = style.ParFormat;
      changed = FHost.EditParagraph(format, page.TextWidth, page.Height);
      if (changed) {
        // The style keeps its own place in the sheet.
        format[psStyle] = style.ParFormat[psStyle];
        style.ParFormat = format;
      }
      break;
    }
    case kEditName: {
      AnsiString name = style.DisplayName;
      changed = FHost.EditName(name, [this](const AnsiString& typed) { return ValidateName(typed); });
      if (changed) {
        style.Name = name;
        style.DisplayName = name;
      }
      break;
    }
    case kEditHotKey: {
      uint32_t key = style.HotKey;
      changed = FHost.EditHotKey("Format Palette item (" + style.DisplayName + ")", key);
      if (changed) style.HotKey = key;
      break;
    }
    default: return false;
  }
  if (changed) FPalette.Customised = true;
  return changed;
}

bool TFormatPalManagerModel::ValidateName(const AnsiString& name) {
  const int32_t item = Selected();
  // The highlighted format's own number is passed so that it may keep its name; -1 exempts none.
  const std::string refusal = FPalette.NameRefusal(name, item < 0 ? -1 : StyleOf(item));
  if (refusal.empty()) return true;
  FHost.ShowInformation(refusal);
  return false;
}

bool TFormatPalManagerModel::DeleteItem() {
  const int32_t item = Selected();
  if (item < 0) return false;
  if (!FHost.Confirm("Are you sure that you want to delete the highlighted format?")) return false;
  FPalette.DeleteFormat(StyleOf(item));
  // With five items, deleting item 4 leaves four and moves the highlight to 3; deleting item 1
  // keeps it at 1, now the next format. An emptied list stores -1, and Selected reports none.
  FSelected = std::min(item, ItemCount() - 1);
  return true;
}

bool TFormatPalManagerModel::RestoreDefault() {
  if (!FHost.Confirm("Are you sure that you want to restore the default Format Palette?")) return false;
  FPalette.LoadDefault();
  FSelected = 0;
  return true;
}

bool TFormatPalManagerModel::MoveItem(int32_t delta) {
  const int32_t item = Selected();
  const int32_t target = item + delta;
  if (item < 0 || target < 0 || target >= ItemCount()) return false;
  if (!FPalette.MoveFormat(StyleOf(item), StyleOf(target))) return false;
  // The highlight follows the moved format, so repeated moves carry the same one along.
  FSelected = target;
  FHost.RefreshCommandStates();
  return true;
}

void TFormatPalManagerModel::ApplyItem() {
  if (FHost.FormatBrushOn()) {
    FHost.ExecuteCommand(700);  // the mouse tool back to text
    return;
  }
  const int32_t item = Selected();
  if (item >= 0) FHost.ApplyItem(StyleOf(item));
}

void TFormatPalManagerModel::ItemClick(int32_t item) {
  // An item out of range leaves the highlight alone, and the brush then gets the format
  // highlighted before.
  Select(item);
  if (!FHost.FormatBrushOn() || Selected() < 0) return;
  FPalette.LoadIntoCopiedFormats(StyleOf(Selected()));
  FHost.RefreshCommandStates();
  FHost.FocusDocument();
}

void TFormatPalManagerModel::ItemDblClick() {
  if (Selected() >= 0 && !FHost.FormatBrushOn())
    FHost.ExecuteCommand(kApply);
  else
    FHost.FocusDocument();
}

bool TFormatPalManagerModel::ExecuteCommand(int32_t command) {
  switch (command) {
    case kAddFormat: AddFormat(nullptr); break;
    case kEditFont:
    case kEditParagraph:
    case kEditName:
    case kEditHotKey: EditItem(command); break;
    case kDelete: DeleteItem(); break;
    case kRestore: RestoreDefault(); break;
    case kApply: ApplyItem(); break;
    default: return false;
  }
  // Called even when a dialog or question was cancelled, since the methods' results are not looked
  // at.
  if (OnChanged) OnChanged();
  return true;
}

bool TFormatPalManagerModel::CommandEnabled(int32_t command) const {
  switch (command) {
    case kAddFormat:
    case kRestore: return true;
    // With the brush on, kApply only switches it off, so it needs no highlighted format.
    case kApply: return Selected() >= 0 || FHost.FormatBrushOn();
    case kEditFont:
    case kEditParagraph:
    case kEditName:
    case kEditHotKey:
    case kDelete: return Selected() >= 0;
    default: return false;
  }
}

bool TFormatPalManagerModel::ShowDescriptions() { return Options().Internal.FmtPal_ShowDesc; }

void TFormatPalManagerModel::SetShowDescriptions(bool show) { Options().Internal.FmtPal_ShowDesc = show; }

AnsiString TFormatPalManagerModel::Hint(int32_t item) const {
  if (item < 0 || item >= ItemCount()) return {};
  const TStyle& style = FPalette.Format(StyleOf(item));
  AnsiString text = style.GetDescription(false);
  // toupper is undefined for negative values, which a char above 127 would give where char is
  // signed.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (style.HotKey != 0) text += " (" + THotKeyManager::HotKeyToText(style.HotKey) + ")";
  return text;
}
