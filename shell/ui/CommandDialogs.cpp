/*
 * Connects the editor's commands to their dialogs: a command calls one of these methods, which
 * gathers what the dialog needs from the document, the options and the command manager, runs it,
 * and hands the answer back through the caller's references with a result that tells acceptance
 * from cancel. Some methods instead execute the resulting edit themselves or pass the request to a
 * panel, toolbar or find host. Dialogs with a "default" button get a callback that makes the same
 * change in the default template through ApplyToDefaultTemplate. A leading :: reaches the free
 * function that shares its name with the method, since plain lookup would stop at the method
 * itself.
 */
#include "shell/ui/CommandDialogs.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "shell/commands/BookmarkPanel.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "window/ClipLibrary.h"

#include "shell/toolbars/FormatPalManagerModel.h"
#include "shell/toolbars/FormatPalette.h"

#include <algorithm>
#include <stdexcept>

#include "core/DateTime.h"
#include "dialogs/FieldFormModel.h"
#include "dialogs/ui/AddToFavForm.h"
#include "editing/Typing.h"
#include "dialogs/ui/AddressBookFlows.h"
#include "dialogs/ui/ObjectFormatForm.h"
#include "dialogs/ui/EditAddrBookForm.h"
#include "dialogs/ui/ManageAddrBookForm.h"
#include "platform/CodePage.h"
#include "dialogs/ui/ChooseLangForm.h"
#include "dialogs/ui/ColumnEditForm.h"
#include "dialogs/ui/DateTimeForm.h"
#include "dialogs/ui/DefLangForm.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/StyleSheetEdit.h"
#include "dialogs/ui/EditStyleListForm.h"
#include "dialogs/ui/ImportStylesForm.h"
#include "shell/commands/NotBuiltCommands.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/FieldForm.h"
#include "dialogs/ui/FootnoteForm.h"
#include "dialogs/ui/PageFormatForm.h"
#include "document/paint/PrinterMargins.h"
#include "dialogs/ui/ParFormatForm.h"
#include "dialogs/ui/PasteSpecialForm.h"
#include "dialogs/ui/ScaleFontForm.h"
#include "dialogs/ui/TableDialogForms.h"
#include "dialogs/ui/TablePropsForm.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "core/MessageServices.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/NoteCommands.h"
#include "editing/SectionCommands.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/hosts/SectionsBoardPage.h"
#include "language/SpellcheckManager.h"
#include "language/ui/ChooseKeyLayoutForm.h"
#include "printing/PrintJob.h"
#include "shell/documents/DocTemplates.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "dialogs/ui/ApplyTemplateForm.h"
#include "dialogs/ui/StrEditForm.h"
#include "shell/ui/hosts/ApplyTemplateSources.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ClipboardManager.h"
#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/SystemRoutines.h"
#include "core/ui/Forms.h"
#include "editing/FontForChar.h"
#include "editing/Selection.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/hosts/GoToHost.h"
#include "shell/ui/hosts/ShadingPalette.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/HotKeyForm.h"
#include "dialogs/BulletPictureChooser.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ui/ListForm.h"

