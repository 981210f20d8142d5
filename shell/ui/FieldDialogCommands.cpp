/*
 * Runs the commands that need a dialog before they change the document. ExecuteCommand takes the
 * command's document and the objects listed by its form, picks the table, fields or link
 * concerned, and hands them to one method per dialog. Table and field changes then go through the
 * edit dispatcher, while the hyperlink dialog works through its own model. The constructor
 * registers the object as executor and the destructor removes it, so the dispatcher must outlive
 * it.
 */
#include "shell/ui/FieldDialogCommands.h"

#include <memory>
#include <optional>

#include "core/DateTime.h"
#include "core/Options.h"
#include "dialogs/FieldFormModel.h"
#include "dialogs/ui/BookmarkForm.h"
#include "dialogs/ui/FieldForm.h"
#include "dialogs/HyperlinkFormModel.h"
#include "dialogs/TocFormModel.h"
#include "dialogs/ui/HyperlinkForm.h"
#include "dialogs/ui/TocForm.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldCommands.h"
#include "editing/FieldRegistry.h"
#include "editing/Operation.h"
#include "editing/TableOfContents.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocFileFilters.h"
#include "shell/documents/DocTemplates.h"
#include "shell/documents/ExFileDialogs.h"
#include "core/Messages.h"
#include "core/OptionsHolder.h"
#include "shell/ui/CommandDialogs.h"
#include "window/DocForm.h"

namespace {

constexpr int32_t kTableOfContents = 4600;
constexpr int32_t kFieldProperties = 4930;
constexpr int32_t kInsertHyperlink = 4540, kEditHyperlink = 4541;

// An instruction without its first word (the kind's name).
AnsiString ArgumentOf(const AnsiString& instruction) {
  // Leading blanks are skipped, then the first word, then the blanks after it. "REF  mark \h" has
  // its first blank at 3 and the next text at 5, giving "mark \h"; "REF" alone or followed only by
  // blanks gives an empty string.
  size_t start = instruction.find_first_not_of(' ');
  if (start == AnsiString::npos) return {};
  const size_t blank = instruction.find(' ', start);
  if (blank == AnsiString::npos) return {};
  start = instruction.find_first_not_of(' ', blank);
  return start == AnsiString::npos ? AnsiString() : instruction.substr(start);
}

// The options a table's instruction holds, over the stored ones for what it does not say.
TGenerateTOC_Options OptionsOfTable(const TField& toc, TGenerateTOC_Options options) {
  TTocOptions parsed;
  ParseTocInstruction(toc.Text, parsed);
  options.Levels = parsed.OutlineLevels;
  options.PageNum = parsed.ShowPageNumbers != 0;
  options.RightAlign = parsed.RightAligned != 0;
  // The stored tab leader is numbered one higher than the parsed one, so a parsed 0 becomes 1. A
  // table without right alignment says nothing about the leader, and the stored value stays.
  if (parsed.RightAligned) options.TabLeader = parsed.Leader + 1;
  return options;
}

}  // namespace

TFieldDialogCommands::TFieldDialogCommands(TCommandDispatcher& commands, TDocDispatcher& documents)
    : FCommands(commands), FDocuments(documents) {
  FCommands.RegisterExecutor(kTableOfContents, kTableOfContents, this);
  FCommands.RegisterExecutor(kFieldProperties, kFieldProperties, this);
  FCommands.RegisterExecutor(kInsertHyperlink, kEditHyperlink, this);
}

TFieldDialogCommands::~TFieldDialogCommands() { FCommands.UnregisterExecutor(this); }

void TFieldDialogCommands::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  // The window may be absent or of another type. The objects pointer is then null, and the
  // branches below fall back to the caret or do nothing.
  auto* form = dynamic_cast<TDocForm*>(doc->Window());
  const TDocFormObjects* objects = form ? &form->Objects() : nullptr;
  if (command == kTableOfContents)
    TableOfContents(*doc, objects && !objects->Tocs.empty() ? objects->Tocs.front() : nullptr);
  if (command == kFieldProperties) {
    // A copy: the change refreshes the form's lists. Without a menu's list, the field at the caret.
    std::vector<TField*> fields = objects ? objects->Fields : std::vector<TField*>();
    if (fields.empty())
      if (TField* field = FindFieldAtCaret(*doc, nullptr); field && field->Type == rtField) fields.push_back(field);
    FieldProperties(*doc, fields);
  }
  if (command == kEditHyperlink) {
    // Editing needs exactly one listed link; with none or several the command does nothing.
    if (objects && objects->Hyperlinks.size() == 1) Hyperlink(*doc, objects->Hyperlinks.front());
  } else if (command == kInsertHyperlink) {
    // Over a link (one range selected, or the caret in it) the dialog edits that link.
    TField* link = doc->Edit.Selection.Count() <= 1 ? FindFieldAtCaret(*doc, nullptr, fkHyperlink) : nullptr;
    Hyperlink(*doc, link);
  }
}

void TFieldDialogCommands::Hyperlink(TDoc& doc, TField* link) {
  // The bookmark buttons pick a bookmark in the "Bookmarks" dialog; its sort buttons run the sort
  // commands.
  ShowHyperlinkForm(std::make_unique<THyperlinkFormModel>(doc, link), [this](TDoc& chosenFrom, AnsiString& name) {
    return ChooseBookmark(chosenFrom, name, [this](int32_t command) { FCommands.ExecuteCommand(command); });
  }, [this](std::filesystem::path& file, AnsiString& name) { return ChooseBookmarkInOtherDocument(file, name); });
}

