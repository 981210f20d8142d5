#pragma once
// The print device on Qt PrintSupport: a CUPS queue (QPrinterInfo) or a PDF file. The job loops
// copies itself, so the printer always prints one copy; every side is a full page with no
// margins of Qt's own, sized and turned by one page layout. A PDF device writes one file per
// print document: the file chosen, then "name-2.pdf", "name-3.pdf" ... for the documents after
// the first (a two-pass job, copies on a duplex printer).
#include <QPainter>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"

class TQtCanvas;

class TQtPrintDevice final : public IPrintDevice {
public:
  // A printer queue by name; IsValid() is false when the system knows no such printer. The name
  // goes to the printing system's printer list only, never to a command.
  static std::unique_ptr<TQtPrintDevice> ForPrinter(const std::string& name, int32_t resolution = 600);
  // A PDF file.
  static std::unique_ptr<TQtPrintDevice> ForPdfFile(const std::filesystem::path& file, int32_t resolution = 600);
  ~TQtPrintDevice() override;

  bool IsValid() const;
  // The printers the system offers, the default one first.
  static std::vector<std::string> PrinterNames();
  static std::string DefaultPrinterName();
  // The files a PDF device wrote, in order.
  const std::vector<std::filesystem::path>& WrittenFiles() const { return FWritten; }

  std::string Name() const override { return FName; }
  int32_t Resolution() const override;
  std::vector<TPaperSize> PaperSizes() override;
  void SetPaper(int32_t width, int32_t height, bool landscape) override;
  int32_t PhysicalWidth() const override;
  int32_t PhysicalHeight() const override;
  void SetDuplex(TDuplexMode mode) override;
  std::optional<TPrintMargins> MinimumMargins() override;
  bool BeginDocument(const std::string& title) override;
  bool BeginSide() override;
  TCanvas& BeginPlacement(const TPagePlacement& placement) override;
  void EndPlacement() override;
  TCanvas& SideCanvas() override;
  bool EndSide() override;
  bool EndDocument() override;
  void AbortDocument() override;

  QPrinter& Printer() { return *FPrinter; }

private:
  TQtPrintDevice() = default;
  // The printer's own page size within a point of the size asked (points, portrait), if any.
  QPageSize PrinterPageSize(const QSizeF& points) const;
  std::filesystem::path DocumentFile(size_t index) const;

  std::unique_ptr<QPrinter> FPrinter;
  std::string FName;
  bool FPdf = false;
  bool FValid = false;
  std::filesystem::path FFile;
  std::vector<std::filesystem::path> FWritten;
  QPainter FPainter;
  bool FDocumentOpen = false;
  bool FPainting = false;
  bool FLandscape = false;
  std::unique_ptr<TQtCanvas> FPageCanvas;
  std::unique_ptr<TQtCanvas> FSideCanvas;
};
