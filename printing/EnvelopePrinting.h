#pragma once
// Envelopes on the printer: the paper an envelope page goes on (the printer's Letter or A4 sheet
// when the envelope fits one of those best, else a paper of its own size, a "form"), the page's
// place on that paper by the way the tray feeds envelopes, and the envelope job: the pages of a
// scratch document of envelopes, or the envelope pages selected in a document, each on a sheet
// of its own, copies collated or not.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"
#include "printing/PrintJob.h"
#include "printing/SheetLayout.h"

class TDoc;
struct TEnvelopeAddresses;

// How the tray feeds envelopes (option "FeedMethod"): 0 to 2 portrait at the left, centre or
// right; 3 to 5 landscape at the left edge, bottom or top by the face, or centred vertically.
inline constexpr int32_t kEnvelopeFeedMethods = 6;
bool EnvelopeFeedLandscape(int32_t feedMethod);

// The paper for an envelope page (twips, width and height in the orientation the feed uses).
// FormName: "" for Letter and A4, else the printer form of that size (an existing one within a
// millimetre, else "_qul_<w> x <h>" in thousandths of a millimetre).
struct TEnvelopePaper {
  TPrintPageSize Paper;
  std::string FormName;
};
TEnvelopePaper ChooseEnvelopePaper(int32_t pageWidth, int32_t pageHeight, int32_t feedMethod,
                                   const std::vector<TPaperSize>& printerPapers);
// The form name for a paper of w x h thousandths of a millimetre.
std::string EnvelopeFormName(int32_t w, int32_t h);

// The page's top left corner on the paper (device units) for the feed method and face.
struct TEnvelopeOffset {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TEnvelopeOffset&, const TEnvelopeOffset&) = default;
};
TEnvelopeOffset EnvelopePagePosition(int32_t feedMethod, bool faceUp, int32_t physW, int32_t physH, int32_t pageW,
                                     int32_t pageH);

inline constexpr const char* kEnvelopeJobTitle = "Quillora - Envelopes";

// The envelope job's choices from its print dialog.
struct TEnvelopePrintRun {
  int32_t Copies = 1;
  bool Collate = false;
};

// The envelope print dialog without its controls: the printers (then "Print to file (PDF)"),
// the copies typed and Collate. It keeps its own printer choice, apart from the document print
// dialog's.
class TEnvelopePrintDialogModel {
public:
  explicit TEnvelopePrintDialogModel(std::vector<std::string> printers);
  std::vector<std::string> Printers;
  int32_t PrinterIndex = 0;
  std::string CopiesText = "1";
  bool Collate = true;
  const std::string& PrinterName() const { return Printers.at(static_cast<size_t>(PrinterIndex)); }
  bool PrintsToFile() const;
  // Copies 1 to 9999 from the text; the printer remembered for the next run.
  TEnvelopePrintRun Store() const;
  static std::string& LastPrinter();
};

// Prints pages first..last of the document, one envelope a sheet, through the print job in its
// envelope mode (feed method and face from the envelope options). A refused job shows
// "Cannot initialize printer." and cleans up.
TPrintOutcome PrintEnvelopePages(TDoc& doc, int32_t first, int32_t last, IPrintDevice& device,
                                 const TEnvelopePrintRun& run, IPrintJobHost& host);
// The envelopes for the addresses in a windowless scratch document, then printed.
TPrintOutcome PrintNewEnvelopes(const std::vector<TEnvelopeAddresses>& envelopes, IPrintDevice& device,
                                const TEnvelopePrintRun& run, IPrintJobHost& host);
// The envelope pages selected in the document: the pages from the one holding the start of a
// single selection to the one holding its end, else the caret's page.
void SelectedEnvelopePages(TDoc& doc, int32_t& first, int32_t& last);
