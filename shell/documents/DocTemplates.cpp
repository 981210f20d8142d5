/*
 * Finds, loads, lists and writes the template documents that new documents are built from.
 * LoadTemplate falls back from an open document to the file and then to a built-in resource.
 * NewDocument copies the result into a fresh document through RTF held in memory and hands that to
 * the dispatcher, while ApplyToDefaultTemplate changes the template itself. The folder string from
 * GetTemplatesFolder ends in a slash, and the path tests and the cut in ChooseTemplateFile depend
 * on it. An empty Owned beside a set Doc means that the document belongs to the dispatcher.
 */
#include "shell/documents/DocTemplates.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/FileDialogs.h"
#include "core/Memory.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "core/DateTime.h"
#include "core/TextRoutines.h"
#include "editing/FieldUpdate.h"
#include "editing/UndoHistory.h"
#include "files/DocLoadTarget.h"
#include "shell/documents/HiddenDocuments.h"
#include "files/EncryptionManager.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "platform/AtomicFile.h"
#include "shell/documents/DocDispatcher.h"

namespace fs = std::filesystem;

namespace {

// Each row pairs a file name with its resource name. ListTemplates adds the rows it did not find
// on disk in this order.
constexpr const char* kBuiltInTemplates[2][2] = {{"Normal.rtf", "NORMAL"}, {"Plain.rtf", "PLAIN"}};

bool SameNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The resource a built-in template path names; nullptr for other paths.
const char* BuiltInResourceOf(const std::string& path) {
  const fs::path file(path);
  // parent_path() drops the closing slash, so it is put back before the comparison. The whole
  // parent has to match: a "Normal.rtf" in a subfolder is an ordinary file.
  if (!SameNoCase(file.parent_path().string() + "/", GetTemplatesFolder())) return nullptr;
  for (const auto& entry : kBuiltInTemplates)
    if (SameNoCase(file.filename().string(), entry[0])) return entry[1];
  return nullptr;
}

}  // namespace

std::string GetTemplatesFolder() {
  std::string folder = GetDataFolder(4);
  AddBackslash(folder);
  return folder + "Templates/";
}

bool CreateTemplatesFolder() {
  const std::string folder = GetTemplatesFolder();
  CreateFolderTree(folder);
  // The answer comes from the folder's state, not from CreateFolderTree, so an existing folder
  // without write permission gives false too. X_OK is needed to reach files inside a folder.
  return ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

bool IsInTemplatesFolder(const std::string& path) {
  const std::string folder = GetTemplatesFolder();
  const std::string parent = fs::path(path).parent_path().string() + "/";
  // The size test keeps a shorter parent from being compared as a prefix. Because folder ends in a
  // slash, a sibling such as "Templates2/" does not match "Templates/".
  return parent.size() >= folder.size() && SameNoCase(parent.substr(0, folder.size()), folder);
}

bool IsBuiltInTemplatePath(const std::string& path) { return BuiltInResourceOf(path) != nullptr; }

std::string GetDefaultTemplateName(int32_t formatId) {
  const TDefDocTemplates& templates = Options().General.Templates;
  std::string name;
  switch (formatId) {
    case 1: name = templates.Template_DOC; break;
    case 2: name = templates.Template_DOCX; break;
    case 4: name = templates.Template_COD; break;
    case 6: name = templates.Template_TXT; break;
    // The RTF template also serves every format number that has no case above.
    default: name = templates.Template_RTF; break;
  }
  if (SameNoCase(name, "Brouillon.rtf") && !fs::exists(GetTemplatesFolder() + name)) name = "Plain.rtf";
  return name;
}

bool LoadBuiltInTemplate(TDoc& doc, const fs::path& path) {
  const char* resource = BuiltInResourceOf(path.string());
  if (resource == nullptr) resource = "NORMAL";
  const std::optional<TResourceData> data = FindResourceData("DOCTEMPLATE", resource);
  // A resource that is not there throws, while text that cannot be read returns false; callers
  // that handle false still get the exception.
  if (!data) throw std::logic_error(std::string("the template resource \"") + resource + "\" is missing");
  if (!LoadRichTextFromMemory(doc, data->Data, data->Size, path)) return false;
  doc.FileName = path;
  return true;
}

void CreateBuiltInTemplates() {
  if (!CreateTemplatesFolder()) return;
  const std::string folder = GetTemplatesFolder();
  auto write = [&](const std::string& name, const char* resource) {
    const fs::path file = folder + name;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone counts as existing
    // and is left alone. Files the user has edited are kept for the same reason: only absent names
    // are written.
    if (fs::exists(fs::symlink_status(file, ec))) return;
    if (const std::optional<TResourceData> data = FindResourceData("DOCTEMPLATE", resource))
      SaveFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data->Data), data->Size));
  };
  for (const auto& entry : kBuiltInTemplates) write(entry[0], entry[1]);
  write("Vavuro Ruze.rtf", "NORMAL");
}

