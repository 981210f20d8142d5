#include "shell/commands/ClipCommands.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/Selection.h"
#include "core/Options.h"
#include "editing/InsertFile.h"
#include "files/DocFormats.h"
#include "shell/CommandManager.h"
#include "core/TextRoutines.h"
#include "platform/FileService.h"
#include "platform/Trash.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/NameChecks.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kOptMsgDeleteClip = 22;

// The files of the clip's folder in name order.
std::vector<fs::path> FolderFiles(const fs::path& clip) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(clip.parent_path(), error))
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool IsClipInUse(const fs::path& clip) {
  return SystemFileService().OpenReadWrite(clip).Status == TFileOpenStatus::InUse;
}

TClipCommandExecutor::TClipCommandExecutor(TCommandDispatcher& commands, IClipLibraryHost& host)
    : FCommands(commands), FHost(host) {}

TClipCommandExecutor::~TClipCommandExecutor() { FCommands.UnregisterExecutor(this); }

void TClipCommandExecutor::Register() {
  FCommands.RegisterExecutor(5200, 5200, this);
  FCommands.RegisterExecutor(5205, 5205, this);
  FCommands.RegisterExecutor(5210, 5210, this);
  FCommands.RegisterExecutor(5212, 5213, this);
  FCommands.RegisterExecutor(5215, 5215, this);
}

void TClipCommandExecutor::ExecuteCommand(int32_t command) {
  if (command == 5215) {
    FHost.ShowClipLibraryOptions();
    // The folder may have been changed on the desktop meanwhile.
    FHost.ClipLibraryChanged();
    return;
  }
  const fs::path clip = FHost.SelectedClip();
  if (clip.empty()) return;
  if (command == 5200) InsertClip(clip);
  if (command == 5205) DeleteClip(clip);
  if (command == 5210) EditClip(clip);
  if (command == 5212) RenameClip(clip);
  if (command == 5213) CopyClip(clip);
}

// An open clip comes to the front; a document clip opens in the program, a picture clip in the
// desktop's picture program; anything else is followed as a hyperlink to the file is (the
// question before another program opens it, never a program or script started).
void TClipCommandExecutor::EditClip(const fs::path& clip) {
  if (FHost.ActivateOpenClip(clip)) return;
  if (IsDocumentFileName(clip.string())) {
    FHost.OpenClipDocument(clip);
    return;
  }
  if (PictureFormatFromFileName(clip.string()) != 255) {
    if (!FHost.OpenClipInPictureEditor(clip)) ShowErrorMsg(FillIn(kClipEditorFailed, clip.stem().string()));
    return;
  }
  FCommands.Environment().FollowHyperlink(clip.string());
}

void TClipCommandExecutor::CopyClip(const fs::path& clip) {
  TDoc copy(true);
  const TInsertedFile read = InsertedFileReader().ReadFile(copy, clip, kFormatDetect);
  if (!read.Loaded) return;
  // Everything but the last paragraph's mark (a read document's last paragraph may have none).
  const int32_t last = copy.StoryEnd(stMain);
  const TPar* par = copy.ParAt(last);
  if (!par) return;
  const int32_t end = par->CharCount() > 0 && IsParEndCharCode(par->LastCharCode()) ? par->CharCount() - 1 : par->CharCount();
  SetSelection(copy, 0, 0, 0, end, last);
  FHost.SetCopyWithoutRichText(read.IsPicture || copy.FormatId > kFormatWrite);
  TCommandDocScope commandDoc(copy);
  struct TRestore {
    IClipLibraryHost& Host;
    ~TRestore() { Host.SetCopyWithoutRichText(false); }
  } restore{FHost};
  FCommands.ExecuteCommand(3340);
  FHost.FocusDocument();
}

void TClipCommandExecutor::InsertClip(const fs::path& clip) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  TClipLibraryInsertion insertion;
  insertion.Active = true;
  insertion.KeepFormatting = FHost.KeepFormattingHeld();
  insertion.FromSymbols = FHost.IsSymbolsClip(clip);
  // A symbol goes in as it is: no spaces added around it.
  const bool wise = Options().Edit.WiseCutPaste;
  if (insertion.FromSymbols) Options().Edit.WiseCutPaste = false;
  struct TRestore {
    IClipLibraryHost& Host;
    bool Wise;
    ~TRestore() {
      Host.SetClipInsertion({});
      Options().Edit.WiseCutPaste = Wise;
    }
  } restore{FHost, wise};
  FHost.SetClipInsertion(insertion);
  InsertFile(*doc, clip, kFormatDetect);
  FHost.FocusDocument();
}

void TClipCommandExecutor::DeleteClip(const fs::path& clip) {
  const std::string name = clip.stem().string();
  if (AskOptionalYesNo(FillIn(kDeleteClipQuestion, name), kOptMsgDeleteClip) != mrYes) return;
  // The clip after it in its folder is highlighted next, else the one before.
  const std::vector<fs::path> files = FolderFiles(clip);
  fs::path next;
  const auto at = std::find(files.begin(), files.end(), clip);
  if (at != files.end()) {
    if (at + 1 != files.end())
      next = *(at + 1);
    else if (at != files.begin())
      next = *(at - 1);
  }
  if (IsClipInUse(clip) || !MoveToTrash(clip)) {
    ShowInfoMsg(FillIn(kClipDeleteLocked, name));
  } else {
    FHost.SelectClip(next);
  }
  FHost.ClipLibraryChanged();
  FCommands.Environment().UpdateCommandStates();
}

void TClipCommandExecutor::RenameClip(const fs::path& clip) {
  TClipRename rename;
  rename.Clip = clip;
  rename.FolderFiles = FolderFiles(clip);
  AnsiString name = clip.stem().string();
  if (!FHost.AskString("Rename Clip", name, kMaxClipName,
                       [&rename](const AnsiString& typed) { return ValidateClipName(rename, typed); }))
    return;
  const fs::path target = clip.parent_path() / (name + clip.extension().string());
  std::error_code error;
  if (fs::exists(target, error) && target != clip) return;  // never over another file
  if (IsClipInUse(clip)) {
    ShowInfoMsg(FillIn(kClipRenameLocked, clip.stem().string()));
    return;
  }
  fs::rename(clip, target, error);
  if (error) {
    ShowInfoMsg(FillIn(kClipRenameLocked, clip.stem().string()));
    return;
  }
  FHost.SelectClip(target);
  FHost.ClipLibraryChanged();
}
