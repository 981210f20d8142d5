/*
 * Builds a sorted list of sources and gives the document the chosen source's page settings and
 * styles as one undoable operation. Selecting a line, switching preview and confirming all lead to
 * ApplySelected or TakeBack. FApplied tells both whether an operation of this model stands in the
 * undo history. Both take it back with a plain undo, so nothing else may be committed to the
 * document while a preview stands.
 */
#include "dialogs/ApplyTemplateModel.h"

#include <algorithm>
#include <filesystem>

#include "core/LangCompare.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/Formatting.h"
#include "editing/StyleImporting.h"
#include "editing/UndoHistory.h"

namespace fs = std::filesystem;

namespace {

// When the file system cannot match the two, as with a file that no longer exists, the normalised
// spellings decide: "a/./b" equals "a/b". An empty file name matches nothing.
bool SameFile(const std::string& path, const fs::path& file) {
  if (file.empty()) return false;
  std::error_code error;
  if (fs::equivalent(path, file, error)) return true;
  return fs::path(path).lexically_normal() == file.lexically_normal();
}

// The whole main text, where the page settings change.
TDocRange MainText(const TDoc& doc) {
  const int32_t last = doc.StoryEnd(stMain);
  const TPar* par = doc.ParAt(last);
  return TDocRange{TDocPos{doc.StoryStart(stMain), 0, 0, 0}, TDocPos{last, par ? par->CharCount() - 1 : 0, 0, 0}};
}

}  // namespace

TApplyTemplateModel::TApplyTemplateModel(TDoc& doc, IApplyTemplateSources& sources) : FDoc(doc), FSources(sources) {
  const std::string folder = sources.TemplatesFolder();
  for (const std::string& path : sources.SourcePaths()) {
    if (SameFile(path, doc.FileName)) continue;
    TApplyTemplateLine line;
    line.Path = path;
    // With the folder "/t/", the path "/t/Letter" is shown as Template "Letter". The size test
    // keeps out a path that is just the folder, which would leave an empty name.
    if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
      line.Text = "Template \"" + path.substr(folder.size()) + "\"";
    else
      line.Text = "Document \"" + fs::path(path).filename().string() + "\"";
    FLines.push_back(std::move(line));
  }
  std::stable_sort(FLines.begin(), FLines.end(),
                   [](const TApplyTemplateLine& a, const TApplyTemplateLine& b) { return LangCompareText(a.Text, b.Text) < 0; });
  if (!FLines.empty()) FSelected = 0;
}

TApplyTemplateModel::~TApplyTemplateModel() = default;

bool TApplyTemplateModel::Preview() const { return Options().Internal.ApplyTemplatePreview; }

void TApplyTemplateModel::SetPreview(bool on) {
  Options().Internal.ApplyTemplatePreview = on;
  ApplyPreviewState();
}

void TApplyTemplateModel::Select(int line) {
  if (line < 0 || line >= static_cast<int>(FLines.size())) return;
  FSelected = line;
  ApplyPreviewState();
}

void TApplyTemplateModel::ApplyPreviewState() {
  if (Preview())
    ApplySelected();
  else
    TakeBack();
}

bool TApplyTemplateModel::Ok() {
  if (FApplied) return true;
  return ApplySelected();
}

void TApplyTemplateModel::Cancel() { TakeBack(); }

bool TApplyTemplateModel::ApplySelected() {
  if (FSelected < 0) return false;
  FOwnedSource.reset();
  TDoc* source = FSources.LoadSource(FLines[static_cast<size_t>(FSelected)].Path, FOwnedSource);
  // Loading comes before any change, so a source that fails to load, or is the document itself,
  // leaves the document as it is.
  if (!source || source == &FDoc) return false;
  const TSection* first = source->SectionAt(0);
  FDoc.BeginSensitiveOperation();
  // The preview standing now goes first, without the post-edit work the new one brings.
  if (FApplied) {
    Undo(FDoc, false);
    DiscardRedoHistory(FDoc);
    // Cleared at once because the new operation may still throw or turn out empty, and a later
    // TakeBack would then undo some earlier edit.
    FApplied = false;
  }
  auto operation = std::make_unique<TOperation>(FDoc, kOperationKind);
  BeginOperation(FDoc, operation.get());
  try {
    if (first) ChangePageParams(FDoc, first->Page, MainText(FDoc));
    TStyleImportCopy styles(FDoc);
    std::vector<int32_t> all;
    for (int32_t i = 0; i < source->Styles().Count(); ++i) all.push_back(i);
    styles.Import(source->Styles(), all, 1, false);
    styles.Apply();
  } catch (...) {
    EndOperation(FDoc);
    // The operation is not committed on this path, so its recorded steps are undone by hand,
    // newest first, since later ones build on the state left by earlier ones.
    for (auto it = operation->SubOperations.rbegin(); it != operation->SubOperations.rend(); ++it) (*it)->Undo();
    FDoc.EndSensitiveOperation();
    throw;
  }
  EndOperation(FDoc);
  // A source that changes nothing leaves no undo entry and FApplied stays false, yet the result is
  // still true.
  if (!operation->IsEmpty()) {
    RunPostActions(FDoc);
    CommitOperation(FDoc, std::move(operation));
    FApplied = true;
  }
  FDoc.EndSensitiveOperation();
  return true;
}

void TApplyTemplateModel::TakeBack() {
  if (!FApplied) return;
  // No new application follows here, so the undo does its post-edit work, unlike the one in
  // ApplySelected.
  Undo(FDoc, true);
  DiscardRedoHistory(FDoc);
  FApplied = false;
}
