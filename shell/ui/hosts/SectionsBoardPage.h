#pragma once
// Page 2 of the side panel, the Sections page: the active document's sections and the summary
// of the highlighted one, which follow the document after every refresh of the command states;
// and what a click on a link of the summary does to that section: its breaks, paper, margins,
// columns, page numbering, headers and footers, and note options, each change one undoable
// step.
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>

#include "shell/toolbars/ControlBoardModel.h"
#include "shell/ui/ControlBoardPage.h"

class QCursor;
class QMenu;
class TSection;
class TSectionPanel;
struct TDocRange;
struct TPageParams;
struct TSectionChange;

class TSectionsBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;

  // The section the page highlights in the document (-1: none, or the page is not shown).
  int32_t HighlightedSection(TDoc& doc) const;
  // What a click on the summary's link does (the codes of window/SectionSummary.h).
  void SectionPropertyClick(TDoc& doc, int32_t code, QPoint global);

  TSectionPanel* Panel = nullptr;

  // What the page needs of the program: the place it keeps per document, commands run, the
  // command states refreshed, the pop-up menu of break kinds, the pointing-hand cursor, the
  // page settings dialog (with the command manager's single-section flags as they stand), the
  // note options dialog in options-only mode (2 when applied), and a document's preview.
  std::function<TControlBoardModel::TPlace&(TDoc& doc)> Place;
  std::function<void(int32_t command)> ExecuteCommand;
  std::function<void()> RefreshCommandStates;
  std::function<QMenu*()> BreakMenu;
  std::function<QCursor()> FingerCursor;
  std::function<bool(TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range)> EditPageSettings;
  std::function<int(TDoc& doc, TSectionChange& change, int32_t kind)> EditNoteOptions;
  std::function<void(TDoc& doc)> PreviewDocument;

private:
  TSection* Highlighted(TDoc& doc) const;
  void ChangePage(TDoc& doc, TSection& section, const std::function<void(TPageParams&)>& change);
  void HeaderFooterAction(TDoc& doc, TSection& section, int slot, int action);
  void ToggleGroup(int32_t group);

  TDoc* FDoc = nullptr;
  int32_t FHighlighted = -1;
};
