#include "shell/documents/BatchConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

#include "core/CodePages.h"
#include "core/DateTime.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "editing/ListNumbering.h"
#include "files/DocLoadTarget.h"
#include "files/EncryptionManager.h"
#include "files/LoadMessages.h"
#include "files/SaveDispatcher.h"

namespace fs = std::filesystem;

IBatchConversionHost::~IBatchConversionHost() = default;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool TargetAvailable(const TBatchTarget& target) {
  return target.Format == kBatchFormatEpub || HasDocWriter(target.Format);
}

// The absolute, normalised form of a path (no "." or ".." left, no trailing separator).
fs::path Normalised(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  fs::path out = absolute.lexically_normal();
  if (!out.has_filename() && out.has_parent_path() && out != out.root_path()) out = out.parent_path();
  return out;
}

// True when path lies inside folder (both normalised); folder itself does not count.
bool LiesUnder(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return p != path.end();
}

// The same file, by its identity when both exist, else by their normalised paths.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return Normalised(a) == Normalised(b);
}

// The loader's dispatcher answers, with a batch conversion running.
class TBatchLoadDispatcher final : public TLoadDispatcher {
public:
  explicit TBatchLoadDispatcher(TLoadDispatcher* inner) : FInner(inner != nullptr ? inner : &FPlain) {}
  bool OpenReadOnly() const override { return FInner->OpenReadOnly(); }
  bool CopyLockedWithoutAsking() const override { return FInner->CopyLockedWithoutAsking(); }
  bool InsertingContent() const override { return FInner->InsertingContent(); }
  bool LoadingTemplate() const override { return FInner->LoadingTemplate(); }
  bool RestoringSafeCopies() const override { return FInner->RestoringSafeCopies(); }
  bool BatchConversionRunning() const override { return true; }
  bool ShutDownSwitch() const override { return FInner->ShutDownSwitch(); }
  std::filesystem::path RecentFileName() const override { return FInner->RecentFileName(); }
  std::string RecentPassword() const override { return FInner->RecentPassword(); }
  bool IsInTemplatesFolder(const std::filesystem::path& path) const override {
    return FInner->IsInTemplatesFolder(path);
  }
  TLoadTarget* LoadTemplate(int32_t format) override { return FInner->LoadTemplate(format); }
  void ReleaseTemplate(TLoadTarget* templateDoc) override { FInner->ReleaseTemplate(templateDoc); }

private:
  TPlainLoadDispatcher FPlain;
  TLoadDispatcher* FInner;
};

// The run's password, wiped however the run ends.
class TRunPassword {
public:
  ~TRunPassword() { WipeSecret(Scrambled); }
  std::string Scrambled;
  bool Asked = false;
};

// The host's status bar returns to its panels however the run ends.
class TProgressScope {
public:
  explicit TProgressScope(IBatchConversionHost& host) : FHost(host) {}
  ~TProgressScope() {
    try {
      FHost.EndBatchProgress();
    } catch (...) {
    }
  }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

private:
  IBatchConversionHost& FHost;
};

std::string ProgressText(int32_t index, int32_t count, const fs::path& file) {
  const std::string name = file.filename().string();
  std::string text(std::string(kBatchMsgProgress).size() + name.size() + 32, '\0');
  const int written = std::snprintf(text.data(), text.size(), kBatchMsgProgress, index, count, name.c_str());
  text.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return text;
}

// The book's metadata for a converted document: its own title and author, else the file's name
// and the user's name; subject and comments from its properties; today's date.
TSaveDocAsEbook_Options EbookMetadata(const TDoc& doc, const fs::path& source, const AnsiString& userName) {
  TSaveDocAsEbook_Options options;
  options.Title = doc.Properties.Title;
  if (options.Title.empty()) Utf8ToWide(source.stem().string(), options.Title);
  options.Author = doc.Properties.Author;
  if (options.Author.empty()) options.Author = UserAnsiToWide(userName);
  options.Subject = doc.Properties.Subject;
  options.Description = doc.Properties.Comments;
  Utf8ToWide(DateTimeToIso8601(Now()).substr(0, 10), options.Date);
  return options;
}