namespace {

// The command manager's flag bit for a dialog started from one section of the sections page.
constexpr uint32_t kSingleSectionMode = 0x1000;

// The text of the selection's first range within its paragraph, for a dialog's preview.
QString SelectedSample(TDoc* doc) {
  // Without a document, a selection or a first range the sample is empty, and the dialog simply
  // gets no text from the document.
  if (!doc || !doc->Edit.HasSelection()) return QString();
  const TDocRange* range = doc->Edit.Selection.FirstRange();
  if (!range) return QString();
  const WideString text = GetRangeTextW(*doc, *range, true);
  // fromUtf16 copies the characters, so the result does not depend on the local text; the explicit
  // length means no terminator is needed.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool TShellLangItemSources::HasSpellchecker(uint32_t lcid) {
  return SpellcheckManager().HasSpellchecker(static_cast<int32_t>(lcid));
}

QImage TShellLangItemSources::CommandImage(int32_t command) {
  const TToolbarButtonImages& images = FToolbars.GetButtonImages();
  const int32_t index = images.ImageIndexOf(command);
  // A command without a picture has a negative index and gets a null image.
  return index < 0 ? QImage() : images.Picture(index, false, false, 1).toImage();
}

bool TShellEditingDialogs::EditDocProperties(TDoc& doc) { return ::EditDocProperties(doc.Properties); }

// The request borrows its chosen list, while request.Lists owns the lists made here. The dialog
// works on a copy of the level, so a cancel leaves the whole request unchanged.
bool TShellEditingDialogs::EditListFormat(TDoc& doc, TListFormatRequest& request) {
  // Checked before the dialog opens: a new list would have no owner afterwards.
  if (!request.Lists) throw std::logic_error("the style's list format needs the list copies");
  int32_t level = request.Level;
  std::unique_ptr<TAutoList> chosen;
  if (!::EditListFormat(doc, request.Chosen, level, request.Caption, lffGallery, chosen, CopiedCharFormat())) return false;
  // Accepting without a list means "no list", so the old pointer must not survive.
  request.Chosen = nullptr;
  if (chosen) {
    request.Lists->push_back(std::move(chosen));
    // The pointer aims at the list itself and not at its owner's slot, so it stays valid when more
    // lists are added.
    request.Chosen = request.Lists->back().get();
  }
  request.Level = level;
  return true;
}


bool TShellFileCommandDialogs::ChooseFavoritesFolder(const std::vector<AnsiString>& folders, AnsiString& chosen) {
  return ChooseFavoriteFolder(CommandDispatcher().Environment().FavoritesFolder(), folders, chosen);
}

void TShellFileCommandDialogs::SaveAsWebPage(TDoc& doc) { SaveDocAsWebPage(doc, WebPage); }

void TShellFileCommandDialogs::SaveAsEbook(TDoc& doc) { SaveDocAsEbookCmd(doc, Ebook); }

// The opening settings come from the command manager's flags at the moment of the call. The
// default callback applies the chosen page to the whole template, whatever part of the current
// document applyTo names.
bool TShellFileCommandDialogs::EditPageSettings(TDoc& doc, TPageParams& page, int32_t& applyTo,
                                                std::optional<TDocRange>& range) {
  TPageFormatOpening opening;
  opening.SingleSection = (CommandManager().Flags & cmfSingleSection) != 0;
  opening.NoContinuousCheck = (CommandManager().Flags & cmfNoContinuousCheck) != 0;
  opening.Printer = RegisteredPrinterMinMargins();
  std::function<void(const TPageParams&)> onDefault = [this](const TPageParams& chosen) {
      ApplyToDefaultTemplate(FDocuments, "Do you want the current page settings to become the default page settings?",
                             [&chosen](TDoc& templateDoc) {
                               TSectionChange change;
                               change.Mode = scPageParams;
                               change.Page = chosen;
                               ApplyToSections(templateDoc, atWholeDocument, nullptr, change);
                             });
    };
  return ::EditPageSettings(doc, page, applyTo, range, opening, std::move(onDefault));
}

void TShellFileCommandDialogs::Print(TDoc& doc) {
  PrintDocument(doc, FPrinting);
}

// With brush set the dialog opens in its patterns mode and under its own help topic; otherwise
// both variants share the preview and the callbacks wired here.
bool TShellFontCommandDialogs::EditFontFormat(TCharFormat& attrs, bool brush) {
  return ::EditFontFormat(attrs, brush ? ffPatterns : 0, CopiedCharFormat(), [this, brush](TFontFormatForm& form) {
    if (brush) form.SetHelpTopic(kFontFormatBrushHelp);
    form.SelectionText = SelectedSample(CommandManager().CommandDoc());
    // Commands that depend on the copied format may change state with it, so the states worked out
    // earlier are dropped.
    form.OnCopiedFormatChanged = [] { MessageShell().InvalidateCommandStates(); };
    form.OnDefault = [this](const TCharFormat& format) {
      ApplyToDefaultTemplate(FDocuments, "Do you want the current font settings to become the default font settings?",
                             [&format](TDoc& templateDoc) {
                               // The arguments only point to the range, so it has to live until
                               // ExecuteCommand returns. It names the template's main text
                               // outright, so the formatting does not hang on a selection there.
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
  // Only a negative pattern opens the dialog; 0 and above return false, just as a cancel does.
  if (pattern >= 0) return false;
  constexpr int32_t kLanguageHelp = 16000;
  return ::ChooseLanguage(language, clOfferNoLanguage, "Language", kLanguageHelp);
}

// Two separate effects: the callback changes the default template while the dialog is up, and
// accepting the dialog changes this document through a command. Cancelling after the callback has
// run leaves the template's change in place.
void TShellFontCommandDialogs::EditDefaultLanguage(TDoc& doc) {
  int32_t language = doc.DefaultAttrs[csLanguage];
  std::function<void(int32_t)> onDefault = [this](int32_t chosen) {
      ApplyToDefaultTemplate(FDocuments, "Do you want the current default language to become that of your default document template?",
                             [chosen](TDoc& templateDoc) {
                               TSetDefaultLanguageArgs args;
                               args.Language = chosen;
                               ExecuteCommand(templateDoc, args);
                             });
    };
  if (!::EditDefaultLanguage(language, std::move(onDefault))) return;
  TSetDefaultLanguageArgs args;
  args.Language = language;
  ExecuteCommand(doc, args);
}

bool TShellEditCommandDialogs::ChooseDateTimeFormat(TDoc&, int32_t& language, int32_t& pictureIndex) {
  pictureIndex = -1;  // the language's last used picture, which the dialog set
  return ::ChooseDateTimeFormat(language);
}

bool TShellEditCommandDialogs::ChoosePasteFormat(int32_t& format) {
  // The dialog asks this about a format by number, with 0 standing for the rich text format. The
  // clipboard is opened for each question and closed again, so it is not held while the user
  // decides; if it cannot be opened in time the format counts as absent.
  return ::ChoosePasteFormat(format, [this](int32_t number) {
    if (!FClipboard.Open(TClipboardManager::kCopyTimeout)) return false;
    const bool held = FClipboard.HasFormat(number == 0 ? int32_t{cfRichText} : number);
    FClipboard.Close();
    return held;
  });
}

bool TShellParagraphCommandDialogs::EditParaFormat(TDoc& doc, TParFormat& format, int32_t kind) {
  // The caret's section supplies the measures for the dialog; when there is no such section,
  // default page parameters stand in.
  const TSection* section = doc.PageSectionOfPar(doc.Edit.Caret.Par);
  const TPageParams page = section ? section->Page : TPageParams();
  // kind serves in two ways: these two flag bits go on to the dialog, while the value 3 as a whole
  // selects the brush's help topic below.
  const uint8_t flags = static_cast<uint8_t>(kind & (pfPatterns | pfOutlineFixed));
  return ::EditParaFormat(format, flags, page.TextWidth, page.Height, [this, kind](TParFormatForm& form) {
    if (kind == 3) form.SetHelpTopic(kParFormatBrushHelp);
    form.OnCopiedFormatChanged = [] { MessageShell().InvalidateCommandStates(); };
    form.OnDefault = [this](const TParFormat& chosen) {
      ApplyToDefaultTemplate(FDocuments,
                             "Do you want the current paragraph settings to become the default paragraph settings?",
                             [&chosen](TDoc& templateDoc) {
                               // As with the font defaults, the range is a local that the
                               // arguments point to, covering the template's main text.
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
  FSaving.SavePictures(doc);
}

void TShellEditCommandDialogs::AddToClipLibrary(TDoc& doc) {
  FSaving.AddToClipLibrary(doc);
}

bool TShellObjectCommandDialogs::EditColumns(TDoc& doc, TSectFormat& format, int32_t& applyTo) {
  TPageParams page;
  doc.GetPageParamsOfPar(doc.Edit.Caret.Par, page);
  TApplyToChoices choices;
  // Started from one section of the sections page, the dialog offers that section as its only
  // target, and applyTo is forced to match. Otherwise the document supplies both the choices and
  // the one to start with.
  if (CommandManager().Flags & kSingleSectionMode) {
    applyTo = atThisSection;
    choices.emplace_back("This section", atThisSection);
  } else {
    doc.GetApplyToChoices(1, choices, applyTo);
  }
  return ::EditColumns(format, page, choices, applyTo);
}

bool TShellNavigationCommandDialogs::ShiftHeld() { return IsKeyDown(kVkShift); }

bool TShellNavigationCommandDialogs::EnsureAddressBooks() { return ::EnsureAddressBooks(); }

// Chosen addresses are appended, so entries already in the vector stay; a cancel adds nothing.
bool TShellNavigationCommandDialogs::ChooseAddresses(std::vector<WideString>& addresses) {
  TAddressList chosen;
  if (!EditAddressBook(std::string(), chosen, true)) return false;
  for (const TEnvAddress& address : chosen) {
    // The address's lines become paragraphs.
    std::string text = address.Address;
    // Each pair is cut to its "\r" before single "\n" are turned into "\r". "A\r\nB\nC" becomes
    // "A\rB\nC" here and "A\rB\rC" after the next step. Without the cut, the pair would turn into
    // two paragraph ends with an empty paragraph between them.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.erase(at + 1, 1);
    std::replace(text.begin(), text.end(), '\n', '\r');
    addresses.push_back(CodePageToWide(kCodePageUtf8, text));
  }
  return true;
}

void TShellNavigationCommandDialogs::ManageAddressBooks() { ShowManageAddrBookForm(); }

// Passing applyTo on is what selects the full dialog; the section variant below passes null and
// gets the options alone.
int TShellNavigationCommandDialogs::EditFootnoteOptions(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options,
                                                         int32_t& applyTo) {
  return RunFootnoteForm(doc, note, options, &applyTo);
}

int TShellNavigationCommandDialogs::EditSectionNoteOptions(TDoc& doc, TSectionChange& options, int32_t kind) {
  TNoteOptionsRecord note;
  // Any kind other than 2 counts as footnotes.
  note.Story = static_cast<uint8_t>(kind == 2 ? 2 : 1);
  return RunFootnoteForm(doc, note, options, nullptr);
}

// Without applyTo the dialog changes options only: nothing to insert, convert or apply elsewhere.
int TShellNavigationCommandDialogs::RunFootnoteForm(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options,
                                                    int32_t* applyTo) {
  TFootnoteFrm::TSetup setup;
  setup.OptionsOnly = applyTo == nullptr;
  setup.Footnotes = options.Footnotes;
  setup.Endnotes = options.Endnotes;
  setup.Marks[0] = options.NoteMarks[0];
  setup.Marks[1] = options.NoteMarks[1];
  setup.Kind = note.Story == 2 ? nkEndnote : nkFootnote;
  // Taken from where the selection is now, not from the kind of note asked for.
  setup.InMainText = GetSelectionStory(doc) == stMain;
  // Stories 1 and 2 hold footnotes and endnotes; notes in either of them count.
  setup.HasNotes = !GetNotes(doc, 1).empty() || !GetNotes(doc, 2).empty();
  setup.ApplyTo = FLastApplyTo;
  // GetApplyToChoices also suggests a target. It goes into this throwaway so that the dialog opens
  // on the target used last time instead.
  int32_t unused = FLastApplyTo;
  doc.GetApplyToChoices(2, setup.Choices, unused);
  const auto prepare = [this, &doc](TFootnoteFrm& form) {
    // A custom mark from the symbol picker, in the mark's font. The picker opens on the mark picked last (a dagger in the document's default font until
    // then), and remembers what is picked.
    form.OnChooseSymbol = [this, &doc](AnsiString& font, char16_t& symbol) {
        TInternalOptions& remembered = Options().Internal;
        // Only what the form left empty is filled in: first the remembered font, then the
        // document's default one. A mark already entered keeps its own font and character.
        if (font.empty()) font = remembered.Ftn_CustomMarkFont;
        if (font.empty() && FontManager) font = FontManager->FontName(doc.DefaultAttrs[csFont]);
        if (symbol == 0) symbol = static_cast<char16_t>(remembered.Ftn_CustMarkSymb);
        const int32_t code = ChooseSymbol(MainFormWidget(), FSymbols, font, symbol, nullptr, 1);
        // Returning here keeps a cancelled pick out of the remembered options.
        if (code == 0) return false;
        symbol = static_cast<char16_t>(code);
        remembered.Ftn_CustMarkSymb = code;
        remembered.Ftn_CustomMarkFont = font;
        return true;
      };
    form.OnFont = [](TCharFormat& format, const QString& preview) {
      return ::EditFontFormat(format, 0, CopiedCharFormat(), [&preview](TFontFormatForm& fonts) { fonts.SelectionText = preview; });
    };
    // Both lists are collected first, because the question depends on which kinds exist. Choice 0
    // converts the footnotes, 1 the endnotes and 2 both, so 3 footnotes and 2 endnotes give a list
    // of 5; a negative choice converts nothing.
    form.OnConvert = [&doc] {
      const std::vector<TField*> footnotes = GetNotes(doc, 1);
      const std::vector<TField*> endnotes = GetNotes(doc, 2);
      const int choice = ChooseNoteConversion(!footnotes.empty(), !endnotes.empty());
      if (choice < 0) return false;
      std::vector<TField*> notes = choice == 1 ? endnotes : footnotes;
      if (choice == 2) notes.insert(notes.end(), endnotes.begin(), endnotes.end());
      TConvertNotesArgs convert;
      // Only a pointer is stored, so the local list must outlive the command.
      convert.Notes = &notes;
      ::ExecuteCommand(doc, convert);
      return true;
    };
  };
  // Copies the form's answer into the caller's records. The options are taken in both modes, while
  // the mark, its font and the remembered target belong to the full dialog.
  return ::EditFootnoteOptions(setup, prepare, [&](const TFootnoteFrm& form) {
    const TNoteOptionsChoice& choice = form.Choice();
    options.Footnotes = choice.Footnotes;
    options.Endnotes = choice.Endnotes;
    options.NoteMarks[0] = form.Mark(nkFootnote);
    options.NoteMarks[1] = form.Mark(nkEndnote);
    note.Story = static_cast<uint8_t>(choice.Kind);
    // In the options-only mode FLastApplyTo must stay as it is, since the user was not asked for a
    // target.
    if (!applyTo) return;
    *applyTo = FLastApplyTo = form.ApplyTo();
    note.Mark = choice.Mark;
    // A typed mark gets an empty font name; only one from the symbol picker carries its font
    // along.
    note.FontName = choice.SymbolPicked ? choice.MarkFont : AnsiString();
  });
}

void TShellEditCommandDialogs::ShowSymbols(TDoc&) {
  ShowInsertSymbolForm(MainFormWidget(), FSymbols);
}

namespace {

TInsertSymbolArgs SymbolArgs(char16_t code, const AnsiString& font) {
  TInsertSymbolArgs args;
  args.Text = WideString(1, code);
  // Without a font manager the font index falls back to 0.
  args.Font = FontManager ? FontManager->GetFontIndex(font, kUndefined, false) : 0;
  args.Flag = 2;
  return args;
}

}  // namespace

// False tells the picker that there is no active document to insert into.
bool TShellSymbolHost::InsertSymbol(char16_t code, const AnsiString& font) {
  TDoc* doc = FDocuments.ActiveDoc();
  if (!doc) return false;
  InsertSymbolInto(*doc, code, font);
  return true;
}

void TShellSymbolHost::InsertSymbolInto(TDoc& doc, char16_t code, const AnsiString& font) {
  TInsertSymbolArgs args = SymbolArgs(code, font);
  ::ExecuteCommand(doc, args);
  MessageShell().InvalidateCommandStates();
}

void TShellSymbolHost::RunCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

AnsiString TShellSymbolHost::SymbolHotKeyText(const AnsiString& font, char16_t code) {
  const uint32_t key = HotKeyManager().FindSymbolHotKey(code, font);
  return key ? THotKeyManager::HotKeyToText(key) : AnsiString();
}

// The editor starts from the key the symbol has now, and the key table is written only after it is
// accepted.
bool TShellSymbolHost::ChangeSymbolHotKey(const AnsiString& font, char16_t code) {
  THotKeyManager& keys = HotKeyManager();
  uint32_t key = keys.FindSymbolHotKey(code, font);
  // The symbol is named by its decimal code: character 0x2022 in the font Symbol reads "'Symbol'
  // symbol #8226".
  if (!EditHotKey(key, "'" + font + "' symbol #" + std::to_string(int(code)), true)) return false;
  keys.SetSymbolHotKey(code, font, key);
  return true;
}

AnsiString TShellSymbolHost::CommandHotKeyText(int32_t command) { return HotKeyManager().FirstKeyText(command); }

AnsiString TShellSymbolHost::FindFontForChar(char16_t code) {
  if (TDoc* doc = FDocuments.ActiveDoc()) {
    // The search reads the typing attributes, so they are first brought up to date for the caret.
    UpdateTypingAttrs(*doc, doc->Edit.Caret, true);
    return ::FindFontForChar(*doc, code, doc->Edit.TypingAttrs);
  }
  // Without a document the search starts at "Arial" and goes through every font.
  if (!FontManager) return {};
  for (const char* name : {"Arial", "Times New Roman", "Symbol"}) {
    // A family that is not installed gets -1 and is skipped, so the character is not tested
    // against some other font.
    const int32_t font = FontManager->IndexOfFamily(name) >= 0 ? FontManager->GetFontIndex(name, kUndefined, false) : -1;
    if (font >= 0 && FontCoversChar(font, code)) return name;
  }
  // The first covering font in the manager's order wins; an empty name means that none has the
  // character.
  for (int32_t font = 0; font < FontManager->FontCount(); ++font)
    if (FontCoversChar(font, code)) return FontManager->Font(font).Name;
  return {};
}

// Puts one symbol, or the result of a special command, into a temporary document. From there it
// goes either to the clipboard or into a file in the clip library's Symbols folder; the clipboard
// route leaves fileName unused.
void TShellSymbolHost::ExportSymbol(char16_t code, const AnsiString& font, int32_t specialCommand,
                                    const std::string& fileName, bool toClipLibrary) {
  std::filesystem::path clip;
  if (toClipLibrary) {
    const std::filesystem::path folder = std::filesystem::path(ClipLibraryFolderPath()) / "Symbols";
    std::error_code error;
    // The error is deliberately not examined here: if the folder cannot be made, the check for the
    // written file further down ends the job.
    std::filesystem::create_directories(folder, error);
    clip = folder / fileName;
  }
  // The character goes into a document of its own, which is saved or copied whole; it takes the
  // new document's attributes at the caret (a fresh document has none worked out yet, and the
  // symbol would come out at size and scale 0).
  TDoc doc(true);
  doc.InitNew();
  UpdateCurrentFormat(doc);
  if (specialCommand) {
    // The executor works on the command document, so the temporary one takes that role for this
    // call only. The scope ends before anything is saved or copied.
    TCommandDocScope commandDoc(doc);
    CommandManager().Executor().ExecuteCommand(specialCommand);
  } else {
    TInsertSymbolArgs args = SymbolArgs(code, font);
    ::ExecuteCommand(doc, args);
  }
  if (!toClipLibrary) {
    // CopyToClipboard receives nothing but the document, so what it copies has to be set as the
    // selection first.
    SetSelection(doc, 0, 0, 0, 1, 0);
    CopyToClipboard(doc);
    return;
  }
  TDocSavingOptions saving;
  saving.Format = kFormatRtf;
  saving.Range = MainTextRange(doc);
  saving.FileName = clip;
  saving.Flags = sfCopy;
  WriteDocument(doc, saving, TSaveServices{});
  std::error_code error;
  // The library is told about the clip only once a regular file is there; otherwise it would be
  // asked to select something missing.
  if (!std::filesystem::is_regular_file(clip, error)) return;
  FClipLibrary.SelectClip(clip);
  FClipLibrary.ClipLibraryChanged();
  // The focus moves to the clip list only while the page has a panel to show.
  if (TClipLibPanel* panel = FClipLibrary.Page().ShownPanel()) panel->List().setFocus();
}

const TAutoList* TShellParagraphCommandDialogs::GalleryList(int32_t kind) { return ListGallery().DefaultList(kind); }

bool TShellObjectCommandDialogs::AskTableSize(int32_t command, int32_t& columns, int32_t& rows) {
  constexpr int32_t kInsertTable = 15900;  // the other one is Split Cells
  if (command == kInsertTable) return AskInsertTableSize(columns, rows);
  // Splitting depends on the cells of the command's document, whereas a new table needs only its
  // two counts.
  return AskSplitCells(CommandManager().CommandDoc(), columns, rows);
}

bool TShellObjectCommandDialogs::AskDeleteCells(bool& shiftLeft) { return AskDeleteCellsLeft(shiftLeft); }

bool TShellObjectCommandDialogs::EditTableProperties(TTablePropsModel& model) {
  // The palette is a local lent to the dialog, so it lives exactly as long as the call.
  TShellShadingPalette palette;
  return ::EditTableProperties(model, palette);
}

// Serves two unrelated groups: the template command and the range of format palette commands.
// Numbers outside both are ignored.
void TShellObjectCommandDialogs::ShowDialog(int32_t command) {
  constexpr int32_t kApplyTemplate = 15500;
  if (command == kApplyTemplate) {
    TDoc* doc = CommandManager().CommandDoc();
    TShellApplyTemplateSources sources(FDocuments);
    // Without a command document the template command ends quietly.
    if (doc) ApplyDocumentTemplate(*doc, sources);
    return;
  }
  if (command < TFormatPalManagerModel::kAddFormat || command > TFormatPalManagerModel::kApply) return;
  // The page handles the commands when it exists. Without it, only adding a format still works,
  // straight on the palette; the others need the page and do nothing.
  if (TFormatPalManagerModel* page = FormatPalettePage())
    page->ExecuteCommand(command);
  else if (command == TFormatPalManagerModel::kAddFormat)
    FormatPalette().AddFormat(nullptr);
}

bool TShellObjectCommandDialogs::AskInsertCells(bool& down) { return AskInsertCellsDown(down); }

bool TShellObjectCommandDialogs::EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info) {
  return ::EditPictureFormat(records, info);
}

int32_t TShellObjectCommandDialogs::HighlightedSection() {
  TDoc* doc = CommandManager().CommandDoc();
  // -1 stands for no document.
  return doc ? FSections.HighlightedSection(*doc) : -1;
}

void TShellObjectCommandDialogs::FocusDocument() { FFocus.FocusDocument(); }

void TShellObjectCommandDialogs::UpdateDocWindows() { FDocuments.UpdateDocWindows(); }

bool TShellNavigationCommandDialogs::AskString(const char* caption, AnsiString& text, int maxLength,
                                               const std::function<bool(const AnsiString&)>& validate) {
  return EditString(text, caption, maxLength, validate);
}

void TShellNavigationCommandDialogs::BrowseOverusedWords(bool repetitions, bool forward) {
  FOverusedWords.Browse(repetitions, forward);
}

void TShellNavigationCommandDialogs::BookmarksChanged() {
  FGoTo.BookmarksChanged();
}

void TShellNavigationCommandDialogs::ShowBookmark(TDoc& doc, uint32_t bookmark) { FBookmarks.ShowBookmark(doc, bookmark); }

bool TShellEditCommandDialogs::EditField(TDoc& doc, uint8_t& kind, AnsiString& instruction) {
  // The field dialog works on a list of instructions, so the single one is wrapped. Afterwards
  // only the first is taken back, and an empty list is treated like a cancel.
  std::vector<AnsiString> instructions{instruction};
  auto model = std::make_unique<TFieldFormModel>(doc, kind, instructions, static_cast<uint32_t>(GetCaretLanguage(doc)),
                                                 Now(), doc.IsEditingHeaderFooter());
  if (!::EditField(std::move(model), kind, instructions) || instructions.empty()) return false;
  instruction = instructions.front();
  return true;
}

bool TShellEditCommandDialogs::ChooseKeyboardLayouts(int32_t& source, int32_t& target) {
  return ::ChooseKeyboardLayouts(source, target);
}

bool TShellEditCommandDialogs::ChooseCellDeletion(int32_t& kind) {
  // The dialog opens on the previous answer, which is replaced only when the user accepts; kind
  // then becomes 1 for moving cells left and 0 otherwise.
  bool left = Options().Internal.DelCellsLeft;
  if (!AskDeleteCellsLeft(left)) return false;
  Options().Internal.DelCellsLeft = left;
  kind = left ? 1 : 0;
  return true;
}

// The find and replace host runs the dialog and keeps the result, so nothing is handed back and
// true only says that the request was passed on. Pattern 0 maps to command 12001, any other to
// 12002.
bool TShellFontCommandDialogs::EditPatternFont(int32_t pattern) {
  FFindReplace.RunFormatCommand(pattern == 0 ? 12001 : 12002);
  return true;
}

void TShellFontCommandDialogs::DropDownToolbarBox(int32_t command) { FToolbars.OpenCommandControl(command); }

void TShellFontCommandDialogs::ClearLanguageHistory() { LangManager().History.clear(); }

// Same scheme as for the pattern's font: 9001 for pattern 0, 9002 for the rest.
bool TShellParagraphCommandDialogs::EditPatternParaFormat(int32_t pattern) {
  FFindReplace.RunFormatCommand(pattern == 0 ? 9001 : 9002);
  return true;
}

void TShellParagraphCommandDialogs::DropDownToolbarBox(int32_t command) {
  FToolbars.OpenCommandControl(command);
}

void TShellParagraphCommandDialogs::FocusDocument() {
  FToolbars.FocusDocument();
}

// Here too the host does the work, with 9301 for pattern 0 and 9302 otherwise.
bool TShellParagraphCommandDialogs::ChoosePatternStyle(int32_t pattern) {
  FFindReplace.RunFormatCommand(pattern == 0 ? 9301 : 9302);
  return true;
}

namespace {

// The symbol picker as the list dialogs call it; nullptr without its host.
std::function<bool(AnsiString&, char16_t&)> BulletSymbolPicker(IInsertSymbolHost* symbols) {
  // An empty function tells the list dialogs that there is no picker, so they must test it before
  // a call.
  if (!symbols) return nullptr;
  return [symbols](AnsiString& font, char16_t& symbol) {
    const int32_t code = ChooseSymbol(MainFormWidget(), *symbols, font, symbol, nullptr, 1);
    // The symbol is a single 16-bit unit. A larger code would be cut without notice, 0x1F600
    // becoming 0xF600, so it is refused like a cancel and the caller's symbol stays.
    if (code <= 0 || code > 0xFFFF) return false;
    symbol = static_cast<char16_t>(code);
    return true;
  };
}

}  // namespace

// Collects what the style dialogs borrow: the key owners, the copied format and the symbol host
// are pointers to objects that must outlive the environment. Without key owners it throws before
// any dialog opens.
TEditStyleEnvironment StyleDialogEnvironment(TDoc& doc, IStyleHotKeyOwners* keys, IInsertSymbolHost* symbols) {
  if (!keys) throw std::logic_error("no hot-key owners are registered for the style dialogs");
  TEditStyleEnvironment environment;
  environment.Keys = keys;
  environment.Copied = &CopiedCharFormat();
  // If the caret's paragraph has no section, the width and height keep the environment's defaults.
  if (const TSection* section = doc.PageSectionOfPar(doc.Edit.Caret.Par)) {
    environment.TextWidth = section->Page.TextWidth;
    environment.PageHeight = section->Page.Height;
  }
  environment.ChooseSymbol = BulletSymbolPicker(symbols);
  return environment;
}

// The loader holds the dispatcher by reference, so it must not be kept longer than the dispatcher
// exists.
TImportStylesModel::TLoader TemplateLoader(TDocDispatcher& documents) {
  return [&documents](const std::string& path) {
    TTemplateDoc loaded = LoadTemplate(documents, path);
    TImportStylesModel::TLoaded source;
    source.Doc = loaded.Doc;
    // Ownership moves along with the pointer, so the loaded document outlives this call.
    source.Owned = std::move(loaded.Owned);
    return source;
  };
}

// The model is handed over to the dialog, which reads styles from the templates and documents
// listed here. Imported styles go into the edited sheet, so the document itself is not touched at
// this point.
bool ImportStylesInto(TDocDispatcher& documents, TStyleSheetEdit& sheet, int32_t& highlighted) {
  auto model = std::make_unique<TImportStylesModel>(ListTemplatesAndDocs(documents), GetTemplatesFolder(),
                                                    sheet.Doc().FileName, TemplateLoader(documents));
  return ImportStylesIntoList(std::move(model), sheet, highlighted);
}

bool TShellParagraphCommandDialogs::EditStyleList(TDoc& doc, int32_t preselected, TFormatStyleListInfo& changes) {
  // Edits gather in this sheet, imports included. If the dialog is cancelled it is dropped, and
  // the caller's changes stay as they were.
  TStyleSheetEdit sheet(doc);
  const auto import = [this](TStyleSheetEdit& edited, int32_t& highlighted) {
    return ImportStylesInto(FDocuments, edited, highlighted);
  };
  if (!::EditStyleList(sheet, preselected, StyleDialogEnvironment(doc, FSidePanel.StyleKeys, &FSymbols), import)) return false;
  // Release gives up the collected result. Its lists are moved, not copied, into the caller's
  // record, so edited is left without them.
  std::unique_ptr<TFormatStyleListInfo> edited = sheet.Release();
  changes.Styles = std::move(edited->Styles);
  changes.DeletedStyles = std::move(edited->DeletedStyles);
  changes.RetainedStyles = std::move(edited->RetainedStyles);
  changes.StyleToApply = edited->StyleToApply;
  return true;
}

bool TShellParagraphCommandDialogs::EditListFormat(TDoc& doc, TListDialogRequest& request) {
  int32_t level = request.Level;
  std::unique_ptr<TAutoList> chosen;
  // The gallery flag is fixed and the rest follow the request: with NoListTile and ApplyTo set but
  // not FixedKind, the dialog gets lffGallery, lffNoListTile and lffApplyTo.
  const auto flags = static_cast<uint8_t>(lffGallery | (request.NoListTile ? lffNoListTile : 0) |
                                         (request.ApplyTo ? lffApplyTo : 0) | (request.FixedKind ? lffFixedKind : 0));
  TListFormAnswer answer;
  if (!::EditListFormat(doc, request.Current, level, request.Caption, flags, chosen, CopiedCharFormat(),
                        BulletSymbolPicker(&FSymbols), nullptr, &answer))
    return false;
  // The request becomes the owner of the list here, unlike the style variant above, where a
  // separate container owns it.
  request.Chosen = std::move(chosen);
  request.Level = level;
  // Answer 1 is the whole list; any other value leaves WholeList false.
  request.WholeList = answer.ApplyTo == 1;
  return true;
}

bool TShellParagraphCommandDialogs::ChooseBullet(TDoc& doc, TAutoList& list, int32_t level, bool picture) {
  if (picture) return ChooseBulletPicture(list.Level(level), doc);
  return ChooseBulletSymbol(list.Level(level), BulletSymbolPicker(&FSymbols));
}

void TShellParagraphCommandDialogs::ClearListHighlight(TDoc& doc) {
  // A missing handler is a mistake in how the program was put together, not something the user can
  // cause, so it throws instead of passing silently.
  if (!FSidePanel.ListHighlightCleared) throw std::logic_error("the side panel's Lists page is not wired");
  FSidePanel.ListHighlightCleared(doc);
}

// Sends a command to a side panel page by its number: 9612 goes to the style page, 9332 to the
// Lists page, and 9400 nowhere. A missing style page handler is tolerated, while a missing Lists
// handler throws.
void TShellParagraphCommandDialogs::RunPanelCommand(TDoc& doc, int32_t command) {
  if (command >= 9600 && command <= 9625 && FSidePanel.StylePageCommand) FSidePanel.StylePageCommand(doc, command);
  if (command >= 9330 && command <= 9335) {
    if (!FSidePanel.ListPageCommand) throw std::logic_error("the side panel's Lists page is not wired");
    FSidePanel.ListPageCommand(doc, command);
  }
}
