#pragma once
// The Table Of Contents dialog's state: the options being edited (levels, title, page numbers,
// their right tab and its leader, the template whose TOC styles format the table), the templates
// offered (those that define "TOC 1"), the enabled states of the controls, and the sample table
// of the preview, built in a windowless document by the same edit action as the real one.
// Loading a template is the program's: a template is read windowless and freed with the next
// choice, an open document is only borrowed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Options.h"
#include "dialogs/ImportStylesModel.h"

class TDoc;
class TStyleList;

// The leader list's items, by TabLeader value (0 none, 1 dots, 2 dashes, 3 underline).
inline constexpr const char* kTocLeaderItems[] = {"(none)", ".......", "-------", "____"};
inline constexpr const char* kTocThisDocument = "This document";
inline constexpr int32_t kTocMixedLeader = -1;

class TTocFormModel {
public:
  using TLoader = TImportStylesModel::TLoader;
  struct TTemplate {
    std::string Path;
    AnsiString Shown;  // relative to the templates folder, without extension
  };

  // stored: the options kept between runs; paths: the template files; loader reads one of them.
  TTocFormModel(const TGenerateTOC_Options& stored, const std::vector<std::string>& paths,
                const std::string& templatesFolder, TLoader loader);
  ~TTocFormModel();

  TGenerateTOC_Options Options;

  // The templates that define "TOC 1", sorted by shown name (case counts). A stored template
  // not among them is forgotten.
  const std::vector<TTemplate>& Templates() const { return FTemplates; }
  // The row of the format list: 0 "This document", then 1 + the template's index.
  int32_t FormatRow() const;
  // Chooses a row of the format list: a template is loaded (the one loaded before freed) and its
  // TOC styles decide right alignment and the leader; row 0 clears the template. False when the
  // template did not load (the choice is then "This document").
  bool ChooseFormat(int32_t row);
  // The loaded template's document, nullptr for "This document".
  TDoc* TemplateDoc() const { return FLoaded.Doc; }

  // Right alignment and leader as the TOC styles of a sheet give them: right-aligned when every
  // TOC style it defines has tab stops; when any has, the leader of their last stops when they
  // all agree, else kTocMixedLeader.
  void TakeTabsFrom(const TStyleList& styles);
  static bool DefinesTocStyles(const TStyleList& styles);

  // The row of the leader list; -1 shows no item (mixed leaders).
  int32_t LeaderRow() const { return Options.TabLeader >= 0 && Options.TabLeader <= 3 ? Options.TabLeader : -1; }
  bool TitleEnabled() const { return Options.ShowTitle; }
  bool RightAlignEnabled() const { return Options.PageNum; }
  bool LeaderEnabled() const { return Options.PageNum && Options.RightAlign; }

  // The levels edit: a whole number 1 to 9 is taken; anything else leaves the levels as they
  // were and keeps OK refusing.
  static bool ValidLevels(const std::optional<int32_t>& levels) { return levels && *levels >= 1 && *levels <= 9; }
  void SetLevels(const std::optional<int32_t>& levels);

  // The sample: a windowless document with the program's styles, the TOC styles of the chosen
  // template (or of source, this document), one paragraph per heading style "Heading 1" to
  // "Heading 9", a page widthTwips wide without margins, and a table of contents with the
  // options generated at its start. Answers the number of entries.
  int32_t BuildSample(TDoc& sample, const TDoc* source, int32_t widthTwips) const;

private:
  std::vector<TTemplate> FTemplates;
  TLoader FLoader;
  TImportStylesModel::TLoaded FLoaded;
  std::string FTemplatesFolder;
};