TTemplateDoc LoadTemplate(TDocDispatcher& dispatcher, const std::string& given) {
  // The whole flag word is saved and put back, so dfLoadingTemplate stays set afterwards if it was
  // already on before this call.
  const uint16_t flagsBefore = dispatcher.Flags;
  dispatcher.Flags |= dfLoadingTemplate;
  std::string name = given.empty() ? "Normal.rtf" : given;
  TTemplateDoc result;
  result.Doc = dispatcher.FindDocByName(name, false);
  // The first search used the name as given. A relative name is now made a full path and searched
  // again, and the file tests below work on that full path.
  if (result.Doc == nullptr && !fs::path(name).is_absolute()) {
    name = GetTemplatesFolder() + name;
    result.Doc = dispatcher.FindDocByName(name, false);
  }
  if (result.Doc == nullptr) {
    if (fs::exists(name)) {
      auto doc = std::make_unique<TDoc>(true);
      TOpenDoc entry;
      entry.Doc = std::move(doc);
      // A load that fails leaves Owned empty, which leads into the built-in fallback below.
      if (dispatcher.LoadInto(entry, name, kFormatDetect, false)) result.Owned = std::move(entry.Doc);
    } else if (!IsBuiltInTemplatePath(name)) {
      ShowErrorMsg(FillIn("Cannot open file \"%s\".", name));
    }
    // Reached when the file is missing or did not load. A built-in name gets its own resource; any
    // other name gets Normal: a missing "Letter.rtf" shows the message above, then yields the
    // "NORMAL" resource under the path of "Normal.rtf". If that fails as well, Doc stays null,
    // which callers must check.
    if (!result.Owned) {
      auto doc = std::make_unique<TDoc>(true);
      const std::string builtIn = IsBuiltInTemplatePath(name) ? name : GetTemplatesFolder() + "Normal.rtf";
      if (LoadBuiltInTemplate(*doc, builtIn)) result.Owned = std::move(doc);
    }
    result.Doc = result.Owned.get();
  }
  dispatcher.Flags = flagsBefore;
  return result;
}

bool NewDocument(TDocDispatcher& dispatcher, const std::string& templateName, int32_t formatId, bool explicitName) {
  if (!dispatcher.CanOpenMoreDocs()) return false;
  // The entry stays in this local until AdoptNewDocument, so each early return before that
  // discards the half-made document.
  std::unique_ptr<TOpenDoc> entry = dispatcher.MakeOpenDoc();
  TDoc& doc = *entry->Doc;
  const std::string name = explicitName ? templateName : GetDefaultTemplateName(formatId);
  TTemplateDoc templ = LoadTemplate(dispatcher, name);
  if (templ.Doc == nullptr) return false;

  // The template's main text goes over as RTF, so nothing of the template's own state follows.
  TMemory buffer;
  TDocSavingOptions saving;
  saving.ToMemory = 1;
  saving.Memory = &buffer;
  saving.Range = MainTextRange(*templ.Doc);
  saving.Format = kFormatRtf;
  saving.Flags = sfCopy;
  if (WriteDocument(*templ.Doc, saving, TSaveServices()) != srSaved) return false;
  if (!LoadRichTextFromMemory(doc, buffer.Data(), static_cast<size_t>(buffer.Size()), fs::path())) return false;

  int32_t format = formatId;
  // The template's format is read here because templ is released below. A format without a writer
  // becomes RTF, so that the new document can be saved.
  if (explicitName) format = HasDocWriter(templ.Doc->FormatId) ? templ.Doc->FormatId : kFormatRtf;
  doc.FormatId = format;
  doc.FileName = doc.MakeNewDocName();
  // The extension is taken over only if the document found carries exactly the requested name.
  // After a fallback to the built-in Normal the names differ and the name from MakeNewDocName
  // stays.
  if (explicitName && templ.Doc->FileName == fs::path(templateName))
    doc.FileName.replace_extension(fs::path(templateName).extension());
  // Frees a template loaded just for this call before the password prompt; an open document is
  // untouched because Owned is empty. templ.Doc is null from here on.
  templ = TTemplateDoc();

  if (format == kFormatEncrypted) {
    std::string password;
    // Asked before the document is adopted, so declining leaves the dispatcher's documents as they
    // were.
    if (!dispatcher.Host().AskPasswordForSaving(password)) return false;
    entry->Save.Password = EncryptionManager().ScrambleString(password);
    std::fill(password.begin(), password.end(), '\0');
  }
  // A new document: author and dates of now; never saved.
  doc.Properties.Author = UserAnsiToWide(DocPreferences().UserName());
  doc.Properties.LastSavedBy = doc.Properties.Author;
  doc.Properties.Created = Now();
  doc.Properties.Revised = doc.Properties.Created;
  doc.SetFlag(dfNewDocument, true);
  doc.SetFlag(dfNewDocument2, true);
  doc.Modified = 0;
  // doc is still used after this move, so the dispatcher has to keep the same document object
  // alive.
  dispatcher.AdoptNewDocument(std::move(entry));
  // The template's fields (dates, the author) show the new document's values from the start,
  // which is neither modified nor holds anything to undo.
  if (doc.FieldCount() > 0) {
    ExecuteUpdateFields(doc, MainTextRange(doc));
    DiscardUndoHistory(doc);
    doc.Modified = 0;
  }
  return true;
}

