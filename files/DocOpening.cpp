/*
 * Opens a document from a file or from memory and hands it to the reader registered for its
 * format. LoadDocument drives it: for a file, PrepareFile opens it (or a temporary copy), measures
 * it, starts the read window and settles the format; for memory, the given format is used as it
 * stands. A template may then be adopted, the reader runs, and FinishLoad completes a successful
 * load. All steps share one TLoadState, and giving up travels as ELoadCancelled to a single
 * handler that marks the format as refused.
 */
#include "files/DocOpening.h"

#include <array>

#include "core/DataLocations.h"
#include "core/FontManager.h"
#include "core/Messages.h"
#include "document/FormatDefaults.h"
#include "files/FormatDetection.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "files/LoadFinish.h"
#include "files/text/TextReader.h"
#include "platform/FileService.h"

namespace fs = std::filesystem;

TLoadTarget::~TLoadTarget() = default;
TLoadUi::~TLoadUi() = default;
TLoadDispatcher::~TLoadDispatcher() = default;
TLoadCipher::~TLoadCipher() = default;

namespace {

constexpr int64_t kProgressThreshold = 1048576;

// The table is built on first use, so readers can be registered during static initialization
// whatever the order of the source files. Only plain text has a reader from the start; the other
// entries are null until RegisterDocReader fills them.
std::array<TDocReader, kFormatPlainText + 1>& Readers() {
  static std::array<TDocReader, kFormatPlainText + 1> readers = [] {
    std::array<TDocReader, kFormatPlainText + 1> table{};
    table[kFormatPlainText] = TextReader;
    return table;
  }();
  return readers;
}

// Copies a file that another program holds into a temporary file; false when the user cancels.
bool MakeLockedFileCopy(TLoadState& state) {
  const fs::path& source = state.Options.FileName;
  for (;;) {
    // The name comes with an empty file made exclusively in the private temporary folder; the
    // copy takes its place.
    const fs::path target = UniqueTempFileNameOfKind(0);
    std::error_code ignored;
    if (!target.empty()) fs::remove(target, ignored);
    int error = 0;
    // TempCopyName is stored only once the copy succeeded. Each retry asks for a fresh temporary
    // name, and an empty name counts as a failed copy.
    if (!target.empty() && state.Files.CopyExclusive(source, target, &error)) {
      state.TempCopyName = target;
      return true;
    }
    if (ShowMessageDlg(FormatMessage(kMsgErrorMakingCopy, source.string()), mtError, mbRetryCancel) != mrRetry)
      return false;
  }
}

// Opens the document's file: read and write with an exclusive lock; read-only when asked or
// when the file cannot be written; a temporary copy when another program holds it. A file
// asked for read-only is opened so at once, with a shared lock only: readers of one file never
// keep each other out.
bool OpenDocFile(TLoadState& state) {
  TLoadTarget& doc = state.Doc;
  const fs::path& name = state.Options.FileName;
  for (;;) {
    // Asked again on each pass, so a retry follows the dispatcher's current answer.
    const bool readOnly = state.Dispatcher.OpenReadOnly();
    TFileOpenResult opened = readOnly ? state.Files.OpenReadOnly(name) : state.Files.OpenReadWrite(name);
    if (opened.Status == TFileOpenStatus::Ok && readOnly) {
      doc.SetState(dlsOpenedReadOnly, true);
    } else if (opened.Status == TFileOpenStatus::AccessDenied && !readOnly) {
      opened = state.Files.OpenReadOnly(name);
      // Any other status of this second attempt becomes Failed, InUse included, so this path ends
      // in the error message and never makes a copy.
      if (opened.Status == TFileOpenStatus::Ok) doc.SetState(dlsOpenedReadOnly, true);
      else opened.Status = TFileOpenStatus::Failed;  // not a sharing question: report it
    } else if (opened.Status == TFileOpenStatus::InUse) {
      const bool ask = !doc.HasState(dlsCopyLockedWithoutAsking) && !state.Dispatcher.CopyLockedWithoutAsking() &&
                       !state.Dispatcher.ShutDownSwitch();
      if (ask && ShowOptionalMessage(FormatMessage(kMsgFileUsedByAnother, name.string()), mtConfirmation,
                                     kOptMsgMakeCopy) != mrYes)
        return false;
      if (!MakeLockedFileCopy(state)) return false;
      opened = state.Files.OpenReadWrite(state.TempCopyName);
      if (opened.Status != TFileOpenStatus::Ok) {
        // The copy that could not be opened is cleaned up before the message; a retry then starts
        // over with the original file.
        state.CleanUp();
        opened.Status = TFileOpenStatus::Failed;
      } else {
        // Must be set before the common success branch below, which uses this state to decide
        // whether NameRead is the copy or the original.
        doc.SetState(dlsOpenedFromTempCopy, true);
      }
    }
    if (opened.Status == TFileOpenStatus::Ok) {
      state.NameRead = doc.HasState(dlsOpenedFromTempCopy) ? state.TempCopyName : name;
      doc.SetFile(std::move(opened.File));
      return true;
    }
    if (ShowMessageDlg(FormatMessage(kMsgCannotOpenFile, name.string()), mtError, mbRetryCancel) != mrRetry)
      return false;
  }
}

void ShowLoadingStatus(TLoadState& state) {
  if (state.Dispatcher.BatchConversionRunning()) return;
  const std::string text = FormatStatusText(kMsgLoadingDocument, state.Ui.ShortenPath(state.Options.FileName));
  state.StatusText = text;
  if (state.ProgressShown) {
    // Needs FileSize and ProgressShown to be set already, because the progress display takes its
    // total from FileSize.
    state.Ui.StartProgress(state.FileSize, text);
  } else {
    if (state.Ui.StatusMode() != 2) state.Ui.SetStatusMode(2);
    state.Ui.SetStatusText(text);
  }
}

// What the message of a file of a kind this program does not read says.
std::string_view UnreadMessage(TUnreadKind kind) {
  switch (kind) {
    case TUnreadKind::EncryptedPackage: return kMsgEncryptedWord;
    case TUnreadKind::MacroPackage: return kMsgMacroWord;
    case TUnreadKind::WordForDos: return kMsgWordForDos;
    case TUnreadKind::EarlyWordForWindows: return kMsgEarlyWordForWindows;
    case TUnreadKind::None: break;
  }
  return {};
}

// The format to read: the one asked for when the file passes its test, else detected (or
// refused). -1 when refused.
int32_t SettleFormat(TLoadState& state) {
  int32_t format = state.Options.Format;
  if (format == kFormatDetect) {
    format = DetectFormat(state);
  } else if (format < 0 || format > kFormatDetect) {
    return kFormatRefused;
  } else if (!CheckFormat(format, state)) {
    if (state.Doc.HasState(dlsPreview)) return kFormatRefused;
    const std::string question =
        FormatMessage(kMsgNotValidFormat, state.Options.FileName.string(), DocFormatDisplayName(format));
    if (ShowMessageDlg(question, mtWarning, mbYesNo) != mrYes) return kFormatRefused;
    format = DetectFormat(state);
  }
  // Holds for plain text that was asked for as well as for plain text that detection fell back to.
  // The check for unread Word kinds comes before the binary question, so such a file gets one
  // message and no offer to open it as text.
  if (format >= kFormatPlainText && !state.Doc.HasState(dlsOpenAsTextWithoutQuestion)) {
    // A Word package this program does not read says what it is rather than asking about text.
    const TUnreadKind unread = UnreadKindOf(state);
    if (unread != TUnreadKind::None) {
      if (!state.Doc.HasState(dlsPreview))
        ShowInfoMsg(FormatMessage(UnreadMessage(unread), state.Options.FileName.string()));
      return kFormatRefused;
    }
  }
  if (format >= kFormatPlainText && !state.Doc.HasState(dlsOpenAsTextWithoutQuestion) && LooksBinary(state)) {
    if (ShowOptionalMessage(FormatMessage(kMsgLooksBinary, state.Options.FileName.string()), mtConfirmation,
                            kOptMsgOpenAsText) != mrYes)
      return kFormatRefused;
  }
  return format;
}

// Steps of a file source up to the point where a reader can start. False when the load ends.
bool PrepareFile(TLoadState& state) {
  if (!OpenDocFile(state)) return false;
  TOpenFile& file = *state.Doc.File();
  int64_t size;
  // A negative size means the read failed. Giving up throws instead of returning false, but
  // LoadDocument ends the load the same way for both.
  while ((size = file.Size()) < 0)
    if (ShowMessageDlg(FormatMessage(kMsgErrorReadingFile, state.Options.FileName.string()), mtError, mbRetryCancel) !=
        mrRetry)
      throw ELoadCancelled();
  state.FileSize = size;
  // The limit itself is excluded: 1048576 bytes load with a status text only, 1048577 bytes show
  // progress.
  state.ProgressShown = size > kProgressThreshold && !state.Dispatcher.BatchConversionRunning();
  ShowLoadingStatus(state);

  state.FormatCheckPhase = true;
  state.StartFileWindow(file, size);
  const int32_t format = SettleFormat(state);
  if (format == kFormatRefused) {
    state.Options.Format = kFormatRefused;
    return false;
  }
  state.Format = format;
  state.Doc.SetFormat(format);
  state.KeepResourcesOf(format);
  state.FormatCheckPhase = false;
  if (format == kFormatEncrypted) state.Rewind();  // read again, decrypting
  return true;
}

}  // namespace