// Creates the target's folders and checks, with every link resolved, that it still lies under
// the destination (a folder there may be a link elsewhere). False when it may not be written.
bool PrepareTargetFolder(const fs::path& target, const fs::path& destination) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return false;
  const fs::path realFolder = fs::weakly_canonical(target.parent_path(), error);
  if (error) return false;
  const fs::path realDestination = fs::weakly_canonical(destination, error);
  if (error) return false;
  if (realFolder != realDestination && !LiesUnder(realFolder, realDestination)) return false;
  // A link in the target's place would carry the write elsewhere.
  return !fs::is_symlink(fs::symlink_status(target, error));
}

void CheckServices(const TBatchServices& services) {
  if (services.Host == nullptr) throw std::logic_error("the batch conversion has no host (TBatchServices::Host)");
  if (services.Load.Ui == nullptr) throw std::logic_error("the batch conversion has no load UI (TBatchServices::Load.Ui)");
}

}  // namespace

std::vector<TBatchTarget> AvailableBatchTargets() {
  std::vector<TBatchTarget> targets;
  for (const TBatchTarget& target : kBatchTargets)
    if (TargetAvailable(target)) targets.push_back(target);
  return targets;
}

const TBatchTarget* FindBatchTarget(const std::string& name) {
  for (const TBatchTarget& target : kBatchTargets)
    if (Lower(target.Name) == Lower(name) && TargetAvailable(target)) return &target;
  return nullptr;
}

bool MatchesBatchMask(const fs::path& file, const std::string& mask) {
  if (mask == "*" || mask == "*.*") return true;
  if (mask.size() < 3 || mask.compare(0, 2, "*.") != 0) return false;
  // The name's last dot starts its extension; a name that is only a dot and an extension (a
  // hidden file such as ".rtf") has that extension too.
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  return Lower(name.substr(dot + 1)) == Lower(mask.substr(2));
}

void FindBatchFiles(const fs::path& folder, const std::string& mask, bool subfolders, std::vector<fs::path>& files) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
  if (subfolders) {
    for (const fs::directory_entry& entry : entries) {
      std::error_code statusError;
      // A link to a folder is not followed: it could lead back up and never end.
      if (entry.is_symlink(statusError) || !entry.is_directory(statusError)) continue;
      const std::string name = entry.path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      FindBatchFiles(entry.path(), mask, true, files);
    }
  }
  for (const fs::directory_entry& entry : entries) {
    std::error_code statusError;
    if (entry.is_directory(statusError)) continue;
    if (MatchesBatchMask(entry.path(), mask)) files.push_back(entry.path());
  }
}

fs::path BatchTargetPath(const fs::path& file, const fs::path& sourceFolder, const fs::path& destination,
                         const std::string& targetName) {
  const fs::path source = Normalised(sourceFolder);
  const fs::path path = Normalised(file);
  if (!LiesUnder(path, source)) return {};
  const fs::path relative = path.lexically_relative(source);
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return {};
  const fs::path out = Normalised(destination);
  fs::path target = (out / relative).lexically_normal();
  target.replace_extension("." + Lower(targetName));
  if (!LiesUnder(target, out)) return {};
  return target;
}

std::string PrepareBatchConversion(const TBatchRequest& request, std::vector<fs::path>& files) {
  files.clear();
  if (request.Masks.empty()) return kBatchMsgNoType;
  if (FindBatchTarget(request.TargetName) == nullptr) return kBatchMsgNoTarget;
  for (const std::string& mask : request.Masks) FindBatchFiles(request.SourceFolder, mask, request.Subfolders, files);
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  if (files.empty()) return kBatchMsgNoFiles;
  for (const fs::path& file : files) {
    const fs::path target = BatchTargetPath(file, request.SourceFolder, request.Destination, request.TargetName);
    if (target.empty()) continue;
    for (const fs::path& other : files)
      if (SameFile(target, other)) return FormatMessage(kBatchMsgReplacesSources, other.string());
  }
  return {};
}

