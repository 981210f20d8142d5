#pragma once
// A print device that keeps what it was sent (documents, sides, placed pages, papers, duplex
// modes, cut lines) instead of printing, for tests of print jobs. It can be told to refuse a
// document or a side, and to fail the minimum-margin query.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"
#include "platform/RecordingCanvas.h"

class TRecordingPrintDevice final : public IPrintDevice {
public:
  struct TPlaced {
    TPagePlacement Placement;
    std::vector<TRecordingCanvas::TOp> Ops;  // what the page's painting drew, in page units
  };
  struct TSide {
    std::vector<TPlaced> Pages;
    int32_t PaperWidth = 0;  // twips, in the orientation used
    int32_t PaperHeight = 0;
    bool Landscape = false;
    TDuplexMode Duplex = TDuplexMode::AsSetUp;
    std::vector<TRecordingCanvas::TOp> SideOps;  // drawn on the side itself (cut lines)
  };
  struct TDocument {
    std::string Title;
    std::vector<TSide> Sides;
    bool Ended = false;
  };

  explicit TRecordingPrintDevice(std::string name = "Recorder", int32_t resolution = 600);

  std::string Name() const override { return FName; }
  int32_t Resolution() const override { return FResolution; }
  std::vector<TPaperSize> PaperSizes() override { return Papers; }
  void SetPaper(int32_t width, int32_t height, bool landscape) override;
  int32_t PhysicalWidth() const override;
  int32_t PhysicalHeight() const override;
  void SetDuplex(TDuplexMode mode) override { FDuplex = mode; }
  std::optional<TPrintMargins> MinimumMargins() override;
  bool BeginDocument(const std::string& title) override;
  bool BeginSide() override;
  TCanvas& BeginPlacement(const TPagePlacement& placement) override;
  void EndPlacement() override;
  TCanvas& SideCanvas() override { return FSideCanvas; }
  bool EndSide() override;
  bool EndDocument() override;
  void AbortDocument() override;

  // What the device offers.
  std::vector<TPaperSize> Papers;
  std::optional<TPrintMargins> Margins = TPrintMargins{};  // nullopt: the query fails
  // 1-based number of the document or side to refuse; 0 refuses none.
  int32_t RefuseDocument = 0;
  int32_t RefuseSide = 0;

  // What it was sent.
  std::vector<TDocument> Documents;
  int32_t PaperChanges = 0;
  int32_t MarginQueries = 0;
  int32_t Aborted = 0;
  bool DocumentOpen = false;
  bool SideOpen = false;
  // Every placed page of every document, in order.
  std::vector<int32_t> PrintedPages() const;
  // Per side of one document, the placed pages (-1 none placed: an empty side).
  std::vector<std::vector<int32_t>> SidesOf(size_t document) const;

private:
  std::string FName;
  int32_t FResolution;
  int32_t FPaperWidth = 12240, FPaperHeight = 15840;
  bool FLandscape = false;
  TDuplexMode FDuplex = TDuplexMode::AsSetUp;
  int32_t FSidesBegun = 0;
  TRecordingCanvas FPageCanvas;
  TRecordingCanvas FSideCanvas;
  std::optional<TPagePlacement> FPlacing;
};