// Falls back to the font passed in when there is no font manager, the index is out of range or no
// variant exists for the charset, so the result is never a negative variant.
int32_t FontManagerCharsetVariant(int32_t font, int32_t charset) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return font;
  const int32_t variant = FontManager->GetCharsetVariant(FontManager->Font(font).FontNumber, charset);
  return variant < 0 ? font : variant;
}

// A later registration replaces the earlier one, the built-in text reader included; ids outside 0
// to 6 are ignored.
void RegisterDocReader(int32_t format, TDocReader reader) {
  if (format >= 0 && format <= kFormatPlainText) Readers()[format] = reader;
}

TDocReader DocReaderOf(int32_t format) {
  if (format < 0) return nullptr;
  return Readers()[std::min<int32_t>(format, kFormatPlainText)];
}

bool LoadDocument(TLoadTarget& doc, TDocOpeningOptions& options, const TLoadServices& services) {
  TLoadState state(doc, options, services);
  state.DefaultChar = DefaultCharAttrs;
  state.DefaultPar = DefaultParFormat;
  const bool fromFile = options.Source == kSourceFile;
  bool result = false;
  bool completed = false;
  try {
    if (fromFile) {
      if (!PrepareFile(state)) throw ELoadCancelled();
    } else {
      // An empty buffer may be null, but a null buffer with a positive size or a negative size
      // ends the load before anything in the document is set.
      if (options.BufferSize < 0 || (options.Buffer == nullptr && options.BufferSize > 0)) return false;
      state.Format = options.Format;
      doc.SetFormat(options.Format);
      state.StartMemoryWindow(options.Buffer, options.BufferSize);
    }

    const int32_t format = state.Format;
    // Only Write and plain text files take a template, and files in the templates folder do
    // without one.
    if (fromFile && (format == kFormatWrite || format >= kFormatPlainText) &&
        !state.Dispatcher.IsInTemplatesFolder(options.FileName)) {
      state.Template = state.Dispatcher.LoadTemplate(format);
      if (state.Template != nullptr) {
        // The template goes in before the reader runs, so what the reader sets afterwards stands
        // on top of it.
        doc.AdoptTemplate(*state.Template);
        if (state.ProgressShown) ShowLoadingStatus(state);
      }
    }
    if (format == kFormatRtf) state.Pos = RtfPrefixLength(state);

    const TDocReader reader = DocReaderOf(format);
    if (reader == nullptr) {
      if (fromFile)
        ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, options.FileName.string()));
    } else {
      result = reader(state);
    }
    if (state.Template != nullptr) {
      state.Dispatcher.ReleaseTemplate(state.Template);
      // Cleared after release so that the failure path below does not release the same template
      // again.
      state.Template = nullptr;
    }
    if (result) {
      FinishLoad(state);
      // Set only after FinishLoad returns; if that throws, the load counts as failed and progress
      // ends as not completed.
      completed = true;
    }
  } catch (const ELoadCancelled&) {
    // Lets the caller tell a cancelled or refused load from a reader that failed, which leaves
    // options.Format alone here.
    options.Format = kFormatRefused;
    result = false;
  } catch (const std::exception&) {
    // A reader that failed without reporting it: the load fails, nothing escapes.
    result = false;
  }
  // Templates, temporary copies and open files come only with file sources, so a failed memory
  // load has nothing to undo here.
  if (!result && fromFile) {
    if (state.Template != nullptr) state.Dispatcher.ReleaseTemplate(state.Template);
    state.CleanUp();
    doc.SetFile(nullptr);
  }
  if (fromFile) {
    if (state.ProgressShown) services.Ui->EndProgress(completed);
    else if (!state.Dispatcher.BatchConversionRunning() && !state.Dispatcher.RestoringSafeCopies())
      services.Ui->SetStatusMode(0);
  }
  return result;
}

// Declining at once means a load without a user never waits for a password.
bool TSilentLoadUi::AskPasswordForOpening(std::string&) { return false; }
std::string TSilentLoadUi::ShortenPath(const std::filesystem::path& path) { return path.string(); }
void TSilentLoadUi::StartProgress(int64_t, const std::string&) {}
void TSilentLoadUi::SetProgress(int64_t) {}
void TSilentLoadUi::EndProgress(bool) {}
int TSilentLoadUi::StatusMode() const { return 0; }
void TSilentLoadUi::SetStatusMode(int) {}
void TSilentLoadUi::SetStatusText(const std::string&) {}
