/*
 * Answers the Format Palette page's requests by opening the message, format, name and hot-key
 * dialogs and by passing commands to the main window's toolbars. The editing methods return the
 * dialog's result, and the edited value travels back through the reference argument. The toolbars
 * are referenced, not owned, so they have to outlive this host.
 */
#include "shell/ui/hosts/FormatPalManagerHost.h"

#include "core/FormatSlots.h"
#include "core/Messages.h"
#include "dialogs/ParaFormatModel.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "dialogs/ui/StrEditForm.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/ui/HotKeyForm.h"
#include "shell/ui/MainFormToolbarHost.h"

bool TFormatPalManagerHost::Confirm(const std::string& text) {
  return ShowMessageDlg(text, mtConfirmation, mbYesNo) == mrYes;
}

bool TFormatPalManagerHost::EditFont(TCharFormat& format) {
  // The callback hooks up the form so that a change of the copied format updates the command
  // states through RefreshCommandStates. The handler captures this, so the host has to outlive the
  // form.
  return ::EditFontFormat(format, ffPatterns, CopiedCharFormat(), [this](TFontFormatForm& form) {
    form.OnCopiedFormatChanged = [this] { RefreshCommandStates(); };
  });
}

bool TFormatPalManagerHost::EditParagraph(TParFormat& format, int32_t textWidth, int32_t pageHeight) {
  return ::EditParaFormat(format, pfPatterns, textWidth, pageHeight, [this](TParFormatForm& form) {
    form.OnCopiedFormatChanged = [this] { RefreshCommandStates(); };
  });
}

bool TFormatPalManagerHost::EditName(AnsiString& name, const std::function<bool(const AnsiString&)>& validate) {
  return EditString(name, "Format Name", 0, validate);
}

bool TFormatPalManagerHost::EditHotKey(const AnsiString& commandText, uint32_t& key) {
  // The global function takes the key first and the text second, the reverse of this method.
  return ::EditHotKey(key, commandText, false);
}

void TFormatPalManagerHost::ShowInformation(const std::string& text) { ShowInfoMsg(text); }

bool TFormatPalManagerHost::FormatBrushOn() { return FToolbars.FormatBrushOn(); }

void TFormatPalManagerHost::ExecuteCommand(int32_t command) { FToolbars.ExecuteCommand(command); }

void TFormatPalManagerHost::ApplyItem(int32_t styleIndex) { FToolbars.ApplyFormatPaletteItem(styleIndex); }

void TFormatPalManagerHost::RefreshCommandStates() { FToolbars.UpdateCommandStates(); }

void TFormatPalManagerHost::FocusDocument() { FToolbars.FocusDocument(); }