TBatchReport RunBatchConversion(const TBatchRequest& request, const std::vector<fs::path>& files,
                                TBatchServices& services) {
  CheckServices(services);
  TBatchReport report;
  const TBatchTarget* target = FindBatchTarget(request.TargetName);
  if (target == nullptr) throw std::invalid_argument("no writer for the batch target " + request.TargetName);

  TBatchLoadDispatcher dispatcher(services.Load.Dispatcher);
  TLoadServices load = services.Load;
  load.Dispatcher = &dispatcher;
  TSaveCommands save = services.Save;
  save.Services.Situation |= ssBatchConversion;

  TRunPassword password;
  TProgressScope progress(*services.Host);
  // The converted file each target path was made from: a second source with the same target
  // (a.doc and a.docx) is left out rather than written over the first.
  std::map<fs::path, fs::path> made;
  const int32_t count = static_cast<int32_t>(files.size());
  for (int32_t i = 0; i < count; ++i) {
    const fs::path& file = files[static_cast<size_t>(i)];
    std::error_code error;
    if (!fs::exists(file, error)) {
      ++report.Vanished;
      continue;
    }
    const fs::path targetPath = BatchTargetPath(file, request.SourceFolder, request.Destination, target->Name);
    if (targetPath.empty()) {
      report.LeftOut.emplace_back(file, FormatMessage(kBatchMsgOutsideDestination, file.string(),
                                                      request.Destination.string()));
      continue;
    }
    if (const auto taken = made.find(targetPath); taken != made.end()) {
      report.LeftOut.emplace_back(
          file, FillInValues(kBatchMsgSameTarget, {file.string(), targetPath.string(), taken->second.string()}));
      continue;
    }
    services.Host->ShowBatchProgress(ProgressText(i + 1, count, file));

    if (target->Format == kFormatEncrypted && !password.Asked) {
      std::string typed;
      if (!services.Host->AskPasswordForSaving(typed)) {
        WipeSecret(typed);
        report.Stopped = true;
        break;
      }
      password.Scrambled = EncryptionManager().ScrambleString(typed);
      WipeSecret(typed);
      password.Asked = true;
    }

    auto doc = std::make_unique<TDoc>(true);
    TDocLoadTarget loadTarget(*doc);
    TDocOpeningOptions options;
    options.FileName = file;
    options.Format = kFormatDetect;
    if (!LoadDocument(loadTarget, options, load)) {
      if (fs::exists(file, error)) {
        ShowErrorMsg(FormatMessage(kBatchMsgCannotOpen, file.string()));
        report.Stopped = true;
        report.StoppedAt = file;
        break;
      }
      ++report.Vanished;
      continue;
    }
    // The source stays as it was: its file is let go before anything is written.
    doc->CloseFile();
    RenumberLists(*doc);
    made.emplace(targetPath, file);

    if (!PrepareTargetFolder(targetPath, request.Destination)) {
      report.LeftOut.emplace_back(file, FormatMessage(kBatchMsgOutsideDestination, file.string(),
                                                      request.Destination.string()));
      continue;
    }
    uint8_t result = srFailed;
    if (target->Format == kBatchFormatEpub) {
      std::string message;
      result = SaveDocAsEpub(*doc, targetPath, EbookMetadata(*doc, file, services.UserName), services.Epub, message)
                   ? srSaved
                   : srFailed;
      if (result == srSaved) services.Host->BookWritten(targetPath);
    } else {
      TDocSaveState state;
      state.Password = password.Scrambled;
      doc->FormatId = target->Format;
      result = SaveDocumentAs(*doc, state, save, targetPath, false);
      WipeSecret(state.Password);
    }
    if (result == srCancelled) {
      report.Stopped = true;
      report.StoppedAt = file;
      break;
    }
    if (result == srSaved)
      ++report.Converted;
    else
      ++report.Failed;
  }
  if (!report.LeftOut.empty()) {
    std::string list;
    for (const auto& [file, reason] : report.LeftOut) list += "\r" + reason;
    // The reasons are message texts already, their names shown literally: they go in as they are.
    std::string text = kBatchMsgLeftOut;
    text.replace(text.find("%s"), 2, list);
    ShowInfoMsg(text);
  }
  return report;
}
