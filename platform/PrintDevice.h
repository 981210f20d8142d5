#pragma once
// A print device: a printer queue or a PDF file, driven one document, one sheet side and one
// placed page at a time. Sizes that cross this interface are twips (paper, margins) or device
// units (the paper's pixels at Resolution()); the device converts to what its driver wants.
//
// A job sets the paper before each side (the device changes only what differs), begins the
// document, begins a side, places pages on it (each drawn on the canvas the placement gives, in
// page units: device units of the unscaled page), ends the side and ends the document. Every
// step that can fail says so; the job stops and cleans up at the first refusal.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TCanvas;

// A paper size in twips, width and length as the printer lists it (portrait).
struct TPaperSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TPaperSize&, const TPaperSize&) = default;
};

// Margins in twips: left, top, right, bottom.
struct TPrintMargins {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TPrintMargins&, const TPrintMargins&) = default;
};

// How a duplex unit turns the sheet: as the printer is set up, one side only, turned about the
// long edge (book binding of portrait pages), turned about the short edge.
enum class TDuplexMode : uint8_t { AsSetUp, Simplex, LongEdge, ShortEdge };

// Where a page goes on the open side: its top left corner at (X, Y) in device units of the
// paper, drawn at Scale device units per page unit; a turned page is turned a quarter
// counter-clockwise about that corner's box, so that it takes PageHeight x PageWidth units.
struct TPagePlacement {
  int32_t PageIndex = 0;  // the document's page, for devices that label what they print
  double X = 0;
  double Y = 0;
  double Scale = 1;
  bool TurnedLeft = false;
  int32_t PageWidth = 0;   // page units
  int32_t PageHeight = 0;
};

class IPrintDevice {
public:
  virtual ~IPrintDevice() = default;

  // The printer's name ("Print to file (PDF)" for a file).
  virtual std::string Name() const = 0;
  // Dots per inch of the device units.
  virtual int32_t Resolution() const = 0;
  // The papers the printer offers (twips, portrait); empty when it lists none.
  virtual std::vector<TPaperSize> PaperSizes() = 0;
  // The paper and orientation of the sides that follow, width and height in the orientation
  // used (twips). The physical size the device took is PhysicalSize() afterwards.
  virtual void SetPaper(int32_t width, int32_t height, bool landscape) = 0;
  // The paper's extent in device units, as the device took it.
  virtual int32_t PhysicalWidth() const = 0;
  virtual int32_t PhysicalHeight() const = 0;
  virtual void SetDuplex(TDuplexMode mode) = 0;
  // The printer's unprintable margins on the current paper (twips, in the orientation used);
  // nullopt when the printer cannot say.
  virtual std::optional<TPrintMargins> MinimumMargins() = 0;

  // title: the document's file name. False when the printer refuses the job.
  virtual bool BeginDocument(const std::string& title) = 0;
  virtual bool BeginSide() = 0;
  // The canvas for the page, in page units; valid until EndPlacement.
  virtual TCanvas& BeginPlacement(const TPagePlacement& placement) = 0;
  virtual void EndPlacement() = 0;
  // The canvas of the whole side in device units of the paper (cut lines).
  virtual TCanvas& SideCanvas() = 0;
  virtual bool EndSide() = 0;
  virtual bool EndDocument() = 0;
  // Drops a document begun and not ended (nothing more is sent).
  virtual void AbortDocument() = 0;
};

// The name the file device goes by in the printer list.
inline constexpr const char* kPrintToFileName = "Print to file (PDF)";