bool ChooseTemplateFile(std::string& relativeName, const std::string& title) {
  const std::string folder = GetTemplatesFolder();
  if (!CreateTemplatesFolder()) {
    ShowErrorMsg(FillIn("Cannot create folder \"%s\".", folder));
    return false;
  }
  for (;;) {
    TOpenDialog dialog;
    dialog.Title = title;
    dialog.Filter = "Documents|*.rtf;*.doc;*.docx;*.odt;*.cod;*.wri;*.txt|All files|*";
    fs::path preset;
    if (!relativeName.empty()) {
      preset = folder + relativeName;
      if (!fs::exists(preset)) {
        preset.clear();
        // A preset that no longer exists is cleared in the caller's string as well, so
        // relativeName can come back empty even when the dialog is then cancelled.
        relativeName.clear();
      }
    }
    dialog.FileName = preset;
    dialog.SetInitialDir(preset.empty() ? fs::path(folder) : preset.parent_path());
    if (!dialog.Execute()) return false;
    // Normalizing resolves ".." first; otherwise a path that climbs out of the templates folder
    // would still begin with its name and pass the test.
    const std::string chosen = dialog.FileName.lexically_normal().string();
    if (IsInTemplatesFolder(chosen)) {
      // The test above proved that the first folder.size() characters are the folder, so
      // "Letters/Memo.rtf" remains of a file in the subfolder "Letters".
      relativeName = chosen.substr(folder.size());
      return true;
    }
    ShowInfoMsg(FillIn("Document templates should be stored under this folder (or any of its subfolders):\r\r%s",
                        folder));
  }
}

std::vector<std::string> ListTemplates() {
  std::vector<std::string> list;
  const std::string folder = GetTemplatesFolder();
  // One walk per extension would list subfolders once per extension: walk once and keep the
  // template files.
  std::vector<std::string> files;
  FindFilesInTree(folder, "*", files, false);
  for (const std::string& file : files) {
    std::string extension = fs::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {".rtf", ".doc", ".docx", ".odt", ".cod", ".txt"})
      if (extension == known) list.push_back(file);
  }
  for (const auto& entry : kBuiltInTemplates) {
    const std::string path = folder + entry[0];
    // Compared without case, so a "normal.rtf" on disk keeps the built-in entry from being listed
    // a second time.
    if (std::none_of(list.begin(), list.end(), [&](const std::string& listed) { return SameNoCase(listed, path); }))
      list.push_back(path);
  }
  return list;
}

std::vector<std::string> ListTemplatesAndDocs(const TDocDispatcher& dispatcher) {
  std::vector<std::string> list = ListTemplates();
  for (const auto& entry : dispatcher.Docs()) {
    const std::string name = entry->Doc->FileName.string();
    // This comparison is exact, case included. It searches the growing list, so two open documents
    // with the same file name give one entry.
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
  }
  return list;
}

bool ApplyToDefaultTemplate(TDocDispatcher& dispatcher, const std::string& message,
                            const std::function<void(TDoc& templateDoc)>& change) {
  const std::string name = GetDefaultTemplateName(Options().General.Templates.DefDocFmt);
  const std::string question =
      message + FillIn("\r\rThis change will affect all new documents created from the \"%s\" template.",
                        fs::path(name).filename().string());
  if (ShowMessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return false;
  TTemplateDoc templ = LoadTemplate(dispatcher, name);
  if (templ.Doc == nullptr) return false;
  // With an open document this changes the copy the user is working on, not a second one read from
  // disk.
  change(*templ.Doc);
  if (!templ.Owned) return true;  // an open document is saved by its user
  // A built-in template loaded from the program gets its file now.
  std::error_code ec;
  // An error here is not reported on its own; the result of WriteDocument alone decides what the
  // caller hears.
  fs::create_directories(fs::path(templ.Owned->FileName).parent_path(), ec);
  TDocSavingOptions options;
  options.Range = MainTextRange(*templ.Owned);
  options.Format = kFormatRtf;
  TSaveServices services;
  return WriteDocument(*templ.Owned, options, services) == srSaved;
}
