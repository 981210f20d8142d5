#include "shell/ui/CommandDialogs.h"

#include <stdexcept>

#include "dialogs/ui/ChooseLangForm.h"
#include "dialogs/ui/DateTimeForm.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ParaFormatForm.h"
#include "dialogs/ui/PasteSpecialForm.h"
#include "dialogs/ui/ScaleFontForm.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "core/MessageServices.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/SectionCommands.h"
#include "editing/TextQueries.h"
#include "shell/CommandManager.h"
#include "language/SpellcheckManager.h"
#include "shell/DocTemplates.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ClipboardManager.h"
#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/ui/Forms.h"
#include "editing/FontForChar.h"
#include "editing/Selection.h"
#include "shell/DocDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/ListGallery.h"

namespace {

// The text of the selection's first range within its paragraph, for a dialog's preview.
QString SelectedSample(TDoc* doc) {
  if (!doc || !doc->Edit.HasSelection()) return QString();
  const TDocRange* range = doc->Edit.Selection.FirstRange();
  if (!range) return QString();
  const WideString text = GetRangeTextW(*doc, *range, true);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool TShellLangItemSources::HasSpellchecker(uint32_t lcid) {
  return SpellcheckManager().HasSpellchecker(static_cast<int32_t>(lcid));
}

QImage TShellLangItemSources::CommandImage(int32_t command) {
  if (!Toolbars) return QImage();
  const TToolbarButtonImages& images = Toolbars->GetButtonImages();
  const int32_t index = images.ImageIndexOf(command);
  return index < 0 ? QImage() : images.Picture(index, false, false, 1).toImage();
}

bool TShellEditingDialogs::EditDocProperties(TDoc& doc) { return ::EditDocProperties(doc.Properties); }

bool TShellFileCommandDialogs::EditDocumentProperties(TDoc& doc) { return EditProperties(doc); }

bool TShellFontCommandDialogs::EditFontFormat(TCharFormat& attrs, bool brush) {
  return ::EditFontFormat(attrs, brush ? ffPatterns : 0, CopiedCharFormat(), [this](TFontFormatForm& form) {
    form.SelectionText = SelectedSample(CommandManager().CommandDoc());
    form.OnCopiedFormatChanged = [] { MessageShell().InvalidateCommandStates(); };
    if (!Documents) return;
    form.OnDefault = [this](const TCharFormat& format) {
      ApplyToDefaultTemplate(*Documents, "Do you want the current font settings to become the default font settings?",
                             [&format](TDoc& templateDoc) {
                               TDocRange whole;
                               GetMainTextRange(templateDoc, whole);
                               TFormatFontArgs args;
                               args.Range = &whole;
                               args.Attrs = format;
                               ExecuteCommand(templateDoc, args);
                             });
    };
  });
}

bool TShellFontCommandDialogs::AskFontScale(int32_t& percent) { return ::AskFontScale(percent); }

bool TShellFontCommandDialogs::ChooseLanguage(int32_t pattern, int32_t& language) {
  if (pattern >= 0) return false;
  return ::ChooseLanguage(language, clOfferNoLanguage, "Language");
}

bool TShellEditCommandDialogs::ChooseDateTimeFormat(TDoc&, int32_t& language, int32_t& pictureIndex) {
  pictureIndex = -1;  // the language's last used picture, which the dialog set
  return ::ChooseDateTimeFormat(language);
}

bool TShellEditCommandDialogs::ChoosePasteFormat(int32_t& format) {
  if (!Clipboard) throw std::logic_error("no clipboard manager is registered for Paste Special");
  return ::ChoosePasteFormat(format, [this](int32_t number) {
    if (!Clipboard->Open(TClipboardManager::kCopyTimeout)) return false;
    const bool held = Clipboard->HasFormat(number == 0 ? int32_t{cfRichText} : number);
    Clipboard->Close();
    return held;
  });
}

bool TShellParagraphCommandDialogs::EditParaFormat(TDoc& doc, TParFormat& format, int32_t kind) {
  const TSection* section = doc.PageSectionOfPar(doc.Edit.Caret.Par);
  const TPageParams page = section ? section->Page : TPageParams();
  const uint8_t flags = static_cast<uint8_t>(kind & (pfPatterns | pfOutlineFixed));
  return ::EditParaFormat(format, flags, page.TextWidth, page.Height, [this](TParaFormatForm& form) {
    form.OnCopiedFormatChanged = [] { MessageShell().InvalidateCommandStates(); };
    if (!Documents) return;
    form.OnDefault = [this](const TParFormat& chosen) {
      ApplyToDefaultTemplate(*Documents,
                             "Do you want the current paragraph settings to become the default paragraph settings?",
                             [&chosen](TDoc& templateDoc) {
                               TDocRange whole;
                               GetMainTextRange(templateDoc, whole);
                               TFormatParagraphsArgs args;
                               args.Range = &whole;
                               args.Format = chosen;
                               ExecuteCommand(templateDoc, args);
                             });
    };
  });
}

void TShellEditCommandDialogs::SavePictures(TDoc& doc) {
  if (Saving) Saving->SavePictures(doc);
}

void TShellEditCommandDialogs::AddToClipLibrary(TDoc& doc) {
  if (Saving) Saving->AddToClipLibrary(doc);
}

void TShellEditCommandDialogs::ShowSymbols(TDoc&) {
  if (!Symbols) return;
  ShowInsertSymbolForm(MainFormWidget(), *Symbols);
}

namespace {

TInsertSymbolArgs SymbolArgs(char16_t code, const AnsiString& font) {
  TInsertSymbolArgs args;
  args.Text = WideString(1, code);
  args.Font = FontManager ? FontManager->GetFontIndex(font, kUndefined, false) : 0;
  args.Flag = 2;
  return args;
}

}  // namespace

bool TShellSymbolHost::InsertSymbol(char16_t code, const AnsiString& font) {
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  if (!doc) return false;
  TInsertSymbolArgs args = SymbolArgs(code, font);
  ::ExecuteCommand(*doc, args);
  MessageShell().InvalidateCommandStates();
  return true;
}

void TShellSymbolHost::RunCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

AnsiString TShellSymbolHost::SymbolHotKeyText(const AnsiString& font, char16_t code) {
  const uint32_t key = HotKeyManager().FindSymbolHotKey(code, font);
  return key ? THotKeyManager::HotKeyToText(key) : AnsiString();
}

AnsiString TShellSymbolHost::CommandHotKeyText(int32_t command) { return HotKeyManager().FirstKeyText(command); }

AnsiString TShellSymbolHost::FindFontForChar(char16_t code) {
  if (TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr) {
    UpdateTypingAttrs(*doc, doc->Edit.Caret, true);
    return ::FindFontForChar(*doc, code, doc->Edit.TypingAttrs);
  }
  // Without a document the search starts at "Arial" and goes through every font.
  if (!FontManager) return {};
  for (const char* name : {"Arial", "Times New Roman", "Symbol"}) {
    const int32_t font = FontManager->IndexOfFamily(name) >= 0 ? FontManager->GetFontIndex(name, kUndefined, false) : -1;
    if (font >= 0 && FontCoversChar(font, code)) return name;
  }
  for (int32_t font = 0; font < FontManager->FontCount(); ++font)
    if (FontCoversChar(font, code)) return FontManager->Font(font).Name;
  return {};
}

void TShellSymbolHost::ExportSymbol(char16_t code, const AnsiString& font, int32_t specialCommand,
                                    const std::string& fileName, bool toClipLibrary) {
  if (toClipLibrary) {
    ShowErrorMsg("No clip library is registered to take \"" + fileName + "\".");
    return;
  }
  // The character goes into a document of its own, which is copied whole.
  TDoc doc(true);
  doc.InitNew();
  if (specialCommand) {
    CommandManager().PushCommandDoc(&doc);
    try {
      CommandManager().Executor().ExecuteCommand(specialCommand);
    } catch (...) {
      CommandManager().PopCommandDoc();
      throw;
    }
    CommandManager().PopCommandDoc();
  } else {
    TInsertSymbolArgs args = SymbolArgs(code, font);
    ::ExecuteCommand(doc, args);
  }
  SetSelection(doc, 0, 0, 0, 1, 0);
  CopyToClipboard(doc);
}

const TAutoList* TShellParagraphCommandDialogs::GalleryList(int32_t kind) { return ListGallery().DefaultList(kind); }
