#pragma once
// One print job: the margin check, then the pages of the page list on sheet sides through one of
// four ways (plain, a duplex printer, manual two-sided in two passes with a prompt between them,
// booklets), each page painted by the document's own box painter at the device's resolution.
// PrintDocument is the whole command: dialog, preparation, job and clean-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/PrintDevice.h"
#include "printing/PrintSettings.h"
#include "printing/SheetLayout.h"

class TDoc;
class TPage;
struct TDeviceMetrics;

// What a job needs from the program around it.
class IPrintJobHost {
public:
  virtual ~IPrintJobHost() = default;
  // Before a pass of manual two-sided printing (pass 0 first, 1 second): false cancels.
  virtual bool ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                                   const TTwoSidedProfile& profile) = 0;
  virtual void StartProgress(int64_t total, const std::string& text) = 0;
  virtual void SetProgress(int64_t done) = 0;
  virtual void EndProgress() = 0;
};

// How a job ended.
enum class TPrintOutcome : uint8_t { Printed, Cancelled, Failed };

inline constexpr const char* kCannotInitializePrinter = "Cannot initialize printer.";
inline constexpr const char* kBookletNeedsPortrait =
    "Sorry but Landscape mode documents cannot be printed as booklets.\r\rTo print this document as a booklet, "
    "please change its orientation to Portrait.\rIf this document already has Portrait page orientation, please try "
    "to print again with a different number of pages per sheet side.";
extern const char* const kMarginsTooSmallForOptions;  // optional message 25
extern const char* const kSectionMarginsOutside;      // optional message 24, with the section number

class TPrintJob {
public:
  // The document printed (paginated), the device the dialog made, the run's choices.
  TPrintJob(TDoc& doc, IPrintDevice& device, const TPrintJobSettings& settings, IPrintJobHost& host);
  ~TPrintJob();
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  // Checks the margins (which may ask whether to shrink the pages) and prints the list. A refused
  // document or side shows "Cannot initialize printer." and drops what was begun.
  TPrintOutcome Run(const std::vector<int32_t>& pageList);

  // The margin check alone: the sheet layout, then every page's margins at its scale against the
  // printer's minimum margins; may ask. False when the user cancels.
  bool CheckPrintMargins();

  double ExtraScale() const { return FExtraScale; }
  const TSheetLayout& Layout() const { return FLayout; }
  int32_t PagesPerSide() const { return FP; }

private:
  struct TFailed {};

  TPrintPageSize PageSize(int32_t pageIndex) const;
  // The paper a page goes on (twips, orientation).
  TPrintPageSize PaperFor(const TPrintPageSize& page) const;
  void SetUpPrinterPaper(TPrintPageSize paper);
  TDuplexMode DuplexMode(bool landscape) const;
  bool Turned(const TPrintPageSize& page) const;
  double CellScale(const TPrintPageSize& page) const;

  void StartPrintDoc();
  void EndPrintDoc();
  void PrintSheetEntry(int32_t entry);
  void PlacePageOnSheet(int32_t pageIndex);
  // Envelopes: the page at full size where the tray's feed method puts it, alone on its sheet.
  void PlaceEnvelopePage(TPage& page, int32_t pageIndex, const TPrintPageSize& size);
  int32_t PaintZoom() const;
  // The page on the open side with its corner at (x, y) device units, at the scale (1: full
  // size), turned or not.
  void PlacePage(TPage& page, int32_t pageIndex, const TPrintPageSize& size, double x, double y, double scale,
                 bool turned);
  void PaintPage(TPage& page, const TPagePlacement& placement, const TDeviceMetrics& metrics);
  void OpenSide();
  void EndSheetSide();
  void EmptySide();
  void PrintSide(int32_t side);

  void PlainPath(bool duplex);
  void ManualPath();
  void ManualSidesPath();
  bool BookletPath();
  bool Prompt(int32_t sheets, int32_t pass);

  TDoc& FDoc;
  IPrintDevice& FDevice;
  TPrintJobSettings FSettings;
  IPrintJobHost& FHost;
  std::vector<int32_t> FList;
  std::vector<int32_t> FSequence;  // booklets: the entries side by side
  int32_t FP = 1;
  TSheetLayout FLayout;
  double FExtraScale = 1.0;
  int64_t FSheetCounter = 0;
  bool FSideOpen = false;
  bool FDocumentOpen = false;
  bool FCutLinesDue = false;
  std::optional<TPrintPageSize> FPaper;  // the paper the device was last set to
  TRect FSheet;                          // the paper area of the current side, device units
  std::string FTitle;
};

// The command: what the program gives a print run.
class IPrintUi : public IPrintJobHost {
public:
  // The print dialog (or the command line's printer): fills the settings and makes the device.
  // False when the user cancels; true with no device when the printer cannot be used.
  virtual bool RunPrintDialog(TDoc& doc, TPrintJobSettings& settings, std::unique_ptr<IPrintDevice>& device) = 0;
  // The printing flag: document windows show their snapshot while it is set (on), and are laid
  // out and painted again afterwards (off).
  virtual void SetPrinting(TDoc& doc, bool on) = 0;
  // After the job, when the document carries envelope pages: the envelope question's Yes.
  virtual void PrintAttachedEnvelopes(TDoc& doc) = 0;
};

// The 0-based index of the page that holds the caret's line (0 while it is not laid out): the
// print dialog's current page.
int32_t CaretPageIndex(const TDoc& doc);

// Prints a document: fields brought up to date, the dialog, the selection (in a scratch copy) or
// the document (its last-printed time set), the page list, the job, the clean-up, then the
// question about attached envelopes.
TPrintOutcome PrintDocument(TDoc& doc, IPrintUi& ui);
