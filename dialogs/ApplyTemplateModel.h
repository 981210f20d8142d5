#pragma once
// "Apply Document Template" without its widgets: the templates and open documents whose styles
// and page settings the active document may take, and their application as one undoable
// operation. With preview on, each choice is applied at once and taken back by undo when
// another is chosen or the dialog is cancelled, leaving nothing to redo.
#include <memory>
#include <string>
#include <vector>

class TDoc;

// Where the sources come from: the program's templates and open documents.
class IApplyTemplateSources {
public:
  virtual ~IApplyTemplateSources() = default;
  // The templates (full paths), then the files of the open documents.
  virtual std::vector<std::string> SourcePaths() = 0;
  // The templates folder, with its trailing separator.
  virtual std::string TemplatesFolder() = 0;
  // The document of a source: an open document as it stands, else the file read into owned (or
  // a built-in template). nullptr when it does not load; the reader has said why.
  virtual TDoc* LoadSource(const std::string& path, std::unique_ptr<TDoc>& owned) = 0;
};

struct TApplyTemplateLine {
  std::string Text;  // "Template \"...\"" or "Document \"...\""
  std::string Path;
};

class TApplyTemplateModel {
public:
  // The kind of the operation ("apply document template").
  static constexpr uint8_t kOperationKind = 37;

  TApplyTemplateModel(TDoc& doc, IApplyTemplateSources& sources);
  // Frees the source it loaded; a preview still applied stays (Cancel takes it back first).
  ~TApplyTemplateModel();

  // Sorted; the active document's own file is never among them.
  const std::vector<TApplyTemplateLine>& Lines() const { return FLines; }
  int Selected() const { return FSelected; }
  // A click on a line: chosen, then the preview state applied.
  void Select(int line);
  // "ApplyTemplatePreview", stored as it is set; then the preview state applied.
  bool Preview() const;
  void SetPreview(bool on);
  // With preview on the chosen source is applied (a previous preview taken back first); with
  // preview off a preview is taken back.
  void ApplyPreviewState();
  bool PreviewApplied() const { return FApplied; }

  // OK: the choice applied unless its preview stands already. False when the source did not
  // load (nothing changed).
  bool Ok();
  // Cancel: a preview taken back.
  void Cancel();

private:
  bool ApplySelected();
  void TakeBack();

  TDoc& FDoc;
  IApplyTemplateSources& FSources;
  std::vector<TApplyTemplateLine> FLines;
  int FSelected = -1;
  bool FApplied = false;
  std::unique_ptr<TDoc> FOwnedSource;
};