bool TFieldDialogCommands::ChooseBookmarkInOtherDocument(std::filesystem::path& file, AnsiString& name) {
  TExOpenDialog dialog;
  dialog.Title = "Open Document";
  dialog.DefaultExt = "rtf";
  dialog.Filter = OpenDocFilter();
  dialog.Options = ofPathMustExist | ofFileMustExist;
  dialog.FolderHistory = &OptionsHolder().OpenDoc_Files;
  dialog.FileName = FLastBookmarkFile;
  if (!dialog.Execute() || dialog.FileName.empty()) return false;
  const std::filesystem::path chosen = dialog.FileName;
  // A document that is already open is used directly and stays with its owner. Only one loaded
  // here goes into scratch, which frees it on every way out of the method.
  TDoc* source = FDocuments.FindDocByName(chosen.string(), true);
  std::unique_ptr<TDoc> scratch;
  if (!source) {
    // Read for the choice only (a reader reports a file it cannot read) and freed afterwards.
    TOpenDoc entry;
    entry.Doc = std::make_unique<TDoc>(true);
    if (!FDocuments.LoadInto(entry, chosen, kFormatDetect, false)) return false;
    scratch = std::move(entry.Doc);
    source = scratch.get();
  }
  if (!THyperlinkFormModel::DocumentHasBookmarks(*source)) {
    ShowInfoMsg("Sorry but this document contains no bookmarks.");
    return false;
  }
  // The file and the remembered starting point are set only after a bookmark has been chosen, so
  // backing out here leaves both as they were.
  if (!ChooseBookmark(*source, name, [this](int32_t command) { FCommands.ExecuteCommand(command); })) return false;
  file = chosen;
  FLastBookmarkFile = chosen;
  return true;
}

void TFieldDialogCommands::FieldProperties(TDoc& doc, const std::vector<TField*>& fields) {
  // The first field alone decides the kind: if the dialog does not offer it, nothing opens. The
  // instructions of all the fields are passed along.
  if (fields.empty() || !FieldDialogOffersKind(fields.front()->Kind)) return;
  uint8_t kind = fields.front()->Kind;
  std::vector<AnsiString> arguments;
  for (const TField* field : fields) arguments.push_back(ArgumentOf(field->Text));
  // What the dialog adds (a note reference's bookmark) goes with the change as one step.
  const int32_t firstIndex = doc.Edit.LastDoneIndex + 1;
  auto model = std::make_unique<TFieldFormModel>(doc, kind, arguments, static_cast<uint32_t>(GetCaretLanguage(doc)), Now(),
                                                 doc.IsEditingHeaderFooter());
  // The kind and arguments go in as the current values and are read back as the chosen ones; a
  // cancel changes no field.
  if (!::EditField(std::move(model), kind, arguments)) return;
  TFieldPropertiesChange change;
  change.Fields = fields;
  change.Kind = kind;
  change.Arguments = arguments;
  TChangeFieldPropertiesArgs args;
  args.Change = &change;
  ::ExecuteCommand(doc, args);
  // An index still below the first one means nothing was recorded, so there is nothing to rename
  // or link.
  if (doc.Edit.LastDoneIndex < firstIndex) return;
  TUndoHistory& history = UndoHistory(doc);
  // Each operation of the step gets the same kind, whatever recorded it, before they are linked to
  // be undone together.
  for (int32_t i = firstIndex; i <= doc.Edit.LastDoneIndex; ++i) history.Operations[static_cast<size_t>(i)]->Kind = okInsertField;
  LinkOperationsFrom(doc, firstIndex);
}

void TFieldDialogCommands::TableOfContents(TDoc& doc, const TField* menuToc) {
  // A reference to the program-wide options, not a copy: what is written here is seen by
  // everything that reads them until it is put back.
  TGenerateTOC_Options& stored = Options().Internal.TOC;
  std::optional<TGenerateTOC_Options> kept;
  if (menuToc) {
    kept = stored;
    stored = OptionsOfTable(*menuToc, stored);
  }
  // The destructor puts the saved options back on every return, whether the dialog was cancelled
  // or the table built. Without a menu table nothing was saved, so the options chosen in the
  // dialog remain stored.
  struct TRestore {
    std::optional<TGenerateTOC_Options>& Kept;
    TGenerateTOC_Options& Stored;
    ~TRestore() {
      if (Kept) Stored = *Kept;
    }
  } restore{kept, stored};
  auto model = std::make_unique<TTocFormModel>(stored, ListTemplates(), GetTemplatesFolder(), TemplateLoader(FDocuments));
  TGenerateTOC_Options chosen;
  if (!ShowTocForm(std::move(model), doc, chosen)) return;
  // Stored before the edit action runs, so the options in force match those in the request while
  // the table is built.
  stored = chosen;
  TTocRequest request;
  request.Options = chosen;
  TInsertTableOfContentsArgs toc;
  // The arguments only point at the local request, which must therefore stay alive until the
  // command returns.
  toc.Options = &request;
  ::ExecuteCommand(doc, toc);
}
