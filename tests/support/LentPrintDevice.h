#pragma once
// Lends a print job a device that the test keeps: every call goes to it, and the job's freeing of
// its own device leaves the lent one standing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"

namespace testsupport {

class TLentPrintDevice final : public IPrintDevice {
public:
  explicit TLentPrintDevice(IPrintDevice& device) : D(device) {}
  std::string Name() const override { return D.Name(); }
  int32_t Resolution() const override { return D.Resolution(); }
  std::vector<TPaperSize> PaperSizes() override { return D.PaperSizes(); }
  void SetPaper(int32_t w, int32_t h, bool landscape) override { D.SetPaper(w, h, landscape); }
  int32_t PhysicalWidth() const override { return D.PhysicalWidth(); }
  int32_t PhysicalHeight() const override { return D.PhysicalHeight(); }
  void SetDuplex(TDuplexMode mode) override { D.SetDuplex(mode); }
  std::optional<TPrintMargins> MinimumMargins() override { return D.MinimumMargins(); }
  bool BeginDocument(const std::string& title) override { return D.BeginDocument(title); }
  bool BeginSide() override { return D.BeginSide(); }
  TCanvas& BeginPlacement(const TPagePlacement& placement) override { return D.BeginPlacement(placement); }
  void EndPlacement() override { D.EndPlacement(); }
  TCanvas& SideCanvas() override { return D.SideCanvas(); }
  bool EndSide() override { return D.EndSide(); }
  bool EndDocument() override { return D.EndDocument(); }
  void AbortDocument() override { D.AbortDocument(); }

private:
  IPrintDevice& D;
};

}  // namespace testsupport
