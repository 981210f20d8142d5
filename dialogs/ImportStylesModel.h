#pragma once
// The Import Styles dialog's state: the documents and templates offered (never the document being
// edited), the one chosen and loaded, its styles, and the import into a working style sheet.
// Loading is the program's: a template is read windowless and freed with the choice, an open
// document is only borrowed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"

class TDoc;
class TStyleSheetEdit;

inline constexpr const char* kChooseStylesToImport = "Please select the styles to be imported.";

class TImportStylesModel {
public:
  // A loaded source: the document, and the document itself when the dialog owns it (a template
  // or a file read for the choice), nullptr for an open document.
  struct TLoaded {
    TDoc* Doc = nullptr;
    std::unique_ptr<TDoc> Owned;
  };
  using TLoader = std::function<TLoaded(const std::string& path)>;

  // paths: the templates and the files of the open documents; the target's own file is left out.
  TImportStylesModel(const std::vector<std::string>& paths, const std::string& templatesFolder,
                     const std::filesystem::path& targetFile, TLoader loader);
  ~TImportStylesModel();

  // (shown text, path), sorted: "Template \"%s\"" relative to the templates folder, else
  // "Document \"%s\"" with the file name.
  const std::vector<std::pair<AnsiString, std::string>>& Sources() const { return FSources; }
  // The row of the path ("ImportStyles_LastUsedFile"), else 0; -1 without sources.
  int32_t InitialSource(const std::string& lastUsed) const;
  // Loads the source (the previous one freed unless it is open); false when it did not load.
  bool ChooseSource(int32_t row);
  int32_t Source() const { return FSource; }
  TDoc* SourceDoc() const { return FLoaded.Doc; }
  // The source's styles, (display name, index), sorted.
  const std::vector<std::pair<AnsiString, int32_t>>& Styles() const { return FStyles; }

  // OK: "" and the chosen styles brought into the sheet, or the refusal. highlighted becomes the
  // first added style, else the first replaced one.
  std::string Import(const std::vector<int32_t>& chosenRows, TStyleSheetEdit& sheet, int32_t& highlighted);

private:
  std::vector<std::pair<AnsiString, std::string>> FSources;
  TLoader FLoader;
  TLoaded FLoaded;
  int32_t FSource = -1;
  std::vector<std::pair<AnsiString, int32_t>> FStyles;
};
