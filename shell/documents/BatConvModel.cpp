/*
 * Keeps the dialog's choices between showings and builds a new request from them for both the
 * check and the run. Open comes before each showing; Accept must return empty before Run, which
 * converts the Files it left.
 */
#include "shell/documents/BatConvModel.h"

#include <system_error>

#include "core/Options.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& folder) {
  // With an error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code error;
  return !folder.empty() && fs::is_directory(folder, error);
}

}  // namespace

void TBatConvModel::Open(const fs::path& currentFolder, const fs::path& documentsFolder) {
  if (!FOpened) {
    FOpened = true;
    Checked.fill(false);
    SourceFolder = currentFolder;
    const TLoadSaveOptions& options = Options().LoadSave;
    Subfolders = options.BatConv_InclSubFldrs;
    Targets = AvailableBatchTargets();
    TargetIndex = 0;
    // The remembered name compares without case, as the list looks names up.
    const TBatchTarget* remembered = FindBatchTarget(options.BatConv_DestFmt);
    // The found target points into kBatchTargets while Targets holds copies, so names are
    // compared, by content; without a match index 0 stays.
    for (size_t i = 0; i < Targets.size(); ++i)
      if (remembered != nullptr && remembered->Name == std::string(Targets[i].Name)) TargetIndex = static_cast<int>(i);
    Destination = documentsFolder;
    return;
  }
  if (!IsFolder(SourceFolder)) SourceFolder = currentFolder;
  if (!IsFolder(Destination)) Destination = documentsFolder;
}

TBatchRequest TBatConvModel::Request() const {
  TBatchRequest request;
  request.SourceFolder = SourceFolder;
  request.Destination = Destination;
  request.Subfolders = Subfolders;
  for (int i = 0; i < kBatchSourceTypeCount; ++i)
    if (Checked[static_cast<size_t>(i)]) request.Masks.push_back(kBatchSourceMasks[i]);
  // With no valid index TargetName stays empty, which PrepareBatchConversion refuses.
  if (TargetIndex >= 0 && static_cast<size_t>(TargetIndex) < Targets.size())
    request.TargetName = Targets[static_cast<size_t>(TargetIndex)].Name;
  return request;
}

std::string TBatConvModel::Accept() { return PrepareBatchConversion(Request(), Files); }

TBatchReport TBatConvModel::Run(TBatchServices& services) {
  const TBatchRequest request = Request();
  TLoadSaveOptions& options = Options().LoadSave;
  // Stored before converting, so a stopped run keeps them too.
  options.BatConv_InclSubFldrs = Subfolders;
  options.BatConv_DestFmt = request.TargetName;
  return RunBatchConversion(request, Files, services);
}
